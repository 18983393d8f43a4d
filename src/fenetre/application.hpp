#pragma once

#include <filesystem>
#include <optional>

namespace tessel {

// The process: reads the command line, builds the process state, the
// commands, the bridge and the window, runs the window loop, and ends the
// command threads cleanly. `executer` returns the exit status.
class Application {
 public:
  int executer(int argc, char** argv);

 private:
  int lancer(bool automatisation, std::optional<std::filesystem::path> planning);
};

}  // namespace tessel
