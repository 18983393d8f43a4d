/*
 * Finds the conflict copies of a file by their names alone, lists them with their size and time,
 * and moves one into the backups folder. A candidate must begin and end as the original does; what
 * remains between is offered to one reader per sync engine, each matching its whole marker or
 * refusing it. Sorting out a folder's entries and listing the copies both rest on that one
 * recognition, so a new marker is added there for both. Nothing is kept between calls.
 */
#include "fichiers/conflits.hpp"

#include "fichiers/parcours.hpp"
#include "fichiers/sauvegardes.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"
#include "fichiers/verrous.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace tessel {
namespace {

// The name cut before its last extension ("Commun" and ".tessel"); a name
// that begins with its only dot has no extension.
struct Parties {
  // Both views point into the name that was cut, which must outlive them.
  std::string_view radical;
  std::string_view extension;
};

Parties decouper(std::string_view nom) {
  const std::size_t point = nom.rfind('.');
  // "Commun.tessel" is cut at 6; ".tessel" stays whole, with an empty extension, so the radical is
  // empty only for an empty name.
  if (point == std::string_view::npos || point == 0) return {nom, {}};
  return {nom.substr(0, point), nom.substr(point)};
}

bool chiffres(std::string_view texte) {
  // all_of is true of an empty text, hence the separate test.
  return !texte.empty() && std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "AAAAMMJJ-HHMMSS", as Syncthing and ownCloud write the moment.
bool estMomentCompact(std::string_view texte) {
  // 8 digits, a dash and 6 digits make 15. The length is tested first, so the positions after it
  // exist; the digits are not checked against a calendar.
  return texte.size() == 15 && chiffres(texte.substr(0, 8)) && texte[8] == '-' && chiffres(texte.substr(9));
}

// "AAAA-MM-JJ".
bool estDate(std::string_view texte) {
  return texte.size() == 10 && chiffres(texte.substr(0, 4)) && texte[4] == '-' && chiffres(texte.substr(5, 2)) &&
         texte[7] == '-' && chiffres(texte.substr(8));
}

// Syncthing's short device identifier: seven capitals or digits.
bool estAppareilSyncthing(std::string_view texte) {
  return texte.size() == 7 &&
         std::all_of(texte.begin(), texte.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// One or more ".sync-conflict-AAAAMMJJ-HHMMSS-APPAREI"; the device of the first.
std::optional<std::string> syncthing(std::string_view milieu) {
  constexpr std::string_view marque = ".sync-conflict-";
  // 15 + 15 + 1 + 7 = 38 characters for one marker.
  constexpr std::size_t longueur = marque.size() + 15 + 1 + 7;
  // A copy of a copy has 76 characters, read as two pieces. An empty text needs its own test,
  // since 0 is also a multiple of 38.
  if (milieu.empty() || milieu.size() % longueur != 0) return std::nullopt;
  for (std::size_t debut = 0; debut < milieu.size(); debut += longueur) {
    const std::string_view morceau = milieu.substr(debut, longueur);
    if (!morceau.starts_with(marque) || !estMomentCompact(morceau.substr(marque.size(), 15)) ||
        morceau[marque.size() + 15] != '-' || !estAppareilSyncthing(morceau.substr(marque.size() + 16))) {
      return std::nullopt;
    }
  }
  return std::string(milieu.substr(marque.size() + 16, 7));
}

// " (conflicted copy [utilisateur ]AAAA-MM-JJ HHMMSS)"; the user, or empty.
std::optional<std::string> nextcloud(std::string_view milieu) {
  constexpr std::string_view debut = " (conflicted copy ";
  constexpr std::size_t moment = 10 + 1 + 6;
  // The shortest marker has 18 + 17 + 1 = 36 characters; below that the subtractions that follow
  // would wrap around.
  if (!milieu.starts_with(debut) || !milieu.ends_with(')') || milieu.size() < debut.size() + moment + 1) {
    return std::nullopt;
  }
  const std::string_view dedans = milieu.substr(debut.size(), milieu.size() - debut.size() - 1);
  const std::string_view quand = dedans.substr(dedans.size() - moment);
  if (!estDate(quand.substr(0, 10)) || quand[10] != ' ' || !chiffres(quand.substr(11))) {
    return std::nullopt;
  }
  const std::string_view qui = dedans.substr(0, dedans.size() - moment);
  // An empty text is a match without a user, unlike std::nullopt, which is no match.
  if (qui.empty()) return std::string();
  // "alice " gives "alice"; a lone space names nobody and is refused.
  if (qui.size() < 2 || qui.back() != ' ') return std::nullopt;
  return std::string(qui.substr(0, qui.size() - 1));
}

// "_conflict-AAAAMMJJ-HHMMSS".
bool owncloud(std::string_view milieu) {
  constexpr std::string_view debut = "_conflict-";
  // The moment must fill all the rest, so a repeated marker is not recognised here.
  return milieu.starts_with(debut) && estMomentCompact(milieu.substr(debut.size()));
}

// " (Qui's conflicted copy AAAA-MM-JJ[ (N)])", with a straight or a curly
// apostrophe; who, never empty.
std::optional<std::string> dropbox(std::string_view milieu) {
  if (!milieu.starts_with(" (") || !milieu.ends_with(')')) return std::nullopt;
  // Drops " (" and the last ")", three characters that the test above has shown to be there.
  std::string_view dedans = milieu.substr(2, milieu.size() - 3);
  // A number that tells apart two copies of one day.
  if (dedans.ends_with(')')) {
    // "Alice's conflicted copy 2024-05-13 (1)" is cut back to its date; brackets holding anything
    // but digits refuse the name.
    const std::size_t ouverture = dedans.rfind(" (");
    if (ouverture == std::string_view::npos ||
        !chiffres(dedans.substr(ouverture + 2, dedans.size() - ouverture - 3))) {
      return std::nullopt;
    }
    dedans = dedans.substr(0, ouverture);
  }
  if (dedans.size() < 10 || !estDate(dedans.substr(dedans.size() - 10))) return std::nullopt;
  dedans = dedans.substr(0, dedans.size() - 10);
  // The mark is looked for at the end only, so a name with an apostrophe of its own stays whole.
  // The strict comparison refuses an empty name.
  for (const std::string_view marque : {std::string_view("'s conflicted copy "), std::string_view("\u2019s conflicted copy ")}) {
    if (dedans.size() > marque.size() && dedans.ends_with(marque)) return std::string(dedans.substr(0, dedans.size() - marque.size()));
  }
  return std::nullopt;
}

std::int64_t enMillisecondes(const struct timespec& moment) {
  return static_cast<std::int64_t>(moment.tv_sec) * 1000 + moment.tv_nsec / 1000000;
}

}  // namespace

std::optional<CopieConflit> reconnaitreCopieConflit(std::string_view original, std::string_view candidat) {
  const auto [radical, extension] = decouper(original);
  // The strictly greater length keeps the radical and the extension from overlapping in the
  // candidate, and leaves at least one character between them.
  if (radical.empty() || candidat.size() <= original.size() || !candidat.starts_with(radical) ||
      !candidat.ends_with(extension)) {
    return std::nullopt;
  }
  const std::string_view milieu = candidat.substr(radical.size(), candidat.size() - radical.size() - extension.size());
  CopieConflit copie{std::string(candidat), {}, {}};
  // The optional is tested, not its text: an empty user still counts as a match. No text fits two
  // of the four markers, so their order decides nothing.
  if (auto appareil = syncthing(milieu)) {
    copie.service = "syncthing";
    copie.appareil = std::move(*appareil);
  } else if (auto utilisateur = nextcloud(milieu)) {
    copie.service = "nextcloud";
    copie.appareil = std::move(*utilisateur);
  } else if (owncloud(milieu)) {
    copie.service = "owncloud";
  } else if (auto qui = dropbox(milieu)) {
    copie.service = "dropbox";
    copie.appareil = std::move(*qui);
  } else {
    return std::nullopt;
  }
  return copie;
}

EntreePlanning classerEntree(std::string_view planning, std::string_view nom) {
  if (nom == planning) return EntreePlanning::planning;
  // The lock's own name serves as the original, so its copies carry the marker after the
  // planning's full name.
  const std::string verrou = std::string(planning) + std::string(SUFFIXE_VERROU);
  if (nom == verrou || reconnaitreCopieConflit(verrou, nom)) return EntreePlanning::verrou;
  if (reconnaitreCopieConflit(planning, nom)) return EntreePlanning::copie;
  return EntreePlanning::autre;
}

ListeCopiesConflit listerCopiesConflit(const std::filesystem::path& fichier) {
  ListeCopiesConflit liste;
  // A bare file name has an empty parent, which stands for the current folder.
  const std::filesystem::path dossier = fichier.parent_path().empty() ? "." : fichier.parent_path();
  const std::string original = fichier.filename().native();
  liste.erreur = parcourirDossier(dossier, [&](const dirent& entree) {
    const std::string_view nom = entree.d_name;
    if (!estUtf8(nom)) return;
    auto copie = reconnaitreCopieConflit(original, nom);
    if (!copie) return;
    // By the entry itself: a link is never followed to what it names.
    struct stat infos {};
    // An entry that vanished since the folder was read is skipped and does not fail the list.
    if (systeme().etatLien((dossier / copie->nom).c_str(), &infos) != 0 || !S_ISREG(infos.st_mode)) return;
    copie->taille = static_cast<std::uintmax_t>(infos.st_size);
    copie->modifie_ms = enMillisecondes(infos.st_mtim);
    liste.copies.push_back(std::move(*copie));
  });
  // A list cut short is dropped, so copies never come with an error.
  if (liste.erreur) {
    liste.copies.clear();
    return liste;
  }
  // Equal times fall back on the name, so the order does not depend on the folder's.
  std::sort(liste.copies.begin(), liste.copies.end(), [](const CopieConflit& a, const CopieConflit& b) {
    return a.modifie_ms != b.modifie_ms ? a.modifie_ms < b.modifie_ms : a.nom < b.nom;
  });
  return liste;
}

std::optional<Echec> rangerCopieConflit(const std::filesystem::path& planning, const std::string& nom) {
  const std::filesystem::path source = planning.parent_path() / nom;
  const std::filesystem::path dossier = dossierSauvegardes(planning);
  if (auto erreur = creerDossiers(dossier)) return erreur;
  const auto [radical, extension] = decouper(nom);
  // A hard link never replaces an entry: the first free name is found by
  // trying, with no window in which another writer's copy could be lost.
  for (int rang = 1; rang <= 100; ++rang) {
    // The second try for "Commun_conflict-20240513-093012.tessel" is
    // "Commun_conflict-20240513-093012 (2).tessel".
    const std::string cible =
        rang == 1 ? nom : std::string(radical) + " (" + std::to_string(rang) + ")" + std::string(extension);
    if (systeme().lier(source.c_str(), (dossier / cible).c_str()) == 0) {
      // The link comes first, so the file has a name at every moment. If the removal fails, it
      // stays under both names and the failure is returned.
      if (systeme().supprimer(source.c_str()) != 0) return echecSysteme("suppression_impossible", source, errno);
      return std::nullopt;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: a rename, once the name is seen free.
    if (errno != EPERM && errno != ENOTSUP) return echecSysteme("rangement_impossible", source, errno);
    struct stat infos {};
    // An entry of whatever kind takes the name, even a link that leads nowhere.
    if (systeme().etatLien((dossier / cible).c_str(), &infos) == 0) continue;
    if (systeme().renommer(source.c_str(), (dossier / cible).c_str()) != 0) {
      return echecSysteme("rangement_impossible", source, errno);
    }
    return std::nullopt;
  }
  // All hundred names were taken. EEXIST is given outright, since errno may hold the link's
  // refusal instead.
  return echecSysteme("rangement_impossible", source, EEXIST);
}

}  // namespace tessel
