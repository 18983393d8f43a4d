#pragma once

#include "gobjet.hpp"

#include <gio/gio.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessel {

// Watches the folder of the open planning (a GIO monitor of the folder sees
// every way the planning can change: rewritten in place, replaced by a
// rename as sync engines do, deleted then created again) and says, once a
// burst of events has settled, which of the planning, its conflict copies and
// its lock files changed. It does not tell our own writes from others': the
// page asks the host for the disk's text, which compares it with the text it
// last wrote. Lives on the window's thread.
class Surveillance {
 public:
  struct Touches {
    bool planning = false;
    bool copies = false;
    bool verrous = false;
  };
  using Rappel = std::function<void(const Touches&)>;

  explicit Surveillance(Rappel rappel);
  ~Surveillance();
  Surveillance(const Surveillance&) = delete;
  Surveillance& operator=(const Surveillance&) = delete;

  // Follows `planning`'s folder from now on, or nothing; the same planning
  // again changes nothing.
  void suivre(const std::optional<std::filesystem::path>& planning);

  // Signal trampolines (public for the C callbacks).
  void evenement(GFile* fichier, GFile* autre, GFileMonitorEvent sorte);
  void echeance();

 private:
  void arreter();

  Rappel rappel_;
  std::optional<std::filesystem::path> planning_;
  std::string nom_;
  Objet<GFileMonitor> moniteur_;
  Connexion connexion_;
  guint minuterie_ = 0;
  std::chrono::steady_clock::time_point premier_;
  Touches touches_;
};

}  // namespace tessel
