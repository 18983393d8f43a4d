#include "fichiers/utf8.hpp"

#include <glib.h>

#include <cstdint>
#include <cstring>

namespace tessel {
namespace {

constexpr std::string_view REMPLACEMENT = "\xEF\xBF\xBD";

// The bytes a well-formed sequence led by `premier` takes, and the range its
// second byte must fall in (the others fall in 0x80–0xBF); `attendus` is 0
// when no sequence starts with it.
struct Bornes {
  std::size_t attendus = 0;
  unsigned char bas = 0x80, haut = 0xBF;
};

Bornes bornes(unsigned char premier) {
  Bornes b;
  if (premier >= 0xC2 && premier <= 0xDF) {
    b.attendus = 2;
  } else if (premier >= 0xE0 && premier <= 0xEF) {
    b.attendus = 3;
    if (premier == 0xE0) b.bas = 0xA0;   // overlong
    if (premier == 0xED) b.haut = 0x9F;  // surrogates
  } else if (premier >= 0xF0 && premier <= 0xF4) {
    b.attendus = 4;
    if (premier == 0xF0) b.bas = 0x90;   // overlong
    if (premier == 0xF4) b.haut = 0x8F;  // above U+10FFFF
  }
  return b;
}

// The length of the maximal subpart at the start of an ill-formed sequence:
// its longest start that could still begin a well-formed one, or its first
// byte. The page's decoder replaces each such subpart by one U+FFFD; GLib has
// no such count, and g_utf8_make_valid replaces byte by byte ("\xE2\x82" "a"
// gives it two U+FFFD, the page one). For a well-formed sequence, its length.
std::size_t longueurSousPartieMaximale(std::string_view octets) {
  const Bornes b = bornes(static_cast<unsigned char>(octets[0]));
  if (b.attendus == 0) return 1;
  std::size_t longueur = 1;
  while (longueur < b.attendus && longueur < octets.size()) {
    const auto suite = static_cast<unsigned char>(octets[longueur]);
    if (longueur == 1 ? (suite < b.bas || suite > b.haut) : (suite < 0x80 || suite > 0xBF)) break;
    ++longueur;
  }
  return longueur;
}

// The length of the longest well-formed start of `octets`, NUL bytes
// included. A text is mostly ASCII: its bytes below 0x80 are passed over
// eight at a time, and only the others decoded.
std::size_t debutValide(std::string_view octets) {
  const auto* p = reinterpret_cast<const unsigned char*>(octets.data());
  const std::size_t n = octets.size();
  std::size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      for (std::uint64_t mot = 0; i + sizeof mot <= n; i += sizeof mot) {
        std::memcpy(&mot, p + i, sizeof mot);
        if ((mot & 0x8080808080808080u) != 0) break;
      }
      while (i < n && p[i] < 0x80) ++i;
      continue;
    }
    const std::size_t attendus = bornes(p[i]).attendus;
    if (attendus == 0 || longueurSousPartieMaximale(octets.substr(i)) != attendus) break;
    i += attendus;
  }
  return i;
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
