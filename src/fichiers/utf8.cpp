#include "fichiers/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace tessel {

PointDecode decoderPoint(std::string_view octets) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(octets[i]); };
  const unsigned char premier = octet(0);
  if (premier < 0x80) return {premier, 1};
  std::size_t longueur;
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
  for (std::size_t i = 1; i < longueur; ++i) {
    if (i >= octets.size()) return {std::nullopt, i};
    const unsigned char suite = octet(i);
    const bool valide = i == 1 ? (suite >= bas && suite <= haut) : (suite >= 0x80 && suite <= 0xBF);
    if (!valide) return {std::nullopt, i};
    point = (point << 6) | (suite & 0x3F);
  }
  return {point, longueur};
}

bool estUtf8(std::string_view octets) {
  while (!octets.empty()) {
    // ASCII runs are the common case of a planning's text: eight bytes at a
    // time while none has its high bit.
    std::uint64_t huit = 0;
    if (octets.size() >= sizeof huit) {
      std::memcpy(&huit, octets.data(), sizeof huit);
      if ((huit & 0x8080808080808080u) == 0) {
        octets.remove_prefix(sizeof huit);
        continue;
      }
    }
    if (static_cast<unsigned char>(octets.front()) < 0x80) {
      octets.remove_prefix(1);
      continue;
    }
    const PointDecode d = decoderPoint(octets);
    if (!d.point) return false;
    octets.remove_prefix(d.longueur);
  }
  return true;
}

std::string versUtf8(std::string_view octets) {
  std::string texte;
  texte.reserve(octets.size());
  while (!octets.empty()) {
    const PointDecode d = decoderPoint(octets);
    texte.append(d.point ? octets.substr(0, d.longueur) : std::string_view("\xEF\xBF\xBD"));
    octets.remove_prefix(d.longueur);
  }
  return texte;
}

void ajouterUtf8(std::string& texte, char32_t point) {
  if (point < 0x80) {
    texte += static_cast<char>(point);
  } else if (point < 0x800) {
    texte += static_cast<char>(0xC0 | (point >> 6));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    texte += static_cast<char>(0xE0 | (point >> 12));
    texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    texte += static_cast<char>(0xF0 | (point >> 18));
    texte += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace tessel
