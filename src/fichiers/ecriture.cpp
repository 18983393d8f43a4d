#include "fichiers/ecriture.hpp"

#include "fichiers/systeme.hpp"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>
#include <random>
#include <utility>

namespace tessel {
namespace {

// How many fresh names are tried before a write gives up with EEXIST.
constexpr int ESSAIS_DE_NOM = 100;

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

// A fresh temporary name beside `cible`: its file name, eight random
// characters and ".tmp" ("Équipe.tessel.k3v9q2xw.tmp"), so that a leftover
// says whose it is and never ends like a planning or a backup copy. A long
// target name is shortened at a character boundary to fit a file name.
std::filesystem::path nomTemporaire(const std::filesystem::path& cible) {
  static constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device hasard;
  std::string suffixe = ".";
  for (int i = 0; i < 8; ++i) suffixe += SIGNES[hasard() % (sizeof SIGNES - 1)];
  suffixe += ".tmp";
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
// created, and only a crash leaves one behind.
struct Temporaire {
  Temporaire() = default;
  Temporaire(const Temporaire&) = delete;
  Temporaire& operator=(const Temporaire&) = delete;
  ~Temporaire() {
    if (fd >= 0) systeme().fermer(fd);
    if (!nom.empty()) systeme().supprimer(nom.c_str());
  }

  int fd = -1;
  std::filesystem::path nom;  // empty while the file has no name
};

// Gives `temporaire` a fresh name beside `cible` through `creer`, which makes
// an entry under the name it is given and fails with EEXIST when the name is
// taken: an existing entry, another write's perhaps, is never replaced.
template <typename Creer>
std::optional<std::string> nommer(Temporaire& temporaire, const std::filesystem::path& cible, Creer creer) {
  for (int essai = 0; essai < ESSAIS_DE_NOM; ++essai) {
    std::filesystem::path nom = nomTemporaire(cible);
    if (creer(nom) == 0) {
      temporaire.nom = std::move(nom);
      return std::nullopt;
    }
    if (errno != EEXIST) return descriptionErreur(errno);
  }
  return descriptionErreur(EEXIST);
}

// Copies the rest of `source` into `cible` by reads and writes.
std::optional<std::string> copierParTampon(int source, int cible) {
  char tampon[65536];
  for (;;) {
    const ssize_t lus = systeme().lire(source, tampon, sizeof tampon);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return descriptionErreur(errno);
    }
    if (lus == 0) return std::nullopt;
    if (auto erreur = ecrireTout(cible, std::string_view(tampon, static_cast<std::size_t>(lus)))) return erreur;
  }
}

// Copies the rest of `source` into `cible`, in the kernel while it can. Both
// offsets move with what is copied, so the reads and writes go on from there.
std::optional<std::string> copierTout(int source, int cible) {
  constexpr std::size_t PLAGE = std::size_t{1} << 30;
  for (;;) {
    const ssize_t copies = systeme().copierPlage(source, cible, PLAGE);
    if (copies == 0) return std::nullopt;
    if (copies > 0) continue;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) return copierParTampon(source, cible);
    return descriptionErreur(errno);
  }
}

template <typename Remplir>
std::optional<std::string> remplacerAtomiquement(const std::filesystem::path& chemin, std::optional<mode_t> mode,
                                                 Remplir remplir) {
  // A save must not widen who can read the file it replaces.
  if (!mode) {
    struct stat infos {};
    if (systeme().etat(chemin.c_str(), &infos) == 0) mode = infos.st_mode & 0777;
    else if (errno != ENOENT) return descriptionErreur(errno);
  }
  std::filesystem::path dossier = chemin.parent_path();
  if (dossier.empty()) dossier = ".";

  // An unnamed file in the target's folder: no other process can open, remove
  // or rename it, and a crash before it is named leaves nothing. Some file
  // systems (and old kernels) cannot make one; the file then gets a fresh name
  // from the start. Never created wider than its final mode: a reader that
  // opened it early would read what is written after.
  Temporaire temporaire;
  temporaire.fd = systeme().ouvrir(dossier.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode.value_or(0666));
  if (temporaire.fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR) return descriptionErreur(errno);
    auto creer = [&](const std::filesystem::path& nom) {
      temporaire.fd = systeme().ouvrir(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
      return temporaire.fd < 0 ? -1 : 0;
    };
    if (auto erreur = nommer(temporaire, chemin, creer)) return erreur;
  }

  // The creation mask may have narrowed the mode asked at creation.
  if (mode && systeme().changerMode(temporaire.fd, *mode) != 0) return descriptionErreur(errno);
  if (auto erreur = remplir(temporaire.fd)) return erreur;
  if (systeme().synchroniser(temporaire.fd) != 0) return descriptionErreur(errno);
  if (temporaire.nom.empty()) {
    // Named only once complete and on disk.
    const std::string source = "/proc/self/fd/" + std::to_string(temporaire.fd);
    auto lier = [&](const std::filesystem::path& nom) { return systeme().lier(source.c_str(), nom.c_str()); };
    if (auto erreur = nommer(temporaire, chemin, lier)) return erreur;
  }
  if (systeme().fermer(std::exchange(temporaire.fd, -1)) != 0) return descriptionErreur(errno);

  if (systeme().renommer(temporaire.nom.c_str(), chemin.c_str()) != 0) return descriptionErreur(errno);
  temporaire.nom.clear();  // it is the target now

  // The rename is durable only once the folder's entry is on disk.
  const int fdDossier = systeme().ouvrir(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fdDossier < 0) return descriptionErreur(errno);
  return synchroniserEtFermer(fdDossier);
}

}  // namespace

std::optional<std::string> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                              std::optional<mode_t> mode) {
  return remplacerAtomiquement(chemin, mode, [octets](int fd) { return ecrireTout(fd, octets); });
}

std::optional<std::string> copierAtomiquement(const std::filesystem::path& chemin, int source,
                                              std::optional<mode_t> mode) {
  return remplacerAtomiquement(chemin, mode, [source](int fd) { return copierTout(source, fd); });
}

}  // namespace tessel
