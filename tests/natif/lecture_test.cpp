/*
 * Checks the two bounded readers: `lireOctetsBorne` returns a file's bytes as they are, and
 * `lireTexteBorne` also refuses what is not UTF-8. Both return a `Lecture` with a success flag,
 * the content and an error text. The limit applies twice, to the size asked beforehand and to what
 * is really read, so a file that grows in between is still refused. Substitutes of `Systeme` stage
 * that growth, system failures and interrupted reads.
 */
#include "fichiers/lecture.hpp"
#include "fichiers/systeme.hpp"
#include "outils_fichiers_test.hpp"

#include <sys/stat.h>

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::PanneAuRang;

class LectureTest : public essais_fichiers::DossierTemporaire {};

// 20 × 1024 × 1024 bytes.
constexpr std::uintmax_t VINGT_MIO = 20971520;

TEST_F(LectureTest, LitLeTexteTelQuelAvecSaMarqueDOrdre) {
  const std::string texte = "\xEF\xBB\xBF{\"nom\":\"Équipe\"}\r\n";
  ecrireFichier(racine() / "a.tessel", texte);
  const Lecture lecture = lireTexteBorne(racine() / "a.tessel", VINGT_MIO);
  ASSERT_TRUE(lecture.reussie) << lecture.erreur;
  EXPECT_EQ(lecture.contenu, texte);
}

TEST_F(LectureTest, UnTubeNommeNeBloquePasLaLecture) {
  const auto tube = racine() / "tube.tessel";
  // A plain blocking open of a pipe for reading waits for a writer, so a regression here would
  // hang the test instead of failing it.
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  // No writer: the read ends at once with nothing read.
  const Lecture lecture = lireOctetsBorne(tube, VINGT_MIO);
  ASSERT_TRUE(lecture.reussie) << lecture.erreur;
  EXPECT_EQ(lecture.contenu, "");
}

