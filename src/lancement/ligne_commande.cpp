/*
 * Turns the environment and the argument list into plain values, and builds the texts that answer
 * the help and version options or an unknown one. The environment is reached only through the
 * reader passed in, and nothing here prints or exits: the caller acts on the flags, the file list
 * or the unknown option it gets back. The help and error texts take their language as a parameter,
 * so it has to be settled before they are built.
 */
#include "ligne_commande.hpp"

#include "version.hpp"

#include <string_view>

namespace tessel {
namespace {

// Unset and empty variables both read as an empty view. The view points into what `lire` returned
// and is good only as long as that storage is.
std::string_view lu(const std::function<const char*(const char*)>& lire, const char* nom) {
  const char* valeur = lire(nom);
  return valeur != nullptr ? std::string_view(valeur) : std::string_view();
}

// The language code of a locale name: "fr" for "fr_CA.UTF-8@euro".
std::string_view codeLangue(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

// Comparing the language code rather than the whole name makes "C.UTF-8" count as C too.
bool estLocaleC(std::string_view locale) {
  return locale.empty() || locale == "POSIX" || codeLangue(locale) == "C";
}

}  // namespace

Langue langueDuSysteme(const std::function<const char*(const char*)>& lire) {
  std::string_view locale;
  // The first non-empty value wins: with LC_ALL set to "" and LANG to "fr_FR.UTF-8", the loop ends
  // on LANG.
  for (const char* nom : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = lu(lire, nom);
    if (!locale.empty()) break;
  }
  std::string_view langue = locale;
  if (!estLocaleC(locale)) {
    // gettext tries LANGUAGE's entries in turn until one has a translation:
    // the first French or English one wins.
    std::string_view liste = lu(lire, "LANGUAGE");
    // With "de:fr_CA:en", "de" is passed over and "fr_CA" kept. When no entry matches, `langue` is
    // still the locale found above.
    while (!liste.empty()) {
      const std::size_t fin = liste.find(':');
      const std::string_view entree = liste.substr(0, fin);
      if (codeLangue(entree) == "fr" || codeLangue(entree) == "en") {
        langue = entree;
        break;
      }
      // The last entry has no ":" after it, and npos + 1 would wrap to 0 and give the same list
      // again without end, so the list is emptied instead.
      liste = fin == std::string_view::npos ? std::string_view() : liste.substr(fin + 1);
    }
  }
  return codeLangue(langue) == "fr" ? Langue::francais : Langue::anglais;
}

std::variant<LigneCommande, OptionInconnue> lireLigneCommande(std::span<const char* const> arguments) {
  LigneCommande ligne;
  bool options = true;
  for (const char* argument : arguments) {
    const std::string_view texte = argument;
    // Only the first "--" is dropped: a second one goes to the next branch and is kept as a file,
    // as are a lone "-" and an empty argument.
    if (options && texte == "--") {
      options = false;
    } else if (!options || texte.size() < 2 || texte[0] != '-') {
      ligne.fichiers.emplace_back(texte);
    } else if (texte == "-h" || texte == "--help") {
      ligne.aide = true;
    } else if (texte == "--version") {
      ligne.version = true;
    } else if (texte == "--automation") {
      ligne.automatisation = true;
    } else {
      // The first unknown option ends the reading and discards what was gathered, even a --help
      // seen before it. Options are compared whole, so "-hh" is unknown.
      return OptionInconnue{std::string(texte)};
    }
  }
  return ligne;
}

std::string texteAide(Langue langue) {
  if (langue == Langue::francais) {
    return "Usage : tessel [OPTION…] [FICHIER…]\n"
           "Planifie le travail d'une petite équipe. Ouvre chaque FICHIER donné, par son chemin\n"
           "ou son adresse file:// : un planning (.tessel), chacun dans sa fenêtre, ou un\n"
           "fichier CSV (.csv) de tâches à importer, montré dans l'aperçu d'import.\n"
           "\n"
           "Options :\n"
           "  -h, --help      affiche cette aide et quitte\n"
           "      --version   affiche la version et quitte\n"
           "      --automation\n"
           "                  permet le pilotage de l'application par WebKitWebDriver (tests)\n";
  }
  return "Usage: tessel [OPTION…] [FILE…]\n"
         "Plans a small team's work. Opens each FILE given, by its path or its file://\n"
         "address: a schedule (.tessel), each in its own window, or a CSV file (.csv) of\n"
         "tasks to import, shown in the import preview.\n"
         "\n"
         "Options:\n"
         "  -h, --help      show this help and exit\n"
         "      --version   show the version and exit\n"
         "      --automation\n"
         "                  allow WebKitWebDriver to drive the application (tests)\n";
}

std::string texteVersion() { return "Tessel' " + std::string(VERSION) + "\n"; }

std::string texteOptionInconnue(Langue langue, const std::string& option) {
  if (langue == Langue::francais) {
    return "tessel : option inconnue « " + option + " » ; usage : tessel [OPTION…] [FICHIER…] (tessel --help)\n";
  }
  return "tessel: unknown option “" + option + "”; usage: tessel [OPTION…] [FILE…] (tessel --help)\n";
}

}  // namespace tessel
