#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// What the command layer may ask about the colour scheme: the desktop's
// preference, and the variant of the windows' own decorations. Called from
// the command threads; implementations do their GTK work on the window's
// thread themselves.
class Apparence {
 public:
  virtual ~Apparence() = default;
  // "clair" or "sombre", as the desktop last said.
  virtual std::string themeSysteme() = 0;
  // The dark variant of the decorations, or the light one.
  virtual void themeFenetre(bool sombre) = 0;
};

// What a desktop tells of its colour scheme. The settings portal's value of
// org.freedesktop.appearance color-scheme (0 no preference, 1 dark, 2 light)
// when it answered; GTK's own hints otherwise: the dark variant asked for in
// its settings, a theme named as a dark one ("Adwaita-dark"), or a GTK_THEME
// of the form "Adwaita:dark".
struct IndicesTheme {
  std::optional<std::uint32_t> portail;
  bool gtkPrefereSombre = false;
  std::string nomThemeGtk;
  std::string variableGtkTheme;
};

// "sombre" or "clair": the portal's preference when it states one, GTK's
// hints when it states none or is absent.
std::string themeDuBureau(const IndicesTheme& indices);

}  // namespace tessel
