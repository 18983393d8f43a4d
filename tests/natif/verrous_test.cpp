/*
 * Exercises the lock file kept beside a planning: the identity written in it, how other holders
 * are reported, and how the lock is taken, taken again and released. The fixtures name a planning
 * and its lock in a temporary folder; a test plants a lock, calls an operation, then looks at what
 * is left on disk. Where the lock is not a regular file, the calls that must not wait run under
 * `SubstitutionSysteme`, and the `SansAttente` it is given must count no blocking call.
 */
#include "fichiers/verrous.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace tessel {

// How a lock's report shows in a test's report (found by argument lookup).
void PrintTo(const RapportVerrou& rapport, std::ostream* flux) {
  *flux << "{identite: " << rapport.identite.value_or("—") << ", irregulier: " << rapport.irregulier.value_or("—") << "}";
}

namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;

TEST(VerrousTest, IdentiteComposeeDeNomsJamaisVides) {
  struct Cas {
    std::string utilisateur, poste, identite;
  };
  const Cas cas[] = {
      {"marie", "poste-1", "marie@poste-1 (processus 42)"},
      {"", "", "utilisateur inconnu@ce poste (processus 42)"},
      {" \t", "\n", "utilisateur inconnu@ce poste (processus 42)"},
      // Trimmed, so that our own lock, read back trimmed, is recognised.
      {" jean ", " hote\n", "jean@hote (processus 42)"},
      {"j\xFF", "h\xFE", "j\uFFFD@h\uFFFD (processus 42)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(composerIdentite(c.utilisateur, c.poste, 42), c.identite) << c.utilisateur;
}

TEST(VerrousTest, IdentiteDesNomsDuSystemeQuelQueSoitLEnvironnement) {
  const std::string attendue = composerIdentite(g_get_user_name(), g_get_host_name(), ::getpid());
  for (const std::optional<std::string>& valeur : {std::optional<std::string>(), std::optional<std::string>("autre")}) {
    // An identity drawn from these variables would change between the two turns, while the
    // expected one, computed before them, does not.
    Environnement a("USERNAME", valeur), b("USER", valeur), d("COMPUTERNAME", valeur), e("HOSTNAME", valeur);
    const std::string identite = identiteVerrou();
    EXPECT_EQ(identite, attendue);
    EXPECT_EQ(identite.find("@ce poste"), std::string::npos) << identite;
    EXPECT_NE(identite.find('@'), 0u) << identite;
  }
}

class VerrouFichierTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path planning() const { return racine() / "Équipe.tessel"; }
  // The suffix follows the planning's whole name, extension included.
  std::filesystem::path verrou() const { return racine() / "Équipe.tessel.verrou"; }
};

TEST_F(VerrouFichierTest, InspecterRapporteLeVerrouDesAutres) {
  struct Cas {
    const char* nom;
    std::optional<std::string> contenu;  // none: no lock file
    std::optional<std::string> rapport;
  };
  // An empty identity and none at all are different answers: a blank lock is still somebody's, so
  // it reports "", while a missing lock, our own, one that is not UTF-8 and one of 1025 bytes
  // report nothing. Our own is planted with a space before and a line end after, so it must be
  // trimmed before it is compared.
  const Cas cas[] = {
      {"aucun verrou", std::nullopt, std::nullopt},
      {"autre instance", "marie@poste-2 (processus 4242)\n", "marie@poste-2 (processus 4242)"},
      {"verrou blanc", "   ", ""},
      {"le nôtre", " " + identiteVerrou() + "\r\n", std::nullopt},
      {"illisible (non UTF-8)", "\xFF\xFE", std::nullopt},
      {"trop long", std::string(1025, 'x'), std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The cases share one folder. Removing a lock that is not there is no error, so the first turn
    // passes here too.
    std::filesystem::remove(verrou());
    if (c.contenu) ecrireFichier(verrou(), *c.contenu);
    EXPECT_EQ(inspecterVerrou(planning()), (RapportVerrou{c.rapport, std::nullopt}));
    if (c.contenu) {
      EXPECT_EQ(lireFichier(verrou()), *c.contenu);  // inspecting never writes
    }
  }
}

// Something else than a file under the lock's name, as a user or another
// program may leave there: a named pipe (opening it to write would wait for a
// reader for ever), links (to a file whose first kilobyte must not be shown,
// to a pipe), a socket, a folder.
class VerrouIrregulierTest : public VerrouFichierTest {
 protected:
  struct Cas {
    const char* sorte;
    std::function<void(const std::filesystem::path&)> creer;
  };
  // Also creates the file and the pipe the links lead to, so call it once per test, before the
  // operation under test: a later call would rewrite the file and hide a change made through a
  // link.
  std::vector<Cas> cas() const {
    const auto secret = racine() / "secret.txt";
    const auto tube = racine() / "tube";
    ecrireFichier(secret, "mot de passe : hunter2");
    ::mkfifo(tube.c_str(), 0600);
    // The three links share one label because the report tells what stands under the lock's name,
    // not what it leads to. The paths are captured by copy, as the locals are gone by the time
    // `creer` runs.
    return {
        {"fifo", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }},
        {"lien", [secret](const auto& p) { std::filesystem::create_symlink(secret, p); }},
        {"lien", [tube](const auto& p) { std::filesystem::create_symlink(tube, p); }},
        {"lien", [](const auto& p) { std::filesystem::create_symlink("/nulle/part", p); }},
        {"socket", [](const auto& p) { creerSocket(p); }},
        {"dossier", [](const auto& p) { std::filesystem::create_directory(p); }},
    };
  }
  static void creerSocket(const std::filesystem::path& chemin) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The zeroed structure and the byte held back keep the path terminated. A path too long for
    // the field would be cut and the socket bound under another name, so the temporary folder's
    // path has to stay short.
    std::strncpy(adresse.sun_path, chemin.c_str(), sizeof adresse.sun_path - 1);
    // The socket's name stays on disk after the descriptor is closed, which is all the case needs.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ::close(fd);
  }
  // Needed before each planting, since a pipe, link, socket or folder cannot be created over an
  // existing name. Links are removed without being followed, so their targets remain for the next
  // case.
  void vider() {
    std::error_code ignoree;
    std::filesystem::remove_all(verrou(), ignoree);
  }
};

