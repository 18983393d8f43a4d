// What the host does as a desktop application: the dialogs in the
// interface's language, the desktop's recent plannings offered and opened,
// the files handed to a window (dropped on it, or given to a later launch).
#include "commandes/groupes.hpp"
#include "commandes/dialogues_scriptes.hpp"
#include "fenetre_factice.hpp"
#include "outils_fichiers_test.hpp"

#include <cerrno>

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::reussitAvec;
using nlohmann::json;

// Registers three groups of commands on one Repartiteur with one shared Etat, as their effects
// cross: the language set by an application command picks the texts of the file and export
// dialogs, and an opening left pending by one command is adopted by another. The fake window
// stands for the desktop, with its recent files and the plannings shown by other windows.
class CommandesBureauTest : public essais_fichiers::DossierTemporaire {
 protected:
  CommandesBureauTest() {
    enregistrerCommandesApplication(repartiteur, etat, dialogues, fenetre);
    enregistrerCommandesFichiers(repartiteur, etat, dialogues, fenetre);
    enregistrerCommandesExports(repartiteur, etat, dialogues);
    std::filesystem::create_directories(plannings());
  }

  std::filesystem::path plannings() const { return racine() / "Plannings"; }
  // A planning file in the plannings folder.
  std::filesystem::path fichier(const std::string& nom, const std::string& contenu = "{}") const {
    ecrireFichier(plannings() / nom, contenu);
    return plannings() / nom;
  }
  Reponse appeler(const std::string& commande, const json& arguments = nullptr) {
    return repartiteur.appeler(commande, arguments);
  }
  // The result of reading `chemin` for an opening, nothing around it.
  static nlohmann::ordered_json ouverture(const std::filesystem::path& chemin, const std::string& contenu = "{}") {
    return {{"nom", chemin.filename().string()},
            {"contenu", contenu},
            {"verrou", nullptr},
            {"verrou_irregulier", nullptr},
            {"lecture_seule", false},
            {"verrous", nlohmann::ordered_json::array()}};
  }
  // An entry of the recent list as the page gets it; `chemin` is the string it must send back
  // unchanged to ouvrir_recent.
  static nlohmann::ordered_json recent(const std::filesystem::path& chemin) {
    return {{"nom", chemin.filename().string()}, {"chemin", chemin.string()}};
  }

  Etat etat;
  DialoguesScriptes dialogues;
  essais_fichiers::FenetreFactice fenetre;
  Repartiteur repartiteur;
};

