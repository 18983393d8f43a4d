#pragma once

#include "apparence.hpp"
#include "dialogues.hpp"
#include "etat.hpp"
#include "fenetre.hpp"
#include "impression.hpp"
#include "repartiteur.hpp"

// Each group of native commands registers itself from its own file.
namespace tessel {

// version, plein_ecran, demander_fermeture, langue_interface, fermer_tout, quitter
void enregistrerCommandesApplication(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre);
// ouvrir, rouvrir_dernier, reprise_apres_panne, plannings_recents, ouvrir_recent,
// planning_recu, confirmer_ouverture, abandonner_ouverture, enregistrer, enregistrer_sous,
// relire_fichier, lire_verrous
void enregistrerCommandesFichiers(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre);
// lire_preferences, ecrire_preferences
void enregistrerCommandesPreferences(Repartiteur& repartiteur);
// lister_sauvegardes, lire_sauvegarde, copie_avant_restauration
void enregistrerCommandesSauvegardes(Repartiteur& repartiteur, Etat& etat);
// lister_copies_conflit, lire_copie_conflit, ranger_copie_conflit
void enregistrerCommandesPartage(Repartiteur& repartiteur, Etat& etat);
// exporter_html, exporter_html_dossier, exporter_csv, importer_csv, csv_recu
void enregistrerCommandesExports(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues);
// theme_systeme, theme_fenetre
void enregistrerCommandesApparence(Repartiteur& repartiteur, Apparence& apparence);
// preparer_impression, preparer_pdf, imprimer
void enregistrerCommandesImpression(Repartiteur& repartiteur, Dialogues& dialogues, Impression& impression);

}  // namespace tessel
