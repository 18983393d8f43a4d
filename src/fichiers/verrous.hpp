#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessel {

// "{utilisateur}@{poste} (processus {pid})", built anew at each call.
std::string identiteVerrou();

// The lock identity of another instance holding `planning`, or std::nullopt
// when there is none (or it is this process's own).
std::optional<std::string> inspecterVerrou(const std::filesystem::path& planning);

// Best effort: failures are ignored.
void prendreVerrou(const std::filesystem::path& planning);
void libererVerrou(const std::filesystem::path& planning);

}  // namespace tessel
