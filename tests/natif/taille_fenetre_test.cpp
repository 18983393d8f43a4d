/*
 * Checks that a window size survives a write and a read back through a JSON file in the
 * configuration folder, and that text breaking the format reads as no size at all. The tests go
 * through `retenirTailleFenetre` and `lireTailleFenetre`, and touch the file directly only to
 * compare or plant its exact text.
 */
#include "fichiers/taille_fenetre.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {

// How a remembered size shows in a test's report (found by argument lookup).
void PrintTo(const TailleFenetre& taille, std::ostream* flux) {
  *flux << taille.largeur << "×" << taille.hauteur << (taille.maximisee ? " maximisée" : "");
}

namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::lireFichier;

class TailleFenetreTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path memoire() const { return configuration() / "fenetre.json"; }
};

TEST_F(TailleFenetreTest, RetenuePuisRelue) {
  EXPECT_EQ(lireTailleFenetre(), std::nullopt);
  // The second size must replace the first. It is also the smallest accepted: 799 wide or 499 high
  // is refused in the next test.
  for (const TailleFenetre taille : {TailleFenetre{1440, 900, false}, TailleFenetre{800, 500, true}}) {
    retenirTailleFenetre(taille);
    EXPECT_EQ(lireTailleFenetre(), taille);
  }
  EXPECT_EQ(lireFichier(memoire()), R"({"largeur":800,"hauteur":500,"maximisee":true})");
}

TEST_F(TailleFenetreTest, UnFichierQuiNeDitPasUneTaillePlausibleNEstPasSuivi) {
  // From the fourth entry on, one field alone departs from an acceptable object, so a failure
  // points at that field's rule.
  const char* refuses[] = {
      "",
      "pas du JSON",
      "[1440, 900]",
      R"({"largeur":1440,"hauteur":900})",
      R"({"largeur":1440,"hauteur":900,"maximisee":"non"})",
      R"({"largeur":799,"hauteur":900,"maximisee":false})",
      R"({"largeur":1440,"hauteur":499,"maximisee":false})",
      R"({"largeur":1440.5,"hauteur":900,"maximisee":false})",
      R"({"largeur":"1440","hauteur":900,"maximisee":false})",
      R"({"largeur":100000,"hauteur":900,"maximisee":false})",
      R"({"largeur":-1440,"hauteur":900,"maximisee":false})",
  };
  for (const char* texte : refuses) {
    ecrireFichier(memoire(), texte);
    EXPECT_EQ(lireTailleFenetre(), std::nullopt) << texte;
  }
}

}  // namespace
}  // namespace tessel
