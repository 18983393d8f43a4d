#include "fichiers/noms.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tessel {
namespace {

struct Plage {
  char32_t debut;
  char32_t fin;
};

constexpr Plage LETTRES_CHIFFRES[] = {
#include "fichiers/noms_lettres_chiffres.inc"
};

bool estLettreOuChiffre(char32_t point) {
  const auto apres = std::upper_bound(std::begin(LETTRES_CHIFFRES), std::end(LETTRES_CHIFFRES), point,
                                      [](char32_t p, const Plage& plage) { return p < plage.debut; });
  return apres != std::begin(LETTRES_CHIFFRES) && point <= std::prev(apres)->fin;
}

// Decodes the code point at the start of `octets`: the point and the number of
// bytes it takes, or std::nullopt with the length of the maximal invalid
// prefix (at least 1), as the replacement rules of Unicode count it.
struct Decodage {
  std::optional<char32_t> point;
  size_t longueur;
};

Decodage decoder(std::string_view octets) {
  const auto octet = [&](size_t i) { return static_cast<unsigned char>(octets[i]); };
  const unsigned char premier = octet(0);
  if (premier < 0x80) return {premier, 1};
  size_t longueur;
  char32_t point;
  unsigned char bas = 0x80, haut = 0xBF;  // allowed range of the second byte
  if (premier >= 0xC2 && premier <= 0xDF) {
    longueur = 2, point = premier & 0x1F;
  } else if (premier >= 0xE0 && premier <= 0xEF) {
    longueur = 3, point = premier & 0x0F;
    if (premier == 0xE0) bas = 0xA0;   // overlong
    if (premier == 0xED) haut = 0x9F;  // surrogates
  } else if (premier >= 0xF0 && premier <= 0xF4) {
    longueur = 4, point = premier & 0x07;
    if (premier == 0xF0) bas = 0x90;   // overlong
    if (premier == 0xF4) haut = 0x8F;  // above U+10FFFF
  } else {
    return {std::nullopt, 1};
  }
  for (size_t i = 1; i < longueur; ++i) {
    if (i >= octets.size()) return {std::nullopt, i};
    const unsigned char suite = octet(i);
    const bool valide = i == 1 ? (suite >= bas && suite <= haut) : (suite >= 0x80 && suite <= 0xBF);
    if (!valide) return {std::nullopt, i};
    point = (point << 6) | (suite & 0x3F);
  }
  return {point, longueur};
}

bool estEspaceAscii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string versUtf8(std::string_view octets) {
  std::string texte;
  texte.reserve(octets.size());
  while (!octets.empty()) {
    const Decodage d = decoder(octets);
    texte.append(d.point ? octets.substr(0, d.longueur) : std::string_view("\xEF\xBF\xBD"));
    octets.remove_prefix(d.longueur);
  }
  return texte;
}

std::string_view sansEspacesAutour(std::string_view texte) {
  while (!texte.empty() && estEspaceAscii(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && estEspaceAscii(texte.back())) texte.remove_suffix(1);
  return texte;
}

std::string nettoyerNomFichier(std::string_view propose) {
  constexpr size_t MAXIMUM_POINTS = 70;
  std::string nom;
  for (size_t points = 0; points < MAXIMUM_POINTS && !propose.empty(); ++points) {
    const Decodage d = decoder(propose);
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

std::string nomDeFichier(const std::filesystem::path& chemin) {
  std::filesystem::path normal = chemin.lexically_normal();
  // "dossier/" normalises to "dossier/" whose file name is empty.
  if (normal.filename().empty() && normal.has_relative_path()) normal = normal.parent_path();
  const std::filesystem::path nom = normal.filename();
  if (nom == "." || nom == "..") return {};
  return versUtf8(nom.native());
}

}  // namespace tessel
