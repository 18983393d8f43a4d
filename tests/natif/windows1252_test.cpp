#include "fichiers/windows1252.hpp"
#include "fichiers/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

TEST(Windows1252Test, ReconnaissanceUtf8) {
  const std::vector<std::pair<std::string, bool>> cas = {
      {"", true},
      {"Été €", true},
      {"\xEF\xBB\xBFtitre;date", true},  // byte-order mark
      {"\xF0\x9F\x93\x8C", true},         // U+1F4CC, four bytes
      {"\xF4\x8F\xBF\xBF", true},         // U+10FFFF
      {"\xC9t\xE9", false},               // "Été" in Windows-1252
      {"\xC0\x80", false},                // overlong NUL
      {"\xE0\x80\xAF", false},            // overlong "/"
      {"\xED\xA0\x80", false},            // surrogate
      {"\xF4\x90\x80\x80", false},        // above U+10FFFF
      {"\xC3", false},                    // truncated
      {"\xE2\x82", false},
      {"\x80", false},                    // lone continuation byte
      {"\xFF", false},
      // Faults within and after runs of ASCII longer than a word.
      {"abcdefgh\xC3", false},
      {"abcdefg\xFFhijklmnop", false},
      {"abcdefghijklmnopq\x80rstuvwxyz", false},
      {"abcdefghijklmno\xED\xA0\x80", false},
      {"abcdefg\xC3\xA9hijklmnop\xF0\x9F\x93\x8Cqrstuvwxyz0123456", true},
  };
  for (const auto& [octets, valide] : cas) EXPECT_EQ(estUtf8(octets), valide) << testing::PrintToString(octets);
}

TEST(Windows1252Test, DecodageDesOctets) {
  // The NUL case passes its length of 3 explicitly, because building the string from the literal
  // alone would stop after "a".
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"\xC9t\xE9", "Été"},
      {"\x80", "€"},
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // unassigned: C1 controls
      {"\x8A\x8C\x8E\x9A\x9C\x9E\x9F", "ŠŒŽšœžŸ"},
      {"\x82\x84\x85\x91\x92\x93\x94\x96\x97", "‚„…‘’“”–—"},
      {"\x83\x86\x87\x88\x89\x8B\x95\x98\x99\x9B", "ƒ†‡ˆ‰‹•˜™›"},
      {"\xA0\xFF", "\u00A0ÿ"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [octets, texte] : cas) EXPECT_EQ(depuisWindows1252(octets), texte) << texte;
}

TEST(Windows1252Test, ChaqueOctetDonneUnCaractere) {
  // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
  // never end.
  for (int octet = 0; octet < 256; ++octet) {
    const std::string texte = depuisWindows1252(std::string(1, static_cast<char>(octet)));
    EXPECT_TRUE(estUtf8(texte)) << octet;
    EXPECT_FALSE(texte.empty()) << octet;
  }
}

TEST(Windows1252Test, TexteImporte) {
  // In the mixed case, C3 A9 alone would read as "é", but the final E9 lacks its continuation
  // bytes. Everything is then converted bytewise, C3 giving "Ã" and A9 giving "©".
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"\xEF\xBB\xBFtitre;\xC3\x89t\xC3\xA9\r\n", "\xEF\xBB\xBFtitre;Été\r\n"},  // UTF-8 kept, mark included
      {"titre;\xC9t\xE9;\x80\r\n", "titre;Été;€\r\n"},
      // One stray byte makes the whole file Windows-1252, bytes that looked
      // like UTF-8 included.
      {"\xC3\xA9;\xE9", "Ã©;é"},
      {"", ""},
  };
  for (const auto& [octets, texte] : cas) EXPECT_EQ(decoderTexteImporte(octets), texte);
}

}  // namespace
}  // namespace tessel
