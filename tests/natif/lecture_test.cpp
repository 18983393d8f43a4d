/*
 * Exercises the size-bounded readers on real files in a temporary folder, then under system calls
 * that fail or give a different answer. The fakes defined here each derive from Systeme, alter a
 * single call and rely on the real one for the actual work. A fake is declared before the
 * SubstitutionSysteme that installs it, so it outlives it. Failures come back inside the Lecture,
 * and the tests compare them with the Echec they expect.
 */
#include "fichiers/lecture.hpp"
#include "fichiers/systeme.hpp"
#include "outils_fichiers_test.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::ecrireFichier;
using essais_fichiers::estLEchec;
using essais_fichiers::PanneAuRang;
using essais_fichiers::pasUnFichierDe;

class LectureTest : public essais_fichiers::DossierTemporaire {};

// 20 × 1024 × 1024 bytes.
constexpr std::uintmax_t VINGT_MIO = 20971520;

TEST_F(LectureTest, LitLeTexteTelQuelAvecSaMarqueDOrdre) {
  // EF BB BF is the UTF-8 byte order mark. It must come back with the CRLF, so the reader may
  // neither strip the one nor normalise the other.
  const std::string texte = "\xEF\xBB\xBF{\"nom\":\"Équipe\"}\r\n";
  ecrireFichier(racine() / "a.tessel", texte);
  const Lecture lecture = lireTexteBorne(racine() / "a.tessel", VINGT_MIO);
  ASSERT_TRUE(lecture.reussie);
  EXPECT_EQ(lecture.contenu, texte);
}

// Records every open, to check how each was asked.
struct TemoinDesOuvertures : Systeme {
  std::vector<int> drapeaux;
  int ouvrir(const char* chemin, int d, mode_t mode) override {
    // Noted before the real call, so an open that fails is counted too.
    drapeaux.push_back(d);
    return Systeme::ouvrir(chemin, d, mode);
  }
};

TEST_F(LectureTest, CeQuiNEstPasUnFichierEstRefuseSansAttendreNiEtreOuvert) {
  const auto tube = racine() / "tube.tessel";
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  std::filesystem::create_directories(racine() / "dossier.tessel");
  ecrireFichier(racine() / "vrai.tessel", "{}");
  std::filesystem::create_symlink(racine() / "vrai.tessel", racine() / "lien.tessel");
  std::filesystem::create_symlink(tube, racine() / "lien vers le tube");
  struct Cas {
    std::filesystem::path chemin;
    Liens liens;
    std::string sorte;
  };
  const Cas cas[] = {
      {tube, Liens::suivis, "fifo"},
      {racine() / "dossier.tessel", Liens::suivis, "dossier"},
      {"/dev/null", Liens::suivis, "peripherique"},
      {racine() / "lien vers le tube", Liens::suivis, "fifo"},
      {racine() / "lien.tessel", Liens::refuses, "lien"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin.string());
    TemoinDesOuvertures temoin;
    SubstitutionSysteme substitution(temoin);
    EXPECT_TRUE(estLEchec(lireTexteBorne(c.chemin, VINGT_MIO, c.liens).erreur, pasUnFichierDe(c.chemin, c.sorte)));
    EXPECT_TRUE(estLEchec(lireOctetsBorne(c.chemin, VINGT_MIO, c.liens).erreur, pasUnFichierDe(c.chemin, c.sorte)));
    // An empty record shows that the refusal came from looking at the entry, before any open.
    EXPECT_TRUE(temoin.drapeaux.empty());
  }
  // A link the caller accepts is read through; every open is non-blocking,
  // and refuses a link where links are refused.
  TemoinDesOuvertures temoin;
  SubstitutionSysteme substitution(temoin);
  EXPECT_EQ(lireTexteBorne(racine() / "lien.tessel", VINGT_MIO).contenu, "{}");
  EXPECT_EQ(lireTexteBorne(racine() / "vrai.tessel", VINGT_MIO, Liens::refuses).contenu, "{}");
  // The checks below rely on the order of the two reads: index 0 went through the link, index 1
  // was asked to refuse links. The assertion stops the test before a missing entry is indexed.
  ASSERT_EQ(temoin.drapeaux.size(), 2u);
  for (const int drapeaux : temoin.drapeaux) EXPECT_NE(drapeaux & O_NONBLOCK, 0);
  EXPECT_EQ(temoin.drapeaux[0] & O_NOFOLLOW, 0);
  EXPECT_NE(temoin.drapeaux[1] & O_NOFOLLOW, 0);
}

