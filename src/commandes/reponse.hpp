#pragma once

#include "fichiers/echec.hpp"

#include <nlohmann/json.hpp>
#include <functional>
#include <utility>

namespace tessel {

// What a command answers: its JSON result, or the failure the page words for
// the user. Expected failures travel as values; an exception means a
// programming fault.
struct Reponse {
  bool reussie = true;
  nlohmann::ordered_json valeur;  // the result, when reussie; keys keep their order
  Echec erreur;                   // the failure, otherwise
  // Work the answer does not wait for, run right after it is sent by the
  // thread that ran the command, before that thread's next command; it may
  // use the call's arguments, which live until it has run. It must not throw.
  std::function<void()> ensuite;

  static Reponse resultat(nlohmann::ordered_json valeur = nullptr) { return {true, std::move(valeur), {}, {}}; }
  static Reponse echec(Echec echec) { return {false, nullptr, std::move(echec), {}}; }
};

}  // namespace tessel
