/*
 * Chooses the folder where a file dialog opens and keeps small one-path text files in the
 * configuration folder. dossierDeDepart goes through its candidates in order and returns the first
 * that convient accepts. memoriserDossier feeds the first candidate: what it writes through
 * ecrireMemoire is read back by dossierRetenu through lireMemoire, both taking the file name from
 * nomMemoire. Nothing is cached, so a call consults the environment and the disk again. Failures
 * end in an empty result or are dropped, without an error text.
 */
#include "fichiers/dossiers.hpp"

#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/utf8.hpp"
#include "fichiers/systeme.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tessel {
namespace {

// In bytes. A file of exactly 4096 is still read; one of 4097 counts as no memory rather than as a
// cut path.
constexpr std::uintmax_t LIMITE_MEMOIRE = 4096;
constexpr std::uintmax_t LIMITE_REGLAGES_BUREAU = 65536;

bool estAbsolu(std::string_view chemin) { return !chemin.empty() && chemin.front() == '/'; }

std::optional<std::filesystem::path> dossierPersonnel() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::filesystem::path(home);
  std::vector<char> tampon(16384);
  struct passwd entree {};
  struct passwd* trouvee = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, hence both tests. The
  // strings of `entree` live in `tampon`, so the path must copy the folder's text before
  // returning.
  if (::getpwuid_r(::getuid(), &entree, tampon.data(), tampon.size(), &trouvee) == 0 && trouvee != nullptr &&
      trouvee->pw_dir != nullptr && *trouvee->pw_dir != '\0') {
    return std::filesystem::path(trouvee->pw_dir);
  }
  return std::nullopt;
}

// The user's configuration base folder (XDG_CONFIG_HOME or ~/.config).
std::optional<std::filesystem::path> baseConfiguration() {
  // A relative value is ignored, as the XDG base directory rules ask, and ~/.config applies
  // instead.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && estAbsolu(xdg)) {
    return std::filesystem::path(xdg);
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

// The DOCUMENTS entry of user-dirs.dirs, a shell-style line such as
// XDG_DOCUMENTS_DIR="$HOME/Documents"; only "$HOME/" is expanded there.
std::optional<std::filesystem::path> dossierDocuments() {
  const auto base = baseConfiguration();
  if (!base) return std::nullopt;
  const Lecture lecture = lireTexteBorne(*base / "user-dirs.dirs", LIMITE_REGLAGES_BUREAU);
  if (!lecture.reussie) return std::nullopt;
  std::optional<std::string> valeur;
  std::string_view reste = lecture.contenu;
  while (!reste.empty()) {
    const size_t fin = reste.find('\n');
    std::string_view ligne = sansEspacesAutour(reste.substr(0, fin));
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
    constexpr std::string_view CLE = "XDG_DOCUMENTS_DIR=";
    if (!ligne.starts_with(CLE)) continue;
    ligne.remove_prefix(CLE.size());
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (ligne.size() >= 2 && ligne.front() == '"' && ligne.back() == '"') ligne = ligne.substr(1, ligne.size() - 2);
    valeur = std::string(ligne);  // the last assignment wins, as in the shell
  }
  if (!valeur || valeur->empty()) return std::nullopt;
  if (valeur->starts_with("$HOME/") || *valeur == "$HOME") {
    const auto personnel = dossierPersonnel();
    if (!personnel) return std::nullopt;
    // "$HOME" is 5 characters, so "$HOME/Documents" leaves "/Documents", giving
    // "/home/a/Documents" for the home "/home/a". The texts are joined as strings because the path
    // operator / would take "/Documents" as absolute and drop the home folder.
    return std::filesystem::path(personnel->string() + valeur->substr(5));
  }
  return std::filesystem::path(*valeur);
}

// Filters out a missing candidate, an empty or relative path (an empty memory file, for instance)
// and a folder deleted since it was remembered.
bool convient(const std::optional<std::filesystem::path>& candidat) {
  return candidat && estAbsolu(candidat->native()) && estDossier(*candidat);
}

}  // namespace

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
