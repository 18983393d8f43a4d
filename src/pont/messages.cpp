#include "messages.hpp"

#include "fichiers/utf8.hpp"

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

std::optional<Echec> joindreContenu(Appel& appel, std::string octets) {
  if (!estUtf8(octets)) return Echec{"message_illisible"}.avec("attendu", "texte");
  if (appel.arguments.is_null()) appel.arguments = nlohmann::json::object();
  if (!appel.arguments.is_object()) return Echec{"arguments_invalides"}.avec("commande", appel.commande);
  appel.arguments[CHAMP_CONTENU] = std::move(octets);
  return std::nullopt;
}

ReponseTexte enTexte(const std::string& commande, Reponse reponse) {
  if (!reponse.reussie) return {false, texteEchec(reponse.erreur), std::nullopt};
  const auto intransmissible = [&commande](const std::string& erreur) {
    return ReponseTexte{false, texteEchec(Echec{"reponse_intransmissible"}.avec("commande", commande).avec("erreur", erreur)),
                        std::nullopt};
  };
  std::optional<std::string> contenu;
  if (reponse.valeur.is_object()) {
    const auto champ = reponse.valeur.find(CHAMP_CONTENU);
    if (champ != reponse.valeur.end() && champ->is_string()) {
      contenu = std::move(champ->get_ref<std::string&>());
      *champ = nullptr;
      if (!estUtf8(*contenu)) return intransmissible("invalid UTF-8 in \"contenu\"");
    }
  }
  try {
    return {true, reponse.valeur.dump(), std::move(contenu)};
  } catch (const nlohmann::json::exception& e) {
    return intransmissible(e.what());
  }
}

}  // namespace tessel
