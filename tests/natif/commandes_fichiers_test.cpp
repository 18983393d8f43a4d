/*
 * Drives the planning commands (open, confirm, save, save as, reread, reopen) through a
 * `Repartiteur`, on real files in a temporary folder, with scripted dialogs and a fake window. The
 * path under test has two steps: an opening leaves its path in `etat.ouverture_en_attente`, then
 * `confirmer_ouverture` makes it `etat.fichier_courant`, with a lock file beside it. Saves then go
 * to that current file, after a comparison of the text on disk with the text last known. Results
 * are read on three sides: the reply, the shared `Etat`, and the folder itself. System failures
 * come from a `Systeme` put in place by `SubstitutionSysteme` for the length of a scope, so its
 * position among the other statements matters.
 */
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/empreinte.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/verrous.hpp"
#include "fenetre_factice.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <glib.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::echoueAvec;
using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;
using essais_fichiers::PanneAuRang;
using essais_fichiers::reussitAvec;
using nlohmann::json;

// The first two differ by the step that is missing: a save without a current file gets
// `aucun_fichier_ouvert`, a confirmation without a pending opening gets `aucune_ouverture`.
const Echec AUCUN_FICHIER{"aucun_fichier_ouvert"};
const Echec AUCUNE_OUVERTURE{"aucune_ouverture"};
// 20 × 1024 × 1024 = 20971520 bytes. The tests send 20971521, a single byte more, so an error of
// one in the comparison would show.
const Echec TROP_VOLUMINEUX = Echec{"contenu_trop_volumineux"}.avec("limite", 20971520);

// "This save was refused because the file holds `surDisque`."
::testing::AssertionResult refuseCarModifie(const Reponse& reponse, const std::string& surDisque) {
  // The refusal carries the other text as well as its digest, so the caller can merge, then send
  // that same digest back as `remplace` to say which text it replaces.
  return echoueAvec(reponse,
                    Echec{"modifie_ailleurs"}.avec("contenu", surDisque).avec("empreinte", enHexadecimal(sha256(surDisque))));
}

// The result of an opening: the file's name and text, and what the host saw
// around it (another instance's lock, a lock that is no file, a read-only
// file), with no other holder.
nlohmann::ordered_json ouverture(const std::string& nom, const std::string& contenu, json verrou = nullptr,
                                 json irregulier = nullptr, bool lectureSeule = false) {
  // With the defaults, both lock fields are null and `verrous` is an empty array, not null. A test
  // that passes just a name and a text therefore also expects that no other holder was found.
  return {{"nom", nom},
          {"contenu", contenu},
          {"verrou", verrou},
          {"verrou_irregulier", irregulier},
          {"lecture_seule", lectureSeule},
          {"verrous", nlohmann::ordered_json::array()}};
}

// Moves the modification time of `chemin` by `decalage`, as a sync service or
// `touch` would.
void decalerDate(const std::filesystem::path& chemin, std::chrono::seconds decalage) {
  // The shift starts from the file's present time, not from now: a negative value makes it older,
  // as the -30 hours given to a lock below. The bytes stay the same, so this separates a new date
  // from a new text.
  std::filesystem::last_write_time(chemin, std::filesystem::last_write_time(chemin) + decalage);
}

// GoogleTest builds a new fixture for each test, so state, dialogs and commands start afresh. The
// registered commands work on this very `etat`: tests set its fields directly to prepare a case,
// and read them to see what a command left.
class CommandesFichiersTest : public essais_fichiers::DossierTemporaire {
 protected:
  // The body runs once the members are built, so the commands are registered on complete objects.
  // The planning folder is created here because some tests list it, or create a named pipe in it,
  // before any planning is written.
  CommandesFichiersTest() {
    enregistrerCommandesFichiers(repartiteur, etat, dialogues, fenetre);
    std::filesystem::create_directories(plannings());
  }

  std::filesystem::path plannings() const { return racine() / "Plannings"; }
  // The accented name takes non-ASCII text through the replies, the lock's name, the backup names
  // and the remembered paths.
  std::filesystem::path planning() const { return plannings() / "Équipe.tessel"; }
  // The path is taken by value, so appending changes a copy. The suffix goes after the extension:
  // `Équipe.tessel` gives `Équipe.tessel.verrou`, whereas replacing the extension would give
  // `Équipe.verrou`.
  static std::filesystem::path verrouDe(std::filesystem::path p) { return p += ".verrou"; }

  Reponse appeler(const std::string& commande, const json& arguments = nullptr) {
    return repartiteur.appeler(commande, arguments);
  }
  // The answer is queued before the call because the command asks for it while it runs. A success
  // leaves a pending opening and nothing more; `confirmer` has to follow for the file to become
  // the current one.
  Reponse ouvrir(const std::filesystem::path& chemin) {
    dialogues.repondre(chemin);
    return appeler("ouvrir");
  }
  // With `demonstration` true the pending file is not adopted: no current file and no lock result
  // from it.
  Reponse confirmer(bool demonstration = false) {
    return appeler("confirmer_ouverture", {{"demonstration", demonstration}});
  }
  // The timestamp names the backup copies, down to the hour. The default serves the tests where
  // the copies' names do not matter.
  Reponse enregistrer(const std::string& contenu, const std::string& horodatage = "2024-05-13_09") {
    return appeler("enregistrer", {{"contenu", contenu}, {"horodatage", horodatage}});
  }
  // `remplace` is taken as JSON rather than as a string so that a test can also pass null, which
  // counts as not given, or a number, which must be refused.
  Reponse enregistrerEnRemplacant(const std::string& contenu, const json& remplace) {
    return appeler("enregistrer", {{"contenu", contenu}, {"horodatage", "2024-05-13_09"}, {"remplace", remplace}});
  }
  // No value in `choix` stands for a dialog that was cancelled; the command then replies with
  // success and null.
  Reponse enregistrerSous(const std::optional<std::filesystem::path>& choix, const std::string& contenu,
                          const std::string& nomPropose = "Équipe") {
    dialogues.repondre(choix);
    return appeler("enregistrer_sous", {{"contenu", contenu}, {"nomPropose", nomPropose}});
  }
  // Opens and adopts `chemin` as the current file.
  void adopter(const std::filesystem::path& chemin) {
    // A failed ASSERT leaves this helper, not the test that called it: the failure is recorded but
    // the test goes on, so later failures in the same test may just follow from this one.
    ASSERT_TRUE(ouvrir(chemin).reussie);
    ASSERT_TRUE(reussitAvec(confirmer(), nullptr));
  }
  // The remembered paths are whole text files in the configuration folder. They are compared byte
  // for byte, so a final newline added by the writer would fail the tests.
  std::string memoire(const char* nom) const { return lireFichier(configuration() / nom); }

  Etat etat;
  DialoguesScriptes dialogues;
  essais_fichiers::FenetreFactice fenetre;
  // Declared last, hence destroyed first: the commands it holds work on the state, the dialogs and
  // the window above, which must outlive it.
  Repartiteur repartiteur;
};

TEST_F(CommandesFichiersTest, OuvrirPuisConfirmerAdopteLeFichier) {
  ecrireFichier(planning(), "{\"format\":\"tessel\"}");
  EXPECT_TRUE(reussitAvec(ouvrir(planning()), ouverture("Équipe.tessel", "{\"format\":\"tessel\"}")));
  const auto demande = dialogues.demandes().at(0);
  EXPECT_EQ(demande.sorte, DialoguesScriptes::Sorte::ouvrir);
  EXPECT_EQ(demande.dialogue.textes.titre, "Ouvrir un planning");
  EXPECT_EQ(demande.dialogue.filtre.nom, "Plannings Tessel' (*.tessel)");
  EXPECT_EQ(demande.dialogue.filtre.extensions, std::vector<std::string>{"tessel"});
  // Opening only reads: no lock, no memory, no current file yet.
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_EQ(etat.ouverture_en_attente, planning());

  EXPECT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_EQ(etat.fichier_courant, planning());
  EXPECT_FALSE(etat.ouverture_en_attente);
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), plannings().string());

  // The next dialog starts in the remembered planning folder.
  dialogues.repondre(std::nullopt);
  EXPECT_TRUE(reussitAvec(appeler("ouvrir"), nullptr));
  EXPECT_EQ(dialogues.demandes().at(1).dossierDepart, plannings());
  EXPECT_EQ(etat.fichier_courant, planning());
}

