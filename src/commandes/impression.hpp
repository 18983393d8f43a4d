#pragma once

#include "fichiers/echec.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace tessel {

// The printable part of a sheet, in points, in the orientation chosen.
struct FormatPage {
  double largeur = 0;
  double hauteur = 0;
};

// The paper a print starts on: A4, or the one the system's locale prefers.
enum class Papier { a4, systeme };

// What the print dialog answers: a printer and page (kept by the dialog's
// implementation for `imprimer`), or a PDF file to print to instead, which
// the command layer then hands to `versFichier`.
using ChoixImpression = std::variant<FormatPage, std::filesystem::path>;

// Printing the page as the web view shows it, as the command layer sees it.
// Each call comes from a worker thread; the implementation does its toolkit
// work on the window's thread and waits for it. The last choice made, by the
// dialog or by `versFichier`, is what `imprimer` prints to.
class Impression {
 public:
  virtual ~Impression() = default;

  // The print dialog, titled `titre`, on `papier` in landscape; std::nullopt
  // when the user cancels it.
  virtual std::optional<ChoixImpression> choisir(const std::string& titre, Papier papier) = 0;

  // Chooses a PDF file as the destination, without any dialog: `papier` in
  // landscape. std::nullopt once the window is gone.
  virtual std::optional<FormatPage> versFichier(const std::filesystem::path& pdf, Papier papier) = 0;

  // Prints the page as it stands to the last destination chosen, and returns
  // once the print has finished: why it failed, or std::nullopt.
  virtual std::optional<Echec> imprimer() = 0;
};

}  // namespace tessel
