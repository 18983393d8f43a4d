/*
 * Checks the two commands that read and write the display preferences in affichage.json as raw
 * text. The text passes through unchanged as long as it is one JSON object of at most 65,536
 * bytes. Reading is lenient and gives an empty object for other content, while writing refuses it
 * with an error and leaves the stored file as it was.
 */
#include "commandes/groupes.hpp"
#include "fichiers/systeme.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::lireFichier;
using essais_fichiers::reussitAvec;

class CommandesPreferencesTest : public essais_fichiers::DossierTemporaire {
 protected:
  CommandesPreferencesTest() { enregistrerCommandesPreferences(repartiteur); }
  std::filesystem::path affichage() const { return configuration() / "affichage.json"; }
  Reponse lire() const { return repartiteur.appeler("lire_preferences", nullptr); }
  Reponse ecrire(const std::string& contenu) const {
    return repartiteur.appeler("ecrire_preferences", {{"contenu", contenu}});
  }

  Repartiteur repartiteur;
};

TEST_F(CommandesPreferencesTest, LireRendLeTexteTelQuelOuUnObjetVide) {
  EXPECT_TRUE(reussitAvec(lire(), "{}"));  // no file yet
  struct Cas {
    std::string contenu;
    std::string resultat;
  };
  // The first two rows have outer spaces, unsorted keys and a line end, which parsing and writing
  // the JSON out again could lose. The last row is 6 + 65,536 + 2 = 65,544 bytes.
  const Cas cas[] = {
      {" {\"vue\":\"equipe\"} ", " {\"vue\":\"equipe\"} "},
      {"{\"b\":1,\"a\":[1,2]}\n", "{\"b\":1,\"a\":[1,2]}\n"},
      {"[1,2]", "{}"},
      {"null", "{}"},
      {"{\"vue\":\"equ", "{}"},
      {"{} {}", "{}"},
      {"", "{}"},
      {"{\"nom\":\"\xC9quipe\"}", "{}"},  // not UTF-8
      {"\xEF\xBB\xBF{\"vue\":\"equipe\"}", "{}"},  // a byte-order mark is not white space
      {"{\"a\":\"" + std::string(65536, 'x') + "\"}", "{}"},  // above the limit
  };
  for (const Cas& c : cas) {
    ecrireFichier(affichage(), c.contenu);
    EXPECT_TRUE(reussitAvec(lire(), c.resultat)) << c.contenu.substr(0, 40);
  }
}

TEST_F(CommandesPreferencesTest, EcrireCreeLeDossierEtGardeLeTexteExact) {
  const std::string texte = "  {\"vue\":\"equipe\", \"zoom\": 1.5}\n";
  EXPECT_TRUE(reussitAvec(ecrire(texte), nullptr));
  EXPECT_EQ(lireFichier(affichage()), texte);
  EXPECT_TRUE(reussitAvec(lire(), texte));
  // The exact listing also shows that the write leaves no temporary file beside the preferences.
  EXPECT_EQ(essais_fichiers::entrees(configuration()), (std::vector<std::string>{"affichage.json"}));
}

TEST_F(CommandesPreferencesTest, EcrireRefuseCeQuiNEstPasUnObjetOuEstTropGros) {
  ecrireFichier(affichage(), "{\"vue\":\"projet\"}");
  // At 60,000 bytes this stays under the limit and reaches the parser, where 30,000 nested arrays
  // must end in an ordinary refusal and not exhaust the stack.
  const std::string profond = std::string(30000, '[') + std::string(30000, ']');
  const Echec pasUnObjet{"preferences_invalides"};
  const Echec tropGros = Echec{"contenu_trop_volumineux"}.avec("limite", 65536);
  const std::pair<std::string, Echec> cas[] = {
      {"[]", pasUnObjet},
      {"null", pasUnObjet},
      {"{\"a\":1", pasUnObjet},
      {"{}x", pasUnObjet},
      {profond, pasUnObjet},
      {"\xEF\xBB\xBF{}", pasUnObjet},
      // Too large is refused before any parsing, even when it is not JSON.
      {std::string(65537, '{'), tropGros},
      {"{\"a\":\"" + std::string(65531, 'x') + "\"}", tropGros},
  };
  for (const auto& [contenu, erreur] : cas) EXPECT_TRUE(echoueAvec(ecrire(contenu), erreur)) << contenu.substr(0, 20);
  EXPECT_EQ(lireFichier(affichage()), "{\"vue\":\"projet\"}");
  // The text around the x's takes 8 bytes, so 65,528 + 8 lands on the limit, which is still
  // accepted, while the 65,531 above gives 65,539.
  EXPECT_TRUE(reussitAvec(ecrire("{\"a\":\"" + std::string(65528, 'x') + "\"}"), nullptr));  // exactly 65,536 bytes
}

TEST_F(CommandesPreferencesTest, EcrireRapporteLaPanneEtSonChemin) {
  ecrireFichier(configuration(), "un fichier à la place du dossier");
  EXPECT_TRUE(echoueAvec(ecrire("{}"), Echec{"pas_un_dossier"}.avec("chemin", configuration().string()).avec("sorte", "fichier")));

  // Clears the way for the folder to be created, so that the next write gets as far as its rename.
  std::filesystem::remove(configuration());
  // Makes the first rename fail for lack of space. The error must name affichage.json, the file
  // the caller knows, and not a temporary one.
  essais_fichiers::PanneAuRang panne(essais_fichiers::PanneAuRang::Appel::renommer, 1, ENOSPC);
  SubstitutionSysteme substitution(panne);
  EXPECT_TRUE(echoueAvec(ecrire("{}"), essais_fichiers::echecDe("ecriture_impossible", affichage(), ENOSPC)));
}

}  // namespace
}  // namespace tessel
