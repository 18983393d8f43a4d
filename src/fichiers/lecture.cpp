#include "fichiers/lecture.hpp"

#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace tessel {
namespace {

Lecture echec(std::string texte) { return {false, {}, std::move(texte)}; }

Lecture impossible(int numero) { return echec("lecture impossible : " + descriptionErreur(numero)); }

// Reads up to `limite` + 1 bytes, so that a file that grew past the limit
// since its size was asked is noticed.
Lecture lireAuPlus(const std::filesystem::path& chemin, std::uintmax_t limite) {
  struct stat infos {};
  if (systeme().etat(chemin.c_str(), &infos) != 0) return impossible(errno);
  const auto taille = static_cast<std::uintmax_t>(infos.st_size);
  if (taille > limite) {
    return echec("fichier trop volumineux (" + std::to_string(taille / 1024) + " Ko, maximum " +
                 std::to_string(limite / 1024) + " Ko)");
  }
  // Non-blocking, so that a named pipe chosen in a dialog gives an empty or
  // failed read instead of waiting forever for a writer; regular files are
  // unaffected.
  const int fd = systeme().ouvrir(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return impossible(errno);

  std::string contenu;
  contenu.resize(static_cast<size_t>(taille) + 1);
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
  if (erreur != 0) return impossible(erreur);
  if (lus > limite) return echec("fichier trop volumineux");
  contenu.resize(lus);
  return {true, std::move(contenu), {}};
}

}  // namespace

Lecture lireOctetsBorne(const std::filesystem::path& chemin, std::uintmax_t limite) {
  return lireAuPlus(chemin, limite);
}

Lecture lireTexteBorne(const std::filesystem::path& chemin, std::uintmax_t limite) {
  Lecture lecture = lireAuPlus(chemin, limite);
  if (lecture.reussie && !estUtf8(lecture.contenu)) return echec("ce n'est pas un fichier texte (UTF-8)");
  return lecture;
}

}  // namespace tessel
