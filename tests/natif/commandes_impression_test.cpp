/*
 * Drives the PDF and print commands through a Repartiteur, with a fake print engine and scripted
 * dialogs in place of the real ones. Work goes in two steps: a preparation opens a dialog and
 * returns the page's measures, or null when it is cancelled, then "imprimer" carries out what was
 * prepared and uses it up. A PDF is first printed into a provisional folder and reaches the chosen
 * path afterwards, so the tests look at the disk both before and after the second step. The
 * fixture shares one fake and one set of dialogs between two dispatchers.
 */
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "commandes/impression_scriptee.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::echoueAvec;
using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais_fichiers::reussitAvec;
using Sorte = DialoguesScriptes::Sorte;

// About the printable part of A4 in landscape, in points.
constexpr FormatPage a4Paysage{784, 540};

// Stands for WebKit's printing: the dialog answers what the test sets, and
// a print writes a small PDF where the last file destination says, or fails.
struct ImpressionFactice final : Impression {
  std::optional<ChoixImpression> reponse;
  std::optional<Echec> panne;
  // With this false a print reports success yet leaves no file, which makes "imprimer" fail later,
  // when it reads the provisional PDF.
  bool ecrit = true;

  // Both records grow with each call and the fake does not clear them, so a test that loops clears
  // them itself or looks at the last entry.
  std::vector<std::pair<std::string, Papier>> dialogues;
  std::vector<std::pair<std::filesystem::path, Papier>> fichiers;
  int impressions = 0;

  std::optional<ChoixImpression> choisir(const std::string& titre, Papier papier) override {
    dialogues.emplace_back(titre, papier);
    return reponse;
  }
  // Keeps the path for imprimer to write to and leaves the disk alone, so a test can check that
  // nothing exists between preparation and print.
  std::optional<FormatPage> versFichier(const std::filesystem::path& pdf, Papier papier) override {
    fichiers.emplace_back(pdf, papier);
    destination = pdf;
    return a4Paysage;
  }
  std::optional<Echec> imprimer() override {
    // Counted before the failure is considered, so refused prints count too. The failure then
    // returns before the write and leaves no file.
    ++impressions;
    if (panne) return panne;
    if (ecrit && destination) essais_fichiers::ecrireFichier(*destination, "%PDF-1.5 planning");
    return std::nullopt;
  }

 private:
  // Set by versFichier alone. A test that only goes through choisir leaves it empty, and imprimer
  // then writes no file.
  std::optional<std::filesystem::path> destination;
};

class CommandesImpressionTest : public essais_fichiers::DossierExports {
 protected:
  CommandesImpressionTest() {
    // The same commands are registered twice: the first set talks to the fake directly, the second
    // through scriptee_, which takes its answers from dialogues_. Tests change the fake's fields
    // after this point, so the commands must work on the fixture's own objects and not on copies.
    enregistrerCommandesImpression(repartiteur_, dialogues_, impression_);
    enregistrerCommandesImpression(scripte_, dialogues_, scriptee_);
  }

  Reponse appeler(const std::string& nom, const nlohmann::json& arguments = nlohmann::json::object()) {
    return repartiteur_.appeler(nom, arguments);
  }
  // The same commands with the print dialog answered by the script, as under --automation.
  Reponse appelerScripte(const std::string& nom, const nlohmann::json& arguments = nlohmann::json::object()) {
    return scripte_.appeler(nom, arguments);
  }
  Reponse preparerPdf(const std::string& nom = "Planning", const std::string& langue = "fr") {
    return appeler("preparer_pdf", {{"nomPropose", nom}, {"langue", langue}});
  }
  bool avecDialogue(const std::string& nom) const { return repartiteur_.avecDialogue(nom); }
  // One reply serves one dialog: a further dialog with no new reply counts as cancelled, which
  // DialogueAnnuleRienNestImprime relies on.
  void repondre(std::optional<std::filesystem::path> reponse) { dialogues_.repondre(std::move(reponse)); }
  std::vector<DialoguesScriptes::Demande> demandes() const { return dialogues_.demandes(); }

