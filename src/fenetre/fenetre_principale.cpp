#include "fenetre_principale.hpp"

#include "commandes/commandes.hpp"
#include "recents.hpp"
#include "ressources/ressources.hpp"
#include "schema.hpp"
#include "script_pont.hpp"
#include "version.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace tessel {
namespace {

constexpr const char* TITRE = "Tessel'";
constexpr const char* PAGE = "tessel://app/index.html";
constexpr const char* NOM_APPLICATION = "Tessel";
constexpr const char* EVENEMENT_FERMETURE = "tessel://fermeture";
constexpr const char* EVENEMENT_FICHIERS_RECUS = "tessel://fichiers-recus";
constexpr const char* EVENEMENT_FICHIER = "tessel://fichier-modifie";
constexpr const char* EVENEMENT_COPIES = "tessel://copies-conflit";
constexpr const char* EVENEMENT_VERROUS = "tessel://verrous";
constexpr int LARGEUR = 1280;
constexpr int HAUTEUR = 800;
constexpr GdkWindowState NON_LIBRE =
    static_cast<GdkWindowState>(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED);

// A call waiting for its command: the request posted to the bridge's
// channel, answered with the command's answer. Created, answered and released
// on the window's thread.
class ReponseEnAttente {
 public:
  explicit ReponseEnAttente(WebKitURISchemeRequest* requete)
      : requete_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(requete))) {}

  // A result and a failure travel apart, by the response's status.
  void repondre(ReponseTexte texte) {
    const int statut = texte.reussie ? STATUT_RESULTAT : STATUT_ECHEC;
    repondreRequete(requete_.get(), statut, "application/octet-stream", corpsReponse(std::move(texte)));
  }

 private:
  static constexpr int STATUT_RESULTAT = 200;
  static constexpr int STATUT_ECHEC = 400;
  Objet<WebKitURISchemeRequest> requete_;
};

gboolean surSuppression(GtkWidget*, GdkEvent*, gpointer soi) {
  // GTK reads TRUE as "handled, keep the window" and FALSE as "go on and destroy it", hence the
  // inversion.
  return static_cast<FenetrePrincipale*>(soi)->demandeDeFermeture() ? FALSE : TRUE;
}

void surDestruction(GtkWidget*, gpointer soi) { static_cast<FenetrePrincipale*>(soi)->fenetreDetruite(); }

// The answer of the page to a close request: how many of its subscribers
// heard it. A cancelled script (the window is gone) reaches nothing.
void surFermetureSignalee(GObject* vue, GAsyncResult* resultat, gpointer soi) {
  GError* brute = nullptr;
  const Objet<JSCValue> valeur(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(vue), resultat, &brute));
  const Erreur erreur(brute);
  if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  const bool entendue = valeur && jsc_value_is_number(valeur.get()) && jsc_value_to_int32(valeur.get()) > 0;
  static_cast<FenetrePrincipale*>(soi)->fermetureEntendue(entendue);
}

void surTitre(WebKitWebView*, GParamSpec*, gpointer soi) { static_cast<FenetrePrincipale*>(soi)->titreChange(); }

void surAllocation(GtkWidget*, GdkRectangle*, gpointer soi) { static_cast<FenetrePrincipale*>(soi)->tailleChangee(); }

gboolean surEtat(GtkWidget*, GdkEventWindowState* evenement, gpointer soi) {
  static_cast<FenetrePrincipale*>(soi)->etatChange(evenement->new_window_state);
  return FALSE;
}

void surFermetureVue(WebKitWebView*, gpointer soi) { static_cast<FenetrePrincipale*>(soi)->fermerSansAttendre(); }

void surPanneVue(WebKitWebView*, WebKitWebProcessTerminationReason raison, gpointer soi) {
  // A web process ended on request through WebKit's API is not a crash.
  if (raison != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) static_cast<FenetrePrincipale*>(soi)->vueEnPanne();
}

void surAutomatisation(WebKitWebContext*, WebKitAutomationSession* session, gpointer soi) {
  static_cast<ContexteWeb*>(soi)->sessionAutomatisation(session);
}

