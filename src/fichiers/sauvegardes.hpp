#pragma once

#include "fichiers/echec.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Shapes of the time stamps the interface passes in (structure only).
bool estHorodatageHeure(std::string_view texte);    // "AAAA-MM-JJ_HH"
bool estHorodatagePrecis(std::string_view texte);   // "AAAA-MM-JJ_HH-MM-SS"
bool estDateCopie(std::string_view texte);          // "AAAA-MM-JJ"

// Before a save of an existing planning: the daily copy, then the hourly copy,
// each made only when it does not exist yet, each followed by its pruning.
// Returns the first failure, or std::nullopt.
std::optional<Echec> copiesAvantEnregistrement(const std::filesystem::path& planning, std::string_view horodatage);

enum class SorteCopie { heure, jour, avant_restauration };

// "heure", "jour", "avant_restauration": the value of `sorte` in a listing.
std::string_view nomSorte(SorteCopie sorte);

// How many copies of each kind survive a pruning.
std::size_t copiesGardees(SorteCopie sorte);

struct Sauvegarde {
  std::string nom;       // file name in the backup folder
  SorteCopie sorte;
  std::string quand;     // the time stamp carried by the name
  std::uintmax_t taille = 0;
};

// The planning's file name followed by ".sauvegardes", beside it.
std::filesystem::path dossierSauvegardes(const std::filesystem::path& planning);

// The file name of the planning without its last extension; "planning" when
// there is no file name or it is not UTF-8.
std::string radicalCopies(const std::filesystem::path& planning);

// radical + "_" + middle part + ".tessel", the middle part being `quand`
// ("heure"), "jour_" + `quand` or "avant-restauration_" + `quand`.
std::string nomCopie(std::string_view radical, SorteCopie sorte, std::string_view quand);

// The copy that a file name of the backup folder denotes for this radical, or
// std::nullopt when the name follows none of the patterns (`taille` is 0).
std::optional<Sauvegarde> reconnaitreCopie(std::string_view radical, std::string_view nom);

// Newest first: `quand` descending, then `nom` descending, byte by byte.
void ordonnerCopies(std::vector<Sauvegarde>& copies);

struct ListeCopies {
  std::vector<Sauvegarde> copies;
  std::optional<Echec> erreur;  // when the folder cannot be read
};

// The copies of `planning` in its backup folder, newest first; empty when the
// folder does not exist. Only regular files with UTF-8 names that follow the
// patterns are listed (symbolic links never).
ListeCopies listerCopies(const std::filesystem::path& planning);

// Copies the planning into its backup folder under `nom` unless an entry of
// that name exists, then deletes the oldest copies of `sorte` beyond its number
// kept. Before it writes, the temporary files that earlier copies killed
// halfway left in the folder are removed. Returns the first failure; a backup
// location that is not a folder is named as such ("pas_un_dossier").
std::optional<Echec> faireCopie(const std::filesystem::path& planning, const std::string& nom, SorteCopie sorte);

// The copy made just before a restoration (`horodatage` a precise stamp);
// nothing when the planning is not on disk. Returns the first failure.
std::optional<Echec> copieAvantRestauration(const std::filesystem::path& planning, std::string_view horodatage);

}  // namespace tessel
