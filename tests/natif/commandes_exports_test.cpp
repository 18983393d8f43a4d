/*
 * Runs the three exports and the CSV import from call to disk, with scripted dialogs and real
 * files in a temporary folder. A call has its arguments checked, shows its dialog, then writes or
 * reads the file chosen; the folder is remembered for the next dialog only once that has
 * succeeded. The tests follow this order and check at each stop what must not have happened: no
 * dialog after a refusal, no file after a cancellation, no remembered folder after a failure.
 * System failures are injected for the length of one call.
 */
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

#include <sys/stat.h>

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais_fichiers::reussitAvec;
using Sorte = DialoguesScriptes::Sorte;

// The members are private, so tests go through the short methods below: script an answer with
// `repondre`, make the call, then look at `demandes`. A dialog with no scripted answer counts as
// cancelled.
class CommandesExportsTest : public essais_fichiers::DossierExports {
 protected:
  CommandesExportsTest() { enregistrerCommandesExports(repartiteur_, etat_, dialogues_); }

  Reponse appeler(const std::string& nom, const nlohmann::json& arguments = nlohmann::json::object()) {
    return repartiteur_.appeler(nom, arguments);
  }
  bool avecDialogue(const std::string& nom) const { return repartiteur_.avecDialogue(nom); }
  void repondre(std::optional<std::filesystem::path> reponse) { dialogues_.repondre(std::move(reponse)); }
  std::vector<DialoguesScriptes::Demande> demandes() const { return dialogues_.demandes(); }

 private:
  Etat etat_;
  DialoguesScriptes dialogues_;
  Repartiteur repartiteur_;
};

nlohmann::json page(const std::string& nom, const std::string& contenu) { return {{"nom", nom}, {"contenu", contenu}}; }

// The flag decides the thread in Ordonnanceur: a command missing it would run on the single
// command thread and block the others while its dialog is open.
TEST_F(CommandesExportsTest, LesQuatreSontDesCommandesADialogue) {
  for (const char* commande : {"exporter_html", "exporter_html_dossier", "exporter_csv", "importer_csv"}) {
    EXPECT_TRUE(avecDialogue(commande)) << commande;
  }
}

TEST_F(CommandesExportsTest, ExportHtml) {
  repondre(exports() / "Équipe   semaine 20.html");
  // The dash can't stay in the proposed file name and becomes a space; with the spaces on either
  // side that makes three, as in the name expected below.
  EXPECT_TRUE(reussitAvec(appeler("exporter_html", {{"contenu", "<!doctype html>"}, {"nomPropose", "Équipe — semaine 20"}}),
                          "Équipe   semaine 20.html"));
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::enregistrer);
  EXPECT_EQ(demande.dialogue.textes.titre, "Exporter le planning en page HTML");
  EXPECT_EQ(demande.dialogue.filtre.nom, "Pages HTML (*.html)");
  EXPECT_EQ(demande.dialogue.filtre.extensions, std::vector<std::string>{"html"});
  EXPECT_EQ(demande.nomPropose, "Équipe   semaine 20.html");
  EXPECT_EQ(lireFichier(exports() / "Équipe   semaine 20.html"), "<!doctype html>");
  // What is remembered is the folder of the file written, not the file itself.
  EXPECT_EQ(dossierRetenu(), exports().string());
}

