#include "fichiers/ecriture.hpp"

#include "fichiers/parcours.hpp"
#include "fichiers/systeme.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>

#include <cerrno>
#include <random>
#include <utility>
#include <vector>

namespace tessel {
namespace {

// How many fresh names are tried before a write gives up with EEXIST.
constexpr int ESSAIS_DE_NOM = 100;

// The random part of a temporary name: ".", eight of these, ".tmp".
constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t LONGUEUR_HASARD = 8;
constexpr std::string_view FIN_TEMPORAIRE = ".tmp";

// Flushes `fd` to disk and closes it, closing it even when the flush fails.
// Returns the failing call's error number.
std::optional<int> synchroniserEtFermer(int fd) {
  if (systeme().synchroniser(fd) != 0) {
    const int numero = errno;
    systeme().fermer(fd);
    return numero;
  }
  if (systeme().fermer(fd) != 0) return errno;
  return std::nullopt;
}

// The target's file name a temporary name was made from (shortened when the
// target's was long), or none for any other name.
std::optional<std::string_view> cibleDuTemporaire(std::string_view nom) {
  const std::size_t suffixe = 1 + LONGUEUR_HASARD + FIN_TEMPORAIRE.size();
  if (nom.size() <= suffixe || !nom.ends_with(FIN_TEMPORAIRE) || nom[nom.size() - suffixe] != '.') return std::nullopt;
  const std::string_view hasard = nom.substr(nom.size() - suffixe + 1, LONGUEUR_HASARD);
  if (hasard.find_first_not_of(std::string_view(SIGNES, sizeof SIGNES - 1)) != std::string_view::npos) {
    return std::nullopt;
  }
  return nom.substr(0, nom.size() - suffixe);
}

// A fresh temporary name beside `cible`: its file name, eight random
// characters and ".tmp" ("Équipe.tessel.k3v9q2xw.tmp"), so that a leftover
// says whose it is and never ends like a planning or a backup copy. A long
// target name is shortened at a character boundary to fit a file name.
std::filesystem::path nomTemporaire(const std::filesystem::path& cible) {
  std::random_device hasard;
  std::string suffixe = ".";
  for (std::size_t i = 0; i < LONGUEUR_HASARD; ++i) suffixe += SIGNES[hasard() % (sizeof SIGNES - 1)];
  suffixe += FIN_TEMPORAIRE;
  std::string nom = cible.filename().native();
  if (nom.size() > NAME_MAX - suffixe.size()) {
    std::size_t fin = NAME_MAX - suffixe.size();
    while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
    nom.resize(fin);
  }
  return cible.parent_path() / (nom + suffixe);
}

// The temporary file of one write. When the write gives up it is closed and,
// if it has a name by then, removed: a name is only ever one this write
// created, and only a crash leaves one behind. `garde`, a second descriptor
// of the same open file, holds its lock until the write is over, after the
// rename: closing `fd` first, to hear its error, must not release it.
struct Temporaire {
  Temporaire() = default;
  Temporaire(const Temporaire&) = delete;
  Temporaire& operator=(const Temporaire&) = delete;
  ~Temporaire() {
    if (fd >= 0) systeme().fermer(fd);
    if (!nom.empty()) systeme().supprimer(nom.c_str());
    if (garde >= 0) systeme().fermer(garde);
  }

  // Marks the file as being written. A file system without locks keeps no
  // mark, and then no cleaner ever removes the file: nothing to report.
  void verrouiller() {
    garde = systeme().dupliquer(fd);
    if (garde >= 0) systeme().verrouiller(garde, LOCK_EX | LOCK_NB);
  }

