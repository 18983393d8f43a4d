/*
 * Checks the command table: a call is refused with an exact text when its name, the shape of its
 * arguments or their types are wrong, and when its handler throws. Each test builds a fresh table
 * from the same helper, whose handlers send back part of what they received so that the tests can
 * see it. Refusals run as one parametrised suite; accepted calls and table lookups have tests of
 * their own.
 */
#include "commandes/repartiteur.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessel {
namespace {

// A table with one command of each argument type, and one that always throws.
Repartiteur repartiteurDEssai() {
  Repartiteur repartiteur;
  // The handler returns "contenu" alone; "horodatage" is declared so that leaving it out can be
  // tested.
  repartiteur.ajouter("enregistrer", {{{"contenu", TypeArgument::texte}, {"horodatage", TypeArgument::texte}},
                                      false,
                                      [](const nlohmann::json& a) { return Reponse::resultat(a.at("contenu")); }});
  repartiteur.ajouter("plein_ecran", {{{"actif", TypeArgument::booleen}}, false,
                                      [](const nlohmann::json& a) { return Reponse::resultat(a.at("actif")); }});
  // The flag set to true marks a command that opens a dialog; no other entry of this table has it.
  repartiteur.ajouter("exporter_html_dossier",
                      {{{"pages", TypeArgument::tableau}}, true,
                       [](const nlohmann::json& a) { return Reponse::resultat(a.at("pages").size()); }});
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat("2.1.0"); }});
  // The return type must be written out: a body that only throws would be deduced as void.
  repartiteur.ajouter("panne", {{}, false, [](const nlohmann::json&) -> Reponse {
                                  throw std::logic_error("index hors limites");
                                }});
  return repartiteur;
}

// The name becomes part of the test name, so it must be unique and made of ASCII letters and
// digits. The arguments may be any JSON value, since some cases pass something other than an
// object.
struct CasRefuse {
  const char* nom;
  std::string commande;
  nlohmann::json arguments;
  std::string erreur;
};

// GoogleTest finds this function by argument-dependent lookup; without it, a failure would show
// the parameter as raw bytes.
void PrintTo(const CasRefuse& cas, std::ostream* flux) { *flux << cas.nom; }

class RepartiteurRefus : public testing::TestWithParam<CasRefuse> {};

TEST_P(RepartiteurRefus, RepondParLeTexteExact) {
  const Reponse reponse = repartiteurDEssai().appeler(GetParam().commande, GetParam().arguments);
  EXPECT_FALSE(reponse.reussie);
  EXPECT_EQ(reponse.erreur, GetParam().erreur);
}

// The shape of the arguments is checked even for "version", which declares none. A key that is
// present with the value null counts as a wrong type, not as a missing argument. The last lambda
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cas, RepartiteurRefus,
    testing::Values(
        CasRefuse{"CommandeInconnue", "effacer_tout", nlohmann::json::object(),
                  "commande inconnue : « effacer_tout »"},
        CasRefuse{"ArgumentsTableau", "version", nlohmann::json::array({1}),
                  "version : les arguments doivent former un objet JSON"},
        CasRefuse{"ArgumentsTexte", "plein_ecran", "actif", "plein_ecran : les arguments doivent former un objet JSON"},
        CasRefuse{"ArgumentManquant", "enregistrer", {{"contenu", "{}"}},
                  "enregistrer : argument « horodatage » manquant"},
        CasRefuse{"TexteAttendu", "enregistrer", {{"contenu", 12}, {"horodatage", "2024-05-13_09"}},
                  "enregistrer : l'argument « contenu » doit être un texte"},
        CasRefuse{"BooleenAttendu", "plein_ecran", {{"actif", "oui"}},
                  "plein_ecran : l'argument « actif » doit être un booléen"},
        CasRefuse{"NullNEstPasUnBooleen", "plein_ecran", {{"actif", nullptr}},
                  "plein_ecran : l'argument « actif » doit être un booléen"},
        CasRefuse{"TableauAttendu", "exporter_html_dossier", {{"pages", nlohmann::json::object()}},
                  "exporter_html_dossier : l'argument « pages » doit être un tableau"},
        CasRefuse{"GestionnaireQuiLeve", "panne", nlohmann::json::object(),
                  "panne : erreur interne (index hors limites)"}),
    [](const testing::TestParamInfo<CasRefuse>& cas) { return cas.param.nom; });

// Undeclared keys do not cause a refusal, and null stands for no arguments at all, although an
// array or a string in that place is refused.
TEST(RepartiteurTest, IgnoreLesClesEnTropEtAccepteLAbsenceDArguments) {
  const Repartiteur repartiteur = repartiteurDEssai();
  const Reponse enTrop = repartiteur.appeler(
      "enregistrer", {{"contenu", "texte"}, {"horodatage", "2024-05-13_09"}, {"inattendu", true}});
  ASSERT_TRUE(enTrop.reussie) << enTrop.erreur;
  EXPECT_EQ(enTrop.valeur, "texte");

  const Reponse sansArguments = repartiteur.appeler("version", nullptr);
  ASSERT_TRUE(sansArguments.reussie) << sansArguments.erreur;
  EXPECT_EQ(sansArguments.valeur, "2.1.0");
}

TEST(RepartiteurTest, ConnaitSesCommandesEtCellesQuiOuvrentUnDialogue) {
  const Repartiteur repartiteur = repartiteurDEssai();
  EXPECT_TRUE(repartiteur.existe("version"));
  EXPECT_FALSE(repartiteur.existe("effacer_tout"));
  EXPECT_TRUE(repartiteur.avecDialogue("exporter_html_dossier"));
  EXPECT_FALSE(repartiteur.avecDialogue("enregistrer"));
  // An unknown command gives false here and no error, so the question can be asked before
  // existe().
  EXPECT_FALSE(repartiteur.avecDialogue("effacer_tout"));
}

}  // namespace
}  // namespace tessel
