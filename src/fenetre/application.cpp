#include "application.hpp"

#include "gobjet.hpp"
#include "lancement/fichiers_recus.hpp"
#include "lancement/ligne_commande.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace tessel {
namespace {

constexpr const char* IDENTIFIANT = "fr.velmora.tessel";
constexpr const char* EVENEMENT_THEME = "tessel://theme";

void surDemarrage(GApplication*, gpointer soi) { static_cast<Application*>(soi)->demarrage(); }
void surActivation(GApplication*, gpointer soi) { static_cast<Application*>(soi)->activation(); }

void surOuverture(GApplication*, GFile** fichiers, gint nombre, const gchar*, gpointer soi) {
  std::vector<std::filesystem::path> chemins;
  for (gint i = 0; i < nombre; ++i) {
    const Chaine chemin(g_file_get_path(fichiers[i]));
    if (chemin) {
      chemins.emplace_back(chemin.get());
    } else {
      const Chaine adresse(g_file_get_uri(fichiers[i]));
      std::cerr << "Tessel' : « " << adresse.get() << " » n'est pas un fichier local\n";
    }
  }
  static_cast<Application*>(soi)->ouverture(chemins);
}

// GApplication reads the command line again: it gets only the files, each
// as an address, which no option parser takes for an option and which the
// first instance reads the same whatever its own folder.
std::vector<std::string> argumentsPourGApplication(const char* programme, const std::vector<std::string>& fichiers) {
  std::vector<std::string> arguments{programme};
  for (const std::string& fichier : fichiers) {
    const Objet<GFile> lu(g_file_new_for_commandline_arg(fichier.c_str()));
    const Chaine adresse(g_file_get_uri(lu.get()));
    arguments.emplace_back(adresse.get());
  }
  return arguments;
}

}  // namespace

