/*
 * Converts between the bytes of the bridge and the calls and answers of the program. An incoming
 * body is cut at its first NUL, the JSON before it is measured for depth and then parsed, and the
 * text after it is put back among the arguments. An answer goes the other way: its "contenu" is
 * lifted out of the JSON, then appended behind a NUL. Malformed messages and results that cannot
 * be written come back as failures, not as exceptions.
 */
#include "messages.hpp"

#include "fichiers/utf8.hpp"

#include <algorithm>

namespace tessel {
namespace {

// The deepest nesting of arrays and objects in a JSON text, counted outside
// its strings, in one pass and without recursion: a text built to be deep
// is measured without being parsed.
std::size_t profondeur(std::string_view texte) {
  // For {"a":[1,"[["]} the result is 2: the brackets inside the string are not counted.
  std::size_t courante = 0;
  std::size_t maximale = 0;
  bool dansTexte = false;
  bool echappe = false;
  for (const char c : texte) {
    if (dansTexte) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and an escaped backslash does not escape what follows it.
      if (echappe) echappe = false;
      else if (c == '\\') echappe = true;
      else if (c == '"') dansTexte = false;
    } else if (c == '"') {
      dansTexte = true;
    } else if (c == '[' || c == '{') {
      maximale = std::max(maximale, ++courante);
    } else if ((c == ']' || c == '}') && courante > 0) {
      // The test above ignores a stray closing bracket at depth 0, which would wrap the unsigned
      // count.
      --courante;
    }
  }
  return maximale;
}

}  // namespace

std::variant<Appel, Echec> lireAppel(std::string_view message) {
  if (profondeur(message) > PROFONDEUR_MAXIMALE_APPEL) {
    return Echec{"message_trop_profond"}.avec("maximum", PROFONDEUR_MAXIMALE_APPEL);
  }
  // The last argument turns parse exceptions off: malformed text gives a discarded value, tested
  // next.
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
  // Absent arguments reach here as null and become an object that can hold the field; an array or
  // a number is refused below.
  if (appel.arguments.is_null()) appel.arguments = nlohmann::json::object();
  if (!appel.arguments.is_object()) return Echec{"arguments_invalides"}.avec("commande", appel.commande);
  // Replaces any "contenu" already present in the JSON.
  appel.arguments[CHAMP_CONTENU] = std::move(octets);
  return std::nullopt;
}

std::variant<Appel, Echec> lireCorpsAppel(std::string corps) {
  // Without a NUL, `fin` is npos: the whole body is the message and no "contenu" is added. A NUL
  // in last place adds an empty one.
  const std::size_t fin = corps.find(SEPARATEUR_CONTENU);
  std::variant<Appel, Echec> lu = lireAppel(std::string_view(corps).substr(0, fin));
  auto* appel = std::get_if<Appel>(&lu);
  if (appel == nullptr || fin == std::string::npos) return lu;
  // The text moved to the front in place: no second copy of it.
  corps.erase(0, fin + 1);
  if (auto echec = joindreContenu(*appel, std::move(corps))) return std::move(*echec);
  return lu;
}

std::string corpsReponse(ReponseTexte reponse) {
  if (!reponse.contenu) return std::move(reponse.texte);
  std::string corps;
  corps.reserve(reponse.texte.size() + 1 + reponse.contenu->size());
  corps.append(reponse.texte).push_back(SEPARATEUR_CONTENU);
  corps.append(*reponse.contenu);
  return corps;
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
      // Moved out before the field is set to null, which would destroy the text.
      contenu = std::move(champ->get_ref<std::string&>());
      *champ = nullptr;
      // dump() no longer sees this text, so its encoding has to be checked here.
      if (!estUtf8(*contenu)) return intransmissible("invalid UTF-8 in \"contenu\"");
    }
  }
  try {
    return {true, reponse.valeur.dump(), std::move(contenu)};
  } catch (const nlohmann::json::exception& e) {
    // dump() throws on a string that is not UTF-8.
    return intransmissible(e.what());
  }
}

}  // namespace tessel
