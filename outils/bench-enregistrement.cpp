// The host's stages of a save, each timed alone on the text of a planning,
// beside reading the file and writing a copy of it with its flush (the floor
// any save has to pay). Started by outils/bench-enregistrement.js, which adds
// the page's side; alone:
//   build/bench_enregistrement PLANNING DOSSIER [TOURS]
// with XDG_CONFIG_HOME pointing at a temporary folder (the commands remember
// the last file there). Prints one JSON object of medians in milliseconds.
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/fenetre.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/empreinte.hpp"
#include "fichiers/sauvegardes.hpp"
#include "pont/messages.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tessel;

// The median of `etape` over `tours` runs, `avant` (untimed) before each.
double mediane(int tours, const std::function<void(int)>& etape, const std::function<void()>& avant = [] {}) {
  std::vector<double> temps;
  for (int i = 0; i < tours; ++i) {
    avant();
    const auto debut = std::chrono::steady_clock::now();
    etape(i);
    temps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
  }
  std::sort(temps.begin(), temps.end());
  return temps[temps.size() / 2];
}

std::string lire(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream texte;
  texte << flux.rdbuf();
  if (!flux) throw std::runtime_error("lecture impossible : " + chemin.native());
  return texte.str();
}

void ecrireFichier(const std::filesystem::path& cible, const std::string& octets, bool synchroniser) {
  const int fd = ::open(cible.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("copie impossible");
  std::size_t ecrits = 0;
  while (ecrits < octets.size()) {
    const ssize_t n = ::write(fd, octets.data() + ecrits, octets.size() - ecrits);
    if (n <= 0) throw std::runtime_error("écriture impossible");
    ecrits += static_cast<std::size_t>(n);
  }
  if ((synchroniser && ::fsync(fd) != 0) || ::close(fd) != 0) throw std::runtime_error("fsync impossible");
}

// The baseline: the file read, a copy written and flushed, as `cp` then `sync` would.
void copieSimple(const std::filesystem::path& source, const std::filesystem::path& cible) {
  ecrireFichier(cible, lire(source), true);
}

void exiger(const Reponse& reponse, const char* quoi) {
  if (!reponse.reussie) throw std::runtime_error(std::string(quoi) + " : " + reponse.erreur.enJson().dump());
}

// The only window of the process: no other holds the planning.
struct FenetreSeule final : Fenetre {
  std::optional<Echec> pleinEcran(bool) override { return std::nullopt; }
  void terminer() override {}
  bool montrerFenetreSur(const std::filesystem::path&) override { return false; }
  void fermerToutes() override {}
  void retenirRecent(const std::filesystem::path&) override {}
  std::vector<std::filesystem::path> planningsRecents() override { return {}; }
};

std::string horodatage(int jour, int heure) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "2026-%02d-%02d_%02d", 1 + jour / 28, 1 + jour % 28, heure);
  return texte;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 3) {
    std::cerr << "usage : bench_enregistrement PLANNING DOSSIER [TOURS]\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path dossier = argv[2];
  const int tours = argc > 3 ? std::stoi(argv[3]) : 9;
  const std::string texte = lire(source);
  const std::filesystem::path planning = dossier / "Mesure.tessel";
  std::filesystem::copy_file(source, planning, std::filesystem::copy_options::overwrite_existing);

  const double base = mediane(tours, [&](int) { copieSimple(planning, dossier / "copie.tessel"); });

  // The call's body as the page's bridge posts it: the arguments' JSON, a
  // NUL and the text, read back by the host.
  const std::string corps = std::string(R"({"commande":"enregistrer","arguments":{"horodatage":"2026-01-01_00","remplace":null}})") +
                            SEPARATEUR_CONTENU + texte;
  std::vector<std::string> corpsRecus(static_cast<std::size_t>(tours), corps);
  const double decodage = mediane(tours, [&](int i) {
    if (!std::holds_alternative<Appel>(lireCorpsAppel(std::move(corpsRecus[static_cast<std::size_t>(i)])))) {
      throw std::runtime_error("appel refusé");
    }
  });
  const double empreinte = mediane(tours, [&](int) { (void)sha256(texte); });
  const double ecritureSeule = mediane(tours, [&](int) { ecrireFichier(dossier / "seule.tessel", texte, false); });
  const double ecriture = mediane(tours, [&](int) {
    if (auto erreur = ecrireAtomiquement(planning, texte)) throw std::runtime_error(erreur->enJson().dump());
  });
  // Each stamp new: a daily copy every round, an hourly one too.
  const double copies = mediane(tours, [&](int i) {
    if (auto erreur = copiesAvantEnregistrement(planning, horodatage(i, 0))) throw std::runtime_error(erreur->enJson().dump());
  });

  // The whole command as the bridge runs it, the file adopted first, until
  // its answer (its follow-up, the digest, run after it, untimed); with a new
  // hourly copy each time (the first save of an hour), then without.
  Etat etat;
  DialoguesScriptes dialogues;
  Repartiteur repartiteur;
  FenetreSeule fenetre;
  enregistrerCommandesFichiers(repartiteur, etat, dialogues, fenetre);
  dialogues.repondre(planning);
  exiger(repartiteur.appeler("ouvrir", nlohmann::json::object()), "ouvrir");
  exiger(repartiteur.appeler("confirmer_ouverture", {{"demonstration", false}}), "confirmer_ouverture");
  const auto arguments = [&](const std::string& quand) {
    return nlohmann::json{{"contenu", texte}, {"horodatage", quand}, {"remplace", nullptr}};
  };
  std::function<void()> suite;
  const auto finir = [&] {
    if (suite) std::exchange(suite, nullptr)();
  };
  const auto enregistrer = [&](const nlohmann::json& a) {
    Reponse reponse = repartiteur.executer("enregistrer", a);
    exiger(reponse, "enregistrer");
    suite = std::move(reponse.ensuite);
  };
  std::vector<nlohmann::json> heures;
  for (int i = 0; i < tours; ++i) heures.push_back(arguments(horodatage(100 + i, 1)));
  const double commandeAvecCopies = mediane(tours, [&](int i) { enregistrer(heures[i]); }, finir);
  const nlohmann::json memeHeure = arguments(horodatage(200, 1));
  finir();
  enregistrer(memeHeure);
  const double commandeSansCopie = mediane(tours, [&](int) { enregistrer(memeHeure); }, finir);
  const double ensuite = mediane(tours, [&](int) { finir(); }, [&] {
    finir();
    enregistrer(memeHeure);
  });

  std::cout << nlohmann::json{{"octets", texte.size()},
                              {"tours", tours},
                              {"base", base},
                              {"decodage", decodage},
                              {"empreinte", empreinte},
                              {"ecritureSeule", ecritureSeule},
                              {"ecriture", ecriture},
                              {"copies", copies},
                              {"commandeAvecCopies", commandeAvecCopies},
                              {"commandeSansCopie", commandeSansCopie},
                              {"ensuite", ensuite}}
                   .dump()
            << "\n";
  return 0;
} catch (const std::exception& e) {
  std::cerr << "bench_enregistrement : " << e.what() << "\n";
  return 1;
}
