/*
 * Checks where the configuration folder lies, how the last folder used is remembered for each kind
 * of file, and which folder a file dialog should start from. What `memoriserDossier` writes in the
 * configuration folder is what `dossierDeDepart` reads back first. The tests steer both through
 * environment variables and small files under a temporary home. Each variable is changed by a
 * scoped object, so its previous value returns at the end of the block.
 */
#include "fichiers/dossiers.hpp"
#include "outils_fichiers_test.hpp"

#include <pwd.h>
#include <unistd.h>

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;

class DossiersTest : public essais_fichiers::DossierTemporaire {
 protected:
  // The same folder that the base fixture puts in HOME.
  std::filesystem::path maison() const { return racine() / "maison"; }
};

TEST_F(DossiersTest, DossierDeConfiguration) {
  EXPECT_EQ(dossierConfiguration(), maison() / ".config" / "fr.velmora.tessel");
  {
    // A relative value does not count: the result falls back to `.config` under HOME.
    Environnement relatif("XDG_CONFIG_HOME", "config-relative");
    EXPECT_EQ(dossierConfiguration(), maison() / ".config" / "fr.velmora.tessel");
  }
  {
    Environnement absent("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(dossierConfiguration(), maison() / ".config" / "fr.velmora.tessel");
    // XDG_CONFIG_HOME is still unset here, so with HOME gone too only the user's entry in the
    // password database can give the home folder.
    Environnement sansHome("HOME", std::nullopt);
    const passwd* entree = ::getpwuid(::getuid());
    ASSERT_NE(entree, nullptr);
    EXPECT_EQ(dossierConfiguration(), std::filesystem::path(entree->pw_dir) / ".config" / "fr.velmora.tessel");
  }
}

TEST_F(DossiersTest, MemoriserRetientLeDossierDuFichierOuLeDossierLuiMeme) {
  std::filesystem::create_directories(racine() / "Plannings");
  std::filesystem::create_directories(racine() / "Exports");
  // The planning file is never created: the parent of the given path is kept. `Exports` below
  // exists as a folder, so it is kept itself.
  memoriserDossier(SorteDossier::plannings, racine() / "Plannings" / "Équipe.tessel");
  memoriserDossier(SorteDossier::exports, racine() / "Exports");
  EXPECT_EQ(lireFichier(configuration() / "dossier_plannings.txt"), (racine() / "Plannings").string());
  EXPECT_EQ(lireFichier(configuration() / "dossier_exports.txt"), (racine() / "Exports").string());
  EXPECT_EQ(dossierDeDepart(SorteDossier::plannings), racine() / "Plannings");
  EXPECT_EQ(dossierDeDepart(SorteDossier::exports), racine() / "Exports");

  memoriserDossier(SorteDossier::plannings, "Équipe.tessel");  // no parent: nothing remembered
  EXPECT_EQ(lireFichier(configuration() / "dossier_plannings.txt"), (racine() / "Plannings").string());
}

TEST_F(DossiersTest, DossierDeDepartPrendLePremierCandidatValable) {
  const auto programme = racine() / "Applications";
  std::filesystem::create_directories(programme);
  std::filesystem::create_directories(maison() / "Mes documents");
  // The documents entry must be found among a comment and another entry, with `$HOME` expanded and
  // the space in the name kept.
  ecrireFichier(maison() / ".config" / "user-dirs.dirs",
                "# généré\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
  // `readlink` adds no terminator; the zeroed buffer and the byte held back provide it.
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);

  struct Cas {
    const char* nom;
    std::optional<std::string> retenu;   // content of dossier_plannings.txt
    std::optional<std::string> appimage;
    std::optional<std::filesystem::path> depart;
  };
  // The order of candidates is the remembered folder, then the folder of the image (or of the
  // executable when APPIMAGE is unset), then the documents folder. In the last case APPIMAGE is
  // set but its folder is missing: the search goes on to the documents, not to the executable.
  const Cas cas[] = {
      {"dossier retenu, espaces ôtés", "  " + racine().string() + "\n", (programme / "Tessel.AppImage").string(),
       racine()},
      {"chemin relatif ignoré", "Documents", (programme / "Tessel.AppImage").string(), programme},
      {"dossier retenu disparu", (racine() / "disparu").string(), (programme / "Tessel.AppImage").string(), programme},
      {"sans image : dossier de l'exécutable", std::nullopt, std::nullopt, std::filesystem::path(exe).parent_path()},
      {"image dans un dossier absent : documents", "", "/absent/Tessel.AppImage", maison() / "Mes documents"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Clears what the previous case left, so that `std::nullopt` really means no file.
    std::filesystem::remove(configuration() / "dossier_plannings.txt");
    if (c.retenu) ecrireFichier(configuration() / "dossier_plannings.txt", *c.retenu);
    Environnement image("APPIMAGE", c.appimage);
    EXPECT_EQ(dossierDeDepart(SorteDossier::plannings), c.depart);
  }

  // Nothing is remembered for exports and the image's folder is missing, so the documents entry
  // alone decides: no result when it names an absent folder, then an absolute path taken without
  // `$HOME`.
  Environnement image("APPIMAGE", "/absent/Tessel.AppImage");
  ecrireFichier(maison() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/absent\"\n");
  EXPECT_EQ(dossierDeDepart(SorteDossier::exports), std::nullopt);
  ecrireFichier(maison() / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + racine().string() + "\"\n");
  EXPECT_EQ(dossierDeDepart(SorteDossier::exports), racine());
}

}  // namespace
}  // namespace tessel
