/*
 * Checks the backup copies kept in a folder beside a planning: the forms of their timestamps and
 * names, their order, and how they are made, pruned and listed. The first tests run pure functions
 * over tables of cases; the others use a fixture with a temporary folder and the real save
 * command. As the tests expect it, a save makes the daily copy, then the hourly one, and writes
 * the new text only if both steps succeed. Failures come from replacing the system calls while a
 * `SubstitutionSysteme` is in scope, so each such scope closes before the results are read.
 */
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/sauvegardes.hpp"
#include "fenetre_factice.hpp"
#include "outils_fichiers_test.hpp"
#include "panne_systeme_test.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <functional>

namespace tessel {
namespace {

using essais_fichiers::echecDe;
using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais::Panne;

TEST(SauvegardesTest, FormesDesHorodatages) {
  struct Cas {
    std::string texte;
    // Which of the three predicates must accept the text. No row expects more than one, since each
    // form has its own length and separators.
    bool heure, precis, date;
  };
  const std::vector<Cas> cas = {
      {"2024-05-13_09", true, false, false},
      {"2024-05-13_09-30-12", false, true, false},
      {"2024-05-13", false, false, true},
      {"9999-99-99_99", true, false, false},  // shape only, no calendar check
      {"2024-05-13 09", false, false, false},
      {"2024-5-13_09", false, false, false},
      {"2024-05-13_9", false, false, false},
      {"2024-05-13_09-30", false, false, false},
      {"2024-05-13_09:30:12", false, false, false},
      {"2024-05-1a", false, false, false},
      {"２０２４-05-13", false, false, false},  // fullwidth digits are not ASCII digits
      {"", false, false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(estHorodatageHeure(c.texte), c.heure) << c.texte;
    EXPECT_EQ(estHorodatagePrecis(c.texte), c.precis) << c.texte;
    EXPECT_EQ(estDateCopie(c.texte), c.date) << c.texte;
  }
}

TEST(SauvegardesTest, RadicalDuPlanning) {
  // Only the last extension is removed, so `a.b.tessel` keeps `a.b`, and a name that is nothing
  // but `.tessel` is kept whole. A path without a file name, or a name that is not UTF-8, falls
  // back to `planning`.
  const std::vector<std::pair<std::filesystem::path, std::string>> cas = {
      {"/p/Équipe.tessel", "Équipe"},
      {"/p/a.b.tessel", "a.b"},
      {"/p/.tessel", ".tessel"},
      {"/p/sans extension", "sans extension"},
      {"/", "planning"},
      {"/p/\xC9quipe.tessel", "planning"},  // Latin-1 name: not UTF-8
  };
  for (const auto& [planning, radical] : cas) EXPECT_EQ(radicalCopies(planning), radical) << planning;
  // The suffix is added to the full file name, extension included, not to the radical used for the
  // copies inside.
  EXPECT_EQ(dossierSauvegardes("/p/Équipe.tessel"), std::filesystem::path("/p/Équipe.tessel.sauvegardes"));
}

TEST(SauvegardesTest, NomsDesTroisSortes) {
  // An hourly copy has no marker between radical and timestamp; the two other kinds announce
  // themselves there.
  EXPECT_EQ(nomCopie("Équipe", SorteCopie::heure, "2024-05-13_09"), "Équipe_2024-05-13_09.tessel");
  EXPECT_EQ(nomCopie("Équipe", SorteCopie::jour, "2024-05-13"), "Équipe_jour_2024-05-13.tessel");
  EXPECT_EQ(nomCopie("Équipe", SorteCopie::avant_restauration, "2024-05-13_09-30-12"),
            "Équipe_avant-restauration_2024-05-13_09-30-12.tessel");
}

TEST(SauvegardesTest, ReconnaissanceDesNoms) {
  struct Cas {
    std::string nom;
    // The kind and timestamp to be read back, or nothing when the name must be refused.
    std::optional<std::pair<SorteCopie, std::string>> attendu;
  };
  // Radical and extension are compared exactly, case included, so `équipe` and `.TESSEL` are
  // refused. `Équipe 2` is another planning's radical, not this one followed by something to skip.
  // What lies between must have the full form of its kind's timestamp.
  const std::vector<Cas> cas = {
      {"Équipe_2024-05-13_09.tessel", {{SorteCopie::heure, "2024-05-13_09"}}},
      {"Équipe_jour_2024-05-13.tessel", {{SorteCopie::jour, "2024-05-13"}}},
      {"Équipe_avant-restauration_2024-05-13_09-30-12.tessel",
       {{SorteCopie::avant_restauration, "2024-05-13_09-30-12"}}},
      {"Équipe_jour_2024-5-13.tessel", std::nullopt},
      {"Équipe_2024-05-13 09.tessel", std::nullopt},
      // A middle part that announces a kind is never tried as another one.
      {"Équipe_jour_2024-05-13_09.tessel", std::nullopt},
      {"Équipe_avant-restauration_2024-05-13_09.tessel", std::nullopt},
      {"Équipe_avant-restauration_.tessel", std::nullopt},
      {"Équipe 2_2024-05-13_09.tessel", std::nullopt},
      {"équipe_2024-05-13_09.tessel", std::nullopt},
      {"Équipe_2024-05-13_09.tessel.tmp", std::nullopt},
      {"Équipe_2024-05-13_09.TESSEL", std::nullopt},
      {"Équipe_.tessel", std::nullopt},
      {"Équipe.tessel", std::nullopt},
      {"Équipe_", std::nullopt},
  };
  for (const Cas& c : cas) {
    const auto copie = reconnaitreCopie("Équipe", c.nom);
    // Stops on a mismatch, because `attendu` is dereferenced below whenever a copy was recognised.
    ASSERT_EQ(copie.has_value(), c.attendu.has_value()) << c.nom;
    if (!copie) continue;
    EXPECT_EQ(copie->nom, c.nom);
    EXPECT_EQ(copie->sorte, c.attendu->first) << c.nom;
    EXPECT_EQ(copie->quand, c.attendu->second) << c.nom;
  }
}

TEST(SauvegardesTest, OrdreDecroissantOctetParOctet) {
  std::vector<Sauvegarde> copies = {
      {"b", SorteCopie::heure, "2024-05-13_09"},
      {"a", SorteCopie::heure, "2024-05-13_09"},
      {"c", SorteCopie::jour, "2024-05-13"},
      {"d", SorteCopie::avant_restauration, "2024-05-13_09-30-12"},
      {"é", SorteCopie::heure, "2024-05-12_23"},
      {"z", SorteCopie::heure, "2024-05-12_23"},
  };
  // Timestamps are compared as text, latest first, and equal ones by name, also descending.
  // `2024-05-13_09-30-12` extends `2024-05-13_09`, which extends `2024-05-13`; a longer text comes
  // before its own prefix, giving d, then b and a, then c.
  ordonnerCopies(copies);
  std::vector<std::string> noms;
  for (const auto& copie : copies) noms.push_back(copie.nom);
  // "é" (0xC3…) sorts after "z" when bytes are compared unsigned.
  EXPECT_EQ(noms, (std::vector<std::string>{"d", "b", "a", "c", "é", "z"}));
}

// Gives each test a planning path that does not exist yet and a dispatcher with the file commands
// registered. Tests either save through the command, as the application would, or call the copy
// functions directly on the same path.
class SauvegardesDisqueTest : public essais_fichiers::DossierTemporaire {
 protected:
  SauvegardesDisqueTest() : planning_(racine() / "plannings" / "Équipe.tessel") {
    std::filesystem::create_directories(planning_.parent_path());
    // Done in the constructor's body because the state, dialogues, window and dispatcher must all
    // be constructed first.
    enregistrerCommandesFichiers(repartiteur_, etat_, dialogues_, fenetre_);
    etat_.fichier_courant = planning_;
  }

  const std::filesystem::path& planning() const { return planning_; }
  std::filesystem::path dossier() const { return dossierSauvegardes(planning_); }

  // The save command of the current planning; its failure, if any. These
  // tests write the planning by hand between saves: each save forgets the
  // text last written, so that it is not refused as changed elsewhere.
  std::optional<Echec> enregistrer(const std::string& contenu, const std::string& horodatage) {
    etat_.identite_courante.reset();
    const Reponse reponse = repartiteur_.appeler("enregistrer", {{"contenu", contenu}, {"horodatage", horodatage}});
    if (reponse.reussie) return std::nullopt;
    return reponse.erreur;
  }

  // Writes the file directly, without going through the copy code, so nothing is pruned and a test
  // can build a folder at or above the limit. The default text differs from what the tests save,
  // which shows whether an existing copy was rewritten.
  void deposerCopie(SorteCopie sorte, const std::string& quand, const std::string& contenu = "ancienne") {
    ecrireFichier(dossier() / nomCopie("Équipe", sorte, quand), contenu);
  }

  // Lists every name in the folder, including temporaries and foreign files, not just recognised
  // copies.
  std::vector<std::string> copies() const { return entrees(dossier()); }

 private:
  std::filesystem::path planning_;
  Etat etat_;
  DialoguesScriptes dialogues_;
  essais_fichiers::FenetreFactice fenetre_;
  // Declared last, so it is destroyed first, before the objects its commands were registered with.
  Repartiteur repartiteur_;
};

TEST_F(SauvegardesDisqueTest, UneCopieHoraireParHeureAvecLeContenuAvantLaPremiere) {
  ecrireFichier(planning(), "v0");
  // This save copies `v0` before writing `v1`. The next two find the copies of that hour and day
  // already there and leave them, so neither `v1` nor `v2` is ever kept.
  ASSERT_EQ(enregistrer("v1", "2024-05-13_09"), std::nullopt);
  ASSERT_EQ(enregistrer("v2", "2024-05-13_09"), std::nullopt);
  ASSERT_EQ(enregistrer("v3", "2024-05-13_09"), std::nullopt);
  EXPECT_EQ(copies(), (std::vector<std::string>{"Équipe_2024-05-13_09.tessel", "Équipe_jour_2024-05-13.tessel"}));
  EXPECT_EQ(lireFichier(dossier() / "Équipe_2024-05-13_09.tessel"), "v0");

  // A new hour gets a new copy, of `v3`, the text on disk just before this save. The day has not
  // changed, so its copy still holds `v0`, and the folder has three entries.
  ASSERT_EQ(enregistrer("v4", "2024-05-13_10"), std::nullopt);
  EXPECT_EQ(lireFichier(dossier() / "Équipe_2024-05-13_10.tessel"), "v3");
  EXPECT_EQ(lireFichier(dossier() / "Équipe_jour_2024-05-13.tessel"), "v0");
  EXPECT_EQ(lireFichier(planning()), "v4");
  EXPECT_EQ(copies().size(), 3u);
}

// The first save of a day makes both copies of the same text: the hourly
// one is a second name of the daily one, no second copy; where the file
// system has no hard links, it is a copy. Either way each name lives on
// alone once the other is pruned.
TEST_F(SauvegardesDisqueTest, LaCopieHoraireDUnJourNouveauEstUnSecondNomDeLaCopieDuJour) {
  struct SansLiens : Systeme {
    int lier(const char* source, const char* cible) override {
      // The unnamed file of a copy is still named; only a second name is refused.
      if (std::string_view(source).starts_with("/proc/self/fd/")) return Systeme::lier(source, cible);
      errno = EPERM;
      return -1;
    }
  } sansLiens;
  for (const bool liens : {true, false}) {
    SCOPED_TRACE(liens);
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), "v0");
    {
      // The optional lets a single block serve both rounds: it stays empty when links are allowed,
      // and ends the replacement before the checks when they are not.
      std::optional<SubstitutionSysteme> substitution;
      if (!liens) substitution.emplace(sansLiens);
      ASSERT_EQ(enregistrer("v1", "2024-05-13_09"), std::nullopt);
    }
    const auto jour = dossier() / "Équipe_jour_2024-05-13.tessel";
    const auto heure = dossier() / "Équipe_2024-05-13_09.tessel";
    EXPECT_EQ(lireFichier(jour), "v0");
    EXPECT_EQ(lireFichier(heure), "v0");
    // `equivalent` is true when both names lead to the same file, thus with a hard link, and false
    // for two files of equal content.
    EXPECT_EQ(std::filesystem::equivalent(jour, heure), liens);
    // Removing one name must leave the content reachable through the other, as pruning would.
    std::filesystem::remove(jour);
    EXPECT_EQ(lireFichier(heure), "v0");
  }
  // Later in the day, the hourly copy is of the planning as it is then.
  ASSERT_EQ(enregistrer("v2", "2024-05-13_10"), std::nullopt);
  // The last round of the loop left `v1` in the planning, so that is what the copy of hour 10 must
  // hold.
  EXPECT_EQ(lireFichier(dossier() / "Équipe_2024-05-13_10.tessel"), "v1");
  EXPECT_EQ(lireFichier(dossier() / "Équipe_2024-05-13_09.tessel"), "v0");
}

TEST_F(SauvegardesDisqueTest, DossierCreeAvecLesDroitsDuMasque) {
  ecrireFichier(planning(), "v0");
  // The creation mask belongs to the whole process, so it is put back before the first assertion,
  // which could leave the test early.
  const mode_t avant = ::umask(027);
  const auto erreur = copiesAvantEnregistrement(planning(), "2024-05-13_09");
  ::umask(avant);
  ASSERT_EQ(erreur, std::nullopt);
  struct stat infos {};
  ASSERT_EQ(::stat(dossier().c_str(), &infos), 0);
  // Mask 027 takes group write and all rights of others away from 0777, which leaves 0750.
  EXPECT_EQ(infos.st_mode & 0777, 0750u);
}

// A private planning stays private after a save, and so do its copies, whatever
// the creation mask would give a new file.
TEST_F(SauvegardesDisqueTest, LesCopiesGardentLesPermissionsDuPlanning) {
  // Under the mask 022 set below, a file created with 0666 would get 0644, which is none of these
  // modes. In particular, 0664 has a group write bit that the mask removes, so the mode has to be
  // set explicitly after creation.
  for (const mode_t mode : {0600u, 0640u, 0664u}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), "avant");
    std::filesystem::permissions(planning(), std::filesystem::perms(mode));
    {
      essais_fichiers::MasqueCreation masque(022);
      ASSERT_EQ(enregistrer("après", "2024-05-13_09"), std::nullopt);
      // Adds the third kind, so that the count of three below covers a daily, an hourly and a
      // pre-restoration copy.
      ASSERT_EQ(copieAvantRestauration(planning(), "2024-05-13_09-30-12"), std::nullopt);
    }
    EXPECT_EQ(essais_fichiers::permissions(planning()), mode);
    ASSERT_EQ(copies().size(), 3u);
    for (const std::string& copie : copies()) {
      EXPECT_EQ(essais_fichiers::permissions(dossier() / copie), mode) << copie;
    }
  }
}

