#pragma once

#include "commandes/dialogues.hpp"
#include "fil_fenetre.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <set>

namespace tessel {

// The file dialogs of the desktop (GtkFileChooserNative: the portal's when
// there is one, GTK's own otherwise). Called from worker threads; each dialog
// runs on the window's thread while the caller waits.
class DialoguesGtk final : public Dialogues {
 public:
  DialoguesGtk(FilFenetre& fil, GtkWindow* parent);
  // On the window's thread: closes the dialogs still open.
  ~DialoguesGtk() override;
  DialoguesGtk(const DialoguesGtk&) = delete;
  DialoguesGtk& operator=(const DialoguesGtk&) = delete;

  std::optional<std::filesystem::path> choisirFichierAOuvrir(
      const TexteDialogue& dialogue, const std::optional<std::filesystem::path>& dossierDepart) override;
  std::optional<std::filesystem::path> choisirFichierAEnregistrer(
      const TexteDialogue& dialogue, const std::string& nomPropose,
      const std::optional<std::filesystem::path>& dossierDepart) override;
  std::optional<std::filesystem::path> choisirDossier(
      const TextesDialogue& textes, const std::optional<std::filesystem::path>& dossierDepart) override;
  ChoixFermeture choisirFermeture(const TextesFermeture& textes) override;

  struct Ouvert;

 private:
  using Preparer = std::function<void(GtkFileChooser*)>;
  std::optional<std::filesystem::path> choisir(const TextesDialogue& textes, GtkFileChooserAction action,
                                               Preparer preparer);

  FilFenetre& fil_;
  GtkWindow* parent_;
  std::set<Ouvert*> ouverts_;  // window's thread only
};

}  // namespace tessel