TEST_F(VerrouIrregulierTest, RapporteSaSorteSansLeLireNiLeSuivre) {
  for (const Cas& c : cas()) {
    SCOPED_TRACE(c.sorte);
    vider();
    c.creer(verrou());
    essais::SansAttente surveillees;
    // Set up after the planting, so that only the inspection is watched.
    SubstitutionSysteme substitution(surveillees);
    EXPECT_EQ(inspecterVerrou(planning()), (RapportVerrou{std::nullopt, c.sorte}));
    EXPECT_EQ(surveillees.bloquantes(), 0);
  }
}

TEST_F(VerrouIrregulierTest, PrendreLeRemplaceSansAttendreNiToucherSaCible) {
  for (const Cas& c : cas()) {
    SCOPED_TRACE(c.sorte);
    vider();
    c.creer(verrou());
    essais::SansAttente surveillees;
    {
      // The checks after this block read the lock themselves, so they stay outside the
      // substitution and the count covers `prendreVerrou` alone.
      SubstitutionSysteme substitution(surveillees);
      prendreVerrou(planning());
    }
    EXPECT_EQ(surveillees.bloquantes(), 0);
    if (std::string_view(c.sorte) == "dossier") {
      // Never removed: a folder may hold anything.
      EXPECT_TRUE(std::filesystem::is_directory(verrou()));
    } else {
      // `symlink_status` does not follow links; with `status`, a link left in place to the text
      // file would pass for a regular file.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(verrou())));
      EXPECT_EQ(lireFichier(verrou()), identiteVerrou());
      EXPECT_EQ(inspecterVerrou(planning()), RapportVerrou{});
    }
  }
  // Writing through either link, instead of replacing it, would show here.
  EXPECT_EQ(lireFichier(racine() / "secret.txt"), "mot de passe : hunter2");
  EXPECT_TRUE(std::filesystem::is_fifo(racine() / "tube"));
}

TEST_F(VerrouIrregulierTest, LibererNeSupprimeQuUnVerrouQuiEstLeNotre) {
  for (const Cas& c : cas()) {
    SCOPED_TRACE(c.sorte);
    vider();
    c.creer(verrou());
    libererVerrou(planning());
    // Asked of the name itself: a plain `exists` follows links and would call the one to a missing
    // target absent.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(verrou())));
  }
  vider();
}

TEST_F(VerrouFichierTest, PrendreEcraseLeVerrouEtLibererNeSupprimeQueLeNotre) {
  ecrireFichier(verrou(), "marie@poste-2 (processus 4242)");
  // Release compares the identity first, so another's lock survives it, whereas taking overwrites
  // that same lock without asking.
  libererVerrou(planning());
  EXPECT_EQ(lireFichier(verrou()), "marie@poste-2 (processus 4242)");

  prendreVerrou(planning());
  EXPECT_EQ(lireFichier(verrou()), identiteVerrou());
  libererVerrou(planning());
  EXPECT_FALSE(std::filesystem::exists(verrou()));

  libererVerrou(planning());  // nothing to release: ignored
  prendreVerrou(racine() / "absent" / "x.tessel");  // folder missing: ignored
  // Taking a lock must not create the missing folder on the way.
  EXPECT_FALSE(std::filesystem::exists(racine() / "absent"));
}

