#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "fichiers/echec.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The seam under the system calls of the file layer. Every POSIX call made by
// the reads, the atomic write, the locks, the folders and the backups goes
// through `systeme()`, so that a test can make one chosen call fail.
//
// Each method has the contract of the POSIX call named beside it: -1 (or
// nullptr) on failure with `errno` set. The base class forwards to the system.
//
// A test derives from `Systeme`, overrides the calls it wants to fail and
// installs it for a scope:
//
//   struct RenommageRefuse : Systeme {
//     int renommer(const char*, const char*) override { errno = EXDEV; return -1; }
//   } panne;
//   SubstitutionSysteme substitution(panne);
//   … ecrireAtomiquement(…) now fails at the rename …
//
// The substitute is process-wide: install it only while no other thread is
// doing file work.
class Systeme {
 public:
  virtual ~Systeme() = default;

  virtual int ouvrir(const char* chemin, int drapeaux, mode_t mode);       // open
  virtual ssize_t lire(int fd, void* tampon, size_t taille);               // read
  virtual ssize_t ecrire(int fd, const void* tampon, size_t taille);       // write
  virtual ssize_t copierPlage(int source, int cible, size_t taille);  // copy_file_range(source, NULL, cible, NULL, taille, 0)
  virtual int synchroniser(int fd);                                        // fsync
  virtual int fermer(int fd);                                              // close
  virtual int dupliquer(int fd);                                           // dup
  virtual int verrouiller(int fd, int operation);                          // flock
  virtual int changerMode(int fd, mode_t mode);                            // fchmod
  virtual int etatOuvert(int fd, struct stat* infos);                      // fstat
  virtual int renommer(const char* source, const char* cible);             // rename
  virtual int lier(const char* source, const char* cible);  // linkat(AT_FDCWD, …, AT_FDCWD, …, AT_SYMLINK_FOLLOW)
  virtual int supprimer(const char* chemin);                               // unlink
  virtual int creerDossier(const char* chemin, mode_t mode);               // mkdir
  virtual int etat(const char* chemin, struct stat* infos);                // stat (links followed)
  virtual int etatLien(const char* chemin, struct stat* infos);            // lstat
  virtual int acces(const char* chemin, int mode);                         // access
  virtual ssize_t lireLien(const char* chemin, char* tampon, size_t taille);  // readlink
  virtual DIR* ouvrirDossier(const char* chemin);                          // opendir
  virtual struct dirent* lireDossier(DIR* dossier);                        // readdir
  virtual int fermerDossier(DIR* dossier);                                 // closedir
};

// The implementation in force: the system itself unless a test substituted one.
Systeme& systeme();

// Installs `substitut` for its lifetime and restores the previous one after.
class SubstitutionSysteme {
 public:
  explicit SubstitutionSysteme(Systeme& substitut);
  ~SubstitutionSysteme();
  SubstitutionSysteme(const SubstitutionSysteme&) = delete;
  SubstitutionSysteme& operator=(const SubstitutionSysteme&) = delete;

 private:
  Systeme* precedent_;
};

// The system's description of an error number (the `{e}` of the error texts).
std::string descriptionErreur(int numero);

// Helpers built on the seam, shared by the file layer.

// Writes all of `octets` to `fd`, retrying interrupted writes; a write that
// writes nothing is an input/output error (EIO). Returns the error number of
// the failure.
std::optional<int> ecrireTout(int fd, std::string_view octets);

// Creates `dossier` and its missing parents (0777 before the creation mask).
// An existing folder is a success. The failure names the folder that could
// not be made: "dossier_impossible" with the system's description, or
// "pas_un_dossier" when something else stands under its name.
std::optional<Echec> creerDossiers(const std::filesystem::path& dossier);

// Whether `chemin` is an existing folder (links followed).
bool estDossier(const std::filesystem::path& chemin);

// Whether `chemin` is an existing regular file (links followed).
bool estFichierOrdinaire(const std::filesystem::path& chemin);

// Whether the existing file `chemin`, of metadata `infos`, is read-only for
// its user: no write permission for anyone, or none for this process (another
// owner, a read-only file system). A process run as root may write over any
// mode: the bits alone tell what the user meant.
bool estEnLectureSeule(const std::filesystem::path& chemin, const struct stat& infos);

}  // namespace tessel
