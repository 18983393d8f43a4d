#pragma once

#include "fichiers/identite.hpp"
#include "langue.hpp"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>

namespace tessel {

// The native state of one window (each has its own planning, lock and
// pending opening), guarded by `mutex`, which is held only to read or change
// its fields: never during a dialog nor any file operation, which may wait on
// the disk, so that the window's thread, which takes it too, never waits on
// the disk.
struct Etat {
  std::mutex mutex;
  // Orders the changes of the current file (the previous lock released, the
  // new one taken, the last-file memory written, then the fields), which do
  // file work: the current file and its lock change together. Held by the
  // command threads only, never by the window's.
  std::mutex changement;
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
  // The planning this window was opened for (a file given to the program),
  // or the one it had when its page crashed: the start-up's reopening reads
  // it instead of the last planning.
  std::optional<std::filesystem::path> fichier_propose;
  // Set when the page was loaded again after its web process ended, until
  // the page has asked (to tell the user).
  bool reprise_apres_panne = false;
  // Files handed to this window (dropped on it, or given to a later launch)
  // until its page takes them: plannings to open, CSV files to import.
  std::deque<std::filesystem::path> plannings_recus;
  std::deque<std::filesystem::path> csv_recus;
  // The interface's language, which the file dialogs speak; the page gives
  // it at its start and at each change.
  Langue langue = Langue::francais;
};

// A copy of the current file, taken under the mutex, for a command that then
// works on it without holding the mutex.
inline std::optional<std::filesystem::path> fichierCourant(Etat& etat) {
  std::lock_guard garde(etat.mutex);
  return etat.fichier_courant;
}

inline Langue langueDe(Etat& etat) {
  std::lock_guard garde(etat.mutex);
  return etat.langue;
}

}  // namespace tessel
