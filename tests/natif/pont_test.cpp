/*
 * Checks the two halves of the bridge: the translation of messages and the scheduling of commands.
 * The first tests follow a call from its JSON, alone or with a text after it, to an Appel or an
 * Echec, then a Reponse back to the exact bytes sent. The others fill a Repartiteur with small
 * handlers and submit calls through an Ordonnanceur, which runs ordinary commands one at a time in
 * call order and dialogs apart. Answers come from other threads, so the tests synchronise on
 * promises and make their final checks once the scheduler is destroyed or stopped.
 */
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
  // The outer parentheses keep the macro from splitting its arguments at the commas inside the
  // braces. A list of pairs that each start with a string builds a JSON object, not an array.
  EXPECT_EQ(std::get<Appel>(appel).arguments, (nlohmann::json{{"contenu", "é"}}));

  // Arguments may be left out: the call is still valid, and they stay null rather than becoming an
  // empty object.
  const auto sansArguments = lireAppel(R"({"commande":"version"})");
  ASSERT_TRUE(std::holds_alternative<Appel>(sansArguments));
  EXPECT_TRUE(std::get<Appel>(sansArguments).arguments.is_null());

  // There are two grounds for refusal, checked in this order: the message must be a JSON object,
  // which cut-off JSON, an array and a bare string are not; then "commande" must be present and be
  // a string, which 3 is not.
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
    // This has to be an ASSERT: std::get throws when the variant holds the other type, so the next
    // line may run only once the type is known.
    ASSERT_TRUE(std::holds_alternative<Echec>(lu)) << message;
    EXPECT_EQ(std::get<Echec>(lu), erreur) << message;
  }
}

TEST(PontMessagesTest, UnMessageTropProfondEstRefuseSansEtreLu) {
  const auto imbrique = [](std::size_t niveaux) {
    return R"({"commande":"version","arguments":{"x":)" + std::string(niveaux, '[') + std::string(niveaux, ']') + "}}";
  };
  // The limit counts the whole message: 30 arrays and the 2 objects around them make 32 levels,
  // which pass, while 31 arrays make 33 and are refused. The failure names the limit, not the
  // depth found, so 31 and 2000000 arrays give the same one.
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
  // The text starts with an escaped quote. A depth count that took it for the end of the text
  // would see the 100 brackets after it as nesting and refuse the message.
  EXPECT_TRUE(std::holds_alternative<Appel>(lireAppel(dansUnTexte)));
}

TEST(PontMessagesTest, EnTexte) {
  const ReponseTexte resultat = enTexte("version", Reponse::resultat("2.1.0"));
  EXPECT_TRUE(resultat.reussie);
  EXPECT_EQ(resultat.texte, "\"2.1.0\"");
  // A result without a value is sent as null, so the text is valid JSON even when a command has
  // nothing to return.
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
  // Parsing must succeed here: the failure that replaces the answer is itself valid JSON and names
  // the command concerned.
  const auto lu = nlohmann::json::parse(illisible.texte);
  EXPECT_EQ(lu.at("code"), "reponse_intransmissible");
  EXPECT_EQ(lu.at("details").at("commande"), "lire_sauvegarde");
  EXPECT_TRUE(lu.at("details").at("erreur").is_string());
  const ReponseTexte remplace = enTexte("x", Reponse::echec(Echec{"lecture_impossible"}.avec("erreur", "d\xe9j\xe0")));
  EXPECT_EQ(remplace.texte, "{\"code\":\"lecture_impossible\",\"details\":{\"erreur\":\"d\uFFFDj\uFFFD\"}}");
}