TEST_F(SauvegardesDisqueTest, PlanningAbsentSansCopie) {
  // With no planning on disk there is no earlier text to keep: the save succeeds and does not even
  // create the folder.
  ASSERT_EQ(enregistrer("v1", "2024-05-13_09"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dossier()));
  EXPECT_EQ(lireFichier(planning()), "v1");
}

TEST_F(SauvegardesDisqueTest, HorodatageInvalideRefuseSansRienFaire) {
  ecrireFichier(planning(), "v0");
  // Each function takes only its own form. The second call is refused with an hourly timestamp
  // that is valid for the first function, because a copy before restoration needs minutes and
  // seconds. The refusal comes before the folder is created.
  EXPECT_EQ(copiesAvantEnregistrement(planning(), "2024-05-13 09"),
            Echec{"horodatage_invalide"}.avec("horodatage", "2024-05-13 09"));
  EXPECT_EQ(copieAvantRestauration(planning(), "2024-05-13_09"),
            Echec{"horodatage_invalide"}.avec("horodatage", "2024-05-13_09"));
  EXPECT_FALSE(std::filesystem::exists(dossier()));
}

TEST_F(SauvegardesDisqueTest, ElagageParSorte) {
  struct Cas {
    SorteCopie sorte;
    std::function<std::string(int)> quand;  // increasing with its argument
  };
  // Pads to two digits, so that the order of the texts is the order of the numbers; unpadded, 10
  // would sort before 9.
  auto deuxChiffres = [](int n) {
    char texte[12];  // room for any int, although n stays below 100
    std::snprintf(texte, sizeof texte, "%02d", n);
    return std::string(texte);
  };
  const std::vector<Cas> cas = {
      {SorteCopie::heure, [&](int n) { return "2024-05-" + deuxChiffres(n / 24 + 1) + "_" + deuxChiffres(n % 24); }},
      {SorteCopie::jour, [&](int n) { return "2024-" + deuxChiffres(n / 28 + 1) + "-" + deuxChiffres(n % 28 + 1); }},
      {SorteCopie::avant_restauration, [&](int n) { return "2024-05-13_09-30-" + deuxChiffres(n); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(nomSorte(c.sorte)));
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), "actuel");
    // Taken from the code under test, so the case follows the limit if it changes.
    const int gardees = static_cast<int>(copiesGardees(c.sorte));
    // Copies of the other kinds, older than all: pruning must not see them.
    const std::vector<std::string> autres = {nomCopie("Équipe", SorteCopie::heure, "2000-01-01_00"),
                                             nomCopie("Équipe", SorteCopie::jour, "2000-01-01"),
                                             nomCopie("Équipe", SorteCopie::avant_restauration, "2000-01-01_00-00-00")};
    for (const std::string& nom : autres) {
      // The copy of the kind being tested is left out, since it would count towards that kind's
      // limit. Dereferencing is valid because these names were all built by `nomCopie`.
      if (reconnaitreCopie("Équipe", nom)->sorte != c.sorte) ecrireFichier(dossier() / nom, "autre");
    }
    // Fills the folder exactly to the limit; the copy made next is one too many, and number 1, the
    // oldest, must go while number 2 stays.
    for (int n = 1; n <= gardees; ++n) deposerCopie(c.sorte, c.quand(n));

    ASSERT_EQ(faireCopie(planning(), nomCopie("Équipe", c.sorte, c.quand(gardees + 1)), c.sorte), std::nullopt);

    EXPECT_FALSE(std::filesystem::exists(dossier() / nomCopie("Équipe", c.sorte, c.quand(1))));
    EXPECT_TRUE(std::filesystem::exists(dossier() / nomCopie("Équipe", c.sorte, c.quand(2))));
    EXPECT_EQ(lireFichier(dossier() / nomCopie("Équipe", c.sorte, c.quand(gardees + 1))), "actuel");
    // The kept copies of this kind, plus one of each of the two others.
    EXPECT_EQ(copies().size(), static_cast<std::size_t>(gardees) + 2);
    for (const std::string& nom : autres) {
      if (reconnaitreCopie("Équipe", nom)->sorte != c.sorte) {
        EXPECT_TRUE(std::filesystem::exists(dossier() / nom)) << nom;
      }
    }
  }
}