TEST_F(CommandesExportsTest, ExportCsvEcritLeTexteTelQuel) {
  // The text starts with a UTF-8 byte order mark and has CRLF line ends; both must get to the file
  // untouched, with no second mark added.
  const std::string csv = "\xEF\xBB\xBFtitre;heures\r\nDevis;2\r\n";
  repondre(exports() / "Tâches.csv");
  // The colon becomes a space next to the one already there, so "Tâches: mai" is proposed as
  // "Tâches  mai.csv" with two spaces.
  EXPECT_TRUE(reussitAvec(appeler("exporter_csv", {{"contenu", csv}, {"nomPropose", "Tâches: mai"}}), "Tâches.csv"));
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::enregistrer);
  EXPECT_EQ(demande.dialogue.textes.titre, "Enregistrer le fichier CSV");
  EXPECT_EQ(demande.dialogue.filtre.nom, "Fichiers CSV (*.csv)");
  EXPECT_EQ(demande.dialogue.filtre.extensions, std::vector<std::string>{"csv"});
  EXPECT_EQ(demande.nomPropose, "Tâches  mai.csv");
  EXPECT_EQ(lireFichier(exports() / "Tâches.csv"), csv);
  EXPECT_EQ(dossierRetenu(), exports().string());
}

TEST_F(CommandesExportsTest, ExtensionDuNomChoisi) {
  struct Cas {
    std::string commande, choisi, ecrit;
  };
  // An accepted extension is kept (.html or .htm for pages, .csv for CSV), in lower case only:
  // "planning.HTML" is written as "planning.html". Anything else after the last dot is replaced,
  // even when it is part of the title: "semaine 20.5" gives "semaine 20.html" and "taches.tar.gz"
  // gives "taches.tar.csv".
  const std::vector<Cas> cas = {
      {"exporter_html", "planning.html", "planning.html"},
      {"exporter_html", "planning.htm", "planning.htm"},
      {"exporter_html", "planning.txt", "planning.html"},
      {"exporter_html", "planning.HTML", "planning.html"},
      {"exporter_html", "planning", "planning.html"},
      {"exporter_html", "semaine 20.5", "semaine 20.html"},
      {"exporter_csv", "taches.csv", "taches.csv"},
      {"exporter_csv", "taches.CSV", "taches.csv"},
      {"exporter_csv", "taches.txt", "taches.csv"},
      {"exporter_csv", "taches", "taches.csv"},
      {"exporter_csv", "taches.tar.gz", "taches.tar.csv"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande + " " + c.choisi);
    // Each case has a folder of its own because several end in the same name; the listing below
    // then shows that exactly one file was written, with none left under the name chosen.
    const auto dossier = exports() / (c.commande + "-" + c.choisi);
    std::filesystem::create_directories(dossier);
    repondre(dossier / c.choisi);
    EXPECT_TRUE(reussitAvec(appeler(c.commande, {{"contenu", "x"}, {"nomPropose", "p"}}), c.ecrit));
    EXPECT_EQ(entrees(dossier), std::vector<std::string>{c.ecrit});
  }
}

TEST_F(CommandesExportsTest, RefusAvantToutDialogue) {
  struct Cas {
    std::string commande;
    nlohmann::json arguments;
    Echec erreur;
  };
  // One byte over the limit of 20 MiB: 20 × 1,048,576 = 20,971,520.
  const std::string page20Mo(20'971'521, 'h');
  nlohmann::json soixanteEtUne = nlohmann::json::array();
  for (int i = 0; i < 61; ++i) soixanteEtUne.push_back(page("P" + std::to_string(i), "x"));
  const Echec pageTropGrosse = Echec{"contenu_trop_volumineux"}.avec("limite", 20'971'520);
  // A page without "contenu" and a page that is a plain string give the same error, which names
  // the whole "pages" argument and not the faulty entry.
  const Echec pagesMalFormees =
      Echec{"argument_invalide"}.avec("commande", "exporter_html_dossier").avec("argument", "pages").avec("attendu", "pages");
  // Each limit is passed by exactly one: one byte for the texts, 61 pages for 60. An empty list is
  // refused by the same error as a list too long. In the last three rows the first page is valid,
  // so the check can't stop at the first.
  const std::vector<Cas> cas = {
      {"exporter_html", {{"contenu", page20Mo}, {"nomPropose", "p"}}, pageTropGrosse},
      {"exporter_csv", {{"contenu", std::string(8'388'609, 'c')}, {"nomPropose", "p"}},
       Echec{"contenu_trop_volumineux"}.avec("limite", 8'388'608)},
      {"exporter_html_dossier", {{"pages", nlohmann::json::array()}},
       Echec{"nombre_de_pages"}.avec("nombre", 0).avec("maximum", 60)},
      {"exporter_html_dossier", {{"pages", soixanteEtUne}}, Echec{"nombre_de_pages"}.avec("nombre", 61).avec("maximum", 60)},
      {"exporter_html_dossier", {{"pages", {page("Anne", "x"), page("Bruno", page20Mo)}}}, pageTropGrosse},
      {"exporter_html_dossier", {{"pages", {page("Anne", "x"), {{"nom", "Bruno"}}}}}, pagesMalFormees},
      {"exporter_html_dossier", {{"pages", {page("Anne", "x"), "Bruno"}}}, pagesMalFormees},
  };
  for (const Cas& c : cas) {
    EXPECT_TRUE(echoueAvec(appeler(c.commande, c.arguments), c.erreur)) << c.commande;
  }
  // The refusal has to come before the dialog, so that nobody picks a file for an export that
  // can't be done.
  EXPECT_TRUE(demandes().empty());
  EXPECT_TRUE(entrees(exports()).empty());
}

