/*
 * Builds the words and filter of a file dialog from a table that holds both languages.
 * texteDialogue finds the row for the dialog asked, then takes one language from each pair and
 * copies the result out. The rows are never changed after they are built, so calls from several
 * threads can share them.
 */
#include "textes_dialogues.hpp"

namespace tessel {
namespace {

// Both languages of one text.
struct Mots {
  const char* francais;
  const char* anglais;
  // Any value other than francais gives the English text.
  std::string en(Langue langue) const { return langue == Langue::francais ? francais : anglais; }
};

struct Ligne {
  Mots titre, valider;
  Mots filtre;  // "" for no filter
  std::vector<std::string> extensions;
};

// In GTK labels the underscore marks the next letter as the keyboard mnemonic.
const Mots ANNULER{"_Annuler", "_Cancel"};
const Mots PLANNINGS{"Plannings Tessel' (*.tessel)", "Tessel' schedules (*.tessel)"};
const Mots CSV{"Fichiers CSV (*.csv)", "CSV files (*.csv)"};

const Ligne& ligne(SorteDialogue sorte) {
  // These rows are built on the first call and live until the program ends, so the returned
  // reference stays valid; the language guarantees that threads arriving together build them once.
  static const Ligne ouvrirPlanning{{"Ouvrir un planning", "Open a schedule"}, {"_Ouvrir", "_Open"}, PLANNINGS, {"tessel"}};
  static const Ligne enregistrerPlanning{
      {"Enregistrer le planning", "Save the schedule"}, {"_Enregistrer", "_Save"}, PLANNINGS, {"tessel"}};
  static const Ligne exporterHtml{{"Exporter le planning en page HTML", "Export the schedule as an HTML page"},
                                  {"_Enregistrer", "_Save"},
                                  {"Pages HTML (*.html)", "HTML pages (*.html)"},
                                  {"html"}};
  static const Ligne exporterPages{
      {"Dossier où écrire une page par personne", "Folder to write one page per person in"}, {"_Choisir", "_Select"}, {"", ""}, {}};
  static const Ligne exporterCsv{{"Enregistrer le fichier CSV", "Save the CSV file"}, {"_Enregistrer", "_Save"}, CSV, {"csv"}};
  // A tab-separated export saved as .txt is read as well.
  static const Ligne importerCsv{
      {"Importer des tâches depuis un fichier CSV", "Import tasks from a CSV file"}, {"_Ouvrir", "_Open"}, CSV, {"csv", "txt"}};
  static const Ligne exporterPdf{{"Exporter le planning en PDF", "Export the schedule as PDF"},
                                 {"_Enregistrer", "_Save"},
                                 {"Documents PDF (*.pdf)", "PDF documents (*.pdf)"},
                                 {"pdf"}};
  switch (sorte) {
    case SorteDialogue::ouvrir_planning: return ouvrirPlanning;
    case SorteDialogue::enregistrer_planning: return enregistrerPlanning;
    case SorteDialogue::exporter_html: return exporterHtml;
    case SorteDialogue::exporter_pages: return exporterPages;
    case SorteDialogue::exporter_csv: return exporterCsv;
    case SorteDialogue::importer_csv: return importerCsv;
    // Leaves the switch for the final return, which gives the function a result on every path.
    // With no default label, a compiler can warn when a new enumerator has no case.
    case SorteDialogue::exporter_pdf: break;
  }
  return exporterPdf;
}

}  // namespace

TexteDialogue texteDialogue(SorteDialogue sorte, Langue langue) {
  const Ligne& l = ligne(sorte);
  // For enregistrer_planning in English: "Save the schedule", "_Save" and "_Cancel", then the
  // filter "Tessel' schedules (*.tessel)" with the extension "tessel".
  return {{l.titre.en(langue), l.valider.en(langue), ANNULER.en(langue)}, {l.filtre.en(langue), l.extensions}};
}

}  // namespace tessel
