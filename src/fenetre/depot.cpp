/*
 * Claims drags of files from other programs over a GTK widget and hands their local paths to a
 * callback. The constructor connects four drag signals whose trampolines forward to the methods; a
 * true result keeps the event from the widget's own handlers. `prise` decides whether a drag is
 * taken, `lacher` asks for its data and `donnees` receives them in a later signal, with
 * `attendues_` linking the two.
 */
#include "depot.hpp"

namespace tessel {
namespace {

GdkAtom listeAdresses() { return gdk_atom_intern_static_string("text/uri-list"); }

gboolean surSurvol(GtkWidget*, GdkDragContext* contexte, gint, gint, guint temps, gpointer soi) {
  return static_cast<DepotFichiers*>(soi)->survol(contexte, temps) ? TRUE : FALSE;
}

gboolean surLacher(GtkWidget* cible, GdkDragContext* contexte, gint, gint, guint temps, gpointer soi) {
  return static_cast<DepotFichiers*>(soi)->lacher(cible, contexte, temps) ? TRUE : FALSE;
}

// The two signals without a return value are kept from the view by stopping
// their emission, which comes before the view's own handler.
void surDonnees(GtkWidget* cible, GdkDragContext* contexte, gint, gint, GtkSelectionData* selection, guint, guint temps,
                gpointer soi) {
  if (static_cast<DepotFichiers*>(soi)->donnees(contexte, selection, temps)) {
    g_signal_stop_emission_by_name(cible, "drag-data-received");
  }
}

void surDepart(GtkWidget* cible, GdkDragContext* contexte, guint, gpointer soi) {
  if (static_cast<DepotFichiers*>(soi)->prise(contexte)) g_signal_stop_emission_by_name(cible, "drag-leave");
}

}  // namespace

DepotFichiers::DepotFichiers(GtkWidget* cible, std::function<void(std::vector<std::filesystem::path>)> recevoir)
    : recevoir_(std::move(recevoir)) {
  connexions_.emplace_back(cible, "drag-motion", surSurvol, this);
  connexions_.emplace_back(cible, "drag-drop", surLacher, this);
  connexions_.emplace_back(cible, "drag-data-received", surDonnees, this);
  connexions_.emplace_back(cible, "drag-leave", surDepart, this);
}

// Files from another program: a drag of this process has a source widget.
bool DepotFichiers::prise(GdkDragContext* contexte) const {
  if (gtk_drag_get_source_widget(contexte) != nullptr) return false;
  for (GList* cible = gdk_drag_context_list_targets(contexte); cible != nullptr; cible = cible->next) {
    // Atoms are interned, so equal names give equal pointers and no string needs comparing.
    if (GDK_POINTER_TO_ATOM(cible->data) == listeAdresses()) return true;
  }
  return false;
}

bool DepotFichiers::survol(GdkDragContext* contexte, guint temps) {
  if (!prise(contexte)) return false;
  // A handler that claims the motion must also answer the source; only a copy is accepted.
  gdk_drag_status(contexte, GDK_ACTION_COPY, temps);
  return true;
}

bool DepotFichiers::lacher(GtkWidget* cible, GdkDragContext* contexte, guint temps) {
  if (!prise(contexte)) return false;
  // Set before the request, so that `donnees` recognises the reply as its own.
  attendues_ = true;
  gtk_drag_get_data(cible, contexte, listeAdresses(), temps);
  return true;
}

bool DepotFichiers::donnees(GdkDragContext* contexte, GtkSelectionData* selection, guint temps) {
  if (!attendues_) return false;
  attendues_ = false;
  std::vector<std::filesystem::path> fichiers;
  if (gchar** adresses = gtk_selection_data_get_uris(selection); adresses != nullptr) {
    for (gchar** adresse = adresses; *adresse != nullptr; ++adresse) {
      // Percent escapes are decoded (`%20` becomes a space). An address that is not a local file
      // gives null and is skipped without losing the others.
      const Chaine chemin(g_filename_from_uri(*adresse, nullptr, nullptr));
      if (chemin) fichiers.emplace_back(chemin.get());
    }
    g_strfreev(adresses);
  }
  // The drag is ended even when no path was usable, and then reported as failed. FALSE tells the
  // source not to delete its files.
  gtk_drag_finish(contexte, !fichiers.empty(), FALSE, temps);
  if (!fichiers.empty()) recevoir_(std::move(fichiers));
  return true;
}

}  // namespace tessel
