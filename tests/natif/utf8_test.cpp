#include "fichiers/utf8.hpp"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace tessel {
namespace {

const std::string R = "\xEF\xBF\xBD";

// Each case as the page's own decoder (TextDecoder, the web's rule) reads the
// bytes: one U+FFFD per maximal ill-formed subpart, NUL an ordinary character.
// The cut sequences and the NULs are where GLib's own functions differ.
TEST(Utf8Test, RemplacementCommeLeDecodeurDeLaPage) {
  struct Cas {
    const char* nom;
    std::string octets;
    std::string texte;
  };
  const Cas cas[] = {
      {"NUL au milieu", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"NUL autour d'un octet invalide", std::string("\0\xFF\0", 3), std::string("\0", 1) + R + std::string("\0", 1)},
      {"trois octets coupés en fin", "\xE0\xA0", R},
      {"quatre octets coupés avant ASCII", "\xF0\x9F\x8E" "a", R + "a"},
      {"deux séquences coupées de suite", "\xF1\x80\x80\xE2\x82", R + R},
      {"hors plage après deux octets", "\xF4\x90\x80" "a", R + R + R + "a"},
      {"deuxième octet hors plage", "\xE0\x80\xAF", R + R + R},
      {"non-caractère gardé", "\xEF\xBF\xBE", "\xEF\xBF\xBE"},
      {"bien formé", "\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF", "\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(versUtf8(c.octets), c.texte) << c.nom;
    EXPECT_EQ(estUtf8(c.octets), c.octets == c.texte) << c.nom;
  }
}

// GLib's validation, gone on past each NUL (which it stops at, and which is
// well-formed UTF-8): what `estUtf8` must say of any bytes.
bool valideSelonGLib(std::string_view octets) {
  while (true) {
    const gchar* fin = nullptr;
    if (g_utf8_validate_len(octets.data(), octets.size(), &fin)) return true;
    const auto lus = static_cast<std::size_t>(fin - octets.data());
    if (lus == octets.size() || octets[lus] != '\0') return false;
    octets.remove_prefix(lus + 1);
  }
}

TEST(Utf8Test, EstUtf8CommeGLibSurDesOctetsAuHasard) {
  // Bytes drawn among ASCII, NUL, continuations and every kind of lead,
  // and runs of ASCII long enough to be read eight bytes at a time.
  const unsigned char choix[] = {'a', 0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  constexpr std::uint32_t graine = 20270104;
  std::mt19937 hasard(graine);
  for (int essai = 0; essai < 200000; ++essai) {
    std::string octets;
    const int morceaux = static_cast<int>(hasard() % 6);
    for (int m = 0; m < morceaux; ++m) {
      if (hasard() % 3 == 0) octets.append(hasard() % 20, 'x');
      for (int k = static_cast<int>(hasard() % 4); k > 0; --k) octets += static_cast<char>(choix[hasard() % std::size(choix)]);
    }
    ASSERT_EQ(estUtf8(octets), valideSelonGLib(octets)) << "graine " << graine << ", essai " << essai;
  }
}

TEST(Utf8Test, UnOctetMalFormeAChaquePlaceDUnLongTexteASCII) {
  for (std::size_t place = 0; place < 40; ++place) {
    for (const std::string& mauvais : {std::string("\xFF"), std::string("\xC3"), std::string("\xED\xA0\x80")}) {
      std::string octets(40, 'a');
      octets.replace(place, 1, mauvais);
      EXPECT_FALSE(estUtf8(octets)) << place;
      octets.replace(place, mauvais.size(), "\xC3\xA9");
      EXPECT_TRUE(estUtf8(octets)) << place;
    }
  }
}

TEST(Utf8Test, DecoderPoint) {
  struct Cas {
    std::string octets;
    std::optional<char32_t> point;
    std::size_t longueur;
  };
  const Cas cas[] = {
      {std::string("\0z", 2), U'\0', 1},
      {"a\xC3", U'a', 1},
      {"\xC3\xA9t\xC3\xA9", U'é', 2},
      {"\xE2\x82\xAC", U'€', 3},
      {"\xF0\x9F\x8E\x89", U'🎉', 4},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      // Ill-formed: the length is what one U+FFFD stands for.
      {"\xE2\x82" "a", std::nullopt, 2},
      {"\xF0\x9F\x8E", std::nullopt, 3},
      {"\xC3", std::nullopt, 1},
      {"\xE0\x80\xAF", std::nullopt, 1},  // overlong
      {"\xED\xA0\x80", std::nullopt, 1},  // surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 1},  // above U+10FFFF
      {"\x80\x80", std::nullopt, 1},
      {"\xFF", std::nullopt, 1},
  };
  for (const Cas& c : cas) {
    const PointDecode d = decoderPoint(c.octets);
    EXPECT_EQ(d.point, c.point) << testing::PrintToString(c.octets);
    EXPECT_EQ(d.longueur, c.longueur) << testing::PrintToString(c.octets);
  }
}

// Every scalar value written and read back whole, from the shortest form.
TEST(Utf8Test, AjouterPuisDecoderChaquePoint) {
  for (char32_t point = 0; point <= 0x10FFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;
    std::string texte;
    ajouterUtf8(texte, point);
    const std::size_t longueur = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    ASSERT_EQ(texte.size(), longueur) << static_cast<std::uint32_t>(point);
    const PointDecode d = decoderPoint(texte);
    ASSERT_EQ(d.point, point);
    ASSERT_EQ(d.longueur, longueur) << static_cast<std::uint32_t>(point);
  }
  std::string texte;
  ajouterUtf8(texte, U'É');
  ajouterUtf8(texte, U'€');
  EXPECT_EQ(texte, "\xC3\x89\xE2\x82\xAC");
}

}  // namespace
}  // namespace tessel
