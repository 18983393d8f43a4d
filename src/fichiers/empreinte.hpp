#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// The SHA-256 digest of some bytes.
using Empreinte = std::array<std::uint8_t, 32>;

Empreinte sha256(std::string_view octets);

// The digest as 64 lower-case hexadecimal digits.
std::string enHexadecimal(const Empreinte& empreinte);

}  // namespace tessel
