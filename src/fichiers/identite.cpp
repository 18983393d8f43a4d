/*
 * Ties a file's bytes to its metadata, either on reading a text or just after writing one, so that
 * a later change can be noticed.
 */
#include "fichiers/identite.hpp"

#include "fichiers/systeme.hpp"

namespace tessel {

Metadonnees metadonneesDe(const struct stat& infos) {
  // Filled by position: the order must follow the fields of Metadonnees.
  return {static_cast<std::uintmax_t>(infos.st_size),
          static_cast<std::int64_t>(infos.st_mtim.tv_sec),
          infos.st_mtim.tv_nsec,
          static_cast<std::int64_t>(infos.st_ctim.tv_sec),
          infos.st_ctim.tv_nsec,
          infos.st_dev,
          infos.st_ino};
}

LectureIdentifiee lireTexteIdentifie(const std::filesystem::path& chemin, std::uintmax_t limite) {
  LectureIdentifiee resultat;
  resultat.lecture = lireTexteBorne(chemin, limite);
  // A failed read leaves the identity without metadata and its digest all zeros.
  if (resultat.lecture.reussie) {
    resultat.identite.metadonnees = metadonneesDe(resultat.lecture.infos);
    resultat.identite.empreinte = sha256(resultat.lecture.contenu);
  }
  return resultat;
}

std::optional<Metadonnees> metadonneesEcrites(const std::filesystem::path& chemin, std::uintmax_t taille) {
  struct stat infos {};
  if (systeme().etat(chemin.c_str(), &infos) == 0 && static_cast<std::uintmax_t>(infos.st_size) == taille) {
    return metadonneesDe(infos);
  }
  return std::nullopt;
}

IdentiteTexte identiteEcrite(const std::filesystem::path& chemin, std::string_view octets) {
  // Braces evaluate left to right, so the metadata are asked before the hashing, which would give
  // another writer more time.
  return {metadonneesEcrites(chemin, octets.size()), sha256(octets)};
}

}  // namespace tessel
