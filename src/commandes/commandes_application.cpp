/*
 * Registers the commands that concern the window and the process rather than a planning's content,
 * from the question asked before closing to the interface language and the exit. The handlers keep
 * references to the shared state, the dialogs and the window, so they act on what those hold at
 * the time of the call. State is touched under its mutex, while window and dialog calls are made
 * without it.
 */
#include "commandes.hpp"
#include "dialogues.hpp"
#include "groupes.hpp"

#include "fichiers/verrous.hpp"
#include "version.hpp"

namespace tessel {

void libererFichierCourant(Etat& etat) {
  std::optional<std::filesystem::path> fichier;
  {
    std::lock_guard garde(etat.mutex);
    fichier = std::move(etat.fichier_courant);
    // A moved-from optional still counts as holding a path, so this reset is what marks the file
    // as closed. A second call then finds nothing and releases no lock twice.
    etat.fichier_courant.reset();
    etat.identite_courante.reset();
  }
  // Outside the mutex: the window's thread calls this at a close request,
  // and the lock's file work may wait on the disk.
  if (fichier) libererVerrou(*fichier);
}

// The switch has no default, so a compiler can warn when a new choice is not handled; a value
// outside the three reads as a cancel.
const char* nomChoix(ChoixFermeture choix) {
  switch (choix) {
    case ChoixFermeture::enregistrer:
      return "enregistrer";
    case ChoixFermeture::fermer:
      return "fermer";
    case ChoixFermeture::annuler:
      break;
  }
  return "annuler";
}

void enregistrerCommandesApplication(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre) {
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat(std::string(VERSION)); }});

  repartiteur.ajouter("plein_ecran", {{{"actif", TypeArgument::booleen}}, false, [&fenetre](const nlohmann::json& a) {
                        if (auto erreur = fenetre.pleinEcran(a.at("actif").get<bool>())) return Reponse::echec(*erreur);
                        return Reponse::resultat();
                      }});

  // The page asks before it closes on work that is not saved; it writes the
  // texts, in its language.
  repartiteur.ajouter("demander_fermeture",
                      {{{"titre", TypeArgument::texte},
                        {"message", TypeArgument::texte},
                        {"detail", TypeArgument::texte},
                        {"enregistrer", TypeArgument::texte},
                        {"fermer", TypeArgument::texte},
                        {"annuler", TypeArgument::texte}},
                       true,
                       [&dialogues](const nlohmann::json& a) {
                         const auto texte = [&a](const char* cle) { return a.at(cle).get<std::string>(); };
                         // The six values are positional and all strings: swapping two would still
                         // compile and show a text in the wrong place.
                         const TextesFermeture textes{texte("titre"),       texte("message"), texte("detail"),
                                                      texte("enregistrer"), texte("fermer"),  texte("annuler")};
                         return Reponse::resultat(nomChoix(dialogues.choisirFermeture(textes)));
                       }});

  // The file dialogs speak the interface's language, which the page gives.
  repartiteur.ajouter("langue_interface", {{{"langue", TypeArgument::texte}}, false, [&etat](const nlohmann::json& a) {
                        const std::string& code = a.at("langue").get_ref<const std::string&>();
                        // Checked before the mutex is taken, so a code such as "de" is refused and
                        // the language in use stays as it was.
                        if (code != "fr" && code != "en") {
                          return Reponse::echec(argumentInvalide("langue_interface", "langue", "langue"));
                        }
                        std::lock_guard garde(etat.mutex);
                        etat.langue = code == "fr" ? Langue::francais : Langue::anglais;
                        return Reponse::resultat();
                      }});

  // Unlike quitter, this handler does not touch the current file or its lock itself; it only
  // passes the request to the window layer.
  repartiteur.ajouter("fermer_tout", {{}, false, [&fenetre](const nlohmann::json&) {
                        fenetre.fermerToutes();
                        return Reponse::resultat();
                      }});

  repartiteur.ajouter("quitter", {{}, false, [&etat, &fenetre](const nlohmann::json&) {
                        // The lock goes first, so the file is already given up when the end is
                        // asked for.
                        libererFichierCourant(etat);
                        fenetre.terminer();
                        return Reponse::resultat();
                      }});
}

}  // namespace tessel
