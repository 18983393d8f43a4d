/*
 * Checks that received paths are split into CSV files and plannings, each list keeping the order
 * of arrival.
 */
#include "lancement/fichiers_recus.hpp"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using Chemins = std::vector<std::filesystem::path>;

TEST(FichiersRecusTest, LesCsvALImportLeResteAOuvrirChacunDansSonOrdre) {
  // Only the last extension counts, in any case: /p/csv has none and /p/liste.csv.tessel ends in
  // .tessel.
  const FichiersRecus recus = trierFichiersRecus(
      {"/p/Équipe.tessel", "/p/taches.csv", "/p/Autre.TESSEL", "/p/EXPORT.CSV", "/p/sans extension", "/p/csv",
       "/p/liste.csv.tessel", "/p/notes.txt", "/p/x.Csv"});
  EXPECT_EQ(recus.plannings, (Chemins{"/p/Équipe.tessel", "/p/Autre.TESSEL", "/p/sans extension", "/p/csv",
                                      "/p/liste.csv.tessel", "/p/notes.txt"}));
  EXPECT_EQ(recus.csv, (Chemins{"/p/taches.csv", "/p/EXPORT.CSV", "/p/x.Csv"}));
}

}  // namespace
}  // namespace tessel
