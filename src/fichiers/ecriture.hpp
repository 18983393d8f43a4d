#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Writes `octets` to `chemin` through a temporary file of this write's own in
// the same folder, flushed to disk and renamed over the target, then flushes
// the folder. Returns the system's description of the first failure, or
// std::nullopt. A failure before the rename leaves the target as it was; after
// any failure the temporary file is gone. A crash may leave one behind, named
// after the target with eight random characters and ".tmp"
// ("Équipe.tessel.k3v9q2xw.tmp"); no later write touches it.
//
// The new file gets the permissions `mode` when given, else those of the file
// it replaces, else 0666 under the creation mask.
std::optional<std::string> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets,
                                              std::optional<mode_t> mode = std::nullopt);

// The same write, of what remains to read of the open file `source`: a copy
// made by the kernel, which never passes the bytes through this process, or
// by reads and writes where the file system cannot copy (another device, an
// old kernel).
std::optional<std::string> copierAtomiquement(const std::filesystem::path& chemin, int source,
                                              std::optional<mode_t> mode = std::nullopt);

}  // namespace tessel
