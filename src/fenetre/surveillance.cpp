#include "surveillance.hpp"

#include "fichiers/conflits.hpp"

namespace tessel {
namespace {

// A burst (a sync engine's temporary file renamed over the planning, a
// rewrite in several writes) is over when nothing came for this long; a
// stream of events is reported at least this often all the same.
constexpr guint CALME_MS = 250;
constexpr std::chrono::milliseconds ATTENTE_MAXIMALE{2000};

void surEvenement(GFileMonitor*, GFile* fichier, GFile* autre, GFileMonitorEvent sorte, gpointer soi) {
  static_cast<Surveillance*>(soi)->evenement(fichier, autre, sorte);
}

gboolean surEcheance(gpointer soi) {
  static_cast<Surveillance*>(soi)->echeance();
  return G_SOURCE_REMOVE;
}

std::string nomDe(GFile* fichier) {
  if (fichier == nullptr) return {};
  const Chaine nom(g_file_get_basename(fichier));
  return nom ? std::string(nom.get()) : std::string();
}

}  // namespace

Surveillance::Surveillance(Rappel rappel) : rappel_(std::move(rappel)) {}

Surveillance::~Surveillance() { arreter(); }

void Surveillance::arreter() {
  if (minuterie_ != 0) g_source_remove(minuterie_);
  minuterie_ = 0;
  touches_ = {};
  connexion_.couper();
  if (moniteur_) g_file_monitor_cancel(moniteur_.get());
  moniteur_.reset();
}

void Surveillance::suivre(const std::optional<std::filesystem::path>& planning) {
  if (planning == planning_) return;
  arreter();
  planning_ = planning;
  if (!planning) return;
  nom_ = planning->filename().native();
  const Objet<GFile> dossier(g_file_new_for_path(planning->parent_path().c_str()));
  GError* erreur = nullptr;
  moniteur_.reset(g_file_monitor_directory(dossier.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, &erreur));
  // A folder that cannot be watched (gone, or a file system without
  // notifications) leaves the planning as it was before: changes from
  // elsewhere are then met at the next save.
  if (!moniteur_) {
    g_clear_error(&erreur);
    return;
  }
  connexion_ = Connexion(moniteur_.get(), "changed", surEvenement, this);
}

void Surveillance::evenement(GFile* fichier, GFile* autre, GFileMonitorEvent sorte) {
  if (sorte == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || sorte == G_FILE_MONITOR_EVENT_PRE_UNMOUNT ||
      sorte == G_FILE_MONITOR_EVENT_UNMOUNTED) {
    return;
  }
  bool touche = false;
  for (const std::string& nom : {nomDe(fichier), nomDe(autre)}) {
    switch (classerEntree(nom_, nom)) {
      case EntreePlanning::planning: touches_.planning = touche = true; break;
      case EntreePlanning::copie: touches_.copies = touche = true; break;
      case EntreePlanning::verrou: touches_.verrous = touche = true; break;
      case EntreePlanning::autre: break;
    }
  }
  if (!touche) return;
  const auto maintenant = std::chrono::steady_clock::now();
  if (minuterie_ == 0) {
    premier_ = maintenant;
  } else if (maintenant - premier_ < ATTENTE_MAXIMALE) {
    g_source_remove(minuterie_);
  } else {
    return;
  }
  minuterie_ = g_timeout_add(CALME_MS, surEcheance, this);
}

void Surveillance::echeance() {
  minuterie_ = 0;
  const Touches touches = touches_;
  touches_ = {};
  rappel_(touches);
}

}  // namespace tessel
