#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessel {

// The configuration folder (…/fr.velmora.tessel), or none when the home
// folder cannot be determined.
std::optional<std::filesystem::path> dossierConfiguration();

// The small memory files of the configuration folder ("dernier_fichier.txt",
// the remembered folders), each holding one path. Reading gives its text
// without the white space around it, or none when it cannot be read; writing
// is best effort, failures ignored.
std::optional<std::string> lireMemoire(const char* nom);
void ecrireMemoire(const char* nom, const std::filesystem::path& chemin);

// The program's folder, where the demonstration plannings lie beside it: an
// AppImage's own folder, else the executable's; none when it cannot be told.
std::optional<std::filesystem::path> dossierProgramme();

// The two kinds of file dialog, each with its remembered folder.
enum class SorteDossier { plannings, exports };

// Best effort: remembers the folder of `chemin` (or `chemin` itself when it is
// a folder) for the next dialog of that kind; failures are ignored.
void memoriserDossier(SorteDossier sorte, const std::filesystem::path& chemin);

// Where a dialog of that kind starts: the remembered folder, the program
// folder, or the user's documents folder; none when no candidate qualifies.
std::optional<std::filesystem::path> dossierDeDepart(SorteDossier sorte);

}  // namespace tessel
