#include "fichiers/noms_pages.hpp"

#include "fichiers/noms.hpp"

#include <algorithm>
#include <cstdint>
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

char32_t minuscule(char32_t c) {
  const auto trouve = std::lower_bound(std::begin(minuscules), std::end(minuscules), c,
                                       [](const Minuscule& m, char32_t point) { return m.point < point; });
  return trouve != std::end(minuscules) && trouve->point == c ? trouve->minuscule : c;
}

void ajouterUtf8(std::string& texte, char32_t point) {
  if (point < 0x80) {
    texte += static_cast<char>(point);
  } else if (point < 0x800) {
    texte += static_cast<char>(0xC0 | (point >> 6));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    texte += static_cast<char>(0xE0 | (point >> 12));
    texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    texte += static_cast<char>(0xF0 | (point >> 18));
    texte += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    texte += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string enMinuscules(std::string_view texte) {
  std::string resultat;
  resultat.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    const auto premier = static_cast<std::uint8_t>(texte[i]);
    std::size_t longueur = premier < 0x80 ? 1 : premier >= 0xF0 ? 4 : premier >= 0xE0 ? 3 : premier >= 0xC0 ? 2 : 0;
    bool bienForme = longueur != 0 && i + longueur <= texte.size();
    char32_t point = longueur == 1 ? premier : longueur == 2 ? premier & 0x1F : longueur == 3 ? premier & 0x0F : premier & 0x07;
    for (std::size_t k = 1; bienForme && k < longueur; ++k) {
      const auto octet = static_cast<std::uint8_t>(texte[i + k]);
      bienForme = (octet & 0xC0) == 0x80;
      point = (point << 6) | (octet & 0x3F);
    }
    if (!bienForme) {
      resultat += texte[i];
      ++i;
      continue;
    }
    const char32_t petit = minuscule(point);
    if (petit == point) {
      resultat.append(texte.substr(i, longueur));
    } else {
      ajouterUtf8(resultat, petit);
    }
    i += longueur;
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
    for (int rang = 2; donnes.contains(enMinuscules(candidat)); ++rang) {
      candidat = base + " (" + std::to_string(rang) + ").html";
    }
    donnes.insert(enMinuscules(candidat));
    fichiers.push_back(std::move(candidat));
  }
  return fichiers;
}

}  // namespace tessel
