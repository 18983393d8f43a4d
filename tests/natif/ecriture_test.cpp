#include "fichiers/ecriture.hpp"
#include "fichiers/systeme.hpp"
#include "outils_fichiers_test.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <random>
#include <regex>
#include <set>

namespace tessel {
namespace {

using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais_fichiers::PanneAuRang;
using Appel = PanneAuRang::Appel;

// Two kinds of file system: one that makes unnamed files, and one that
// refuses them the way old kernels (EISDIR) and NFS or FUSE (EOPNOTSUPP) do.
struct SystemeDeFichiers {
  const char* nom;
  int refusSansNom;  // how an unnamed file is refused; 0: it is made
};
constexpr SystemeDeFichiers SYSTEMES_DE_FICHIERS[] = {
    {"fichiers sans nom", 0}, {"noyau ancien", EISDIR}, {"sans fichiers sans nom", EOPNOTSUPP}};

// The fault injection of PanneAuRang on a file system of the given kind; the
// refused unnamed file is not counted among the opens. Rank 0 injects nothing.
class PanneSur : public PanneAuRang {
 public:
  PanneSur(const SystemeDeFichiers& fs, Appel appel = Appel::ouvrir, int rang = 0, int numero = 0)
      : PanneAuRang(appel, rang, numero), refus_(fs.refusSansNom) {}

  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    if (refus_ != 0 && (drapeaux & O_TMPFILE) == O_TMPFILE) {
      errno = refus_;
      return -1;
    }
    return PanneAuRang::ouvrir(chemin, drapeaux, mode);
  }

 private:
  int refus_;
};

// The only thing a write may leave beside its target, and only when killed.
bool estReliquat(const std::string& nom) {
  static const std::regex forme(R"(Équipe\.tessel\.[a-z0-9]{8}\.tmp)");
  return std::regex_match(nom, forme);
}

class EcritureTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path planning() const { return racine() / "Équipe.tessel"; }
};

TEST_F(EcritureTest, RemplaceLeContenuSansLaisserDeTemporaire) {
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    SCOPED_TRACE(fs.nom);
    essais_fichiers::ecrireFichier(planning(), "ancien contenu, plus long que le nouveau");
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);
    EXPECT_EQ(ecrireAtomiquement(planning(), "nouveau"), std::nullopt);
    EXPECT_EQ(lireFichier(planning()), "nouveau");
    EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"maison", "Équipe.tessel"}));
  }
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

// Leftovers under the former fixed name or under one of ours, and links
// there, may belong to a write still running: they are never touched.
TEST_F(EcritureTest, LesReliquatsEtLiensVoisinsRestentIntacts) {
  const auto autre = racine() / "autre fichier";
  essais_fichiers::ecrireFichier(autre, "à ne pas toucher");
  essais_fichiers::ecrireFichier(racine() / "Équipe.tessel.tmp", std::string(1000, 'x'));
  essais_fichiers::ecrireFichier(racine() / "Équipe.tessel.abcd1234.tmp", "reliquat");
  std::filesystem::create_symlink(autre, racine() / "Équipe.tessel.lien0001.tmp");
  std::filesystem::create_hard_link(autre, racine() / "Équipe.tessel.lien0002.tmp");
  const auto avant = entrees(racine());
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    SCOPED_TRACE(fs.nom);
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);
    EXPECT_EQ(ecrireAtomiquement(planning(), fs.nom), std::nullopt);
    EXPECT_EQ(lireFichier(planning()), fs.nom);
    EXPECT_FALSE(std::filesystem::is_symlink(planning()));
  }
  auto attendues = avant;
  attendues.push_back("Équipe.tessel");
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(entrees(racine()), attendues);
  EXPECT_EQ(lireFichier(autre), "à ne pas toucher");
  EXPECT_EQ(lireFichier(racine() / "Équipe.tessel.tmp"), std::string(1000, 'x'));
  EXPECT_EQ(lireFichier(racine() / "Équipe.tessel.abcd1234.tmp"), "reliquat");
  EXPECT_TRUE(std::filesystem::is_symlink(racine() / "Équipe.tessel.lien0001.tmp"));
}