// The digest of the text read is computed after `ouvrir` has answered, on
// the dialog's thread, while the page checks the text: a confirmation that
// comes first waits for it, so that the file adopted is known by its content.
// Then a file that only got a new time is still taken for the one read.
TEST_F(CommandesFichiersTest, LaConfirmationAttendLEmpreinteDuTexteLu) {
  ecrireFichier(planning(), "texte lu");
  dialogues.repondre(planning());
  // `executer` hands back the follow-up work in `ensuite` instead of running it, so the test
  // chooses the moment when the digest becomes available.
  Reponse ouverture = repartiteur.executer("ouvrir", json::object());
  ASSERT_TRUE(ouverture.reussie);
  ASSERT_TRUE(ouverture.ensuite);
  // On another thread because the confirmation is expected to block until `ensuite` has run below.
  // Called directly here, it would never let the test reach that line.
  auto confirmation = std::async(std::launch::async, [this] { return confirmer(); });
  // Time for a confirmation that would not wait to go ahead.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ouverture.ensuite();
  EXPECT_TRUE(reussitAvec(confirmation.get(), nullptr));
  // The date now differs from the one noted at the opening, so size and time no longer settle the
  // question. The save succeeds if the digest awaited by the confirmation was kept and matches the
  // bytes on disk.
  decalerDate(planning(), std::chrono::seconds(10));
  EXPECT_TRUE(reussitAvec(enregistrer("nouveau"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "nouveau");
}

// A pending opening serves once. Confirming uses it up, so a second confirmation finds nothing;
// abandoning clears it without adopting, and may be repeated with nothing pending.
TEST_F(CommandesFichiersTest, ConfirmerSansOuvertureEnCours) {
  EXPECT_TRUE(echoueAvec(confirmer(), AUCUNE_OUVERTURE));
  ecrireFichier(planning(), "{}");
  adopter(planning());
  EXPECT_TRUE(echoueAvec(confirmer(), AUCUNE_OUVERTURE));  // twice in a row
  ASSERT_TRUE(ouvrir(planning()).reussie);
  EXPECT_TRUE(reussitAvec(appeler("abandonner_ouverture"), nullptr));
  EXPECT_TRUE(echoueAvec(confirmer(), AUCUNE_OUVERTURE));
  EXPECT_TRUE(reussitAvec(appeler("abandonner_ouverture"), nullptr));  // cannot fail
}

// A cancelled dialog is not an error: the reply is a success whose value is null, and no pending
// opening is left for a later confirmation to adopt.
TEST_F(CommandesFichiersTest, OuvrirAnnuleNeChangeRien) {
  dialogues.repondre(std::nullopt);
  EXPECT_TRUE(reussitAvec(appeler("ouvrir"), nullptr));
  EXPECT_FALSE(etat.ouverture_en_attente);
  EXPECT_TRUE(echoueAvec(confirmer(), AUCUNE_OUVERTURE));
}

TEST_F(CommandesFichiersTest, VerrouRapporteALOuverture) {
  struct Cas {
    const char* nom;
    std::optional<std::string> verrou;
    json attendu;
  };
  // Three different outcomes: another holder's text is reported as it stands, a blank lock becomes
  // an empty string because a lock exists but names nobody, and null means that nobody else holds
  // the file. Our own identity falls in the last group, as if there were no lock.
  const Cas cas[] = {
      {"autre instance", "marie@poste-2 (processus 4242)", "marie@poste-2 (processus 4242)"},
      {"verrou blanc", "  \n", ""},
      {"notre propre verrou", identiteVerrou(), nullptr},
      {"aucun verrou", std::nullopt, nullptr},
  };
  ecrireFichier(planning(), "{}");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Clears the lock of the case before. Without this, the last case, which expects no lock,
    // would find the one written for our own identity.
    std::filesystem::remove(verrouDe(planning()));
    if (c.verrou) ecrireFichier(verrouDe(planning()), *c.verrou);
    const Reponse reponse = ouvrir(planning());
    ASSERT_TRUE(reponse.reussie) << reponse.erreur.enJson().dump();
    EXPECT_EQ(reponse.valeur.at("verrou"), c.attendu);
    if (c.verrou) {
      EXPECT_EQ(lireFichier(verrouDe(planning())), *c.verrou);  // only read
    }
  }
  // Adopting anyway overwrites another instance's lock with ours.
  ecrireFichier(verrouDe(planning()), "marie@poste-2 (processus 4242)");
  adopter(planning());
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
}

TEST_F(CommandesFichiersTest, LesDetenteursDisentLeurPosteEtLAgeDeLeurVerrou) {
  // Read at run time so that the second lock belongs to this computer wherever the test runs;
  // `cePoste` is true for it and false for `poste-2`.
  const std::string ici = g_get_host_name();
  ecrireFichier(planning(), "{}");
  ecrireFichier(verrouDe(planning()), "marie@poste-2 (processus 4242)");
  decalerDate(verrouDe(planning()), -std::chrono::hours(30));
  // The name a sync service may give to a conflicting lock: the mention goes between the
  // planning's full name and `.verrou`. Such a copy must count as one more holder of the same
  // planning.
  const std::filesystem::path copie = plannings() / "Équipe.tessel (conflicted copy 2024-05-13 093012).verrou";
  ecrireFichier(copie, "jean@" + ici + " (processus 99)");
  const Reponse reponse = ouvrir(planning());
  ASSERT_TRUE(reponse.reussie) << reponse.erreur.enJson().dump();
  const auto& verrous = reponse.valeur.at("verrous");
  // The planning's own lock comes first, then the conflicting copy. The checks below go by
  // position, so they depend on this order.
  ASSERT_EQ(verrous.size(), 2u);
  EXPECT_EQ(verrous[0].at("identite"), "marie@poste-2 (processus 4242)");
  EXPECT_EQ(verrous[0].at("utilisateur"), "marie");
  EXPECT_EQ(verrous[0].at("poste"), "poste-2");
  // The identity is taken apart into its fields: in `poste-2 (processus 4242)`, the host is the
  // text before the space and the process is the number 4242, given as a number and not as text.
  EXPECT_EQ(verrous[0].at("processus"), 4242);
  EXPECT_EQ(verrous[0].at("cePoste"), false);
  const auto maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  // `modifie` is in milliseconds since the epoch. Thirty hours are 30 × 3600 × 1000 = 108000000
  // ms; the margin of 60000 ms leaves one minute for the time the test itself takes.
  EXPECT_NEAR(maintenant - verrous[0].at("modifie").get<std::int64_t>(), 30 * 3600 * 1000, 60 * 1000);
  EXPECT_EQ(verrous[1].at("identite"), "jean@" + ici + " (processus 99)");
  EXPECT_EQ(verrous[1].at("cePoste"), true);

  // Once adopted, the same holders are read again for the watch over the folder.
  adopter(planning());
  const Reponse lus = appeler("lire_verrous");
  ASSERT_TRUE(lus.reussie) << lus.erreur.enJson().dump();
  // Our own lock is now on disk beside the copy, but it is not listed: the reply holds other
  // holders, hence one entry and not two.
  ASSERT_EQ(lus.valeur.size(), 1u);  // ours replaced marie's lock
  EXPECT_EQ(lus.valeur[0].at("identite"), "jean@" + ici + " (processus 99)");
}

TEST_F(CommandesFichiersTest, UnVerrouQuiNEstPasUnFichierEstRapportePuisRemplace) {
  const auto secret = racine() / "secret.txt";
  ecrireFichier(secret, "mot de passe : hunter2");
  struct Cas {
    const char* sorte;
    std::function<void(const std::filesystem::path&)> creer;
  };
  // `sorte` is both the trace label and the value expected in `verrou_irregulier`, so it must
  // match the word the command uses for that kind of entry.
  const Cas cas[] = {
      {"fifo", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }},
      {"lien", [&secret](const auto& p) { std::filesystem::create_symlink(secret, p); }},
  };
  ecrireFichier(planning(), "{}");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.sorte);
    std::filesystem::remove(verrouDe(planning()));
    c.creer(verrouDe(planning()));
    // Opening a named pipe for reading waits until some process opens it for writing, and none
    // does here. The count checked below must stay at zero for the opening and the confirmation
    // alike.
    essais::SansAttente sansAttente;
    SubstitutionSysteme substitution(sansAttente);
    EXPECT_TRUE(reussitAvec(ouvrir(planning()), ouverture("Équipe.tessel", "{}", nullptr, c.sorte)));
    EXPECT_TRUE(reussitAvec(confirmer(), nullptr));
    EXPECT_EQ(sansAttente.bloquantes(), 0);
    // `symlink_status` looks at the entry itself. Following the link would find the regular file
    // behind it and pass even if the link were still in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(verrouDe(planning()))));
    EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
  }
  // The target of the link is intact, so the lock was put in the link's place and not written
  // through it. The expected reply, with a null `verrou`, also shows that the target's text was
  // not handed out as an identity.
  EXPECT_EQ(lireFichier(secret), "mot de passe : hunter2");
}

