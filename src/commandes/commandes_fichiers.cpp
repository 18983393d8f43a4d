#include "groupes.hpp"
#include "textes_dialogues.hpp"

#include "fichiers/dossiers.hpp"
#include "fichiers/ecriture.hpp"
#include "fichiers/identite.hpp"
#include "fichiers/lecture.hpp"
#include "fichiers/noms.hpp"
#include "fichiers/sauvegardes.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/verrous.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <utility>

namespace tessel {
namespace {

constexpr std::uintmax_t LIMITE_PLANNING = 20971520;
constexpr const char* NOM_MEMOIRE = "dernier_fichier.txt";

// A planning text larger than the largest planning file read.
Echec tropVolumineux() { return Echec{"contenu_trop_volumineux"}.avec("limite", LIMITE_PLANNING); }

// The refusal of a save over a planning changed on disk since this process
// last read or wrote it, with the text now on disk and its SHA-256 in
// hexadecimal. A failure, not a result: a caller that does not know this
// refusal then takes it for the failure it is, never for a save (read as a
// file name, a result would report a save that wrote nothing).
Echec modifieAilleurs(std::string contenu, const std::string& empreinte) {
  return Echec{"modifie_ailleurs"}.avec("contenu", std::move(contenu)).avec("empreinte", empreinte);
}

// A planning that its user made read-only is never written over, nor
// replaced. One whose state cannot be read is not written either: it may be
// read-only, and its backups could not be made.
std::optional<Echec> refusLectureSeule(const std::filesystem::path& planning) {
  struct stat infos {};
  if (systeme().etat(planning.c_str(), &infos) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return echecSysteme("lecture_impossible", planning, errno);
  }
  if (!estEnLectureSeule(planning, infos)) return std::nullopt;
  return Echec{"lecture_seule"}.avec("chemin", texteChemin(planning));
}

// Best effort, like the locks: a start without the last planning is no loss.
void memoriserDernierFichier(const std::filesystem::path& planning) { ecrireMemoire(NOM_MEMOIRE, planning); }

// Makes `planning` the current file: releases the previous lock, takes the
// new one and remembers it, then records it in the state. The caller holds
// `etat.changement`, so the current file and its lock change together; the
// file work runs outside the process mutex.
void adopter(Etat& etat, const std::filesystem::path& planning, std::optional<IdentiteTexte> identite) {
  if (const auto precedent = fichierCourant(etat)) libererVerrou(*precedent);
  prendreVerrou(planning);
  memoriserDernierFichier(planning);
  std::lock_guard garde(etat.mutex);
  etat.fichier_courant = planning;
  etat.identite_courante = std::move(identite);
}

// Records `identite` as the text on disk of `planning`, unless another file
// became the current one meanwhile.
void retenirIdentite(Etat& etat, const std::filesystem::path& planning, IdentiteTexte identite) {
  std::lock_guard garde(etat.mutex);
  if (etat.fichier_courant == planning) etat.identite_courante = std::move(identite);
}

// The other instances that hold a planning, for the page: the lock's text,
// the user, machine and process it names (null for a text that names none),
// whether that machine is this one, and the lock's modification time.
nlohmann::ordered_json detenteursEnJson(const std::filesystem::path& planning) {
  nlohmann::ordered_json liste = nlohmann::ordered_json::array();
  for (const Detenteur& d : inspecterVerrous(planning)) {
    const auto ou = [&](auto IdentiteLue::*champ) {
      return d.lue ? nlohmann::ordered_json((*d.lue).*champ) : nlohmann::ordered_json(nullptr);
    };
    liste.push_back({{"identite", d.identite},
                     {"utilisateur", ou(&IdentiteLue::utilisateur)},
                     {"poste", ou(&IdentiteLue::poste)},
                     {"processus", ou(&IdentiteLue::processus)},
                     {"cePoste", d.cePoste},
                     {"modifie", d.modifie_ms}});
  }
  return liste;
}

// Reads `planning` for an opening and makes it the pending one. The digest
// of a large text takes as long as the page needs to check it: it is
// computed once the page has the text, and the confirmation waits for it.
Reponse preparerOuverture(Etat& etat, const std::filesystem::path& planning) {
  Lecture lecture = lireTexteBorne(planning, LIMITE_PLANNING);
  if (!lecture.reussie) return Reponse::echec(std::move(lecture.erreur));
  const Metadonnees metadonnees = metadonneesDe(lecture.infos);
  auto texte = std::make_shared<const std::string>(lecture.contenu);
  const RapportVerrou verrou = inspecterVerrou(planning);
  const auto texteOuNul = [](const std::optional<std::string>& texte) {
    return texte ? nlohmann::ordered_json(*texte) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json ouverture = {
      {"nom", nomDeFichier(planning)},
      {"contenu", std::move(lecture.contenu)},
      {"verrou", texteOuNul(verrou.identite)},
      {"verrou_irregulier", texteOuNul(verrou.irregulier)},
      {"lecture_seule", estEnLectureSeule(planning, lecture.infos)},
      {"verrous", detenteursEnJson(planning)},
  };
  auto empreinte = std::make_shared<std::promise<void>>();
  std::uint64_t numero = 0;
  {
    std::lock_guard garde(etat.mutex);
    etat.ouverture_en_attente = planning;
    etat.identite_en_attente = IdentiteTexte{metadonnees, {}};
    etat.empreinte_en_attente = empreinte->get_future().share();
    numero = ++etat.numero_ouverture;
  }
  Reponse reponse = Reponse::resultat(std::move(ouverture));
  reponse.ensuite = [&etat, numero, texte = std::move(texte), empreinte = std::move(empreinte)] {
    const Empreinte calculee = sha256(*texte);
    {
      std::lock_guard garde(etat.mutex);
      if (etat.numero_ouverture == numero && etat.identite_en_attente) etat.identite_en_attente->empreinte = calculee;
    }
    empreinte->set_value();
  };
  return reponse;
}

// Waits until the pending opening's digest is known; returns with the mutex
// held by `garde`. The wait itself is outside the mutex, which the digest's
// follow-up takes.
void attendreEmpreinte(Etat& etat, std::unique_lock<std::mutex>& garde) {
  for (;;) {
    const std::shared_future<void> empreinte = etat.empreinte_en_attente;
    if (!empreinte.valid() || empreinte.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    garde.unlock();
    empreinte.wait();
    garde.lock();
  }
}

Reponse ouvrir(Etat& etat, Dialogues& dialogues, Fenetre& fenetre) {
  const auto choisi = dialogues.choisirFichierAOuvrir(texteDialogue(SorteDialogue::ouvrir_planning, langueDe(etat)),
                                                      dossierDeDepart(SorteDossier::plannings));
  if (!choisi) return Reponse::resultat();
  // Already open in another window: that window comes forward instead, and
  // nothing changes here, as when the dialog is cancelled.
  if (fenetre.montrerFenetreSur(*choisi)) return Reponse::resultat();
  return preparerOuverture(etat, *choisi);
}

// The demonstration planning of a language, read for an opening from the
// program's folder: a language names one of the two files delivered there,
// never a path.
Reponse ouvrirDemonstration(Etat& etat, const std::string& langue) {
  const char* nom = langue == "fr" ? "demonstration-atelier.tessel" : langue == "en" ? "demonstration-studio.tessel" : nullptr;
  if (nom == nullptr) return Reponse::echec(argumentInvalide("ouvrir_demonstration", "langue", "langue"));
  const auto programme = dossierProgramme();
  if (!programme) return Reponse::echec(Echec{"dossier_programme_inconnu"});
  return preparerOuverture(etat, *programme / nom);
}

// The desktop's recent plannings the page may offer: those still files, at
// most RECENTS_AU_PLUS, the one this window shows left out.
constexpr std::size_t RECENTS_AU_PLUS = 8;

std::vector<std::filesystem::path> planningsRecents(Etat& etat, Fenetre& fenetre) {
  const auto courant = fichierCourant(etat);
  std::vector<std::filesystem::path> liste;
  for (std::filesystem::path& planning : fenetre.planningsRecents()) {
    if (liste.size() == RECENTS_AU_PLUS) break;
    if (planning == courant || !estFichierOrdinaire(planning)) continue;
    liste.push_back(std::move(planning));
  }
  return liste;
}

Reponse listerRecents(Etat& etat, Fenetre& fenetre) {
  auto liste = nlohmann::ordered_json::array();
  for (const std::filesystem::path& planning : planningsRecents(etat, fenetre)) {
    liste.push_back({{"nom", nomDeFichier(planning)}, {"chemin", texteChemin(planning)}});
  }
  return Reponse::resultat(std::move(liste));
}

// The page names the recent planning to open by its path; only one of the
// list the page may be offered is opened, never any other path.
Reponse ouvrirRecent(Etat& etat, Fenetre& fenetre, const std::string& chemin) {
  const auto liste = planningsRecents(etat, fenetre);
  const auto trouve =
      std::find_if(liste.begin(), liste.end(), [&chemin](const auto& planning) { return texteChemin(planning) == chemin; });
  if (trouve == liste.end()) return Reponse::echec(Echec{"recent_inconnu"}.avec("chemin", chemin));
  if (fenetre.montrerFenetreSur(*trouve)) return Reponse::resultat();
  return preparerOuverture(etat, *trouve);
}

// The next planning handed to this window that no other window shows (such
// a one comes forward instead), read for an opening as "Ouvrir…" reads the
// file chosen; none when there is no other.
Reponse planningRecu(Etat& etat, Fenetre& fenetre) {
  for (;;) {
    std::filesystem::path recu;
    {
      std::lock_guard garde(etat.mutex);
      if (etat.plannings_recus.empty()) return Reponse::resultat();
      recu = std::move(etat.plannings_recus.front());
      etat.plannings_recus.pop_front();
    }
    if (!fenetre.montrerFenetreSur(recu)) return preparerOuverture(etat, recu);
  }
}

Reponse rouvrirDernier(Etat& etat) {
  std::optional<std::filesystem::path> propose;
  {
    std::lock_guard garde(etat.mutex);
    propose = std::exchange(etat.fichier_propose, std::nullopt);
  }
  if (propose) return preparerOuverture(etat, *propose);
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

Reponse confirmerOuverture(Etat& etat, Fenetre& fenetre, bool demonstration) {
  std::lock_guard changement(etat.changement);
  std::filesystem::path planning;
  std::optional<IdentiteTexte> identite;
  {
    std::unique_lock garde(etat.mutex);
    attendreEmpreinte(etat, garde);
    if (!etat.ouverture_en_attente) return Reponse::echec(Echec{"aucune_ouverture"});
    planning = std::move(*etat.ouverture_en_attente);
    identite = std::move(etat.identite_en_attente);
    etat.ouverture_en_attente.reset();
    etat.identite_en_attente.reset();
  }
  memoriserDossier(SorteDossier::plannings, planning);
  if (demonstration) {
    // Nothing is ever written to a demonstration file: neither locked nor
    // remembered, and no current file.
    if (const auto precedent = fichierCourant(etat)) libererVerrou(*precedent);
    std::lock_guard garde(etat.mutex);
    etat.fichier_courant.reset();
    etat.identite_courante.reset();
  } else {
    adopter(etat, planning, std::move(identite));
    fenetre.retenirRecent(planning);
  }
  return Reponse::resultat();
}

// Whether the planning on disk still holds the text that a save replaces:
// the text last read or written (`connue`), or, when the caller names it by
// its digest (`remplace`), a text it was given by an earlier refusal. Answers
// the refusal or the error that stops the save, or std::nullopt to go on. A
// file that only got a new time keeps its content: its new identity is
// recorded. A file gone from the disk is written again, as before.
std::optional<Reponse> verifierDisque(Etat& etat, const std::filesystem::path& planning,
                                      const std::optional<IdentiteTexte>& connue,
                                      const std::optional<std::string>& remplace) {
  if (!connue && !remplace) return std::nullopt;  // nothing known to compare with
  struct stat infos {};
  if (systeme().etat(planning.c_str(), &infos) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return Reponse::echec(echecSysteme("lecture_impossible", planning, errno));
  }
  // A named text is always compared by content: the file may have come back
  // to the known one, which the caller's text no longer replaces.
  if (!remplace && connue->metadonnees == metadonneesDe(infos)) return std::nullopt;
  LectureIdentifiee lue = lireTexteIdentifie(planning, LIMITE_PLANNING);
  if (!lue.lecture.reussie) return Reponse::echec(std::move(lue.lecture.erreur));
  const std::string empreinte = enHexadecimal(lue.identite.empreinte);
  if (empreinte == (remplace ? *remplace : enHexadecimal(connue->empreinte))) {
    retenirIdentite(etat, planning, std::move(lue.identite));
    return std::nullopt;
  }
  return Reponse::echec(modifieAilleurs(std::move(lue.lecture.contenu), empreinte));
}

// After a save: an instance that adopted this file too and then left it
// deleted the lock it had taken over; ours is taken again, so that a third
// instance is warned. A lock present, whoever wrote it, is left as it is.
void reprendreVerrou(Etat& etat, const std::filesystem::path& planning) {
  std::lock_guard changement(etat.changement);
  if (fichierCourant(etat) == planning) reprendreVerrouSiAbsent(planning);
}

Reponse enregistrer(Etat& etat, const std::string& contenu, const std::string& horodatage,
                    const std::optional<std::string>& remplace) {
  if (contenu.size() > LIMITE_PLANNING) return Reponse::echec(tropVolumineux());
  std::optional<std::filesystem::path> planning;
  std::optional<IdentiteTexte> connue;
  {
    std::lock_guard garde(etat.mutex);
    planning = etat.fichier_courant;
    connue = etat.identite_courante;
  }
  if (!planning) return Reponse::echec(Echec{"aucun_fichier_ouvert"});
  if (!estHorodatageHeure(horodatage)) return Reponse::echec(Echec{"horodatage_invalide"}.avec("horodatage", horodatage));
  if (auto refus = refusLectureSeule(*planning)) return Reponse::echec(std::move(*refus));
  if (auto refus = verifierDisque(etat, *planning, connue, remplace)) return std::move(*refus);
  // The copies skip a planning that is gone from the disk, but a planning
  // whose state cannot be read stops the save: overwriting it without its
  // copies would lose the only record of the previous content.
  if (auto erreur = copiesAvantEnregistrement(*planning, horodatage)) {
    return Reponse::echec(Echec{"copie_sauvegarde_impossible"}.avec("cause", erreur->enJson()));
  }
  if (auto erreur = ecrireAtomiquement(*planning, contenu)) {
    // A failure after the rename (the folder's flush) leaves our text in
    // place: known as ours, it is not refused as someone else's next time.
    LectureIdentifiee lue = lireTexteIdentifie(*planning, LIMITE_PLANNING);
    if (lue.lecture.reussie && lue.lecture.contenu == contenu) retenirIdentite(etat, *planning, std::move(lue.identite));
    return Reponse::echec(std::move(*erreur));
  }
  reprendreVerrou(etat, *planning);
  // The digest of a large text takes longer than writing it, and only the
  // next save of this file needs it: it is computed once the page has its
  // answer, before the command thread runs that next save.
  Reponse reponse = Reponse::resultat(nomDeFichier(*planning));
  reponse.ensuite = [&etat, planning = *planning, metadonnees = metadonneesEcrites(*planning, contenu.size()),
                     &contenu] { retenirIdentite(etat, planning, {metadonnees, sha256(contenu)}); };
  return reponse;
}

// The current file's text when it is no longer the one this process last read
// or wrote, nor the one whose digest `connue` names (which the page already
// has): what another writer left there. A file that only got a new time
// keeps its content: its new identity is recorded. Null otherwise, and
// without a current file or with the file gone.
Reponse relireFichier(Etat& etat, const std::optional<std::string>& connue) {
  std::optional<std::filesystem::path> planning;
  std::optional<IdentiteTexte> identite;
  {
    std::lock_guard garde(etat.mutex);
    planning = etat.fichier_courant;
    identite = etat.identite_courante;
  }
  if (!planning) return Reponse::resultat();
  struct stat infos {};
  if (systeme().etat(planning->c_str(), &infos) != 0) {
    if (errno == ENOENT) return Reponse::resultat();
    return Reponse::echec(echecSysteme("lecture_impossible", *planning, errno));
  }
  if (identite && identite->metadonnees == metadonneesDe(infos)) return Reponse::resultat();
  LectureIdentifiee lue = lireTexteIdentifie(*planning, LIMITE_PLANNING);
  if (!lue.lecture.reussie) return Reponse::echec(std::move(lue.lecture.erreur));
  const std::string empreinte = enHexadecimal(lue.identite.empreinte);
  if (identite && lue.identite.empreinte == identite->empreinte) {
    retenirIdentite(etat, *planning, std::move(lue.identite));
    return Reponse::resultat();
  }
  if (connue && *connue == empreinte) return Reponse::resultat();
  return Reponse::resultat({{"contenu", std::move(lue.lecture.contenu)}, {"empreinte", empreinte}});
}

Reponse enregistrerSous(Etat& etat, Dialogues& dialogues, Fenetre& fenetre, const std::string& contenu,
                        const std::string& nomPropose) {
  if (contenu.size() > LIMITE_PLANNING) return Reponse::echec(tropVolumineux());
  const auto choisi = dialogues.choisirFichierAEnregistrer(texteDialogue(SorteDialogue::enregistrer_planning, langueDe(etat)),
                                                           nettoyerNomFichier(nomPropose) + ".tessel",
                                                           dossierDeDepart(SorteDossier::plannings));
  if (!choisi) return Reponse::resultat();
  const std::filesystem::path planning = avecExtension(*choisi, {"tessel"});
  // The dialog confirmed replacing the name the user chose, not the one the
  // extension rule made of it: never replace that other file unasked.
  struct stat infos {};
  if (planning != *choisi && systeme().etatLien(planning.c_str(), &infos) == 0) {
    return Reponse::echec(Echec{"fichier_existe"}.avec("chemin", texteChemin(planning)));
  }
  if (auto refus = refusLectureSeule(planning)) return Reponse::echec(std::move(*refus));
  if (auto erreur = ecrireAtomiquement(planning, contenu)) return Reponse::echec(std::move(*erreur));
  IdentiteTexte identite = identiteEcrite(planning, contenu);
  std::lock_guard changement(etat.changement);
  adopter(etat, planning, std::move(identite));
  memoriserDossier(SorteDossier::plannings, planning);
  fenetre.retenirRecent(planning);
  return Reponse::resultat(nomDeFichier(planning));
}

}  // namespace

void enregistrerCommandesFichiers(Repartiteur& repartiteur, Etat& etat, Dialogues& dialogues, Fenetre& fenetre) {
  repartiteur.ajouter("ouvrir", {{}, true, [&etat, &dialogues, &fenetre](const nlohmann::json&) {
                        return ouvrir(etat, dialogues, fenetre);
                      }});
  repartiteur.ajouter("rouvrir_dernier", {{}, false, [&etat](const nlohmann::json&) { return rouvrirDernier(etat); }});
  repartiteur.ajouter("ouvrir_demonstration",
                      {{{"langue", TypeArgument::texte}}, false, [&etat](const nlohmann::json& a) {
                         return ouvrirDemonstration(etat, a.at("langue").get_ref<const std::string&>());
                       }});
  repartiteur.ajouter("reprise_apres_panne", {{}, false, [&etat](const nlohmann::json&) {
                        std::lock_guard garde(etat.mutex);
                        return Reponse::resultat(std::exchange(etat.reprise_apres_panne, false));
                      }});
  repartiteur.ajouter("plannings_recents", {{}, false, [&etat, &fenetre](const nlohmann::json&) {
                        return listerRecents(etat, fenetre);
                      }});
  repartiteur.ajouter("ouvrir_recent", {{{"chemin", TypeArgument::texte}}, false, [&etat, &fenetre](const nlohmann::json& a) {
                        return ouvrirRecent(etat, fenetre, a.at("chemin").get_ref<const std::string&>());
                      }});
  repartiteur.ajouter("planning_recu", {{}, false, [&etat, &fenetre](const nlohmann::json&) {
                        return planningRecu(etat, fenetre);
                      }});
  repartiteur.ajouter("confirmer_ouverture",
                      {{{"demonstration", TypeArgument::booleen}}, false, [&etat, &fenetre](const nlohmann::json& a) {
                         return confirmerOuverture(etat, fenetre, a.at("demonstration").get<bool>());
                       }});
  repartiteur.ajouter("abandonner_ouverture", {{}, false, [&etat](const nlohmann::json&) {
                        std::lock_guard garde(etat.mutex);
                        etat.ouverture_en_attente.reset();
                        return Reponse::resultat();
                      }});
  repartiteur.ajouter("enregistrer",
                      {{{"contenu", TypeArgument::texte}, {"horodatage", TypeArgument::texte}}, false,
                       [&etat](const nlohmann::json& a) {
                         // Optional, so the dispatcher does not check it: the
                         // digest of a refused text that `contenu` replaces.
                         std::optional<std::string> remplace;
                         if (const auto valeur = a.find("remplace"); valeur != a.end() && !valeur->is_null()) {
                           if (!valeur->is_string()) {
                             return Reponse::echec(argumentInvalide("enregistrer", "remplace", "texte"));
                           }
                           remplace = valeur->get<std::string>();
                         }
                         return enregistrer(etat, a.at("contenu").get_ref<const std::string&>(),
                                            a.at("horodatage").get_ref<const std::string&>(), remplace);
                       }});
  repartiteur.ajouter("relire_fichier", {{}, false, [&etat](const nlohmann::json& a) {
                        // Optional: the digest of the disk's text the page already has.
                        std::optional<std::string> connue;
                        if (const auto valeur = a.find("connue"); valeur != a.end() && !valeur->is_null()) {
                          if (!valeur->is_string()) {
                            return Reponse::echec(argumentInvalide("relire_fichier", "connue", "texte"));
                          }
                          connue = valeur->get<std::string>();
                        }
                        return relireFichier(etat, connue);
                      }});
  repartiteur.ajouter("lire_verrous", {{}, false, [&etat](const nlohmann::json&) {
                        const auto planning = fichierCourant(etat);
                        if (!planning) return Reponse::resultat(nlohmann::ordered_json::array());
                        return Reponse::resultat(detenteursEnJson(*planning));
                      }});
  repartiteur.ajouter("enregistrer_sous",
                      {{{"contenu", TypeArgument::texte}, {"nomPropose", TypeArgument::texte}}, true,
                       [&etat, &dialogues, &fenetre](const nlohmann::json& a) {
                         return enregistrerSous(etat, dialogues, fenetre, a.at("contenu").get_ref<const std::string&>(),
                                                a.at("nomPropose").get_ref<const std::string&>());
                       }});
}

}  // namespace tessel
