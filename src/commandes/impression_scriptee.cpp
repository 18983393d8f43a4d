/*
 * Answers the print dialog from the script and forwards the rest to the wrapped Impression;
 * choisir sets no destination there, so versFichier must follow before imprimer.
 */
#include "impression_scriptee.hpp"

namespace tessel {

std::optional<ChoixImpression> ImpressionScriptee::choisir(const std::string& titre, Papier) {
  auto fichier = reponses_.choisirImpression(titre);
  if (!fichier) return std::nullopt;
  return ChoixImpression(std::move(*fichier));
}

std::optional<FormatPage> ImpressionScriptee::versFichier(const std::filesystem::path& pdf, Papier papier) {
  return reelle_.versFichier(pdf, papier);
}

std::optional<Echec> ImpressionScriptee::imprimer() { return reelle_.imprimer(); }

}  // namespace tessel
