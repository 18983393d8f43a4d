#include "groupes.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/systeme.hpp"

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_PREFERENCES = 65536;

// Exactly one JSON object, white space around it allowed. The parser is
// iterative, so a deeply nested text cannot exhaust the stack. It skips a
// leading byte-order mark, which is no JSON white space and which the
// interface's own parser refuses.
bool estObjetJson(const std::string& texte) {
  if (texte.starts_with("\xEF\xBB\xBF")) return false;
  const auto valeur = nlohmann::json::parse(texte, nullptr, false);
  return !valeur.is_discarded() && valeur.is_object();
}

std::optional<std::filesystem::path> fichierPreferences() {
  auto configuration = dossierConfiguration();
  if (!configuration) return std::nullopt;
  return *configuration / "affichage.json";
}

// The stored text as it was written, or "{}" when there is no usable one.
std::string lirePreferences() {
  const auto fichier = fichierPreferences();
  if (!fichier) return "{}";
  Lecture lecture = lireTexteBorne(*fichier, LIMITE_PREFERENCES);
  if (!lecture.reussie || !estObjetJson(lecture.contenu)) return "{}";
  return std::move(lecture.contenu);
}

Reponse ecrirePreferences(const std::string& contenu) {
  if (contenu.size() > LIMITE_PREFERENCES) {
    return Reponse::echec(Echec{"contenu_trop_volumineux"}.avec("limite", LIMITE_PREFERENCES));
  }
  if (!estObjetJson(contenu)) return Reponse::echec(Echec{"preferences_invalides"});
  const auto fichier = fichierPreferences();
  if (!fichier) return Reponse::echec(Echec{"aucun_dossier_configuration"});
  if (auto erreur = creerDossiers(fichier->parent_path())) return Reponse::echec(*erreur);
  if (auto erreur = ecrireAtomiquement(*fichier, contenu)) return Reponse::echec(*erreur);
  return Reponse::resultat();
}

}  // namespace

void enregistrerCommandesPreferences(Repartiteur& repartiteur) {
  repartiteur.ajouter("lire_preferences",
                      {{}, false, [](const nlohmann::json&) { return Reponse::resultat(lirePreferences()); }});
  repartiteur.ajouter("ecrire_preferences", {{{"contenu", TypeArgument::texte}}, false, [](const nlohmann::json& a) {
                        return ecrirePreferences(a.at("contenu").get_ref<const std::string&>());
                      }});
}

}  // namespace tessel
