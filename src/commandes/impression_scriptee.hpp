#pragma once

#include "dialogues_scriptes.hpp"
#include "impression.hpp"

namespace tessel {

// Printing under --automation: the print dialog is answered from the script
// of the file dialogs, a path being the PDF file to print to and no answer a
// cancel; the printing itself is the application's.
class ImpressionScriptee final : public Impression {
 public:
  ImpressionScriptee(Impression& reelle, DialoguesScriptes& reponses) : reelle_(reelle), reponses_(reponses) {}

  std::optional<ChoixImpression> choisir(const std::string& titre, Papier papier) override;
  std::optional<FormatPage> versFichier(const std::filesystem::path& pdf, Papier papier) override;
  std::optional<Echec> imprimer() override;

 private:
  Impression& reelle_;
  DialoguesScriptes& reponses_;
};

}  // namespace tessel
