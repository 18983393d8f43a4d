#include "fichiers/noms_pages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

TEST(NomsPagesTest, MinusculesUnicode) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"ANNE-Marie 2", "anne-marie 2"},
      {"ÉLODIE ÇÀ ØÞ", "élodie çà øþ"},
      {"×÷", "×÷"},                        // signs of Latin-1 are not letters
      {"ŸĲŁŇŽ", "ÿĳłňž"},
      {"İ", "i"},
      {"ǄǅǆǇǊǍǛǞǴȘ", "ǆǆǆǉǌǎǜǟǵș"},
      {"ẞỲḀ", "ßỳḁ"},
      {"ΣΟΦΊΑ ΆΈΏΫ", "σοφία άέώϋ"},
      {"ЖЁЛТЫЙ ЇҐӀӘ", "жёлтый їґӏә"},
      {"ƁƎǶȠ", "ɓǝƕƞ"},                    // irregular pairs of Latin Extended-B
      {"ԱՆԻ ᲛᲐᲠᲘ ᎠᏴ", "անի მარი ꭰᏼ"},     // Armenian, Georgian, Cherokee
      {"ἈΘΗΝᾼ ϏϴϷ", "ἀθηνᾳ ϗθϸ"},        // polytonic Greek, Greek symbols
      {"ＡＮＮＥ ⅫKÅ", "ａｎｎｅ ⅻkå"},    // fullwidth, Roman numeral, Kelvin and ångström signs
      {"𐐀𞤀", "𐐨𞤢"},                        // beyond the basic plane (Deseret, Adlam)
      {"日本 ß ﬁ", "日本 ß ﬁ"},             // no case: unchanged
      {"A\xFF" "B", "a\xFF" "b"},          // a byte that is not UTF-8 is kept
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(enMinuscules(texte), attendu) << texte;
}

TEST(NomsPagesTest, NomsDistinctsSansEgardALaCasse) {
  struct Cas {
    std::vector<std::string> noms;
    std::vector<std::string> fichiers;
  };
  const std::vector<Cas> cas = {
      {{"Anne", "anne", "Anne!"}, {"Anne.html", "anne (2).html", "Anne (3).html"}},
      {{"Anne", "Bruno", "ANNE"}, {"Anne.html", "Bruno.html", "ANNE (2).html"}},
      {{"Élise", "élise", "ÉLISE"}, {"Élise.html", "élise (2).html", "ÉLISE (3).html"}},
      {{"Σοφία", "ΣΟΦΊΑ"}, {"Σοφία.html", "ΣΟΦΊΑ (2).html"}},
      {{"Жанна", "ЖАННА"}, {"Жанна.html", "ЖАННА (2).html"}},
      {{"Անի", "ԱՆԻ"}, {"Անի.html", "ԱՆԻ (2).html"}},
      {{"Ｍａｉ", "ｍａｉ"}, {"Ｍａｉ.html", "ｍａｉ (2).html"}},
      {{"", "///", "planning"}, {"planning.html", "planning (2).html", "planning (3).html"}},
      {{"Anne (2)", "Anne", "Anne"}, {"Anne  2.html", "Anne.html", "Anne (2).html"}},
      {{"Paul"}, {"Paul.html"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(nommerPages(c.noms), c.fichiers) << testing::PrintToString(c.noms);
}

}  // namespace
}  // namespace tessel
