#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessel {

// A proposed name made safe as a file name: its first 70 code points, every
// character but Unicode letters, digits, space, "-", "_" and "'" replaced by a
// space, trimmed; "planning" when nothing is left.
std::string nettoyerNomFichier(std::string_view propose);

// The last component of a path as UTF-8 text (invalid sequences replaced by
// U+FFFD), or the empty text.
std::string nomDeFichier(const std::filesystem::path& chemin);

// `chemin` when its extension is one of `admises` (without the dot, case
// counts), else `chemin` with its extension replaced by the first of them, or
// added: a chosen name keeps the extension its readers expect.
std::filesystem::path avecExtension(std::filesystem::path chemin, std::initializer_list<std::string_view> admises);

// `texte` without the ASCII white space at both ends.
std::string_view sansEspacesAutour(std::string_view texte);

}  // namespace tessel
