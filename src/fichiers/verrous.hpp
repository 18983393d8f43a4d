#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// "{utilisateur}@{poste} (processus {pid})" from the names given, made valid
// UTF-8 and trimmed; an empty name gives way to "utilisateur inconnu" or
// "ce poste", so that no part of the identity is ever empty.
std::string composerIdentite(std::string_view utilisateur, std::string_view poste, long processus);

// This process's lock identity: the user and host names as GLib reads them
// from the system's own records (a desktop session rarely exports USER and
// HOSTNAME to the programs it starts).
std::string identiteVerrou();

// The lock identity of another instance holding `planning`, or std::nullopt
// when there is none (or it is this process's own).
std::optional<std::string> inspecterVerrou(const std::filesystem::path& planning);

// Best effort: failures are ignored.
void prendreVerrou(const std::filesystem::path& planning);
void libererVerrou(const std::filesystem::path& planning);

}  // namespace tessel
