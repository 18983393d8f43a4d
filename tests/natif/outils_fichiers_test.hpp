#pragma once

#include "commandes/reponse.hpp"
#include "fichiers/systeme.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessel {

// How a failure shows in a test's report.
inline void PrintTo(const Echec& echec, std::ostream* flux) { *flux << echec.enJson().dump(); }

}  // namespace tessel

namespace tessel::essais_fichiers {

// Sets an environment variable for the lifetime of the object (std::nullopt
// unsets it) and restores the previous value afterwards.
class Environnement {
 public:
  Environnement(std::string nom, const std::optional<std::string>& valeur) : nom_(std::move(nom)) {
    if (const char* avant = std::getenv(nom_.c_str())) avant_ = avant;
    if (valeur) ::setenv(nom_.c_str(), valeur->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }
  ~Environnement() {
    if (avant_) ::setenv(nom_.c_str(), avant_->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }
  Environnement(const Environnement&) = delete;
  Environnement& operator=(const Environnement&) = delete;

 private:
  std::string nom_;
  std::optional<std::string> avant_;
};

inline void ecrireFichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
  flux << contenu;
}

inline std::string lireFichier(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream tout;
  tout << flux.rdbuf();
  return tout.str();
}

// The permission bits of a file (links followed).
inline mode_t permissions(const std::filesystem::path& chemin) {
  struct stat infos {};
  if (::stat(chemin.c_str(), &infos) != 0) throw std::runtime_error("stat a échoué : " + chemin.string());
  return infos.st_mode & 07777;
}

// Sets the process's creation mask for the lifetime of the object.
class MasqueCreation {
 public:
  explicit MasqueCreation(mode_t masque) : avant_(::umask(masque)) {}
  ~MasqueCreation() { ::umask(avant_); }
  MasqueCreation(const MasqueCreation&) = delete;
  MasqueCreation& operator=(const MasqueCreation&) = delete;

 private:
  mode_t avant_;
};

// The names in a folder, sorted.
inline std::vector<std::string> entrees(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) noms.push_back(entree.path().filename());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// A temporary folder per test, with HOME and XDG_CONFIG_HOME inside it so
// that nothing touches the real user's configuration. GLib reads those two
// once per process: every test of a process gets the same folder, emptied
// before and after it, so that all of them can run in one process.
class DossierTemporaire : public ::testing::Test {
 protected:
  DossierTemporaire()
      : racine_(racineDuProcessus()),
        home_("HOME", (racine_ / "maison").string()),
        xdg_("XDG_CONFIG_HOME", (racine_ / "maison" / ".config").string()) {
    vider();
    std::filesystem::create_directories(racine_ / "maison");
  }
  ~DossierTemporaire() override { vider(); }

  const std::filesystem::path& racine() const { return racine_; }
  std::filesystem::path configuration() const { return racine_ / "maison" / ".config" / "fr.velmora.tessel"; }

 private:
  // Created at the first test, removed when the process ends (not by a child
  // it forked, which shares it).
  struct Racine {
    Racine() : chemin(creer()), processus(::getpid()) {}
    ~Racine() {
      std::error_code ignoree;
      if (::getpid() == processus) std::filesystem::remove_all(chemin, ignoree);
    }
    static std::filesystem::path creer() {
      std::string modele = (std::filesystem::temp_directory_path() / "tessel-essai-XXXXXX").string();
      if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp a échoué");
      return modele;
    }
    std::filesystem::path chemin;
    pid_t processus;
  };
  static const std::filesystem::path& racineDuProcessus() {
    static const Racine racine;
    return racine.chemin;
  }

  void vider() const {
    std::error_code ignoree;
    for (const auto& entree : std::filesystem::directory_iterator(racine_, ignoree)) {
      std::filesystem::remove_all(entree.path(), ignoree);
    }
  }

  std::filesystem::path racine_;
  Environnement home_;
  Environnement xdg_;
};

// A temporary folder holding an "exports" folder, where the tests answer the
// export dialogs, and what the commands remembered as the export folder.
class DossierExports : public DossierTemporaire {
 protected:
  DossierExports() : exports_(racine() / "exports") { std::filesystem::create_directories(exports_); }