int Application::executer(int argc, char** argv) {
  const Langue langue = langueDuSysteme(std::getenv);
  const auto lue = lireLigneCommande(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (const auto* inconnue = std::get_if<OptionInconnue>(&lue)) {
    std::cerr << texteOptionInconnue(langue, inconnue->option);
    return 2;
  }
  const LigneCommande& ligne = std::get<LigneCommande>(lue);
  if (ligne.aide) {
    std::cout << texteAide(langue);
    return 0;
  }
  if (ligne.version) {
    std::cout << texteVersion();
    return 0;
  }
  automatisation_ = ligne.automatisation;
  int statut = 1;
  try {
    // The program's own options only: GTK's are not offered.
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("aucun affichage graphique disponible");
    g_set_prgname(IDENTIFIANT);
    g_set_application_name("Tessel");
    application_ = gtk_application_new(IDENTIFIANT, G_APPLICATION_HANDLES_OPEN);
    const Connexion demarrage(application_, "startup", surDemarrage, this);
    const Connexion activation(application_, "activate", surActivation, this);
    const Connexion ouverture(application_, "open", surOuverture, this);
    std::vector<std::string> arguments = argumentsPourGApplication(argv[0], ligne.fichiers);
    std::vector<char*> pointeurs;
    for (std::string& argument : arguments) pointeurs.push_back(argument.data());
    pointeurs.push_back(nullptr);
    statut = g_application_run(G_APPLICATION(application_), static_cast<int>(arguments.size()), pointeurs.data());
  } catch (const std::exception& e) {
    std::cerr << "impossible de démarrer Tessel'\n" << e.what() << '\n';
    statut = 1;
  }
  // The windows still there when the loop ends, then what their command
  // threads posted to the window's thread, delivered or dropped there.
  fenetres_.clear();
  FilFenetre::viderFile();
  contexte_.reset();
  theme_.reset();
  if (application_ != nullptr) g_object_unref(application_);
  return echec_ ? 1 : statut;
}

// In the first instance only: what every window shares.
void Application::demarrage() {
  try {
    // Before any window, so that each shows from the start in the desktop's
    // variant, and its web view guesses the desktop's scheme.
    theme_ = std::make_unique<ThemeBureau>();
    theme_->suivre([this](const std::string& schema) {
      for (auto& [numero, fenetre] : fenetres_) fenetre->fenetre().emettre(EVENEMENT_THEME, schema);
    });
    contexte_ = std::make_unique<ContexteWeb>(automatisation_, [this] { return vuePilotee(); });
  } catch (const std::exception& e) {
    std::cerr << "impossible de démarrer Tessel'\n" << e.what() << '\n';
    echec_ = true;
    g_application_quit(G_APPLICATION(application_));
  }
}

void Application::activation() {
  if (!contexte_) return;
  // GTK keeps the application's windows with the last one used first.
  if (GList* fenetres = gtk_application_get_windows(application_); fenetres != nullptr) {
    gtk_window_present(GTK_WINDOW(fenetres->data));
    return;
  }
  ouvrirFenetre(std::nullopt);
}

void Application::ouverture(const std::vector<std::filesystem::path>& fichiers) {
  if (!contexte_) return;
  const FichiersRecus recus = trierFichiersRecus(fichiers);
  FenetrePlanning* derniere = nullptr;
  for (const std::filesystem::path& planning : recus.plannings) derniere = fenetrePour(planning);
  if (!recus.csv.empty()) {
    FenetrePlanning* cible = derniere != nullptr ? derniere : derniereUtilisee();
    if (cible == nullptr) cible = ouvrirFenetre(std::nullopt);
    if (cible != nullptr) {
      cible->fenetre().recevoir({}, recus.csv);
      cible->fenetre().presenter();
    }
  }
  if (fenetres_.empty()) activation();
}

FenetrePlanning* Application::fenetrePour(const std::filesystem::path& planning) {
  FenetrePlanning* fenetre = fenetreSur(planning, -1);
  if (fenetre == nullptr) return ouvrirFenetre(planning);
  fenetre->fenetre().presenter();
  return fenetre;
}

FenetrePlanning* Application::derniereUtilisee() {
  // GTK keeps the application's windows with the last one used first.
  GList* fenetres = gtk_application_get_windows(application_);
  if (fenetres == nullptr) return nullptr;
  for (auto& [numero, fenetre] : fenetres_) {
    if (fenetre->fenetre().fenetreGtk() == fenetres->data) return fenetre.get();
  }
  return nullptr;
}

void Application::deposer(int numero, const std::vector<std::filesystem::path>& fichiers) {
  const auto trouvee = fenetres_.find(numero);
  if (trouvee == fenetres_.end()) return;
  FichiersRecus recus = trierFichiersRecus(fichiers);
  std::vector<std::filesystem::path> ici;
  if (!recus.plannings.empty()) ici.push_back(recus.plannings.front());
  trouvee->second->fenetre().recevoir(std::move(ici), std::move(recus.csv));
  for (std::size_t i = 1; i < recus.plannings.size(); ++i) fenetrePour(recus.plannings[i]);
}

FenetrePlanning* Application::ouvrirFenetre(std::optional<std::filesystem::path> planning) {
  const int numero = prochainNumero_++;
  FenetrePrincipale::Application rappels{
      [this, numero] { retirer(numero); },
      [this, numero](const std::filesystem::path& chemin) { return montrerFenetreSur(chemin, numero); },
      [this] {
        for (auto& [autre, fenetre] : fenetres_) fenetre->fenetre().demanderFermeture();
      },
      // Later, out of GTK's drag signal: the sharing may open windows.
      [this, numero](std::vector<std::filesystem::path> fichiers) {
        FilFenetre::poster([this, numero, fichiers = std::move(fichiers)] { deposer(numero, fichiers); });
      },
  };
  try {
    const auto [place, ajoutee] = fenetres_.emplace(
        numero, std::make_unique<FenetrePlanning>(*contexte_, *theme_, application_, std::move(rappels), std::move(planning)));
    return place->second.get();
  } catch (const std::exception& e) {
    std::cerr << "impossible d'ouvrir une fenêtre de Tessel'\n" << e.what() << '\n';
    return nullptr;
  }
}

void Application::retirer(int numero) {
  const auto trouvee = fenetres_.find(numero);
  if (trouvee == fenetres_.end()) return;
  // Out of the map first: its destruction may run the main loop's posted
  // work, which may look for windows again.
  std::unique_ptr<FenetrePlanning> fenetre = std::move(trouvee->second);
  fenetres_.erase(trouvee);
  fenetre.reset();
}

FenetrePlanning* Application::fenetreSur(const std::filesystem::path& planning, int sauf) {
  for (auto& [numero, fenetre] : fenetres_) {
    if (numero != sauf && fenetre->tient(planning)) return fenetre.get();
  }
  return nullptr;
}

bool Application::montrerFenetreSur(const std::filesystem::path& planning, int sauf) {
  FenetrePlanning* fenetre = fenetreSur(planning, sauf);
  if (fenetre != nullptr) fenetre->fenetre().presenter();
  return fenetre != nullptr;
}

// The driver's session asks for a view to drive: the first window's, or a
// new window's when there is none.
WebKitWebView* Application::vuePilotee() {
  if (fenetres_.empty()) ouvrirFenetre(std::nullopt);
  return fenetres_.empty() ? nullptr : fenetres_.begin()->second->fenetre().vue();
}

}  // namespace tessel
