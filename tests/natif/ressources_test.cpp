/*
 * Checks how embedded Brotli-compressed resources are reached and served: an address becomes a
 * path, the path selects a table entry, possibly through fallbacks, and the entry is decompressed
 * and given a type. The lookup rules run on a small table compressed here with the real encoder.
 * The last tests take the table built into the program and compare it with files under
 * `DOSSIER_SOURCES`, so they need the source tree and its installed node packages.
 */
#include "ressources/ressources.hpp"

#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessel {
namespace {

std::vector<unsigned char> compresser(const std::string& texte) {
  std::vector<unsigned char> sortie(BrotliEncoderMaxCompressedSize(texte.size()) + 1);
  std::size_t taille = sortie.size();
  // `taille` goes in as the room available and comes back as the number of bytes written, hence
  // the shrinking below.
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, texte.size(),
                                    reinterpret_cast<const uint8_t*>(texte.data()), &taille, sortie.data()));
  sortie.resize(taille);
  return sortie;
}

// A small table with the shapes the lookup must handle: a page, a folder with
// its own index, a page reached without its extension.
class TableDEssai : public testing::Test {
 protected:
  // The compressed contents stay declared before `table`: members are initialised in declaration
  // order, and the table's initialiser reads them.
  const std::vector<unsigned char> accueil = compresser("<!DOCTYPE html><title>accueil</title>");
  const std::vector<unsigned char> aide = compresser("<p>aide</p>");
  const std::vector<unsigned char> exportIndex = compresser("<p>export</p>");
  const std::vector<unsigned char> module = compresser("export const x = 1;\n");
  // Sorted by path, as the generator writes it.
  const std::vector<RessourceEmbarquee> table{
      {"aide.html", aide},
      {"export/index.html", exportIndex},
      {"index.html", accueil},
      {"noyau/modele.js", module},
  };
};

TEST_F(TableDEssai, ResoutLeCheminPuisSesReplis) {
  // The exact path wins, then the path with `.html`, then the folder's `index.html`, and finally
  // the root page. `noyau` is a folder without an index and `NOYAU/modele.js` differs only by
  // case, so both end at the root page, as does the empty path.
  const struct {
    std::string demande;
    std::string_view trouve;
  } cas[] = {
      {"noyau/modele.js", "noyau/modele.js"},
      {"aide", "aide.html"},
      {"export", "export/index.html"},
      {"index.html", "index.html"},
      {"", "index.html"},
      {"inconnu/page", "index.html"},
      {"noyau", "index.html"},
      {"NOYAU/modele.js", "index.html"},
  };
  for (const auto& [demande, trouve] : cas) {
    const RessourceEmbarquee* r = resoudreChemin(table, demande);
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(r, nullptr) << demande;
    EXPECT_EQ(r->chemin, trouve) << demande;
  }
}

TEST_F(TableDEssai, SansIndexRienNEstServi) {
  const std::vector<RessourceEmbarquee> sansIndex{{"aide.html", aide}};
  EXPECT_EQ(resoudreChemin(sansIndex, "absent"), nullptr);
  EXPECT_FALSE(servir(sansIndex, "absent"));
  // The plain lookup takes only exact paths: `aide` finds nothing here, although `resoudreChemin`
  // reaches `aide.html` from it.
  EXPECT_EQ(trouverRessource(table, "aide"), nullptr);
}

