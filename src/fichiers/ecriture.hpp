#pragma once

#include "fichiers/echec.hpp"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tessel {

// Writes `octets` to `chemin` through a temporary file of this write's own in
// the same folder, flushed to disk and renamed over the target, then flushes
// the folder. Returns the first failure ("ecriture_impossible" naming the
// target, with the system's description; "pas_un_fichier" when the target is
// a folder, a named pipe, a device or a socket, which is never replaced), or
// std::nullopt. A failure before the rename leaves the target as it was; after
// any failure the temporary file is gone. A crash may leave one behind, named
// after the target with eight random characters and ".tmp"
// ("Équipe.tessel.k3v9q2xw.tmp"); no later write touches it, but
// `supprimerTemporairesAbandonnes` can tell it from one still being written.
//
// The new file gets the permissions `mode` when given, else those of the file
// it replaces, else 0666 under the creation mask. A target reached through
// symbolic links is written where they lead, the links kept.
std::optional<Echec> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                        std::optional<mode_t> mode = std::nullopt);

// The same write, of what remains to read of the open file `source`: a copy
// made by the kernel, which never passes the bytes through this process, or
// by reads and writes where the file system cannot copy (another device, an
// old kernel).
std::optional<Echec> copierAtomiquement(const std::filesystem::path& chemin, int source,
                                        std::optional<mode_t> mode = std::nullopt);

// Gives the existing file `existant` the second name `nom` (a hard link, in
// the same folder or another of its file system), which must be free, then
// flushes the folder of `nom`: the new name holds the same bytes without any
// copy. Returns the first failure ("ecriture_impossible" naming `nom`); a
// file system without hard links fails with its own error.
std::optional<Echec> nommerAussi(const std::filesystem::path& existant, const std::filesystem::path& nom);

// Removes, in `dossier`, the temporary files of killed writes whose target's
// file name `cible` accepts. A write holds a lock on its temporary file until
// its rename: a temporary file that can be locked has no writer any more. A
// file system without locks never lets one be taken, and then nothing is
// removed. Best effort: failures are ignored.
void supprimerTemporairesAbandonnes(const std::filesystem::path& dossier,
                                    const std::function<bool(std::string_view cible)>& cible);

}  // namespace tessel