TEST_F(CommandesExportsTest, LimitesAtteintesSansEtreDepassees) {
  nlohmann::json soixante = nlohmann::json::array();
  for (int i = 0; i < 60; ++i) soixante.push_back(page("P" + std::to_string(i), "x"));
  // The same limits met exactly, 60 pages, 20,971,520 and 8,388,608 bytes, are accepted; with the
  // test above this fixes the comparison as "greater than".
  const std::vector<std::pair<std::string, nlohmann::json>> appels = {
      {"exporter_html", {{"contenu", std::string(20'971'520, 'h')}, {"nomPropose", "p"}}},
      {"exporter_csv", {{"contenu", std::string(8'388'608, 'c')}, {"nomPropose", "p"}}},
      {"exporter_html_dossier", {{"pages", soixante}}},
  };
  // Each passes its checks and reaches the dialog, which the script cancels.
  for (const auto& [commande, arguments] : appels) EXPECT_TRUE(reussitAvec(appeler(commande, arguments), nullptr)) << commande;
  EXPECT_EQ(demandes().size(), appels.size());
}

TEST_F(CommandesExportsTest, AnnulationSansEffet) {
  const std::vector<std::pair<std::string, nlohmann::json>> appels = {
      {"exporter_html", {{"contenu", "x"}, {"nomPropose", "p"}}},
      {"exporter_html_dossier", {{"pages", {page("Anne", "x")}}}},
      {"exporter_csv", {{"contenu", "x"}, {"nomPropose", "p"}}},
      {"importer_csv", nlohmann::json::object()},
  };
  // No answer was scripted, so each dialog is cancelled. A cancellation is a success with a null
  // result, which lets the page tell it from an error.
  for (const auto& [commande, arguments] : appels) EXPECT_TRUE(reussitAvec(appeler(commande, arguments), nullptr)) << commande;
  EXPECT_EQ(demandes().size(), appels.size());
  EXPECT_TRUE(entrees(exports()).empty());
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesExportsTest, UnePageParPersonne) {
  const auto dossier = exports() / "Équipe";
  // A page left by an earlier export is replaced, not avoided: only names within the same call are
  // numbered apart.
  ecrireFichier(dossier / "Anne.html", "ancienne page");
  // With a trailing slash, std::filesystem gives an empty filename(), yet the answer must still
  // name the folder "Équipe".
  repondre(dossier.string() + "/");
  // The three names clash once the "!" is gone and case is ignored, so the second and third get a
  // number: "anne (2)" and "Anne (3)". Without this, pages would overwrite each other on a file
  // system that ignores case.
  const nlohmann::json pages = {page("Anne", "<p>1</p>"), page("anne", "<p>2</p>"), page("Anne!", "<p>3</p>")};
  EXPECT_TRUE(reussitAvec(appeler("exporter_html_dossier", {{"pages", pages}}), nlohmann::json::array({"Équipe", 3})));
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::dossier);
  EXPECT_EQ(demande.dialogue.textes.titre, "Dossier où écrire une page par personne");
  EXPECT_EQ(entrees(dossier), (std::vector<std::string>{"Anne (3).html", "Anne.html", "anne (2).html"}));
  EXPECT_EQ(lireFichier(dossier / "Anne.html"), "<p>1</p>");
  EXPECT_EQ(lireFichier(dossier / "anne (2).html"), "<p>2</p>");
  EXPECT_EQ(lireFichier(dossier / "Anne (3).html"), "<p>3</p>");

  // The chosen folder itself is where the next export dialog starts.
  ASSERT_TRUE(reussitAvec(appeler("exporter_csv", {{"contenu", "x"}, {"nomPropose", "p"}}), nullptr));
  EXPECT_EQ(demandes().at(1).dossierDepart, std::filesystem::path(dossier));
}

