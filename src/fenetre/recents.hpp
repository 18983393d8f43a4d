#pragma once

#include <filesystem>
#include <vector>

namespace tessel {

// The desktop's recent files (GTK's recent manager, shared with the file
// manager and the other applications). On the window's thread only.

// Records a planning, with its type and this program as the one that opens it.
void retenirPlanningRecent(const std::filesystem::path& planning);

// The local plannings of the recent files, the last used first.
std::vector<std::filesystem::path> planningsRecentsDuBureau();

}  // namespace tessel
