#include "commandes.hpp"

#include "groupes.hpp"

namespace tessel {

void enregistrerCommandes(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre,
                          Impression& impression) {
  enregistrerCommandesApplication(repartiteur, etat, fenetre);
  enregistrerCommandesFichiers(repartiteur, etat, dialogues);
  enregistrerCommandesPreferences(repartiteur);
  enregistrerCommandesSauvegardes(repartiteur, etat);
  enregistrerCommandesExports(repartiteur, dialogues);
  enregistrerCommandesImpression(repartiteur, dialogues, impression);
}

}  // namespace tessel