TEST_F(SauvegardesDisqueTest, LaPremiereSauvegardeDUneHeureNouvelleRemplaceLaPlusAncienne) {
  ecrireFichier(planning(), "v0");
  // The 24 hours of the day before, from `_00` to `_23`, which the new hourly copy pushes over the
  // limit.
  for (int heure = 0; heure < 24; ++heure) {
    deposerCopie(SorteCopie::heure, "2024-05-12_" + std::string(heure < 10 ? "0" : "") + std::to_string(heure));
  }
  deposerCopie(SorteCopie::jour, "2024-05-13");
  deposerCopie(SorteCopie::avant_restauration, "2024-04-01_08-00-00");

  ASSERT_EQ(enregistrer("v1", "2024-05-13_09"), std::nullopt);
  const auto restantes = copies();
  // Still 24 hourly copies, the new one having replaced `2024-05-12_00`, plus one daily and one
  // pre-restoration copy.
  EXPECT_EQ(restantes.size(), 26u);
  EXPECT_FALSE(std::filesystem::exists(dossier() / "Équipe_2024-05-12_00.tessel"));
  EXPECT_TRUE(std::filesystem::exists(dossier() / "Équipe_2024-05-12_01.tessel"));
  EXPECT_EQ(lireFichier(dossier() / "Équipe_2024-05-13_09.tessel"), "v0");
  EXPECT_TRUE(std::filesystem::exists(dossier() / "Équipe_avant-restauration_2024-04-01_08-00-00.tessel"));
  // The daily copy of that day existed: left as it was.
  EXPECT_EQ(lireFichier(dossier() / "Équipe_jour_2024-05-13.tessel"), "ancienne");
}

