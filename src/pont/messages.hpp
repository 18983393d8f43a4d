#pragma once

#include "commandes/reponse.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace tessel {

// One call of the page: the command's name and its arguments as sent.
struct Appel {
  std::string commande;
  nlohmann::json arguments;
};

// No command takes arguments nested deeper than a few levels (the envelope
// itself is one): a deeper message is refused at once, before any parsing.
inline constexpr std::size_t PROFONDEUR_MAXIMALE_APPEL = 32;

// Reads the JSON text of a bridge message {"commande": …, "arguments": …};
// an absent "arguments" means none. The failure when the message is not such
// an object.
std::variant<Appel, Echec> lireAppel(std::string_view message);

// A command's answer as the page receives it: the JSON text of the result, or
// the JSON text of the failure ({"code": …, "details": {…}}).
struct ReponseTexte {
  bool reussie;
  std::string texte;
};

// A result that cannot be written as JSON (a text that is not UTF-8) becomes
// a failure rather than a lost answer.
ReponseTexte enTexte(const std::string& commande, const Reponse& reponse);

// The JSON text of a failure. A detail that is not UTF-8 (a system message in
// another encoding) has its invalid bytes replaced: a failure always arrives.
std::string texteEchec(const Echec& echec);

}  // namespace tessel
