/*
 * Calls the backup commands by name through a dispatcher and compares the whole answer, a value on
 * success or a code with its details on failure. The fixture registers the commands against a
 * state it owns, and a test opens a planning just by writing a path into that state, so whether
 * the planning or its backup folder exists on disk is a separate choice. Backups are laid by hand
 * in the folder that dossierSauvegardes gives. The error tests then put a fault or an odd entry in
 * the way and expect the failure to reach the caller.
 */
#include "commandes/groupes.hpp"
#include "fichiers/sauvegardes.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::reussitAvec;

class CommandesSauvegardesTest : public essais_fichiers::DossierTemporaire {
 protected:
  // The base class is built first, so racine() can be used here. Registration takes place while no
  // file is open; ouvrirPlanning changes the state afterwards, so the commands have to look at it
  // when they are called.
  CommandesSauvegardesTest() : planning_(racine() / "plannings" / "Équipe.tessel") {
    enregistrerCommandesSauvegardes(repartiteur_, etat_);
  }

  // Sets the path without creating the file, which lets CopieAvantRestauration open a planning
  // that is not on disk yet.
  void ouvrirPlanning() { etat_.fichier_courant = planning_; }
  Reponse appeler(const std::string& nom, const nlohmann::json& arguments = nlohmann::json::object()) {
    return repartiteur_.appeler(nom, arguments);
  }
  const std::filesystem::path& planning() const { return planning_; }
  std::filesystem::path dossier() const { return dossierSauvegardes(planning_); }

 private:
  std::filesystem::path planning_;
  // Declared before repartiteur_, hence built before it and destroyed after it: the commands
  // registered there do not outlive their state.
  Etat etat_;
  Repartiteur repartiteur_;
};

TEST_F(CommandesSauvegardesTest, SansFichierOuvert) {
  const std::vector<std::pair<std::string, nlohmann::json>> appels = {
      {"lister_sauvegardes", nlohmann::json::object()},
      {"lire_sauvegarde", {{"nom", "Équipe_2024-05-13_09.tessel"}}},
      {"copie_avant_restauration", {{"horodatage", "2024-05-13_09-30-12"}}},
  };
  for (const auto& [commande, arguments] : appels) {
    EXPECT_TRUE(echoueAvec(appeler(commande, arguments), Echec{"aucun_fichier_ouvert"})) << commande;
  }
}

TEST_F(CommandesSauvegardesTest, ListeVidePuisCopies) {
  ouvrirPlanning();
  ecrireFichier(planning(), "actuel");
  EXPECT_TRUE(reussitAvec(appeler("lister_sauvegardes"), nlohmann::json::array()));

  ecrireFichier(dossier() / "Équipe_jour_2024-05-13.tessel", "du jour");
  ecrireFichier(dossier() / "Équipe_2024-05-13_09.tessel", "de l'heure");
  ASSERT_TRUE(reussitAvec(appeler("copie_avant_restauration", {{"horodatage", "2024-05-13_09-30-12"}}), nullptr));
  // The order follows "quand" from last to first as text, where a longer stamp comes after its own
  // prefix: "2024-05-13_09-30-12", then "2024-05-13_09", then "2024-05-13". Sizes are in bytes;
  // the copy made by the command has 6 because it holds "actuel".
  const nlohmann::ordered_json attendu = nlohmann::ordered_json::array({
      {{"nom", "Équipe_avant-restauration_2024-05-13_09-30-12.tessel"},
       {"sorte", "avant_restauration"},
       {"quand", "2024-05-13_09-30-12"},
       {"taille", 6}},
      {{"nom", "Équipe_2024-05-13_09.tessel"}, {"sorte", "heure"}, {"quand", "2024-05-13_09"}, {"taille", 10}},
      {{"nom", "Équipe_jour_2024-05-13.tessel"}, {"sorte", "jour"}, {"quand", "2024-05-13"}, {"taille", 7}},
  });
  EXPECT_TRUE(reussitAvec(appeler("lister_sauvegardes"), attendu));
}

