#include "groupes.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/sauvegardes.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/verrous.hpp"

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_PLANNING = 20971520;
constexpr const char* REFUS_TAILLE = "planning trop volumineux (plus de 20 Mo)";
constexpr const char* NOM_MEMOIRE = "dernier_fichier.txt";

const FiltreFichiers FILTRE_PLANNINGS{"Planning Tessel'", {"tessel"}};

// Best effort, like the locks: a start without the last planning is no loss.
void memoriserDernierFichier(const std::filesystem::path& planning) { ecrireMemoire(NOM_MEMOIRE, planning); }

// Makes `planning` the current file: releases the previous lock, takes the
// new one and remembers it. The caller holds the process mutex, so the current
// file and its lock change together.
void adopter(Etat& etat, const std::filesystem::path& planning) {
  if (etat.fichier_courant) libererVerrou(*etat.fichier_courant);
  prendreVerrou(planning);
  memoriserDernierFichier(planning);
  etat.fichier_courant = planning;
}

// Reads `planning` for an opening and makes it the pending one.
Reponse preparerOuverture(Etat& etat, const std::filesystem::path& planning) {
  Lecture lecture = lireTexteBorne(planning, LIMITE_PLANNING);
  if (!lecture.reussie) return Reponse::echec(lecture.erreur);
  const auto verrou = inspecterVerrou(planning);
  nlohmann::ordered_json ouverture = {
      {"nom", nomDeFichier(planning)},
      {"contenu", std::move(lecture.contenu)},
      {"verrou", verrou ? nlohmann::ordered_json(*verrou) : nlohmann::ordered_json(nullptr)},
  };
  {
    std::lock_guard garde(etat.mutex);
    etat.ouverture_en_attente = planning;
  }
  return Reponse::resultat(std::move(ouverture));
}

Reponse ouvrir(Etat& etat, Dialogues& dialogues) {
  const auto choisi =
      dialogues.choisirFichierAOuvrir("Ouvrir un planning", FILTRE_PLANNINGS, dossierDeDepart(SorteDossier::plannings));
  if (!choisi) return Reponse::resultat();
  return preparerOuverture(etat, *choisi);
}

Reponse rouvrirDernier(Etat& etat) {
  const auto memoire = lireMemoire(NOM_MEMOIRE);
  if (!memoire) return Reponse::resultat();
  const std::string_view texte = *memoire;
  // A NUL byte would cut the path short at every system call, and the lock
  // and temporary files named after it would then be the planning itself.
  if (texte.empty() || texte.find('\0') != std::string_view::npos) return Reponse::resultat();
  const std::filesystem::path dernier{std::string(texte)};
  if (!estFichierOrdinaire(dernier)) return Reponse::resultat();
  return preparerOuverture(etat, dernier);
}

Reponse confirmerOuverture(Etat& etat, bool demonstration) {
  std::lock_guard garde(etat.mutex);
  if (!etat.ouverture_en_attente) return Reponse::echec("aucune ouverture en cours");
  const std::filesystem::path planning = std::move(*etat.ouverture_en_attente);
  etat.ouverture_en_attente.reset();
  memoriserDossier(SorteDossier::plannings, planning);
  if (demonstration) {
    // Nothing is ever written to a demonstration file: neither locked nor
    // remembered, and no current file.
    if (etat.fichier_courant) libererVerrou(*etat.fichier_courant);
    etat.fichier_courant.reset();
  } else {
    adopter(etat, planning);
  }
  return Reponse::resultat();
}

Reponse enregistrer(Etat& etat, const std::string& contenu, const std::string& horodatage) {
  if (contenu.size() > LIMITE_PLANNING) return Reponse::echec(REFUS_TAILLE);
  const auto planning = fichierCourant(etat);
  if (!planning) return Reponse::echec("aucun fichier ouvert : utilisez « Enregistrer sous… »");
  if (!estHorodatageHeure(horodatage)) return Reponse::echec("copie de sauvegarde impossible : horodatage invalide");
  // The copies skip a planning that is gone from the disk, but a planning
  // whose state cannot be read stops the save: overwriting it without its
  // copies would lose the only record of the previous content.
  if (auto erreur = copiesAvantEnregistrement(*planning, horodatage)) {
    return Reponse::echec("copie de sauvegarde impossible : " + *erreur);
  }
  if (auto erreur = ecrireAtomiquement(*planning, contenu)) return Reponse::echec("enregistrement impossible : " + *erreur);
  return Reponse::resultat(nomDeFichier(*planning));
}

Reponse enregistrerSous(Etat& etat, Dialogues& dialogues, const std::string& contenu, const std::string& nomPropose) {
  if (contenu.size() > LIMITE_PLANNING) return Reponse::echec(REFUS_TAILLE);
  const auto choisi = dialogues.choisirFichierAEnregistrer("Enregistrer le planning", FILTRE_PLANNINGS,
                                                           nettoyerNomFichier(nomPropose) + ".tessel",
                                                           dossierDeDepart(SorteDossier::plannings));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path planning = avecExtension(*choisi, {"tessel"});
  // The dialog confirmed replacing the name the user chose, not the one the
  // extension rule made of it: never replace that other file unasked.
  struct stat infos {};
  if (planning != *choisi && systeme().etatLien(planning.c_str(), &infos) == 0) {
    return Reponse::echec("enregistrement impossible : le fichier « " + nomDeFichier(planning) +
                          " » existe déjà ; choisissez ce nom dans la fenêtre d'enregistrement pour le remplacer");
  }
  if (auto erreur = ecrireAtomiquement(planning, contenu)) return Reponse::echec("enregistrement impossible : " + *erreur);
  {
    std::lock_guard garde(etat.mutex);
    adopter(etat, planning);
    memoriserDossier(SorteDossier::plannings, planning);
  }
  return Reponse::resultat(nomDeFichier(planning));
}

}  // namespace

void enregistrerCommandesFichiers(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues) {
  repartiteur.ajouter("ouvrir", {{}, true, [&etat, &dialogues](const nlohmann::json&) { return ouvrir(etat, dialogues); }});
  repartiteur.ajouter("rouvrir_dernier", {{}, false, [&etat](const nlohmann::json&) { return rouvrirDernier(etat); }});
  repartiteur.ajouter("confirmer_ouverture",
                      {{{"demonstration", TypeArgument::booleen}}, false, [&etat](const nlohmann::json& a) {
                         return confirmerOuverture(etat, a.at("demonstration").get<bool>());
                       }});
  repartiteur.ajouter("abandonner_ouverture", {{}, false, [&etat](const nlohmann::json&) {
                        std::lock_guard garde(etat.mutex);
                        etat.ouverture_en_attente.reset();
                        return Reponse::resultat();
                      }});
  repartiteur.ajouter("enregistrer",
                      {{{"contenu", TypeArgument::texte}, {"horodatage", TypeArgument::texte}}, false,
                       [&etat](const nlohmann::json& a) {
                         return enregistrer(etat, a.at("contenu").get_ref<const std::string&>(),
                                            a.at("horodatage").get_ref<const std::string&>());
                       }});
  repartiteur.ajouter("enregistrer_sous",
                      {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                       [&etat, &dialogues](const nlohmann::json& a) {
                         return enregistrerSous(etat, dialogues, a.at("contenu").get_ref<const std::string&>(),
                                                a.at("nomPropose").get_ref<const std::string&>());
                       }});
}

}  // namespace tessel