WebKitWebView* surCreationVue(WebKitAutomationSession*, gpointer soi) {
  return static_cast<ContexteWeb*>(soi)->vuePilotee();
}

// The window shows the interface and nothing else: a link or a script cannot
// take it to another address, nor to the bridge's channel (a form posted
// there would run a command), nor open a second window.
gboolean surDecision(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* adresse = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view texte = adresse != nullptr ? adresse : "";
  const auto chemin = cheminDeLAdresse(texte);
  if ((!chemin && texte != "about:blank") || (chemin && *chemin == CHEMIN_PONT)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Whether the machine has a graphics processor to render with (a DRM render
// node). Without one, WebKit's accelerated compositing runs on Mesa's software
// rasteriser: the first display then comes a second later than painting on
// the processor, and the rasteriser's threads are where a web process was seen
// to crash.
bool processeurGraphique() {
  std::error_code erreur;
  for (std::filesystem::directory_iterator entree("/dev/dri", erreur), fin; !erreur && entree != fin;
       entree.increment(erreur)) {
    if (entree->path().filename().native().starts_with("renderD")) return true;
  }
  return false;
}

// The whole body of a request, read from its stream (which holds it already);
// std::nullopt when it cannot be read.
std::optional<std::string> lireCorps(WebKitURISchemeRequest* requete) {
  std::string corps;
  const Objet<GInputStream> flux(webkit_uri_scheme_request_get_http_body(requete));
  if (!flux) return corps;
  // Read straight into the body, its room doubled as it fills: a planning's
  // text is copied once.
  std::size_t taille = 0;
  for (;;) {
    if (taille == corps.size()) corps.resize(std::max<std::size_t>(1 << 16, 2 * corps.size()));
    const gssize lus = g_input_stream_read(flux.get(), corps.data() + taille, corps.size() - taille, nullptr, nullptr);
    if (lus < 0) return std::nullopt;
    if (lus == 0) break;
    taille += static_cast<std::size_t>(lus);
  }
  corps.resize(taille);
  return corps;
}

// The script that hands an event to the page's subscribers.
std::string scriptEvenement(const std::string& evenement, const nlohmann::json& donnees) {
  return std::string(FONCTION_EVENEMENTS) + "(" + nlohmann::json(evenement).dump() + ", " + donnees.dump() + ");";
}

// A page that crashes again and again is not reloaded for ever.
constexpr int PANNES_MAXIMALES = 5;

}  // namespace

ContexteWeb::ContexteWeb(bool automatisation, std::function<WebKitWebView*()> vuePilotee)
    : automatisation_(automatisation), vuePilotee_(std::move(vuePilotee)) {
  // Ephemeral: the interface keeps nothing in the web view's own storage.
  contexte_.reset(webkit_web_context_new_ephemeral());
  if (!contexte_) throw std::runtime_error("contexte de la vue web impossible à créer");
  webkit_web_context_set_sandbox_enabled(contexte_.get(), TRUE);
  // A call reaches the window whose view posted it.
  canal_ = [this](WebKitURISchemeRequest* requete) {
    const auto fenetre = fenetres_.find(webkit_uri_scheme_request_get_web_view(requete));
    if (fenetre == fenetres_.end()) return refuserRequete(requete, "appel d'une vue sans fenêtre");
    fenetre->second->recevoirAppel(requete);
  };
  enregistrerSchema(contexte_.get(), &canal_);
  if (automatisation_) {
    webkit_web_context_set_automation_allowed(contexte_.get(), TRUE);
    connexions_.emplace_back(contexte_.get(), "automation-started", surAutomatisation, this);
  }
}

void ContexteWeb::brancher(WebKitWebView* vue, FenetrePrincipale* fenetre) { fenetres_[vue] = fenetre; }

void ContexteWeb::debrancher(WebKitWebView* vue) { fenetres_.erase(vue); }

void ContexteWeb::sessionAutomatisation(WebKitAutomationSession* session) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, NOM_APPLICATION);
  webkit_application_info_set_version(info, VERSION_MAJEURE, VERSION_MINEURE, VERSION_CORRECTIVE);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  connexions_.emplace_back(session, "create-web-view", surCreationVue, this);
}

