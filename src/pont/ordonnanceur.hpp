#pragma once

#include "commandes/repartiteur.hpp"
#include "messages.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tessel {

// Runs the page's calls off the window's thread. Commands that show a dialog
// each get a thread of their own, so the page may go on calling while a
// dialog is open; all the others run one after another, in call order, on a
// single command thread, so two writes never interleave. `repondre` is called
// exactly once per call, from the thread that ran it.
class Ordonnanceur {
 public:
  using Repondre = std::function<void(Reponse)>;

  explicit Ordonnanceur(const Repartiteur& repartiteur);
  ~Ordonnanceur();
  Ordonnanceur(const Ordonnanceur&) = delete;
  Ordonnanceur& operator=(const Ordonnanceur&) = delete;

  void soumettre(Appel appel, Repondre repondre);

  // Answers the calls not yet started with an error, waits for the running
  // ones, and refuses every later call. Whatever a running command waits for
  // must be released first, or this waits for ever.
  void arreter();

 private:
  struct Travail {
    Appel appel;
    Repondre repondre;
  };
  struct FilDialogue {
    std::thread fil;
    std::shared_ptr<std::atomic<bool>> fini;
  };

  void boucleCommandes();
  void executer(Travail& travail) const;
  void rangerDialoguesFinis();

  const Repartiteur& repartiteur_;
  std::mutex mutex_;
  std::condition_variable reveil_;
  std::deque<Travail> file_;
  bool arrete_ = false;
  std::vector<FilDialogue> dialogues_;
  std::thread filCommandes_;
};

}  // namespace tessel
