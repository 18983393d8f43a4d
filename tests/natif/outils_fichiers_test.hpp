#pragma once

#include "commandes/reponse.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessel::essais {

// Sets an environment variable for the lifetime of the object (std::nullopt
// unsets it) and restores the previous value afterwards.
class Environnement {
 public:
  Environnement(std::string nom, const std::optional<std::string>& valeur) : nom_(std::move(nom)) {
    if (const char* avant = std::getenv(nom_.c_str())) avant_ = avant;
    if (valeur) ::setenv(nom_.c_str(), valeur->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }
  ~Environnement() {
    if (avant_) ::setenv(nom_.c_str(), avant_->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }
  Environnement(const Environnement&) = delete;
  Environnement& operator=(const Environnement&) = delete;

 private:
  std::string nom_;
  std::optional<std::string> avant_;
};

inline void ecrireFichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
  flux << contenu;
}

inline std::string lireFichier(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream tout;
  tout << flux.rdbuf();
  return tout.str();
}

// The names in a folder, sorted.
inline std::vector<std::string> entrees(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) noms.push_back(entree.path().filename());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// A fresh temporary folder per test, with HOME and XDG_CONFIG_HOME inside it
// so that nothing touches the real user's configuration.
class DossierTemporaire : public ::testing::Test {
 protected:
  DossierTemporaire()
      : racine_(creerRacine()),
        home_("HOME", (racine_ / "maison").string()),
        xdg_("XDG_CONFIG_HOME", (racine_ / "maison" / ".config").string()) {
    std::filesystem::create_directories(racine_ / "maison");
  }
  ~DossierTemporaire() override {
    std::error_code ignoree;
    std::filesystem::remove_all(racine_, ignoree);
  }

  const std::filesystem::path& racine() const { return racine_; }
  std::filesystem::path configuration() const { return racine_ / "maison" / ".config" / "fr.velmora.tessel"; }

 private:
  static std::filesystem::path creerRacine() {
    std::string modele = (std::filesystem::temp_directory_path() / "tessel-essai-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp a échoué");
    return modele;
  }

  std::filesystem::path racine_;
  Environnement home_;
  Environnement xdg_;
};

// "This command succeeded with this result."
inline ::testing::AssertionResult reussitAvec(const Reponse& reponse, const nlohmann::json& attendu) {
  if (!reponse.reussie) return ::testing::AssertionFailure() << "échec inattendu : " << reponse.erreur;
  if (reponse.valeur != attendu) {
    return ::testing::AssertionFailure() << "résultat " << reponse.valeur.dump() << ", attendu " << attendu.dump();
  }
  return ::testing::AssertionSuccess();
}

// "This command failed with exactly this text."
inline ::testing::AssertionResult echoueAvec(const Reponse& reponse, const std::string& texte) {
  if (reponse.reussie) return ::testing::AssertionFailure() << "réussite inattendue : " << reponse.valeur.dump();
  if (reponse.erreur != texte) {
    return ::testing::AssertionFailure() << "erreur « " << reponse.erreur << " », attendue « " << texte << " »";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tessel::essais
