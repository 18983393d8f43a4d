#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace tessel {

// Hands work to the window's thread (the GTK main loop): GTK and WebKit are
// touched only there, while commands run on worker threads.
class FilFenetre {
 public:
  // Runs `tache` on the window's thread, soon; never waits.
  static void poster(std::function<void()> tache);

  // For a worker thread: runs `tache` on the window's thread and waits until
  // it hands over its result, which may come later (a dialog's answer).
  // std::nullopt once the window's thread has stopped serving.
  template <class T>
  std::optional<T> attendre(std::function<void(std::function<void(T)> terminer)> tache) {
    auto resultat = std::make_shared<std::optional<T>>();
    const bool termine = attendreFin([tache = std::move(tache), resultat](std::function<void()> fin) {
      tache([resultat, fin = std::move(fin)](T valeur) {
        *resultat = std::move(valeur);
        fin();
      });
    });
    if (!termine) return std::nullopt;
    return std::move(*resultat);
  }

  // On the window's thread, when its loop has ended: releases every waiting
  // worker with std::nullopt, and every later call at once.
  void arreter();

  // On the window's thread: runs what was posted and not yet run, so that
  // nothing posted is lost or leaked when the application ends.
  static void viderFile();

 private:
  struct Attente {
    bool finie = false;
    bool terminee = false;
  };

  bool attendreFin(std::function<void(std::function<void()> fin)> tache);

  std::mutex mutex_;
  std::condition_variable reveil_;
  std::set<std::shared_ptr<Attente>> attentes_;
  bool arrete_ = false;
};

}  // namespace tessel