  int fd = -1;
  int garde = -1;
  std::filesystem::path nom;  // empty while the file has no name
};

// Gives `temporaire` a fresh name beside `cible` through `creer`, which makes
// an entry under the name it is given and fails with EEXIST when the name is
// taken: an existing entry, another write's perhaps, is never replaced.
template <typename Creer>
std::optional<int> nommer(Temporaire& temporaire, const std::filesystem::path& cible, Creer creer) {
  for (int essai = 0; essai < ESSAIS_DE_NOM; ++essai) {
    std::filesystem::path nom = nomTemporaire(cible);
    if (creer(nom) == 0) {
      temporaire.nom = std::move(nom);
      return std::nullopt;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Where a write to `chemin` goes: a file reached through symbolic links is
// written where they lead, since replacing the link by a file would leave the
// file it named behind, no longer saved (a planning kept in a synced folder
// and opened through a link on the desktop). A link that leads nowhere has
// nothing to follow, and is replaced.
std::filesystem::path cibleReelle(const std::filesystem::path& chemin) {
  struct stat infos {};
  if (systeme().etatLien(chemin.c_str(), &infos) != 0 || !S_ISLNK(infos.st_mode)) return chemin;
  std::error_code erreur;
  std::filesystem::path reelle = std::filesystem::canonical(chemin, erreur);
  return erreur ? chemin : reelle;
}

// The write's failure: the target could not be written, for this reason.
Echec impossible(const std::filesystem::path& chemin, int numero) {
  return echecSysteme("ecriture_impossible", chemin, numero);
}

// Copies the rest of `source` into `cible` by reads and writes; the failing
// call's error number.
std::optional<int> copierParTampon(int source, int cible) {
  char tampon[65536];
  for (;;) {
    const ssize_t lus = systeme().lire(source, tampon, sizeof tampon);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (lus == 0) return std::nullopt;
    if (auto numero = ecrireTout(cible, std::string_view(tampon, static_cast<std::size_t>(lus)))) return numero;
  }
}

// Copies the rest of `source` into `cible`, in the kernel while it can. Both
// offsets move with what is copied, so the reads and writes go on from there.
std::optional<int> copierTout(int source, int cible) {
  constexpr std::size_t PLAGE = std::size_t{1} << 30;
  for (;;) {
    const ssize_t copies = systeme().copierPlage(source, cible, PLAGE);
    if (copies == 0) return std::nullopt;
    if (copies > 0) continue;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) return copierParTampon(source, cible);
    return errno;
  }
}

// The atomic write, the temporary file filled by `remplir`, which answers the
// failing call's error number.
template <typename Remplir>
std::optional<Echec> remplacerAtomiquement(const std::filesystem::path& chemin, std::optional<mode_t> mode,
                                           Remplir remplir) {
  // Failures name the path the caller knows; the file system sees the target.
  const std::filesystem::path cible = cibleReelle(chemin);
  // A save must not widen who can read the file it replaces; and what is not
  // a file (a folder, a named pipe, a device, a socket) is not replaced by one.
  struct stat infos {};
  if (systeme().etat(cible.c_str(), &infos) == 0) {
    if (!S_ISREG(infos.st_mode)) return pasUnFichier(chemin, infos.st_mode);
    if (!mode) mode = infos.st_mode & 0777;
  } else if (errno != ENOENT) {
    return impossible(chemin, errno);
  }
  std::filesystem::path dossier = cible.parent_path();
  if (dossier.empty()) dossier = ".";

  // An unnamed file in the target's folder: no other process can open, remove
  // or rename it, and a crash before it is named leaves nothing. Some file
  // systems (and old kernels) cannot make one; the file then gets a fresh name
  // from the start. Never created wider than its final mode: a reader that
  // opened it early would read what is written after.
  Temporaire temporaire;
  temporaire.fd = systeme().ouvrir(dossier.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode.value_or(0666));
  if (temporaire.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR) return impossible(chemin, errno);
    auto creer = [&](const std::filesystem::path& nom) {
      temporaire.fd = systeme().ouvrir(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
      return temporaire.fd < 0 ? -1 : 0;
    };
    if (auto numero = nommer(temporaire, cible, creer)) return impossible(chemin, *numero);
  }
  temporaire.verrouiller();

  // The creation mask may have narrowed the mode asked at creation.
  if (mode && systeme().changerMode(temporaire.fd, *mode) != 0) return impossible(chemin, errno);
  if (auto numero = remplir(temporaire.fd)) return impossible(chemin, *numero);
  if (systeme().synchroniser(temporaire.fd) != 0) return impossible(chemin, errno);
  if (temporaire.nom.empty()) {
    // Named only once complete and on disk.
    const std::string source = "/proc/self/fd/" + std::to_string(temporaire.fd);
    auto lier = [&](const std::filesystem::path& nom) { return systeme().lier(source.c_str(), nom.c_str()); };
    if (auto numero = nommer(temporaire, cible, lier)) return impossible(chemin, *numero);
  }
  if (systeme().fermer(std::exchange(temporaire.fd, -1)) != 0) return impossible(chemin, errno);

  if (systeme().renommer(temporaire.nom.c_str(), cible.c_str()) != 0) return impossible(chemin, errno);
  temporaire.nom.clear();  // it is the target now

  // The rename is durable only once the folder's entry is on disk.
  const int fdDossier = systeme().ouvrir(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fdDossier < 0) return impossible(chemin, errno);
  if (auto numero = synchroniserEtFermer(fdDossier)) return impossible(chemin, *numero);
  return std::nullopt;
}

}  // namespace

std::optional<Echec> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                        std::optional<mode_t> mode) {
  return remplacerAtomiquement(chemin, mode, [octets](int fd) { return ecrireTout(fd, octets); });
}

std::optional<Echec> copierAtomiquement(const std::filesystem::path& chemin, int source,
                                        std::optional<mode_t> mode) {
  return remplacerAtomiquement(chemin, mode, [source](int fd) { return copierTout(source, fd); });
}

std::optional<Echec> nommerAussi(const std::filesystem::path& existant, const std::filesystem::path& nom) {
  if (systeme().lier(existant.c_str(), nom.c_str()) != 0) return impossible(nom, errno);
  std::filesystem::path dossier = nom.parent_path();
  if (dossier.empty()) dossier = ".";
  const int fdDossier = systeme().ouvrir(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fdDossier < 0) return impossible(nom, errno);
  if (auto numero = synchroniserEtFermer(fdDossier)) return impossible(nom, *numero);
  return std::nullopt;
}

void supprimerTemporairesAbandonnes(const std::filesystem::path& dossier,
                                    const std::function<bool(std::string_view cible)>& cible) {
  // Cleaning up is a courtesy: a folder that cannot be read is left as it is.
  std::vector<std::filesystem::path> candidats;
  (void)parcourirDossier(dossier, [&](const dirent& entree) {
    const std::string_view nom = entree.d_name;
    if (const auto visee = cibleDuTemporaire(nom); visee && cible(*visee)) candidats.push_back(dossier / entree.d_name);
  });
  for (const std::filesystem::path& candidat : candidats) {
    // Neither a link followed nor a special file waited on; only a regular
    // file whose writer's lock is gone is removed.
    const int fd = systeme().ouvrir(candidat.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) continue;
    struct stat infos {};
    if (systeme().etatOuvert(fd, &infos) == 0 && S_ISREG(infos.st_mode) &&
        systeme().verrouiller(fd, LOCK_EX | LOCK_NB) == 0) {
      systeme().supprimer(candidat.c_str());
    }
    systeme().fermer(fd);
  }
}

}  // namespace tessel
