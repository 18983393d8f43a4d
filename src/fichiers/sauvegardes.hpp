#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Shapes of the time stamps the interface passes in (structure only).
bool estHorodatageHeure(std::string_view texte);    // "AAAA-MM-JJ_HH"
bool estHorodatagePrecis(std::string_view texte);   // "AAAA-MM-JJ_HH-MM-SS"

// Before a save of an existing planning: the daily copy, then the hourly copy,
// each made only when it does not exist yet, each followed by its pruning.
// Returns the system's description of the first failure, or std::nullopt.
std::optional<std::string> copiesAvantEnregistrement(const std::filesystem::path& planning,
                                                     std::string_view horodatage);

}  // namespace tessel
