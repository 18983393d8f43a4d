#include "application.hpp"

#include "commandes/commandes.hpp"
#include "commandes/dialogues_scriptes.hpp"
#include "dialogues_gtk.hpp"
#include "fenetre_principale.hpp"
#include "fil_fenetre.hpp"
#include "pont/ordonnanceur.hpp"
#include "theme.hpp"

#include <gtk/gtk.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tessel {
namespace {

constexpr std::string_view OPTION_AUTOMATISATION = "--automation";
constexpr const char* EVENEMENT_THEME = "tessel://theme";

// Only under --automation: queues the answer of the next file dialog, a path
// or "" for "cancelled", so that end-to-end tests can open and save files.
void ajouterCommandeAutomatisation(Repartiteur& repartiteur, DialoguesScriptes& dialogues) {
  repartiteur.ajouter("automatisation_dialogue",
                      {{{"chemin", TypeArgument::texte}}, false, [&dialogues](const nlohmann::json& arguments) {
                         const std::string chemin = arguments.at("chemin").get<std::string>();
                         dialogues.repondre(chemin.empty() ? std::nullopt
                                                           : std::optional<std::filesystem::path>(chemin));
                         return Reponse::resultat();
                       }});
}

}  // namespace

int Application::executer(int argc, char** argv) {
  bool automatisation = false;
  try {
    for (int i = 1; i < argc; ++i) {
      if (argv[i] != OPTION_AUTOMATISATION) {
        throw std::runtime_error("option inconnue : « " + std::string(argv[i]) + " » (seule " +
                                 std::string(OPTION_AUTOMATISATION) + " est acceptée)");
      }
      automatisation = true;
    }
    // The program's own options only: GTK's are not offered.
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("aucun affichage graphique disponible");
    g_set_prgname("fr.velmora.tessel");
    g_set_application_name("Tessel");
    return lancer(automatisation);
  } catch (const std::exception& e) {
    std::cerr << "impossible de démarrer Tessel'\n" << e.what() << '\n';
    return 1;
  }
}

int Application::lancer(bool automatisation) {
  Etat etat;
  FilFenetre fil;
  // Before the window, so that the window shows from the start in the
  // desktop's variant, and the web view guesses the desktop's scheme.
  ThemeBureau theme;
  FenetrePrincipale fenetre(etat, fil, automatisation);
  theme.suivre([&fenetre](const std::string& schema) { fenetre.emettre(EVENEMENT_THEME, schema); });
  DialoguesScriptes dialoguesScriptes;
  std::unique_ptr<DialoguesGtk> dialoguesGtk;
  Dialogues* dialogues = &dialoguesScriptes;
  if (!automatisation) {
    dialoguesGtk = std::make_unique<DialoguesGtk>(fil, fenetre.fenetreGtk());
    dialogues = dialoguesGtk.get();
  }
  Repartiteur repartiteur;
  enregistrerCommandes(repartiteur, etat, *dialogues, fenetre, theme);
  if (automatisation) ajouterCommandeAutomatisation(repartiteur, dialoguesScriptes);
  Ordonnanceur ordonnanceur(repartiteur);

  fenetre.demarrer(ordonnanceur);
  gtk_main();

  // Workers waiting for the window's thread are released first, so that the
  // commands still running can end and be joined; then their answers, posted
  // to the window's thread, are delivered or dropped there.
  fil.arreter();
  ordonnanceur.arreter();
  FilFenetre::viderFile();
  return fenetre.statut();
}

}  // namespace tessel
