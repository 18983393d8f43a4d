#pragma once

#include <nlohmann/json.hpp>
#include <functional>
#include <string>
#include <utility>

namespace tessel {

// What a command answers: its JSON result, or the French text shown to the user.
// Expected failures travel as values; an exception means a programming fault.
struct Reponse {
  bool reussie = true;
  nlohmann::ordered_json valeur;  // the result, when reussie; keys keep their order
  std::string erreur;     // the error text, otherwise
  // Work the answer does not wait for, run right after it is sent by the
  // thread that ran the command, before that thread's next command; it may
  // use the call's arguments, which live until it has run. It must not throw.
  std::function<void()> ensuite;

  static Reponse resultat(nlohmann::ordered_json valeur = nullptr) { return {true, std::move(valeur), {}, {}}; }
  static Reponse echec(std::string texte) { return {false, nullptr, std::move(texte), {}}; }
};

}  // namespace tessel
