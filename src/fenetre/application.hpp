#pragma once

#include "fenetre_planning.hpp"
#include "theme.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tessel {

// The process: reads the command line, then runs one application per user
// session (GtkApplication, registered on the session bus under the desktop
// entry's id). A second launch hands its files to the first and ends: a
// planning already open in a window brings that window forward, another one
// opens in a window of its own, and no file raises the last window used.
// `executer` returns the exit status.
class Application {
 public:
  int executer(int argc, char** argv);

  // GApplication's signals (public for the C trampolines).
  void demarrage();
  void activation();
  void ouverture(const std::vector<std::filesystem::path>& fichiers);

 private:
  void ouvrirFenetre(std::optional<std::filesystem::path> planning);
  void retirer(int numero);
  bool montrerFenetreSur(const std::filesystem::path& planning, int sauf);
  WebKitWebView* vuePilotee();

  bool automatisation_ = false;
  bool echec_ = false;  // the first instance could not start
  GtkApplication* application_ = nullptr;
  // The desktop's colour scheme, shared by every window; it outlives them.
  std::unique_ptr<ThemeBureau> theme_;
  std::unique_ptr<ContexteWeb> contexte_;
  std::map<int, std::unique_ptr<FenetrePlanning>> fenetres_;
  int prochainNumero_ = 0;
};

}  // namespace tessel
