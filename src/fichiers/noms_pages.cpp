/*
 * Gives each exported page a file name distinct from the others even when case is ignored.
 * nommerPages cleans each name, then compares candidates through enMinuscules, which lowers one
 * code point at a time from a sorted table.
 */
#include "fichiers/noms_pages.hpp"

#include "fichiers/noms.hpp"
#include "fichiers/utf8.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace tessel {
namespace {

struct Minuscule {
  char32_t point;
  char32_t minuscule;
};

constexpr Minuscule minuscules[] = {
#include "fichiers/noms_pages_minuscules.inc"
};

// The binary search needs the table in ascending order of `point`; a character without an entry is
// its own lower case.
char32_t minuscule(char32_t c) {
  const auto trouve = std::lower_bound(std::begin(minuscules), std::end(minuscules), c,
                                       [](const Minuscule& m, char32_t point) { return m.point < point; });
  return trouve != std::end(minuscules) && trouve->point == c ? trouve->minuscule : c;
}

}  // namespace

std::string enMinuscules(std::string_view texte) {
  std::string resultat;
  resultat.reserve(texte.size());
  while (!texte.empty()) {
    const PointDecode d = decoderPoint(texte);
    const char32_t petit = d.point ? minuscule(*d.point) : 0;
    if (!d.point || petit == *d.point) {
      resultat.append(texte.substr(0, d.longueur));
    } else {
      ajouterUtf8(resultat, petit);
    }
    texte.remove_prefix(d.longueur);
  }
  return resultat;
}

std::vector<std::string> nommerPages(const std::vector<std::string>& noms) {
  std::vector<std::string> fichiers;
  fichiers.reserve(noms.size());
  std::unordered_set<std::string> donnes;  // lower-case forms already given
  for (const std::string& nom : noms) {
    const std::string base = nettoyerNomFichier(nom);
    std::string candidat = base + ".html";
    // Cleaning can merge different names, so the test is on the finished file name. "Ana", "ana",
    // "Ana" give "Ana.html", "ana (2).html", "Ana (3).html": the third finds both earlier forms
    // taken.
    for (int rang = 2; donnes.contains(enMinuscules(candidat)); ++rang) {
      candidat = base + " (" + std::to_string(rang) + ").html";
    }
    donnes.insert(enMinuscules(candidat));
    fichiers.push_back(std::move(candidat));
  }
  return fichiers;
}

}  // namespace tessel
