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
// an absent "arguments" means none. The error text when the message is not
// such an object.
std::variant<Appel, std::string> lireAppel(std::string_view message);

// A command's answer as the page receives it: the JSON text of the result, or
// the error text.
struct ReponseTexte {
  bool reussie;
  std::string texte;
};

// A result that cannot be written as JSON (a text that is not UTF-8) becomes
// an error rather than a lost answer.
ReponseTexte enTexte(const std::string& commande, const Reponse& reponse);

}  // namespace tessel
