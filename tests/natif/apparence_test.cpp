/*
 * Checks how the desktop's light or dark theme is worked out and how the two theme commands use
 * it. The choice is a table of cases given to themeDuBureau, with no desktop needed. The commands
 * go through a Repartiteur to a fake Apparence: the test changes its theme between calls, and its
 * list of variants shows which calls reached the window.
 */
#include "commandes/apparence.hpp"
#include "commandes/groupes.hpp"
#include "outils_fichiers_test.hpp"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using essais_fichiers::reussitAvec;

struct CasTheme {
  const char* nom;
  IndicesTheme indices;
  const char* attendu;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasTheme; a failing case is then shown by its name.
void PrintTo(const CasTheme& cas, std::ostream* flux) { *flux << cas.nom; }

class ThemeDuBureau : public testing::TestWithParam<CasTheme> {};

TEST_P(ThemeDuBureau, LePortailDAbordPuisLesIndicesDeGtk) {
  EXPECT_EQ(themeDuBureau(GetParam().indices), GetParam().attendu);
}

// Portal value 1 gives dark and 2 light, even against GTK; 0, 7 or no value leave it to GTK, where
// one hint is enough: {7u, false, "Breeze-Dark", ""} is dark by its name alone. Only endings
// match, so "Darkness" with "Adwaita:darker" stays light. Tests are named by index because
// googletest names take no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cas, ThemeDuBureau,
    testing::Values(
        CasTheme{"rien", {}, "clair"},
        CasTheme{"portail sombre", {1u, false, "Adwaita", ""}, "sombre"},
        CasTheme{"portail clair malgré un thème GTK sombre", {2u, true, "Adwaita-dark", "Adwaita:dark"}, "clair"},
        CasTheme{"portail sans préférence : GTK décide", {0u, true, "Adwaita", ""}, "sombre"},
        CasTheme{"portail sans préférence, GTK clair", {0u, false, "Adwaita", ""}, "clair"},
        CasTheme{"valeur inconnue du portail : GTK décide", {7u, false, "Breeze-Dark", ""}, "sombre"},
        CasTheme{"sans portail, variante sombre demandée", {std::nullopt, true, "Adwaita", ""}, "sombre"},
        CasTheme{"sans portail, thème nommé sombre", {std::nullopt, false, "Adwaita-dark", ""}, "sombre"},
        CasTheme{"la casse du nom ne compte pas", {std::nullopt, false, "Breeze-Dark", ""}, "sombre"},
        CasTheme{"GTK_THEME en variante sombre", {std::nullopt, false, "Adwaita", "Adwaita:dark"}, "sombre"},
        CasTheme{"un nom qui contient dark sans finir par -dark", {std::nullopt, false, "Darkness", "Adwaita:darker"}, "clair"}),
    [](const testing::TestParamInfo<CasTheme>& info) { return "cas" + std::to_string(info.index); });

struct ApparenceFactice final : Apparence {
  std::string theme = "sombre";
  std::vector<bool> variantes;
  std::string themeSysteme() override { return theme; }
  void themeFenetre(bool sombre) override { variantes.push_back(sombre); }
};

TEST(CommandesApparenceTest, DonnentLeThemeDuBureauEtTransmettentLaVarianteDeLaFenetre) {
  ApparenceFactice apparence;
  Repartiteur repartiteur;
  enregistrerCommandesApparence(repartiteur, apparence);
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("theme_systeme", nullptr), "sombre"));
  apparence.theme = "clair";
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("theme_systeme", nullptr), "clair"));
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("theme_fenetre", {{"sombre", true}}), nullptr));
  EXPECT_TRUE(reussitAvec(repartiteur.appeler("theme_fenetre", {{"sombre", false}}), nullptr));
  // A string is not converted to a boolean and a missing argument has no default; both calls fail
  // without reaching the window, so two variants are recorded, not four.
  EXPECT_FALSE(repartiteur.appeler("theme_fenetre", {{"sombre", "oui"}}).reussie);
  EXPECT_FALSE(repartiteur.appeler("theme_fenetre", nlohmann::json::object()).reussie);
  EXPECT_EQ(apparence.variantes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tessel
