#pragma once

#include "fichiers/echec.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace tessel {

// What a command answers: its JSON result, or the failure the page words for
// the user. Expected failures travel as values; an exception means a
// programming fault.
struct Reponse {
  bool reussie = true;
  nlohmann::ordered_json valeur;  // the result, when reussie; keys keep their order
  Echec erreur;                   // the failure, otherwise

  static Reponse resultat(nlohmann::ordered_json valeur = nullptr) { return {true, std::move(valeur), {}}; }
  static Reponse echec(Echec echec) { return {false, nullptr, std::move(echec)}; }
};

}  // namespace tessel