TEST_F(CommandesFichiersTest, UnPlanningEnLectureSeuleNEstJamaisRemplace) {
  ecrireFichier(planning(), "{}");
  // Reading stays possible, so the opening and the confirmation succeed with `lecture_seule` at
  // true; the refusal comes at the save.
  std::filesystem::permissions(planning(), std::filesystem::perms(0444));
  EXPECT_TRUE(reussitAvec(ouvrir(planning()), ouverture("Équipe.tessel", "{}", nullptr, nullptr, true)));
  ASSERT_TRUE(reussitAvec(confirmer(), nullptr));
  const Echec lectureSeule = Echec{"lecture_seule"}.avec("chemin", planning().string());
  EXPECT_TRUE(echoueAvec(enregistrer("après"), lectureSeule));
  EXPECT_EQ(lireFichier(planning()), "{}");
  // The mode is checked too: a save that made the file writable to get through would leave the
  // right text but the wrong permissions.
  EXPECT_EQ(essais_fichiers::permissions(planning()), 0444u);
  EXPECT_FALSE(std::filesystem::exists(plannings() / "Équipe.tessel.sauvegardes"));  // not even its copies

  // Chosen in the save dialog, it is not replaced either; another name is.
  EXPECT_TRUE(echoueAvec(enregistrerSous(planning(), "après"), lectureSeule));
  EXPECT_EQ(lireFichier(planning()), "{}");
  EXPECT_TRUE(reussitAvec(enregistrerSous(plannings() / "Copie.tessel", "après"), "Copie.tessel"));
  EXPECT_EQ(lireFichier(plannings() / "Copie.tessel"), "après");

  // Made writable again by its user, it is saved as any other.
  std::filesystem::permissions(planning(), std::filesystem::perms(0644));
  // Opened again because the save under another name made `Copie.tessel` the current file; a plain
  // save would otherwise go there.
  adopter(planning());
  EXPECT_TRUE(reussitAvec(enregistrer("enfin"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "enfin");
}

// The permission bits allow the write, but the system refuses it: a read-only
// file system, or a file of another user.
struct EcritureRefusee : Systeme {
  int numero;
  explicit EcritureRefusee(int n) : numero(n) {}
  // Fails as the system call does, with -1 and the reason in `errno`, whatever the path or the
  // mode asked. The operations not overridden keep the behaviour of `Systeme`, so the planning can
  // still be read.
  int acces(const char*, int) override {
    errno = numero;
    return -1;
  }
};

TEST_F(CommandesFichiersTest, LaLectureSeuleSelonLeSysteme) {
  ecrireFichier(planning(), "{}");
  // EROFS and EACCES say that writing is refused. ENOENT is a failure of the check for another
  // reason, so it must not be reported as a read-only file. In all three cases the opening itself
  // succeeds.
  const std::pair<int, bool> cas[] = {{EROFS, true}, {EACCES, true}, {ENOENT, false}};
  for (const auto& [numero, lectureSeule] : cas) {
    SCOPED_TRACE(numero);
    EcritureRefusee refus(numero);
    SubstitutionSysteme substitution(refus);
    EXPECT_TRUE(reussitAvec(ouvrir(planning()), ouverture("Équipe.tessel", "{}", nullptr, nullptr, lectureSeule)));
  }
}

// A save takes the lock again when it is missing. One that is still there is left as it is,
// whatever it says: `EnregistrerEcritLeFichierCourantApresSesCopies` checks that side.
TEST_F(CommandesFichiersTest, LeVerrouEstRepriAuxEnregistrementsQuandUneAutreInstanceLAEnleve) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  // Another instance adopts the file (its lock replaces ours), then goes to
  // another planning and deletes it, as its own.
  ecrireFichier(verrouDe(planning()), "marie@poste-2 (processus 4242)");
  std::filesystem::remove(verrouDe(planning()));
  EXPECT_TRUE(reussitAvec(enregistrer("après"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());

  // A save that fails takes nothing.
  std::filesystem::remove(verrouDe(planning()));
  // The timestamp has a space where an underscore is needed. The save is refused for it, and the
  // lock must not appear: taking it belongs to a save that succeeds.
  EXPECT_FALSE(enregistrer("après", "2024-05-13 09").reussie);
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
}

TEST_F(CommandesFichiersTest, UneReecritureSurPlaceAuTempsRemisALaNanosecondeEstVue) {
  ecrireFichier(planning(), "{\"essai\":\"aaaa\"}");
  adopter(planning());
  // Taken after the adoption and before any rewriting: these are the size, inode and times that go
  // with the text known to the commands.
  struct stat lu {};
  ASSERT_EQ(::stat(planning().c_str(), &lu), 0);
  // Rewritten in place, same size, its modification time then set back to the
  // nanosecond: only the change time, which nobody can set back, tells. It
  // moves at the clock's tick: rewritten until it has.
  struct stat apres {};
  // The loop is bounded: with one millisecond of pause per turn, a change time that never moved
  // would end it after some ten seconds, and the assertion on the change times below would then
  // fail.
  for (int essai = 0; essai < 10000; ++essai) {
    ecrireFichier(planning(), "{\"essai\":\"bbbb\"}");
    // `utimensat` takes the access time first, then the modification time. Setting them moves the
    // change time as well, to the present, which is what the comparison below waits for.
    const struct timespec temps[2] = {lu.st_atim, lu.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, planning().c_str(), temps, 0), 0);
    ASSERT_EQ(::stat(planning().c_str(), &apres), 0);
    if (apres.st_ctim.tv_sec != lu.st_ctim.tv_sec || apres.st_ctim.tv_nsec != lu.st_ctim.tv_nsec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // These assertions check the preparation, not the command: same size, same inode, same
  // nanoseconds of modification, another change time. If one failed, the refusal that follows
  // could have another cause and would prove nothing.
  ASSERT_EQ(apres.st_size, lu.st_size);
  ASSERT_EQ(apres.st_ino, lu.st_ino);
  ASSERT_EQ(apres.st_mtim.tv_nsec, lu.st_mtim.tv_nsec);
  ASSERT_NE(std::make_pair(apres.st_ctim.tv_sec, apres.st_ctim.tv_nsec), std::make_pair(lu.st_ctim.tv_sec, lu.st_ctim.tv_nsec));
  EXPECT_TRUE(refuseCarModifie(enregistrer("après"), "{\"essai\":\"bbbb\"}"));
  EXPECT_EQ(lireFichier(planning()), "{\"essai\":\"bbbb\"}");

  // A new change time with the same bytes (its permissions changed) is not a change.
  ASSERT_TRUE(reussitAvec(enregistrerEnRemplacant("à nous", enHexadecimal(sha256("{\"essai\":\"bbbb\"}"))), "Équipe.tessel"));
  // Changing the permissions moves the change time but not the bytes. The save must then compare
  // the text, find the one it wrote last, and go on.
  std::filesystem::permissions(planning(), std::filesystem::perms(0600));
  EXPECT_TRUE(reussitAvec(enregistrer("encore à nous"), "Équipe.tessel"));
}

// The file is adopted while regular, then replaced by a pipe, so that the save meets it without
// any opening to filter it first. Opening it anew must give the same refusal.
TEST_F(CommandesFichiersTest, UnPlanningDevenuTubeNommeEstRefuseSansAttendre) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  std::filesystem::remove(planning());
  ASSERT_EQ(::mkfifo(planning().c_str(), 0600), 0);
  essais::SansAttente sansAttente;
  SubstitutionSysteme substitution(sansAttente);
  EXPECT_TRUE(echoueAvec(enregistrer("après"), essais_fichiers::pasUnFichierDe(planning(), "fifo")));
  EXPECT_TRUE(echoueAvec(ouvrir(planning()), essais_fichiers::pasUnFichierDe(planning(), "fifo")));
  EXPECT_EQ(sansAttente.bloquantes(), 0);
  // The pipe is still there: the refusal came before a new file was renamed over it.
  EXPECT_TRUE(std::filesystem::is_fifo(planning()));
}

TEST_F(CommandesFichiersTest, ErreursDeLectureALOuverture) {
  struct Cas {
    const char* nom;
    std::string octets;
    Echec erreur;
  };
  // The first case is one byte over the limit. In the second, 0xC9 announces a two-byte sequence
  // in UTF-8, but the next byte is the letter q (0x71), outside the range 0x80 to 0xBF of
  // continuation bytes, so the text cannot be UTF-8.
  const Cas cas[] = {
      {"un octet au-delà de 20 Mio", std::string(20971521, ' '),
       Echec{"trop_volumineux"}.avec("chemin", planning().string()).avec("taille", 20971521).avec("limite", 20971520)},
      {"Windows-1252", "{\"nom\":\"\xC9quipe d'\xE9t\xE9\"}", Echec{"pas_du_texte"}.avec("chemin", planning().string())},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(planning(), c.octets);
    EXPECT_TRUE(echoueAvec(ouvrir(planning()), c.erreur));
    EXPECT_FALSE(etat.ouverture_en_attente);
  }
  // The reply keeps the path asked for and the system's reason, ENOENT. The failed opening leaves
  // nothing pending, as the confirmation below shows.
  EXPECT_TRUE(echoueAvec(ouvrir(plannings() / "absent.tessel"),
                         echecDe("lecture_impossible", plannings() / "absent.tessel", ENOENT)));
  EXPECT_TRUE(echoueAvec(confirmer(), AUCUNE_OUVERTURE));
}

TEST_F(CommandesFichiersTest, OuvrirUnPlanningOuvertDansUneAutreFenetreMontreCelleCi) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  const auto autre = plannings() / "Autre.tessel";
  ecrireFichier(autre, "{}");
  // Makes the window answer that another one already has this planning. The command then shows
  // that window and replies null, as for a cancelled dialog, so the caller has nothing to display
  // or confirm.
  fenetre.ouvertsAilleurs = {autre};

  EXPECT_TRUE(reussitAvec(ouvrir(autre), nullptr));
  EXPECT_EQ(fenetre.montres, std::vector<std::filesystem::path>{autre});
  // Nothing changes here: no pending opening, the current file and its lock stay.
  EXPECT_FALSE(etat.ouverture_en_attente);
  EXPECT_EQ(etat.fichier_courant, planning());
  EXPECT_TRUE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_FALSE(std::filesystem::exists(verrouDe(autre)));
}

// There is a single place for a pending opening, and the later one takes it. The first planning
// must get neither the adoption nor a lock, which was not written at its opening.
TEST_F(CommandesFichiersTest, UneSecondeOuvertureRemplaceCelleEnAttente) {
  const auto autre = plannings() / "Autre.tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(autre, "{}");
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ASSERT_TRUE(ouvrir(autre).reussie);
  EXPECT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_EQ(etat.fichier_courant, autre);
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
}

TEST_F(CommandesFichiersTest, RouvrirDernier) {
  EXPECT_TRUE(reussitAvec(appeler("rouvrir_dernier"), nullptr));  // no memory yet
  ecrireFichier(planning(), "{\"a\":1}");
  struct Cas {
    const char* nom;
    std::string memoire;
    bool ouvre;
  };
  // What is remembered may be stale or damaged, so a path that leads to no readable file gives
  // null and not an error. Spaces around a good path are removed. The last case matters because a
  // C string stops at the null byte: cut there, it would name the existing planning, so the whole
  // text must be rejected.
  const Cas cas[] = {
      {"chemin entouré d'espaces", "  " + planning().string() + "\n", true},
      {"fichier supprimé", (plannings() / "supprimé.tessel").string(), false},
      {"un dossier", plannings().string(), false},
      {"vide", "", false},
      {"trop long", std::string(4097, '/'), false},
      {"octet nul après un chemin existant", planning().string() + std::string(1, '\0') + "x", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The first case leaves a pending opening. Without this reset, the cases that expect none
    // would fail because of it.
    etat.ouverture_en_attente.reset();
    ecrireFichier(configuration() / "dernier_fichier.txt", c.memoire);
    const Reponse reponse = appeler("rouvrir_dernier");
    ASSERT_TRUE(reponse.reussie) << reponse.erreur.enJson().dump();
    if (c.ouvre) {
      EXPECT_EQ(reponse.valeur, ouverture("Équipe.tessel", "{\"a\":1}"));
      EXPECT_EQ(etat.ouverture_en_attente, planning());
    } else {
      EXPECT_EQ(reponse.valeur, nullptr);
      EXPECT_FALSE(etat.ouverture_en_attente);
    }
  }
  // Here the remembered file exists but is not text, since the byte 0xFF occurs nowhere in UTF-8.
  // Unlike a path that leads nowhere, this is reported as an error.
  ecrireFichier(planning(), "\xFF");
  ecrireFichier(configuration() / "dernier_fichier.txt", planning().string());
  EXPECT_TRUE(echoueAvec(appeler("rouvrir_dernier"), Echec{"pas_du_texte"}.avec("chemin", planning().string())));
}

// Each language opens its own demonstration from the program's folder (here
// the folder of an AppImage); anything but a language is refused, so that no
// argument can name another file.
TEST_F(CommandesFichiersTest, OuvrirDemonstrationLitCelleDeLaLangueDansLeDossierDuProgramme) {
  const auto programme = racine() / "Applications";
  // An AppImage finds its own file's path in `APPIMAGE`. The demonstrations are looked for in the
  // folder of that file, here `Applications`, and not in the planning folder.
  Environnement image("APPIMAGE", (programme / "Tessel.AppImage").string());
  ecrireFichier(programme / "demonstration-atelier.tessel", "{\"atelier\":1}");
  ecrireFichier(programme / "demonstration-studio.tessel", "{\"studio\":1}");
  struct Cas {
    const char* langue;
    const char* nom;
    const char* contenu;
  };
  // The file's name does not contain the language code: `fr` leads to `atelier` and `en` to
  // `studio`. The two contents differ so that reading the wrong file would show.
  const Cas cas[] = {{"fr", "demonstration-atelier.tessel", "{\"atelier\":1}"}, {"en", "demonstration-studio.tessel", "{\"studio\":1}"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.langue);
    EXPECT_TRUE(reussitAvec(appeler("ouvrir_demonstration", {{"langue", c.langue}}), ouverture(c.nom, c.contenu)));
    EXPECT_EQ(etat.ouverture_en_attente, programme / c.nom);
  }
  etat.ouverture_en_attente.reset();
  // The same error is expected for an unknown language and for a path. The argument is a choice in
  // a closed list, not a piece of a file name, and nothing becomes pending.
  for (const char* langue : {"de", "", "../demonstration-atelier", "/etc/passwd"}) {
    SCOPED_TRACE(langue);
    EXPECT_TRUE(echoueAvec(appeler("ouvrir_demonstration", {{"langue", langue}}),
                           Echec{"argument_invalide"}.avec("commande", "ouvrir_demonstration").avec("argument", "langue").avec("attendu", "langue")));
    EXPECT_FALSE(etat.ouverture_en_attente);
  }
  // With the other language's file still present, the error must name the missing one: there is no
  // falling back on another demonstration.
  std::filesystem::remove(programme / "demonstration-studio.tessel");
  EXPECT_TRUE(echoueAvec(appeler("ouvrir_demonstration", {{"langue", "en"}}),
                         echecDe("lecture_impossible", programme / "demonstration-studio.tessel", ENOENT)));
}

TEST_F(CommandesFichiersTest, RouvrirDernierLitUneFoisLePlanningProposeAuLieuDuDernier) {
  const auto autre = plannings() / "Autre.tessel";
  ecrireFichier(planning(), "{\"a\":1}");
  ecrireFichier(autre, "{\"b\":2}");
  ecrireFichier(configuration() / "dernier_fichier.txt", planning().string());
  // Set directly on the state, with a different planning in the memory file, so that the first
  // reply tells which of the two sources goes first.
  etat.fichier_propose = autre;

  const Reponse propose = appeler("rouvrir_dernier");
  ASSERT_TRUE(propose.reussie) << propose.erreur.enJson().dump();
  EXPECT_EQ(propose.valeur, ouverture("Autre.tessel", "{\"b\":2}"));
  EXPECT_EQ(etat.ouverture_en_attente, autre);
  EXPECT_FALSE(etat.fichier_propose);
  // The proposal was used up by the first call, so the same command now reads the memory file and
  // gives the last planning.
  const Reponse dernier = appeler("rouvrir_dernier");
  ASSERT_TRUE(dernier.reussie) << dernier.erreur.enJson().dump();
  EXPECT_EQ(dernier.valeur.at("nom"), "Équipe.tessel");

  // A proposed planning that cannot be read is reported, not replaced by the last one.
  etat.fichier_propose = plannings() / "absent.tessel";
  // ENOENT is an error here, whereas a remembered planning that has been deleted gives null in
  // `RouvrirDernier`.
  EXPECT_TRUE(echoueAvec(appeler("rouvrir_dernier"),
                         echecDe("lecture_impossible", plannings() / "absent.tessel", ENOENT)));
}

// Reading the flag clears it: once set, the first call answers true and the next one false, until
// something sets it again.
TEST_F(CommandesFichiersTest, LaRepriseApresPanneNEstDiteQuUneFois) {
  EXPECT_TRUE(reussitAvec(appeler("reprise_apres_panne"), false));
  etat.reprise_apres_panne = true;
  EXPECT_TRUE(reussitAvec(appeler("reprise_apres_panne"), true));
  EXPECT_TRUE(reussitAvec(appeler("reprise_apres_panne"), false));
}

TEST_F(CommandesFichiersTest, ConfirmerUneDemonstrationLibereLeFichierCourant) {
  const auto demonstration = racine() / "Applications" / "demonstration.tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(demonstration, "{\"demo\":true}");
  adopter(planning());

  // The demonstration goes through the ordinary opening; `confirmer(true)` is what keeps it from
  // becoming the current file.
  ASSERT_TRUE(ouvrir(demonstration).reussie);
  EXPECT_TRUE(reussitAvec(confirmer(true), nullptr));
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_FALSE(std::filesystem::exists(verrouDe(demonstration)));
  // The two memories part ways: the last file remains the user's planning, so a later
  // `rouvrir_dernier` does not find the demonstration, while the dialogs' starting folder follows
  // the file just opened.
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), demonstration.parent_path().string());

  EXPECT_TRUE(echoueAvec(enregistrer("{}"), AUCUN_FICHIER));
  EXPECT_EQ(lireFichier(demonstration), "{\"demo\":true}");
}

TEST_F(CommandesFichiersTest, EnregistrerEcritLeFichierCourantApresSesCopies) {
  EXPECT_TRUE(echoueAvec(enregistrer("{}"), AUCUN_FICHIER));
  ecrireFichier(planning(), "avant");
  adopter(planning());
  // A save neither reads nor rewrites the lock file.
  ecrireFichier(verrouDe(planning()), "modifié à la main");

  // The timestamp gives both names: all of it for the hourly copy, and the part before the
  // underscore, after `jour_`, for the daily one.
  EXPECT_TRUE(reussitAvec(enregistrer("après", "2024-05-13_09"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "après");
  EXPECT_EQ(lireFichier(verrouDe(planning())), "modifié à la main");
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  EXPECT_EQ(entrees(copies), (std::vector<std::string>{"Équipe_2024-05-13_09.tessel", "Équipe_jour_2024-05-13.tessel"}));
  // The copy holds the text that was on disk before the save, not the new one. It therefore has to
  // be made before the planning is replaced.
  EXPECT_EQ(lireFichier(copies / "Équipe_2024-05-13_09.tessel"), "avant");
  // The exact list also shows that no temporary file is left in the folder after a save.
  EXPECT_EQ(entrees(plannings()),
            (std::vector<std::string>{"Équipe.tessel", "Équipe.tessel.sauvegardes", "Équipe.tessel.verrou"}));

  // Deleted meanwhile: written again, no copy.
  std::filesystem::remove(planning());
  // The hour is another one, so a copy under a new name could be expected; with no previous text
  // to keep, the number of copies stays at two.
  EXPECT_TRUE(reussitAvec(enregistrer("recréé", "2024-05-13_10"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "recréé");
  EXPECT_EQ(entrees(copies).size(), 2u);
}

TEST_F(CommandesFichiersTest, EnregistrerRefuseSansRienEcrire) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  // A space in place of the underscore, then an hour with one digit: the form is checked strictly,
  // since this text goes into file names.
  for (const std::string horodatage : {"2024-05-13 09", "2024-05-13_9", ""}) {
    EXPECT_TRUE(echoueAvec(enregistrer("après", horodatage), Echec{"horodatage_invalide"}.avec("horodatage", horodatage)));
  }
  EXPECT_TRUE(echoueAvec(enregistrer(std::string(20971521, ' ')), TROP_VOLUMINEUX));
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(copies));

  // A copy that cannot be made aborts the save before the planning is touched;
  // a backup location that is not a folder is named as such.
  ecrireFichier(copies, "un fichier à la place du dossier");
  const Echec pasUnDossier = Echec{"pas_un_dossier"}.avec("chemin", copies.string()).avec("sorte", "fichier");
  // The error has two levels: the outer code says that the backup stopped the save, and `cause`
  // holds the complete error met on the folder.
  EXPECT_TRUE(echoueAvec(enregistrer("après"), Echec{"copie_sauvegarde_impossible"}.avec("cause", pasUnDossier.enJson())));
  EXPECT_EQ(lireFichier(planning()), "avant");

  // A planning whose state cannot be read is not taken for a deleted one:
  // overwriting it without its copies would lose the previous content.
  std::filesystem::remove(copies);
  {
    // The first state call fails with EIO. ENOENT is what would mean a deleted file; any other
    // failure must stop the save. The inner block puts the real system back before the checks that
    // follow.
    PanneAuRang panne(PanneAuRang::Appel::etat, 1, EIO);
    SubstitutionSysteme substitution(panne);
    EXPECT_TRUE(echoueAvec(enregistrer("après"), echecDe("lecture_impossible", planning(), EIO)));
  }
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(copies));
}

TEST_F(CommandesFichiersTest, EnregistrerRapporteUnEchecDEcriture) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  // Ranks count the calls of the backups as well: the daily copy's rename,
  // then the planning's (the hourly copy is a second name of the daily one).
  PanneAuRang panne(PanneAuRang::Appel::renommer, 2, ENOSPC);
  SubstitutionSysteme substitution(panne);
  EXPECT_TRUE(echoueAvec(enregistrer("après"), echecDe("ecriture_impossible", planning(), ENOSPC)));
  // The failure comes at the very last step, when the new text is already in the temporary file.
  // Since the planning changes by that rename alone, it keeps its old text, and the temporary file
  // is removed.
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(plannings() / "Équipe.tessel.tmp"));
}

