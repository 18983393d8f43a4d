/*
 * Walks a folder through the replaceable system layer, handing entries to a callback as they are
 * read.
 */
#include "fichiers/parcours.hpp"

#include "fichiers/systeme.hpp"

#include <cerrno>
#include <string_view>

namespace tessel {

std::optional<Echec> parcourirDossier(const std::filesystem::path& dossier,
                                      const std::function<void(const dirent&)>& visiter) {
  DIR* flux = systeme().ouvrirDossier(dossier.c_str());
  if (flux == nullptr) return echecSysteme("lecture_impossible", dossier, errno);
  std::optional<Echec> erreur;
  for (;;) {
    // The end of the folder and a read error both give nullptr, and the end leaves errno
    // untouched; without this reset, a value left by `visiter` would pass for an error.
    errno = 0;
    const dirent* entree = systeme().lireDossier(flux);
    if (entree == nullptr) {
      if (errno != 0) erreur = echecSysteme("lecture_impossible", dossier, errno);
      break;
    }
    const std::string_view nom = entree->d_name;
    if (nom != "." && nom != "..") visiter(*entree);
  }
  systeme().fermerDossier(flux);
  return erreur;
}

}  // namespace tessel