// The entry is swapped between the look and the open: a named pipe, then a
// link, take the place of the regular file.
struct EntreeRemplacee : Systeme {
  EntreeRemplacee(std::filesystem::path c, std::filesystem::path r) : chemin(std::move(c)), remplacant(std::move(r)) {}
  std::filesystem::path chemin, remplacant;  // no replacement file: a named pipe
  // The swap takes place inside the open, once the reader has already seen a regular file, so that
  // first look cannot catch it. O_NONBLOCK lets the open of the pipe return at once, and
  // O_NOFOLLOW makes the open of the link fail.
  int ouvrir(const char* c, int d, mode_t mode) override {
    std::filesystem::remove(chemin);
    if (remplacant.empty()) ::mkfifo(chemin.c_str(), 0600);
    else std::filesystem::create_symlink(remplacant, chemin);
    return Systeme::ouvrir(c, d, mode);
  }
};

TEST_F(LectureTest, UneEntreeRemplaceeAvantLOuvertureEstRefusee) {
  const auto chemin = racine() / "a.verrou";
  ecrireFichier(racine() / "autre", "à ne pas lire");
  for (const std::filesystem::path& remplacant : {std::filesystem::path(), racine() / "autre"}) {
    SCOPED_TRACE(remplacant.string());
    // The first round leaves a named pipe at this path, and opening it for writing would block
    // with no reader. In that first round there is nothing to remove yet, which remove() accepts.
    std::filesystem::remove(chemin);
    ecrireFichier(chemin, "x");
    EntreeRemplacee remplacee(chemin, remplacant);
    SubstitutionSysteme substitution(remplacee);
    const Lecture lecture = lireTexteBorne(chemin, 1024, Liens::refuses);
    EXPECT_TRUE(estLEchec(lecture.erreur, pasUnFichierDe(chemin, remplacant.empty() ? "fifo" : "lien")));
  }
}

TEST_F(LectureTest, RefusDesFichiersTropGrosEtDesFichiersAbsents) {
  struct Cas {
    const char* nom;
    std::uintmax_t taille;
    std::uintmax_t limite;
    bool lu;
  };
  // The limit is inclusive: 20971520 bytes are read, 20971521 are refused. An empty file is a
  // success with empty contents, not a failure.
  const Cas cas[] = {
      {"juste à la limite", VINGT_MIO, VINGT_MIO, true},
      {"un octet de trop", VINGT_MIO + 1, VINGT_MIO, false},
      {"bien au-delà", 5000, 2047, false},
      {"vide", 0, 1024, true},
  };
  const auto f = racine() / "f";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(f, std::string(c.taille, 'a'));
    // Both readers must apply the same bound and report the same failure, with the file's actual
    // size beside the limit.
    for (const Lecture& lecture : {lireTexteBorne(f, c.limite), lireOctetsBorne(f, c.limite)}) {
      EXPECT_EQ(lecture.reussie, c.lu);
      if (lecture.reussie) {
        EXPECT_EQ(lecture.contenu.size(), c.taille);
      } else {
        EXPECT_TRUE(estLEchec(lecture.erreur, Echec{"trop_volumineux"}
                                                  .avec("chemin", f.string())
                                                  .avec("taille", c.taille)
                                                  .avec("limite", c.limite)));
      }
    }
  }
  const Lecture absent = lireTexteBorne(racine() / "absent.tessel", VINGT_MIO);
  EXPECT_FALSE(absent.reussie);
  EXPECT_TRUE(estLEchec(absent.erreur, echecDe("lecture_impossible", racine() / "absent.tessel", ENOENT)));
}