// The web process is gone (a crash, or killed): the window stays, the page is
// loaded again in a new process and, at its start, reopens from the disk the
// planning this window had, with a message saying so. What the page had not
// saved yet (the last second's change) is lost with the process.
void FenetrePrincipale::vueEnPanne() {
  if (++pannes_ > PANNES_MAXIMALES) {
    std::cerr << "Tessel' : le processus de la vue web s'est arrêté " << pannes_ << " fois ; fenêtre fermée\n";
    libererFichierCourant(etat_);
    if (fenetre_ != nullptr) gtk_widget_destroy(fenetre_);
    return;
  }
  {
    std::lock_guard garde(etat_.mutex);
    etat_.fichier_propose = etat_.fichier_courant;
    etat_.ouverture_en_attente.reset();
    etat_.identite_en_attente.reset();
    etat_.reprise_apres_panne = true;
  }
  if (vue_ != nullptr) webkit_web_view_load_uri(vue_, PAGE);
}

FenetrePrincipale::FenetrePrincipale(ContexteWeb& contexte, Etat& etat, FilFenetre& fil,
                                     GtkApplication* application, Application rappels)
    : contexte_(contexte),
      etat_(etat),
      fil_(fil),
      application_(std::move(rappels)),
      annulation_(g_cancellable_new()),
      surveillance_(std::make_shared<Surveillance>([this](const Surveillance::Touches& t) {
        if (t.planning) emettre(EVENEMENT_FICHIER, nullptr);
        if (t.copies) emettre(EVENEMENT_COPIES, nullptr);
        if (t.verrous) emettre(EVENEMENT_VERROUS, nullptr);
      })) {
  contenus_.reset(webkit_user_content_manager_new());
  WebKitUserScript* script = webkit_user_script_new(SCRIPT_PONT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenus_.get(), script);
  webkit_user_script_unref(script);

  fenetre_ = gtk_application_window_new(application);
  if (fenetre_ == nullptr) throw std::runtime_error("fenêtre impossible à créer");
  gtk_widget_set_name(fenetre_, "main");
  gtk_window_set_title(GTK_WINDOW(fenetre_), TITRE);
  // The size and state the user last left a window in.
  taille_ = lireTailleFenetre().value_or(TailleFenetre{LARGEUR, HAUTEUR, false});
  gtk_window_set_default_size(GTK_WINDOW(fenetre_), taille_.largeur, taille_.hauteur);
  if (taille_.maximisee) gtk_window_maximize(GTK_WINDOW(fenetre_));
  tailleLibre_ = !taille_.maximisee;
  GdkGeometry minimum{};
  minimum.min_width = LARGEUR_MINIMALE_FENETRE;
  minimum.min_height = HAUTEUR_MINIMALE_FENETRE;
  gtk_window_set_geometry_hints(GTK_WINDOW(fenetre_), nullptr, &minimum, GDK_HINT_MIN_SIZE);
  connexions_.emplace_back(fenetre_, "delete-event", surSuppression, this);
  connexions_.emplace_back(fenetre_, "destroy", surDestruction, this);
  connexions_.emplace_back(fenetre_, "size-allocate", surAllocation, this);
  connexions_.emplace_back(fenetre_, "window-state-event", surEtat, this);

  // A view driven by WebKitWebDriver must be created as such.
  vue_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte.get(), "user-content-manager",
                                      contenus_.get(), "is-controlled-by-automation",
                                      contexte.automatisation() ? TRUE : FALSE, nullptr));
  if (vue_ == nullptr) throw std::runtime_error("vue web impossible à créer");
  gtk_container_add(GTK_CONTAINER(fenetre_), GTK_WIDGET(vue_));
  contexte_.brancher(vue_, this);
  WebKitSettings* reglages = webkit_web_view_get_settings(vue_);
  webkit_settings_set_enable_developer_extras(reglages, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(reglages, FALSE);
  if (!processeurGraphique()) {
    webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  connexions_.emplace_back(vue_, "decide-policy", surDecision, this);
  connexions_.emplace_back(vue_, "close", surFermetureVue, this);
  connexions_.emplace_back(vue_, "web-process-terminated", surPanneVue, this);
  // The page's title ("Équipe — Tessel'", marked while changes wait for
  // their save) is the window's.
  connexions_.emplace_back(vue_, "notify::title", surTitre, this);
  depot_ = std::make_unique<DepotFichiers>(GTK_WIDGET(vue_), application_.deposer);
}

FenetrePrincipale::~FenetrePrincipale() {
  g_cancellable_cancel(annulation_.get());
  if (vue_ != nullptr) contexte_.debrancher(vue_);
  connexions_.clear();
  depot_.reset();
  if (fenetre_ != nullptr) gtk_widget_destroy(fenetre_);
}

void FenetrePrincipale::demarrer(Ordonnanceur& ordonnanceur) {
  // Set before the load, because recevoirAppel uses the pointer without testing it.
  ordonnanceur_ = &ordonnanceur;
  webkit_web_view_load_uri(vue_, PAGE);
  gtk_widget_show_all(fenetre_);
}

// Every request tells the interface, which decides afresh: it saves what
// waits, asks the user when the work would be lost (a failed save, a planning
// with changes and no file), and calls `quitter` once it may close. A page
// that no longer answers (its web process hangs) cannot decide: the window
// then closes at once, its lock released. So does one that is not listening
// yet (still loading, or loading again after a crash): it holds no work of
// the user's, and its request would be lost.
bool FenetrePrincipale::demandeDeFermeture() {
  if (vue_ != nullptr && webkit_web_view_get_is_web_process_responsive(vue_)) {
    const std::string script = scriptEvenement(EVENEMENT_FERMETURE, nullptr);
    webkit_web_view_evaluate_javascript(vue_, script.c_str(), -1, nullptr, nullptr, annulation_.get(),
                                        surFermetureSignalee, this);
    return false;
  }
  libererFichierCourant(etat_);
  return true;
}

void FenetrePrincipale::emettre(const std::string& evenement, const nlohmann::json& donnees) {
  if (vue_ == nullptr) return;
  const std::string script = scriptEvenement(evenement, donnees);
  webkit_web_view_evaluate_javascript(vue_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void FenetrePrincipale::fermetureEntendue(bool entendue) {
  if (!entendue) fermerSansAttendre();
}

void FenetrePrincipale::fermerSansAttendre() {
  libererFichierCourant(etat_);
  // gtk_widget_destroy raises no "delete-event", so the page is not given the chance to save that
  // demandeDeFermeture offers.
  if (fenetre_ != nullptr) gtk_widget_destroy(fenetre_);
}

void FenetrePrincipale::fenetreDetruite() {
  if (vue_ != nullptr) contexte_.debrancher(vue_);
  retenirTailleFenetre(taille_);
  depot_.reset();
  fenetre_ = nullptr;
  vue_ = nullptr;
  // Removed later, once GTK is done with the signal.
  FilFenetre::poster(application_.retirer);
}

void FenetrePrincipale::fermerToutes() { FilFenetre::poster(application_.fermerToutes); }

void FenetrePrincipale::demanderFermeture() {
  if (fenetre_ != nullptr && demandeDeFermeture()) gtk_widget_destroy(fenetre_);
}

void FenetrePrincipale::titreChange() {
  if (fenetre_ == nullptr || vue_ == nullptr) return;
  const char* titre = webkit_web_view_get_title(vue_);
  gtk_window_set_title(GTK_WINDOW(fenetre_), titre != nullptr && *titre != '\0' ? titre : TITRE);
}

void FenetrePrincipale::tailleChangee() {
  if (fenetre_ != nullptr && tailleLibre_) gtk_window_get_size(GTK_WINDOW(fenetre_), &taille_.largeur, &taille_.hauteur);
}

// Full screen (the presentation mode) leaves the remembered state as it was.
void FenetrePrincipale::etatChange(GdkWindowState etat) {
  tailleLibre_ = (etat & NON_LIBRE) == 0;
  if ((etat & GDK_WINDOW_STATE_FULLSCREEN) == 0) taille_.maximisee = (etat & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

void FenetrePrincipale::recevoir(std::vector<std::filesystem::path> plannings, std::vector<std::filesystem::path> csv) {
  {
    std::lock_guard garde(etat_.mutex);
    for (auto& planning : plannings) etat_.plannings_recus.push_back(std::move(planning));
    for (auto& fichier : csv) etat_.csv_recus.push_back(std::move(fichier));
  }
  // A page not listening yet takes them at its start.
  emettre(EVENEMENT_FICHIERS_RECUS, nullptr);
}

void FenetrePrincipale::retenirRecent(const std::filesystem::path& planning) {
  fil_.attendre<bool>([planning](std::function<void(bool)> terminer) {
    retenirPlanningRecent(planning);
    terminer(true);
  });
}

std::vector<std::filesystem::path> FenetrePrincipale::planningsRecents() {
  return fil_
      .attendre<std::vector<std::filesystem::path>>(
          [](std::function<void(std::vector<std::filesystem::path>)> terminer) { terminer(planningsRecentsDuBureau()); })
      .value_or(std::vector<std::filesystem::path>{});
}

void FenetrePrincipale::presenter() {
  if (fenetre_ != nullptr) gtk_window_present(GTK_WINDOW(fenetre_));
}

bool FenetrePrincipale::montrerFenetreSur(const std::filesystem::path& planning) {
  const auto montree = fil_.attendre<bool>(
      [this, planning](std::function<void(bool)> terminer) { terminer(application_.montrerFenetreSur(planning)); });
  return montree && *montree;
}

void FenetrePrincipale::recevoirAppel(WebKitURISchemeRequest* requete) {
  auto attente = std::make_shared<ReponseEnAttente>(requete);
  std::optional<std::string> corps = lireCorps(requete);
  std::variant<Appel, Echec> lu =
      corps ? lireCorpsAppel(std::move(*corps)) : Echec{"message_illisible"}.avec("attendu", "objet");
  if (const auto* echec = std::get_if<Echec>(&lu)) {
    attente->repondre({false, texteEchec(*echec), std::nullopt});
    return;
  }
  Appel appel = std::get<Appel>(std::move(lu));
  std::string nom = appel.commande;
  // The request travels to the command's thread and back, and is released
  // on the window's thread: it is moved along, never shared across threads.
  // Only a command changes the current file: once one is answered, the watch
  // follows the file it left current, unless the window is gone meanwhile.
  std::weak_ptr<Surveillance> suivi = surveillance_;
  Etat* etat = &etat_;
  ordonnanceur_->soumettre(std::move(appel), [attente, suivi, etat, nom = std::move(nom)](Reponse resultat) mutable {
    FilFenetre::poster([attente = std::move(attente), suivi = std::move(suivi), etat,
                        texte = enTexte(nom, std::move(resultat))]() mutable {
      attente->repondre(std::move(texte));
      if (const auto surveillance = suivi.lock()) surveillance->suivre(fichierCourant(*etat));
    });
  });
}

std::optional<Echec> FenetrePrincipale::pleinEcran(bool actif) {
  const auto fait = fil_.attendre<bool>([this, actif](std::function<void(bool)> terminer) {
    if (fenetre_ == nullptr) return terminer(false);
    if (actif) {
      gtk_window_fullscreen(GTK_WINDOW(fenetre_));
    } else {
      gtk_window_unfullscreen(GTK_WINDOW(fenetre_));
    }
    terminer(true);
  });
  if (!fait || !*fait) return Echec{"fenetre_fermee"};
  return std::nullopt;
}

// From a command thread: the window goes, the others stay. Through the
// application's own removal, which finds the window by itself and does
// nothing for one already gone.
void FenetrePrincipale::terminer() { FilFenetre::poster(application_.retirer); }

}  // namespace tessel
