#include "messages.hpp"

#include <algorithm>

namespace tessel {
namespace {

// The deepest nesting of arrays and objects in a JSON text, counted outside
// its strings, in one pass and without recursion: a text built to be deep
// is measured without being parsed.
std::size_t profondeur(std::string_view texte) {
  std::size_t courante = 0;
  std::size_t maximale = 0;
  bool dansTexte = false;
  bool echappe = false;
  for (const char c : texte) {
    if (dansTexte) {
      if (echappe) echappe = false;
      else if (c == '\\') echappe = true;
      else if (c == '"') dansTexte = false;
    } else if (c == '"') {
      dansTexte = true;
    } else if (c == '[' || c == '{') {
      maximale = std::max(maximale, ++courante);
    } else if ((c == ']' || c == '}') && courante > 0) {
      --courante;
    }
  }
  return maximale;
}

}  // namespace

std::variant<Appel, std::string> lireAppel(std::string_view message) {
  if (profondeur(message) > PROFONDEUR_MAXIMALE_APPEL) {
    return std::string("message du pont refusé : plus de ") + std::to_string(PROFONDEUR_MAXIMALE_APPEL) +
           " niveaux de tableaux et d'objets imbriqués";
  }
  const nlohmann::json lu = nlohmann::json::parse(message, nullptr, false);
  if (lu.is_discarded() || !lu.is_object()) return std::string("message du pont illisible : objet JSON attendu");
  const auto commande = lu.find("commande");
  if (commande == lu.end() || !commande->is_string()) {
    return std::string("message du pont illisible : nom de commande attendu");
  }
  const auto arguments = lu.find("arguments");
  return Appel{commande->get<std::string>(), arguments == lu.end() ? nlohmann::json() : *arguments};
}

ReponseTexte enTexte(const std::string& commande, const Reponse& reponse) {
  if (!reponse.reussie) return {false, reponse.erreur};
  try {
    return {true, reponse.valeur.dump()};
  } catch (const nlohmann::json::exception& e) {
    return {false, commande + " : réponse impossible à transmettre (" + e.what() + ")"};
  }
}

}  // namespace tessel
