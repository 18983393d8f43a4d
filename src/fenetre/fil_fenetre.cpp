/*
 * Runs closures on the GTK thread through GLib's default main context, and lets a worker sleep
 * until such a closure reports its end. attendreFin registers an Attente, posts the task and
 * sleeps on reveil_; `fin` or arreter marks the wait finie, but only `fin` sets terminee, the
 * value returned. At shutdown arreter comes first, and viderFile once the workers have ended.
 */
#include "fil_fenetre.hpp"

#include <glib.h>

#include <atomic>

namespace tessel {
namespace {

// Posted and not yet run (or dropped): what viderFile waits for.
std::atomic<int> enAttente{0};

gboolean executerTache(gpointer donnees) {
  (*static_cast<std::function<void()>*>(donnees))();
  return G_SOURCE_REMOVE;
}

// GLib calls this whether the task ran or was dropped, so the closure is freed and the count falls
// either way.
void oublierTache(gpointer donnees) {
  delete static_cast<std::function<void()>*>(donnees);
  enAttente.fetch_sub(1);
}

}  // namespace

void FilFenetre::poster(std::function<void()> tache) {
  // Counted before queueing, so that viderFile cannot see zero while the task is on its way.
  enAttente.fetch_add(1);
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, executerTache, new std::function<void()>(std::move(tache)),
                             oublierTache);
}

void FilFenetre::viderFile() {
  while (enAttente.load() > 0) g_main_context_iteration(nullptr, TRUE);
}

bool FilFenetre::attendreFin(std::function<void(std::function<void()> fin)> tache) {
  auto attente = std::make_shared<Attente>();
  {
    std::lock_guard garde(mutex_);
    if (arrete_) return false;
    attentes_.insert(attente);
  }
  poster([this, attente, tache = std::move(tache)] {
    {
      std::lock_guard garde(mutex_);
      if (attente->finie) return;  // released by arreter
    }
    // Called without the lock: the task may call `fin` at once, as pleinEcran does, and mutex_ is
    // not recursive.
    tache([this, attente] {
      std::lock_guard garde(mutex_);
      // An answer arriving after arreter leaves terminee false.
      if (!attente->finie) {
        attente->finie = true;
        attente->terminee = true;
      }
      attentes_.erase(attente);
      reveil_.notify_all();
    });
  });
  std::unique_lock garde(mutex_);
  reveil_.wait(garde, [&attente] { return attente->finie; });
  return attente->terminee;
}

void FilFenetre::arreter() {
  std::lock_guard garde(mutex_);
  arrete_ = true;
  for (const auto& attente : attentes_) attente->finie = true;
  attentes_.clear();
  reveil_.notify_all();
}

}  // namespace tessel