TEST_F(CommandesExportsTest, PageParPersonneInterrompue) {
  const auto dossier = exports() / "Équipe";
  std::filesystem::create_directories(dossier);
  repondre(dossier);
  const nlohmann::json pages = {page("Anne", "1"), page("anne", "2"), page("Bruno", "3")};
  // Makes the linking of "anne (2).html" fail as on a full disk; the first page is written
  // normally.
  essais::Panne panne(essais::Panne::Appel::lier, ENOSPC, "anne (2).html");
  Reponse reponse;
  {
    // The substitution ends with this block, so the checks that follow use the real system calls;
    // `reponse` is declared outside to outlive it.
    SubstitutionSysteme substitution(panne);
    reponse = appeler("exporter_html_dossier", {{"pages", pages}});
  }
  EXPECT_TRUE(echoueAvec(reponse, essais_fichiers::echecDe("ecriture_impossible", dossier / "anne (2).html", ENOSPC)));
  // The export stops at the first failure: the page already written stays, the third is not tried,
  // and no partial or temporary file is left in the folder.
  EXPECT_EQ(entrees(dossier), std::vector<std::string>{"Anne.html"});
  EXPECT_EQ(lireFichier(dossier / "Anne.html"), "1");
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesExportsTest, EcritureImpossible) {
  struct Cas {
    std::string commande, choisi;
  };
  const std::vector<Cas> cas = {{"exporter_html", "planning.html"}, {"exporter_csv", "taches.csv"}};
  for (const Cas& c : cas) {
    ecrireFichier(exports() / c.choisi, "avant");
    repondre(exports() / c.choisi);
    // The file already exists and the final renaming fails. The new text must therefore have been
    // written elsewhere first: the old content, "avant", is still whole afterwards.
    essais::Panne panne(essais::Panne::Appel::renommer, EXDEV);
    Reponse reponse;
    {
      SubstitutionSysteme substitution(panne);
      reponse = appeler(c.commande, {{"contenu", "après"}, {"nomPropose", "p"}});
    }
    EXPECT_TRUE(echoueAvec(reponse, essais_fichiers::echecDe("ecriture_impossible", exports() / c.choisi, EXDEV)))
        << c.commande;
    EXPECT_EQ(lireFichier(exports() / c.choisi), "avant");
  }
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesExportsTest, ImportCsv) {
  struct Cas {
    std::string fichier, octets, contenu;
  };
  // Valid UTF-8 comes back as it is, byte order mark included. Otherwise the bytes are read as
  // Windows-1252, where 80 is "€"; 81 has no character there and becomes U+0081 instead of failing
  // the import. An empty file is a valid import with empty content.
  const std::vector<Cas> cas = {
      {"liste.txt", "\xEF\xBB\xBFtitre;personne\r\nDevis;Anne\r\n", "\xEF\xBB\xBFtitre;personne\r\nDevis;Anne\r\n"},
      {"tableur.csv", "titre;co\xFBt\r\n\xC9t\xE9;12 \x80\r\n\x81;x\r\n", "titre;coût\r\nÉté;12 €\r\n\u0081;x\r\n"},
      {"vide.csv", "", ""},
  };
  for (const Cas& c : cas) {
    ecrireFichier(exports() / c.fichier, c.octets);
    repondre(exports() / c.fichier);
    EXPECT_TRUE(reussitAvec(appeler("importer_csv"), {{"nom", c.fichier}, {"contenu", c.contenu}})) << c.fichier;
  }
  const auto demande = demandes().at(0);
  EXPECT_EQ(demande.sorte, Sorte::ouvrir);
  EXPECT_EQ(demande.dialogue.textes.titre, "Importer des tâches depuis un fichier CSV");
  EXPECT_EQ(demande.dialogue.filtre.nom, "Fichiers CSV (*.csv)");
  EXPECT_EQ(demande.dialogue.filtre.extensions, (std::vector<std::string>{"csv", "txt"}));
  EXPECT_EQ(dossierRetenu(), exports().string());
}

