#include "fichiers/dossiers.hpp"

#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/utf8.hpp"
#include "fichiers/systeme.hpp"

#include <glib.h>

#include <cstdlib>

// GLib reads the home, configuration and documents folders once per process,
// as the file dialogs of GTK do: the desktop does not move them under a
// running program.

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_MEMOIRE = 4096;

bool estAbsolu(std::string_view chemin) { return !chemin.empty() && chemin.front() == '/'; }

// HOME, else the user's entry in the system's user database. GLib takes an
// empty HOME as it is: there is then no home folder, since a configuration
// folder relative to wherever the program was started would be no one's.
std::optional<std::filesystem::path> dossierPersonnel() {
  const gchar* personnel = g_get_home_dir();
  if (personnel == nullptr || *personnel == '\0') return std::nullopt;
  return std::filesystem::path(personnel);
}

// The user's configuration base folder (XDG_CONFIG_HOME or ~/.config). GLib
// takes a relative XDG_CONFIG_HOME ("config-relative") as it is, where the
// base directory rules ignore it.
std::optional<std::filesystem::path> baseConfiguration() {
  if (const gchar* base = g_get_user_config_dir(); base != nullptr && estAbsolu(base)) {
    return std::filesystem::path(base);
  }
  auto personnel = dossierPersonnel();
  if (!personnel) return std::nullopt;
  return *personnel / ".config";
}

const char* nomMemoire(SorteDossier sorte) {
  return sorte == SorteDossier::plannings ? "dossier_plannings.txt" : "dossier_exports.txt";
}

std::optional<std::filesystem::path> dossierRetenu(SorteDossier sorte) {
  auto texte = lireMemoire(nomMemoire(sorte));
  if (!texte) return std::nullopt;
  return std::filesystem::path(std::move(*texte));
}

// The DOCUMENTS entry of the desktop's user-dirs.dirs.
std::optional<std::filesystem::path> dossierDocuments() {
  const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents == nullptr) return std::nullopt;
  return std::filesystem::path(documents);
}

// Filters out a missing candidate, an empty or relative path (an empty memory file, for instance)
// and a folder deleted since it was remembered.
bool convient(const std::optional<std::filesystem::path>& candidat) {
  return candidat && estAbsolu(candidat->native()) && estDossier(*candidat);
}

}  // namespace

std::optional<std::filesystem::path> dossierProgramme() {
  // Inside an AppImage, /proc/self/exe leads into the temporary mount; APPIMAGE names the image
  // file itself, whose folder is the one the user knows.
  if (const char* image = std::getenv("APPIMAGE"); image != nullptr && *image != '\0') {
    return std::filesystem::path(image).parent_path();
  }
  std::string cible(4096, '\0');
  const ssize_t longueur = systeme().lireLien("/proc/self/exe", cible.data(), cible.size());
  // A link text that fills the buffer cannot be told from a truncated one, so it is refused. The
  // text carries no final zero, hence the resize to the returned length.
  if (longueur <= 0 || static_cast<size_t>(longueur) >= cible.size()) return std::nullopt;
  cible.resize(static_cast<size_t>(longueur));
  return std::filesystem::path(cible).parent_path();
}

std::optional<std::filesystem::path> dossierConfiguration() {
  auto base = baseConfiguration();
  if (!base) return std::nullopt;
  return *base / "fr.velmora.tessel";
}

std::optional<std::string> lireMemoire(const char* nom) {
  const auto configuration = dossierConfiguration();
  if (!configuration) return std::nullopt;
  const Lecture lecture = lireTexteBorne(*configuration / nom, LIMITE_MEMOIRE);
  if (!lecture.reussie) return std::nullopt;
  return std::string(sansEspacesAutour(lecture.contenu));
}

void ecrireMemoire(const char* nom, const std::filesystem::path& chemin) {
  const auto configuration = dossierConfiguration();
  // creerDossiers returns an error text on failure, so a true value means the folder is not there
  // to write in.
  if (!configuration || creerDossiers(*configuration)) return;
  ecrireAtomiquement(*configuration / nom, versUtf8(chemin.native()));
}

void memoriserDossier(SorteDossier sorte, const std::filesystem::path& chemin) {
  // "/x/plan.tessel" gives "/x", whether or not the file exists yet. A bare "plan.tessel" has an
  // empty parent and leaves the memory as it was.
  const std::filesystem::path dossier = estDossier(chemin) ? chemin : chemin.parent_path();
  if (dossier.empty()) return;
  ecrireMemoire(nomMemoire(sorte), dossier);
}

std::optional<std::filesystem::path> dossierDeDepart(SorteDossier sorte) {
  if (auto retenu = dossierRetenu(sorte); convient(retenu)) return retenu;
  if (auto programme = dossierProgramme(); convient(programme)) return programme;
  if (auto documents = dossierDocuments(); convient(documents)) return documents;
  return std::nullopt;
}

}  // namespace tessel
