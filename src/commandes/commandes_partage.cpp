/*
 * Answers three commands on the conflict copies of the schedule file now open: list them, read
 * one, put one away. Each handler starts from copiesCourantes, which finds the current file and
 * lists its copies afresh, so nothing is kept between calls and no earlier listing is needed. The
 * two commands that take a name check it against that fresh listing before they act on the copy.
 * Failures travel as a Reponse, ready to be returned as they stand.
 */
#include "commandes/groupes.hpp"

#include "fichiers/conflits.hpp"
#include "fichiers/lecture.hpp"

#include <algorithm>

namespace tessel {
namespace {

// 20 × 1024 × 1024 bytes, the bound given to lireTexteBorne when a copy is read.
constexpr std::uintmax_t LIMITE_COPIE = 20'971'520;

nlohmann::ordered_json enJson(const CopieConflit& copie) {
  return {{"nom", copie.nom},
          {"service", copie.service},
          {"appareil", copie.appareil},
          {"taille", copie.taille},
          {"modifie", copie.modifie_ms}};
}

// The current file and its conflict copies, or the failure to answer.
struct Copies {
  std::optional<std::filesystem::path> planning;
  ListeCopiesConflit liste;
  // Once set, the handlers return it before they look at the list. A planning that is set does not
  // by itself mean success, since a failed listing leaves both filled.
  std::optional<Reponse> echec;
};

Copies copiesCourantes(Etat& etat) {
  Copies copies{fichierCourant(etat), {}, {}};
  if (!copies.planning) {
    copies.echec = Reponse::echec(Echec{"aucun_fichier_ouvert"});
    return copies;
  }
  copies.liste = listerCopiesConflit(*copies.planning);
  if (copies.liste.erreur) copies.echec = Reponse::echec(*copies.liste.erreur);
  return copies;
}

// Only a name the listing gives is read or moved, so that no argument reaches
// another file than a conflict copy of the current planning.
bool listee(const Copies& copies, const std::string& nom) {
  return std::any_of(copies.liste.copies.begin(), copies.liste.copies.end(),
                     [&](const CopieConflit& copie) { return copie.nom == nom; });
}

Reponse listerCopies(Etat& etat) {
  Copies copies = copiesCourantes(etat);
  if (copies.echec) return std::move(*copies.echec);
  // An explicit array, so that no copies gives [] where a default-constructed value would give
  // null.
  nlohmann::ordered_json liste = nlohmann::ordered_json::array();
  for (const CopieConflit& copie : copies.liste.copies) liste.push_back(enJson(copie));
  return Reponse::resultat(std::move(liste));
}

Reponse lireCopie(Etat& etat, const std::string& nom) {
  Copies copies = copiesCourantes(etat);
  if (copies.echec) return std::move(*copies.echec);
  // A copy that was listed earlier but is gone by now also ends here, with its name in the
  // failure.
  if (!listee(copies, nom)) return Reponse::echec(Echec{"copie_conflit_inconnue"}.avec("nom", nom));
  // A copy is a regular file of the folder: a link put there is not read.
  Lecture lecture = lireTexteBorne(copies.planning->parent_path() / nom, LIMITE_COPIE, Liens::refuses);
  if (!lecture.reussie) return Reponse::echec(std::move(lecture.erreur));
  return Reponse::resultat(std::move(lecture.contenu));
}

Reponse rangerCopie(Etat& etat, const std::string& nom) {
  Copies copies = copiesCourantes(etat);
  if (copies.echec) return std::move(*copies.echec);
  if (!listee(copies, nom)) return Reponse::echec(Echec{"copie_conflit_inconnue"}.avec("nom", nom));
  if (auto erreur = rangerCopieConflit(*copies.planning, nom)) return Reponse::echec(std::move(*erreur));
  return Reponse::resultat();
}

}  // namespace

void enregistrerCommandesPartage(Repartiteur& repartiteur, Etat& etat) {
  // The handlers hold etat by reference, so it must outlive every call the repartiteur makes to
  // them.
  repartiteur.ajouter("lister_copies_conflit", {{}, false, [&etat](const nlohmann::json&) { return listerCopies(etat); }});
  repartiteur.ajouter("lire_copie_conflit", {{{"nom", TypeArgument::texte}}, false, [&etat](const nlohmann::json& a) {
                        return lireCopie(etat, a.at("nom").get<std::string>());
                      }});
  repartiteur.ajouter("ranger_copie_conflit", {{{"nom", TypeArgument::texte}}, false, [&etat](const nlohmann::json& a) {
                        return rangerCopie(etat, a.at("nom").get<std::string>());
                      }});
}

}  // namespace tessel
