#include "fichiers/verrous.hpp"

#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <glib.h>

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_VERROU = 1024;

std::filesystem::path fichierVerrou(const std::filesystem::path& planning) {
  std::filesystem::path verrou = planning;
  verrou += ".verrou";
  return verrou;
}

// The trimmed content of the lock file, or none when it cannot be read.
std::optional<std::string> lireVerrou(const std::filesystem::path& planning) {
  const Lecture lecture = lireTexteBorne(fichierVerrou(planning), LIMITE_VERROU);
  if (!lecture.reussie) return std::nullopt;
  return std::string(sansEspacesAutour(lecture.contenu));
}

// Whether the trimmed lock content is ours. Our identity is trimmed as well:
// a user name that begins with a space would otherwise never match, leaving
// our own lock reported as another instance's and never released.
bool estNotreVerrou(const std::optional<std::string>& contenu) {
  return contenu && *contenu == sansEspacesAutour(identiteVerrou());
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

std::optional<std::string> inspecterVerrou(const std::filesystem::path& planning) {
  auto contenu = lireVerrou(planning);
  if (estNotreVerrou(contenu)) return std::nullopt;
  return contenu;
}

void prendreVerrou(const std::filesystem::path& planning) {
  inspecterVerrou(planning);
  // Written in place, not atomically: the lock is advisory and a torn lock
  // file only shows a strange identity to another instance. Never through a
  // symbolic link, which would overwrite the file it points to.
  const int fd = systeme().ouvrir(fichierVerrou(planning).c_str(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  ecrireTout(fd, identiteVerrou());
  systeme().fermer(fd);
}

void libererVerrou(const std::filesystem::path& planning) {
  // Never delete a lock another instance wrote.
  if (estNotreVerrou(lireVerrou(planning))) systeme().supprimer(fichierVerrou(planning).c_str());
}

}  // namespace tessel
