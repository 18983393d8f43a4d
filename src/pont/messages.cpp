/*
 * Translates between the bridge's JSON text and the program's types, `lireAppel` on the way in and
 * `enTexte` on the way out. Both report JSON failures as error text.
 */
#include "messages.hpp"

namespace tessel {

std::variant<Appel, std::string> lireAppel(std::string_view message) {
  // `false` turns parse exceptions off: malformed text gives a discarded value, tested next.
  const nlohmann::json lu = nlohmann::json::parse(message, nullptr, false);
  if (lu.is_discarded() || !lu.is_object()) return std::string("message du pont illisible : objet JSON attendu");
  const auto commande = lu.find("commande");
  if (commande == lu.end() || !commande->is_string()) {
    return std::string("message du pont illisible : nom de commande attendu");
  }
  const auto arguments = lu.find("arguments");
  // The arguments' type is not checked here; absent ones become JSON null.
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
