/*
 * Writes HTML and CSV texts supplied by the page to places the user picks, and reads CSV files for
 * import. An export checks its sizes before any dialog opens, then writes atomically and remembers
 * the folder only once the writing has succeeded. A cancelled dialog answers an empty result, not
 * a failure. An import, chosen in a dialog or taken from the queue of received files, ends in the
 * same bounded read.
 */
#include "commandes/groupes.hpp"
#include "commandes/textes_dialogues.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/noms_pages.hpp"
#include "fichiers/windows1252.hpp"

#include <algorithm>

namespace tessel {
namespace {

// The sizes are in bytes, not characters: 20 MiB, 8 MiB and 2 MiB, so an accented letter in UTF-8
// counts for two or more. A text of exactly the limit passes. The HTML limit applies to each page,
// so a folder export of 60 pages may hold up to 1200 MiB in all.
constexpr std::size_t limitePageHtml = 20'971'520;
constexpr std::size_t limiteCsvExporte = 8'388'608;
constexpr std::uintmax_t limiteCsvImporte = 2'097'152;
constexpr std::size_t pagesAuPlus = 60;

// A text larger than what the command writes.
Reponse tropVolumineux(std::size_t limite) {
  return Reponse::echec(Echec{"contenu_trop_volumineux"}.avec("limite", limite));
}

Reponse exporterHtml(Dialogues& dialogues, Langue langue, const std::string& contenu, const std::string& nomPropose) {
  if (contenu.size() > limitePageHtml) return tropVolumineux(limitePageHtml);
  // The page's name is only a suggestion and is cleaned before the extension is added; the path
  // written comes from the dialog's answer.
  const auto choisi = dialogues.choisirFichierAEnregistrer(texteDialogue(SorteDialogue::exporter_html, langue),
                                                           nettoyerNomFichier(nomPropose) + ".html",
                                                           dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path chemin = avecExtension(*choisi, {"html", "htm"});
  if (auto erreur = ecrireAtomiquement(chemin, contenu)) return Reponse::echec(std::move(*erreur));
  memoriserDossier(SorteDossier::exports, chemin);
  return Reponse::resultat(nomDeFichier(chemin));
}

// The order of the tests matters: at() throws on a missing key or a value that is not an object,
// so each access follows the test that allows it.
bool estPage(const nlohmann::json& page) {
  return page.is_object() && page.contains("nom") && page.at("nom").is_string() && page.contains("contenu") &&
         page.at("contenu").is_string();
}

Reponse exporterHtmlDossier(Dialogues& dialogues, Langue langue, const nlohmann::json& pages) {
  // An empty list and one of 61 pages are both refused with the count and the maximum; 60 pages
  // pass.
  if (pages.empty() || pages.size() > pagesAuPlus) {
    return Reponse::echec(Echec{"nombre_de_pages"}.avec("nombre", pages.size()).avec("maximum", pagesAuPlus));
  }
  if (!std::all_of(pages.begin(), pages.end(), estPage)) {
    return Reponse::echec(argumentInvalide("exporter_html_dossier", "pages", "pages"));
  }
  // Relies on estPage having accepted every page, since get_ref throws on a value that is not a
  // string. Looking at all pages first means that one too large in the middle stops the export
  // before any file is written.
  const bool tropGrande = std::any_of(pages.begin(), pages.end(), [](const nlohmann::json& page) {
    return page.at("contenu").get_ref<const std::string&>().size() > limitePageHtml;
  });
  if (tropGrande) return tropVolumineux(limitePageHtml);

  const auto choisi = dialogues.choisirDossier(texteDialogue(SorteDialogue::exporter_pages, langue).textes,
                                               dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  // A chosen path may end with a separator; the folder is the same without it.
  const std::filesystem::path dossier = choisi->has_filename() ? *choisi : choisi->parent_path();

  std::vector<std::string> noms;
  for (const nlohmann::json& page : pages) noms.push_back(page.at("nom").get<std::string>());
  // All names are passed together, and the loop below pairs fichiers[i] with pages[i]: nommerPages
  // must return exactly one name per page, in the same order.
  const std::vector<std::string> fichiers = nommerPages(noms);
  for (std::size_t i = 0; i < fichiers.size(); ++i) {
    const std::string& contenu = pages[i].at("contenu").get_ref<const std::string&>();
    // Each file is atomic, the set is not: if the third write fails, the first two files stay in
    // the folder and the answer is that failure.
    if (auto erreur = ecrireAtomiquement(dossier / fichiers[i], contenu)) return Reponse::echec(std::move(*erreur));
  }
  memoriserDossier(SorteDossier::exports, dossier);
  // The answer is a pair, for example ["pages", 3] after writing three pages into a folder of that
  // name.
  return Reponse::resultat(nlohmann::json::array({nomDeFichier(dossier), fichiers.size()}));
}

// Follows the same steps as exporterHtml with a smaller limit. The text is handed on unchanged, so
// its separators and line ends are the caller's business.
Reponse exporterCsv(Dialogues& dialogues, Langue langue, const std::string& contenu, const std::string& nomPropose) {
  if (contenu.size() > limiteCsvExporte) return tropVolumineux(limiteCsvExporte);
  const auto choisi = dialogues.choisirFichierAEnregistrer(texteDialogue(SorteDialogue::exporter_csv, langue),
                                                           nettoyerNomFichier(nomPropose) + ".csv",
                                                           dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path chemin = avecExtension(*choisi, {"csv"});
  if (auto erreur = ecrireAtomiquement(chemin, contenu)) return Reponse::echec(std::move(*erreur));
  memoriserDossier(SorteDossier::exports, chemin);
  return Reponse::resultat(nomDeFichier(chemin));
}

// A CSV file's bytes as the import preview reads them, decoded from UTF-8 or
// Windows-1252; its folder is remembered for the next export or import.
Reponse lireCsvImporte(const std::filesystem::path& chemin) {
  const Lecture lecture = lireOctetsBorne(chemin, limiteCsvImporte);
  if (!lecture.reussie) return Reponse::echec(lecture.erreur);
  memoriserDossier(SorteDossier::exports, chemin);
  // Decoding has to come before the bytes enter the JSON answer: nlohmann's dump throws by default
  // on a string that is not valid UTF-8, which a Windows-1252 file often is not.
  return Reponse::resultat({{"nom", nomDeFichier(chemin)}, {"contenu", decoderTexteImporte(lecture.contenu)}});
}

Reponse importerCsv(Dialogues& dialogues, Langue langue) {
  const auto choisi = dialogues.choisirFichierAOuvrir(texteDialogue(SorteDialogue::importer_csv, langue),
                                                      dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  return lireCsvImporte(*choisi);
}

}  // namespace

void enregistrerCommandesExports(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues) {
  repartiteur.ajouter("exporter_html", {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                                        [&etat, &dialogues](const nlohmann::json& arguments) {
                                          // The language is asked for inside the handler, at each
                                          // call, so a change made after registration applies to
                                          // the next dialog.
                                          return exporterHtml(dialogues, langueDe(etat),
                                                              arguments.at("contenu").get_ref<const std::string&>(),
                                                              arguments.at("nomPropose").get_ref<const std::string&>());
                                        }});
  repartiteur.ajouter("exporter_html_dossier", {{{"pages", TypeArgument::tableau}}, true,
                                                [&etat, &dialogues](const nlohmann::json& arguments) {
                                                  return exporterHtmlDossier(dialogues, langueDe(etat), arguments.at("pages"));
                                                }});
  repartiteur.ajouter("exporter_csv", {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                                       [&etat, &dialogues](const nlohmann::json& arguments) {
                                         return exporterCsv(dialogues, langueDe(etat),
                                                            arguments.at("contenu").get_ref<const std::string&>(),
                                                            arguments.at("nomPropose").get_ref<const std::string&>());
                                       }});
  repartiteur.ajouter("importer_csv", {{}, true, [&etat, &dialogues](const nlohmann::json&) {
                        return importerCsv(dialogues, langueDe(etat));
                      }});
  // The next CSV file handed to this window (dropped on it, or given to a
  // later launch), read as the import dialog's choice is; none when there is
  // no other.
  repartiteur.ajouter("csv_recu", {{}, false, [&etat](const nlohmann::json&) {
                        std::filesystem::path recu;
                        {
                          // The mutex covers only the queue and is released before the disk is
                          // read. The path leaves the queue first, so a file that cannot be read
                          // is reported once and the next call moves on to the one after it.
                          std::lock_guard garde(etat.mutex);
                          if (etat.csv_recus.empty()) return Reponse::resultat();
                          recu = std::move(etat.csv_recus.front());
                          etat.csv_recus.pop_front();
                        }
                        return lireCsvImporte(recu);
                      }});
}

}  // namespace tessel
