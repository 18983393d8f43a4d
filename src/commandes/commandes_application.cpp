#include "commandes.hpp"
#include "groupes.hpp"

#include "fichiers/verrous.hpp"
#include "version.hpp"

namespace tessel {

void libererFichierCourant(Etat& etat) {
  std::lock_guard garde(etat.mutex);
  if (!etat.fichier_courant) return;
  const std::filesystem::path fichier = std::move(*etat.fichier_courant);
  etat.fichier_courant.reset();
  etat.identite_courante.reset();
  libererVerrou(fichier);
}

void enregistrerCommandesApplication(Repartiteur& repartiteur, Etat& etat, Fenetre& fenetre) {
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat(std::string(VERSION)); }});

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