TEST_F(SauvegardesDisqueTest, CopieExistanteNiRefaiteNiElaguee) {
  ecrireFichier(planning(), "actuel");
  // Seconds 10 to 21, always two digits. The copy requested next bears the name of the last one,
  // so it must be neither rewritten nor followed by any pruning.
  for (int n = 0; n < 12; ++n) deposerCopie(SorteCopie::avant_restauration, "2024-05-13_09-30-" + std::to_string(10 + n));
  ASSERT_EQ(faireCopie(planning(), nomCopie("Équipe", SorteCopie::avant_restauration, "2024-05-13_09-30-21"),
                       SorteCopie::avant_restauration),
            std::nullopt);
  EXPECT_EQ(copies().size(), 12u);
  EXPECT_EQ(lireFichier(dossier() / "Équipe_avant-restauration_2024-05-13_09-30-21.tessel"), "ancienne");
}

// A copy killed at its rename, as a crash or a kill during a save would stop
// it, on a file system that makes unnamed files or on one that does not.
struct ArretAuRenommage : Systeme {
  explicit ArretAuRenommage(bool sansNom) : sansNom_(sansNom) {}
  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    // `O_TMPFILE` includes the bits of `O_DIRECTORY` on Linux, so the whole value is compared;
    // testing for any common bit would also refuse a plain opening of a folder.
    if (sansNom_ && (drapeaux & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return Systeme::ouvrir(chemin, drapeaux, mode);
  }
  int renommer(const char* source, const char* cible) override {
    // `_exit` runs no destructor, so the code gets no chance to remove its temporary, as with a
    // real kill. Status 0 tells the parent that the rename was reached. Only targets inside a
    // backup folder count, so renaming the planning itself would go through.
    if (std::string_view(cible).find(".sauvegardes/") != std::string_view::npos) ::_exit(0);
    return Systeme::renommer(source, cible);
  }

 private:
  bool sansNom_;
};

TEST_F(SauvegardesDisqueTest, LesTemporairesDUneCopieTueeSontSupprimesParLaSuivante) {
  const auto estTemporaire = [](const std::string& nom) { return nom.ends_with(".tmp"); };
  for (const bool sansNom : {false, true}) {
    SCOPED_TRACE(sansNom ? "sans fichiers sans nom" : "fichiers sans nom");
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), "v0");
    // The copy is stopped in a child process, so that it can really die halfway while the parent
    // inspects what it left on disk.
    const pid_t enfant = ::fork();
    ASSERT_NE(enfant, -1);
    if (enfant == 0) {
      ArretAuRenommage arret(sansNom);
      SubstitutionSysteme substitution(arret);
      // Expected not to return: the replaced rename ends the child with 0. If the copy finishes or
      // fails earlier, the status 1 that follows makes the parent's check fail.
      copiesAvantEnregistrement(planning(), "2024-05-13_09");
      ::_exit(1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    const auto restes = copies();
    // Just one, because the child stops at its first rename, before any second copy is begun.
    ASSERT_EQ(std::count_if(restes.begin(), restes.end(), estTemporaire), 1) << testing::PrintToString(restes);

    // Beside it, what is not a killed copy's: a copy being written (its
    // writer holds its lock), another planning's name, other names, a link
    // and a named pipe under a temporary's name.
    const auto enCours = dossier() / "Équipe_2024-05-13_08.tessel.vivant01.tmp";
    ecrireFichier(enCours, "en cours");
    // An flock lock belongs to this opening of the file, so another opening conflicts with it even
    // within the same process. The descriptor must therefore stay open until the copies below are
    // made.
    const int ecrivain = ::open(enCours.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(ecrivain, LOCK_EX), 0);
    ecrireFichier(racine() / "cible", "à garder");
    // Each name lacks part of a temporary's shape: the first has another radical, the second no
    // copy name at all, the third nothing between `.tessel` and `.tmp`.
    const std::vector<std::string> etrangers = {"Autre_2024-05-13_08.tessel.abcdefgh.tmp", "notes.tmp",
                                                "Équipe_2024-05-13_08.tessel.tmp"};
    for (const std::string& nom : etrangers) ecrireFichier(dossier() / nom, "à garder");
    std::filesystem::create_symlink(racine() / "cible", dossier() / "Équipe_lien.tessel.lien0001.tmp");
    // Opening a named pipe for reading normally waits for a writer, so a cleanup that opened it
    // without precaution would hang here.
    ASSERT_EQ(::mkfifo((dossier() / "Équipe_tube.tessel.tube0001.tmp").c_str(), 0600), 0);

    ecrireFichier(planning(), "v1");
    // The killed copy never received its final name, so the daily copy is made anew here and holds
    // `v1`.
    ASSERT_EQ(copiesAvantEnregistrement(planning(), "2024-05-13_10"), std::nullopt);
    ::close(ecrivain);
    // The full list of what must remain: the dead child's temporary is missing from it, while the
    // locked one, the link and the pipe are still there.
    std::vector<std::string> attendues = {"Équipe_2024-05-13_08.tessel.vivant01.tmp", "Équipe_2024-05-13_10.tessel",
                                          "Équipe_jour_2024-05-13.tessel", "Équipe_lien.tessel.lien0001.tmp",
                                          "Équipe_tube.tessel.tube0001.tmp"};
    attendues.insert(attendues.end(), etrangers.begin(), etrangers.end());
    std::sort(attendues.begin(), attendues.end());
    EXPECT_EQ(copies(), attendues);
    EXPECT_EQ(lireFichier(dossier() / "Équipe_jour_2024-05-13.tessel"), "v1");
    // The link's target must be intact too, not only the link.
    EXPECT_EQ(lireFichier(racine() / "cible"), "à garder");
  }
}

TEST_F(SauvegardesDisqueTest, CopieAvantRestaurationUneParSeconde) {
  ecrireFichier(planning(), "v0");
  ASSERT_EQ(copieAvantRestauration(planning(), "2024-05-13_09-30-12"), std::nullopt);
  ecrireFichier(planning(), "v1");
  // The name for that second is taken, so the call succeeds without copying and the first text,
  // `v0`, stays.
  ASSERT_EQ(copieAvantRestauration(planning(), "2024-05-13_09-30-12"), std::nullopt);
  EXPECT_EQ(copies(), std::vector<std::string>{"Équipe_avant-restauration_2024-05-13_09-30-12.tessel"});
  EXPECT_EQ(lireFichier(dossier() / "Équipe_avant-restauration_2024-05-13_09-30-12.tessel"), "v0");
}

TEST_F(SauvegardesDisqueTest, CopieAvantRestaurationSansPlanningSurLeDisque) {
  // Nothing on disk would be lost by a restoration, so the absence of the planning is not an
  // error.
  EXPECT_EQ(copieAvantRestauration(planning(), "2024-05-13_09-30-12"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dossier()));
}

TEST_F(SauvegardesDisqueTest, ListageFiltreEtOrdonne) {
  ecrireFichier(planning(), "actuel");
  // The contents have different lengths, 5, 1, 3 and 2 bytes, so that a size attached to the wrong
  // copy would show.
  deposerCopie(SorteCopie::heure, "2024-05-12_23", "12345");
  deposerCopie(SorteCopie::jour, "2024-05-13", "1");
  deposerCopie(SorteCopie::heure, "2024-05-13_09", "123");
  deposerCopie(SorteCopie::avant_restauration, "2024-05-13_09-30-12", "12");
  ecrireFichier(dossier() / "Équipe_jour_2024-5-13.tessel", "x");
  ecrireFichier(dossier() / "Équipe_2024-05-13 09.tessel", "x");
  ecrireFichier(dossier() / "Équipe 2_2024-05-13_10.tessel", "x");
  ecrireFichier(dossier() / "notes.txt", "x");
  // This folder and the link below have perfectly valid copy names, later than the others; they
  // must be left out because they are not regular files.
  std::filesystem::create_directory(dossier() / "Équipe_2024-05-14_08.tessel");
  std::filesystem::create_symlink(dossier() / "Équipe_2024-05-13_09.tessel", dossier() / "Équipe_2024-05-14_09.tessel");
  // Copies of "Équipe 2.tessel" live in its own folder.
  ecrireFichier(racine() / "plannings" / "Équipe 2.tessel.sauvegardes" / "Équipe 2_2024-05-14_10.tessel", "x");
  // A name that fits this planning but lies in the other one's folder: the radical alone must not
  // bring it into the list.
  ecrireFichier(racine() / "plannings" / "Équipe 2.tessel.sauvegardes" / "Équipe_2024-05-14_10.tessel", "x");

  const ListeCopies liste = listerCopies(planning());
  ASSERT_EQ(liste.erreur, std::nullopt);
  struct Attendu {
    std::string nom;
    SorteCopie sorte;
    std::string quand;
    std::uintmax_t taille;
  };
  const std::vector<Attendu> attendus = {
      {"Équipe_avant-restauration_2024-05-13_09-30-12.tessel", SorteCopie::avant_restauration, "2024-05-13_09-30-12", 2},
      {"Équipe_2024-05-13_09.tessel", SorteCopie::heure, "2024-05-13_09", 3},
      {"Équipe_jour_2024-05-13.tessel", SorteCopie::jour, "2024-05-13", 1},
      {"Équipe_2024-05-12_23.tessel", SorteCopie::heure, "2024-05-12_23", 5},
  };
  // Stops on a different count, since the loop indexes both lists with the same positions.
  ASSERT_EQ(liste.copies.size(), attendus.size());
  for (std::size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(liste.copies[i].nom, attendus[i].nom);
    EXPECT_EQ(liste.copies[i].sorte, attendus[i].sorte);
    EXPECT_EQ(liste.copies[i].quand, attendus[i].quand);
    EXPECT_EQ(liste.copies[i].taille, attendus[i].taille);
  }
}

TEST_F(SauvegardesDisqueTest, ListageVideSansDossier) {
  ecrireFichier(planning(), "actuel");
  EXPECT_TRUE(listerCopies(planning()).copies.empty());
  EXPECT_EQ(listerCopies(planning()).erreur, std::nullopt);
  // A file where the folder should be is no folder: still nothing to list.
  ecrireFichier(dossier(), "pas un dossier");
  EXPECT_TRUE(listerCopies(planning()).copies.empty());
  EXPECT_EQ(listerCopies(planning()).erreur, std::nullopt);
}

TEST_F(SauvegardesDisqueTest, PannesDUneCopieLaissentLePlanningIntact) {
  struct Cas {
    std::string etape;
    Panne::Appel appel;
    int numero;
    // Passed to `Panne` to choose which call fails: when empty, `ouvrir` fails on the planning,
    // and with `.sauvegardes` it fails on the copy instead.
    std::string motif;
    std::string code;             // what failed,
    std::filesystem::path chemin;  // and where
  };
  const auto copie = dossier() / "Équipe_jour_2024-05-13.tessel";
  // Most rows name the daily copy because it is made first, so the save stops there before the
  // hourly one. The code tells which side failed: `lecture_impossible` for the planning or the
  // folder being pruned, `ecriture_impossible` for the copy. Failures of the pruning stop the save
  // as well.
  const std::vector<Cas> cas = {
      {"création du dossier", Panne::Appel::creerDossier, EACCES, "", "dossier_impossible", dossier()},
      {"lecture du planning", Panne::Appel::ouvrir, EACCES, "", "lecture_impossible", planning()},
      {"permissions du planning", Panne::Appel::etatOuvert, EIO, "", "lecture_impossible", planning()},
      {"ouverture de la copie", Panne::Appel::ouvrir, EROFS, ".sauvegardes", "ecriture_impossible", copie},
      {"permissions de la copie", Panne::Appel::changerMode, EPERM, "", "ecriture_impossible", copie},
      {"écriture de la copie", Panne::Appel::copierPlage, ENOSPC, "", "ecriture_impossible", copie},
      {"mise sur disque", Panne::Appel::synchroniser, EIO, "", "ecriture_impossible", copie},
      {"nom de la copie", Panne::Appel::lier, ENOSPC, "", "ecriture_impossible", copie},
      {"renommage", Panne::Appel::renommer, EXDEV, "", "ecriture_impossible", copie},
      {"ouverture du dossier pour l'élagage", Panne::Appel::ouvrirDossier, EMFILE, "", "lecture_impossible", dossier()},
      {"lecture du dossier pour l'élagage", Panne::Appel::lireDossier, EIO, "", "lecture_impossible", dossier()},
      {"suppression d'une ancienne copie", Panne::Appel::supprimer, EACCES, "", "suppression_impossible",
       dossier() / "Équipe_jour_2024-04-01.tessel"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.etape);
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), "avant");
    // Deletion is only reached when there are too many copies. With thirty daily ones already
    // present, the new one makes 2024-04-01 the copy to remove.
    if (c.appel == Panne::Appel::supprimer) {
      for (int jour = 1; jour <= 30; ++jour) {
        deposerCopie(SorteCopie::jour, "2024-04-" + std::string(jour < 10 ? "0" : "") + std::to_string(jour));
      }
    }
    Panne panne(c.appel, c.numero, c.motif);
    std::optional<Echec> erreur;
    {
      SubstitutionSysteme substitution(panne);
      erreur = enregistrer("après", "2024-05-13_09");
    }
    // The save wraps the precise failure: its own code outside, and the step, path and system
    // error number as JSON under `cause`.
    EXPECT_EQ(erreur, Echec{"copie_sauvegarde_impossible"}.avec("cause", echecDe(c.code, c.chemin, c.numero).enJson()));
    // Proves that the failing call was really attempted, so the case is about the step it names.
    EXPECT_GE(panne.tentatives(), 1);
    // The copies come before the new text is written, so any failure in them must leave the old
    // text in place.
    EXPECT_EQ(lireFichier(planning()), "avant");
  }
}

