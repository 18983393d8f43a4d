/*
 * Forwards the file layer's system calls through one replaceable object and builds the shared
 * helpers on top of it. A process-wide atomic pointer holds the object in force: `systeme()` reads
 * it at each call, and SubstitutionSysteme swaps it for a scope. The helpers reach the disk
 * through `systeme()` too, so a substitute also sees their calls.
 */
#include "fichiers/systeme.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tessel {
namespace {

Systeme& systemeReel() {
  static Systeme reel;
  return reel;
}

// Set up on first use, so the pointer is valid even for a file call made by another file's static
// initialiser.
std::atomic<Systeme*>& enVigueur() {
  static std::atomic<Systeme*> courant{&systemeReel()};
  return courant;
}

}  // namespace

int Systeme::ouvrir(const char* chemin, int drapeaux, mode_t mode) { return ::open(chemin, drapeaux, mode); }
ssize_t Systeme::lire(int fd, void* tampon, size_t taille) { return ::read(fd, tampon, taille); }
ssize_t Systeme::ecrire(int fd, const void* tampon, size_t taille) { return ::write(fd, tampon, taille); }
// With null offsets both descriptors' own positions advance, so repeated calls carry on where the
// last one stopped; one call may copy less than `taille`.
ssize_t Systeme::copierPlage(int source, int cible, size_t taille) {
  return ::copy_file_range(source, nullptr, cible, nullptr, taille, 0);
}
int Systeme::synchroniser(int fd) { return ::fsync(fd); }
int Systeme::fermer(int fd) { return ::close(fd); }
int Systeme::dupliquer(int fd) { return ::dup(fd); }
int Systeme::verrouiller(int fd, int operation) { return ::flock(fd, operation); }
int Systeme::changerMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int Systeme::etatOuvert(int fd, struct stat* infos) { return ::fstat(fd, infos); }
int Systeme::renommer(const char* source, const char* cible) { return ::rename(source, cible); }
// When `source` is a symbolic link, the new name goes to the file it leads to, not to the link.
int Systeme::lier(const char* source, const char* cible) {
  return ::linkat(AT_FDCWD, source, AT_FDCWD, cible, AT_SYMLINK_FOLLOW);
}
int Systeme::supprimer(const char* chemin) { return ::unlink(chemin); }
int Systeme::creerDossier(const char* chemin, mode_t mode) { return ::mkdir(chemin, mode); }
int Systeme::etat(const char* chemin, struct stat* infos) { return ::stat(chemin, infos); }
int Systeme::etatLien(const char* chemin, struct stat* infos) { return ::lstat(chemin, infos); }
int Systeme::acces(const char* chemin, int mode) { return ::access(chemin, mode); }
// readlink adds no terminating zero: the returned length alone marks the end of the text.
ssize_t Systeme::lireLien(const char* chemin, char* tampon, size_t taille) {
  return ::readlink(chemin, tampon, taille);
}
DIR* Systeme::ouvrirDossier(const char* chemin) { return ::opendir(chemin); }
struct dirent* Systeme::lireDossier(DIR* dossier) { return ::readdir(dossier); }
int Systeme::fermerDossier(DIR* dossier) { return ::closedir(dossier); }

Systeme& systeme() { return *enVigueur().load(); }

// The exchange installs and remembers in one step. Nested substitutions must end in reverse order,
// since each puts back the pointer it found.
SubstitutionSysteme::SubstitutionSysteme(Systeme& substitut) : precedent_(enVigueur().exchange(&substitut)) {}

SubstitutionSysteme::~SubstitutionSysteme() { enVigueur().store(precedent_); }

std::string descriptionErreur(int numero) {
  char tampon[256];
  // GNU strerror_r: thread-safe, may return a static text instead of `tampon`.
  return ::strerror_r(numero, tampon, sizeof tampon);
}

std::optional<int> ecrireTout(int fd, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t ecrits = systeme().ecrire(fd, octets.data(), octets.size());
    if (ecrits < 0) {
      // Interrupted before any byte was taken, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return errno;
    }
    // No error number says it: the device took nothing, which is what EIO
    // means to the user.
    if (ecrits == 0) return EIO;
    // A write may be partial: if 4 of 10 bytes were taken, the next turn offers the remaining 6.
    octets.remove_prefix(static_cast<size_t>(ecrits));
  }
  return std::nullopt;
}

std::optional<Echec> creerDossiers(const std::filesystem::path& dossier) {
  if (dossier.empty() || estDossier(dossier)) return std::nullopt;
  const std::filesystem::path parent = dossier.parent_path();
  // The root is its own parent and would recurse forever; a relative "a" has an empty parent,
  // which ends the climb.
  if (parent != dossier && !parent.empty()) {
    if (auto erreur = creerDossiers(parent)) return erreur;
  }
  if (systeme().creerDossier(dossier.c_str(), 0777) == 0) return std::nullopt;
  // Kept now, because the checks below make system calls that may overwrite errno.
  const int numero = errno;
  if (numero == EEXIST) {
    // Another process may have created it in the meantime; anything else
    // there is what the user must move away, and is named as such.
    if (estDossier(dossier)) return std::nullopt;
    struct stat infos {};
    // The link itself is examined, so a dangling symbolic link, which estDossier sees as absent,
    // is still found and named.
    if (systeme().etatLien(dossier.c_str(), &infos) == 0) {
      return Echec{"pas_un_dossier"}.avec("chemin", texteChemin(dossier)).avec("sorte", sorteEntree(infos.st_mode));
    }
  }
  return echecSysteme("dossier_impossible", dossier, numero);
}

bool estDossier(const std::filesystem::path& chemin) {
  struct stat infos {};
  return systeme().etat(chemin.c_str(), &infos) == 0 && S_ISDIR(infos.st_mode);
}

bool estFichierOrdinaire(const std::filesystem::path& chemin) {
  struct stat infos {};
  return systeme().etat(chemin.c_str(), &infos) == 0 && S_ISREG(infos.st_mode);
}

bool estEnLectureSeule(const std::filesystem::path& chemin, const struct stat& infos) {
  // Mode 0444 has no write bit and stops here; 0644 keeps 0200 and goes on to the access check.
  if ((infos.st_mode & 0222) == 0) return true;
  if (systeme().acces(chemin.c_str(), W_OK) == 0) return false;
  // Only a refusal says so; a failure to ask (a file gone meanwhile) does not.
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

}  // namespace tessel
