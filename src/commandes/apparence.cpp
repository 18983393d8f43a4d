/*
 * Reduces a desktop's colour-scheme hints to one of two words, with the portal's stated value
 * settling the matter before GTK's hints are looked at.
 */
#include "apparence.hpp"

#include <algorithm>
#include <cctype>

namespace tessel {
namespace {

constexpr std::uint32_t PORTAIL_SOMBRE = 1;
constexpr std::uint32_t PORTAIL_CLAIR = 2;

// Whether `texte` ends with `fin`, written in lower case, in any case.
bool finitPar(std::string_view texte, std::string_view fin) {
  if (texte.size() < fin.size()) return false;
  // The size check above keeps this start inside the text: for "Adwaita-Dark" and "-dark", the
  // last five characters are compared, each lowered first.
  return std::equal(fin.begin(), fin.end(), texte.end() - static_cast<std::ptrdiff_t>(fin.size()),
                    [](char attendu, char lu) { return std::tolower(static_cast<unsigned char>(lu)) == attendu; });
}

}  // namespace

std::string themeDuBureau(const IndicesTheme& indices) {
  if (indices.portail == PORTAIL_SOMBRE) return "sombre";
  if (indices.portail == PORTAIL_CLAIR) return "clair";
  // A portal value other than 1 or 2 lands here just like an absent one.
  const bool sombre = indices.gtkPrefereSombre || finitPar(indices.nomThemeGtk, "-dark") ||
                      finitPar(indices.variableGtkTheme, ":dark");
  return sombre ? "sombre" : "clair";
}

}  // namespace tessel
