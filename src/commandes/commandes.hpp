#pragma once

#include "apparence.hpp"
#include "dialogues.hpp"
#include "etat.hpp"
#include "fenetre.hpp"
#include "impression.hpp"
#include "repartiteur.hpp"

namespace tessel {

// Registers every native command of the application in `repartiteur`. The
// references must outlive it.
void enregistrerCommandes(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre,
                          Apparence& apparence, Impression& impression);

// Empties `fichier_courant`, under the process mutex, then releases its lock
// file; what `quitter` and a second close request both do.
void libererFichierCourant(Etat& etat);

}  // namespace tessel
