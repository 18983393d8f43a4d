#pragma once

#include "fichiers/echec.hpp"

#include <optional>

namespace tessel {

// What the command layer may ask of the application window. Implementations
// are called from the command threads and do their GTK work on the window's
// thread themselves.
class Fenetre {
 public:
  virtual ~Fenetre() = default;
  // Why the window could not change, or std::nullopt on success.
  virtual std::optional<Echec> pleinEcran(bool actif) = 0;
  // Ends the application with exit status 0.
  virtual void terminer() = 0;
};

}  // namespace tessel
