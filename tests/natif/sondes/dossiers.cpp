// Prints the folders the host derives from its environment, one a line: the
// configuration folder, then where the planning and export dialogs start;
// "(aucun)" for none. GLib reads the desktop's folders once per process, so
// the folder tests run this program afresh for each environment they try.
#include "fichiers/dossiers.hpp"

#include <iostream>

namespace {

void ecrire(const std::optional<std::filesystem::path>& dossier) {
  std::cout << (dossier ? dossier->native() : "(aucun)") << '\n';
}

}  // namespace

int main() {
  ecrire(tessel::dossierConfiguration());
  ecrire(tessel::dossierDeDepart(tessel::SorteDossier::plannings));
  ecrire(tessel::dossierDeDepart(tessel::SorteDossier::exports));
  return 0;
}
