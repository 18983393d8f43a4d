#pragma once

#include "gobjet.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace tessel {

// Files dropped on a widget from another program (the file manager): their
// local paths go to `recevoir`. Taken before the web view sees the drag, so
// that a dropped file is never handed to the page's own drag and drop, which
// would read it without its path (no lock, no save in place). Drags from
// within the program, and drags of anything but files, are left to the view.
class DepotFichiers {
 public:
  DepotFichiers(GtkWidget* cible, std::function<void(std::vector<std::filesystem::path>)> recevoir);
  DepotFichiers(const DepotFichiers&) = delete;
  DepotFichiers& operator=(const DepotFichiers&) = delete;

  // GTK's drag signals (public for the C trampolines).
  bool survol(GdkDragContext* contexte, guint temps);
  bool lacher(GtkWidget* cible, GdkDragContext* contexte, guint temps);
  bool donnees(GdkDragContext* contexte, GtkSelectionData* selection, guint temps);
  bool prise(GdkDragContext* contexte) const;

 private:
  std::function<void(std::vector<std::filesystem::path>)> recevoir_;
  bool attendues_ = false;  // the drop's data were asked for by us
  std::vector<Connexion> connexions_;
};

}  // namespace tessel
