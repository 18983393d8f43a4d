#include "commandes/groupes.hpp"
#include "commandes/textes_dialogues.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/echec.hpp"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace tessel {
namespace {

// WebKit lays a printed page out 1.25 CSS pixels wide per point of the
// sheet's printable width, or wider when the page's content is, shrinking it
// onto the sheet, but never beyond 2 pixels per point: content wider than that
// is cut. A page is as many pixels high, at the same scale, as its sheet's
// printable height (measured with WebKitGTK 2.50).
constexpr double pixelsParPoint = 1.25;
constexpr double pixelsParPointAuPlus = 2.0;

// A PDF of many pages of post-its stays far below this.
constexpr std::uintmax_t limitePdf = 268'435'456;

constexpr const char* nomTemporaire = "impression.pdf";

// A folder of one print's own, where the PDF is written before it replaces
// the file chosen: a print that fails or is abandoned leaves nothing there.
class DossierProvisoire {
 public:
  static std::unique_ptr<DossierProvisoire> creer(std::optional<Echec>& erreur) {
    std::error_code code;
    const std::filesystem::path temporaire = std::filesystem::temp_directory_path(code);
    std::string modele = (temporaire / "tessel-impression-XXXXXX").string();
    if (code) {
      erreur = echecSysteme("dossier_impossible", temporaire, code.value());
      return nullptr;
    }
    if (::mkdtemp(modele.data()) == nullptr) {
      erreur = echecSysteme("dossier_impossible", modele, errno);
      return nullptr;
    }
    return std::unique_ptr<DossierProvisoire>(new DossierProvisoire(modele));
  }
  ~DossierProvisoire() {
    std::error_code ignoree;
    std::filesystem::remove_all(chemin_, ignoree);
  }
  DossierProvisoire(const DossierProvisoire&) = delete;
  DossierProvisoire& operator=(const DossierProvisoire&) = delete;

  std::filesystem::path pdf() const { return chemin_ / nomTemporaire; }

 private:
  explicit DossierProvisoire(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}
  std::filesystem::path chemin_;
};

// What the last dialog chose, for the print that follows it.
struct Preparation {
  // The PDF file asked for, and where it is printed first; none for a printer.
  std::optional<std::filesystem::path> destination;
  std::shared_ptr<DossierProvisoire> provisoire;
  // A PDF chosen in the export dialog: its folder is remembered for the next export.
  bool export_pdf = false;
};

class Impressions {
 public:
  Impressions(Dialogues& dialogues, Impression& impression) : dialogues_(dialogues), impression_(impression) {}

  Reponse preparerImpression(const std::string& langue) {
    const bool francais = langue == "fr";
    retenir(std::nullopt);
    const auto choix = impression_.choisir(francais ? "Imprimer le planning" : "Print the schedule", papierPour(langue));
    if (!choix) return Reponse::resultat();
    if (const auto* fichier = std::get_if<std::filesystem::path>(&*choix)) return versPdf(*fichier, langue, false);
    retenir(Preparation{});
    return Reponse::resultat(enPixels(std::get<FormatPage>(*choix)));
  }

  Reponse preparerPdf(const std::string& nomPropose, const std::string& langue) {
    const bool francais = langue == "fr";
    retenir(std::nullopt);
    const auto choisi = dialogues_.choisirFichierAEnregistrer(
        texteDialogue(SorteDialogue::exporter_pdf, francais ? Langue::francais : Langue::anglais),
        nettoyerNomFichier(nomPropose) + ".pdf", dossierDeDepart(SorteDossier::exports));
    if (!choisi) return Reponse::resultat();
    return versPdf(avecExtension(*choisi, {"pdf"}), langue, true);
  }

  Reponse imprimer() {
    auto preparation = prendre();
    if (!preparation) return Reponse::echec(Echec{"aucune_impression"});
    if (auto erreur = impression_.imprimer()) return Reponse::echec(std::move(*erreur));
    if (!preparation->destination) return Reponse::resultat();
    const std::filesystem::path& destination = *preparation->destination;
    Lecture lecture = lireOctetsBorne(preparation->provisoire->pdf(), limitePdf);
    if (!lecture.reussie) return Reponse::echec(std::move(lecture.erreur));
    if (auto erreur = ecrireAtomiquement(destination, lecture.contenu)) return Reponse::echec(std::move(*erreur));
    if (preparation->export_pdf) memoriserDossier(SorteDossier::exports, destination);
    return Reponse::resultat(nomDeFichier(destination));
  }

 private:
  static Papier papierPour(const std::string& langue) { return langue == "fr" ? Papier::a4 : Papier::systeme; }

  // The page's size as the print lays it out (see `pixelsParPoint`).
  static nlohmann::ordered_json enPixels(const FormatPage& format) {
    return {{"largeur", format.largeur * pixelsParPoint},
            {"hauteur", format.hauteur * pixelsParPoint},
            {"maximum", format.largeur * pixelsParPointAuPlus}};
  }

  Reponse versPdf(const std::filesystem::path& destination, const std::string& langue, bool exportPdf) {
    std::optional<Echec> erreur;
    std::shared_ptr<DossierProvisoire> provisoire = DossierProvisoire::creer(erreur);
    if (!provisoire) return Reponse::echec(std::move(*erreur));
    const auto format = impression_.versFichier(provisoire->pdf(), papierPour(langue));
    if (!format) return Reponse::echec(Echec{"fenetre_fermee"});
    retenir(Preparation{destination, std::move(provisoire), exportPdf});
    return Reponse::resultat(enPixels(*format));
  }

  void retenir(std::optional<Preparation> preparation) {
    std::lock_guard garde(mutex_);
    preparation_ = std::move(preparation);
  }

  std::optional<Preparation> prendre() {
    std::lock_guard garde(mutex_);
    std::optional<Preparation> prise = std::move(preparation_);
    preparation_.reset();
    return prise;
  }

  Dialogues& dialogues_;
  Impression& impression_;
  std::mutex mutex_;
  std::optional<Preparation> preparation_;
};

}  // namespace

void enregistrerCommandesImpression(Repartiteur& repartiteur, Dialogues& dialogues, Impression& impression) {
  auto impressions = std::make_shared<Impressions>(dialogues, impression);
  repartiteur.ajouter("preparer_impression", {{{"langue", TypeArgument::texte}}, true,
                                              [impressions](const nlohmann::json& arguments) {
                                                return impressions->preparerImpression(
                                                    arguments.at("langue").get_ref<const std::string&>());
                                              }});
  repartiteur.ajouter("preparer_pdf", {{{"nomPropose", TypeArgument::texte}, {"langue", TypeArgument::texte}}, true,
                                       [impressions](const nlohmann::json& arguments) {
                                         return impressions->preparerPdf(
                                             arguments.at("nomPropose").get_ref<const std::string&>(),
                                             arguments.at("langue").get_ref<const std::string&>());
                                       }});
  // A print takes seconds: on a thread of its own, it holds up no other command.
  repartiteur.ajouter("imprimer", {{}, true, [impressions](const nlohmann::json&) { return impressions->imprimer(); }});
}

}  // namespace tessel
