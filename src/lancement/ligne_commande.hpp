#pragma once

#include "commandes/langue.hpp"

#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tessel {

// The language of the system's messages as gettext chooses it: LANGUAGE's
// first French or English entry (ignored when the locale is C or POSIX), else
// the first of LC_ALL, LC_MESSAGES and LANG that is set. French when it names
// French, English otherwise. `lire` reads an environment variable (nullptr
// when unset).
Langue langueDuSysteme(const std::function<const char*(const char*)>& lire);

// `tessel [OPTION…] [FICHIER…]`: what the command line asks for.
struct LigneCommande {
  bool aide = false;
  bool version = false;
  bool automatisation = false;
  // Plannings or CSV files to open, as given: paths or file:// addresses.
  std::vector<std::string> fichiers;
};

// An option the program does not know, as it was written.
struct OptionInconnue {
  std::string option;
};

// Reads the arguments after the program's name. "--" ends the options: every
// argument after it is a file, even one that begins with "-".
std::variant<LigneCommande, OptionInconnue> lireLigneCommande(std::span<const char* const> arguments);

// What --help prints.
std::string texteAide(Langue langue);
// What --version prints: the product's name and the build's version.
std::string texteVersion();
// The one line printed on the error output for an unknown option.
std::string texteOptionInconnue(Langue langue, const std::string& option);

}  // namespace tessel