TEST_F(CommandesFichiersTest, EnregistrerRefuseUnFichierModifieAilleurs) {
  struct Cas {
    const char* nom;
    std::function<void(const std::filesystem::path&)> modifier;
    std::optional<std::string> surDisque;  // the refused text; none when the save goes on
  };
  // Builds a change made by renaming: a neighbour is written, given the planning's old date plus
  // `decalage`, then renamed over it. With a shift of zero, the new file has the same date as the
  // old one but another inode. The returned function captures by value because it runs after
  // `remplacer` has returned.
  const auto remplacer = [](const std::string& texte, std::chrono::seconds decalage) {
    return [texte, decalage](const std::filesystem::path& p) {
      const auto date = std::filesystem::last_write_time(p);
      auto autre = p;
      autre += ".autre";
      ecrireFichier(autre, texte);
      std::filesystem::last_write_time(autre, date + decalage);
      std::filesystem::rename(autre, p);
    };
  };
  // `avant` and `AVANT` are both five bytes long, so the size says nothing and the date, the inode
  // or the text has to. The cases without `surDisque` change the file's details but not its text,
  // or delete it: nothing of another writer would be lost, so the save goes on.
  const Cas cas[] = {
      {"texte plus long", [](const auto& p) { ecrireFichier(p, "avant, modifié"); }, "avant, modifié"},
      {"même taille, autre date",
       [](const auto& p) {
         ecrireFichier(p, "AVANT");
         decalerDate(p, std::chrono::seconds(10));
       },
       "AVANT"},
      // Replaced as a whole, as another instance or a sync service does:
      // the same size and time do not hide the new file.
      {"remplacé, même taille et même date", remplacer("AVANT", std::chrono::seconds(0)), "AVANT"},
      {"remplacé par le même texte", remplacer("avant", std::chrono::seconds(5)), std::nullopt},
      {"date seule", [](const auto& p) { decalerDate(p, std::chrono::seconds(10)); }, std::nullopt},
      {"supprimé", [](const auto& p) { std::filesystem::remove(p); }, std::nullopt},
  };
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Without this, the copies of an earlier successful save would remain, and the check that a
    // refusal writes none would fail for the wrong reason.
    std::filesystem::remove_all(copies);
    ecrireFichier(planning(), "avant");
    // Opens the planning again so that the text known is `avant` once more, whatever the case
    // before left.
    adopter(planning());
    c.modifier(planning());
    if (c.surDisque) {
      EXPECT_TRUE(refuseCarModifie(enregistrer("après"), *c.surDisque));
      EXPECT_EQ(lireFichier(planning()), *c.surDisque);
      EXPECT_FALSE(std::filesystem::exists(copies));  // nothing written at all
    } else {
      EXPECT_TRUE(reussitAvec(enregistrer("après"), "Équipe.tessel"));
      EXPECT_EQ(lireFichier(planning()), "après");
    }
    // Whatever happened, the text now on disk is known: the next save is not
    // refused, and a change after it is.
    if (!c.surDisque) {
      EXPECT_TRUE(reussitAvec(enregistrer("encore"), "Équipe.tessel"));
      ecrireFichier(planning(), "d'ailleurs");
      EXPECT_TRUE(refuseCarModifie(enregistrer("après"), "d'ailleurs"));
    }
  }
}

