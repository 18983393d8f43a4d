#include "fichiers/windows1252.hpp"

#include <array>
#include <cstdint>

namespace tessel {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the range maps to itself.
constexpr std::array<char32_t, 32> plage80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void ajouterUtf8(std::string& texte, char32_t point) {
  if (point < 0x80) {
    texte += static_cast<char>(point);
  } else if (point < 0x800) {
    texte += static_cast<char>(0xC0 | (point >> 6));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    texte += static_cast<char>(0xE0 | (point >> 12));
    texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

bool estUtf8(std::string_view octets) {
  std::size_t i = 0;
  const std::size_t n = octets.size();
  while (i < n) {
    const auto premier = static_cast<std::uint8_t>(octets[i]);
    if (premier < 0x80) {
      ++i;
      continue;
    }
    std::size_t suite;
    // Bounds of the second byte exclude overlong forms, surrogates and code
    // points above U+10FFFF.
    std::uint8_t min2 = 0x80, max2 = 0xBF;
    if (premier >= 0xC2 && premier <= 0xDF) {
      suite = 1;
    } else if (premier >= 0xE0 && premier <= 0xEF) {
      suite = 2;
      if (premier == 0xE0) min2 = 0xA0;
      if (premier == 0xED) max2 = 0x9F;
    } else if (premier >= 0xF0 && premier <= 0xF4) {
      suite = 3;
      if (premier == 0xF0) min2 = 0x90;
      if (premier == 0xF4) max2 = 0x8F;
    } else {
      return false;
    }
    if (n - i <= suite) return false;
    for (std::size_t k = 1; k <= suite; ++k) {
      const auto octet = static_cast<std::uint8_t>(octets[i + k]);
      const std::uint8_t min = k == 1 ? min2 : 0x80;
      const std::uint8_t max = k == 1 ? max2 : 0xBF;
      if (octet < min || octet > max) return false;
    }
    i += suite + 1;
  }
  return true;
}

std::string depuisWindows1252(std::string_view octets) {
  std::string texte;
  texte.reserve(octets.size() + octets.size() / 2);
  for (const char c : octets) {
    const auto octet = static_cast<std::uint8_t>(c);
    ajouterUtf8(texte, octet >= 0x80 && octet <= 0x9F ? plage80[octet - 0x80] : char32_t{octet});
  }
  return texte;
}

std::string decoderTexteImporte(std::string_view octets) {
  return estUtf8(octets) ? std::string(octets) : depuisWindows1252(octets);
}

}  // namespace tessel
