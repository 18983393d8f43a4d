#pragma once

#include "fichiers/echec.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessel {

// A bounded read: the content, or why it failed ("lecture_impossible",
// "pas_un_fichier", "trop_volumineux", "grossi_pendant_lecture",
// "pas_du_texte"), naming the path.
struct Lecture {
  bool reussie = false;
  std::string contenu;  // bytes as read (valid UTF-8 for a text read)
  Echec erreur;
  // The metadata of the file read, taken once it was open and before its
  // bytes were read; meaningful when the read succeeded.
  struct stat infos {};
};

// Whether a symbolic link under the path read is followed: a file the user
// chose may be one, a file of the program's own naming (a lock) may not.
enum class Liens { suivis, refuses };

// Reads at most `limite` bytes of a regular file; anything else (a folder, a
// named pipe, a device, a socket, a refused link) is refused without being
// waited on. Fails if the file is larger or is not UTF-8. A byte-order mark
// is kept.
Lecture lireTexteBorne(const std::filesystem::path& chemin, std::uintmax_t limite, Liens liens = Liens::suivis);

// The same without the UTF-8 check.
Lecture lireOctetsBorne(const std::filesystem::path& chemin, std::uintmax_t limite, Liens liens = Liens::suivis);

}  // namespace tessel