TEST_F(VerrouFichierTest, ReprendreNePrendQuUnVerrouDisparu) {
  // Gone (another instance that had adopted the file left it): taken again.
  reprendreVerrouSiAbsent(planning());
  EXPECT_EQ(lireFichier(verrou()), identiteVerrou());
  // Present, whoever wrote it: left as it is.
  for (const std::string contenu : {"marie@poste-2 (processus 4242)", "", "ancien"}) {
    // Presence alone decides, whatever the content: even an empty lock is left alone.
    ecrireFichier(verrou(), contenu);
    reprendreVerrouSiAbsent(planning());
    EXPECT_EQ(lireFichier(verrou()), contenu);
  }
  // A pipe counts as present too. Merely opening it to read would wait for a writer, so its
  // presence has to be found without that.
  std::filesystem::remove(verrou());
  ::mkfifo(verrou().c_str(), 0600);
  essais::SansAttente surveillees;
  {
    SubstitutionSysteme substitution(surveillees);
    reprendreVerrouSiAbsent(planning());
  }
  EXPECT_TRUE(std::filesystem::is_fifo(verrou()));
  EXPECT_EQ(surveillees.bloquantes(), 0);
}

TEST_F(VerrouFichierTest, NotreVerrouEstReconnuEtLibere) {
  prendreVerrou(planning());
  EXPECT_EQ(inspecterVerrou(planning()), RapportVerrou{});
  libererVerrou(planning());
  EXPECT_FALSE(std::filesystem::exists(verrou()));
}

TEST(VerrousTest, AnalyserIdentite) {
  struct Cas {
    const char* texte;
    std::optional<IdentiteLue> lue;
  };
  const Cas cas[] = {
      {"marie@poste-2 (processus 4242)", IdentiteLue{"marie", "poste-2", 4242}},
      {"@ce poste (processus 7)", IdentiteLue{"", "ce poste", 7}},
      {"marie@exemple.fr@portable (processus 12)", IdentiteLue{"marie@exemple.fr", "portable", 12}},
      {"marie@poste (processus 0)", std::nullopt},
      {"marie@poste (processus -3)", std::nullopt},
      {"marie@poste (processus 12a)", std::nullopt},
      {"marie@poste (processus )", std::nullopt},
      {"marie poste (processus 12)", std::nullopt},
      {"marie@poste", std::nullopt},
      {"", std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    const auto lue = analyserIdentite(c.texte);
    // Stops the test on a mismatch, so that `c.lue` is known to hold a value wherever `lue` does.
    ASSERT_EQ(lue.has_value(), c.lue.has_value());
    if (!lue) continue;
    EXPECT_EQ(lue->utilisateur, c.lue->utilisateur);
    EXPECT_EQ(lue->poste, c.lue->poste);
    EXPECT_EQ(lue->processus, c.lue->processus);
  }
}

TEST_F(VerrouFichierTest, LesCopiesEnConflitDuVerrouSontDAutresDetenteursOuSontSupprimees) {
  const std::string ici = g_get_host_name();
  // A conflict copy carries its marker between the planning's full name and ".verrou", so it has
  // to be found by listing the folder's names or matching a pattern.
  const auto copie = [&](const char* appareil) {
    return racine() / ("Équipe.tessel.sync-conflict-20240513-093012-" + std::string(appareil) + ".verrou");
  };
  ecrireFichier(verrou(), "marie@poste-2 (processus 4242)");
  ecrireFichier(copie("AAAAAAA"), identiteVerrou());
  ecrireFichier(copie("BBBBBBB"), "jean@" + ici + " (processus 99)\n");
  ecrireFichier(copie("CCCCCCC"), "illisible \xFF");

  // Four files give two holders, the lock itself first and then the copy naming jean. The copy
  // with our identity is dropped, and the unreadable one is neither reported nor removed.
  const std::vector<Detenteur> detenteurs = inspecterVerrous(planning());
  ASSERT_EQ(detenteurs.size(), 2u);
  EXPECT_EQ(detenteurs[0].identite, "marie@poste-2 (processus 4242)");
  EXPECT_FALSE(detenteurs[0].cePoste);
  EXPECT_EQ(detenteurs[0].lue->poste, "poste-2");
  EXPECT_GT(detenteurs[0].modifie_ms, 0);
  EXPECT_EQ(detenteurs[1].identite, "jean@" + ici + " (processus 99)");
  // Same host but another process: still a separate holder, marked as being on this machine.
  EXPECT_TRUE(detenteurs[1].cePoste);
  // Ours only repeated our lock; the others are never touched.
  EXPECT_FALSE(std::filesystem::exists(copie("AAAAAAA")));
  EXPECT_TRUE(std::filesystem::exists(copie("BBBBBBB")));
  EXPECT_TRUE(std::filesystem::exists(copie("CCCCCCC")));

  // Taking and releasing the lock drop our copies too.
  for (void (*operation)(const std::filesystem::path&) : {prendreVerrou, libererVerrou}) {
    // Planted anew for each operation. Taking comes first and replaces marie's lock, so the
    // release that follows finds a main lock that is ours.
    ecrireFichier(copie("AAAAAAA"), identiteVerrou());
    operation(planning());
    EXPECT_FALSE(std::filesystem::exists(copie("AAAAAAA")));
  }
  // A missing folder gives an empty list, not an exception.
  EXPECT_EQ(inspecterVerrous(racine() / "absent" / "x.tessel").size(), 0u);
}

}  // namespace
}  // namespace tessel
