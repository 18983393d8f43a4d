/*
 * Checks the command dispatcher through a small table of test commands whose handlers return one
 * of their arguments, a constant, or throw. A parameterised test covers refused calls and compares
 * the whole error, code and details together. The plain tests cover input that is tolerated and
 * the questions asked about a command's name. Each test builds its own table, so no state passes
 * from one to the next.
 */
#include "commandes/repartiteur.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessel {
namespace {

// A table with one command of each argument type, and one that always throws.
Repartiteur repartiteurDEssai() {
  Repartiteur repartiteur;
  // Two text arguments, so that a case can leave one out and still supply the other. The handler
  // hands back `contenu`, which shows that the value reached it unchanged.
  repartiteur.ajouter("enregistrer", {{{"contenu", TypeArgument::texte}, {"horodatage", TypeArgument::texte}},
                                      false,
                                      [](const nlohmann::json& a) { return Reponse::resultat(a.at("contenu")); }});
  repartiteur.ajouter("plein_ecran", {{{"actif", TypeArgument::booleen}}, false,
                                      [](const nlohmann::json& a) { return Reponse::resultat(a.at("actif")); }});
  // The one entry whose flag is true, for the dialogue query to tell apart from the others.
  repartiteur.ajouter("exporter_html_dossier",
                      {{{"pages", TypeArgument::tableau}}, true,
                       [](const nlohmann::json& a) { return Reponse::resultat(a.at("pages").size()); }});
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat("2.1.0"); }});
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void, not a `Reponse`.
  repartiteur.ajouter("panne", {{}, false, [](const nlohmann::json&) -> Reponse {
                                  throw std::logic_error("index hors limites");
                                }});
  return repartiteur;
}

struct CasRefuse {
  // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
  // only characters GoogleTest accepts there.
  const char* nom;
  std::string commande;
  nlohmann::json arguments;
  Echec erreur;
};

// GoogleTest finds this function by argument-dependent lookup; without it, a failing parameter
// would be printed as raw bytes.
void PrintTo(const CasRefuse& cas, std::ostream* flux) { *flux << cas.nom; }

class RepartiteurRefus : public testing::TestWithParam<CasRefuse> {};

TEST_P(RepartiteurRefus, RepondParLeTexteExact) {
  const Reponse reponse = repartiteurDEssai().appeler(GetParam().commande, GetParam().arguments);
  EXPECT_FALSE(reponse.reussie);
  EXPECT_EQ(reponse.erreur, GetParam().erreur);
  // `value` falls back to an empty string when the key is missing, so details without the
  // command's name fail the comparison.
  EXPECT_EQ(reponse.erreur.details.value("commande", ""), GetParam().commande);
}

// In the arguments, a braced list of pairs that each begin with a string becomes a JSON object. In
// `ArgumentManquant`, `{{"contenu", "{}"}}` is thus an object with one text member, and the error
// must name the absent `horodatage`.
INSTANTIATE_TEST_SUITE_P(
    Cas, RepartiteurRefus,
    testing::Values(
        CasRefuse{"CommandeInconnue", "effacer_tout", nlohmann::json::object(),
                  Echec{"commande_inconnue"}.avec("commande", "effacer_tout")},
        CasRefuse{"ArgumentsTableau", "version", nlohmann::json::array({1}),
                  Echec{"arguments_invalides"}.avec("commande", "version")},
        CasRefuse{"ArgumentsTexte", "plein_ecran", "actif", Echec{"arguments_invalides"}.avec("commande", "plein_ecran")},
        CasRefuse{"ArgumentManquant", "enregistrer", {{"contenu", "{}"}},
                  Echec{"argument_manquant"}.avec("commande", "enregistrer").avec("argument", "horodatage")},
        CasRefuse{"TexteAttendu", "enregistrer", {{"contenu", 12}, {"horodatage", "2024-05-13_09"}},
                  argumentInvalide("enregistrer", "contenu", "texte")},
        CasRefuse{"BooleenAttendu", "plein_ecran", {{"actif", "oui"}}, argumentInvalide("plein_ecran", "actif", "booleen")},
        CasRefuse{"NullNEstPasUnBooleen", "plein_ecran", {{"actif", nullptr}},
                  argumentInvalide("plein_ecran", "actif", "booleen")},
        CasRefuse{"TableauAttendu", "exporter_html_dossier", {{"pages", nlohmann::json::object()}},
                  argumentInvalide("exporter_html_dossier", "pages", "tableau")},
        CasRefuse{"GestionnaireQuiLeve", "panne", nlohmann::json::object(),
                  Echec{"erreur_interne"}.avec("commande", "panne").avec("erreur", "index hors limites")}),
    [](const testing::TestParamInfo<CasRefuse>& cas) { return cas.param.nom; });

TEST(RepartiteurTest, IgnoreLesClesEnTropEtAccepteLAbsenceDArguments) {
  const Repartiteur repartiteur = repartiteurDEssai();
  const Reponse enTrop = repartiteur.appeler(
      "enregistrer", {{"contenu", "texte"}, {"horodatage", "2024-05-13_09"}, {"inattendu", true}});
  ASSERT_TRUE(enTrop.reussie);
  EXPECT_EQ(enTrop.valeur, "texte");

  // Null stands for no arguments at all, whereas an array given to this same command is refused in
  // `ArgumentsTableau`.
  const Reponse sansArguments = repartiteur.appeler("version", nullptr);
  ASSERT_TRUE(sansArguments.reussie);
  EXPECT_EQ(sansArguments.valeur, "2.1.0");
}

TEST(RepartiteurTest, ConnaitSesCommandesEtCellesQuiOuvrentUnDialogue) {
  const Repartiteur repartiteur = repartiteurDEssai();
  EXPECT_TRUE(repartiteur.existe("version"));
  EXPECT_FALSE(repartiteur.existe("effacer_tout"));
  EXPECT_TRUE(repartiteur.avecDialogue("exporter_html_dossier"));
  EXPECT_FALSE(repartiteur.avecDialogue("enregistrer"));
  // An unknown name answers false, as a command without a dialogue does; only `existe` tells the
  // two apart.
  EXPECT_FALSE(repartiteur.avecDialogue("effacer_tout"));
}

}  // namespace
}  // namespace tessel
