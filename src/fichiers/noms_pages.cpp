#include "fichiers/noms_pages.hpp"

#include "fichiers/noms.hpp"

#include <cstdint>
#include <unordered_set>

namespace tessel {
namespace {

// Pairs laid out as upper case at one parity, lower case right after it.
bool dansPaires(char32_t c, char32_t debut, char32_t fin) {
  return c >= debut && c <= fin && (c - debut) % 2 == 0;
}

char32_t minuscule(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0xC0) return c;
  // Latin-1 Supplement
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  // Latin Extended-A
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  if (dansPaires(c, 0x100, 0x12F) || dansPaires(c, 0x132, 0x137) || dansPaires(c, 0x139, 0x148) ||
      dansPaires(c, 0x14A, 0x177) || dansPaires(c, 0x179, 0x17E)) {
    return c + 1;
  }
  // Latin Extended-B: the regular runs and the three digraph triplets
  // (capital, title case, small).
  if (c == 0x1C4 || c == 0x1C7 || c == 0x1CA || c == 0x1F1) return c + 2;
  if (c == 0x1C5 || c == 0x1C8 || c == 0x1CB || c == 0x1F2) return c + 1;
  if (dansPaires(c, 0x1CD, 0x1DC) || dansPaires(c, 0x1DE, 0x1EF) || dansPaires(c, 0x1F4, 0x1F5) ||
      dansPaires(c, 0x1F8, 0x21F) || dansPaires(c, 0x222, 0x233) || dansPaires(c, 0x246, 0x24F)) {
    return c + 1;
  }
  // Greek
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (dansPaires(c, 0x3D8, 0x3EF)) return c + 1;
  // Cyrillic and Cyrillic Supplement
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (dansPaires(c, 0x460, 0x481) || dansPaires(c, 0x48A, 0x4BF) || dansPaires(c, 0x4D0, 0x52F)) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  if (dansPaires(c, 0x4C1, 0x4CE)) return c + 1;
  // Latin Extended Additional (ẞ becomes ß)
  if (c == 0x1E9E) return 0xDF;
  if (dansPaires(c, 0x1E00, 0x1E95) || dansPaires(c, 0x1EA0, 0x1EFF)) return c + 1;
  return c;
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
