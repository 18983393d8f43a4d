#include "theme.hpp"

#include "fil_fenetre.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string_view>

namespace tessel {
namespace {

constexpr const char* PORTAIL = "org.freedesktop.portal.Desktop";
constexpr const char* CHEMIN_PORTAIL = "/org/freedesktop/portal/desktop";
constexpr const char* INTERFACE_REGLAGES = "org.freedesktop.portal.Settings";
constexpr const char* ESPACE_APPARENCE = "org.freedesktop.appearance";
constexpr const char* CLE_SCHEMA = "color-scheme";
// A portal that does not answer within this time leaves GTK's hints in force.
constexpr int DELAI_PORTAIL_MS = 3000;

std::string nomThemeGtk() {
  char* lu = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &lu, nullptr);
  const Chaine nom(lu);
  return nom ? nom.get() : "";
}

void surBus(GObject*, GAsyncResult* resultat, gpointer soi) {
  GError* brute = nullptr;
  GDBusConnection* bus = g_bus_get_finish(resultat, &brute);
  const Erreur erreur(brute);
  // Cancelled: the object is gone. No bus: GTK's hints stay in force.
  if (bus == nullptr) return;
  static_cast<ThemeBureau*>(soi)->busObtenu(bus);
}

// Called even once cancelled, when the object may be gone: the error is
// looked at before the object is.
void lecture(GObject* bus, GAsyncResult* resultat, gpointer soi, bool ancienne) {
  GError* brute = nullptr;
  GVariant* reponse = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), resultat, &brute);
  const Erreur erreur(brute);
  if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto* theme = static_cast<ThemeBureau*>(soi);
  if (reponse == nullptr) {
    // A portal older than ReadOne has Read, whose answer wraps the value once more.
    if (!ancienne && g_error_matches(erreur.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) theme->lireAncienPortail();
    return;
  }
  GVariant* valeur = g_variant_get_child_value(reponse, 0);
  theme->valeurPortail(valeur);
  g_variant_unref(valeur);
  g_variant_unref(reponse);
}

void surLecture(GObject* bus, GAsyncResult* resultat, gpointer soi) { lecture(bus, resultat, soi, false); }

void surAncienneLecture(GObject* bus, GAsyncResult* resultat, gpointer soi) { lecture(bus, resultat, soi, true); }

void surReglage(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parametres,
                gpointer soi) {
  static_cast<ThemeBureau*>(soi)->reglagePortail(parametres);
}

void surNomTheme(GObject*, GParamSpec*, gpointer soi) { static_cast<ThemeBureau*>(soi)->themeGtkChange(); }

// The value inside however many variants wrap it (the portal's older Read
// wraps it twice), as an unsigned integer when it is one.
std::optional<std::uint32_t> entierDe(GVariant* valeur) {
  GVariant* v = g_variant_ref(valeur);
  while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* dedans = g_variant_get_variant(v);
    g_variant_unref(v);
    v = dedans;
  }
  std::optional<std::uint32_t> entier;
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) entier = g_variant_get_uint32(v);
  g_variant_unref(v);
  return entier;
}

void varianteSombre(bool sombre) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", sombre ? TRUE : FALSE, nullptr);
}

}  // namespace

ThemeBureau::ThemeBureau() : annulation_(g_cancellable_new()) {
  GtkSettings* reglages = gtk_settings_get_default();
  gboolean prefereSombre = FALSE;
  // Read before this object sets it for the decorations: what the desktop
  // asked for, not what the page chose.
  g_object_get(reglages, "gtk-application-prefer-dark-theme", &prefereSombre, nullptr);
  indices_.gtkPrefereSombre = prefereSombre != FALSE;
  indices_.nomThemeGtk = nomThemeGtk();
  const char* variable = std::getenv("GTK_THEME");
  indices_.variableGtkTheme = variable != nullptr ? variable : "";
  nomTheme_ = Connexion(reglages, "notify::gtk-theme-name", surNomTheme, this);
  reevaluer();
  g_bus_get(G_BUS_TYPE_SESSION, annulation_.get(), surBus, this);
}

ThemeBureau::~ThemeBureau() {
  g_cancellable_cancel(annulation_.get());
  if (abonnement_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), abonnement_);
}

void ThemeBureau::suivre(std::function<void(const std::string&)> changement) { changement_ = std::move(changement); }

std::string ThemeBureau::themeSysteme() {
  std::lock_guard garde(mutex_);
  return theme_;
}

void ThemeBureau::themeFenetre(bool sombre) {
  FilFenetre::poster([this, sombre] {
    variantePilotee_ = true;
    varianteSombre(sombre);
  });
}

void ThemeBureau::busObtenu(GDBusConnection* bus) {
  bus_.reset(bus);
  // Subscribed before the first reading, so that no change falls between the two.
  abonnement_ = g_dbus_connection_signal_subscribe(bus, PORTAIL, INTERFACE_REGLAGES, "SettingChanged", CHEMIN_PORTAIL,
                                                   ESPACE_APPARENCE, G_DBUS_SIGNAL_FLAGS_NONE, surReglage, this, nullptr);
  lirePortail("ReadOne", surLecture);
}

void ThemeBureau::lirePortail(const char* methode, GAsyncReadyCallback suite) {
  g_dbus_connection_call(bus_.get(), PORTAIL, CHEMIN_PORTAIL, INTERFACE_REGLAGES, methode,
                         g_variant_new("(ss)", ESPACE_APPARENCE, CLE_SCHEMA), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, DELAI_PORTAIL_MS, annulation_.get(), suite, this);
}

void ThemeBureau::lireAncienPortail() { lirePortail("Read", surAncienneLecture); }

void ThemeBureau::valeurPortail(GVariant* valeur) {
  indices_.portail = entierDe(valeur);
  reevaluer();
}

void ThemeBureau::reglagePortail(GVariant* parametres) {
  if (!g_variant_is_of_type(parametres, G_VARIANT_TYPE("(ssv)"))) return;
  const char* espace = nullptr;
  const char* cle = nullptr;
  GVariant* valeur = nullptr;
  g_variant_get(parametres, "(&s&sv)", &espace, &cle, &valeur);
  if (std::string_view(espace) == ESPACE_APPARENCE && std::string_view(cle) == CLE_SCHEMA) valeurPortail(valeur);
  g_variant_unref(valeur);
}

void ThemeBureau::themeGtkChange() {
  indices_.nomThemeGtk = nomThemeGtk();
  reevaluer();
}

void ThemeBureau::reevaluer() {
  const std::string nouveau = themeDuBureau(indices_);
  {
    std::lock_guard garde(mutex_);
    if (nouveau == theme_) return;
    theme_ = nouveau;
  }
  if (!variantePilotee_) varianteSombre(nouveau == "sombre");
  if (changement_) changement_(nouveau);
}

}  // namespace tessel
