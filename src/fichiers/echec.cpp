/*
 * Builds the failures that file operations hand back: paths, error numbers and file modes become
 * text here, gathered as details under a code.
 */
#include "fichiers/echec.hpp"

#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <sys/stat.h>

namespace tessel {

Echec& Echec::avec(const std::string& cle, nlohmann::ordered_json valeur) & {
  // A key given twice keeps its last value.
  details[cle] = std::move(valeur);
  return *this;
}

// Chaining on a temporary returns a reference to that same temporary, so the result must be moved
// or copied out within the full expression.
Echec&& Echec::avec(const std::string& cle, nlohmann::ordered_json valeur) && {
  details[cle] = std::move(valeur);
  return std::move(*this);
}

nlohmann::ordered_json Echec::enJson() const { return {{"code", code}, {"details", details}}; }

std::string texteChemin(const std::filesystem::path& chemin) { return versUtf8(chemin.native()); }

Echec echecSysteme(std::string code, const std::filesystem::path& chemin, int numero) {
  return Echec{std::move(code)}.avec("chemin", texteChemin(chemin)).avec("erreur", descriptionErreur(numero));
}

std::string sorteEntree(mode_t mode) {
  if (S_ISREG(mode)) return "fichier";
  if (S_ISDIR(mode)) return "dossier";
  if (S_ISFIFO(mode)) return "fifo";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "peripherique";
  if (S_ISSOCK(mode)) return "socket";
  // Only a mode from lstat, or a bare S_IFLNK, gets here, since stat follows links.
  if (S_ISLNK(mode)) return "lien";
  return "inconnu";
}

Echec pasUnFichier(const std::filesystem::path& chemin, mode_t mode) {
  return Echec{"pas_un_fichier"}.avec("chemin", texteChemin(chemin)).avec("sorte", sorteEntree(mode));
}

}  // namespace tessel