  ImpressionFactice impression_;

 private:
  DialoguesScriptes dialogues_;
  // Declared after impression_ and dialogues_, since members are constructed in declaration order
  // and this one is built from both.
  ImpressionScriptee scriptee_{impression_, dialogues_};
  Repartiteur repartiteur_;
  Repartiteur scripte_;
};

// The page's size as WebKit lays the print out: 1.25 CSS pixels per point,
// shrunk onto the sheet up to 2 pixels per point.
const nlohmann::ordered_json pageA4 = {{"largeur", 980.0}, {"hauteur", 675.0}, {"maximum", 1568.0}};

// avecDialogue reads how a command was registered, without running it. "imprimer" must carry the
// mark as well, although it asks for no path itself.
TEST_F(CommandesImpressionTest, ChaqueCommandeASonPropreFil) {
  for (const char* commande : {"preparer_impression", "preparer_pdf", "imprimer"}) {
    EXPECT_TRUE(avecDialogue(commande)) << commande;
  }
}

TEST_F(CommandesImpressionTest, PdfAuNomProposeNettoyeEcritSeulementQuandLImpressionEstFinie) {
  repondre(exports() / "Atelier   Semaine 1   4   10 janv.pdf");
  // The measures come from the 784 by 540 points of a4Paysage: 784 × 1.25 = 980, 540 × 1.25 = 675
  // and 784 × 2 = 1568.
  EXPECT_TRUE(reussitAvec(preparerPdf("Atelier — Semaine 1 · 4 – 10 janv."), pageA4));
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::enregistrer);
  // The two dashes and the middle dot each become a space, which with the spaces around them makes
  // three in a row. The name's final dot does not double the one of ".pdf".
  EXPECT_EQ(demande.nomPropose, "Atelier   Semaine 1   4   10 janv.pdf");
  EXPECT_EQ(demande.dialogue.filtre.extensions, std::vector<std::string>{"pdf"});
  EXPECT_TRUE(entrees(exports()).empty());

  // The print goes to a folder of its own, gone once the file is in place.
  ASSERT_EQ(impression_.fichiers.size(), 1u);
  const std::filesystem::path provisoire = impression_.fichiers[0].first;
  EXPECT_NE(provisoire.parent_path(), exports());
  EXPECT_TRUE(reussitAvec(appeler("imprimer"), "Atelier   Semaine 1   4   10 janv.pdf"));
  EXPECT_EQ(lireFichier(exports() / "Atelier   Semaine 1   4   10 janv.pdf"), "%PDF-1.5 planning");
  EXPECT_FALSE(std::filesystem::exists(provisoire.parent_path()));
  EXPECT_EQ(dossierRetenu(), exports().string());

  // One preparation, one print.
  EXPECT_TRUE(echoueAvec(appeler("imprimer"), Echec{"aucune_impression"}));
  // The count stays at one because the second call fails before it reaches the print engine.
  EXPECT_EQ(impression_.impressions, 1);
}

