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

// "{utilisateur}@{poste} (processus {pid})" from the names given, made valid
// UTF-8 and trimmed; an empty name gives way to "utilisateur inconnu" or
// "ce poste", so that no part of the identity is ever empty.
std::string composerIdentite(std::string_view utilisateur, std::string_view poste, long processus);

// This process's lock identity: the user and host names as GLib reads them
// from the system's own records (a desktop session rarely exports USER and
// HOSTNAME to the programs it starts).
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

// What stands under the lock file's name of a planning, as an opening
// reports it: another instance's identity, or an entry that is no regular
// file (a named pipe, a link, a folder…), which is never read through.
struct RapportVerrou {
  std::optional<std::string> identite;    // the trimmed content of another instance's lock
  std::optional<std::string> irregulier;  // the kind of a non-regular entry (sorteEntree)

  bool operator==(const RapportVerrou&) const = default;
};

// Nothing to report when there is no lock, when it cannot be read, or when it
// is this process's own.
RapportVerrou inspecterVerrou(const std::filesystem::path& planning);

// Every other instance holding `planning`: its lock file's, then its lock's
// conflict copies', oldest first. A conflict copy that names this process is
// deleted on the way: it only repeats our own lock.
std::vector<Detenteur> inspecterVerrous(const std::filesystem::path& planning);

// Writes this process's identity into the lock file. Whatever is not a regular
// file under its name (a named pipe, a link, a device, a socket) is removed
// and replaced, never opened nor followed; a folder is left alone, and then no
// lock is taken. Never waits on the entry. Best effort: failures are ignored.
// Also deletes the lock's conflict copies that name this process, as
// `libererVerrou` does.
void prendreVerrou(const std::filesystem::path& planning);

// Takes the lock only if nothing stands under its name: what another instance
// wrote in the meantime is never replaced. Best effort.
void reprendreVerrouSiAbsent(const std::filesystem::path& planning);

// Deletes the lock file only if it holds this process's identity. Best effort.
void libererVerrou(const std::filesystem::path& planning);

}  // namespace tessel
