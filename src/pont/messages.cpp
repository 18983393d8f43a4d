#include "messages.hpp"

#include "fichiers/utf8.hpp"

namespace tessel {

std::variant<Appel, std::string> lireAppel(std::string_view message) {
  const nlohmann::json lu = nlohmann::json::parse(message, nullptr, false);
  if (lu.is_discarded() || !lu.is_object()) return std::string("message du pont illisible : objet JSON attendu");
  const auto commande = lu.find("commande");
  if (commande == lu.end() || !commande->is_string()) {
    return std::string("message du pont illisible : nom de commande attendu");
  }
  const auto arguments = lu.find("arguments");
  return Appel{commande->get<std::string>(), arguments == lu.end() ? nlohmann::json() : *arguments};
}

std::optional<std::string> joindreContenu(Appel& appel, std::string octets) {
  if (!estUtf8(octets)) return std::string("message du pont illisible : contenu qui n'est pas du texte UTF-8");
  if (appel.arguments.is_null()) appel.arguments = nlohmann::json::object();
  if (!appel.arguments.is_object()) return std::string("message du pont illisible : arguments nommés attendus");
  appel.arguments[CHAMP_CONTENU] = std::move(octets);
  return std::nullopt;
}

ReponseTexte enTexte(const std::string& commande, Reponse reponse) {
  if (!reponse.reussie) return {false, std::move(reponse.erreur), std::nullopt};
  const std::string impossible = commande + " : réponse impossible à transmettre (";
  std::optional<std::string> contenu;
  if (reponse.valeur.is_object()) {
    const auto champ = reponse.valeur.find(CHAMP_CONTENU);
    if (champ != reponse.valeur.end() && champ->is_string()) {
      contenu = std::move(champ->get_ref<std::string&>());
      *champ = nullptr;
      if (!estUtf8(*contenu)) return {false, impossible + "contenu qui n'est pas du texte UTF-8)", std::nullopt};
    }
  }
  try {
    return {true, reponse.valeur.dump(), std::move(contenu)};
  } catch (const nlohmann::json::exception& e) {
    return {false, impossible + e.what() + ")", std::nullopt};
  }
}

}  // namespace tessel
