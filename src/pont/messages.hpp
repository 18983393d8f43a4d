#pragma once

#include "commandes/reponse.hpp"

#include <nlohmann/json.hpp>
#include <optional>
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

// A planning, a page or a CSV text crosses the bridge as a text of its own,
// beside the message's JSON rather than inside it: escaping it and parsing
// it again on each side cost several times writing it to disk. The text is a
// call's argument "contenu", or the field "contenu" of an object result.
inline constexpr const char* CHAMP_CONTENU = "contenu";

// On the bridge's channel, a call's body and an answer's are a JSON text
// followed, when a text travels beside it, by a NUL and the text's UTF-8
// bytes: a JSON text holds no raw NUL, so the first one ends it.
inline constexpr char SEPARATEUR_CONTENU = '\0';

// Reads a call's body: its message (see `lireAppel`) and the text beside it,
// joined as the argument "contenu" (see `joindreContenu`).
std::variant<Appel, Echec> lireCorpsAppel(std::string corps);

// Puts the text sent beside the message (its UTF-8 bytes) back as the
// argument "contenu"; the failure when it is not UTF-8 or the arguments are
// not an object.
std::optional<Echec> joindreContenu(Appel& appel, std::string octets);

// A command's answer as the page receives it: the JSON text of the result, or
// the JSON text of the failure ({"code": …, "details": {…}}); and the text of
// an object result's "contenu", taken out of the JSON (where it is null,
// keeping its place among the keys) to travel beside it.
struct ReponseTexte {
  bool reussie;
  std::string texte;
  std::optional<std::string> contenu;
};

// A result that cannot be written as JSON (a text that is not UTF-8) becomes
// a failure rather than a lost answer.
ReponseTexte enTexte(const std::string& commande, Reponse reponse);

// The body of an answer on the bridge's channel (whether it is a result or a
// failure travels apart).
std::string corpsReponse(ReponseTexte reponse);

// The JSON text of a failure. A detail that is not UTF-8 (a system message in
// another encoding) has its invalid bytes replaced: a failure always arrives.
std::string texteEchec(const Echec& echec);

}  // namespace tessel
