/*
 * Checks that a save replaces a file in one step: the text goes to a neighbouring `.tmp` file,
 * which is synced, closed and renamed over the target, and then the folder is synced.
 * `ecrireAtomiquement` returns an empty optional on success and the error text otherwise. Failures
 * are staged by installing a substitute `Systeme` around the call, which fails one chosen call or
 * cuts and interrupts the writes. The last test uses real process kills instead.
 */
#include "fichiers/ecriture.hpp"
#include "fichiers/systeme.hpp"
#include "outils_fichiers_test.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

namespace tessel {
namespace {

using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais_fichiers::PanneAuRang;
using Appel = PanneAuRang::Appel;

class EcritureTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path planning() const { return racine() / "Équipe.tessel"; }
};

TEST_F(EcritureTest, RemplaceLeContenuSansLaisserDeTemporaire) {
  essais_fichiers::ecrireFichier(planning(), "ancien contenu, plus long que le nouveau");
  EXPECT_EQ(ecrireAtomiquement(planning(), "nouveau"), std::nullopt);
  EXPECT_EQ(lireFichier(planning()), "nouveau");
  // An exact listing, so a leftover temporary would show. É starts with byte 0xC3, which sorts
  // after the `m` of `maison`.
  EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"maison", "Équipe.tessel"}));
}

TEST_F(EcritureTest, CreeLeFichierEtEcritLesOctetsTelsQuels) {
  // The length is explicit because the text contains a NUL: 3 bytes of mark, then a, CR, LF, b,
  // NUL, c make 9. The literal is split so that `a` is not read as part of the hex escape.
  const std::string octets("\xEF\xBB\xBF" "a\r\nb\0c", 9);
  EXPECT_EQ(ecrireAtomiquement(planning(), octets), std::nullopt);
  EXPECT_EQ(lireFichier(planning()), octets);
  // An empty text is a valid save that leaves an empty file, not an error.
  EXPECT_EQ(ecrireAtomiquement(planning(), ""), std::nullopt);
  EXPECT_EQ(lireFichier(planning()), "");
}

TEST_F(EcritureTest, VideUnTemporaireLaisseParUnEchecPrecedent) {
  // Longer than the new text, so any byte left from it would show after "court".
  essais_fichiers::ecrireFichier(racine() / "Équipe.tessel.tmp", std::string(1000, 'x'));
  EXPECT_EQ(ecrireAtomiquement(planning(), "court"), std::nullopt);
  EXPECT_EQ(lireFichier(planning()), "court");
  EXPECT_FALSE(std::filesystem::exists(racine() / "Équipe.tessel.tmp"));
}

// Opening the existing name and truncating it would write through the link into the other file.
// Both kinds matter: a hard link is the same file under a second name, and a check for symbolic
// links alone would miss it.
TEST_F(EcritureTest, UnLienSousLeNomDuTemporaireNeTouchePasLeFichierVise) {
  using Lier = void (*)(const std::filesystem::path&, const std::filesystem::path&);
  const std::pair<const char*, Lier> cas[] = {
      {"lien symbolique", [](const auto& vise, const auto& lien) { std::filesystem::create_symlink(vise, lien); }},
      {"lien physique", [](const auto& vise, const auto& lien) { std::filesystem::create_hard_link(vise, lien); }},
  };
  const auto autre = racine() / "autre fichier";
  const auto temporaire = racine() / "Équipe.tessel.tmp";
  for (const auto& [nom, lier] : cas) {
    SCOPED_TRACE(nom);
    essais_fichiers::ecrireFichier(autre, "à ne pas toucher");
    std::filesystem::remove(temporaire);
    lier(autre, temporaire);
    EXPECT_EQ(ecrireAtomiquement(planning(), "nouveau"), std::nullopt);
    EXPECT_EQ(lireFichier(autre), "à ne pas toucher");
    EXPECT_EQ(lireFichier(planning()), "nouveau");
    EXPECT_FALSE(std::filesystem::is_symlink(planning()));
    // `symlink_status` does not follow links, so even a dangling one left behind would be seen.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporaire)));
  }
}

TEST_F(EcritureTest, UnePanneAChaqueEtapeLaisseLAncienContenu) {
  struct Cas {
    const char* etape;
    Appel appel;
    int rang;
    int numero;
    // Whether the `.tmp` file is still there after the failure.
    bool temporaireReste;
  };
  // A failed open creates nothing, and a failed rename removes the temporary. Failures in between
  // leave it behind, which is harmless to the next save since that one starts it afresh.
  const Cas cas[] = {
      {"ouverture du temporaire", Appel::ouvrir, 1, EACCES, false},
      {"écriture", Appel::ecrire, 1, ENOSPC, true},
      {"écriture sans effet", Appel::ecrire, 1, 0, true},
      {"fsync du fichier", Appel::synchroniser, 1, EIO, true},
      {"fermeture", Appel::fermer, 1, EIO, true},
      {"renommage", Appel::renommer, 1, EXDEV, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.etape);
    essais_fichiers::ecrireFichier(planning(), "ancien");
    std::filesystem::remove(racine() / "Équipe.tessel.tmp");
    PanneAuRang panne(c.appel, c.rang, c.numero);
    std::optional<std::string> erreur;
    {
      SubstitutionSysteme substitution(panne);
      erreur = ecrireAtomiquement(planning(), "nouveau");
    }
    ASSERT_TRUE(erreur.has_value());
    // With 0 the write reports no bytes and no errno, so there is no system text to compare; an
    // error must still be returned.
    if (c.numero != 0) {
      EXPECT_EQ(*erreur, descriptionErreur(c.numero));
    }
    EXPECT_EQ(lireFichier(planning()), "ancien");
    EXPECT_EQ(std::filesystem::exists(racine() / "Équipe.tessel.tmp"), c.temporaireReste);
  }
}

