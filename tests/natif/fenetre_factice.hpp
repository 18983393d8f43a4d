#pragma once

#include "commandes/fenetre.hpp"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessel::essais_fichiers {

// A window that records what the commands ask of it.
struct FenetreFactice final : Fenetre {
  std::optional<Echec> erreurPleinEcran;
  std::vector<bool> demandesPleinEcran;
  int terminaisons = 0;
  int fermeturesDeToutes = 0;
  // The plannings "open in another window", and those shown for that reason.
  std::set<std::filesystem::path> ouvertsAilleurs;
  std::vector<std::filesystem::path> montres;

  std::optional<Echec> pleinEcran(bool actif) override {
    demandesPleinEcran.push_back(actif);
    return erreurPleinEcran;
  }
  void terminer() override { ++terminaisons; }
  void fermerToutes() override { ++fermeturesDeToutes; }
  bool montrerFenetreSur(const std::filesystem::path& planning) override {
    if (!ouvertsAilleurs.contains(planning)) return false;
    montres.push_back(planning);
    return true;
  }
  // The desktop's recent files, the last used first, as the window records them.
  std::vector<std::filesystem::path> recents;
  void retenirRecent(const std::filesystem::path& planning) override {
    std::erase(recents, planning);
    recents.insert(recents.begin(), planning);
  }
  std::vector<std::filesystem::path> planningsRecents() override { return recents; }
};

}  // namespace tessel::essais_fichiers
