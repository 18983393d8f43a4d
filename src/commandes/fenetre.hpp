#pragma once

#include <optional>
#include <string>

namespace tessel {

// What the command layer may ask of the application window. Implementations
// are called from the command threads and do their GTK work on the window's
// thread themselves.
class Fenetre {
 public:
  virtual ~Fenetre() = default;
  // The window system's error text, or std::nullopt on success.
  virtual std::optional<std::string> pleinEcran(bool actif) = 0;
  // Ends the application with exit status 0.
  virtual void terminer() = 0;
};

}  // namespace tessel