// What is not a file under the target's name is never replaced by one: the
// user chose a named pipe, a device or a folder by mistake, or a program put
// it there.
TEST_F(EcritureTest, CeQuiNEstPasUnFichierNEstPasRemplace) {
  const auto tube = racine() / "tube.tessel";
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  std::filesystem::create_directory(racine() / "dossier.tessel");
  std::filesystem::create_symlink(tube, racine() / "lien vers le tube.tessel");
  const std::pair<std::filesystem::path, std::string> cas[] = {
      {tube, "fifo"},
      {racine() / "dossier.tessel", "dossier"},
      {racine() / "lien vers le tube.tessel", "fifo"},
      {"/dev/null", "peripherique"},
  };
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    for (const auto& [chemin, sorte] : cas) {
      SCOPED_TRACE(std::string(fs.nom) + ", " + chemin.string());
      PanneSur systeme(fs);
      SubstitutionSysteme substitution(systeme);
      EXPECT_EQ(ecrireAtomiquement(chemin, "x"), essais_fichiers::pasUnFichierDe(chemin, sorte));
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(tube));
  EXPECT_TRUE(std::filesystem::is_symlink(racine() / "lien vers le tube.tessel"));
  EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"dossier.tessel", "lien vers le tube.tessel", "maison", "tube.tessel"}));
}

// A planning opened through a link (on the desktop, to a file of a synced
// folder) is saved where the link leads: the link stays, the file it names
// gets the text, and nothing is left in either folder. A link to a link is
// followed to its end; a link that leads nowhere is replaced by the file.
TEST_F(EcritureTest, UnLienEstSuiviJusquAuFichierQuIlNomme) {
  const auto partage = racine() / "partagé";
  std::filesystem::create_directory(partage);
  const auto reel = partage / "Équipe.tessel";
  essais_fichiers::ecrireFichier(reel, "ancien contenu");
  ::chmod(reel.c_str(), 0640);
  std::filesystem::create_symlink(reel, racine() / "relais.tessel");
  std::filesystem::create_symlink("relais.tessel", planning());
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    SCOPED_TRACE(fs.nom);
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);
    EXPECT_EQ(ecrireAtomiquement(planning(), fs.nom), std::nullopt);
    EXPECT_EQ(lireFichier(reel), fs.nom);
    EXPECT_TRUE(std::filesystem::is_symlink(planning()));
    EXPECT_TRUE(std::filesystem::is_symlink(racine() / "relais.tessel"));
    EXPECT_EQ(std::filesystem::status(reel).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
  }
  EXPECT_EQ(entrees(partage), (std::vector<std::string>{"Équipe.tessel"}));
  EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"maison", "partagé", "relais.tessel", "Équipe.tessel"}));

  std::filesystem::remove(reel);
  EXPECT_EQ(ecrireAtomiquement(racine() / "relais.tessel", "sans cible"), std::nullopt);
  EXPECT_FALSE(std::filesystem::is_symlink(racine() / "relais.tessel"));
  EXPECT_EQ(lireFichier(racine() / "relais.tessel"), "sans cible");
  EXPECT_EQ(entrees(partage), std::vector<std::string>{});
}

// Another writer creates a file under the very name this write tries, just
// before it does (or under every name it tries).
class NomsPris : public PanneSur {
 public:
  NomsPris(const SystemeDeFichiers& fs, bool tous) : PanneSur(fs), tous_(tous) {}

  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    if ((drapeaux & O_CREAT) != 0 && (drapeaux & O_TMPFILE) != O_TMPFILE) prendre(chemin);
    return PanneSur::ouvrir(chemin, drapeaux, mode);
  }
  int lier(const char* source, const char* cible) override {
    prendre(cible);
    return PanneSur::lier(source, cible);
  }

  const std::vector<std::string>& pris() const { return pris_; }

 private:
  void prendre(const std::filesystem::path& nom) {
    if (!tous_ && !pris_.empty()) return;
    essais_fichiers::ecrireFichier(nom, "à un autre écrivain");
    pris_.push_back(nom.filename());
  }

  bool tous_;
  std::vector<std::string> pris_;
};