// A file system that cannot copy in the kernel: the copy is made by reads
// and writes, whole and with the planning's permissions; a failure there
// stops the save as any other.
TEST_F(SauvegardesDisqueTest, CopieParLecturesEtEcrituresQuandLeNoyauNeSaitPasCopier) {
  struct RefusDeCopie : Systeme {
    explicit RefusDeCopie(int numero) : refus(numero) {}
    // Always fails with the chosen error number, which forces the copy onto its other path, by
    // reads and writes.
    ssize_t copierPlage(int, int, size_t) override {
      errno = refus;
      return -1;
    }
    int refus;
  };
  struct RefusDeCopieEtDEcriture : RefusDeCopie {
    using RefusDeCopie::RefusDeCopie;
    // Breaks that second path too, so the error reported must be this one and not the refusal that
    // led there.
    ssize_t ecrire(int, const void*, size_t) override {
      errno = ENOSPC;
      return -1;
    }
  };
  // More than one buffer of the copy loop, with bytes of every value.
  std::string contenu;
  // 7 and 256 have no common factor, so any 256 consecutive values of `i` produce every byte once,
  // zeros and bytes above 127 included. A copy that stopped at a zero or mixed up its blocks would
  // show.
  for (int i = 0; i < 200000; ++i) contenu += static_cast<char>(i * 7 % 256);
  const auto lectureEcriture = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  // These four mean that the kernel cannot copy between these files, and must lead to the other
  // method. ENOSPC from the same call, in the table of failures above, is a real failure and is
  // reported.
  for (const int refus : {EXDEV, ENOSYS, EOPNOTSUPP, EINVAL}) {
    SCOPED_TRACE(refus);
    std::filesystem::remove_all(dossier());
    ecrireFichier(planning(), contenu);
    // Owner read and write only, so that a copy created with ordinary default rights would be
    // noticed.
    std::filesystem::permissions(planning(), lectureEcriture);
    RefusDeCopie systeme(refus);
    std::optional<Echec> erreur;
    {
      SubstitutionSysteme substitution(systeme);
      erreur = copiesAvantEnregistrement(planning(), "2024-05-13_09");
    }
    EXPECT_EQ(erreur, std::nullopt);
    for (const char* nom : {"Équipe_jour_2024-05-13.tessel", "Équipe_2024-05-13_09.tessel"}) {
      EXPECT_EQ(lireFichier(dossier() / nom), contenu) << nom;
      EXPECT_EQ(std::filesystem::status(dossier() / nom).permissions() & std::filesystem::perms::all, lectureEcriture)
          << nom;
    }
  }

  std::filesystem::remove_all(dossier());
  ecrireFichier(planning(), "avant");
  // EXDEV is one of the refusals that start the read and write loop, whose first write then fails
  // for lack of space.
  RefusDeCopieEtDEcriture panne(EXDEV);
  std::optional<Echec> erreur;
  {
    SubstitutionSysteme substitution(panne);
    erreur = enregistrer("après", "2024-05-13_09");
  }
  const auto copie = dossier() / "Équipe_jour_2024-05-13.tessel";
  EXPECT_EQ(erreur, Echec{"copie_sauvegarde_impossible"}.avec("cause", echecDe("ecriture_impossible", copie, ENOSPC).enJson()));
  EXPECT_EQ(lireFichier(planning()), "avant");
}

