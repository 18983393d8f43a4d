/*
 * Remembers the window's size and maximised state as a small JSON object in the configuration
 * folder. Reading takes all three values or none, so a half-valid file never yields a mixed size.
 */
#include "fichiers/taille_fenetre.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/systeme.hpp"

#include <nlohmann/json.hpp>

namespace tessel {
namespace {

constexpr const char* NOM_MEMOIRE = "fenetre.json";
// Larger than any screen a window can be shown on.
constexpr int COTE_MAXIMAL = 16384;

// The range is checked before narrowing: 4294968096 cut to 32 bits would become a plausible 800.
// `objet` must be a JSON object.
std::optional<int> cote(const nlohmann::json& objet, const char* cle, int minimum) {
  const auto valeur = objet.find(cle);
  if (valeur == objet.end() || !valeur->is_number_integer()) return std::nullopt;
  const auto entier = valeur->get<long long>();
  if (entier < minimum || entier > COTE_MAXIMAL) return std::nullopt;
  return static_cast<int>(entier);
}

}  // namespace

std::optional<TailleFenetre> lireTailleFenetre() {
  const auto texte = lireMemoire(NOM_MEMOIRE);
  if (!texte) return std::nullopt;
  // With false as third argument, malformed text gives a discarded value instead of an exception,
  // and the is_object test then turns it away.
  const auto lu = nlohmann::json::parse(*texte, nullptr, false);
  if (!lu.is_object()) return std::nullopt;
  const auto largeur = cote(lu, "largeur", LARGEUR_MINIMALE_FENETRE);
  const auto hauteur = cote(lu, "hauteur", HAUTEUR_MINIMALE_FENETRE);
  const auto maximisee = lu.find("maximisee");
  if (!largeur || !hauteur || maximisee == lu.end() || !maximisee->is_boolean()) return std::nullopt;
  return TailleFenetre{*largeur, *hauteur, maximisee->get<bool>()};
}

void retenirTailleFenetre(const TailleFenetre& taille) {
  const auto configuration = dossierConfiguration();
  // creerDossiers returns its failure, so a value here means the folder could not be made.
  if (!configuration || creerDossiers(*configuration)) return;
  const nlohmann::ordered_json texte = {
      {"largeur", taille.largeur}, {"hauteur", taille.hauteur}, {"maximisee", taille.maximisee}};
  ecrireAtomiquement(*configuration / NOM_MEMOIRE, texte.dump());
}

}  // namespace tessel
