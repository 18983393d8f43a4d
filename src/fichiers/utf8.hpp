#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The code point at the start of `octets` (not empty) and the number of bytes
// it takes; for an ill-formed sequence, std::nullopt with the length of its
// maximal invalid prefix (at least 1), as Unicode's replacement rules count it.
// Overlong forms, surrogates and points above U+10FFFF are ill-formed.
struct PointDecode {
  std::optional<char32_t> point;
  std::size_t longueur;
};
PointDecode decoderPoint(std::string_view octets);

// True when `octets` is well-formed UTF-8.
bool estUtf8(std::string_view octets);

// `octets` as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string versUtf8(std::string_view octets);

// Appends the UTF-8 bytes of `point`.
void ajouterUtf8(std::string& texte, char32_t point);

}  // namespace tessel
