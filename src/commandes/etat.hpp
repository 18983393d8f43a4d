#pragma once

#include "fichiers/identite.hpp"

#include <cstdint>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>

namespace tessel {

// The native process state: one for the whole process, guarded by `mutex`,
// which is held for the shortest time and never during a dialog or a write of
// a planning.
struct Etat {
  std::mutex mutex;
  std::optional<std::filesystem::path> fichier_courant;
  // The text last read from or written to `fichier_courant`: a save over a
  // file that no longer holds it is refused.
  std::optional<IdentiteTexte> identite_courante;
  std::optional<std::filesystem::path> ouverture_en_attente;
  // The text read by the pending opening, adopted with it. Its digest is
  // computed once the page has the text (see `empreinte_en_attente`).
  std::optional<IdentiteTexte> identite_en_attente;
  // Ready once `identite_en_attente` holds the digest of the opening
  // numbered `numero_ouverture`; an opening is confirmed only then.
  std::shared_future<void> empreinte_en_attente;
  std::uint64_t numero_ouverture = 0;
  bool fermeture_demandee = false;
};

// A copy of the current file, taken under the mutex, for a command that then
// works on it without holding the mutex.
inline std::optional<std::filesystem::path> fichierCourant(Etat& etat) {
  std::lock_guard garde(etat.mutex);
  return etat.fichier_courant;
}

}  // namespace tessel
