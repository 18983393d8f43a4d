#include "pont/messages.hpp"
#include "pont/ordonnanceur.hpp"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessel {
namespace {

TEST(PontMessagesTest, LireAppel) {
  const auto appel = lireAppel(R"({"commande":"enregistrer","arguments":{"contenu":"é"}})");
  ASSERT_TRUE(std::holds_alternative<Appel>(appel));
  EXPECT_EQ(std::get<Appel>(appel).commande, "enregistrer");
  EXPECT_EQ(std::get<Appel>(appel).arguments, (nlohmann::json{{"contenu", "é"}}));

  const auto sansArguments = lireAppel(R"({"commande":"version"})");
  ASSERT_TRUE(std::holds_alternative<Appel>(sansArguments));
  EXPECT_TRUE(std::get<Appel>(sansArguments).arguments.is_null());

  const Echec objetAttendu = Echec{"message_illisible"}.avec("attendu", "objet");
  const Echec commandeAttendue = Echec{"message_illisible"}.avec("attendu", "commande");
  const std::pair<std::string_view, Echec> refus[] = {
      {"{\"commande\":", objetAttendu},
      {"[\"version\"]", objetAttendu},
      {"\"version\"", objetAttendu},
      {"{\"arguments\":{}}", commandeAttendue},
      {"{\"commande\":3}", commandeAttendue},
  };
  for (const auto& [message, erreur] : refus) {
    const auto lu = lireAppel(message);
    ASSERT_TRUE(std::holds_alternative<Echec>(lu)) << message;
    EXPECT_EQ(std::get<Echec>(lu), erreur) << message;
  }
}

TEST(PontMessagesTest, UnMessageTropProfondEstRefuseSansEtreLu) {
  const auto imbrique = [](std::size_t niveaux) {
    return R"({"commande":"version","arguments":{"x":)" + std::string(niveaux, '[') + std::string(niveaux, ']') + "}}";
  };
  const Echec refus = Echec{"message_trop_profond"}.avec("maximum", 32);
  // The envelope and the arguments' object are two levels.
  EXPECT_TRUE(std::holds_alternative<Appel>(lireAppel(imbrique(30))));
  for (const std::size_t niveaux : {31u, 50000u, 2000000u}) {
    const auto lu = lireAppel(imbrique(niveaux));
    ASSERT_TRUE(std::holds_alternative<Echec>(lu)) << niveaux;
    EXPECT_EQ(std::get<Echec>(lu), refus);
  }
  // Brackets inside texts, escaped quotes included, are not nesting.
  const std::string dansUnTexte = R"({"commande":"version","arguments":{"x":"\")" + std::string(100, '[') + "\"}}";
  EXPECT_TRUE(std::holds_alternative<Appel>(lireAppel(dansUnTexte)));
}

TEST(PontMessagesTest, EnTexte) {
  const ReponseTexte resultat = enTexte("version", Reponse::resultat("2.1.0"));
  EXPECT_TRUE(resultat.reussie);
  EXPECT_EQ(resultat.texte, "\"2.1.0\"");
  EXPECT_EQ(enTexte("quitter", Reponse::resultat()).texte, "null");

  // A failure travels as its code and details, in this order.
  const ReponseTexte echec =
      enTexte("enregistrer", Reponse::echec(Echec{"lecture_impossible"}.avec("chemin", "/p/é.tessel").avec("erreur", "E")));
  EXPECT_FALSE(echec.reussie);
  EXPECT_EQ(echec.texte, R"({"code":"lecture_impossible","details":{"chemin":"/p/é.tessel","erreur":"E"}})");
  EXPECT_EQ(enTexte("x", Reponse::echec(Echec{"aucun_fichier_ouvert"})).texte,
            R"({"code":"aucun_fichier_ouvert","details":{}})");

  // A text read from a file that is not UTF-8 cannot travel as JSON: the call
  // still gets an answer, and so does a failure whose detail is not UTF-8
  // (a system message in another encoding), its bytes replaced.
  const ReponseTexte illisible = enTexte("lire_sauvegarde", Reponse::resultat(std::string("caf\xe9")));
  EXPECT_FALSE(illisible.reussie);
  const auto lu = nlohmann::json::parse(illisible.texte);
  EXPECT_EQ(lu.at("code"), "reponse_intransmissible");
  EXPECT_EQ(lu.at("details").at("commande"), "lire_sauvegarde");
  EXPECT_TRUE(lu.at("details").at("erreur").is_string());
  const ReponseTexte remplace = enTexte("x", Reponse::echec(Echec{"lecture_impossible"}.avec("erreur", "d\xe9j\xe0")));
  EXPECT_EQ(remplace.texte, "{\"code\":\"lecture_impossible\",\"details\":{\"erreur\":\"d\uFFFDj\uFFFD\"}}");
}

// Collects the answers, which arrive from the worker threads.
class Reponses {
 public:
  Ordonnanceur::Repondre pour(std::string etiquette) {
    return [this, etiquette](Reponse reponse) {
      std::lock_guard garde(mutex_);
      recues_.push_back(etiquette + "=" + (reponse.reussie ? reponse.valeur : reponse.erreur.enJson()).dump());
    };
  }
  std::vector<std::string> recues() {
    std::lock_guard garde(mutex_);
    return recues_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> recues_;
};

TEST(OrdonnanceurTest, LesCommandesSansDialogueSuiventLOrdreDesAppels) {
  Repartiteur repartiteur;
  std::vector<int> executions;  // touched only by the command thread
  repartiteur.ajouter("ecrire", {{}, false, [&executions](const nlohmann::json& a) {
                                   executions.push_back(a.at("n").get<int>());
                                   return Reponse::resultat(a.at("n"));
                                 }});
  Reponses reponses;
  {
    Ordonnanceur ordonnanceur(repartiteur);
    for (int n = 0; n < 50; ++n) ordonnanceur.soumettre({"ecrire", {{"n", n}}}, reponses.pour("e"));
    std::promise<void> fin;
    ordonnanceur.soumettre({"ecrire", {{"n", 50}}}, [&fin](Reponse) { fin.set_value(); });
    fin.get_future().wait();
  }
  std::vector<int> attendues(51);
  for (int n = 0; n <= 50; ++n) attendues[n] = n;
  EXPECT_EQ(executions, attendues);
  EXPECT_EQ(reponses.recues().size(), 50u);
}

TEST(OrdonnanceurTest, UnDialogueOuvertNeBloquePasLesAutresCommandes) {
  Repartiteur repartiteur;
  std::promise<void> utilisateur;
  std::shared_future<void> choix = utilisateur.get_future().share();
  // The dialog waits for a choice that only the next, ordinary command makes:
  // run on the command thread, it would wait for ever.
  repartiteur.ajouter("ouvrir", {{}, true, [choix](const nlohmann::json&) {
                                   choix.wait();
                                   return Reponse::resultat("choisi");
                                 }});
  repartiteur.ajouter("choisir", {{}, false, [&utilisateur](const nlohmann::json&) {
                                    utilisateur.set_value();
                                    return Reponse::resultat();
                                  }});
  Reponses reponses;
  std::promise<void> dialogueFini;
  {
    Ordonnanceur ordonnanceur(repartiteur);
    ordonnanceur.soumettre({"ouvrir", nullptr}, [&](Reponse r) {
      reponses.pour("ouvrir")(std::move(r));
      dialogueFini.set_value();
    });
    ordonnanceur.soumettre({"choisir", nullptr}, reponses.pour("choisir"));
    dialogueFini.get_future().wait();
  }
  // The two answers come from two threads: "choisir" releases the dialog
  // before its own answer is sent, so either may arrive first.
  auto recues = reponses.recues();
  std::sort(recues.begin(), recues.end());
  EXPECT_EQ(recues, (std::vector<std::string>{"choisir=null", "ouvrir=\"choisi\""}));
}

TEST(OrdonnanceurTest, ChaqueAppelRecoitUneReponseMemeEnEchec) {
  Repartiteur repartiteur;
  repartiteur.ajouter("panne", {{}, false, [](const nlohmann::json&) -> Reponse { throw std::runtime_error("x"); }});
  repartiteur.ajouter("panne_dialogue",
                      {{}, true, [](const nlohmann::json&) -> Reponse { throw std::runtime_error("y"); }});
  Reponses reponses;
  {
    Ordonnanceur ordonnanceur(repartiteur);
    ordonnanceur.soumettre({"inconnue", nullptr}, reponses.pour("a"));
    ordonnanceur.soumettre({"panne", nullptr}, reponses.pour("b"));
    ordonnanceur.soumettre({"panne_dialogue", nullptr}, reponses.pour("c"));
    std::promise<void> fin;
    ordonnanceur.soumettre({"inconnue", nullptr}, [&fin](Reponse) { fin.set_value(); });
    fin.get_future().wait();
  }  // joins the dialog thread
  auto recues = reponses.recues();
  std::sort(recues.begin(), recues.end());
  EXPECT_EQ(recues, (std::vector<std::string>{
                        R"(a={"code":"commande_inconnue","details":{"commande":"inconnue"}})",
                        R"(b={"code":"erreur_interne","details":{"commande":"panne","erreur":"x"}})",
                        R"(c={"code":"erreur_interne","details":{"commande":"panne_dialogue","erreur":"y"}})"}));
}

TEST(OrdonnanceurTest, ALArretLesAppelsEnAttenteSontRefusesEtLesSuivantsAussi) {
  Repartiteur repartiteur;
  std::promise<void> commence;
  std::promise<void> relache;
  std::shared_future<void> attente = relache.get_future().share();
  repartiteur.ajouter("lente", {{}, false, [&commence, attente](const nlohmann::json&) {
                                  commence.set_value();
                                  attente.wait();
                                  return Reponse::resultat("finie");
                                }});
  repartiteur.ajouter("version", {{}, false, [](const nlohmann::json&) { return Reponse::resultat("2.1.0"); }});
  Reponses reponses;
  Ordonnanceur ordonnanceur(repartiteur);
  ordonnanceur.soumettre({"lente", nullptr}, reponses.pour("lente"));
  commence.get_future().wait();
  ordonnanceur.soumettre({"version", nullptr}, reponses.pour("en_attente"));
  std::thread arret([&ordonnanceur] { ordonnanceur.arreter(); });
  // The queued call is refused at once, while the running one still runs.
  while (reponses.recues().empty()) std::this_thread::yield();
  relache.set_value();
  arret.join();
  ordonnanceur.soumettre({"version", nullptr}, reponses.pour("apres"));
  const std::string refus = R"({"code":"fermeture_en_cours","details":{"commande":"version"}})";
  EXPECT_EQ(reponses.recues(), (std::vector<std::string>{"en_attente=" + refus, "lente=\"finie\"", "apres=" + refus}));
}

}  // namespace
}  // namespace tessel
