#pragma once

#include "commandes/apparence.hpp"
#include "gobjet.hpp"

#include <gio/gio.h>

#include <functional>
#include <mutex>
#include <string>

namespace tessel {

// The desktop's colour scheme: the freedesktop settings portal on the session
// bus (its preference read once, then each change it signals), GTK's settings
// where the portal is absent or states no preference. The windows'
// decorations take the desktop's variant until the page sets theirs. Built,
// used and destroyed on the window's thread, where the GTK and GIO callbacks
// run; the command threads reach it only through `Apparence`.
class ThemeBureau final : public Apparence {
 public:
  // After gtk_init: reads GTK's settings before changing any of them, and
  // starts asking the portal.
  ThemeBureau();
  ~ThemeBureau() override;
  ThemeBureau(const ThemeBureau&) = delete;
  ThemeBureau& operator=(const ThemeBureau&) = delete;

  // `changement` is called on the window's thread with "clair" or "sombre"
  // each time the desktop's preference changes.
  void suivre(std::function<void(const std::string&)> changement);

  std::string themeSysteme() override;
  void themeFenetre(bool sombre) override;

  // Window-thread callbacks (public for the C trampolines).
  void busObtenu(GDBusConnection* bus);
  void lireAncienPortail();
  void valeurPortail(GVariant* valeur);
  void reglagePortail(GVariant* parametres);
  void themeGtkChange();

 private:
  void lirePortail(const char* methode, GAsyncReadyCallback suite);
  void reevaluer();

  Objet<GCancellable> annulation_;
  Objet<GDBusConnection> bus_;
  guint abonnement_ = 0;
  Connexion nomTheme_;
  IndicesTheme indices_;  // window's thread only
  bool variantePilotee_ = false;  // window's thread only: the page has set the decorations' variant
  std::function<void(const std::string&)> changement_;
  std::mutex mutex_;
  std::string theme_;  // guarded by mutex_
};

}  // namespace tessel