TEST_F(LectureTest, UnTexteWindows1252EstRefuseMaisSesOctetsSeLisent) {
  // 0xC9 opens a two-byte UTF-8 sequence, but the 'q' after it is no continuation byte, so the
  // text is malformed. The byte reader makes no such check.
  const std::string octets = "{\"nom\":\"\xC9quipe d'\xE9t\xE9\"}";  // "Équipe d'été" in Windows-1252
  ecrireFichier(racine() / "w.tessel", octets);
  EXPECT_TRUE(estLEchec(lireTexteBorne(racine() / "w.tessel", VINGT_MIO).erreur,
                        Echec{"pas_du_texte"}.avec("chemin", (racine() / "w.tessel").string())));
  const Lecture brute = lireOctetsBorne(racine() / "w.tessel", VINGT_MIO);
  ASSERT_TRUE(brute.reussie);
  EXPECT_EQ(brute.contenu, octets);
}

// The size asked first says 0: the file grew between the two steps.
struct TailleAncienne : Systeme {
  int etat(const char* chemin, struct stat* infos) override {
    const int resultat = Systeme::etat(chemin, infos);
    // Only the size is falsified: the file type stays real, so the entry still passes as a regular
    // file.
    infos->st_size = 0;
    return resultat;
  }
};

TEST_F(LectureTest, UnFichierQuiGranditPendantLaLectureEstRefuse) {
  ecrireFichier(racine() / "f", std::string(2000, 'a'));
  TailleAncienne ancienne;
  SubstitutionSysteme substitution(ancienne);
  // The announced 0 is within 1024, so the first check lets the file through. The excess shows
  // only by counting the bytes as they arrive, hence a failure distinct from trop_volumineux, with
  // no size in it.
  EXPECT_TRUE(estLEchec(lireTexteBorne(racine() / "f", 1024).erreur,
                        Echec{"grossi_pendant_lecture"}.avec("chemin", (racine() / "f").string()).avec("limite", 1024)));
  // Same false size, but 2000 bytes fit in 4096: the whole content must come back, so the
  // announced size cannot serve as the amount to read.
  const Lecture complete = lireTexteBorne(racine() / "f", 4096);
  ASSERT_TRUE(complete.reussie);
  EXPECT_EQ(complete.contenu.size(), 2000u);
}

TEST_F(LectureTest, LesPannesDuSystemeSontRapporteesAvecLeurCause) {
  ecrireFichier(racine() / "f", "texte");
  // The look and the open fail in turn, each with its own errno, so a cause that was fixed or lost
  // on the way would show.
  const std::pair<PanneAuRang::Appel, int> pannes[] = {
      {PanneAuRang::Appel::etat, EACCES}, {PanneAuRang::Appel::ouvrir, EMFILE}};
  for (const auto& [appel, numero] : pannes) {
    PanneAuRang panne(appel, 1, numero);
    SubstitutionSysteme substitution(panne);
    EXPECT_TRUE(estLEchec(lireTexteBorne(racine() / "f", 1024).erreur, echecDe("lecture_impossible", racine() / "f", numero)));
  }
}

struct LecturesInterrompues : Systeme {
  bool interrompre = true;
  int enPanne = 0;  // errno of a read failure, 0 for none
  ssize_t lire(int fd, void* tampon, size_t taille) override {
    if (enPanne != 0) {
      errno = enPanne;
      return -1;
    }
    // Flipped before the test, so the first call fails with EINTR, the second reads, the third
    // fails again, and so on.
    interrompre = !interrompre;
    if (!interrompre) {
      errno = EINTR;
      return -1;
    }
    // At most 7 bytes a call: the 31-byte text below needs at least five successful reads, 7 + 7 +
    // 7 + 7 + 3. A reader that took a short count for the end of the file would return only its
    // beginning.
    return Systeme::lire(fd, tampon, std::min<size_t>(taille, 7));
  }
};

TEST_F(LectureTest, ReprendLesLecturesInterrompuesEtRapporteLesAutres) {
  const std::string texte = "{\"format\":\"tessel\",\"version\":3}";
  ecrireFichier(racine() / "f", texte);
  LecturesInterrompues lectures;
  SubstitutionSysteme substitution(lectures);
  EXPECT_EQ(lireTexteBorne(racine() / "f", 1024).contenu, texte);
  // From here each read fails, so a reader that retried on errors other than EINTR would never
  // return.
  lectures.enPanne = EIO;
  EXPECT_TRUE(estLEchec(lireTexteBorne(racine() / "f", 1024).erreur, echecDe("lecture_impossible", racine() / "f", EIO)));
}

}  // namespace
}  // namespace tessel
