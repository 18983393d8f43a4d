#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessel {

// A bounded read: the content, or the French reading error shown to the user
// ("lecture impossible : {e}", "fichier trop volumineux (…)", …).
struct Lecture {
  bool reussie = false;
  std::string contenu;  // bytes as read (valid UTF-8 for a text read)
  std::string erreur;
};

// Reads at most `limite` bytes; fails if the file is larger or is not UTF-8.
// A byte-order mark is kept.
Lecture lireTexteBorne(const std::filesystem::path& chemin, std::uintmax_t limite);

// The same without the UTF-8 check.
Lecture lireOctetsBorne(const std::filesystem::path& chemin, std::uintmax_t limite);

}  // namespace tessel
