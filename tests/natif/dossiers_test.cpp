/*
 * Checks where the configuration folder lies and which folder a file dialog starts from, for
 * plannings and for exports. Since the answer depends on environment variables and on settings
 * GLib caches, most cases set up the environment and files, then run a small probe program and
 * read its answers from its output. The tests on remembered folders call the functions directly as
 * well. Tables run through the candidates for the starting folder in order: the remembered one,
 * the program's, then the desktop's documents folder.
 */
#include "fichiers/dossiers.hpp"
#include "outils_fichiers_test.hpp"

#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <sstream>

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;

// What the host finds in the environment of the moment, seen by a fresh
// process (GLib reads the desktop's folders once per process).
struct DossiersVus {
  // Empty when the probe prints "(aucun)", which means that no folder was found, as opposed to a
  // failure of the probe.
  std::optional<std::filesystem::path> configuration;
  std::optional<std::filesystem::path> departPlannings;
  std::optional<std::filesystem::path> departExports;
};

// Runs the probe to its end and turns its three lines into folders. Throws if it cannot be
// started, ends badly or prints too few lines, so that a broken probe is not taken for an absent
// folder.
DossiersVus dossiersVusParUnNouveauProcessus() {
  gchar* sortie = nullptr;
  gchar* erreurs = nullptr;
  gint statut = 0;
  GError* echec = nullptr;
  const gchar* argv[] = {SONDE_DOSSIERS, nullptr};
  // The null environment makes the child inherit the current one, including the variables the
  // calling test has just set. G_SPAWN_DEFAULT does no search in PATH, so SONDE_DOSSIERS has to be
  // a path to the program.
  const bool lance = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr,
                                  &sortie, &erreurs, &statut, &echec);
  // Output is filled in when the launch succeeds, echec when it fails; each is read in its own
  // case. The texts are copied before the buffers are freed, and g_free accepts the null pointers
  // left by a failed launch.
  const std::string texte = lance ? sortie : "";
  const std::string message = lance ? erreurs : echec->message;
  g_free(sortie);
  g_free(erreurs);
  if (echec != nullptr) g_error_free(echec);
  // A launch that succeeded can still end with a non-zero status or a signal.
  if (!lance || !g_spawn_check_wait_status(statut, nullptr)) {
    throw std::runtime_error("la sonde des dossiers a échoué : " + message);
  }
  std::istringstream lignes(texte);
  // Consumes one line per call, so the three calls below must stay in the order in which the probe
  // prints.
  const auto dossier = [&]() -> std::optional<std::filesystem::path> {
    std::string ligne;
    if (!std::getline(lignes, ligne)) throw std::runtime_error("sortie de la sonde incomplète : " + texte);
    if (ligne == "(aucun)") return std::nullopt;
    return std::filesystem::path(ligne);
  };
  DossiersVus vus;
  vus.configuration = dossier();
  vus.departPlannings = dossier();
  vus.departExports = dossier();
  return vus;
}

class DossiersTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path maison() const { return racine() / "maison"; }
};

