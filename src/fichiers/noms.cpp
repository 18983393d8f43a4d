/*
 * Turns names and paths into file names and trims text. The functions are independent of each
 * other and keep no state; nettoyerNomFichier relies on a sorted table of code point ranges,
 * searched by estLettreOuChiffre, to decide which characters stay.
 */
#include "fichiers/noms.hpp"

#include "fichiers/utf8.hpp"

#include <algorithm>
#include <iterator>

namespace tessel {
namespace {

struct Plage {
  char32_t debut;
  char32_t fin;
};

constexpr Plage LETTRES_CHIFFRES[] = {
#include "fichiers/noms_lettres_chiffres.inc"
};

// The table must be sorted by `debut` without overlaps: the only range that can hold the point is
// then the one before the first that starts after it. With ranges 10-20 and 30-40, 25 finds 30-40,
// steps back to 10-20 and fails against its end.
bool estLettreOuChiffre(char32_t point) {
  const auto apres = std::upper_bound(std::begin(LETTRES_CHIFFRES), std::end(LETTRES_CHIFFRES), point,
                                      [](char32_t p, const Plage& plage) { return p < plage.debut; });
  return apres != std::begin(LETTRES_CHIFFRES) && point <= std::prev(apres)->fin;
}

bool estEspaceAscii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// The result points into the caller's text, which must outlive it.
std::string_view sansEspacesAutour(std::string_view texte) {
  while (!texte.empty() && estEspaceAscii(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && estEspaceAscii(texte.back())) texte.remove_suffix(1);
  return texte;
}

std::string nettoyerNomFichier(std::string_view propose) {
  constexpr size_t MAXIMUM_POINTS = 70;
  std::string nom;
  // The limit counts code points before trimming, so leading spaces use it up. An undecodable
  // sequence becomes one space. Dots and slashes go too: "a/b.c" gives "a b c", so the result has
  // no extension.
  for (size_t points = 0; points < MAXIMUM_POINTS && !propose.empty(); ++points) {
    const PointDecode d = decoderPoint(propose);
    const bool garde = d.point && (*d.point == ' ' || *d.point == '-' || *d.point == '_' || *d.point == '\'' ||
                                   estLettreOuChiffre(*d.point));
    if (garde) nom.append(propose.substr(0, d.longueur));
    else nom.push_back(' ');
    propose.remove_prefix(d.longueur);
  }
  const size_t debut = nom.find_first_not_of(' ');
  if (debut == std::string::npos) return "planning";
  return nom.substr(debut, nom.find_last_not_of(' ') - debut + 1);
}

// `admises` must hold at least one extension, since the first is the fallback. Only the last
// extension is looked at: "plan.v2" with "tessel" alone admitted becomes "plan.tessel".
std::filesystem::path avecExtension(std::filesystem::path chemin, std::initializer_list<std::string_view> admises) {
  const std::string extension = chemin.extension().native();
  const bool admise = std::any_of(admises.begin(), admises.end(),
                                  [&](std::string_view e) { return extension == "." + std::string(e); });
  if (!admise) chemin.replace_extension(std::string(*admises.begin()));
  return chemin;
}

// "a/../b/" gives "b", while "/", "." and ".." give the empty text.
std::string nomDeFichier(const std::filesystem::path& chemin) {
  std::filesystem::path normal = chemin.lexically_normal();
  // "dossier/" normalises to "dossier/" whose file name is empty.
  if (normal.filename().empty() && normal.has_relative_path()) normal = normal.parent_path();
  const std::filesystem::path nom = normal.filename();
  if (nom == "." || nom == "..") return {};
  return versUtf8(nom.native());
}

}  // namespace tessel
