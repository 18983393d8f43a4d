#include "messages.hpp"

namespace tessel {

std::variant<Appel, Echec> lireAppel(std::string_view message) {
  const nlohmann::json lu = nlohmann::json::parse(message, nullptr, false);
  if (lu.is_discarded() || !lu.is_object()) return Echec{"message_illisible"}.avec("attendu", "objet");
  const auto commande = lu.find("commande");
  if (commande == lu.end() || !commande->is_string()) return Echec{"message_illisible"}.avec("attendu", "commande");
  const auto arguments = lu.find("arguments");
  return Appel{commande->get<std::string>(), arguments == lu.end() ? nlohmann::json() : *arguments};
}

std::string texteEchec(const Echec& echec) {
  return echec.enJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ReponseTexte enTexte(const std::string& commande, const Reponse& reponse) {
  if (!reponse.reussie) return {false, texteEchec(reponse.erreur)};
  try {
    return {true, reponse.valeur.dump()};
  } catch (const nlohmann::json::exception& e) {
    return {false, texteEchec(Echec{"reponse_intransmissible"}.avec("commande", commande).avec("erreur", e.what()))};
  }
}

}  // namespace tessel
