/*
 * Checks how conflict copies left by synchronisation services are recognised, classed, listed and
 * put away. The first two tests work on names alone, through tables of accepted and refused forms.
 * The others use a real folder around "Commun.tessel", where the kind of entry and its
 * modification time count as well as its name. Putting a copy away moves it into the planning's
 * backup folder under a name that is still free, and the last test makes hard links fail to check
 * that this holds without them.
 */
#include "fichiers/conflits.hpp"
#include "fichiers/sauvegardes.hpp"
#include "outils_fichiers_test.hpp"

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::lireFichier;

TEST(CopiesConflitTest, ReconnaitLesNomsDeChaqueService) {
  struct Cas {
    const char* original;
    const char* candidat;
    const char* service;  // nullptr: not a copy of it
    // Empty when the name is recognised but tells no device or user; nullptr goes with a nullptr
    // service.
    const char* appareil;
  };
  // Refused rows differ from an accepted one by a single detail: a date of 7 digits, a device in
  // lower case or of 6 characters, another stem, another extension, no space between "marie" and
  // the date, nobody before "'s", or "(x)" where a number belongs. For a copy of a copy, the first
  // marker gives the device: ABCDEF7, not Z2Z2Z2Z.
  const Cas cas[] = {
      // Syncthing, a copy of a copy too.
      {"Commun.tessel", "Commun.sync-conflict-20240513-093012-ABCDEF7.tessel", "syncthing", "ABCDEF7"},
      {"Commun.tessel", "Commun.sync-conflict-20240513-093012-ABCDEF7.sync-conflict-20240514-100000-Z2Z2Z2Z.tessel",
       "syncthing", "ABCDEF7"},
      {"Commun.tessel", "Commun.sync-conflict-2024051-093012-ABCDEF7.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun.sync-conflict-20240513-093012-abcdef7.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun.sync-conflict-20240513-093012-ABCDEF.tessel", nullptr, nullptr},
      {"Commun.tessel", "Autre.sync-conflict-20240513-093012-ABCDEF7.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun.sync-conflict-20240513-093012-ABCDEF7.verrou", nullptr, nullptr},
      // The lock's own copies: the marker goes before its last extension.
      {"Commun.tessel.verrou", "Commun.tessel.sync-conflict-20240513-093012-ABCDEF7.verrou", "syncthing", "ABCDEF7"},
      {"Commun.tessel.verrou", "Commun.tessel (conflicted copy 2024-05-13 093012).verrou", "nextcloud", ""},
      // Nextcloud, with and without a user's name.
      {"Commun.tessel", "Commun (conflicted copy 2024-05-13 093012).tessel", "nextcloud", ""},
      {"Commun.tessel", "Commun (conflicted copy marie dupont 2024-05-13 093012).tessel", "nextcloud", "marie dupont"},
      {"Commun.tessel", "Commun (conflicted copy 2024-05-13 0930).tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun (conflicted copy marie2024-05-13 093012).tessel", nullptr, nullptr},
      // ownCloud's older form.
      {"Commun.tessel", "Commun_conflict-20240513-093012.tessel", "owncloud", ""},
      {"Commun.tessel", "Commun_conflict-20240513.tessel", nullptr, nullptr},
      // Dropbox, both apostrophes, a second copy of one day.
      {"Commun.tessel", "Commun (Marie's conflicted copy 2024-05-13).tessel", "dropbox", "Marie"},
      {"Commun.tessel", "Commun (Marie\u2019s conflicted copy 2024-05-13).tessel", "dropbox", "Marie"},
      {"Commun.tessel", "Commun (Marie's conflicted copy 2024-05-13 (1)).tessel", "dropbox", "Marie"},
      {"Commun.tessel", "Commun ('s conflicted copy 2024-05-13).tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun (Marie's conflicted copy 2024-05-13 (x)).tessel", nullptr, nullptr},
      // Neither the file itself, nor its backups, nor another planning.
      {"Commun.tessel", "Commun.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun_2024-05-13_09.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun 2.tessel", nullptr, nullptr},
      {"Commun.tessel", "Commun.tessel.tmp", nullptr, nullptr},
      // A stem with dots of its own keeps them.
      {"Équipe.v2.tessel", "Équipe.v2.sync-conflict-20240513-093012-ABCDEF7.tessel", "syncthing", "ABCDEF7"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.candidat);
    const auto copie = reconnaitreCopieConflit(c.original, c.candidat);
    // An ASSERT, so that past this line the result and the table agree, and the line below leaves
    // out just the rows whose expected strings are nullptr.
    ASSERT_EQ(copie.has_value(), c.service != nullptr);
    if (!copie) continue;
    EXPECT_EQ(copie->nom, c.candidat);
    EXPECT_EQ(copie->service, c.service);
    EXPECT_EQ(copie->appareil, c.appareil);
  }
}

TEST(CopiesConflitTest, ClasseLesEntreesDuDossier) {
  using E = EntreePlanning;
  // A copy of the lock counts as a lock, not as a copy of the planning. Temporary files and the
  // backup folder are "autre" although their names contain the planning's.
  const std::pair<const char*, E> cas[] = {
      {"Commun.tessel", E::planning},
      {"Commun.sync-conflict-20240513-093012-ABCDEF7.tessel", E::copie},
      {"Commun (Marie's conflicted copy 2024-05-13).tessel", E::copie},
      {"Commun.tessel.verrou", E::verrou},
      {"Commun.tessel.sync-conflict-20240513-093012-ABCDEF7.verrou", E::verrou},
      {"Commun.tessel.tmp", E::autre},
      {".syncthing.Commun.tessel.tmp", E::autre},
      {"Commun.tessel.sauvegardes", E::autre},
      {"Autre.tessel", E::autre},
      {"", E::autre},
  };
  for (const auto& [nom, attendu] : cas) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(classerEntree("Commun.tessel", nom), attendu);
  }
}

class CopiesConflitDossierTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path planning() const { return racine() / "Commun.tessel"; }
};

TEST_F(CopiesConflitDossierTest, ListeLesCopiesOrdinairesSeulementDeLaPlusAncienne) {
  const std::string recente = "Commun.sync-conflict-20240514-100000-ABCDEF7.tessel";
  const std::string ancienne = "Commun (conflicted copy 2024-05-13 093012).tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(racine() / recente, "récente");
  ecrireFichier(racine() / ancienne, "ancienne");
  // The older copy is written last, so its time is set back explicitly, one hour before the
  // other's; the expected order would otherwise rest on the moment of writing.
  std::filesystem::last_write_time(racine() / ancienne,
                                   std::filesystem::last_write_time(racine() / recente) - std::chrono::hours(1));
  // Never a link, a folder, the lock's copies or another planning's.
  std::filesystem::create_symlink(racine() / recente, racine() / "Commun.sync-conflict-20240515-100000-ABCDEF7.tessel");
  // This folder and the link above bear names that reconnaitreCopieConflit accepts, and the link
  // leads to an ordinary file: their kind alone keeps them out of the list.
  std::filesystem::create_directory(racine() / "Commun_conflict-20240513-093012.tessel");
  ecrireFichier(racine() / "Commun.tessel.sync-conflict-20240513-093012-ABCDEF7.verrou", "x");
  ecrireFichier(racine() / "Autre.sync-conflict-20240513-093012-ABCDEF7.tessel", "x");

  const ListeCopiesConflit liste = listerCopiesConflit(planning());
  ASSERT_FALSE(liste.erreur);
  // Stops the test before the indexing below if a copy is missing.
  ASSERT_EQ(liste.copies.size(), 2u);
  EXPECT_EQ(liste.copies[0].nom, ancienne);
  EXPECT_EQ(liste.copies[0].taille, 8u);
  EXPECT_EQ(liste.copies[1].nom, recente);
  EXPECT_LT(liste.copies[0].modifie_ms, liste.copies[1].modifie_ms);

  // A folder that cannot be read gives an error, not an empty list that would pass for "no
  // conflict".
  EXPECT_TRUE(listerCopiesConflit(racine() / "absent" / "Commun.tessel").erreur.has_value());
}

TEST_F(CopiesConflitDossierTest, RangerDeplaceDansLesSauvegardesSansJamaisRemplacer) {
  const std::string nom = "Commun.sync-conflict-20240513-093012-ABCDEF7.tessel";
  // The test does not create this folder; the first move has to.
  const auto sauvegardes = dossierSauvegardes(planning());
  // The same name comes back three times. The first copy keeps it, the second becomes "…
  // (2).tessel" and the third "… (3).tessel", the number going before the extension so that the
  // files keep their type.
  for (const char* contenu : {"première", "deuxième", "troisième"}) {
    ecrireFichier(racine() / nom, contenu);
    ASSERT_EQ(rangerCopieConflit(planning(), nom), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(racine() / nom));
  }
  // The plain name comes last because a space sorts before a dot.
  EXPECT_EQ(entrees(sauvegardes),
            (std::vector<std::string>{"Commun.sync-conflict-20240513-093012-ABCDEF7 (2).tessel",
                                      "Commun.sync-conflict-20240513-093012-ABCDEF7 (3).tessel", nom}));
  EXPECT_EQ(lireFichier(sauvegardes / nom), "première");
  // Kept there, they are no backups: never listed, so never pruned.
  EXPECT_TRUE(listerCopies(planning()).copies.empty());
  // A copy that is gone is reported, with its path.
  const auto disparue = rangerCopieConflit(planning(), nom);
  // The result is dereferenced just below, so an empty one must end the test here.
  ASSERT_TRUE(disparue.has_value());
  EXPECT_EQ(disparue->code, "rangement_impossible");
  // The path reported is the place the copy was expected in, not its destination.
  EXPECT_EQ(disparue->details.at("chemin"), (racine() / nom).string());
}

TEST_F(CopiesConflitDossierTest, RangerSansLiensPhysiquesRenommeVersUnNomLibre) {
  const std::string nom = "Commun_conflict-20240513-093012.tessel";
  // Takes the destination name beforehand. A POSIX rename silently replaces an existing file, so
  // without links the move has to look for a free name first.
  ecrireFichier(dossierSauvegardes(planning()) / nom, "déjà là");
  ecrireFichier(racine() / nom, "nouvelle");
  // Behaves like a file system without hard links, for which link() fails with EPERM; the other
  // calls keep their normal behaviour.
  struct SansLiens : Systeme {
    int lier(const char*, const char*) override {
      errno = EPERM;
      return -1;
    }
  } panne;
  {
    // Limited to this block, so the checks below run on the ordinary system calls.
    SubstitutionSysteme substitution(panne);
    ASSERT_EQ(rangerCopieConflit(planning(), nom), std::nullopt);
  }
  EXPECT_EQ(lireFichier(dossierSauvegardes(planning()) / nom), "déjà là");
  EXPECT_EQ(lireFichier(dossierSauvegardes(planning()) / "Commun_conflict-20240513-093012 (2).tessel"), "nouvelle");
}

}  // namespace
}  // namespace tessel
