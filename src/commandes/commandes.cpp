#include "commandes.hpp"

#include "groupes.hpp"

namespace tessel {

void enregistrerCommandes(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre) {
  enregistrerCommandesApplication(repartiteur, etat, fenetre);
  enregistrerCommandesFichiers(repartiteur, etat, dialogues);
  enregistrerCommandesPreferences(repartiteur);
  enregistrerCommandesSauvegardes(repartiteur, etat);
  enregistrerCommandesPartage(repartiteur, etat);
  enregistrerCommandesExports(repartiteur, dialogues);
}

}  // namespace tessel
