/*
 * Runs submitted calls away from the submitting thread: ordinary ones in order on a single command
 * thread, those with a dialog each on its own thread, so that an open dialog does not hold up the
 * queue. One mutex guards the queue, the dialog threads and the stop flag, and is released while a
 * command runs.
 */
#include "ordonnanceur.hpp"

#include <utility>

namespace tessel {
namespace {

Reponse refusFermeture(const std::string& commande) {
  return Reponse::echec(Echec{"fermeture_en_cours"}.avec("commande", commande));
}

}  // namespace

Ordonnanceur::Ordonnanceur(const Repartiteur& repartiteur)
    : repartiteur_(repartiteur), filCommandes_([this] { boucleCommandes(); }) {}

Ordonnanceur::~Ordonnanceur() { arreter(); }

void Ordonnanceur::executer(Travail& travail) const {
  Reponse reponse = repartiteur_.executer(travail.appel.commande, travail.appel.arguments);
  // Taken out before the answer is moved away, and run only once `repondre` has returned.
  std::function<void()> ensuite = std::exchange(reponse.ensuite, nullptr);
  travail.repondre(std::move(reponse));
  if (ensuite) ensuite();
}

void Ordonnanceur::soumettre(Appel appel, Repondre repondre) {
  std::unique_lock garde(mutex_);
  if (arrete_) {
    // Unlocked first, so that `repondre` does not run with the mutex held.
    garde.unlock();
    repondre(refusFermeture(appel.commande));
    return;
  }
  if (repartiteur_.avecDialogue(appel.commande)) {
    rangerDialoguesFinis();
    auto fini = std::make_shared<std::atomic<bool>>(false);
    dialogues_.push_back({std::thread([this, fini, travail = Travail{std::move(appel), std::move(repondre)}]() mutable {
                            executer(travail);
                            fini->store(true);
                          }),
                          fini});
    return;
  }
  file_.push_back({std::move(appel), std::move(repondre)});
  reveil_.notify_one();
}

// Joins the dialog threads that have ended, so that a long session does not
// accumulate them; called with the mutex held.
void Ordonnanceur::rangerDialoguesFinis() {
  std::erase_if(dialogues_, [](FilDialogue& d) {
    // The flag is set after the command has run, so the join below is brief.
    if (!d.fini->load()) return false;
    d.fil.join();
    return true;
  });
}

void Ordonnanceur::boucleCommandes() {
  std::unique_lock garde(mutex_);
  while (true) {
    reveil_.wait(garde, [this] { return arrete_ || !file_.empty(); });
    // Stopping wins over waiting work: `arreter` has already taken the queue.
    if (arrete_) return;
    Travail travail = std::move(file_.front());
    file_.pop_front();
    garde.unlock();
    executer(travail);
    garde.lock();
  }
}

// The threads are joined without the mutex, which the command thread needs to leave its loop. Must
// not be called from one of those threads, which cannot join itself.
void Ordonnanceur::arreter() {
  std::deque<Travail> nonCommences;
  std::vector<FilDialogue> dialogues;
  {
    std::lock_guard garde(mutex_);
    if (arrete_) return;
    arrete_ = true;
    nonCommences.swap(file_);
    dialogues.swap(dialogues_);
  }
  reveil_.notify_all();
  for (Travail& travail : nonCommences) travail.repondre(refusFermeture(travail.appel.commande));
  filCommandes_.join();
  for (FilDialogue& d : dialogues) d.fil.join();
}

}  // namespace tessel
