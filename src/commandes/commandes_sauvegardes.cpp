/*
 * Answers three commands on the backups of the schedule file now open: list them, read one, and
 * have one made ahead of a restore. Each handler asks for the current file first and fails with
 * aucun_fichier_ouvert when there is none. Reading lists the backups again instead of relying on
 * an earlier answer, so the handlers share nothing but etat.
 */
#include "commandes/groupes.hpp"

#include "fichiers/lecture.hpp"
#include "fichiers/sauvegardes.hpp"

#include <algorithm>
#include <optional>

namespace tessel {
namespace {

// 20 × 1024 × 1024 bytes. listerSauvegardes does not filter on it, so a backup can appear in the
// list and still fail to be read.
constexpr std::uintmax_t limiteCopieLue = 20'971'520;

// The kind goes out as the name nomSorte gives it, not as its raw value.
nlohmann::ordered_json enJson(const Sauvegarde& copie) {
  return {{"nom", copie.nom}, {"sorte", nomSorte(copie.sorte)}, {"quand", copie.quand}, {"taille", copie.taille}};
}

Reponse listerSauvegardes(Etat& etat) {
  const auto planning = fichierCourant(etat);
  if (!planning) return Reponse::echec(Echec{"aucun_fichier_ouvert"});
  const ListeCopies liste = listerCopies(*planning);
  if (liste.erreur) return Reponse::echec(*liste.erreur);
  // Created as an array so that a schedule without backups answers [] and not null.
  nlohmann::ordered_json copies = nlohmann::ordered_json::array();
  for (const Sauvegarde& copie : liste.copies) copies.push_back(enJson(copie));
  return Reponse::resultat(std::move(copies));
}

Reponse lireSauvegarde(Etat& etat, const std::string& nom) {
  const auto planning = fichierCourant(etat);
  if (!planning) return Reponse::echec(Echec{"aucun_fichier_ouvert"});
  const ListeCopies liste = listerCopies(*planning);
  if (liste.erreur) return Reponse::echec(*liste.erreur);
  // Only a name the listing accepts is read, so no argument can reach a file
  // outside the backup folder.
  const bool connue = std::any_of(liste.copies.begin(), liste.copies.end(),
                                  [&](const Sauvegarde& copie) { return copie.nom == nom; });
  // Tells a name that is not in the listing apart from a listed copy whose reading fails, which
  // returns the reader's own error below.
  if (!connue) return Reponse::echec(Echec{"sauvegarde_inconnue"}.avec("nom", nom));
  // A copy is a regular file of the folder: a link put there is not read.
  Lecture lecture = lireTexteBorne(dossierSauvegardes(*planning) / nom, limiteCopieLue, Liens::refuses);
  if (!lecture.reussie) return Reponse::echec(std::move(lecture.erreur));
  return Reponse::resultat(std::move(lecture.contenu));
}

// The timestamp comes from the caller and is handed on as received. Success carries no value, so a
// caller that wants the new copy's name has to list again.
Reponse copierAvantRestauration(Etat& etat, const std::string& horodatage) {
  const auto planning = fichierCourant(etat);
  if (!planning) return Reponse::echec(Echec{"aucun_fichier_ouvert"});
  if (auto erreur = copieAvantRestauration(*planning, horodatage)) return Reponse::echec(std::move(*erreur));
  return Reponse::resultat();
}

}  // namespace

// The lambdas capture etat by reference: it has to live as long as the repartiteur can call them.
void enregistrerCommandesSauvegardes(Repartiteur& repartiteur, Etat& etat) {
  repartiteur.ajouter("lister_sauvegardes", {{}, false, [&etat](const nlohmann::json&) {
                        return listerSauvegardes(etat);
                      }});
  repartiteur.ajouter("lire_sauvegarde", {{{"nom", TypeArgument::texte}}, false,
                                          [&etat](const nlohmann::json& arguments) {
                                            return lireSauvegarde(etat, arguments.at("nom").get<std::string>());
                                          }});
  repartiteur.ajouter("copie_avant_restauration",
                      {{{"horodatage", TypeArgument::texte}}, false, [&etat](const nlohmann::json& arguments) {
                         return copierAvantRestauration(etat, arguments.at("horodatage").get<std::string>());
                       }});
}

}  // namespace tessel
