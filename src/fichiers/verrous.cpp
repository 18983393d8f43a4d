#include "fichiers/verrous.hpp"

#include "fichiers/echec.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_VERROU = 1024;

std::filesystem::path fichierVerrou(const std::filesystem::path& planning) {
  std::filesystem::path verrou = planning;
  verrou += ".verrou";
  return verrou;
}

// The trimmed content of the lock file, or none when it cannot be read. A
// link under its name is not followed: the file it points to is no lock.
std::optional<std::string> lireVerrou(const std::filesystem::path& planning) {
  const Lecture lecture = lireTexteBorne(fichierVerrou(planning), LIMITE_VERROU, Liens::refuses);
  if (!lecture.reussie) return std::nullopt;
  return std::string(sansEspacesAutour(lecture.contenu));
}

// Whether the trimmed lock content is ours. Our identity is trimmed as well:
// a user name that begins with a space would otherwise never match, leaving
// our own lock reported as another instance's and never released.
bool estNotreVerrou(const std::optional<std::string>& contenu) {
  return contenu && *contenu == sansEspacesAutour(identiteVerrou());
}

// Creates the lock file with our identity, through `drapeaux` added to a
// non-blocking, link-refusing write-only open. Written in place, not
// atomically: the lock is advisory and a torn lock file only shows a strange
// identity to another instance.
void ecrireVerrou(const std::filesystem::path& verrou, int drapeaux) {
  const int fd = systeme().ouvrir(verrou.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | drapeaux, 0666);
  if (fd < 0) return;
  struct stat infos {};
  // An entry put there since it was looked at is not written into.
  if (systeme().etatOuvert(fd, &infos) == 0 && S_ISREG(infos.st_mode)) ecrireTout(fd, identiteVerrou());
  systeme().fermer(fd);
}

}  // namespace

std::string composerIdentite(std::string_view utilisateur, std::string_view poste, long processus) {
  const auto nom = [](std::string_view brut, const char* aDefaut) {
    const std::string valide = versUtf8(brut);
    const std::string_view propre = sansEspacesAutour(valide);
    return propre.empty() ? std::string(aDefaut) : std::string(propre);
  };
  return nom(utilisateur, "utilisateur inconnu") + "@" + nom(poste, "ce poste") + " (processus " +
         std::to_string(processus) + ")";
}

std::string identiteVerrou() { return composerIdentite(g_get_user_name(), g_get_host_name(), ::getpid()); }

RapportVerrou inspecterVerrou(const std::filesystem::path& planning) {
  struct stat infos {};
  if (systeme().etatLien(fichierVerrou(planning).c_str(), &infos) == 0 && !S_ISREG(infos.st_mode)) {
    return {std::nullopt, sorteEntree(infos.st_mode)};
  }
  auto contenu = lireVerrou(planning);
  if (estNotreVerrou(contenu)) return {};
  return {std::move(contenu), std::nullopt};
}

void prendreVerrou(const std::filesystem::path& planning) {
  const std::filesystem::path verrou = fichierVerrou(planning);
  struct stat infos {};
  if (systeme().etatLien(verrou.c_str(), &infos) == 0 && !S_ISREG(infos.st_mode)) {
    // Removing the entry itself leaves what a link points to untouched.
    if (S_ISDIR(infos.st_mode) || systeme().supprimer(verrou.c_str()) != 0) return;
  }
  ecrireVerrou(verrou, O_CREAT | O_TRUNC);
}

void reprendreVerrouSiAbsent(const std::filesystem::path& planning) {
  const std::filesystem::path verrou = fichierVerrou(planning);
  struct stat infos {};
  if (systeme().etatLien(verrou.c_str(), &infos) == 0 || errno != ENOENT) return;
  ecrireVerrou(verrou, O_CREAT | O_EXCL);
}

void libererVerrou(const std::filesystem::path& planning) {
  // Never delete a lock another instance wrote.
  if (estNotreVerrou(lireVerrou(planning))) systeme().supprimer(fichierVerrou(planning).c_str());
}

}  // namespace tessel
