/*
 * Runs tables of inputs and expected results through the text helpers behind file names: cleaning
 * a proposed name, setting an extension, taking the name out of a path, repairing invalid UTF-8
 * and trimming. Each test stands alone and needs no folder on disk.
 */
#include "fichiers/noms.hpp"
#include "fichiers/utf8.hpp"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(NomsTest, NettoyerNomFichier) {
  struct Cas {
    std::string propose;
    std::string nom;
  };
  // A refused character becomes one space, the ends are trimmed and inner runs stay. In "Bilan:
  // T1/2024?" the colon adds a second space, the slash gives one and the final one goes. A name
  // with nothing left becomes "planning".
  const Cas cas[] = {
      {"Équipe", "Équipe"},
      {"../../etc/passwd", "etc passwd"},
      {"///", "planning"},
      {"", "planning"},
      {" . ", "planning"},
      {"Plan d'été_v2-final", "Plan d'été_v2-final"},
      {"Bilan: T1/2024?", "Bilan  T1 2024"},
      {"a\tb\nc\x7f" "d", "a b c d"},
      {"C:\\Users\\marie", "C  Users marie"},
      {"日本語 計画", "日本語 計画"},
      {"Дом ١٢٣ Ωμέγα", "Дом ١٢٣ Ωμέγα"},
      {"fête 🎉 d'équipe", "fête   d'équipe"},
      {"octet \xFF invalide", "octet   invalide"},
      {"rapport.tessel", "rapport tessel"},
  };
  for (const Cas& c : cas) EXPECT_EQ(nettoyerNomFichier(c.propose), c.nom) << c.propose;
}

// The limit counts code points, not bytes: 70 "é" take 140 bytes and are all kept. The cut comes
// before the last trim, so a result can be shorter than 70.
TEST(NomsTest, NettoyerGardeLesSoixanteDixPremiersPointsDeCode) {
  EXPECT_EQ(nettoyerNomFichier(std::string(100, 'a')), std::string(70, 'a'));
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "é";
  std::string soixanteDix;
  for (int i = 0; i < 70; ++i) soixanteDix += "é";
  EXPECT_EQ(nettoyerNomFichier(accents), soixanteDix);
  // A point cut off does not come back; the trailing space of the kept part goes.
  EXPECT_EQ(nettoyerNomFichier(std::string(69, 'a') + " b"), std::string(69, 'a'));
}

TEST(NomsTest, AvecExtension) {
  struct Cas {
    std::string choisi;
    std::string chemin;
  };
  // The first admitted extension replaces any other; case counts.
  const Cas cas[] = {
      {"/d/page.html", "/d/page.html"},
      {"/d/page.htm", "/d/page.htm"},
      {"/d/page", "/d/page.html"},
      {"/d/page.HTML", "/d/page.html"},
      {"/d/page.txt", "/d/page.html"},
      {"/d/rapport.2024", "/d/rapport.html"},
      {"/d/.html", "/d/.html.html"},
  };
  // ".html" counts as a name without extension, so it gains one, while the "2024" of
  // "rapport.2024" counts as an extension and is lost.
  for (const Cas& c : cas) EXPECT_EQ(avecExtension(c.choisi, {"html", "htm"}), c.chemin) << c.choisi;
}

TEST(NomsTest, NomDeFichier) {
  struct Cas {
    std::string chemin;
    std::string nom;
  };
  // A trailing slash yields the last folder's name, and a path ending in ".." yields nothing. Each
  // invalid byte here becomes U+FFFD, so the result is valid UTF-8.
  const Cas cas[] = {
      {"/home/marie/Équipe.tessel", "Équipe.tessel"},
      {"Équipe.tessel", "Équipe.tessel"},
      {"/home/marie/dossier/", "dossier"},
      {"/home/\xFF\xFE.tessel", "\xEF\xBF\xBD\xEF\xBF\xBD.tessel"},
      {"/", ""},
      {"", ""},
      {"/home/..", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(nomDeFichier(c.chemin), c.nom) << c.chemin;
}

TEST(NomsTest, VersUtf8RemplaceChaqueSequenceInvalide) {
  struct Cas {
    std::string octets;
    std::string texte;
  };
  // U+FFFD, the replacement character, in UTF-8.
  const std::string R = "\xEF\xBF\xBD";
  // A sequence that starts well but is cut short counts as one error: E2 82 gives a single mark.
  // Bytes that could not begin a valid sequence count one by one, so the surrogate ED A0 80 gives
  // three.
  const Cas cas[] = {
      {"Équipe", "Équipe"},
      {"a\xC3", "a" + R},                 // cut short at the end
      {"\xE2\x82" "a", R + "a"},          // cut short before an ASCII byte
      {"\xC0\xAF", R + R},                // overlong
      {"\xED\xA0\x80", R + R + R},        // surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xF0\x9F\x8E\x89", "\xF0\x9F\x8E\x89"},
  };
  for (const Cas& c : cas) EXPECT_EQ(versUtf8(c.octets), c.texte);
}

TEST(NomsTest, SansEspacesAutour) {
  // Only the ends are trimmed; the space between a and b stays.
  EXPECT_EQ(sansEspacesAutour(" \t\r\n a b \n"), "a b");
  EXPECT_EQ(sansEspacesAutour("   "), "");
}

}  // namespace
}  // namespace tessel
