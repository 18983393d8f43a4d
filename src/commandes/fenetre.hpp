#pragma once

#include "fichiers/echec.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace tessel {

// What the command layer may ask of its window and of the application around
// it. Implementations are called from the command threads and do their GTK
// work on the window's thread themselves.
class Fenetre {
 public:
  virtual ~Fenetre() = default;
  // Why the window could not change, or std::nullopt on success.
  virtual std::optional<Echec> pleinEcran(bool actif) = 0;
  // Closes this window; the application ends with status 0 when it was the
  // last one.
  virtual void terminer() = 0;
  // When another window of the application has `planning` open (or is
  // opening it), brings that window forward and answers true: a planning is
  // never edited twice by one process, whose windows share a lock identity.
  virtual bool montrerFenetreSur(const std::filesystem::path& planning) = 0;
  // Asks every window of the application to close, each through its own
  // close sequence (its page may save, ask, or stay open).
  virtual void fermerToutes() = 0;
  // Records `planning` among the desktop's recent files, so that the
  // desktop's own recent list shows it too.
  virtual void retenirRecent(const std::filesystem::path& planning) = 0;
  // The plannings of the desktop's recent files, the last used first.
  virtual std::vector<std::filesystem::path> planningsRecents() = 0;
};

}  // namespace tessel
