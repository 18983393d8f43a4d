/*
 * Stands in for the dialogs by recording what each one was asked and handing back answers queued
 * beforehand. The four path choosers only build a Demande and pass it to suivante, while the close
 * question keeps a queue and a record of its own. One mutex guards both pairs, so a thread may
 * queue answers while another asks. Answers are matched to dialogs by order alone and nothing here
 * waits for one, so an answer must be queued before its dialog is asked.
 */
#include "dialogues_scriptes.hpp"

namespace tessel {

void DialoguesScriptes::repondre(std::optional<std::filesystem::path> reponse) {
  std::lock_guard verrou(mutex_);
  reponses_.push_back(std::move(reponse));
}

std::vector<DialoguesScriptes::Demande> DialoguesScriptes::demandes() const {
  std::lock_guard verrou(mutex_);
  // The copy is made while the lock is held, so the caller can read it while further dialogs are
  // being recorded.
  return demandes_;
}

std::optional<std::filesystem::path> DialoguesScriptes::suivante(Demande demande) {
  std::lock_guard verrou(mutex_);
  // Recorded before the queue is looked at, so a dialog that finds no answer still shows in
  // demandes().
  demandes_.push_back(std::move(demande));
  if (reponses_.empty()) return std::nullopt;
  auto reponse = std::move(reponses_.front());
  reponses_.pop_front();
  return reponse;
}

std::optional<std::filesystem::path> DialoguesScriptes::choisirFichierAOuvrir(
    const TexteDialogue& dialogue, const std::optional<std::filesystem::path>& dossierDepart) {
  return suivante({Sorte::ouvrir, dialogue, {}, dossierDepart});
}

std::optional<std::filesystem::path> DialoguesScriptes::choisirFichierAEnregistrer(
    const TexteDialogue& dialogue, const std::string& nomPropose,
    const std::optional<std::filesystem::path>& dossierDepart) {
  return suivante({Sorte::enregistrer, dialogue, nomPropose, dossierDepart});
}

std::optional<std::filesystem::path> DialoguesScriptes::choisirDossier(
    const TextesDialogue& textes, const std::optional<std::filesystem::path>& dossierDepart) {
  return suivante({Sorte::dossier, {textes, {}}, {}, dossierDepart});
}

std::optional<std::filesystem::path> DialoguesScriptes::choisirImpression(const std::string& titre) {
  return suivante({Sorte::impression, {{titre, "", ""}, {}}, {}, std::nullopt});
}

void DialoguesScriptes::repondreFermeture(ChoixFermeture choix) {
  std::lock_guard verrou(mutex_);
  choixFermeture_.push_back(choix);
}

std::vector<TextesFermeture> DialoguesScriptes::questionsFermeture() const {
  std::lock_guard verrou(mutex_);
  return questionsFermeture_;
}

ChoixFermeture DialoguesScriptes::choisirFermeture(const TextesFermeture& textes) {
  std::lock_guard verrou(mutex_);
  questionsFermeture_.push_back(textes);
  if (choixFermeture_.empty()) return ChoixFermeture::annuler;
  const ChoixFermeture choix = choixFermeture_.front();
  choixFermeture_.pop_front();
  return choix;
}

}  // namespace tessel