// The text sent beside a message becomes the argument "contenu", as it would
// have been inside the arguments; anything but UTF-8 is refused as the JSON
// reader refuses it.
TEST(PontMessagesTest, JoindreContenu) {
  const std::string texte("{\"a\": \"é\\u0000\"}\n\0fin", 20);
  auto appel = std::get<Appel>(lireAppel(R"({"commande":"enregistrer","arguments":{"horodatage":"2024-05-13_09"}})"));
  // std::nullopt means success: the function changes the call in place and returns an Echec only
  // when it refuses.
  EXPECT_EQ(joindreContenu(appel, texte), std::nullopt);
  EXPECT_EQ(appel.arguments, (nlohmann::json{{"horodatage", "2024-05-13_09"}, {"contenu", texte}}));

  // Null arguments are accepted and become an object holding just "contenu"; arguments of another
  // kind, such as the array below, are refused.
  auto sansArguments = std::get<Appel>(lireAppel(R"({"commande":"ecrire_preferences"})"));
  EXPECT_EQ(joindreContenu(sansArguments, "{}"), std::nullopt);
  EXPECT_EQ(sansArguments.arguments, (nlohmann::json{{"contenu", "{}"}}));

  const std::pair<std::string_view, std::string> refus[] = {
      {R"({"commande":"enregistrer","arguments":{}})", "caf\xe9"},
      {R"({"commande":"enregistrer","arguments":{}})", "\xed\xa0\x80"},  // a surrogate written as UTF-8
      {R"({"commande":"enregistrer","arguments":[1]})", "texte"},
  };
  // This loop only checks that there is a refusal; the two cases after it pin down the exact
  // failure, one for the text's encoding and one for arguments that are not an object.
  for (const auto& [message, octets] : refus) {
    auto refuse = std::get<Appel>(lireAppel(message));
    EXPECT_TRUE(joindreContenu(refuse, octets).has_value()) << message << " " << octets;
  }
  auto nonUtf8 = std::get<Appel>(lireAppel(R"({"commande":"enregistrer","arguments":{}})"));
  EXPECT_EQ(joindreContenu(nonUtf8, "caf\xe9"), Echec{"message_illisible"}.avec("attendu", "texte"));
  auto sansObjet = std::get<Appel>(lireAppel(R"({"commande":"enregistrer","arguments":[1]})"));
  EXPECT_EQ(joindreContenu(sansObjet, "texte"), Echec{"arguments_invalides"}.avec("commande", "enregistrer"));
}

// An object result's "contenu" travels beside its JSON, null in its place
// among the keys; the result's other texts stay in the JSON.
TEST(PontMessagesTest, EnTexteAvecContenu) {
  // Eleven bytes, the last a NUL: it must still be there in the text that travels beside the JSON,
  // where neither the line break nor the quotes are escaped.
  const std::string texte("ligne\n\"é\"\0", 11);
  const ReponseTexte ouverture = enTexte(
      "ouvrir", Reponse::resultat({{"nom", "Équipe.tessel"}, {"contenu", texte}, {"verrou", nullptr}}));
  EXPECT_TRUE(ouverture.reussie);
  EXPECT_EQ(ouverture.texte, R"({"nom":"Équipe.tessel","contenu":null,"verrou":null})");
  EXPECT_EQ(ouverture.contenu, texte);

  // Only a text is moved out of the JSON. A number under the same key stays in place, and a result
  // that is not an object has nothing to move.
  const ReponseTexte sansTexte = enTexte("essai", Reponse::resultat({{"contenu", 3}}));
  EXPECT_EQ(sansTexte.texte, R"({"contenu":3})");
  EXPECT_EQ(sansTexte.contenu, std::nullopt);
  EXPECT_EQ(enTexte("version", Reponse::resultat("2.1.0")).contenu, std::nullopt);

  // Travelling outside the JSON does not exempt the text from being UTF-8: the whole answer turns
  // into a failure, and no part of the text is sent with it.
  const ReponseTexte illisible =
      enTexte("importer_csv", Reponse::resultat({{"nom", "a.csv"}, {"contenu", std::string("caf\xe9")}}));
  EXPECT_FALSE(illisible.reussie);
  const auto lu = nlohmann::json::parse(illisible.texte);
  EXPECT_EQ(lu.at("code"), "reponse_intransmissible");
  EXPECT_EQ(lu.at("details").at("commande"), "importer_csv");
  EXPECT_EQ(illisible.contenu, std::nullopt);
}

