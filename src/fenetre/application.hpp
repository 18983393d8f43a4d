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
// opens in a window of its own, a CSV file goes to the import preview of the
// window of the last planning given (or of the last window used), and no
// file raises the last window used.
// `executer` returns the exit status.
class Application {
 public:
  int executer(int argc, char** argv);

  // GApplication's signals (public for the C trampolines).
  void demarrage();
  void activation();
  void ouverture(const std::vector<std::filesystem::path>& fichiers);

 private:
  FenetrePlanning* ouvrirFenetre(std::optional<std::filesystem::path> planning);
  void retirer(int numero);
  // The window, other than `sauf`, that shows `planning` or is about to.
  FenetrePlanning* fenetreSur(const std::filesystem::path& planning, int sauf);
  bool montrerFenetreSur(const std::filesystem::path& planning, int sauf);
  // The window that shows `planning` (brought forward), or a new one for it.
  FenetrePlanning* fenetrePour(const std::filesystem::path& planning);
  // The window used last, if any.
  FenetrePlanning* derniereUtilisee();
  // Files dropped on window `numero`: the first planning opens there, as
  // "Ouvrir…" would, the others each in a window of their own; the CSV
  // files go to its import preview.
  void deposer(int numero, const std::vector<std::filesystem::path>& fichiers);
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
