#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Writes `octets` to `chemin` through a temporary file beside it (chemin +
// ".tmp"), flushed to disk and renamed over the target, then flushes the
// folder. Returns the system's description of the first failure, or
// std::nullopt. After any failure the target holds its previous content.
std::optional<std::string> ecrireAtomiquement(const std::filesystem::path& chemin, std::string_view octets);

}  // namespace tessel