// On the bridge's channel a body is the message's JSON, then a NUL and the
// text when one travels beside it: the first NUL ends the JSON, and the text
// keeps every byte after it, NULs included.
TEST(PontMessagesTest, CorpsDAppelEtDeReponse) {
  // Sixteen bytes chosen to be altered by careless handling: a byte order mark at the start, then
  // two NULs in a row before the last three letters.
  const std::string texte("\xEF\xBB\xBF{\"a\": 1}\0\0fin", 16);
  // The separator is built by count because a "\\0" literal, read as a C string, is empty and
  // would add nothing.
  const auto appel = lireCorpsAppel(R"({"commande":"enregistrer","arguments":{"horodatage":"2024-05-13_09"}})" +
                                    std::string(1, '\0') + texte);
  ASSERT_TRUE(std::holds_alternative<Appel>(appel));
  EXPECT_EQ(std::get<Appel>(appel).commande, "enregistrer");
  EXPECT_EQ(std::get<Appel>(appel).arguments, (nlohmann::json{{"horodatage", "2024-05-13_09"}, {"contenu", texte}}));

  const auto seul = lireCorpsAppel(R"({"commande":"version"})");
  ASSERT_TRUE(std::holds_alternative<Appel>(seul));
  EXPECT_TRUE(std::get<Appel>(seul).arguments.is_null());

  // An empty body and one that starts with the NUL both leave an empty JSON part, hence the same
  // refusal. In the last two the JSON is readable and it is the joining of the text that fails,
  // with the failures joindreContenu gives.
  const std::pair<std::string, Echec> refus[] = {
      {"", Echec{"message_illisible"}.avec("attendu", "objet")},
      {std::string("\0texte", 6), Echec{"message_illisible"}.avec("attendu", "objet")},
      {R"({"commande":"enregistrer","arguments":{}})" + std::string(1, '\0') + "caf\xe9",
       Echec{"message_illisible"}.avec("attendu", "texte")},
      {R"({"commande":"enregistrer","arguments":[1]})" + std::string(1, '\0') + "texte",
       Echec{"arguments_invalides"}.avec("commande", "enregistrer")},
  };
  for (const auto& [corps, echec] : refus) {
    const auto lu = lireCorpsAppel(corps);
    ASSERT_TRUE(std::holds_alternative<Echec>(lu)) << corps;
    EXPECT_EQ(std::get<Echec>(lu), echec) << corps;
  }

  // The NUL is written only when a text goes with the answer; a plain result or a failure is its
  // JSON and nothing more. With a text, the null left under "contenu" keeps the key's place.
  EXPECT_EQ(corpsReponse(enTexte("version", Reponse::resultat("2.1.0"))), "\"2.1.0\"");
  EXPECT_EQ(corpsReponse(enTexte("ouvrir", Reponse::resultat({{"nom", "a.tessel"}, {"contenu", texte}}))),
            R"({"nom":"a.tessel","contenu":null})" + std::string(1, '\0') + texte);
  EXPECT_EQ(corpsReponse(enTexte("x", Reponse::echec(Echec{"aucun_fichier_ouvert"}))),
            R"({"code":"aucun_fichier_ouvert","details":{}})");
}

// Collects the answers, which arrive from the worker threads.
class Reponses {
 public:
  // Returns a callback that records the answer as label=JSON, for example ouvrir="choisi". It
  // keeps a pointer to this object, so the collector must outlive the scheduler; the tests declare
  // it first for that reason.
  Ordonnanceur::Repondre pour(std::string etiquette) {
    return [this, etiquette](Reponse reponse) {
      std::lock_guard garde(mutex_);
      recues_.push_back(etiquette + "=" + (reponse.reussie ? reponse.valeur : reponse.erreur.enJson()).dump());
    };
  }
  // Returns a copy made under the lock, so a caller can sort or compare it while answers are still
  // arriving.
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
  // The boolean says whether the command opens a dialog. With false it runs on the single command
  // thread, which is why the handler can fill the vector without a lock.
  repartiteur.ajouter("ecrire", {{}, false, [&executions](const nlohmann::json& a) {
                                   executions.push_back(a.at("n").get<int>());
                                   return Reponse::resultat(a.at("n"));
                                 }});
  Reponses reponses;
  {
    Ordonnanceur ordonnanceur(repartiteur);
    for (int n = 0; n < 50; ++n) ordonnanceur.soumettre({"ecrire", {{"n", n}}}, reponses.pour("e"));
    std::promise<void> fin;
    // The 51st call signals instead of recording. As calls are answered in order, its answer means
    // the 50 before it have been given, so none is still queued when the scheduler is destroyed.
    // This is also why 50 answers are expected for 51 executions.
    ordonnanceur.soumettre({"ecrire", {{"n", 50}}}, [&fin](Reponse) { fin.set_value(); });
    fin.get_future().wait();
  }
  std::vector<int> attendues(51);
  for (int n = 0; n <= 50; ++n) attendues[n] = n;
  EXPECT_EQ(executions, attendues);
  EXPECT_EQ(reponses.recues().size(), 50u);
}

