#include "fichiers/verrous.hpp"

#include "fichiers/conflits.hpp"
#include "fichiers/echec.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <charconv>
#include <iterator>

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_VERROU = 1024;

std::filesystem::path fichierVerrou(const std::filesystem::path& planning) {
  std::filesystem::path verrou = planning;
  verrou += SUFFIXE_VERROU;
  return verrou;
}

// The trimmed content of a lock file, or none when it cannot be read. A link
// under its name is not followed: the file it points to is no lock.
std::optional<std::string> lireContenuVerrou(const std::filesystem::path& verrou) {
  const Lecture lecture = lireTexteBorne(verrou, LIMITE_VERROU, Liens::refuses);
  if (!lecture.reussie) return std::nullopt;
  return std::string(sansEspacesAutour(lecture.contenu));
}

std::optional<std::string> lireVerrou(const std::filesystem::path& planning) {
  return lireContenuVerrou(fichierVerrou(planning));
}

// A name of the identity as it is written: valid UTF-8, trimmed, never empty.
std::string nomIdentite(std::string_view brut, const char* aDefaut) {
  const std::string valide = versUtf8(brut);
  const std::string_view propre = sansEspacesAutour(valide);
  return propre.empty() ? std::string(aDefaut) : std::string(propre);
}

// This machine, as our own identity names it.
std::string posteLocal() { return nomIdentite(g_get_host_name(), "ce poste"); }

// Whether the trimmed lock content is ours. Our identity is trimmed as well:
// a user name that begins with a space would otherwise never match, leaving
// our own lock reported as another instance's and never released.
bool estNotreVerrou(const std::optional<std::string>& contenu) {
  return contenu && *contenu == sansEspacesAutour(identiteVerrou());
}

Detenteur detenteur(std::string identite, const std::filesystem::path& verrou) {
  Detenteur d{std::move(identite), {}, false, 0};
  d.lue = analyserIdentite(d.identite);
  // A lock that names no machine cannot be told to be another's.
  d.cePoste = !d.lue || d.lue->poste == posteLocal();
  struct stat infos {};
  if (systeme().etatLien(verrou.c_str(), &infos) == 0) {
    d.modifie_ms = static_cast<std::int64_t>(infos.st_mtim.tv_sec) * 1000 + infos.st_mtim.tv_nsec / 1000000;
  }
  return d;
}

// The holders named by the lock's conflict copies, those that name this
// process deleted (they repeat our own lock, which a sync engine could not
// reconcile with another's).
std::vector<Detenteur> copiesDuVerrou(const std::filesystem::path& planning) {
  std::vector<Detenteur> autres;
  const std::filesystem::path verrou = fichierVerrou(planning);
  for (const CopieConflit& copie : listerCopiesConflit(verrou).copies) {
    const std::filesystem::path chemin = verrou.parent_path() / copie.nom;
    auto contenu = lireContenuVerrou(chemin);
    if (!contenu) continue;
    if (estNotreVerrou(contenu)) {
      systeme().supprimer(chemin.c_str());
      continue;
    }
    autres.push_back(detenteur(std::move(*contenu), chemin));
  }
  return autres;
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
  return nomIdentite(utilisateur, "utilisateur inconnu") + "@" + nomIdentite(poste, "ce poste") + " (processus " +
         std::to_string(processus) + ")";
}

std::string identiteVerrou() { return composerIdentite(g_get_user_name(), g_get_host_name(), ::getpid()); }

std::optional<IdentiteLue> analyserIdentite(std::string_view texte) {
  constexpr std::string_view debut = " (processus ";
  const std::size_t ouverture = texte.rfind(debut);
  const std::size_t arobase = texte.substr(0, ouverture == std::string_view::npos ? 0 : ouverture).rfind('@');
  if (ouverture == std::string_view::npos || arobase == std::string_view::npos || !texte.ends_with(')')) {
    return std::nullopt;
  }
  const std::string_view nombre = texte.substr(ouverture + debut.size(), texte.size() - ouverture - debut.size() - 1);
  long processus = 0;
  const auto [fin, erreur] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), processus);
  if (nombre.empty() || erreur != std::errc() || fin != nombre.data() + nombre.size() || processus <= 0) {
    return std::nullopt;
  }
  return IdentiteLue{std::string(texte.substr(0, arobase)), std::string(texte.substr(arobase + 1, ouverture - arobase - 1)),
                     processus};
}

RapportVerrou inspecterVerrou(const std::filesystem::path& planning) {
  struct stat infos {};
  if (systeme().etatLien(fichierVerrou(planning).c_str(), &infos) == 0 && !S_ISREG(infos.st_mode)) {
    return {std::nullopt, sorteEntree(infos.st_mode)};
  }
  auto contenu = lireVerrou(planning);
  if (estNotreVerrou(contenu)) return {};
  return {std::move(contenu), std::nullopt};
}

std::vector<Detenteur> inspecterVerrous(const std::filesystem::path& planning) {
  std::vector<Detenteur> detenteurs;
  if (auto rapport = inspecterVerrou(planning); rapport.identite) {
    detenteurs.push_back(detenteur(std::move(*rapport.identite), fichierVerrou(planning)));
  }
  auto copies = copiesDuVerrou(planning);
  detenteurs.insert(detenteurs.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
  return detenteurs;
}

void prendreVerrou(const std::filesystem::path& planning) {
  copiesDuVerrou(planning);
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
  copiesDuVerrou(planning);
  // Never delete a lock another instance wrote.
  if (estNotreVerrou(lireVerrou(planning))) systeme().supprimer(fichierVerrou(planning).c_str());
}

}  // namespace tessel
