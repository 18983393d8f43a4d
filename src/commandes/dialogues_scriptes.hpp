#pragma once

#include "dialogues.hpp"

#include <deque>
#include <mutex>

namespace tessel {

// A chooser that answers from a script instead of a person: each dialog takes
// the next queued answer (a path, or std::nullopt for "cancelled"); an empty
// script cancels. Every request is recorded so tests can check what was asked.
// The print dialog takes its answer from the same queue: a path is the PDF
// file the print goes to.
class DialoguesScriptes final : public Dialogues {
 public:
  enum class Sorte { ouvrir, enregistrer, dossier, impression };

  struct Demande {
    Sorte sorte;
    TexteDialogue dialogue;  // no filter for a folder or a print
    std::string nomPropose;  // empty unless saving
    std::optional<std::filesystem::path> dossierDepart;
  };

  void repondre(std::optional<std::filesystem::path> reponse);
  std::vector<Demande> demandes() const;
  // The close question takes answers of its own queue; none is a cancel.
  void repondreFermeture(ChoixFermeture choix);
  std::vector<TextesFermeture> questionsFermeture() const;

  std::optional<std::filesystem::path> choisirFichierAOuvrir(
      const TexteDialogue& dialogue, const std::optional<std::filesystem::path>& dossierDepart) override;
  std::optional<std::filesystem::path> choisirFichierAEnregistrer(
      const TexteDialogue& dialogue, const std::string& nomPropose,
      const std::optional<std::filesystem::path>& dossierDepart) override;
  std::optional<std::filesystem::path> choisirDossier(
      const TextesDialogue& textes, const std::optional<std::filesystem::path>& dossierDepart) override;
  ChoixFermeture choisirFermeture(const TextesFermeture& textes) override;
  std::optional<std::filesystem::path> choisirImpression(const std::string& titre);

 private:
  std::optional<std::filesystem::path> suivante(Demande demande);

  mutable std::mutex mutex_;
  std::deque<std::optional<std::filesystem::path>> reponses_;
  std::vector<Demande> demandes_;
  std::deque<ChoixFermeture> choixFermeture_;
  std::vector<TextesFermeture> questionsFermeture_;
};

}  // namespace tessel