// The reference is the text handed out by `ouvrir`, not the one on disk at the confirmation.
// Taking the latter would let a save overwrite a change that the caller has never received.
TEST_F(CommandesFichiersTest, LeTexteConnuEstCeluiLuParLOuverture) {
  ecrireFichier(planning(), "lu");
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ecrireFichier(planning(), "changé avant la confirmation");
  ASSERT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_TRUE(refuseCarModifie(enregistrer("après"), "changé avant la confirmation"));

  // Saved as: the text written is the known one, in the new file.
  const auto copie = plannings() / "Copie.tessel";
  ASSERT_TRUE(reussitAvec(enregistrerSous(copie, "v1"), "Copie.tessel"));
  // Two saves in a row: each one must note the text it wrote. If the reference stayed at `v1`, the
  // save of `v3` would find `v2` and be refused.
  EXPECT_TRUE(reussitAvec(enregistrer("v2"), "Copie.tessel"));
  EXPECT_TRUE(reussitAvec(enregistrer("v3"), "Copie.tessel"));
  ecrireFichier(copie, "v3 d'ailleurs");
  EXPECT_TRUE(refuseCarModifie(enregistrer("v4"), "v3 d'ailleurs"));
  EXPECT_EQ(lireFichier(copie), "v3 d'ailleurs");

  // A demonstration leaves no current file, hence nothing to compare.
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ASSERT_TRUE(reussitAvec(confirmer(true), nullptr));
  EXPECT_TRUE(echoueAvec(enregistrer("v5"), AUCUN_FICHIER));
}

