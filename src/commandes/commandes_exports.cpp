#include "commandes/groupes.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/noms_pages.hpp"
#include "fichiers/windows1252.hpp"

#include <algorithm>

namespace tessel {
namespace {

constexpr std::size_t limitePageHtml = 20'971'520;
constexpr std::size_t limiteCsvExporte = 8'388'608;
constexpr std::uintmax_t limiteCsvImporte = 2'097'152;
constexpr std::size_t pagesAuPlus = 60;

// A text larger than what the command writes.
Reponse tropVolumineux(std::size_t limite) {
  return Reponse::echec(Echec{"contenu_trop_volumineux"}.avec("limite", limite));
}

Reponse exporterHtml(Dialogues& dialogues, const std::string& contenu, const std::string& nomPropose) {
  if (contenu.size() > limitePageHtml) return tropVolumineux(limitePageHtml);
  const auto choisi = dialogues.choisirFichierAEnregistrer("Exporter le planning en page HTML", {"Page HTML", {"html"}},
                                                           nettoyerNomFichier(nomPropose) + ".html",
                                                           dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path chemin = avecExtension(*choisi, {"html", "htm"});
  if (auto erreur = ecrireAtomiquement(chemin, contenu)) return Reponse::echec(std::move(*erreur));
  memoriserDossier(SorteDossier::exports, chemin);
  return Reponse::resultat(nomDeFichier(chemin));
}

bool estPage(const nlohmann::json& page) {
  return page.is_object() && page.contains("nom") && page.at("nom").is_string() && page.contains("contenu") &&
         page.at("contenu").is_string();
}

Reponse exporterHtmlDossier(Dialogues& dialogues, const nlohmann::json& pages) {
  if (pages.empty() || pages.size() > pagesAuPlus) {
    return Reponse::echec(Echec{"nombre_de_pages"}.avec("nombre", pages.size()).avec("maximum", pagesAuPlus));
  }
  if (!std::all_of(pages.begin(), pages.end(), estPage)) {
    return Reponse::echec(argumentInvalide("exporter_html_dossier", "pages", "pages"));
  }
  const bool tropGrande = std::any_of(pages.begin(), pages.end(), [](const nlohmann::json& page) {
    return page.at("contenu").get_ref<const std::string&>().size() > limitePageHtml;
  });
  if (tropGrande) return tropVolumineux(limitePageHtml);

  const auto choisi = dialogues.choisirDossier("Dossier où écrire une page par personne",
                                               dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  // A chosen path may end with a separator; the folder is the same without it.
  const std::filesystem::path dossier = choisi->has_filename() ? *choisi : choisi->parent_path();

  std::vector<std::string> noms;
  for (const nlohmann::json& page : pages) noms.push_back(page.at("nom").get<std::string>());
  const std::vector<std::string> fichiers = nommerPages(noms);
  for (std::size_t i = 0; i < fichiers.size(); ++i) {
    const std::string& contenu = pages[i].at("contenu").get_ref<const std::string&>();
    if (auto erreur = ecrireAtomiquement(dossier / fichiers[i], contenu)) return Reponse::echec(std::move(*erreur));
  }
  memoriserDossier(SorteDossier::exports, dossier);
  return Reponse::resultat(nlohmann::json::array({nomDeFichier(dossier), fichiers.size()}));
}

Reponse exporterCsv(Dialogues& dialogues, const std::string& contenu, const std::string& nomPropose) {
  if (contenu.size() > limiteCsvExporte) return tropVolumineux(limiteCsvExporte);
  const auto choisi = dialogues.choisirFichierAEnregistrer(
      "Enregistrer le fichier CSV", {"Fichier CSV (Excel, LibreOffice)", {"csv"}}, nettoyerNomFichier(nomPropose) + ".csv",
      dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path chemin = avecExtension(*choisi, {"csv"});
  if (auto erreur = ecrireAtomiquement(chemin, contenu)) return Reponse::echec(std::move(*erreur));
  memoriserDossier(SorteDossier::exports, chemin);
  return Reponse::resultat(nomDeFichier(chemin));
}

Reponse importerCsv(Dialogues& dialogues) {
  const auto choisi = dialogues.choisirFichierAOuvrir("Importer des tâches depuis un fichier CSV",
                                                      {"Fichier CSV", {"csv", "txt"}},
                                                      dossierDeDepart(SorteDossier::exports));
  if (!choisi) return Reponse::resultat();
  const Lecture lecture = lireOctetsBorne(*choisi, limiteCsvImporte);
  if (!lecture.reussie) return Reponse::echec(lecture.erreur);
  memoriserDossier(SorteDossier::exports, *choisi);
  return Reponse::resultat({{"nom", nomDeFichier(*choisi)}, {"contenu", decoderTexteImporte(lecture.contenu)}});
}

}  // namespace

void enregistrerCommandesExports(Repartiteur& repartiteur, Dialogues& dialogues) {
  repartiteur.ajouter("exporter_html", {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                                        [&dialogues](const nlohmann::json& arguments) {
                                          return exporterHtml(dialogues, arguments.at("contenu").get_ref<const std::string&>(),
                                                              arguments.at("nomPropose").get_ref<const std::string&>());
                                        }});
  repartiteur.ajouter("exporter_html_dossier", {{{"pages", TypeArgument::tableau}}, true,
                                                [&dialogues](const nlohmann::json& arguments) {
                                                  return exporterHtmlDossier(dialogues, arguments.at("pages"));
                                                }});
  repartiteur.ajouter("exporter_csv", {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                                       [&dialogues](const nlohmann::json& arguments) {
                                         return exporterCsv(dialogues, arguments.at("contenu").get_ref<const std::string&>(),
                                                            arguments.at("nomPropose").get_ref<const std::string&>());
                                       }});
  repartiteur.ajouter("importer_csv", {{}, true, [&dialogues](const nlohmann::json&) { return importerCsv(dialogues); }});
}

}  // namespace tessel