TEST_F(TableDEssai, ServirDecompresseEtMarqueLesDocuments) {
  const auto page = servir(table, "aide");
  ASSERT_TRUE(page);
  // The path reported is that of the entry found, not the one requested.
  EXPECT_EQ(page->chemin, "aide.html");
  EXPECT_EQ(page->type, "text/html");
  EXPECT_EQ(page->contenu, "<p>aide</p>");
  EXPECT_TRUE(page->document);

  const auto script = servir(table, "noyau/modele.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->type, "text/javascript");
  EXPECT_EQ(script->contenu, "export const x = 1;\n");
  EXPECT_FALSE(script->document);
}

TEST(RessourcesTest, TypeMimeSelonLExtension) {
  // Only the last extension counts, so `archive.js.gz` is not taken for a script. A name without
  // an extension gets the generic binary type too.
  const std::pair<std::string_view, std::string_view> cas[] = {
      {"index.html", "text/html"},
      {"app.js", "text/javascript"},
      {"styles/tessel.css", "text/css"},
      {"polices/atkinson-400.woff2", "font/woff2"},
      {"demonstrations/equipe.json", "application/json"},
      {"images/logo.svg", "image/svg+xml"},
      {"images/logo.png", "image/png"},
      {"licences/atkinson-hyperlegible.txt", "text/plain"},
      {"LICENSE", "application/octet-stream"},
      {"archive.js.gz", "application/octet-stream"},
  };
  for (const auto& [chemin, type] : cas) EXPECT_EQ(typeMime(chemin), type) << chemin;
}

TEST(RessourcesTest, PolitiqueDeSecuriteExacte) {
  // The text is compared whole, so any change to the policy, even in spacing or order, has to be
  // repeated here.
  EXPECT_EQ(POLITIQUE_SECURITE,
            "default-src 'self'; style-src 'self'; font-src 'self'; img-src 'self' data:; connect-src tessel://app/pont");
}

TEST(RessourcesTest, CheminDeLAdresse) {
  // The query and fragment are cut off and percent escapes decoded to raw bytes: `%C3%A9` gives
  // the two UTF-8 bytes of "é". The host must match entirely, so `application` is refused although
  // it starts with `app`. An escape that is cut short or not hexadecimal voids the whole address.
  // An empty path is a valid result, which the lookup turns into the root page.
  const std::pair<std::string_view, std::optional<std::string>> cas[] = {
      {"tessel://app/index.html", "index.html"},
      {"tessel://app/noyau/modele.js?v=2#haut", "noyau/modele.js"},
      {"tessel://app/", ""},
      {"tessel://app", ""},
      {"tessel://app/polices/atkinson%2D400.woff2", "polices/atkinson-400.woff2"},
      {"tessel://app/%C3%A9t%C3%A9.html", "\xC3\xA9t\xC3\xA9.html"},
      {"tessel://autre/index.html", std::nullopt},
      {"tessel://application/index.html", std::nullopt},
      {"https://app/index.html", std::nullopt},
      {"tessel://app/mauvais%2", std::nullopt},
      {"tessel://app/mauvais%zz", std::nullopt},
  };
  for (const auto& [adresse, chemin] : cas) EXPECT_EQ(cheminDeLAdresse(adresse), chemin) << adresse;
}

TEST(RessourcesTest, DecompresserRefuseUnFluxTronqueOuAbime) {
  // A long run of one letter makes the output, 5003 bytes, far larger than the compressed input,
  // so the output size cannot be judged from the input's.
  const std::vector<unsigned char> entier = compresser(std::string(5000, 'a') + "fin");
  EXPECT_EQ(decompresser(entier), std::string(5000, 'a') + "fin");
  // One byte short is enough: the stream never reaches its end, and the partial text must not be
  // returned.
  const std::vector<unsigned char> tronque(entier.begin(), entier.end() - 1);
  EXPECT_THROW(decompresser(tronque), std::runtime_error);
  const std::vector<unsigned char> abime{0xff, 0xff, 0xff, 0xff};
  EXPECT_THROW(decompresser(abime), std::runtime_error);
}

std::string lireSource(const std::string& chemin) {
  std::ifstream flux(std::string(DOSSIER_SOURCES) + "/" + chemin, std::ios::binary);
  // Throwing keeps a missing source from being compared as if it were an empty file.
  if (!flux) throw std::runtime_error("introuvable : " + chemin);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

TEST(RessourcesEmbarqueesTest, LaPageEtLesPolicesSontCellesDuDepot) {
  const auto table = ressourcesEmbarquees();
  const auto page = servir(table, "index.html");
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->document);
  // The page served is the source page with the start-up's preloads, each a
  // line of its own: without them, the same bytes.
  std::istringstream lignes(page->contenu);
  // `getline` drops each newline and the loop puts one back, so the rebuilt text ends with a
  // newline; the comparison below therefore requires the source page to end with one as well.
  std::string sansPrechargements;
  std::vector<std::string> prechargements;
  for (std::string ligne; std::getline(lignes, ligne);) {
    if (ligne.starts_with("<link rel=\"preload\"") || ligne.starts_with("<link rel=\"modulepreload\"")) {
      prechargements.push_back(ligne);
    } else {
      sansPrechargements += ligne + '\n';
    }
  }
  EXPECT_EQ(sansPrechargements, lireSource("interface/index.html"));
  // Only the presence of these two is required; other preloads may be there, in any order.
  for (const std::string& attendu :
       {std::string(R"(<link rel="preload" href="polices/atkinson-400.woff2" as="font" type="font/woff2" crossorigin>)"),
        std::string(R"(<link rel="modulepreload" href="stockage.js">)")}) {
    EXPECT_NE(std::find(prechargements.begin(), prechargements.end(), attendu), prechargements.end()) << attendu;
  }

  // The font is served under a short path but must hold the same bytes as the package's file.
  const auto police = servir(table, "polices/atkinson-700.woff2");
  ASSERT_TRUE(police);
  EXPECT_EQ(police->chemin, "polices/atkinson-700.woff2");
  EXPECT_EQ(police->contenu,
            lireSource("node_modules/@fontsource/atkinson-hyperlegible/files/atkinson-hyperlegible-latin-700-normal.woff2"));
  for (const std::string_view chemin :
       {"app.js", "stockage.js", "styles/tessel.css", "polices/atkinson-400.woff2", "licences/atkinson-hyperlegible.txt"}) {
    EXPECT_NE(trouverRessource(table, chemin), nullptr) << chemin;
  }
}

TEST(RessourcesEmbarqueesTest, TableTrieeSansDoublon) {
  const auto table = ressourcesEmbarquees();
  // The strict comparison of neighbours catches a wrong order and a duplicate at once; a table of
  // zero or one entry passes.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].chemin, table[i].chemin);
}

}  // namespace
}  // namespace tessel