TEST_F(SauvegardesDisqueTest, SuppressionArreteeAuPremierEchec) {
  ecrireFichier(planning(), "actuel");
  // Days 31 and 32 do not exist in April, but only the shape of a timestamp is checked. They bring
  // the folder well over the limit, so that several copies are due for removal.
  for (int jour = 1; jour <= 32; ++jour) {
    deposerCopie(SorteCopie::jour, "2024-04-" + std::string(jour < 10 ? "0" : "") + std::to_string(jour));
  }
  Panne panne(Panne::Appel::supprimer, EACCES);
  std::optional<Echec> erreur;
  {
    SubstitutionSysteme substitution(panne);
    erreur = faireCopie(planning(), nomCopie("Équipe", SorteCopie::jour, "2024-05-13"), SorteCopie::jour);
  }
  EXPECT_EQ(erreur, echecDe("suppression_impossible", dossier() / "Équipe_jour_2024-04-01.tessel", EACCES));
  // Several copies were to go, but the first refusal ends the pruning instead of being repeated
  // for each.
  EXPECT_EQ(panne.tentatives(), 1);
  // The new copy stays although its pruning failed.
  EXPECT_EQ(lireFichier(dossier() / "Équipe_jour_2024-05-13.tessel"), "actuel");
  // The 32 copies laid down and the new one: nothing was removed.
  EXPECT_EQ(copies().size(), 33u);
}

}  // namespace
}  // namespace tessel
