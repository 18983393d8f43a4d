#pragma once

#include "fichiers/echec.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The copies that a sync engine leaves beside a file it could not reconcile:
// the other version keeps the file's name with a marker inserted before the
// extension. Recognised here for any file name ("Commun.tessel", whose
// copies end in ".tessel"; "Commun.tessel.verrou", whose copies end in
// ".verrou"):
//   Syncthing   Commun.sync-conflict-20240513-093012-ABCDEF7.tessel (a copy of a copy repeats the marker)
//   Nextcloud   Commun (conflicted copy 2024-05-13 093012).tessel, a user's name possibly before the date
//   ownCloud    Commun_conflict-20240513-093012.tessel
//   Dropbox     Commun (Alice's conflicted copy 2024-05-13).tessel, possibly " (1)" after the date
struct CopieConflit {
  std::string nom;
  std::string service;  // "syncthing", "nextcloud", "owncloud", "dropbox"
  std::string appareil;  // the device or the user the name gives, or empty
  std::uintmax_t taille = 0;
  std::int64_t modifie_ms = 0;  // the copy's modification time, ms since the epoch
};

// The copy of `original` that `candidat` names, or std::nullopt (`taille`
// and `modifie_ms` are left 0). Both are file names without folder.
std::optional<CopieConflit> reconnaitreCopieConflit(std::string_view original, std::string_view candidat);

// What an entry of a planning's folder is to that planning (file names
// without folder): the planning itself, one of its conflict copies, its lock
// or one of the lock's conflict copies, or nothing of it.
enum class EntreePlanning { planning, copie, verrou, autre };
EntreePlanning classerEntree(std::string_view planning, std::string_view nom);

struct ListeCopiesConflit {
  std::vector<CopieConflit> copies;
  std::optional<Echec> erreur;  // when the folder cannot be read
};

// The conflict copies of `fichier` in its folder, oldest first: regular files
// with UTF-8 names only, never a symbolic link.
ListeCopiesConflit listerCopiesConflit(const std::filesystem::path& fichier);

// Moves the conflict copy `nom` of `planning` into the planning's backups
// folder, under its own name or, when that is taken, the first free name with
// " (2)", " (3)"… before the extension: a copy already kept there is never
// replaced. Returns the failure, if any.
std::optional<Echec> rangerCopieConflit(const std::filesystem::path& planning, const std::string& nom);

}  // namespace tessel