  const std::filesystem::path& exports() const { return exports_; }
  std::optional<std::string> dossierRetenu() const {
    const auto memoire = configuration() / "dossier_exports.txt";
    if (!std::filesystem::exists(memoire)) return std::nullopt;
    return lireFichier(memoire);
  }

 private:
  std::filesystem::path exports_;
};

// Makes the `rang`-th call (from 1) of one kind fail with `numero`; every
// other call goes to the system. Counting by rank reaches the second open or
// fsync of an atomic write: the one of the folder.
class PanneAuRang : public Systeme {
 public:
  enum class Appel { ouvrir, ecrire, synchroniser, fermer, renommer, etat, changerMode, lier };

  PanneAuRang(Appel appel, int rang, int numero) : appel_(appel), rang_(rang), numero_(numero) {}

  int ouvrir(const char* chemin, int drapeaux, mode_t mode) override {
    return frappe(Appel::ouvrir) ? -1 : Systeme::ouvrir(chemin, drapeaux, mode);
  }
  ssize_t ecrire(int fd, const void* tampon, size_t taille) override {
    if (frappe(Appel::ecrire)) return numero_ == 0 ? 0 : -1;  // 0: a write that writes nothing
    return Systeme::ecrire(fd, tampon, taille);
  }
  int synchroniser(int fd) override { return frappe(Appel::synchroniser) ? -1 : Systeme::synchroniser(fd); }
  int fermer(int fd) override {
    // The descriptor is closed all the same, as close(2) does on Linux.
    const int resultat = Systeme::fermer(fd);
    return frappe(Appel::fermer) ? -1 : resultat;
  }
  int renommer(const char* source, const char* cible) override {
    return frappe(Appel::renommer) ? -1 : Systeme::renommer(source, cible);
  }
  int etat(const char* chemin, struct stat* infos) override {
    return frappe(Appel::etat) ? -1 : Systeme::etat(chemin, infos);
  }
  int changerMode(int fd, mode_t mode) override {
    return frappe(Appel::changerMode) ? -1 : Systeme::changerMode(fd, mode);
  }
  int lier(const char* source, const char* cible) override {
    return frappe(Appel::lier) ? -1 : Systeme::lier(source, cible);
  }

 private:
  bool frappe(Appel appel) {
    if (appel != appel_ || ++vus_ != rang_) return false;
    errno = numero_;
    return true;
  }

  Appel appel_;
  int rang_;
  int numero_;
  int vus_ = 0;
};

// "This command succeeded with this result."
inline ::testing::AssertionResult reussitAvec(const Reponse& reponse, const nlohmann::ordered_json& attendu) {
  if (!reponse.reussie) return ::testing::AssertionFailure() << "échec inattendu : " << reponse.erreur.enJson().dump();
  if (reponse.valeur != attendu) {
    return ::testing::AssertionFailure() << "résultat " << reponse.valeur.dump() << ", attendu " << attendu.dump();
  }
  return ::testing::AssertionSuccess();
}

// "This failure is exactly this one: its code and all its details."
inline ::testing::AssertionResult estLEchec(const Echec& echec, const Echec& attendu) {
  if (echec != attendu) {
    return ::testing::AssertionFailure() << "échec " << echec.enJson().dump() << ", attendu " << attendu.enJson().dump();
  }
  return ::testing::AssertionSuccess();
}

// "This command failed with exactly this failure."
inline ::testing::AssertionResult echoueAvec(const Reponse& reponse, const Echec& attendu) {
  if (reponse.reussie) return ::testing::AssertionFailure() << "réussite inattendue : " << reponse.valeur.dump();
  return estLEchec(reponse.erreur, attendu);
}

// A failed system call on a path, as the file layer reports it.
inline Echec echecDe(const std::string& code, const std::filesystem::path& chemin, int numero) {
  return Echec{code}.avec("chemin", chemin.string()).avec("erreur", descriptionErreur(numero));
}

// An entry that should be a regular file and is `sorte`.
inline Echec pasUnFichierDe(const std::filesystem::path& chemin, const std::string& sorte) {
  return Echec{"pas_un_fichier"}.avec("chemin", chemin.string()).avec("sorte", sorte);
}

}  // namespace tessel::essais_fichiers
