#include "application.hpp"

#include "commandes/commandes.hpp"
#include "commandes/dialogues_scriptes.hpp"
#include "dialogues_gtk.hpp"
#include "fenetre_principale.hpp"
#include "fil_fenetre.hpp"
#include "gobjet.hpp"
#include "lancement/ligne_commande.hpp"
#include "pont/ordonnanceur.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tessel {
namespace {

// A file given on the command line, as a path or a file:// address, relative
// to the folder the program was started in.
std::filesystem::path cheminDonne(const std::string& argument) {
  const Objet<GFile> fichier(g_file_new_for_commandline_arg(argument.c_str()));
  const Chaine chemin(g_file_get_path(fichier.get()));
  if (!chemin) throw std::runtime_error("« " + argument + " » n'est pas un fichier local");
  return chemin.get();
}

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
  const Langue langue = langueDuSysteme(std::getenv);
  const auto lue = lireLigneCommande(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (const auto* inconnue = std::get_if<OptionInconnue>(&lue)) {
    std::cerr << texteOptionInconnue(langue, inconnue->option);
    return 2;
  }
  const LigneCommande& ligne = std::get<LigneCommande>(lue);
  if (ligne.aide) {
    std::cout << texteAide(langue);
    return 0;
  }
  if (ligne.version) {
    std::cout << texteVersion();
    return 0;
  }
  try {
    std::optional<std::filesystem::path> planning;
    if (!ligne.fichiers.empty()) planning = cheminDonne(ligne.fichiers.front());
    // The program's own options only: GTK's are not offered.
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("aucun affichage graphique disponible");
    g_set_prgname("fr.velmora.tessel");
    g_set_application_name("Tessel");
    return lancer(ligne.automatisation, planning);
  } catch (const std::exception& e) {
    std::cerr << "impossible de démarrer Tessel'\n" << e.what() << '\n';
    return 1;
  }
}

int Application::lancer(bool automatisation, std::optional<std::filesystem::path> planning) {
  Etat etat;
  etat.fichier_propose = std::move(planning);
  FilFenetre fil;
  FenetrePrincipale fenetre(etat, fil, automatisation);
  DialoguesScriptes dialoguesScriptes;
  std::unique_ptr<DialoguesGtk> dialoguesGtk;
  Dialogues* dialogues = &dialoguesScriptes;
  if (!automatisation) {
    dialoguesGtk = std::make_unique<DialoguesGtk>(fil, fenetre.fenetreGtk());
    dialogues = dialoguesGtk.get();
  }
  Repartiteur repartiteur;
  enregistrerCommandes(repartiteur, etat, *dialogues, fenetre);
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
