#pragma once

#include "dialogues.hpp"
#include "langue.hpp"

namespace tessel {

// The file dialogs the commands show.
enum class SorteDialogue {
  ouvrir_planning,
  enregistrer_planning,
  exporter_html,
  exporter_pages,
  exporter_csv,
  importer_csv,
  exporter_pdf,
};

// A dialog's words in the interface's language, and the filter it offers.
TexteDialogue texteDialogue(SorteDialogue sorte, Langue langue);

}  // namespace tessel