// An error here does not mean that the old content was kept: the rename is already done when the
// folder fails to open or sync. Callers cannot take any error as proof that nothing changed.
TEST_F(EcritureTest, UnePanneDuDossierApresLeRenommageEstSignaleeMaisLeContenuEstEnPlace) {
  const std::pair<Appel, int> pannes[] = {{Appel::ouvrir, 2}, {Appel::synchroniser, 2}};
  for (const auto& [appel, rang] : pannes) {
    essais_fichiers::ecrireFichier(planning(), "ancien");
    PanneAuRang panne(appel, rang, EIO);
    std::optional<std::string> erreur;
    {
      SubstitutionSysteme substitution(panne);
      erreur = ecrireAtomiquement(planning(), "nouveau");
    }
    EXPECT_EQ(erreur, descriptionErreur(EIO));
    EXPECT_EQ(lireFichier(planning()), "nouveau");
    EXPECT_FALSE(std::filesystem::exists(racine() / "Équipe.tessel.tmp"));
  }
}

// Writes in slices of at most 3 bytes, interrupted before every slice.
struct EcrituresMorcelees : Systeme {
  // Flipped at the start of each call, so the first call is interrupted, the second writes, and so
  // on.
  bool interrompre = true;
  ssize_t ecrire(int fd, const void* tampon, size_t taille) override {
    interrompre = !interrompre;
    if (!interrompre) {
      errno = EINTR;
      return -1;
    }
    return Systeme::ecrire(fd, tampon, std::min<size_t>(taille, 3));
  }
};

TEST_F(EcritureTest, ReprendLesEcrituresPartiellesEtInterrompues) {
  EcrituresMorcelees morcelees;
  SubstitutionSysteme substitution(morcelees);
  // 47 bytes, so at least 16 slices. The two bytes of É may fall in different slices, which must
  // not matter.
  const std::string texte = "{\"format\":\"tessel\",\"version\":3,\"nom\":\"Équipe\"}";
  EXPECT_EQ(ecrireAtomiquement(planning(), texte), std::nullopt);
  EXPECT_EQ(lireFichier(planning()), texte);
}

TEST_F(EcritureTest, UnDossierAbsentEstUneErreur) {
  // The missing parent folder is not created.
  EXPECT_EQ(ecrireAtomiquement(racine() / "absent" / "x.tessel", "x"), descriptionErreur(ENOENT));
}

// A child process saves in a loop and is killed at random moments: the file
// must always hold exactly one of the texts written, never a mix or a prefix.
TEST_F(EcritureTest, UnArretBrutalNeLaissePasDeFichierMelange) {
  std::vector<std::string> textes;
  // Each text repeats its own letter and has its own length: 262144 bytes for `a`, 266243 for `b`,
  // up to 290837 for `h`. A mix shows by its letters and a cut text by its length.
  for (char c : std::string("abcdefgh")) textes.push_back(std::string(256 * 1024 + (c - 'a') * 4099, c));
  const std::set<std::string> possibles(textes.begin(), textes.end());
  // Saved before the first fork, so a child killed before finishing any save still leaves a valid
  // text.
  ASSERT_EQ(ecrireAtomiquement(planning(), textes[0]), std::nullopt);

  std::mt19937 hasard(std::random_device{}());
  std::uniform_int_distribution<int> attente(200, 20000);  // microseconds
  for (int arret = 0; arret < 30; ++arret) {
    const pid_t enfant = ::fork();
    ASSERT_NE(enfant, -1);
    if (enfant == 0) {
      // The child never leaves this loop, so it cannot return into the test framework and run the
      // rest of the tests a second time.
      for (size_t i = 0;; ++i) ecrireAtomiquement(planning(), textes[i % textes.size()]);
    }
    ::usleep(static_cast<useconds_t>(attente(hasard)));
    ::kill(enfant, SIGKILL);
    int statut = 0;
    // Waiting for the child's end guarantees that nobody is still writing when the file is read.
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFSIGNALED(statut));

    EXPECT_TRUE(possibles.contains(lireFichier(planning()))) << "arrêt " << arret;
    // The temporary may remain, since the kill can land before the rename. Its fixed name keeps
    // leftovers from piling up over the 30 rounds.
    for (const std::string& nom : entrees(racine())) {
      EXPECT_TRUE(nom == "maison" || nom == "Équipe.tessel" || nom == "Équipe.tessel.tmp") << nom;
    }
  }
}

}  // namespace
}  // namespace tessel
