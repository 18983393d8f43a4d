#pragma once

#include <glib-object.h>

#include <memory>

namespace tessel {

// Ownership of GLib resources: each is released by its own function.
template <auto liberer>
struct Liberateur {
  template <class T>
  void operator()(T* p) const noexcept {
    liberer(p);
  }
};

template <class T>
using Objet = std::unique_ptr<T, Liberateur<g_object_unref>>;
using Erreur = std::unique_ptr<GError, Liberateur<g_error_free>>;
using Chaine = std::unique_ptr<char, Liberateur<g_free>>;
using Octets = std::unique_ptr<GBytes, Liberateur<g_bytes_unref>>;

// A signal handler connected to an object, disconnected when this is
// destroyed so that no callback reaches a destroyed C++ object. Holds a
// reference to the object for as long as it is connected.
class Connexion {
 public:
  Connexion() = default;
  template <class F>
  Connexion(gpointer objet, const char* signal, F rappel, gpointer donnees)
      : objet_(g_object_ref(objet)),
        identifiant_(g_signal_connect(objet, signal, reinterpret_cast<GCallback>(rappel), donnees)) {}
  Connexion(Connexion&& autre) noexcept : objet_(autre.objet_), identifiant_(autre.identifiant_) {
    autre.objet_ = nullptr;
  }
  Connexion& operator=(Connexion&& autre) noexcept {
    if (this != &autre) {
      couper();
      objet_ = autre.objet_;
      identifiant_ = autre.identifiant_;
      autre.objet_ = nullptr;
    }
    return *this;
  }
  ~Connexion() { couper(); }

  void couper() noexcept {
    if (objet_ == nullptr) return;
    g_signal_handler_disconnect(objet_, identifiant_);
    g_object_unref(objet_);
    objet_ = nullptr;
  }

 private:
  gpointer objet_ = nullptr;
  gulong identifiant_ = 0;
};

}  // namespace tessel
