#pragma once

#include "fichiers/systeme.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tessel::essais {

// One system call made to fail with a chosen error, optionally only for paths
// that contain a given text; every other call goes to the system.
class Panne : public Systeme {
 public:
  enum class Appel {
    creerDossier,
    ouvrir,
    etatOuvert,
    changerMode,
    ecrire,
    copierPlage,
    synchroniser,
    lier,
    renommer,
    ouvrirDossier,
    lireDossier,
    supprimer
  };

  Panne(Appel appel, int numero, std::string motif = {}) : appel_(appel), numero_(numero), motif_(std::move(motif)) {}

  // Calls made to fail so far; zero means the code under test never reached the failure.
  int tentatives() const { return tentatives_; }

  int creerDossier(const char* chemin, mode_t mode) override {
    return touche(Appel::creerDossier, chemin) ? echec() : Systeme::creerDossier(chemin, mode);
  }
  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    return touche(Appel::ouvrir, chemin) ? echec() : Systeme::ouvrir(chemin, drapeaux, mode);
  }
  int etatOuvert(int fd, struct stat* infos) override {
    return touche(Appel::etatOuvert, nullptr) ? echec() : Systeme::etatOuvert(fd, infos);
  }
  int changerMode(int fd, mode_t mode) override {
    return touche(Appel::changerMode, nullptr) ? echec() : Systeme::changerMode(fd, mode);
  }
  ssize_t ecrire(int fd, const void* tampon, size_t taille) override {
    return touche(Appel::ecrire, nullptr) ? echec() : Systeme::ecrire(fd, tampon, taille);
  }
  ssize_t copierPlage(int source, int cible, size_t taille) override {
    return touche(Appel::copierPlage, nullptr) ? echec() : Systeme::copierPlage(source, cible, taille);
  }
  int synchroniser(int fd) override {
    return touche(Appel::synchroniser, nullptr) ? echec() : Systeme::synchroniser(fd);
  }
  // The motif is looked for in the target, not the source, here and in renommer.
  int lier(const char* source, const char* cible) override {
    return touche(Appel::lier, cible) ? echec() : Systeme::lier(source, cible);
  }
  int renommer(const char* source, const char* cible) override {
    return touche(Appel::renommer, cible) ? echec() : Systeme::renommer(source, cible);
  }
  DIR* ouvrirDossier(const char* chemin) override {
    if (touche(Appel::ouvrirDossier, chemin)) {
      errno = numero_;
      return nullptr;
    }
    return Systeme::ouvrirDossier(chemin);
  }
  // A null pointer also marks the end of a folder, so errno is what tells this failure from a
  // normal end.
  struct dirent* lireDossier(DIR* dossier) override {
    if (touche(Appel::lireDossier, nullptr)) {
      errno = numero_;
      return nullptr;
    }
    return Systeme::lireDossier(dossier);
  }
  int supprimer(const char* chemin) override {
    return touche(Appel::supprimer, chemin) ? echec() : Systeme::supprimer(chemin);
  }

 private:
  // An empty motif matches every call of the chosen kind. With a motif, a call that passes no
  // path, such as ecrire or synchroniser, never matches. Only matching calls are counted.
  bool touche(Appel appel, const char* chemin) {
    if (appel != appel_) return false;
    if (!motif_.empty() && (chemin == nullptr || std::strstr(chemin, motif_.c_str()) == nullptr)) return false;
    ++tentatives_;
    return true;
  }
  int echec() const {
    errno = numero_;
    return -1;
  }

  Appel appel_;
  int numero_;
  std::string motif_;
  int tentatives_ = 0;
};

// Refuses, as failing, every open that could wait, and counts them: without
// O_NONBLOCK, a write-only open of a named pipe waits for a reader, and a
// read-only one for a writer, for ever.
class SansAttente : public Systeme {
 public:
  int bloquantes() const { return bloquantes_; }

  // stat follows links, so a link to a pipe is caught too; a path that does not exist goes on to
  // the real open.
  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    struct stat infos {};
    if ((drapeaux & O_NONBLOCK) == 0 && ::stat(chemin, &infos) == 0 && S_ISFIFO(infos.st_mode)) {
      ++bloquantes_;
      errno = EINTR;
      return -1;
    }
    return Systeme::ouvrir(chemin, drapeaux, mode);
  }

 private:
  int bloquantes_ = 0;
};

}  // namespace tessel::essais
