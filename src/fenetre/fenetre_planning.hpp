#pragma once

#include "commandes/apparence.hpp"
#include "commandes/dialogues_scriptes.hpp"
#include "commandes/etat.hpp"
#include "commandes/impression_scriptee.hpp"
#include "commandes/repartiteur.hpp"
#include "dialogues_gtk.hpp"
#include "fenetre_principale.hpp"
#include "fil_fenetre.hpp"
#include "impression_webkit.hpp"
#include "pont/ordonnanceur.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace tessel {

// Everything one window of the application owns: its own process state
// (current planning, lock, pending opening), its commands and the threads
// that run them, its dialogs, its printing and its window. Closing it touches
// no other.
class FenetrePlanning {
 public:
  // `planning`: the file this window opens at start instead of the last one.
  // `apparence` must outlive the window.
  FenetrePlanning(ContexteWeb& contexte, Apparence& apparence, GtkApplication* application,
                  FenetrePrincipale::Application rappels, std::optional<std::filesystem::path> planning);
  // Releases the commands waiting for the window's thread, ends the command
  // threads, then closes the window if GTK has not already.
  ~FenetrePlanning();
  FenetrePlanning(const FenetrePlanning&) = delete;
  FenetrePlanning& operator=(const FenetrePlanning&) = delete;

  FenetrePrincipale& fenetre() { return *fenetre_; }

  // Whether this window shows `planning`, or is about to: its current file,
  // its pending opening or the file it was opened for, compared as files
  // (a link or another spelling of the path is the same planning).
  bool tient(const std::filesystem::path& planning);

 private:
  Etat etat_;
  FilFenetre fil_;
  DialoguesScriptes dialoguesScriptes_;
  std::unique_ptr<FenetrePrincipale> fenetre_;
  std::unique_ptr<DialoguesGtk> dialoguesGtk_;
  std::unique_ptr<ImpressionWebKit> impressionWebKit_;
  // Under --automation: the print dialog answered from the dialogs' script.
  std::unique_ptr<ImpressionScriptee> impressionScriptee_;
  Repartiteur repartiteur_;
  std::unique_ptr<Ordonnanceur> ordonnanceur_;
};

}  // namespace tessel
