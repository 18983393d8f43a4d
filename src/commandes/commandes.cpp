/*
 * Fills one dispatcher with the commands of eight groups, passing each group just the
 * collaborators its function takes.
 */
#include "commandes.hpp"

#include "groupes.hpp"

namespace tessel {

void enregistrerCommandes(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre,
                          Apparence& apparence, Impression& impression) {
  // Nothing is executed here: the groups store handlers that keep these references and use them
  // when a command is called.
  enregistrerCommandesApplication(repartiteur, etat, dialogues, fenetre);
  enregistrerCommandesFichiers(repartiteur, etat, dialogues, fenetre);
  enregistrerCommandesPreferences(repartiteur);
  enregistrerCommandesSauvegardes(repartiteur, etat);
  enregistrerCommandesPartage(repartiteur, etat);
  enregistrerCommandesExports(repartiteur, etat, dialogues);
  enregistrerCommandesApparence(repartiteur, apparence);
  enregistrerCommandesImpression(repartiteur, dialogues, impression);
}

}  // namespace tessel
