#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// A planning's lock file is the planning's whole file name followed by this.
inline constexpr std::string_view SUFFIXE_VERROU = ".verrou";

// "{utilisateur}@{poste} (processus {pid})", built anew at each call.
std::string identiteVerrou();

// A lock identity read back: the user and the machine it names, and its
// process number. The machine is what follows the last "@": a user's name
// may hold one, a host's never does.
struct IdentiteLue {
  std::string utilisateur;
  std::string poste;
  long processus = 0;
};

// std::nullopt for a text that is not a lock identity.
std::optional<IdentiteLue> analyserIdentite(std::string_view texte);

// Another instance that holds a planning, by its lock file or by a sync
// engine's conflict copy of it. `cePoste` says whether it runs on this
// machine, whose processes can be told apart by number; one on another
// machine is known only by its lock's age (`modifie_ms`, ms since the epoch).
struct Detenteur {
  std::string identite;  // the lock's trimmed text
  std::optional<IdentiteLue> lue;
  bool cePoste = false;
  std::int64_t modifie_ms = 0;
};

// The lock identity of another instance holding `planning`, or std::nullopt
// when there is none (or it is this process's own).
std::optional<std::string> inspecterVerrou(const std::filesystem::path& planning);

// Every other instance holding `planning`: its lock file's, then its lock's
// conflict copies', oldest first. A conflict copy that names this process is
// deleted on the way: it only repeats our own lock.
std::vector<Detenteur> inspecterVerrous(const std::filesystem::path& planning);

// Best effort: failures are ignored. Both also delete the lock's conflict
// copies that name this process.
void prendreVerrou(const std::filesystem::path& planning);
void libererVerrou(const std::filesystem::path& planning);

}  // namespace tessel