// A command's follow-up runs once its answer is sent, and the command thread
// runs it before the next command: that one never sees the work undone. A
// direct call of the dispatcher runs it before returning.
TEST(OrdonnanceurTest, LaSuiteDUneCommandeVientApresSaReponseEtAvantLaCommandeSuivante) {
  std::mutex mutex;
  std::vector<std::string> journal;
  const auto noter = [&](std::string quoi) {
    std::lock_guard garde(mutex);
    journal.push_back(std::move(quoi));
  };
  Repartiteur repartiteur;
  repartiteur.ajouter("ecrire", {{}, false, [&](const nlohmann::json& a) {
                                   const int n = a.at("n").get<int>();
                                   noter("commande " + std::to_string(n));
                                   // The follow-up holds a reference to the arguments, not a copy,
                                   // so it is valid only if the caller keeps them alive until it
                                   // has run.
                                   Reponse reponse = Reponse::resultat(n);
                                   // The call's arguments are still there.
                                   reponse.ensuite = [&noter, &a] { noter("suite " + a.at("n").dump()); };
                                   return reponse;
                                 }});
  {
    Ordonnanceur ordonnanceur(repartiteur);
    std::promise<void> fin;
    for (int n = 1; n <= 3; ++n) {
      ordonnanceur.soumettre({"ecrire", {{"n", n}}}, [&, n](Reponse) {
        noter("réponse " + std::to_string(n));
        // The signal comes from the third answer, before the third follow-up runs. The journal is
        // complete only after the scheduler's scope ends, so it must not be read before then.
        if (n == 3) fin.set_value();
      });
    }
    fin.get_future().wait();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"commande 1", "réponse 1", "suite 1", "commande 2", "réponse 2",
                                               "suite 2", "commande 3", "réponse 3", "suite 3"}));

  journal.clear();
  const Reponse directe = repartiteur.appeler("ecrire", {{"n", 4}});
  EXPECT_EQ(journal, (std::vector<std::string>{"commande 4", "suite 4"}));
  // The answer comes back without its follow-up, which has already run, so the caller cannot run
  // it a second time.
  EXPECT_FALSE(directe.ensuite);
}

TEST(OrdonnanceurTest, UnDialogueOuvertNeBloquePasLesAutresCommandes) {
  Repartiteur repartiteur;
  std::promise<void> utilisateur;
  // A shared future can be copied into the handler; a plain one could only be moved.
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
      // Recorded before the signal, so that the answer is in the list once the wait below returns.
      reponses.pour("ouvrir")(std::move(r));
      dialogueFini.set_value();
    });
    ordonnanceur.soumettre({"choisir", nullptr}, reponses.pour("choisir"));
    // The dialog can end only after "choisir" has started. Waiting for it therefore also ensures
    // that "choisir" is no longer queued, where closing the scheduler would refuse it; its answer
    // may still be on its way until the scope ends.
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
  // The return type is spelled out because a body that only throws would be deduced as returning
  // void.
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
    // Serves as a marker: queued behind "panne", it is answered after it, so the first two answers
    // are in by then. The dialog's answer is not covered by this wait.
    ordonnanceur.soumettre({"inconnue", nullptr}, [&fin](Reponse) { fin.set_value(); });
    fin.get_future().wait();
  }  // joins the dialog thread
  auto recues = reponses.recues();
  // The dialog answers from its own thread, so arrival order is not fixed; sorting by label makes
  // the comparison stable.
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
  // "lente" must be running before the stop is asked for: still queued, it would be refused like
  // the next call instead of finishing.
  commence.get_future().wait();
  ordonnanceur.soumettre({"version", nullptr}, reponses.pour("en_attente"));
  // Stopping happens on another thread because this one has yet to release "lente": if arreter
  // waits for the running command, calling it here would never return.
  std::thread arret([&ordonnanceur] { ordonnanceur.arreter(); });
  // The queued call is refused at once, while the running one still runs.
  while (reponses.recues().empty()) std::this_thread::yield();
  relache.set_value();
  arret.join();
  // Nothing waits between this call and the check, so a call made after the stop has to be refused
  // before soumettre returns. Likewise, the answer of "lente" must be recorded by the time arreter
  // has returned.
  ordonnanceur.soumettre({"version", nullptr}, reponses.pour("apres"));
  const std::string refus = R"({"code":"fermeture_en_cours","details":{"commande":"version"}})";
  EXPECT_EQ(reponses.recues(), (std::vector<std::string>{"en_attente=" + refus, "lente=\"finie\"", "apres=" + refus}));
}

}  // namespace
}  // namespace tessel