// A named pipe chosen in a dialog, or standing under a page's name, is
// refused at once, named with what it is, and left as it was.
TEST_F(CommandesExportsTest, UnTubeNommeNEstNiLuNiRemplace) {
  const auto tube = exports() / "tube.csv";
  // Opening a pipe for reading normally blocks until someone writes to it, so without the check on
  // the file's kind the import would hang here.
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  const auto tubePage = exports() / "Pages" / "Anne.html";
  std::filesystem::create_directories(tubePage.parent_path());
  ASSERT_EQ(::mkfifo(tubePage.c_str(), 0600), 0);
  const std::pair<std::string, nlohmann::json> appels[] = {
      {"importer_csv", nlohmann::json::object()},
      {"exporter_csv", {{"contenu", "x"}, {"nomPropose", "p"}}},
      {"exporter_html", {{"contenu", "x"}, {"nomPropose", "p"}}},
  };
  for (const auto& [commande, arguments] : appels) {
    // The HTML export needs a pipe with its own extension: given "tube.csv" it would write to
    // "tube.html", a name not yet taken, and the refusal would not be tested.
    const auto choisi = commande == "exporter_html" ? exports() / "tube.html" : tube;
    if (commande == "exporter_html") {
      ASSERT_EQ(::mkfifo(choisi.c_str(), 0600), 0);
    }
    repondre(choisi);
    EXPECT_TRUE(echoueAvec(appeler(commande, arguments), essais_fichiers::pasUnFichierDe(choisi, "fifo"))) << commande;
    EXPECT_TRUE(std::filesystem::is_fifo(choisi));
  }
  repondre(tubePage.parent_path());
  // Here the chosen folder is fine and the pipe stands under the name the page would get; the
  // error names that inner path, not the folder.
  EXPECT_TRUE(echoueAvec(appeler("exporter_html_dossier", {{"pages", {page("Anne", "x")}}}),
                         essais_fichiers::pasUnFichierDe(tubePage, "fifo")));
  EXPECT_TRUE(std::filesystem::is_fifo(tubePage));
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

TEST_F(CommandesExportsTest, ImportCsvTropVolumineux) {
  // The file is over the import limit of 2 MiB (2 × 1,048,576 = 2,097,152), which is lower than
  // the one for exporting a CSV. The error gives the real size beside the limit.
  ecrireFichier(exports() / "gros.csv", std::string(3'000'000, 'a'));
  repondre(exports() / "gros.csv");
  EXPECT_TRUE(echoueAvec(appeler("importer_csv"), Echec{"trop_volumineux"}
                                                     .avec("chemin", (exports() / "gros.csv").string())
                                                     .avec("taille", 3'000'000)
                                                     .avec("limite", 2'097'152)));
  EXPECT_EQ(dossierRetenu(), std::nullopt);
}

}  // namespace
}  // namespace tessel