TEST_F(LectureTest, RefusDesFichiersTropGrosEtDesFichiersAbsents) {
  struct Cas {
    const char* nom;
    std::uintmax_t taille;
    std::uintmax_t limite;
    std::string erreur;  // empty: read
  };
  // The limit itself is allowed. Sizes are shown in whole units of 1024 bytes, rounded down: 5000
  // gives 4 and 2047 gives 1. One byte over the limit therefore shows the same figure, 20480, on
  // both sides.
  const Cas cas[] = {
      {"juste à la limite", VINGT_MIO, VINGT_MIO, ""},
      {"un octet de trop", VINGT_MIO + 1, VINGT_MIO, "fichier trop volumineux (20480 Ko, maximum 20480 Ko)"},
      {"kilo-octets arrondis vers le bas", 5000, 2047, "fichier trop volumineux (4 Ko, maximum 1 Ko)"},
      {"vide", 0, 1024, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(racine() / "f", std::string(c.taille, 'a'));
    // Both readers must give the same verdict and the same message about size.
    for (const Lecture& lecture : {lireTexteBorne(racine() / "f", c.limite), lireOctetsBorne(racine() / "f", c.limite)}) {
      EXPECT_EQ(lecture.reussie, c.erreur.empty());
      EXPECT_EQ(lecture.erreur, c.erreur);
      if (lecture.reussie) {
        EXPECT_EQ(lecture.contenu.size(), c.taille);
      }
    }
  }
  const Lecture absent = lireTexteBorne(racine() / "absent.tessel", VINGT_MIO);
  EXPECT_FALSE(absent.reussie);
  EXPECT_EQ(absent.erreur, "lecture impossible : " + descriptionErreur(ENOENT));
  // A folder is refused with the system's own reason, under the same prefix as a missing file.
  const Lecture dossier = lireTexteBorne(racine(), VINGT_MIO);
  EXPECT_EQ(dossier.erreur, "lecture impossible : " + descriptionErreur(EISDIR));
}

TEST_F(LectureTest, UnTexteWindows1252EstRefuseMaisSesOctetsSeLisent) {
  // 0xC9 announces a continuation byte, but `q` follows, so the text reader must refuse it.
  const std::string octets = "{\"nom\":\"\xC9quipe d'\xE9t\xE9\"}";  // "Équipe d'été" in Windows-1252
  ecrireFichier(racine() / "w.tessel", octets);
  EXPECT_EQ(lireTexteBorne(racine() / "w.tessel", VINGT_MIO).erreur, "ce n'est pas un fichier texte (UTF-8)");
  const Lecture brute = lireOctetsBorne(racine() / "w.tessel", VINGT_MIO);
  ASSERT_TRUE(brute.reussie);
  EXPECT_EQ(brute.contenu, octets);
}

// The size asked first says 0: the file grew between the two steps.
struct TailleAncienne : Systeme {
  int etat(const char* chemin, struct stat* infos) override {
    const int resultat = Systeme::etat(chemin, infos);
    // Only the size is falsified; the other fields stay those of the real file.
    infos->st_size = 0;
    return resultat;
  }
};

TEST_F(LectureTest, UnFichierQuiGranditPendantLaLectureEstRefuse) {
  ecrireFichier(racine() / "f", std::string(2000, 'a'));
  TailleAncienne ancienne;
  SubstitutionSysteme substitution(ancienne);
  // The announced 0 passes the first check, then the 2000 bytes exceed 1024 during the read. This
  // message carries no figures, unlike the one based on the size asked first.
  EXPECT_EQ(lireTexteBorne(racine() / "f", 1024).erreur, "fichier trop volumineux");
  // Under a sufficient limit all 2000 bytes arrive, so the announced size must not decide how much
  // is read.
  const Lecture complete = lireTexteBorne(racine() / "f", 4096);
  ASSERT_TRUE(complete.reussie);
  EXPECT_EQ(complete.contenu.size(), 2000u);
}

TEST_F(LectureTest, LesPannesDuSystemeSontRapporteesAvecLeurCause) {
  ecrireFichier(racine() / "f", "texte");
  // Asking the size and opening the file are separate steps, but a failure of either is reported
  // under the same prefix.
  const std::pair<PanneAuRang::Appel, int> pannes[] = {
      {PanneAuRang::Appel::etat, EACCES}, {PanneAuRang::Appel::ouvrir, EMFILE}};
  for (const auto& [appel, numero] : pannes) {
    PanneAuRang panne(appel, 1, numero);
    SubstitutionSysteme substitution(panne);
    EXPECT_EQ(lireTexteBorne(racine() / "f", 1024).erreur, "lecture impossible : " + descriptionErreur(numero));
  }
}

// Alternates an interruption with a read of at most 7 bytes, starting with an interruption. Once
// `enPanne` is set, every read fails with it instead.
struct LecturesInterrompues : Systeme {
  bool interrompre = true;
  int enPanne = 0;  // errno of a read failure, 0 for none
  ssize_t lire(int fd, void* tampon, size_t taille) override {
    if (enPanne != 0) {
      errno = enPanne;
      return -1;
    }
    interrompre = !interrompre;
    if (!interrompre) {
      errno = EINTR;
      return -1;
    }
    return Systeme::lire(fd, tampon, std::min<size_t>(taille, 7));
  }
};

TEST_F(LectureTest, ReprendLesLecturesInterrompuesEtRapporteLesAutres) {
  // 31 bytes, so at least five reads have to be joined, the last one shorter than the others.
  const std::string texte = "{\"format\":\"tessel\",\"version\":3}";
  ecrireFichier(racine() / "f", texte);
  LecturesInterrompues lectures;
  SubstitutionSysteme substitution(lectures);
  EXPECT_EQ(lireTexteBorne(racine() / "f", 1024).contenu, texte);
  // Changed while the substitute is installed. Only EINTR may be retried: retrying EIO would loop
  // forever here, as it never clears.
  lectures.enPanne = EIO;
  EXPECT_EQ(lireTexteBorne(racine() / "f", 1024).erreur, "lecture impossible : " + descriptionErreur(EIO));
}

}  // namespace
}  // namespace tessel
