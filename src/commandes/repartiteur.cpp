#include "repartiteur.hpp"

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

const char* nomDuType(TypeArgument type) {
  switch (type) {
    case TypeArgument::texte: return "un texte";
    case TypeArgument::booleen: return "un booléen";
    case TypeArgument::tableau: return "un tableau";
  }
  return "?";
}

}  // namespace

void Repartiteur::ajouter(std::string nom, Commande commande) {
  commandes_.insert_or_assign(std::move(nom), std::move(commande));
}

bool Repartiteur::existe(const std::string& nom) const { return commandes_.contains(nom); }

bool Repartiteur::avecDialogue(const std::string& nom) const {
  const auto trouvee = commandes_.find(nom);
  return trouvee != commandes_.end() && trouvee->second.avecDialogue;
}

Reponse Repartiteur::appeler(const std::string& nom, const nlohmann::json& arguments) const {
  Reponse reponse = executer(nom, arguments);
  if (reponse.ensuite) std::exchange(reponse.ensuite, nullptr)();
  return reponse;
}

Reponse Repartiteur::executer(const std::string& nom, const nlohmann::json& arguments) const {
  const auto trouvee = commandes_.find(nom);
  if (trouvee == commandes_.end()) return Reponse::echec("commande inconnue : « " + nom + " »");
  const Commande& commande = trouvee->second;

  // A call without arguments may arrive as null; it means "no arguments".
  static const nlohmann::json aucun = nlohmann::json::object();
  const nlohmann::json& args = arguments.is_null() ? aucun : arguments;
  if (!args.is_object()) return Reponse::echec(nom + " : les arguments doivent former un objet JSON");

  for (const Parametre& parametre : commande.parametres) {
    const auto valeur = args.find(parametre.nom);
    if (valeur == args.end()) return Reponse::echec(nom + " : argument « " + parametre.nom + " » manquant");
    if (!aLeType(*valeur, parametre.type)) {
      return Reponse::echec(nom + " : l'argument « " + parametre.nom + " » doit être " + nomDuType(parametre.type));
    }
  }
  try {
    return commande.executer(args);
  } catch (const std::exception& e) {
    return Reponse::echec(nom + " : erreur interne (" + e.what() + ")");
  }
}

}  // namespace tessel
