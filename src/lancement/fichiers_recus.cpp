/*
 * Sorts paths by their extension alone, never looking at the disk, so a missing file is sorted
 * like any other.
 */
#include "fichiers_recus.hpp"

#include <algorithm>
#include <cctype>

namespace tessel {
namespace {

// ".csv" in any case: a spreadsheet may write "TACHES.CSV".
bool estCsv(const std::filesystem::path& fichier) {
  const std::string extension = fichier.extension().string();
  // This form of std::equal reads as many characters of ".csv" as the extension holds, hence the
  // length test first.
  return extension.size() == 4 && std::equal(extension.begin(), extension.end(), ".csv", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

FichiersRecus trierFichiersRecus(const std::vector<std::filesystem::path>& fichiers) {
  FichiersRecus recus;
  for (const std::filesystem::path& fichier : fichiers) (estCsv(fichier) ? recus.csv : recus.plannings).push_back(fichier);
  return recus;
}

}  // namespace tessel
