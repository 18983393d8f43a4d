#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

struct FiltreFichiers {
  std::string nom;                       // "Plannings Tessel' (*.tessel)"
  std::vector<std::string> extensions;   // without the dot: {"tessel"}
};

// A file dialog's title and the labels of its two buttons, in the
// interface's language; "_" marks a button's access key ("_Ouvrir").
struct TextesDialogue {
  std::string titre, valider, annuler;
};

// A file dialog's words and the filter it offers (no extension: no filter,
// as for a folder).
struct TexteDialogue {
  TextesDialogue textes;
  FiltreFichiers filtre;
};

// The texts of the question asked before a window closes on work that is not
// saved, in the interface's language (the page writes them).
struct TextesFermeture {
  std::string titre, message, detail;
  std::string enregistrer, fermer, annuler;  // the three buttons
};

// The answer: save (as) first, close without saving, or stay open.
enum class ChoixFermeture { enregistrer, fermer, annuler };

// The file dialogs as the command layer sees them. Each call comes from a
// worker thread and blocks until the user answers; std::nullopt means the user
// closed the dialog without choosing. GTK's native chooser implements it in the
// application, a scripted chooser in tests.
class Dialogues {
 public:
  virtual ~Dialogues() = default;

  virtual std::optional<std::filesystem::path> choisirFichierAOuvrir(
      const TexteDialogue& dialogue, const std::optional<std::filesystem::path>& dossierDepart) = 0;

  // The dialog itself confirms overwriting an existing file.
  virtual std::optional<std::filesystem::path> choisirFichierAEnregistrer(
      const TexteDialogue& dialogue, const std::string& nomPropose,
      const std::optional<std::filesystem::path>& dossierDepart) = 0;

  virtual std::optional<std::filesystem::path> choisirDossier(
      const TextesDialogue& textes, const std::optional<std::filesystem::path>& dossierDepart) = 0;

  // Modal to the window; closing the dialog otherwise is a cancel.
  virtual ChoixFermeture choisirFermeture(const TextesFermeture& textes) = 0;
};

}  // namespace tessel