TEST_F(DossiersTest, DossierDeConfiguration) {
  EXPECT_EQ(dossierConfiguration(), maison() / ".config" / "fr.velmora.tessel");
  // The expected home when HOME is not set comes from the user database, so the test needs an
  // entry for the current user.
  const passwd* entree = ::getpwuid(::getuid());
  ASSERT_NE(entree, nullptr);

  struct Cas {
    const char* nom;
    // Absent means the variable is unset, which is not the same as set to an empty text.
    std::optional<std::string> home;
    std::optional<std::string> xdg;
    std::optional<std::filesystem::path> configuration;
  };
  // An unset HOME falls back on the user database, while an empty one yields no personal folder
  // and so no configuration, unless XDG_CONFIG_HOME is absolute. A relative or empty
  // XDG_CONFIG_HOME counts as unset.
  const Cas cas[] = {
      {"environnement des essais", maison().string(), (maison() / ".config").string(),
       maison() / ".config" / "fr.velmora.tessel"},
      {"XDG_CONFIG_HOME ailleurs", maison().string(), (racine() / "ailleurs").string(),
       racine() / "ailleurs" / "fr.velmora.tessel"},
      {"XDG_CONFIG_HOME relatif ignoré", maison().string(), "config-relative",
       maison() / ".config" / "fr.velmora.tessel"},
      {"XDG_CONFIG_HOME vide ignoré", maison().string(), "", maison() / ".config" / "fr.velmora.tessel"},
      {"sans XDG_CONFIG_HOME", maison().string(), std::nullopt, maison() / ".config" / "fr.velmora.tessel"},
      {"sans HOME : la base des utilisateurs", std::nullopt, std::nullopt,
       std::filesystem::path(entree->pw_dir) / ".config" / "fr.velmora.tessel"},
      {"HOME vide : aucun dossier personnel", "", std::nullopt, std::nullopt},
      {"HOME vide, XDG_CONFIG_HOME absolu", "", (racine() / "ailleurs").string(),
       racine() / "ailleurs" / "fr.velmora.tessel"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both variables must be in place before the probe starts, since it receives them at launch.
    Environnement home("HOME", c.home), xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(dossiersVusParUnNouveauProcessus().configuration, c.configuration);
  }
}

TEST_F(DossiersTest, MemoriserRetientLeDossierDuFichierOuLeDossierLuiMeme) {
  std::filesystem::create_directories(racine() / "Plannings");
  std::filesystem::create_directories(racine() / "Exports");
  // The planning itself does not exist: its parent is kept. "Exports" is an existing folder and is
  // kept as it is, not replaced by its parent.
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
  // GLib looks for this file in the configuration folder. It serves the last row, where the
  // documents folder is the one left.
  ecrireFichier(maison() / ".config" / "user-dirs.dirs",
                "# généré\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");

  struct Cas {
    const char* nom;
    std::optional<std::string> retenu;   // content of dossier_plannings.txt
    std::optional<std::string> appimage;
    std::optional<std::filesystem::path> depart;
  };
  // Spaces and the line break around the remembered path are removed. A relative or vanished
  // folder gives way to the one holding the AppImage. In the last row the image's folder is
  // missing and the start is the documents folder, not the probe's own: the executable's folder is
  // used when APPIMAGE is unset.
  const Cas cas[] = {
      {"dossier retenu, espaces ôtés", "  " + racine().string() + "\n", (programme / "Tessel.AppImage").string(),
       racine()},
      {"chemin relatif ignoré", "Documents", (programme / "Tessel.AppImage").string(), programme},
      {"dossier retenu disparu", (racine() / "disparu").string(), (programme / "Tessel.AppImage").string(), programme},
      // The program that looks is the probe, whose folder stands for the host's.
      {"sans image : dossier de l'exécutable", std::nullopt, std::nullopt,
       std::filesystem::path(SONDE_DOSSIERS).parent_path()},
      {"image dans un dossier absent : documents", "", "/absent/Tessel.AppImage", maison() / "Mes documents"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Clears what the previous row wrote, so that a row without a remembered folder really has no
    // file.
    std::filesystem::remove(configuration() / "dossier_plannings.txt");
    if (c.retenu) ecrireFichier(configuration() / "dossier_plannings.txt", *c.retenu);
    Environnement image("APPIMAGE", c.appimage);
    EXPECT_EQ(dossiersVusParUnNouveauProcessus().departPlannings, c.depart);
  }
}

// The documents folder as the desktop's user-dirs.dirs names it, the last
// candidate once neither a remembered folder nor the program's qualifies.
TEST_F(DossiersTest, DossierDeDepartDesDocumentsSelonLeBureau) {
  std::filesystem::create_directories(maison() / "Mes documents");
  // Rules out the program's folder; as nothing is remembered here either, the documents folder
  // alone decides.
  Environnement image("APPIMAGE", "/absent/Tessel.AppImage");
  struct Cas {
    const char* nom;
    std::optional<std::string> reglages;  // content of user-dirs.dirs
    std::optional<std::filesystem::path> depart;
  };
  // A documents folder that is missing, relative or not named gives no start at all, with no
  // fallback on HOME; HOME is accepted when the entry names it.
  const Cas cas[] = {
      {"sous HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n", maison() / "Mes documents"},
      {"chemin absolu", "XDG_DOCUMENTS_DIR=\"" + racine().string() + "\"\n", racine()},
      {"HOME lui-même", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", maison()},
      {"dossier absent", "XDG_DOCUMENTS_DIR=\"$HOME/absent\"\n", std::nullopt},
      {"chemin relatif", "XDG_DOCUMENTS_DIR=\"Mes documents\"\n", std::nullopt},
      {"aucune entrée des documents", "XDG_DESKTOP_DIR=\"$HOME/Mes documents\"\n", std::nullopt},
      {"aucun fichier", std::nullopt, std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Removing a file that does not exist is no error, which the first row relies on.
    std::filesystem::remove(maison() / ".config" / "user-dirs.dirs");
    if (c.reglages) ecrireFichier(maison() / ".config" / "user-dirs.dirs", *c.reglages);
    const DossiersVus vus = dossiersVusParUnNouveauProcessus();
    // Plannings and exports share this last candidate, so both must give the same folder.
    EXPECT_EQ(vus.departPlannings, c.depart);
    EXPECT_EQ(vus.departExports, c.depart);
  }
}

}  // namespace
}  // namespace tessel
