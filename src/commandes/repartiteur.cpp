/*
 * Looks a command up by name, checks its JSON arguments against the declared parameters and runs
 * its handler, turning each refusal on the way into a failed Reponse. executer does this work and
 * leaves the follow-up in the answer; appeler wraps it and runs the follow-up as well. The table
 * has no lock, so registration must be over before calls come from several threads.
 */
#include "repartiteur.hpp"

#include "fichiers/utf8.hpp"

#include <exception>
#include <utility>

namespace tessel {
namespace {

bool aLeType(const nlohmann::json& valeur, TypeArgument type) {
  switch (type) {
    case TypeArgument::texte: return valeur.is_string();
    case TypeArgument::booleen: return valeur.is_boolean();
    case TypeArgument::tableau: return valeur.is_array();
  }
  return false;
}

// The expected type as the failure names it, for the page to word.
const char* nomDuType(TypeArgument type) {
  switch (type) {
    case TypeArgument::texte: return "texte";
    case TypeArgument::booleen: return "booleen";
    case TypeArgument::tableau: return "tableau";
  }
  return "?";
}

}  // namespace

Echec argumentInvalide(const std::string& commande, const std::string& argument, const std::string& attendu) {
  return Echec{"argument_invalide"}.avec("commande", commande).avec("argument", argument).avec("attendu", attendu);
}

void Repartiteur::ajouter(std::string nom, Commande commande) {
  // Registering a name again replaces the earlier command.
  commandes_.insert_or_assign(std::move(nom), std::move(commande));
}

bool Repartiteur::existe(const std::string& nom) const { return commandes_.contains(nom); }

bool Repartiteur::avecDialogue(const std::string& nom) const {
  const auto trouvee = commandes_.find(nom);
  return trouvee != commandes_.end() && trouvee->second.avecDialogue;
}

Reponse Repartiteur::appeler(const std::string& nom, const nlohmann::json& arguments) const {
  Reponse reponse = executer(nom, arguments);
  // The exchange empties the field before the call, so the returned answer holds no follow-up that
  // could run twice.
  if (reponse.ensuite) std::exchange(reponse.ensuite, nullptr)();
  return reponse;
}

Reponse Repartiteur::executer(const std::string& nom, const nlohmann::json& arguments) const {
  const auto trouvee = commandes_.find(nom);
  if (trouvee == commandes_.end()) return Reponse::echec(Echec{"commande_inconnue"}.avec("commande", nom));
  const Commande& commande = trouvee->second;

  // A call without arguments may arrive as null; it means "no arguments".
  static const nlohmann::json aucun = nlohmann::json::object();
  // Binds to the caller's object or to the static one without a copy, so a follow-up that refers
  // to the arguments can still do so after this function returns.
  const nlohmann::json& args = arguments.is_null() ? aucun : arguments;
  if (!args.is_object()) return Reponse::echec(Echec{"arguments_invalides"}.avec("commande", nom));

  // Stops at the first fault in declared order. A key present with a null value counts as a wrong
  // type, not as missing.
  for (const Parametre& parametre : commande.parametres) {
    const auto valeur = args.find(parametre.nom);
    if (valeur == args.end()) {
      return Reponse::echec(Echec{"argument_manquant"}.avec("commande", nom).avec("argument", parametre.nom));
    }
    if (!aLeType(*valeur, parametre.type)) return Reponse::echec(argumentInvalide(nom, parametre.nom, nomDuType(parametre.type)));
  }
  try {
    return commande.executer(args);
  } catch (const std::exception& e) {
    // The JSON library by default throws when it serialises a string that is not UTF-8, and what()
    // promises no encoding.
    return Reponse::echec(Echec{"erreur_interne"}.avec("commande", nom).avec("erreur", versUtf8(e.what())));
  }
}

}  // namespace tessel
