/*
 * Checks the commands that list, read and put away the conflict copies a sharing service leaves
 * beside the current planning. They take the planning from a shared Etat and accept a copy by its
 * name in the listing; other names are refused with the same error for reading and putting away.
 * Putting a copy away moves it into the planning's backup folder, after which the listing no
 * longer shows it.
 */
#include "commandes/groupes.hpp"
#include "fichiers/sauvegardes.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::lireFichier;
using essais_fichiers::reussitAvec;
using nlohmann::json;

class CommandesPartageTest : public essais_fichiers::DossierTemporaire {
 protected:
  CommandesPartageTest() { enregistrerCommandesPartage(repartiteur, etat); }

  std::filesystem::path planning() const { return racine() / "Commun.tessel"; }
  Reponse appeler(const std::string& commande, const json& arguments = nullptr) {
    return repartiteur.appeler(commande, arguments);
  }

  // Shared with the registered commands: a test sets fichier_courant after registration and the
  // next call sees it.
  Etat etat;
  Repartiteur repartiteur;
};

TEST_F(CommandesPartageTest, SansFichierCourant) {
  for (const char* commande : {"lister_copies_conflit", "lire_copie_conflit", "ranger_copie_conflit"}) {
    SCOPED_TRACE(commande);
    // The same "nom" goes to all three commands, and the missing current file must be reported
    // rather than the unknown name.
    EXPECT_TRUE(echoueAvec(appeler(commande, {{"nom", "x"}}), Echec{"aucun_fichier_ouvert"}));
  }
}

TEST_F(CommandesPartageTest, ListerLireEtRangerLesCopiesDuPlanningCourant) {
  const std::string copie = "Commun (Marie's conflicted copy 2024-05-13).tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(racine() / copie, "{\"nom\":\"copie\"}");
  ecrireFichier(racine() / "Commun.tessel.sync-conflict-20240513-093012-ABCDEF7.verrou", "marie@poste-2 (processus 1)");
  etat.fichier_courant = planning();

  const Reponse liste = appeler("lister_copies_conflit");
  ASSERT_TRUE(liste.reussie) << liste.erreur.enJson().dump();
  ASSERT_EQ(liste.valeur.size(), 1u);  // the lock's copy is never offered as a planning
  EXPECT_EQ(liste.valeur[0].at("nom"), copie);
  EXPECT_EQ(liste.valeur[0].at("service"), "dropbox");
  EXPECT_EQ(liste.valeur[0].at("appareil"), "Marie");
  // Size in bytes: the JSON text written to the copy above is 15 characters long.
  EXPECT_EQ(liste.valeur[0].at("taille"), 15);

  EXPECT_TRUE(reussitAvec(appeler("lire_copie_conflit", {{"nom", copie}}), "{\"nom\":\"copie\"}"));
  // Only a name of the listing: never another file, nor one outside the folder.
  for (const char* nom : {"Commun.tessel", "../Commun (Marie's conflicted copy 2024-05-13).tessel",
                          "Commun.tessel.sync-conflict-20240513-093012-ABCDEF7.verrou"}) {
    SCOPED_TRACE(nom);
    const Echec inconnue = Echec{"copie_conflit_inconnue"}.avec("nom", nom);
    EXPECT_TRUE(echoueAvec(appeler("lire_copie_conflit", {{"nom", nom}}), inconnue));
    EXPECT_TRUE(echoueAvec(appeler("ranger_copie_conflit", {{"nom", nom}}), inconnue));
  }
  // ranger_copie_conflit was just given the planning's own name; had it obeyed, this file would be
  // gone.
  EXPECT_TRUE(std::filesystem::exists(planning()));

  EXPECT_TRUE(reussitAvec(appeler("ranger_copie_conflit", {{"nom", copie}}), nullptr));
  EXPECT_EQ(lireFichier(dossierSauvegardes(planning()) / copie), "{\"nom\":\"copie\"}");
  EXPECT_TRUE(reussitAvec(appeler("lister_copies_conflit"), nlohmann::ordered_json::array()));
}

TEST_F(CommandesPartageTest, UneCopieTropGrandeOuIllisibleEstRefuseeAvecSaCause) {
  const std::string copie = "Commun_conflict-20240513-093012.tessel";
  etat.fichier_courant = planning();
  // The byte 0xFF cannot occur in UTF-8. The name itself is recognised as a copy, so the refusal
  // comes from the content.
  ecrireFichier(racine() / copie, "\xFF\xFE");
  const std::string chemin = (racine() / copie).string();
  EXPECT_TRUE(echoueAvec(appeler("lire_copie_conflit", {{"nom", copie}}), Echec{"pas_du_texte"}.avec("chemin", chemin)));
  // One byte over 20 × 1024 × 1024 = 20,971,520. Spaces are valid text, so size alone causes the
  // refusal.
  ecrireFichier(racine() / copie, std::string(20'971'521, ' '));
  EXPECT_TRUE(echoueAvec(appeler("lire_copie_conflit", {{"nom", copie}}),
                         Echec{"trop_volumineux"}.avec("chemin", chemin).avec("taille", 20'971'521).avec("limite", 20'971'520)));
}

}  // namespace
}  // namespace tessel
