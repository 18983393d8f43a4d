/*
 * Runs the application's own commands (version, full screen, the question before closing, closing
 * all windows, quitting) against scripted dialogs and a fake window that counts what it is asked.
 * The fixture registers the commands once on its members; each test then prepares the state or the
 * window, calls by name and checks the answer with its side effects. The tests on closing and
 * quitting use real planning and lock files in a temporary folder.
 */
#include "commandes/commandes.hpp"
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/verrous.hpp"
#include "fenetre_factice.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::FenetreFactice;
using essais_fichiers::reussitAvec;

class CommandesApplicationTest : public essais_fichiers::DossierTemporaire {
 protected:
  // The commands act on these very members, which is why a test can change etat or fenetre after
  // registration and see the effect. repartiteur is declared last, so it is destroyed before the
  // objects its commands use.
  CommandesApplicationTest() { enregistrerCommandesApplication(repartiteur, etat, dialogues, fenetre); }

  Etat etat;
  DialoguesScriptes dialogues;
  FenetreFactice fenetre;
  Repartiteur repartiteur;
};

TEST_F(CommandesApplicationTest, VersionSansFichierOuvert) {
  // The version the build declares (CMake passes it to the tests on their own).
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("version", nullptr), VERSION_PROJET));
}

TEST_F(CommandesApplicationTest, PleinEcranTransmetLaDemandeEtLErreurDeLaFenetre) {
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("plein_ecran", {{"actif", true}}), nullptr));
  fenetre.erreurPleinEcran = Echec{"fenetre_fermee"};
  // The window's error comes back to the page unchanged. The refused request is still recorded,
  // giving {true, false}, while "oui" below fails before it gets to the window.
  EXPECT_TRUE(echoueAvec(repartiteur.appeler("plein_ecran", {{"actif", false}}), Echec{"fenetre_fermee"}));
  EXPECT_EQ(fenetre.demandesPleinEcran, (std::vector<bool>{true, false}));
  EXPECT_FALSE(repartiteur.appeler("plein_ecran", {{"actif", "oui"}}).reussie);
}

TEST_F(CommandesApplicationTest, DemanderFermeturePoseLaQuestionAvecLesTextesDeLaPageEtRendLeChoix) {
  const nlohmann::json textes = {{"titre", "Fermer"},      {"message", "Non enregistré"}, {"detail", "Perdu sinon"},
                                 {"enregistrer", "Enregistrer sous…"}, {"fermer", "Fermer sans enregistrer"},
                                 {"annuler", "Annuler"}};
  dialogues.repondreFermeture(ChoixFermeture::enregistrer);
  // Two answers are scripted for three questions: the third finds none left and counts as a
  // cancelled dialog, hence "annuler" at the end of the expected list.
  dialogues.repondreFermeture(ChoixFermeture::fermer);
  for (const char* attendu : {"enregistrer", "fermer", "annuler"}) {
    EXPECT_TRUE(reussitAvec(repartiteur.appeler("demander_fermeture", textes), attendu));
  }
  ASSERT_EQ(dialogues.questionsFermeture().size(), 3u);
  const TextesFermeture posee = dialogues.questionsFermeture().front();
  EXPECT_EQ(posee.message, "Non enregistré");
  EXPECT_EQ(posee.enregistrer, "Enregistrer sous…");
  EXPECT_EQ(posee.fermer, "Fermer sans enregistrer");
  // This flag gives the command a thread of its own in Ordonnanceur; without it an open question
  // would hold up the calls queued behind it.
  EXPECT_TRUE(repartiteur.avecDialogue("demander_fermeture"));
  // One text out of six is not enough: the call fails rather than asking a question with blank
  // buttons.
  EXPECT_FALSE(repartiteur.appeler("demander_fermeture", {{"titre", "Fermer"}}).reussie);
  EXPECT_EQ(fenetre.terminaisons, 0);
}

TEST_F(CommandesApplicationTest, FermerToutDemandeLaFermetureDeChaqueFenetreSansRienLibererIci) {
  const auto planning = racine() / "Équipe.tessel";
  essais_fichiers::ecrireFichier(planning, "{}");
  prendreVerrou(planning);
  etat.fichier_courant = planning;
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("fermer_tout", nullptr), nullptr));
  EXPECT_EQ(fenetre.fermeturesDeToutes, 1);
  // Each window's own close sequence decides: nothing is released beforehand.
  EXPECT_EQ(etat.fichier_courant, planning);
  EXPECT_TRUE(std::filesystem::exists(racine() / "Équipe.tessel.verrou"));
  EXPECT_EQ(fenetre.terminaisons, 0);
}

TEST_F(CommandesApplicationTest, QuitterLibereLeVerrouDuFichierCourantPuisTermine) {
  const auto planning = racine() / "Équipe.tessel";
  essais_fichiers::ecrireFichier(planning, "{}");
  prendreVerrou(planning);
  // Checked beforehand, so that its absence after the call proves that quitting removed the lock.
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
  // The lock file is written by hand with another holder's text, and prendreVerrou is not called.
  // Having the planning as current file does not make the lock ours: quitting must leave it byte
  // for byte, or two people could edit the same planning.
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
