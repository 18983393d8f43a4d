#pragma once

#include "commandes/etat.hpp"
#include "commandes/fenetre.hpp"
#include "fil_fenetre.hpp"
#include "gobjet.hpp"
#include "pont/ordonnanceur.hpp"

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>
#include <vector>

// WebKit's types, declared here so that only the window's own file includes
// the (slow to compile) WebKit headers.
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _WebKitAutomationSession WebKitAutomationSession;
typedef struct _JSCValue JSCValue;

namespace tessel {

// The one window: its web view showing the interface, the bridge between the
// page and the commands, the close sequence, and, under --automation, the
// view handed to WebKitWebDriver. Lives on the window's thread; the command
// threads reach it only through `Fenetre`.
class FenetrePrincipale final : public Fenetre {
 public:
  // Throws std::runtime_error when the window or the web view cannot be built.
  FenetrePrincipale(Etat& etat, FilFenetre& fil, bool automatisation);
  ~FenetrePrincipale() override;
  FenetrePrincipale(const FenetrePrincipale&) = delete;
  FenetrePrincipale& operator=(const FenetrePrincipale&) = delete;

  GtkWindow* fenetreGtk() const { return GTK_WINDOW(fenetre_); }

  // Connects the bridge to `ordonnanceur` (which must outlive this window's
  // use of it), loads the interface and shows the window.
  void demarrer(Ordonnanceur& ordonnanceur);

  // The process's exit status once the main loop has ended.
  int statut() const { return statut_; }

  std::optional<Echec> pleinEcran(bool actif) override;
  void terminer() override;

  // Window-thread callbacks (public for the C signal trampolines).
  bool demandeDeFermeture();
  void fenetreDetruite();
  void recevoirAppel(JSCValue* message, WebKitScriptMessageReply* reponse);
  void emettre(const std::string& evenement, const nlohmann::json& donnees);
  void vueEnPanne();
  void fermerSansAttendre();
  void sessionAutomatisation(WebKitAutomationSession* session);
  WebKitWebView* vue() const { return vue_; }

 private:
  Etat& etat_;
  FilFenetre& fil_;
  bool automatisation_;
  int statut_ = 0;
  Ordonnanceur* ordonnanceur_ = nullptr;
  Objet<WebKitWebContext> contexte_;
  Objet<WebKitUserContentManager> contenus_;
  GtkWidget* fenetre_ = nullptr;  // owned by GTK until destroyed
  WebKitWebView* vue_ = nullptr;  // owned by fenetre_
  std::vector<Connexion> connexions_;
};

}  // namespace tessel
