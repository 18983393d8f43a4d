#include "fichiers/utf8.hpp"

#include <glib.h>

namespace tessel {
namespace {

constexpr std::string_view REMPLACEMENT = "\xEF\xBF\xBD";

// The length of the maximal subpart at the start of an ill-formed sequence:
// its longest start that could still begin a well-formed one, or its first
// byte. The page's decoder replaces each such subpart by one U+FFFD; GLib has
// no such count, and g_utf8_make_valid replaces byte by byte ("\xE2\x82" "a"
// gives it two U+FFFD, the page one).
std::size_t longueurSousPartieMaximale(std::string_view octets) {
  const auto premier = static_cast<unsigned char>(octets[0]);
  std::size_t attendus;
  unsigned char bas = 0x80, haut = 0xBF;  // allowed range of the second byte
  if (premier >= 0xC2 && premier <= 0xDF) {
    attendus = 2;
  } else if (premier >= 0xE0 && premier <= 0xEF) {
    attendus = 3;
    if (premier == 0xE0) bas = 0xA0;   // overlong
    if (premier == 0xED) haut = 0x9F;  // surrogates
  } else if (premier >= 0xF0 && premier <= 0xF4) {
    attendus = 4;
    if (premier == 0xF0) bas = 0x90;   // overlong
    if (premier == 0xF4) haut = 0x8F;  // above U+10FFFF
  } else {
    return 1;
  }
  std::size_t longueur = 1;
  while (longueur < attendus && longueur < octets.size()) {
    const auto suite = static_cast<unsigned char>(octets[longueur]);
    if (longueur == 1 ? (suite < bas || suite > haut) : (suite < 0x80 || suite > 0xBF)) break;
    ++longueur;
  }
  return longueur;
}

// The length of the longest well-formed start of `octets`. GLib's validation
// stops at a NUL byte, which is well-formed UTF-8 ("a\0b" is refused by
// g_utf8_validate_len, read by the page): it goes on past each one.
std::size_t debutValide(std::string_view octets) {
  std::size_t valides = 0;
  while (valides < octets.size()) {
    const gchar* fin = nullptr;
    g_utf8_validate_len(octets.data() + valides, octets.size() - valides, &fin);
    valides = static_cast<std::size_t>(fin - octets.data());
    if (valides == octets.size() || octets[valides] != '\0') break;
    ++valides;
  }
  return valides;
}

}  // namespace

PointDecode decoderPoint(std::string_view octets) {
  const auto premier = static_cast<unsigned char>(octets[0]);
  // ASCII, NUL included, for which g_utf8_get_char_validated reports a cut sequence.
  if (premier < 0x80) return {premier, 1};
  const gunichar point = g_utf8_get_char_validated(octets.data(), static_cast<gssize>(octets.size()));
  if (point == static_cast<gunichar>(-1) || point == static_cast<gunichar>(-2)) {
    return {std::nullopt, longueurSousPartieMaximale(octets)};
  }
  return {static_cast<char32_t>(point), static_cast<std::size_t>(g_utf8_skip[premier])};
}

bool estUtf8(std::string_view octets) { return debutValide(octets) == octets.size(); }

std::string versUtf8(std::string_view octets) {
  std::string texte;
  texte.reserve(octets.size());
  while (!octets.empty()) {
    const std::size_t valides = debutValide(octets);
    texte.append(octets.substr(0, valides));
    octets.remove_prefix(valides);
    if (octets.empty()) break;
    texte.append(REMPLACEMENT);
    octets.remove_prefix(longueurSousPartieMaximale(octets));
  }
  return texte;
}

void ajouterUtf8(std::string& texte, char32_t point) {
  gchar octets[6];
  texte.append(octets, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(point), octets)));
}

}  // namespace tessel