TEST_F(CommandesImpressionTest, LaLangueDonneLesTitresEtLePapier) {
  struct Cas {
    std::string langue, titreImpression, titrePdf, filtre;
    Papier papier;
  };
  const std::vector<Cas> cas = {
      {"fr", "Imprimer le planning", "Exporter le planning en PDF", "Documents PDF (*.pdf)", Papier::a4},
      {"en", "Print the schedule", "Export the schedule as PDF", "PDF documents (*.pdf)", Papier::systeme},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.langue);
    // Calls left from the previous language would break the size checks below, which expect
    // exactly one. The scripted requests are not cleared, hence the back() further down.
    impression_.dialogues.clear();
    impression_.fichiers.clear();
    impression_.reponse = ChoixImpression(a4Paysage);
    EXPECT_TRUE(reussitAvec(appeler("preparer_impression", {{"langue", c.langue}}), pageA4));
    ASSERT_EQ(impression_.dialogues.size(), 1u);
    EXPECT_EQ(impression_.dialogues[0].first, c.titreImpression);
    EXPECT_EQ(impression_.dialogues[0].second, c.papier);

    repondre(exports() / ("planning-" + c.langue + ".pdf"));
    // Runs while the preparation from preparer_impression is still unprinted, so a pending one
    // must not block the next.
    ASSERT_TRUE(reussitAvec(preparerPdf("p", c.langue), pageA4));
    const auto demande = demandes().back();
    EXPECT_EQ(demande.dialogue.textes.titre, c.titrePdf);
    EXPECT_EQ(demande.dialogue.filtre.nom, c.filtre);
    ASSERT_EQ(impression_.fichiers.size(), 1u);
    EXPECT_EQ(impression_.fichiers[0].second, c.papier);
  }
}

TEST_F(CommandesImpressionTest, ImprimanteChoisieDansLeDialogue) {
  impression_.reponse = ChoixImpression(a4Paysage);
  EXPECT_TRUE(reussitAvec(appeler("preparer_impression", {{"langue", "fr"}}), pageA4));
  // With a printer there is no file name to report, so success carries null, where a PDF gives its
  // name.
  EXPECT_TRUE(reussitAvec(appeler("imprimer"), nullptr));
  EXPECT_EQ(impression_.impressions, 1);
  EXPECT_TRUE(impression_.fichiers.empty());
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesImpressionTest, DialogueDImpressionScripteUnCheminEstLeFichierPdf) {
  repondre(racine() / "semaine.pdf");
  // The fake's reponse is left unset, so its own dialog would count as cancelled. Getting the
  // page's measures shows that the script's path went to versFichier instead.
  EXPECT_TRUE(reussitAvec(appelerScripte("preparer_impression", {{"langue", "en"}}), pageA4));
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::impression);
  EXPECT_EQ(demande.dialogue.textes.titre, "Print the schedule");
  EXPECT_FALSE(std::filesystem::exists(racine() / "semaine.pdf"));
  EXPECT_TRUE(reussitAvec(appelerScripte("imprimer"), "semaine.pdf"));
  EXPECT_EQ(lireFichier(racine() / "semaine.pdf"), "%PDF-1.5 planning");
  // Only the export dialog's choice is remembered for the next export.
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesImpressionTest, DialogueAnnuleRienNestImprime) {
  const std::vector<std::pair<std::string, nlohmann::json>> appels = {
      {"preparer_impression", {{"langue", "fr"}}},
      {"preparer_pdf", {{"nomPropose", "p"}, {"langue", "fr"}}},
  };
  for (const auto& [commande, arguments] : appels) {
    SCOPED_TRACE(commande);
    // A preparation made before is dropped by the cancelled dialog.
    repondre(racine() / "avant.pdf");
    // Answers one dialog first, so that there is a preparation to lose. The reply is used up here
    // and the next call finds none.
    ASSERT_TRUE(reussitAvec(appelerScripte("preparer_impression", {{"langue", "fr"}}), pageA4));
    EXPECT_TRUE(reussitAvec(appelerScripte(commande, arguments), nullptr));
    EXPECT_TRUE(echoueAvec(appelerScripte("imprimer"), Echec{"aucune_impression"}));
  }
  EXPECT_EQ(impression_.impressions, 0);
  // These two entries belong to the fixture. Neither avant.pdf nor a leftover provisional folder
  // may appear beside them.
  EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"exports", "maison"}));
  EXPECT_TRUE(entrees(exports()).empty());
}