TEST_F(CommandesFichiersTest, EnregistrerRemplaceLeTexteRefuseQuIlNomme) {
  ecrireFichier(planning(), "base");
  adopter(planning());
  ecrireFichier(planning(), "leur version");
  // The digest of the text first refused. It becomes outdated as soon as the file changes again,
  // and the calls below use it in both situations.
  const std::string leur = enHexadecimal(sha256("leur version"));
  // Refused again until the caller says which text it replaces: a caller
  // that ignores the refusal never overwrites the other's work.
  EXPECT_TRUE(refuseCarModifie(enregistrer("notre version"), "leur version"));
  EXPECT_TRUE(refuseCarModifie(enregistrer("notre version"), "leur version"));
  // Naming the text first opened is not enough: the digest must be that of the text on disk now,
  // here `leur version`.
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("fusion", enHexadecimal(sha256("base"))), "leur version"));

  // Changed again while the merge was made: that text is refused in turn.
  ecrireFichier(planning(), "leur deuxième version");
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("fusion", leur), "leur deuxième version"));
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("fusion", enHexadecimal(sha256("leur deuxième version"))),
                          "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "fusion");
  EXPECT_TRUE(reussitAvec(enregistrer("suite"), "Équipe.tessel"));  // ours now

  // Named by its digest, the replaced text is compared even when the file is
  // back to the one last written: the caller's text no longer replaces it.
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("autre", leur), "suite"));
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("recréé", nullptr), "Équipe.tessel"));  // null: not given
  std::filesystem::remove(planning());
  // The digest does not match anything, but the file is gone and there is no text to protect, so
  // the save writes it again.
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("après suppression", leur), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "après suppression");
  EXPECT_TRUE(echoueAvec(enregistrerEnRemplacant("x", 12),
                         Echec{"argument_invalide"}.avec("commande", "enregistrer").avec("argument", "remplace").avec("attendu", "texte")));
}

TEST_F(CommandesFichiersTest, UnFichierModifieIlliblePourLaComparaisonNEstPasRemplace) {
  struct Cas {
    const char* nom;
    std::string surDisque;
    std::optional<PanneAuRang::Appel> panne;  // at the first such call, with EACCES
    Echec erreur;
  };
  // In each case the size differs from that of `base`, so the save has to read the file to compare
  // it. When that reading fails, the read error is returned instead of `modifie_ailleurs`, which
  // would need the text.
  const Cas cas[] = {
      {"ouverture refusée", "plus long que la base", PanneAuRang::Appel::ouvrir,
       echecDe("lecture_impossible", planning(), EACCES)},
      {"Windows-1252", "\xC9t\xE9 plus long", std::nullopt, Echec{"pas_du_texte"}.avec("chemin", planning().string())},
      {"plus de 20 Mio", std::string(20971521, ' '), std::nullopt,
       Echec{"trop_volumineux"}.avec("chemin", planning().string()).avec("taille", 20971521).avec("limite", 20971520)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(planning(), "base");
    adopter(planning());
    ecrireFichier(planning(), c.surDisque);
    {
      // `substitution` refers to the object held by `panne`, so it is declared second and
      // destroyed first. Both stay empty in the cases that need no failure, and the block ends
      // before the disk is checked.
      std::optional<PanneAuRang> panne;
      std::optional<SubstitutionSysteme> substitution;
      if (c.panne) substitution.emplace(panne.emplace(*c.panne, 1, EACCES));
      EXPECT_TRUE(echoueAvec(enregistrer("après"), c.erreur));
    }
    EXPECT_EQ(lireFichier(planning()), c.surDisque);
    EXPECT_FALSE(std::filesystem::exists(plannings() / "Équipe.tessel.sauvegardes"));
  }
}

TEST_F(CommandesFichiersTest, UnEchecApresLeRenommageLaisseNotreTexteConnu) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  ASSERT_TRUE(reussitAvec(enregistrer("v1"), "Équipe.tessel"));  // this hour's copies now exist
  {
    // The second flush of the write is the folder's, after the rename.
    PanneAuRang panne(PanneAuRang::Appel::synchroniser, 2, EIO);
    SubstitutionSysteme substitution(panne);
    EXPECT_TRUE(echoueAvec(enregistrer("v2"), echecDe("ecriture_impossible", planning(), EIO)));
  }
  // The save reported a failure, yet `v2` is on disk because the rename had taken place. Had the
  // known text stayed at `v1`, the next save would take our own `v2` for another writer's work and
  // refuse.
  ASSERT_EQ(lireFichier(planning()), "v2");
  EXPECT_TRUE(reussitAvec(enregistrer("v3"), "Équipe.tessel"));
}

