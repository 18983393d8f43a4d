#include "commandes.hpp"
#include "groupes.hpp"

#include "fichiers/verrous.hpp"

namespace tessel {

void libererFichierCourant(Etat& etat) {
  std::optional<std::filesystem::path> fichier;
  {
    std::lock_guard garde(etat.mutex);
    fichier = std::move(etat.fichier_courant);
    etat.fichier_courant.reset();
    etat.identite_courante.reset();
  }
  // Outside the mutex: the window's thread calls this at a close request,
  // and the lock's file work may wait on the disk.
  if (fichier) libererVerrou(*fichier);
}

void enregistrerCommandesApplication(Repartiteur& repartiteur, Etat& etat, Fenetre& fenetre) {
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat("2.1.0"); }});

  repartiteur.ajouter("plein_ecran", {{{"actif", TypeArgument::booleen}}, false, [&fenetre](const nlohmann::json& a) {
                        if (auto erreur = fenetre.pleinEcran(a.at("actif").get<bool>())) return Reponse::echec(*erreur);
                        return Reponse::resultat();
                      }});

  repartiteur.ajouter("quitter", {{}, false, [&etat, &fenetre](const nlohmann::json&) {
                        libererFichierCourant(etat);
                        fenetre.terminer();
                        return Reponse::resultat();
                      }});
}

}  // namespace tessel
