#pragma once

#include "commandes/etat.hpp"
#include "commandes/fenetre.hpp"
#include "depot.hpp"
#include "fichiers/taille_fenetre.hpp"
#include "fil_fenetre.hpp"
#include "gobjet.hpp"
#include "pont/ordonnanceur.hpp"
#include "surveillance.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

// WebKit's types, declared here so that only the window's own file includes
// the (slow to compile) WebKit headers.
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitAutomationSession WebKitAutomationSession;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace tessel {

class FenetrePrincipale;

// The web context every window shares: the interface's scheme, whose
// bridge's channel hands each call to the window of the view that posted it,
// and the web process sandbox; and, under --automation, the session of
// WebKitWebDriver, which drives the view that `vuePilotee` gives (a
// window's, made if needed).
class ContexteWeb {
 public:
  // Throws std::runtime_error when the context cannot be built.
  ContexteWeb(bool automatisation, std::function<WebKitWebView*()> vuePilotee);
  ContexteWeb(const ContexteWeb&) = delete;
  ContexteWeb& operator=(const ContexteWeb&) = delete;

  WebKitWebContext* get() const { return contexte_.get(); }
  bool automatisation() const { return automatisation_; }

  // The window whose view's calls are its own, from its view's creation to
  // its end.
  void brancher(WebKitWebView* vue, FenetrePrincipale* fenetre);
  void debrancher(WebKitWebView* vue);

  // Window-thread callbacks (public for the C signal trampolines).
  void sessionAutomatisation(WebKitAutomationSession* session);
  WebKitWebView* vuePilotee() { return vuePilotee_(); }

 private:
  Objet<WebKitWebContext> contexte_;
  bool automatisation_;
  std::function<WebKitWebView*()> vuePilotee_;
  std::unordered_map<WebKitWebView*, FenetrePrincipale*> fenetres_;
  std::function<void(WebKitURISchemeRequest*)> canal_;
  std::vector<Connexion> connexions_;
};

// One window of the application: its web view showing the interface, the
// bridge between the page and the window's own commands, the close sequence,
// and the watch over the folder of the planning it holds. Lives on the window's thread; the command threads reach it only
// through `Fenetre`.
class FenetrePrincipale final : public Fenetre {
 public:
  // What the window asks of the application: to be removed once it is gone
  // (called on the window's thread, never from within a GTK signal), to
  // bring forward another window that holds a planning, to close them all,
  // and to share out the files dropped on this one.
  struct Application {
    std::function<void()> retirer;
    std::function<bool(const std::filesystem::path&)> montrerFenetreSur;
    std::function<void()> fermerToutes;
    std::function<void(std::vector<std::filesystem::path>)> deposer;
  };

  // Throws std::runtime_error when the window or the web view cannot be built.
  FenetrePrincipale(ContexteWeb& contexte, Etat& etat, FilFenetre& fil, GtkApplication* application,
                    Application rappels);
  ~FenetrePrincipale() override;
  FenetrePrincipale(const FenetrePrincipale&) = delete;
  FenetrePrincipale& operator=(const FenetrePrincipale&) = delete;

  // Null once GTK has destroyed the window.
  GtkWindow* fenetreGtk() const { return fenetre_ != nullptr ? GTK_WINDOW(fenetre_) : nullptr; }
  WebKitWebView* vue() const { return vue_; }

  // Connects the bridge to `ordonnanceur` (which must outlive this window's
  // use of it), loads the interface and shows the window.
  void demarrer(Ordonnanceur& ordonnanceur);

  // Brings the window forward, as a second launch on its planning does.
  void presenter();

  std::optional<Echec> pleinEcran(bool actif) override;
  void terminer() override;
  bool montrerFenetreSur(const std::filesystem::path& planning) override;
  void fermerToutes() override;
  void retenirRecent(const std::filesystem::path& planning) override;
  std::vector<std::filesystem::path> planningsRecents() override;

  // On the window's thread: files handed to this window, for its page to
  // take (plannings to open, CSV files to import), and the page told.
  void recevoir(std::vector<std::filesystem::path> plannings, std::vector<std::filesystem::path> csv);

  // A close request as the window manager makes it (the close sequence).
  void demanderFermeture();

  // Tells the page of an event of the host (ignored once the view is gone).
  void emettre(const std::string& evenement, const nlohmann::json& donnees);

  // Window-thread callbacks (public for the C signal trampolines).
  bool demandeDeFermeture();
  void fenetreDetruite();
  void recevoirAppel(WebKitURISchemeRequest* requete);
  void fermetureEntendue(bool entendue);
  void vueEnPanne();
  void fermerSansAttendre();
  void titreChange();
  void tailleChangee();
  void etatChange(GdkWindowState etat);

 private:
  ContexteWeb& contexte_;
  Etat& etat_;
  FilFenetre& fil_;
  Application application_;
  Ordonnanceur* ordonnanceur_ = nullptr;
  int pannes_ = 0;
  // The size and state to remember when the window goes: its size when last
  // neither maximised nor full screen.
  TailleFenetre taille_;
  bool tailleLibre_ = true;  // neither maximised, full screen nor tiled, as far as known
  std::unique_ptr<DepotFichiers> depot_;
  Objet<WebKitUserContentManager> contenus_;
  // Cancels, when the window goes, the scripts whose answers would reach it.
  Objet<GCancellable> annulation_;
  GtkWidget* fenetre_ = nullptr;  // owned by GTK until destroyed
  WebKitWebView* vue_ = nullptr;  // owned by fenetre_
  std::vector<Connexion> connexions_;
  // Shared with the answers of the commands in flight, which make it follow
  // the current file once answered, and may arrive after the window is gone.
  std::shared_ptr<Surveillance> surveillance_;
};

}  // namespace tessel