TEST_F(CommandesFichiersTest, RelireDonneLeTexteQuUnAutreALaisse) {
  // Without a digest the argument is left out altogether, not sent as null. `connue` tells which
  // foreign text the caller already has, so that the same one is not sent again.
  const auto relire = [&](const std::optional<std::string>& connue = std::nullopt) {
    return appeler("relire_fichier", connue ? json{{"connue", *connue}} : json::object());
  };
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // no current file
  ecrireFichier(planning(), "{\"a\":1}");
  adopter(planning());
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // the text opened
  ASSERT_TRUE(enregistrer("{\"a\":2}").reussie);
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // our own write

  // Another writer's text, by a rename over the file as sync engines do.
  ecrireFichier(plannings() / "ailleurs", "{\"a\":3}");
  std::filesystem::rename(plannings() / "ailleurs", planning());
  const nlohmann::ordered_json attendu = {{"contenu", "{\"a\":3}"}, {"empreinte", enHexadecimal(sha256("{\"a\":3}"))}};
  EXPECT_TRUE(reussitAvec(relire(), attendu));
  EXPECT_TRUE(reussitAvec(relire(), attendu));  // told again until the page has it
  // Null here means that the caller has this text already, not that the file is ours: the save
  // just below is still refused.
  EXPECT_TRUE(reussitAvec(relire(attendu.at("empreinte").get<std::string>()), nullptr));
  // Relire never makes that text ours: a save still has to name it.
  EXPECT_TRUE(refuseCarModifie(enregistrer("{\"a\":4}"), "{\"a\":3}"));

  // Our own text again with a new time only: nothing to tell, and known from now on.
  ecrireFichier(planning(), "{\"a\":2}");
  decalerDate(planning(), std::chrono::seconds(5));
  EXPECT_TRUE(reussitAvec(relire(), nullptr));
  EXPECT_TRUE(reussitAvec(enregistrer("{\"a\":5}"), "Équipe.tessel"));

  std::filesystem::remove(planning());
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // gone: written again by the next save
  EXPECT_TRUE(echoueAvec(appeler("relire_fichier", {{"connue", 3}}), argumentInvalide("relire_fichier", "connue", "texte")));
}

TEST_F(CommandesFichiersTest, EnregistrerSousProposeUnNomNettoye) {
  // The slashes inside a name become spaces and the leading dots go, so no folder can be named. If
  // nothing remains, `planning` is used. The 100 letters are cut to 70 before the extension is
  // added, which makes 77 characters in all.
  const std::pair<std::string, std::string> cas[] = {
      {"Équipe", "Équipe.tessel"},
      {"../../etc/passwd", "etc passwd.tessel"},
      {"///", "planning.tessel"},
      {"", "planning.tessel"},
      {std::string(100, 'n'), std::string(70, 'n') + ".tessel"},
  };
  for (const auto& [propose, nom] : cas) {
    // Every dialog is cancelled: the proposed name is what is examined, and the checks after the
    // loop confirm that neither the state nor the folder changed.
    EXPECT_TRUE(reussitAvec(enregistrerSous(std::nullopt, "{}", propose), nullptr));  // cancelled
    const auto demande = dialogues.demandes().back();
    EXPECT_EQ(demande.sorte, DialoguesScriptes::Sorte::enregistrer);
    EXPECT_EQ(demande.dialogue.textes.titre, "Enregistrer le planning");
    EXPECT_EQ(demande.dialogue.filtre.nom, "Plannings Tessel' (*.tessel)");
    EXPECT_EQ(demande.nomPropose, nom);
  }
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_EQ(entrees(plannings()), std::vector<std::string>{});
}

TEST_F(CommandesFichiersTest, EnregistrerSousImposeLExtension) {
  // An extension that is not exactly `.tessel` is replaced, even when it differs by its capitals
  // alone, and a missing one is added. In `a.b.tessel` the last part is what counts. `.tessel`
  // alone is a name that starts with a dot and has no extension for `std::filesystem`, hence the
  // doubled result. The written names all differ, so no case meets the file of another.
  const std::pair<std::string, std::string> cas[] = {
      {"rapport.json", "rapport.tessel"},
      {"note", "note.tessel"},
      {"Bilan.TESSEL", "Bilan.tessel"},
      {"a.b.tessel", "a.b.tessel"},
      {".tessel", ".tessel.tessel"},
  };
  for (const auto& [choisi, ecrit] : cas) {
    SCOPED_TRACE(choisi);
    EXPECT_TRUE(reussitAvec(enregistrerSous(plannings() / choisi, "{\"n\":1}"), ecrit));
    EXPECT_EQ(lireFichier(plannings() / ecrit), "{\"n\":1}");
    EXPECT_EQ(etat.fichier_courant, plannings() / ecrit);
  }
}

TEST_F(CommandesFichiersTest, EnregistrerSousNeRemplacePasEnSilenceLeFichierDUnAutreNom) {
  ecrireFichier(plannings() / "rapport.tessel", "à garder");
  // The user chose `rapport`, which does not exist, so the dialog had nothing to confirm. Adding
  // the extension leads to `rapport.tessel`, which does exist, and the command must refuse instead
  // of replacing it.
  const Reponse reponse = enregistrerSous(plannings() / "rapport", "{}");
  EXPECT_TRUE(echoueAvec(reponse, Echec{"fichier_existe"}.avec("chemin", (plannings() / "rapport.tessel").string())));
  EXPECT_EQ(lireFichier(plannings() / "rapport.tessel"), "à garder");
  EXPECT_FALSE(etat.fichier_courant);
  // Chosen by that very name, the dialog has confirmed the overwrite.
  EXPECT_TRUE(reussitAvec(enregistrerSous(plannings() / "rapport.tessel", "{}"), "rapport.tessel"));
  EXPECT_EQ(lireFichier(plannings() / "rapport.tessel"), "{}");
}

TEST_F(CommandesFichiersTest, EnregistrerSousChangeDeFichierCourantEtDeVerrou) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  const auto ailleurs = racine() / "Ailleurs";
  std::filesystem::create_directories(ailleurs);
  ecrireFichier(plannings() / "Autre.tessel", "{}");
  ASSERT_TRUE(ouvrir(plannings() / "Autre.tessel").reussie);  // pending, untouched by the save-as

  EXPECT_TRUE(reussitAvec(enregistrerSous(ailleurs / "Copie.tessel", "{\"copie\":1}"), "Copie.tessel"));
  EXPECT_EQ(dialogues.demandes().back().dossierDepart, plannings());
  EXPECT_EQ(etat.fichier_courant, ailleurs / "Copie.tessel");
  // The pending opening is independent of the current file: a save under another name changes the
  // second and leaves the first to be confirmed or abandoned.
  EXPECT_EQ(etat.ouverture_en_attente, plannings() / "Autre.tessel");
  // The old lock goes and the new one appears, so that one instance does not hold two plannings.
  // In the failing case of the next test, the old lock must stay.
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_EQ(lireFichier(verrouDe(ailleurs / "Copie.tessel")), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), (ailleurs / "Copie.tessel").string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), ailleurs.string());
  EXPECT_EQ(entrees(ailleurs), (std::vector<std::string>{"Copie.tessel", "Copie.tessel.verrou"}));

  // A plain save now goes to the new file; the former planning keeps its text, as checked below.
  EXPECT_TRUE(reussitAvec(enregistrer("{\"copie\":2}"), "Copie.tessel"));
  EXPECT_EQ(lireFichier(ailleurs / "Copie.tessel"), "{\"copie\":2}");
  EXPECT_EQ(lireFichier(planning()), "{}");
}