TEST_F(CommandesBureauTest, ChaqueDialogueParleLaLangueDeLInterface) {
  struct Cas {
    const char* commande;
    json arguments;
    const char* langue;
    TextesDialogue textes;
    std::string filtre;
  };
  // Shared by the save and export rows. The arguments must be valid, since a refused call would
  // not get as far as the dialog.
  const json texte = {{"contenu", "x"}, {"nomPropose", "Équipe"}};
  const json pages = {{"pages", json::array({{{"nom", "Anne"}, {"contenu", "<p>"}}})}};
  // One row per dialog and language: title, accept and cancel labels, then the filter's name. The
  // underscore marks the GTK mnemonic, the letter that works with Alt. The folder dialog has no
  // filter, so an empty name is expected.
  const Cas cas[] = {
      {"ouvrir", nullptr, "fr", {"Ouvrir un planning", "_Ouvrir", "_Annuler"}, "Plannings Tessel' (*.tessel)"},
      {"ouvrir", nullptr, "en", {"Open a schedule", "_Open", "_Cancel"}, "Tessel' schedules (*.tessel)"},
      {"enregistrer_sous", texte, "fr", {"Enregistrer le planning", "_Enregistrer", "_Annuler"}, "Plannings Tessel' (*.tessel)"},
      {"enregistrer_sous", texte, "en", {"Save the schedule", "_Save", "_Cancel"}, "Tessel' schedules (*.tessel)"},
      {"exporter_html", texte, "en", {"Export the schedule as an HTML page", "_Save", "_Cancel"}, "HTML pages (*.html)"},
      {"exporter_html_dossier", pages, "en", {"Folder to write one page per person in", "_Select", "_Cancel"}, ""},
      {"exporter_csv", texte, "fr", {"Enregistrer le fichier CSV", "_Enregistrer", "_Annuler"}, "Fichiers CSV (*.csv)"},
      {"exporter_csv", texte, "en", {"Save the CSV file", "_Save", "_Cancel"}, "CSV files (*.csv)"},
      {"importer_csv", nullptr, "fr", {"Importer des tâches depuis un fichier CSV", "_Ouvrir", "_Annuler"}, "Fichiers CSV (*.csv)"},
      {"importer_csv", nullptr, "en", {"Import tasks from a CSV file", "_Open", "_Cancel"}, "CSV files (*.csv)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.commande) + " " + c.langue);
    // The language stays in the shared state until the next change, so it is set again for each
    // row; otherwise a row would be checked with the language of the one before.
    ASSERT_TRUE(reussitAvec(appeler("langue_interface", {{"langue", c.langue}}), nullptr));
    EXPECT_TRUE(reussitAvec(appeler(c.commande, c.arguments), nullptr));  // cancelled
    // Requests pile up over the whole loop; the last one belongs to this row.
    const TexteDialogue demande = dialogues.demandes().back().dialogue;
    EXPECT_EQ(demande.textes.titre, c.textes.titre);
    EXPECT_EQ(demande.textes.valider, c.textes.valider);
    EXPECT_EQ(demande.textes.annuler, c.textes.annuler);
    EXPECT_EQ(demande.filtre.nom, c.filtre);
  }
}

TEST_F(CommandesBureauTest, LaLangueDeLInterfaceEstLeFrancaisOuLAnglais) {
  // Only the exact codes are taken: neither another case ("FR") nor a locale name ("fr_FR") is
  // brought back to "fr". A refusal leaves the language as it was, here the initial French.
  for (const char* langue : {"de", "FR", "", "fr_FR"}) {
    EXPECT_TRUE(echoueAvec(appeler("langue_interface", {{"langue", langue}}), Echec{"argument_invalide"}
                                                                                   .avec("commande", "langue_interface")
                                                                                   .avec("argument", "langue")
                                                                                   .avec("attendu", "langue")))
        << langue;
  }
  EXPECT_EQ(etat.langue, Langue::francais);
}

TEST_F(CommandesBureauTest, LesPlanningsRecentsSontCeuxQuiExistentSansLeCourantLesHuitDerniers) {
  const auto courant = fichier("Courant.tessel");
  // Opening takes two steps: "ouvrir" reads the chosen file and leaves it pending, then
  // "confirmer_ouverture" makes it the current one. Without the second call this file would not be
  // left out of the list below.
  dialogues.repondre(courant);
  ASSERT_TRUE(appeler("ouvrir").reussie);
  ASSERT_TRUE(reussitAvec(appeler("confirmer_ouverture", {{"demonstration", false}}), nullptr));
  std::vector<std::filesystem::path> existants;
  for (int i = 0; i < 9; ++i) existants.push_back(fichier("Planning " + std::to_string(i) + ".tessel"));
  // This one exists and has the right extension, but is a folder, so existence alone is not enough
  // to be listed.
  std::filesystem::create_directories(plannings() / "Dossier.tessel");
  // As the desktop lists them, the last used first.
  fenetre.recents = {existants[0], plannings() / "Parti.tessel", courant, plannings() / "Dossier.tessel"};
  // That makes 12 entries, of which three are dropped: the missing file, the current one and the
  // folder. Nine remain and the first eight are kept, "Planning 0" to "Planning 7". The limit has
  // to apply after the filtering: cutting the raw list at eight first would leave only five.
  fenetre.recents.insert(fenetre.recents.end(), existants.begin() + 1, existants.end());

  auto attendus = nlohmann::ordered_json::array();
  for (int i = 0; i < 8; ++i) attendus.push_back(recent(existants[i]));
  EXPECT_TRUE(reussitAvec(appeler("plannings_recents"), attendus));
}

TEST_F(CommandesBureauTest, UnPlanningAdopteOuEnregistreSousEstRetenuParmiLesRecentsPasUneDemonstration) {
  const auto ouvert = fichier("Ouvert.tessel");
  const auto demonstration = fichier("Démonstration.tessel");
  dialogues.repondre(demonstration);
  ASSERT_TRUE(appeler("ouvrir").reussie);
  ASSERT_TRUE(reussitAvec(appeler("confirmer_ouverture", {{"demonstration", true}}), nullptr));
  // A demonstration is opened and confirmed like any planning, but its path is not handed to the
  // desktop's list.
  EXPECT_EQ(fenetre.recents, std::vector<std::filesystem::path>{});

  dialogues.repondre(ouvert);
  ASSERT_TRUE(appeler("ouvrir").reussie);
  ASSERT_TRUE(reussitAvec(appeler("confirmer_ouverture", {{"demonstration", false}}), nullptr));
  // The name is chosen without extension; both the answer and the remembered path carry the name
  // really written, "Copie.tessel". The list has the latest first, so the copy comes before the
  // planning opened earlier.
  dialogues.repondre(plannings() / "Copie");
  ASSERT_TRUE(reussitAvec(appeler("enregistrer_sous", {{"contenu", "{}"}, {"nomPropose", "Copie"}}), "Copie.tessel"));
  EXPECT_EQ(fenetre.recents, (std::vector<std::filesystem::path>{plannings() / "Copie.tessel", ouvert}));
}

TEST_F(CommandesBureauTest, OuvrirUnRecentNOuvreQueLesPlanningsDeLaListe) {
  const auto recent = fichier("Récent.tessel", "{\"r\":1}");
  const auto ailleurs = fichier("Ailleurs.tessel");
  const auto autre = fichier("Jamais ouvert.tessel");
  fenetre.recents = {recent, ailleurs};
  // This planning is both recent and shown elsewhere, so it passes the check on the list and is
  // then handed to the window that has it.
  fenetre.ouvertsAilleurs = {ailleurs};

  // Another file, or a path written otherwise, is not opened: no pending opening.
  const std::string refuses[] = {autre.string(), (plannings() / "." / "Récent.tessel").string(), "/etc/passwd", ""};
  // Paths are compared as written, without normalising: "Plannings/./Récent.tessel" leads to a
  // listed file and is refused all the same. The page can thus open only what the list gave it,
  // not a path of its own making.
  for (const std::string& chemin : refuses) {
    EXPECT_TRUE(echoueAvec(appeler("ouvrir_recent", {{"chemin", chemin}}), Echec{"recent_inconnu"}.avec("chemin", chemin)));
  }
  EXPECT_FALSE(etat.ouverture_en_attente);
  // One shown by another window brings it forward, and nothing changes here.
  EXPECT_TRUE(reussitAvec(appeler("ouvrir_recent", {{"chemin", ailleurs.string()}}), nullptr));
  EXPECT_EQ(fenetre.montres, std::vector<std::filesystem::path>{ailleurs});
  EXPECT_FALSE(etat.ouverture_en_attente);
  // One of the list is read as "Ouvrir…" reads the file chosen.
  EXPECT_TRUE(reussitAvec(appeler("ouvrir_recent", {{"chemin", recent.string()}}), ouverture(recent, "{\"r\":1}")));
  // Reading alone does not make it the current file: it stays pending, as after a dialog, though
  // no dialog was shown.
  EXPECT_EQ(etat.ouverture_en_attente, recent);
  EXPECT_TRUE(dialogues.demandes().empty());
}

TEST_F(CommandesBureauTest, LesPlanningsRecusSontLusUnAUnSaufCeuxQuUneAutreFenetreMontre) {
  const auto ailleurs = fichier("Ailleurs.tessel");
  const auto depose = fichier("Déposé.tessel", "{\"d\":1}");
  const auto ensuite = fichier("Ensuite.tessel");
  fenetre.ouvertsAilleurs = {ailleurs};
  // Four files wait, and each call takes from the front until it has something to answer. The
  // first call passes over `ailleurs`, whose window is brought forward, and reads `depose`; the
  // second fails on the missing file; the third reads `ensuite`; the fourth finds nothing and
  // gives null.
  etat.plannings_recus = {ailleurs, depose, plannings() / "Parti.tessel", ensuite};

  EXPECT_TRUE(reussitAvec(appeler("planning_recu"), ouverture(depose, "{\"d\":1}")));
  EXPECT_EQ(fenetre.montres, std::vector<std::filesystem::path>{ailleurs});
  EXPECT_EQ(etat.ouverture_en_attente, depose);
  // The failing file leaves the queue too; if it stayed, each later call would stop on it and
  // `ensuite` would not be reached.
  EXPECT_TRUE(echoueAvec(appeler("planning_recu"), echecDe("lecture_impossible", plannings() / "Parti.tessel", ENOENT)));
  EXPECT_TRUE(reussitAvec(appeler("planning_recu"), ouverture(ensuite)));
  EXPECT_TRUE(reussitAvec(appeler("planning_recu"), nullptr));
  EXPECT_TRUE(dialogues.demandes().empty());
}

TEST_F(CommandesBureauTest, LesCsvRecusSontLusEtDecodesCommeUnImport) {
  const auto tableur = racine() / "Tableur.CSV";
  // These bytes are not valid UTF-8, so they are read as Windows-1252: FB becomes "û", C9 "É", E9
  // "é" and 80 "€". The line ends are kept. The extension in capitals does not prevent the
  // reading.
  ecrireFichier(tableur, "titre;co\xFBt\r\n\xC9t\xE9;12 \x80\r\n");
  etat.csv_recus = {tableur, racine() / "absent.csv"};

  EXPECT_TRUE(reussitAvec(appeler("csv_recu"), {{"nom", "Tableur.CSV"}, {"contenu", "titre;coût\r\nÉté;12 €\r\n"}}));
  // As with plannings, a file that can't be read gives its error once and is taken off the queue,
  // so the next call answers null.
  EXPECT_TRUE(echoueAvec(appeler("csv_recu"), echecDe("lecture_impossible", racine() / "absent.csv", ENOENT)));
  EXPECT_TRUE(reussitAvec(appeler("csv_recu"), nullptr));
  EXPECT_TRUE(dialogues.demandes().empty());
}

}  // namespace
}  // namespace tessel
