#pragma once

#include "commandes/impression.hpp"
#include "fenetre_principale.hpp"
#include "fil_fenetre.hpp"
#include "gobjet.hpp"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <set>

namespace tessel {

// Printing the window's web view with WebKit's print operation: to the
// printer and page chosen in GTK's print dialog, or to a PDF file through
// GTK's "Print to File" printer. Called from worker threads; the dialog and
// the print run on the window's thread while the caller waits.
class ImpressionWebKit final : public Impression {
 public:
  ImpressionWebKit(FilFenetre& fil, FenetrePrincipale& fenetre);
  // On the window's thread: closes a dialog still open and drops the prints
  // still running.
  ~ImpressionWebKit() override;
  ImpressionWebKit(const ImpressionWebKit&) = delete;
  ImpressionWebKit& operator=(const ImpressionWebKit&) = delete;

  std::optional<ChoixImpression> choisir(const std::string& titre, Papier papier) override;
  std::optional<FormatPage> versFichier(const std::filesystem::path& pdf, Papier papier) override;
  std::optional<Echec> imprimer() override;

  struct Dialogue;
  struct EnCours;

  // Window-thread callbacks (public for the C signal trampolines).
  void repondre(GtkPrintUnixDialog* fenetre, gint reponse);
  void terminer(EnCours* enCours);

 private:
  FilFenetre& fil_;
  FenetrePrincipale& fenetre_;
  // Window's thread only: the destination of the next print, the dialog's
  // last choice (offered again by the next dialog), what is on screen or
  // running.
  Objet<GtkPrintSettings> reglages_;
  Objet<GtkPageSetup> page_;
  Objet<GtkPrintSettings> reglagesDialogue_;
  Objet<GtkPageSetup> pageDialogue_;
  Dialogue* dialogue_ = nullptr;
  std::set<EnCours*> enCours_;
};

}  // namespace tessel