TEST_F(CommandesImpressionTest, ExtensionDuNomChoisi) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"semaine.pdf", "semaine.pdf"}, {"semaine.PDF", "semaine.pdf"}, {"semaine.html", "semaine.pdf"}, {"semaine", "semaine.pdf"}};
  for (const auto& [choisi, ecrit] : cas) {
    SCOPED_TRACE(choisi);
    // Each case gets a folder named after the chosen file, so the exact listing below shows that
    // one file was written and that a name such as semaine.html was replaced, not kept beside the
    // PDF.
    const auto dossier = exports() / choisi;
    std::filesystem::create_directories(dossier);
    repondre(dossier / choisi);
    ASSERT_TRUE(reussitAvec(preparerPdf(), pageA4));
    EXPECT_TRUE(reussitAvec(appeler("imprimer"), ecrit));
    EXPECT_EQ(entrees(dossier), std::vector<std::string>{ecrit});
  }
}

TEST_F(CommandesImpressionTest, EchecsDeLImpressionLeFichierChoisiResteCommeIlEtait) {
  const auto fichier = exports() / "Planning.pdf";
  // Gives the export something to lose: a failure must neither truncate nor replace this earlier
  // content.
  essais_fichiers::ecrireFichier(fichier, "ancien PDF");
  const Echec refusee = Echec{"impression_impossible"}.avec("erreur", "Imprimante non trouvée");
  struct Cas {
    std::string nom;
    std::optional<Echec> panne;
    bool ecrit;
    std::optional<essais::Panne> systeme;
    // The failure, given the folder the print went to first.
    std::function<Echec(const std::filesystem::path&)> erreur;
  };
  // The rows fail at successive stages: the engine refuses, the provisional PDF cannot be read
  // because it was not written, and putting it under its final name runs out of space. The error
  // names the provisional path in the second case and the chosen path in the third.
  const std::vector<Cas> cas = {
      {"impression refusée", refusee, true, std::nullopt, [&](const auto&) { return refusee; }},
      {"impression sans fichier", std::nullopt, false, std::nullopt,
       [](const auto& provisoire) { return echecDe("lecture_impossible", provisoire / "impression.pdf", ENOENT); }},
      {"disque plein", std::nullopt, true, essais::Panne(essais::Panne::Appel::lier, ENOSPC, "Planning.pdf"),
       [&](const auto&) { return echecDe("ecriture_impossible", fichier, ENOSPC); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    impression_.panne = c.panne;
    impression_.ecrit = c.ecrit;
    repondre(fichier);
    ASSERT_TRUE(reussitAvec(preparerPdf(), pageA4));
    // Takes the last entry because the loop does not clear the record. The folder is noted before
    // the print, which must remove it even when it fails.
    const std::filesystem::path provisoire = impression_.fichiers.back().first.parent_path();
    Reponse reponse;
    if (c.systeme) {
      essais::Panne panne = *c.systeme;
      // Lives for this block alone, so the preparation before it and the checks after it run
      // without the fault.
      SubstitutionSysteme substitution(panne);
      reponse = appeler("imprimer");
    } else {
      reponse = appeler("imprimer");
    }
    EXPECT_TRUE(echoueAvec(reponse, c.erreur(provisoire)));
    EXPECT_EQ(entrees(exports()), std::vector<std::string>{"Planning.pdf"});
    EXPECT_EQ(lireFichier(fichier), "ancien PDF");
    EXPECT_FALSE(std::filesystem::exists(provisoire));
  }
  // Choosing a path is not enough for its folder to be remembered: the export must also succeed.
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesImpressionTest, ArgumentsManquants) {
  EXPECT_FALSE(appeler("preparer_impression").reussie);
  EXPECT_FALSE(appeler("preparer_pdf", {{"nomPropose", "p"}}).reussie);
  // Here the name is present but is a number, which must be refused like a missing argument.
  EXPECT_FALSE(appeler("preparer_pdf", {{"nomPropose", 3}, {"langue", "fr"}}).reussie);
  // Arguments are checked before a dialog opens, so a bad call shows the user nothing.
  EXPECT_TRUE(demandes().empty());
  EXPECT_TRUE(impression_.dialogues.empty());
}

}  // namespace
}  // namespace tessel
