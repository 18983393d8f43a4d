/*
 * Checks how the command line is parsed, how the language is chosen from the environment, and the
 * texts shown to the user. Parsing gives a variant holding either the options with the files or an
 * unknown option, so the tests check which one is there before reading it. The environment comes
 * in through a callback, which keeps the results independent of the machine running the tests.
 */
#include "lancement/ligne_commande.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tessel {
namespace {

// Gives the braced lists in the tests a type. The words start at the first argument, without the
// program name.
std::variant<LigneCommande, OptionInconnue> lire(const std::vector<const char*>& arguments) {
  return lireLigneCommande(arguments);
}

TEST(LigneCommandeTest, OptionsEtFichiers) {
  struct Cas {
    std::vector<const char*> arguments;
    bool aide, version, automatisation;
    std::vector<std::string> fichiers;
  };
  // Options may also follow files, as in the last row. Files come out as typed: the %20 of a file
  // URI is not decoded here.
  const Cas cas[] = {
      {{}, false, false, false, {}},
      {{"-h"}, true, false, false, {}},
      {{"--help"}, true, false, false, {}},
      {{"--version"}, false, true, false, {}},
      {{"--automation", "Équipe.tessel"}, false, false, true, {"Équipe.tessel"}},
      {{"a.tessel", "file:///tmp/b%20c.tessel", "import.csv"}, false, false, false,
       {"a.tessel", "file:///tmp/b%20c.tessel", "import.csv"}},
      // "-" alone is an operand, and after "--" everything is a file.
      {{"-", "--", "--version", "-h"}, false, false, false, {"-", "--version", "-h"}},
      {{"x.tessel", "--automation"}, false, false, true, {"x.tessel"}},
  };
  for (const Cas& c : cas) {
    const auto lue = lire(c.arguments);
    ASSERT_TRUE(std::holds_alternative<LigneCommande>(lue));
    const auto& ligne = std::get<LigneCommande>(lue);
    EXPECT_EQ(ligne.aide, c.aide);
    EXPECT_EQ(ligne.version, c.version);
    EXPECT_EQ(ligne.automatisation, c.automatisation);
    EXPECT_EQ(ligne.fichiers, c.fichiers);
  }
}

TEST(LigneCommandeTest, OptionInconnueAvantTouteAutre) {
  // Near misses of real options: a longer word, a value after "=", or grouped letters such as -hv,
  // which is not split into -h and another option.
  for (const char* option : {"--aide", "-x", "--automation=1", "--versions", "--help=fr", "-hv"}) {
    SCOPED_TRACE(option);
    // The valid --help comes first, yet the unknown option decides the result.
    const auto lue = lire({"--help", option, "a.tessel"});
    ASSERT_TRUE(std::holds_alternative<OptionInconnue>(lue));
    EXPECT_EQ(std::get<OptionInconnue>(lue).option, option);
  }
}

TEST(LigneCommandeTest, LangueDuSystemeCommeGettext) {
  struct Cas {
    std::map<std::string, std::string> environnement;
    Langue attendue;
  };
  // For example, de:en_GB:fr skips de and stops at en_GB, giving English despite a French LANG,
  // while de:it offers neither language and leaves LANG to decide. With no locale variable at all,
  // LANGUAGE=fr still gives English.
  const Cas cas[] = {
      {{}, Langue::anglais},
      {{{"LANG", "fr_FR.UTF-8"}}, Langue::francais},
      {{{"LANG", "fr_CA"}}, Langue::francais},
      {{{"LANG", "en_GB.UTF-8"}}, Langue::anglais},
      {{{"LANG", "de_DE.UTF-8"}}, Langue::anglais},
      {{{"LANG", "C.UTF-8"}}, Langue::anglais},
      // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
      {{{"LC_ALL", "fr_BE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Langue::francais},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Langue::francais},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, Langue::anglais},
      // LANGUAGE outranks the locale, its first French or English entry
      // winning, but is ignored under the C locale.
      {{{"LANGUAGE", "fr:en"}, {"LANG", "en_US.UTF-8"}}, Langue::francais},
      {{{"LANGUAGE", "de:en_GB:fr"}, {"LANG", "fr_FR.UTF-8"}}, Langue::anglais},
      {{{"LANGUAGE", "de:it"}, {"LANG", "fr_FR.UTF-8"}}, Langue::francais},
      {{{"LANGUAGE", "fr"}, {"LANG", "C"}}, Langue::anglais},
      {{{"LANGUAGE", "fr"}}, Langue::anglais},
      {{{"LANGUAGE", "fr_FR"}, {"LC_ALL", "POSIX"}}, Langue::anglais},
  };
  for (const Cas& c : cas) {
    const Langue langue = langueDuSysteme([&c](const char* nom) -> const char* {
      const auto trouvee = c.environnement.find(nom);
      // Null for an absent variable, as getenv does, while one set to nothing gives an empty
      // string. The pointer stays valid because the map belongs to the table row.
      return trouvee == c.environnement.end() ? nullptr : trouvee->second.c_str();
    });
    std::string trace;
    // The rows have no name, so the variables themselves identify a failing one.
    for (const auto& [nom, valeur] : c.environnement) trace += nom + "=" + valeur + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(langue, c.attendue);
  }
}

TEST(LigneCommandeTest, TextesDansLesDeuxLangues) {
  EXPECT_EQ(texteVersion(), std::string("Tessel' ") + VERSION_PROJET + "\n");
  for (const Langue langue : {Langue::francais, Langue::anglais}) {
    const std::string aide = texteAide(langue);
    for (const char* option : {"-h, --help", "--version", "--automation"}) EXPECT_NE(aide.find(option), std::string::npos);
    const std::string erreur = texteOptionInconnue(langue, "--x");
    EXPECT_NE(erreur.find("--x"), std::string::npos);
    // The first newline is also the last character. The check above already rules out an empty
    // text, for which size() - 1 would wrap round to npos and match.
    EXPECT_EQ(erreur.find('\n'), erreur.size() - 1);  // one line
  }
  // rfind from position 0 can match only at the start, so this tests a prefix without searching
  // the whole text.
  EXPECT_EQ(texteAide(Langue::francais).rfind("Usage : tessel [OPTION…] [FICHIER…]\n", 0), 0u);
  EXPECT_EQ(texteAide(Langue::anglais).rfind("Usage: tessel [OPTION…] [FILE…]\n", 0), 0u);
}

}  // namespace
}  // namespace tessel