TEST_F(CommandesFichiersTest, EnregistrerSousEnEchecLaisseLEtatInchange) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  // The chosen folder does not exist, so the write fails with ENOENT. The change of current file,
  // lock and memories must come after a successful write, otherwise the user would be left without
  // the former planning.
  EXPECT_TRUE(echoueAvec(enregistrerSous(racine() / "absent" / "x.tessel", "{}"),
                         echecDe("ecriture_impossible", racine() / "absent" / "x.tessel", ENOENT)));
  EXPECT_EQ(etat.fichier_courant, planning());
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());

  // The content is too large whatever the file chosen, so the size is checked first and the count
  // of dialogs must not move.
  const size_t demandes = dialogues.demandes().size();
  EXPECT_TRUE(echoueAvec(enregistrerSous(plannings() / "gros.tessel", std::string(20971521, ' ')), TROP_VOLUMINEUX));
  EXPECT_EQ(dialogues.demandes().size(), demandes);  // refused before any dialog
}

TEST_F(CommandesFichiersTest, SeulesLesCommandesADialogueOntLeurFil) {
  for (const char* commande : {"ouvrir", "enregistrer_sous"}) EXPECT_TRUE(repartiteur.avecDialogue(commande));
  for (const char* commande : {"rouvrir_dernier", "confirmer_ouverture", "abandonner_ouverture", "enregistrer"}) {
    // Checked first so that the false below means a known command without a dialog, and not a name
    // that the dispatcher has never heard of.
    EXPECT_TRUE(repartiteur.existe(commande));
    EXPECT_FALSE(repartiteur.avecDialogue(commande));
  }
}

// Checks, at each dialog and at each file operation, that the process mutex
// is free: the window's thread takes it, and must never wait on the disk.
struct MutexLibre final : Dialogues, Systeme {
  // One object plays both parts: it is given as `Dialogues` when the commands are registered and
  // as `Systeme` to `SubstitutionSysteme`, so dialogs and file operations are checked in the same
  // way and recorded in one list. The state is taken by reference, for its mutex.
  explicit MutexLibre(Etat& e) : processus(e) {}
  Etat& processus;
  // The dialogs' answers, used from the front in the order of the calls. There must be one for
  // each file dialog a test opens, since `front` on an empty vector is undefined.
  std::vector<std::filesystem::path> reponses;
  std::vector<std::string> sousLeMutex;  // the calls made while it was held

  // From another thread: try_lock by the owning thread would be undefined.
  void verifier(const char* appel) {
    bool libre = false;
    // `join` comes before `libre` is read, so the plain bool captured by reference needs no
    // protection of its own.
    std::thread([this, &libre] {
      libre = processus.mutex.try_lock();
      // Given back at once: kept, the mutex would block the command at its next step that needs
      // it.
      if (libre) processus.mutex.unlock();
    }).join();
    // The name is recorded instead of failing on the spot, so the test can show which calls were
    // made under the mutex and for which command.
    if (!libre) sousLeMutex.emplace_back(appel);
  }
  std::optional<std::filesystem::path> suivante() {
    verifier("dialogue");
    auto reponse = reponses.front();
    reponses.erase(reponses.begin());
    return reponse;
  }
  std::optional<std::filesystem::path> choisirFichierAOuvrir(const TexteDialogue&,
                                                             const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  ChoixFermeture choisirFermeture(const TextesFermeture&) override {
    verifier("dialogue");
    return ChoixFermeture::annuler;
  }
  std::optional<std::filesystem::path> choisirFichierAEnregistrer(
      const TexteDialogue&, const std::string&, const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  std::optional<std::filesystem::path> choisirDossier(const TextesDialogue&,
                                                      const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  // Here and in the overrides that follow, the check comes first and the real operation is then
  // made with the same arguments, so the commands do their full work on real files. An operation
  // added to `Systeme` is checked only once it has its own override here.
  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    verifier("open");
    return Systeme::ouvrir(chemin, drapeaux, mode);
  }
  ssize_t lire(int fd, void* tampon, size_t taille) override {
    verifier("read");
    return Systeme::lire(fd, tampon, taille);
  }
  ssize_t ecrire(int fd, const void* tampon, size_t taille) override {
    verifier("write");
    return Systeme::ecrire(fd, tampon, taille);
  }
  int synchroniser(int fd) override {
    verifier("fsync");
    return Systeme::synchroniser(fd);
  }
  int renommer(const char* source, const char* cible) override {
    verifier("rename");
    return Systeme::renommer(source, cible);
  }
  int lier(const char* source, const char* cible) override {
    verifier("linkat");
    return Systeme::lier(source, cible);
  }
  int supprimer(const char* chemin) override {
    verifier("unlink");
    return Systeme::supprimer(chemin);
  }
  int creerDossier(const char* chemin, mode_t mode) override {
    verifier("mkdir");
    return Systeme::creerDossier(chemin, mode);
  }
  int etat(const char* chemin, struct stat* infos) override {
    verifier("stat");
    return Systeme::etat(chemin, infos);
  }
  int etatLien(const char* chemin, struct stat* infos) override {
    verifier("lstat");
    return Systeme::etatLien(chemin, infos);
  }
  DIR* ouvrirDossier(const char* chemin) override {
    verifier("opendir");
    return Systeme::ouvrirDossier(chemin);
  }
};

TEST_F(CommandesFichiersTest, LeMutexNEstTenuNiPendantUnDialogueNiPendantUneOperationDeFichier) {
  MutexLibre sonde(etat);
  // The fixture's dispatcher was registered with the scripted dialogs. The probe needs its own, on
  // the same state, whose mutex it watches.
  Repartiteur sonde_repartiteur;
  enregistrerCommandesFichiers(sonde_repartiteur, etat, sonde, fenetre);
  SubstitutionSysteme substitution(sonde);
  ecrireFichier(planning(), "{}");
  ecrireFichier(plannings() / "Autre.tessel", "{}");
  // In the order of the dialogs below: the first opening, the save under another name, then the
  // second opening. The other commands ask nothing.
  sonde.reponses = {planning(), plannings() / "Copie.tessel", plannings() / "Autre.tessel"};

  // The order matters, as each step needs the state left by the one before: a confirmation needs
  // an opening, and a save needs the file adopted. The sequence covers an ordinary confirmation
  // and a demonstration's, which releases the current file.
  const std::pair<const char*, json> appels[] = {
      {"ouvrir", nullptr},
      {"confirmer_ouverture", {{"demonstration", false}}},
      {"enregistrer", {{"contenu", "{}"}, {"horodatage", "2024-05-13_09"}}},
      {"enregistrer_sous", {{"contenu", "{}"}, {"nomPropose", "Copie"}}},
      {"ouvrir", nullptr},
      {"confirmer_ouverture", {{"demonstration", true}}},
  };
  for (const auto& [commande, arguments] : appels) {
    ASSERT_TRUE(sonde_repartiteur.appeler(commande, arguments).reussie) << commande;
    EXPECT_EQ(sonde.sousLeMutex, std::vector<std::string>{}) << commande;
    // Emptied after each command, so that a call made under the mutex is attributed to the command
    // that made it and not reported again for the next ones.
    sonde.sousLeMutex.clear();
  }
}

}  // namespace
}  // namespace tessel
