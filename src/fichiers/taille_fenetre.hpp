#pragma once

#include <optional>

namespace tessel {

// The size a user last gave a window (in the window system's units, the
// maximised state aside) and whether it was maximised: what the next window
// opens with.
struct TailleFenetre {
  int largeur = 0;
  int hauteur = 0;
  bool maximisee = false;
  bool operator==(const TailleFenetre&) const = default;
};

// No window is made smaller than this, nor remembered so.
inline constexpr int LARGEUR_MINIMALE_FENETRE = 800;
inline constexpr int HAUTEUR_MINIMALE_FENETRE = 500;

// From "fenetre.json" in the configuration folder; none when it is missing
// or does not hold a plausible size (a hand-edited file is not obeyed).
std::optional<TailleFenetre> lireTailleFenetre();

// Best effort, like the other memories of the configuration folder: a
// failure only means the next window opens at its default size.
void retenirTailleFenetre(const TailleFenetre& taille);

}  // namespace tessel
