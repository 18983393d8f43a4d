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

// Writes this process's identity into the lock file. Whatever is not a regular
// file under its name (a named pipe, a link, a device, a socket) is removed
// and replaced, never opened nor followed; a folder is left alone, and then no
// lock is taken. Never waits on the entry. Best effort: failures are ignored.
void prendreVerrou(const std::filesystem::path& planning);

// Takes the lock only if nothing stands under its name: what another instance
// wrote in the meantime is never replaced. Best effort.
void reprendreVerrouSiAbsent(const std::filesystem::path& planning);

// Deletes the lock file only if it holds this process's identity. Best effort.
void libererVerrou(const std::filesystem::path& planning);

}  // namespace tessel
