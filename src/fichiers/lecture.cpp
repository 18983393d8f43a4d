#include "fichiers/lecture.hpp"

#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace tessel {
namespace {

Lecture echec(Echec erreur) { return {false, {}, std::move(erreur), {}}; }

Lecture impossible(const std::filesystem::path& chemin, int numero) {
  return echec(echecSysteme("lecture_impossible", chemin, numero));
}

Lecture tropVolumineux(const std::filesystem::path& chemin, std::uintmax_t taille, std::uintmax_t limite) {
  return echec(Echec{"trop_volumineux"}
                   .avec("chemin", texteChemin(chemin))
                   .avec("taille", taille)
                   .avec("limite", limite));
}

// Reads up to `limite` + 1 bytes, so that a file that grew past the limit
// since its size was asked is noticed.
Lecture lireAuPlus(const std::filesystem::path& chemin, std::uintmax_t limite, Liens liens) {
  // What the entry is, before anything opens it: opening a named pipe or a
  // device may wait for ever, or do something.
  struct stat infos {};
  const int vu = liens == Liens::suivis ? systeme().etat(chemin.c_str(), &infos)
                                        : systeme().etatLien(chemin.c_str(), &infos);
  if (vu != 0) return impossible(chemin, errno);
  if (!S_ISREG(infos.st_mode)) return echec(pasUnFichier(chemin, infos.st_mode));
  if (static_cast<std::uintmax_t>(infos.st_size) > limite) {
    return tropVolumineux(chemin, static_cast<std::uintmax_t>(infos.st_size), limite);
  }
  // Non-blocking and, where refused, without following a link, in case the
  // entry was replaced since: the open then fails or gives what fstat checks.
  const int drapeaux = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (liens == Liens::refuses ? O_NOFOLLOW : 0);
  const int fd = systeme().ouvrir(chemin.c_str(), drapeaux, 0);
  if (fd < 0) {
    if (errno == ELOOP && liens == Liens::refuses) return echec(pasUnFichier(chemin, S_IFLNK));
    return impossible(chemin, errno);
  }
  if (systeme().etatOuvert(fd, &infos) != 0) {
    const int numero = errno;
    systeme().fermer(fd);
    return impossible(chemin, numero);
  }
  if (!S_ISREG(infos.st_mode)) {
    systeme().fermer(fd);
    return echec(pasUnFichier(chemin, infos.st_mode));
  }

  std::string contenu;
  contenu.resize(std::min<std::uintmax_t>(limite, static_cast<std::uintmax_t>(infos.st_size)) + 1);
  size_t lus = 0;
  int erreur = 0;
  while (lus <= limite) {
    if (lus == contenu.size()) contenu.resize(std::min<std::uintmax_t>(limite + 1, contenu.size() * 2 + 4096));
    const ssize_t n = systeme().lire(fd, contenu.data() + lus, contenu.size() - lus);
    if (n < 0) {
      if (errno == EINTR) continue;
      erreur = errno;
      break;
    }
    if (n == 0) break;
    lus += static_cast<size_t>(n);
  }
  systeme().fermer(fd);  // read-only: nothing to lose at close
  if (erreur != 0) return impossible(chemin, erreur);
  if (lus > limite) {
    return echec(Echec{"grossi_pendant_lecture"}.avec("chemin", texteChemin(chemin)).avec("limite", limite));
  }
  contenu.resize(lus);
  return {true, std::move(contenu), {}, infos};
}

}  // namespace

Lecture lireOctetsBorne(const std::filesystem::path& chemin, std::uintmax_t limite, Liens liens) {
  return lireAuPlus(chemin, limite, liens);
}

Lecture lireTexteBorne(const std::filesystem::path& chemin, std::uintmax_t limite, Liens liens) {
  Lecture lecture = lireAuPlus(chemin, limite, liens);
  if (lecture.reussie && !estUtf8(lecture.contenu)) {
    return echec(Echec{"pas_du_texte"}.avec("chemin", texteChemin(chemin)));
  }
  return lecture;
}

}  // namespace tessel
