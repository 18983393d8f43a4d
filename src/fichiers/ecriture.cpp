#include "fichiers/ecriture.hpp"

#include "fichiers/systeme.hpp"

#include <fcntl.h>

#include <cerrno>

namespace tessel {
namespace {

// Flushes `fd` to disk and closes it, closing it even when the flush fails.
std::optional<std::string> synchroniserEtFermer(int fd) {
  if (systeme().synchroniser(fd) != 0) {
    const int numero = errno;
    systeme().fermer(fd);
    return descriptionErreur(numero);
  }
  if (systeme().fermer(fd) != 0) return descriptionErreur(errno);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets) {
  std::filesystem::path temporaire = chemin;
  temporaire += ".tmp";

  // A failure before the rename leaves the temporary file; the next write
  // replaces it. The target is untouched either way. A leftover is removed and
  // the file created afresh rather than emptied: a link left under its name
  // would otherwise have another file truncated and overwritten.
  constexpr int CREATION = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = systeme().ouvrir(temporaire.c_str(), CREATION, 0666);
  if (fd < 0 && errno == EEXIST) {
    if (systeme().supprimer(temporaire.c_str()) != 0 && errno != ENOENT) return descriptionErreur(errno);
    fd = systeme().ouvrir(temporaire.c_str(), CREATION, 0666);
  }
  if (fd < 0) return descriptionErreur(errno);
  if (auto erreur = ecrireTout(fd, octets)) {
    systeme().fermer(fd);
    return erreur;
  }
  if (auto erreur = synchroniserEtFermer(fd)) return erreur;

  if (systeme().renommer(temporaire.c_str(), chemin.c_str()) != 0) {
    const int numero = errno;
    systeme().supprimer(temporaire.c_str());
    return descriptionErreur(numero);
  }

  // The rename is durable only once the folder's entry is on disk.
  std::filesystem::path dossier = chemin.parent_path();
  if (dossier.empty()) dossier = ".";
  const int fdDossier = systeme().ouvrir(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fdDossier < 0) return descriptionErreur(errno);
  return synchroniserEtFermer(fdDossier);
}

}  // namespace tessel