TEST_F(EcritureTest, UnNomDejaPrisResteASonProprietaire) {
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    for (const bool tous : {false, true}) {
      SCOPED_TRACE(std::string(fs.nom) + (tous ? ", tous les noms pris" : ", un nom pris"));
      const auto dossier = racine() / "cas";
      std::filesystem::remove_all(dossier);
      const auto cible = dossier / "Équipe.tessel";
      essais_fichiers::ecrireFichier(cible, "ancien");
      NomsPris systeme(fs, tous);
      std::optional<Echec> erreur;
      {
        SubstitutionSysteme substitution(systeme);
        erreur = ecrireAtomiquement(cible, "nouveau");
      }
      EXPECT_EQ(erreur, tous ? std::optional(essais_fichiers::echecDe("ecriture_impossible", cible, EEXIST)) : std::nullopt);
      EXPECT_EQ(lireFichier(cible), tous ? "ancien" : "nouveau");
      ASSERT_FALSE(systeme.pris().empty());
      auto attendues = systeme.pris();
      attendues.push_back("Équipe.tessel");
      std::sort(attendues.begin(), attendues.end());
      EXPECT_EQ(entrees(dossier), attendues);
      for (const std::string& nom : systeme.pris()) {
        EXPECT_TRUE(estReliquat(nom)) << nom;
        EXPECT_EQ(lireFichier(dossier / nom), "à un autre écrivain") << nom;
      }
    }
  }
}

// Notes the names under which temporary files are linked.
struct TemoinDesNoms : Systeme {
  std::vector<std::string> noms;
  int lier(const char* source, const char* cible) override {
    noms.push_back(std::filesystem::path(cible).filename());
    return Systeme::lier(source, cible);
  }
};

TEST_F(EcritureTest, UnNomLongEstRaccourciAUneLimiteDeCaractere) {
  std::string eAigus;
  for (int i = 0; i < 120; ++i) eAigus += "é";
  struct Cas {
    std::string cible;   // file name of the target
    std::string debut;   // what the temporary name begins with, before its random part
  };
  const Cas cas[] = {
      {"Équipe.tessel", "Équipe.tessel."},
      // 255 bytes: cut to 242, which falls inside an "é", so one byte less.
      {"x" + eAigus + "ééééééé", "x" + eAigus + "."},
  };
  for (const Cas& c : cas) {
    TemoinDesNoms temoin;
    {
      SubstitutionSysteme substitution(temoin);
      EXPECT_EQ(ecrireAtomiquement(racine() / c.cible, "x"), std::nullopt) << c.cible.size();
    }
    EXPECT_EQ(lireFichier(racine() / c.cible), "x");
    ASSERT_EQ(temoin.noms.size(), 1u);
    const std::string& nom = temoin.noms[0];
    EXPECT_EQ(nom.size(), c.debut.size() + 12) << nom;
    EXPECT_TRUE(nom.starts_with(c.debut)) << nom;
    EXPECT_TRUE(nom.ends_with(".tmp")) << nom;
  }
}

TEST_F(EcritureTest, UnePanneAChaqueEtapeLaisseLAncienContenu) {
  struct Cas {
    const char* etape;
    Appel appel;
    int rang;
    int numero;
    bool sansNomSeulement;  // a step of unnamed files only
  };
  const Cas cas[] = {
      {"permissions de la cible", Appel::etat, 1, EIO, false},
      {"ouverture du temporaire", Appel::ouvrir, 1, EACCES, false},
      {"permissions du temporaire", Appel::changerMode, 1, EPERM, false},
      {"écriture", Appel::ecrire, 1, ENOSPC, false},
      {"écriture sans effet", Appel::ecrire, 1, 0, false},
      {"fsync du fichier", Appel::synchroniser, 1, EIO, false},
      {"nom du temporaire", Appel::lier, 1, ENOSPC, true},
      {"fermeture", Appel::fermer, 1, EIO, false},
      {"renommage", Appel::renommer, 1, EXDEV, false},
  };
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    for (const Cas& c : cas) {
      if (c.sansNomSeulement && fs.refusSansNom != 0) continue;
      SCOPED_TRACE(std::string(fs.nom) + ", " + c.etape);
      essais_fichiers::ecrireFichier(planning(), "ancien");
      std::filesystem::permissions(planning(), std::filesystem::perms(0640));
      PanneSur panne(fs, c.appel, c.rang, c.numero);
      std::optional<Echec> erreur;
      {
        SubstitutionSysteme substitution(panne);
        erreur = ecrireAtomiquement(planning(), "nouveau");
      }
      ASSERT_TRUE(erreur.has_value());
      // A write that writes nothing has no error number of its own.
      EXPECT_EQ(*erreur, essais_fichiers::echecDe("ecriture_impossible", planning(), c.numero != 0 ? c.numero : EIO));
      EXPECT_EQ(lireFichier(planning()), "ancien");
      EXPECT_EQ(essais_fichiers::permissions(planning()), 0640u);
      EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"maison", "Équipe.tessel"}));
    }
  }
}

