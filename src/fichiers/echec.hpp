#pragma once

#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace tessel {

// A failure as the page receives it: a code, which the page words in the
// interface's language, and the details it needs to do so (the path concerned,
// the system's description of the error, a size…). The host writes no
// sentence: a message is written once, by the page, in the reader's language.
struct Echec {
  std::string code;
  nlohmann::ordered_json details = nlohmann::ordered_json::object();

  // Adds one detail; chained as Echec{"code"}.avec("chemin", …).avec(…).
  Echec& avec(const std::string& cle, nlohmann::ordered_json valeur) &;
  Echec&& avec(const std::string& cle, nlohmann::ordered_json valeur) &&;

  // {"code": …, "details": {…}}, the form the bridge sends.
  nlohmann::ordered_json enJson() const;

  bool operator==(const Echec&) const = default;
};

// A path as text for the page: its bytes as UTF-8, invalid sequences replaced.
std::string texteChemin(const std::filesystem::path& chemin);

// `code` for `chemin`, with the system's description of `numero`.
Echec echecSysteme(std::string code, const std::filesystem::path& chemin, int numero);

// What an entry that is not the expected kind is, by its mode: "fichier",
// "dossier", "fifo", "peripherique", "socket", "lien" or "inconnu".
std::string sorteEntree(mode_t mode);

// "pas_un_fichier": an entry that should be a regular file and is not.
Echec pasUnFichier(const std::filesystem::path& chemin, mode_t mode);

}  // namespace tessel
