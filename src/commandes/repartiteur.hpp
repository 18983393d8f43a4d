#pragma once

#include "reponse.hpp"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessel {

enum class TypeArgument { texte, booleen, tableau };

struct Parametre {
  std::string nom;
  TypeArgument type;
};

struct Commande {
  // Checked by the dispatcher before the handler runs, so a handler may read
  // its arguments without further checks. Extra keys are ignored.
  std::vector<Parametre> parametres;
  // A command that shows a dialog or waits for a print runs on a thread of its
  // own; the others run one after another, in call order, on the host's
  // command thread.
  bool avecDialogue = false;
  std::function<Reponse(const nlohmann::json& arguments)> executer;
};

// "argument_invalide": `argument` of `commande` is not `attendu` ("texte",
// "booleen", "tableau", or a command's own word for a finer shape).
Echec argumentInvalide(const std::string& commande, const std::string& argument, const std::string& attendu);

// Table of the native commands: every call gets exactly one answer, including
// an unknown command, bad arguments and a handler that throws.
class Repartiteur {
 public:
  void ajouter(std::string nom, Commande commande);
  // The answer, its follow-up (`Reponse::ensuite`) already run.
  Reponse appeler(const std::string& nom, const nlohmann::json& arguments) const;
  // The answer with its follow-up still to run, for a caller that sends the
  // answer first.
  Reponse executer(const std::string& nom, const nlohmann::json& arguments) const;
  bool existe(const std::string& nom) const;
  bool avecDialogue(const std::string& nom) const;

 private:
  std::map<std::string, Commande, std::less<>> commandes_;
};

}  // namespace tessel