TEST_F(CommandesSauvegardesTest, LectureDUneCopie) {
  ouvrirPlanning();
  ecrireFichier(planning(), "actuel");
  ecrireFichier(dossier() / "Équipe_2024-05-13_09.tessel", "{\"format\":\"tessel\"}");
  // Not valid UTF-8: \xC9 announces a continuation byte and "t" follows.
  ecrireFichier(dossier() / "Équipe_2024-05-13_10.tessel", "\xC9t\xE9");
  ecrireFichier(dossier() / "notes.txt", "pas une copie");
  // A well-formed backup name of this planning, but lying in the folder of another one, to be
  // reached through "..".
  ecrireFichier(racine() / "plannings" / "Équipe 2.tessel.sauvegardes" / "Équipe_2024-05-13_11.tessel", "autre");

  EXPECT_TRUE(reussitAvec(appeler("lire_sauvegarde", {{"nom", "Équipe_2024-05-13_09.tessel"}}),
                          "{\"format\":\"tessel\"}"));
  // Reading errors are those of any bounded text read.
  EXPECT_TRUE(echoueAvec(appeler("lire_sauvegarde", {{"nom", "Équipe_2024-05-13_10.tessel"}}),
                         Echec{"pas_du_texte"}.avec("chemin", (dossier() / "Équipe_2024-05-13_10.tessel").string())));
  // The name has to be that of a backup, not a path that leads to one:
  // "./Équipe_2024-05-13_09.tessel" designates the very copy read above and is refused with the
  // same code as the missing "_12".
  const std::vector<std::string> inconnues = {
      "../Équipe.tessel",
      "Équipe.tessel",
      "notes.txt",
      "./Équipe_2024-05-13_09.tessel",
      "../Équipe 2.tessel.sauvegardes/Équipe_2024-05-13_11.tessel",
      "Équipe_2024-05-13_12.tessel",
      "",
  };
  for (const std::string& nom : inconnues) {
    EXPECT_TRUE(echoueAvec(appeler("lire_sauvegarde", {{"nom", nom}}), Echec{"sauvegarde_inconnue"}.avec("nom", nom)))
        << nom;
  }
}

TEST_F(CommandesSauvegardesTest, DossierIllisible) {
  ouvrirPlanning();
  ecrireFichier(planning(), "actuel");
  ecrireFichier(dossier() / "Équipe_2024-05-13_09.tessel", "copie");
  essais::Panne panne(essais::Panne::Appel::ouvrirDossier, EACCES);
  SubstitutionSysteme substitution(panne);
  // The folder holds a copy, so an empty list or "sauvegarde_inconnue" would mislead the user.
  // Both commands report the folder itself, even when one copy was asked for.
  const Echec attendu = echecDe("lecture_impossible", dossier(), EACCES);
  EXPECT_TRUE(echoueAvec(appeler("lister_sauvegardes"), attendu));
  EXPECT_TRUE(echoueAvec(appeler("lire_sauvegarde", {{"nom", "Équipe_2024-05-13_09.tessel"}}), attendu));
}

TEST_F(CommandesSauvegardesTest, DossierInexaminableNePassePasPourVide) {
  ouvrirPlanning();
  // Also creates the "plannings" folder, without which the link below could not be made.
  ecrireFichier(planning(), "actuel");
  // A link to itself where the backup folder should be: it cannot be resolved.
  std::filesystem::create_symlink(dossier().filename(), dossier());
  const Echec attendu = echecDe("lecture_impossible", dossier(), ELOOP);
  EXPECT_TRUE(echoueAvec(appeler("lister_sauvegardes"), attendu));
  EXPECT_TRUE(echoueAvec(appeler("lire_sauvegarde", {{"nom", "Équipe_2024-05-13_09.tessel"}}), attendu));
}

TEST_F(CommandesSauvegardesTest, CopieAvantRestauration) {
  ouvrirPlanning();
  // The seconds are missing. The planning does not exist yet either, so the stamp is checked
  // before the command finds that there is nothing to copy.
  EXPECT_TRUE(echoueAvec(appeler("copie_avant_restauration", {{"horodatage", "2024-05-13_09-30"}}),
                         Echec{"horodatage_invalide"}.avec("horodatage", "2024-05-13_09-30")));
  // No planning on disk: nothing to keep, and not an error.
  EXPECT_TRUE(reussitAvec(appeler("copie_avant_restauration", {{"horodatage", "2024-05-13_09-30-12"}}), nullptr));
  EXPECT_FALSE(std::filesystem::exists(dossier()));

  ecrireFichier(planning(), "actuel");
  // Ten copies, stamped 10 to 19 seconds. The next one makes eleven, and the oldest, "09-30-10",
  // has to go: ten remain, from "09-30-11" to "09-31-00". With fixed-width stamps after one
  // prefix, name order is time order.
  for (int seconde = 10; seconde < 20; ++seconde) {
    ecrireFichier(dossier() / ("Équipe_avant-restauration_2024-05-13_09-30-" + std::to_string(seconde) + ".tessel"),
                  "ancienne");
  }
  ASSERT_TRUE(reussitAvec(appeler("copie_avant_restauration", {{"horodatage", "2024-05-13_09-31-00"}}), nullptr));
  const auto restantes = entrees(dossier());
  EXPECT_EQ(restantes.size(), 10u);
  EXPECT_EQ(restantes.front(), "Équipe_avant-restauration_2024-05-13_09-30-11.tessel");
  EXPECT_EQ(restantes.back(), "Équipe_avant-restauration_2024-05-13_09-31-00.tessel");

  // The copy takes its final name by a rename, so a failure there is reported with that final
  // path.
  essais::Panne panne(essais::Panne::Appel::renommer, ENOSPC);
  SubstitutionSysteme substitution(panne);
  EXPECT_TRUE(echoueAvec(appeler("copie_avant_restauration", {{"horodatage", "2024-05-13_09-32-00"}}),
                         echecDe("ecriture_impossible", dossier() / "Équipe_avant-restauration_2024-05-13_09-32-00.tessel",
                                 ENOSPC)));
}

}  // namespace
}  // namespace tessel