TEST_F(EcritureTest, UnePanneDuDossierApresLeRenommageEstSignaleeMaisLeContenuEstEnPlace) {
  const std::pair<Appel, int> pannes[] = {{Appel::ouvrir, 2}, {Appel::synchroniser, 2}};
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    for (const auto& [appel, rang] : pannes) {
      SCOPED_TRACE(fs.nom);
      essais_fichiers::ecrireFichier(planning(), "ancien");
      PanneSur panne(fs, appel, rang, EIO);
      std::optional<Echec> erreur;
      {
        SubstitutionSysteme substitution(panne);
        erreur = ecrireAtomiquement(planning(), "nouveau");
      }
      EXPECT_EQ(erreur, essais_fichiers::echecDe("ecriture_impossible", planning(), EIO));
      EXPECT_EQ(lireFichier(planning()), "nouveau");
      EXPECT_EQ(entrees(racine()), (std::vector<std::string>{"maison", "Équipe.tessel"}));
    }
  }
}

// Notes the mode each temporary file has when it is created, before anything
// is written to it.
class TemoinDeCreation : public PanneSur {
 public:
  using PanneSur::PanneSur;

  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    const int fd = PanneSur::ouvrir(chemin, drapeaux, mode);
    struct stat infos {};
    if (fd >= 0 && (drapeaux & O_WRONLY) != 0 && ::fstat(fd, &infos) == 0) modes.push_back(infos.st_mode & 07777);
    return fd;
  }

  std::vector<mode_t> modes;
};

TEST_F(EcritureTest, PermissionsDuNouveauFichier) {
  struct Cas {
    const char* situation;
    std::optional<mode_t> existant;  // the file replaced, if any
    std::optional<mode_t> demande;   // the mode asked by the caller, if any
    mode_t masque;
    mode_t attendu;
  };
  const Cas cas[] = {
      {"planning privé", 0600, std::nullopt, 022, 0600},
      {"planning lisible par le groupe", 0640, std::nullopt, 022, 0640},
      {"planning ouvert à tous, masque étroit", 0666, std::nullopt, 077, 0666},
      {"planning en lecture seule", 0444, std::nullopt, 022, 0444},
      {"nouveau fichier, masque usuel", std::nullopt, std::nullopt, 022, 0644},
      {"nouveau fichier, masque de groupe", std::nullopt, std::nullopt, 027, 0640},
      {"nouveau fichier, masque privé", std::nullopt, std::nullopt, 077, 0600},
      {"mode demandé pour un nouveau fichier", std::nullopt, 0640, 077, 0640},
      {"mode demandé plutôt que celui du fichier remplacé", 0644, 0600, 022, 0600},
  };
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(fs.nom) + ", " + c.situation);
      std::filesystem::remove(planning());
      if (c.existant) {
        essais_fichiers::ecrireFichier(planning(), "ancien");
        std::filesystem::permissions(planning(), std::filesystem::perms(*c.existant));
      }
      TemoinDeCreation temoin(fs);
      {
        essais_fichiers::MasqueCreation masque(c.masque);
        SubstitutionSysteme substitution(temoin);
        ASSERT_EQ(ecrireAtomiquement(planning(), "nouveau", c.demande), std::nullopt);
      }
      EXPECT_EQ(lireFichier(planning()), "nouveau");
      EXPECT_EQ(essais_fichiers::permissions(planning()), c.attendu);
      // Never more open than the final mode, not even while it is being written.
      ASSERT_EQ(temoin.modes.size(), 1u);
      EXPECT_EQ(temoin.modes[0] & ~c.attendu, 0u);
    }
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
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    SCOPED_TRACE(fs.nom);
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);
    EXPECT_EQ(ecrireAtomiquement(racine() / "absent" / "x.tessel", "x"),
              essais_fichiers::echecDe("ecriture_impossible", racine() / "absent" / "x.tessel", ENOENT));
  }
}

// Texts of a few hundred kilobytes, each of one letter, all of distinct sizes.
std::vector<std::string> textesDe(const std::string& lettres) {
  std::vector<std::string> textes;
  for (char c : lettres) textes.push_back(std::string(256 * 1024 + (c - 'a') * 4099, c));
  return textes;
}

