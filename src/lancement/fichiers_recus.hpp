#pragma once

#include <filesystem>
#include <vector>

namespace tessel {

// The files handed to the application (on its command line, or dropped on a
// window), by what they are for: a CSV file's tasks go to the import
// preview; anything else is a planning to open, whose reading says when it
// is none. Each list keeps the order the files came in.
struct FichiersRecus {
  std::vector<std::filesystem::path> plannings;
  std::vector<std::filesystem::path> csv;
};

FichiersRecus trierFichiersRecus(const std::vector<std::filesystem::path>& fichiers);

}  // namespace tessel
