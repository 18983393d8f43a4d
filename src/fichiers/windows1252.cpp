#include "fichiers/windows1252.hpp"

#include "fichiers/utf8.hpp"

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

}  // namespace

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