// Checks that the planning holds one of `possibles` whole and that nothing
// but leftovers of killed writes lies beside it.
void verifierDossier(const std::filesystem::path& dossier, const std::set<std::string>& possibles) {
  EXPECT_TRUE(possibles.contains(lireFichier(dossier / "Équipe.tessel")));
  for (const std::string& nom : entrees(dossier)) {
    EXPECT_TRUE(nom == "maison" || nom == "Équipe.tessel" || estReliquat(nom)) << nom;
  }
}

// A child process saves in a loop and is killed at random moments: the file
// must always hold exactly one of the texts written, never a mix or a prefix.
TEST_F(EcritureTest, UnArretBrutalNeLaissePasDeFichierMelange) {
  const std::vector<std::string> textes = textesDe("abcdefgh");
  const std::set<std::string> possibles(textes.begin(), textes.end());
  ASSERT_EQ(ecrireAtomiquement(planning(), textes[0]), std::nullopt);

  std::mt19937 hasard(std::random_device{}());
  std::uniform_int_distribution<int> attente(200, 20000);  // microseconds
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);  // inherited by the child
    for (int arret = 0; arret < 30; ++arret) {
      SCOPED_TRACE(std::string(fs.nom) + ", arrêt " + std::to_string(arret));
      const pid_t enfant = ::fork();
      ASSERT_NE(enfant, -1);
      if (enfant == 0) {
        for (size_t i = 0;; ++i) ecrireAtomiquement(planning(), textes[i % textes.size()]);
      }
      ::usleep(static_cast<useconds_t>(attente(hasard)));
      ::kill(enfant, SIGKILL);
      int statut = 0;
      ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
      ASSERT_TRUE(WIFSIGNALED(statut));
      verifierDossier(racine(), possibles);
    }
  }
}

// Two processes save different texts to the same planning in a tight loop
// while a third one, saving too, is killed at a random moment. Every save of
// the two must succeed, and the planning must be one whole text throughout.
TEST_F(EcritureTest, DeuxEcrivainsEtUnArretBrutalNeSeGenentPas) {
  const std::vector<std::vector<std::string>> textes = {textesDe("abc"), textesDe("def"), textesDe("ghi")};
  std::set<std::string> possibles;
  for (const auto& siens : textes) possibles.insert(siens.begin(), siens.end());
  ASSERT_EQ(ecrireAtomiquement(planning(), textes[0][0]), std::nullopt);

  std::mt19937 hasard(std::random_device{}());
  std::uniform_int_distribution<int> attente(200, 20000);  // microseconds
  for (const SystemeDeFichiers& fs : SYSTEMES_DE_FICHIERS) {
    PanneSur systeme(fs);
    SubstitutionSysteme substitution(systeme);  // inherited by the children
    for (int tour = 0; tour < 10; ++tour) {
      SCOPED_TRACE(std::string(fs.nom) + ", tour " + std::to_string(tour));
      std::vector<pid_t> enfants;
      for (size_t ecrivain = 0; ecrivain < textes.size(); ++ecrivain) {
        const pid_t enfant = ::fork();
        ASSERT_NE(enfant, -1);
        if (enfant == 0) {
          const bool tue = ecrivain == 2;
          for (size_t i = 0; tue || i < 40; ++i) {
            if (ecrireAtomiquement(planning(), textes[ecrivain][i % 3]) && !tue) ::_exit(1);
          }
          ::_exit(0);
        }
        enfants.push_back(enfant);
      }
      // Reads the planning until both writers are done, killing the third on the way.
      const auto arret = std::chrono::steady_clock::now() + std::chrono::microseconds(attente(hasard));
      std::vector<std::pair<pid_t, size_t>> enCours = {{enfants[0], 0}, {enfants[1], 1}};
      bool tue = false;
      int melanges = 0;
      while (!enCours.empty() || !tue) {
        melanges += !possibles.contains(lireFichier(planning()));
        int statut = 0;
        if (!tue && std::chrono::steady_clock::now() >= arret) {
          ::kill(enfants[2], SIGKILL);
          EXPECT_EQ(::waitpid(enfants[2], &statut, 0), enfants[2]);
          EXPECT_TRUE(WIFSIGNALED(statut));
          tue = true;
        }
        std::erase_if(enCours, [&](const std::pair<pid_t, size_t>& ecrivain) {
          if (::waitpid(ecrivain.first, &statut, WNOHANG) != ecrivain.first) return false;
          EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "écrivain " << ecrivain.second;
          return true;
        });
      }
      EXPECT_EQ(melanges, 0);
      verifierDossier(racine(), possibles);
    }
  }
}

}  // namespace
}  // namespace tessel
