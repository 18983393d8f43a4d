#include "commandes/commandes.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/verrous.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::reussitAvec;

struct FenetreFactice final : Fenetre {
  std::optional<Echec> erreurPleinEcran;
  std::vector<bool> demandesPleinEcran;
  int terminaisons = 0;

  std::optional<Echec> pleinEcran(bool actif) override {
    demandesPleinEcran.push_back(actif);
    return erreurPleinEcran;
  }
  void terminer() override { ++terminaisons; }
};

class CommandesApplicationTest : public essais_fichiers::DossierTemporaire {
 protected:
  CommandesApplicationTest() { enregistrerCommandesApplication(repartiteur, etat, fenetre); }

  Etat etat;
  FenetreFactice fenetre;
  Repartiteur repartiteur;
};

TEST_F(CommandesApplicationTest, VersionSansFichierOuvert) {
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("version", nullptr), "2.1.0"));
}

TEST_F(CommandesApplicationTest, PleinEcranTransmetLaDemandeEtLErreurDeLaFenetre) {
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("plein_ecran", {{"actif", true}}), nullptr));
  fenetre.erreurPleinEcran = Echec{"fenetre_fermee"};
  EXPECT_TRUE(echoueAvec(repartiteur.appeler("plein_ecran", {{"actif", false}}), Echec{"fenetre_fermee"}));
  EXPECT_EQ(fenetre.demandesPleinEcran, (std::vector<bool>{true, false}));
  EXPECT_FALSE(repartiteur.appeler("plein_ecran", {{"actif", "oui"}}).reussie);
}

TEST_F(CommandesApplicationTest, QuitterLibereLeVerrouDuFichierCourantPuisTermine) {
  const auto planning = racine() / "Équipe.tessel";
  essais_fichiers::ecrireFichier(planning, "{}");
  prendreVerrou(planning);
  ASSERT_TRUE(std::filesystem::exists(racine() / "Équipe.tessel.verrou"));
  etat.fichier_courant = planning;

  EXPECT_TRUE(reussitAvec(repartiteur.appeler("quitter", nullptr), nullptr));
  EXPECT_FALSE(std::filesystem::exists(racine() / "Équipe.tessel.verrou"));
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_EQ(fenetre.terminaisons, 1);
}

TEST_F(CommandesApplicationTest, QuitterNeSupprimePasLeVerrouDUneAutreInstance) {
  const auto planning = racine() / "Équipe.tessel";
  essais_fichiers::ecrireFichier(planning, "{}");
  essais_fichiers::ecrireFichier(racine() / "Équipe.tessel.verrou", "marie@poste-2 (processus 1)");
  etat.fichier_courant = planning;

  EXPECT_TRUE(reussitAvec(repartiteur.appeler("quitter", nullptr), nullptr));
  EXPECT_EQ(essais_fichiers::lireFichier(racine() / "Équipe.tessel.verrou"), "marie@poste-2 (processus 1)");
  EXPECT_EQ(fenetre.terminaisons, 1);
}

TEST_F(CommandesApplicationTest, QuitterSansFichierTermineQuandMeme) {
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("quitter", nullptr), nullptr));
  EXPECT_EQ(fenetre.terminaisons, 1);
}

}  // namespace
}  // namespace tessel
