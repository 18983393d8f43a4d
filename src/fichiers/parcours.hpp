#pragma once

#include "fichiers/echec.hpp"

#include <dirent.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace tessel {

// Gives each entry of `dossier` but "." and ".." to `visiter`. A folder that
// cannot be opened, or whose reading stops on an error, is a failure
// ("lecture_impossible"): a listing cut short must never pass for a whole one.
std::optional<Echec> parcourirDossier(const std::filesystem::path& dossier,
                                      const std::function<void(const dirent&)>& visiter);

}  // namespace tessel
