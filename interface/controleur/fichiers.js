// The planning's file: the automatic save one second after the last change
// (one save at a time, a save requested meanwhile run right after), "save as",
// opening with validation, the new planning, the backups and their restore,
// and the close of the window.
//
// Nothing the user changed is ever dropped while it is not on disk: a failed
// save keeps the planning in memory with the status "erreur", the next change
// or Ctrl+S tries again, and the operations that replace or leave the
// planning (opening, new planning, restore, close) first save it and stop
// when that save fails. A save refused because the file changed elsewhere
// goes to the merge (fusion.js), which may pause saving until the user chooses;
// one refused because the file is read-only keeps the planning on screen and
// points to "Enregistrer sous…", as the banner does.
import { aTraduire, dansChaqueLangue, langue, t } from "../i18n/i18n.js";
import { renommerPlanning } from "../noyau/operations.js";
import { executer } from "./executer.js";
import { lirePlanning, ecrirePlanning } from "../noyau/validation.js";
import { nettoyerTexte, planningVide, planningDepuisModele } from "../noyau/modele.js";
import { recalerDemonstration } from "../noyau/demonstration.js";
import { chiffres, differences } from "../noyau/comparaison.js";
import { texteVisible } from "../rendu/textes.js";
import { adopter, jourDe, message } from "./etat.js";
import { afficherStatut, rendre } from "./affichage.js";
import { ecrirePreferencesMaintenant } from "./preferences.js";
import { empreinteRemplacee, fusionEnPause, retenirBase, surRefus } from "./fusion.js";
import { avertissementVerrous, retenirDetenteurs } from "./verrous.js";
import { oublierCopies, traiterCopies } from "./copies.js";
import { estEchec, texteEchec } from "./echecs.js";

/** How long after the last change the planning is saved, in ms. */
export const DELAI_ENREGISTREMENT = 1000;

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../stockage.js").Ouverture} Ouverture
 */

/**
 * The status after a successful write: a change made during the write still
 * waits for its own save. A file written is not read-only (any more).
 * @param {Controleur} c
 * @param {number} modifications the change count when the written text was made
 */
function apresEcriture(c, modifications) {
  c.fichier.heure = c.maintenant();
  c.fichier.statut = c.modifications === modifications ? "enregistre" : "modifie";
  delete c.fichier.lectureSeule;
}

/**
 * Schedules the automatic save, after every change, undo and redo. A planning
 * without a file (new, or a demonstration) is never written.
 * @param {Controleur} c
 */
export function programmerEnregistrement(c) {
  // A merge waiting for the user's choices keeps the failed status.
  if (c.fichier.nom === null || fusionEnPause(c) !== null) return;
  c.fichier.statut = "modifie";
  afficherStatut(c);
  const e = c.enregistrement;
  if (e.minuterie !== null) clearTimeout(e.minuterie);
  e.minuterie = setTimeout(() => {
    e.minuterie = null;
    enregistrerMaintenant(c);
  }, DELAI_ENREGISTREMENT);
}

/**
 * One write of the planning as it is now.
 * @param {Controleur} c
 */
async function ecrire(c) {
  const planning = c.planning;
  const modifications = c.modifications;
  c.fichier.statut = "enregistrement";
  afficherStatut(c);
  const texte = ecrirePlanning(planning);
  try {
    const nom = await c.pont.enregistrer(texte, c.maintenant(), empreinteRemplacee(c));
    // Another planning adopted meanwhile has a file state of its own.
    if (c.planning !== planning) return;
    c.fichier.nom = nom;
    retenirBase(c, texte);
    const lectureSeule = c.fichier.lectureSeule === true;
    apresEcriture(c, modifications);
    // Writable again: its banner goes.
    if (lectureSeule) rendre(c);
  } catch (erreur) {
    if (c.planning !== planning) return;
    if (surRefus(c, erreur)) {
      afficherStatut(c);
      return;
    }
    c.fichier.statut = "erreur";
    if (estEchec(erreur, "lecture_seule")) {
      // Made read-only since it was opened: the banner says so from now on.
      c.fichier.lectureSeule = true;
      message(c, String(t("app.lectureSeuleRefus", { nom: c.fichier.nom })));
      rendre(c);
      return;
    }
    message(c, String(t("app.enregistrementImpossibleAuto", { e: texteEchec(erreur) })));
  }
  afficherStatut(c);
}

/**
 * Saves now. While a save runs, another is remembered and run right after
 * it; the promise ends when both have.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export function enregistrerMaintenant(c) {
  const e = c.enregistrement;
  if (e.minuterie !== null) clearTimeout(e.minuterie);
  e.minuterie = null;
  if (c.fichier.nom === null || fusionEnPause(c) !== null) return Promise.resolve();
  if (e.enCours !== null) {
    e.encore = true;
    return e.enCours;
  }
  e.enCours = (async () => {
    try {
      do {
        e.encore = false;
        await ecrire(c);
      } while (e.encore && c.fichier.nom !== null && fusionEnPause(c) === null);
    } finally {
      e.enCours = null;
    }
  })();
  return e.enCours;
}

/**
 * @param {Controleur} c
 * @returns {boolean} whether the file holds the planning as of its last write (no failed save)
 */
const surDisque = (c) => c.fichier.statut !== "erreur";

/**
 * Before the planning is replaced or left: writes what is not on disk yet and
 * waits for it.
 * @param {Controleur} c
 * @returns {Promise<boolean>} false when the file does not hold the planning (the save failed)
 */
async function terminerEnregistrement(c) {
  const { statut } = c.fichier;
  if (statut === "modifie" || statut === "erreur" || c.enregistrement.enCours !== null) await enregistrerMaintenant(c);
  return surDisque(c);
}

/**
 * "Enregistrer sous…": the planning gets the chosen file, saved
 * automatically from then on; a demonstration becomes an ordinary planning.
 * A planning that still bears the default name, in either language, is named
 * after its file as a new one is, by one undoable change; a name the user
 * gave stays.
 * @param {Controleur} c
 */
export async function enregistrerSous(c) {
  const modifications = c.modifications;
  const texte = ecrirePlanning(c.planning);
  let nom;
  try {
    nom = await c.pont.enregistrerSous(texte, c.planning.nom);
  } catch (erreur) {
    message(c, String(t("app.enregistrementImpossible", { e: texteEchec(erreur) })));
    return;
  }
  if (nom === null) return;
  c.fichier.nom = nom;
  retenirBase(c, texte);
  apresEcriture(c, modifications);
  const nomPlanning = nomDepuisFichier(nom);
  if (nomPlanning !== "" && dansChaqueLangue("modele.nouveauPlanning").includes(c.planning.nom)) {
    executer(c, aTraduire("h.nomDuFichier"), renommerPlanning(nomPlanning));
  }
  message(c, String(t("app.enregistreDans", { nom })));
  rendre(c);
  // Changes made while the dialog was open were not scheduled: there was no file.
  if (c.fichier.statut === "modifie") programmerEnregistrement(c);
}

/**
 * Adopts an opened file after reading it; a refused file is reported and
 * the native host told to drop the opening.
 * @param {Controleur} c
 * @param {Ouverture} ouverture
 * @param {boolean} silencieux no "opened" message (the reopening at start)
 * @returns {Promise<boolean>} whether the file was adopted
 */
export async function adopterFichier(c, ouverture, silencieux) {
  const lecture = lirePlanning(ouverture.contenu);
  if (!lecture.ok) {
    await c.pont.abandonnerOuverture().catch(() => {});
    message(c, String(t("app.fichierRefuse", { nom: ouverture.nom, e: lecture.erreur })));
    return false;
  }
  // Changes made while the open dialog was shown go to the file they belong
  // to before the native host's current file changes.
  if (!(await terminerEnregistrement(c))) {
    await c.pont.abandonnerOuverture().catch(() => {});
    return false;
  }
  const planning = lecture.planning;
  const demonstration = Object.hasOwn(planning, "demonstration");
  try {
    await c.pont.confirmerOuverture(demonstration);
  } catch (erreur) {
    message(c, String(t("app.ouvertureImpossible", { e: texteEchec(erreur) })));
    return false;
  }
  if (demonstration) {
    adopter(c, recalerDemonstration(planning, jourDe(c)));
    c.fichier = { nom: null, statut: "demo", heure: null };
    rendre(c);
    message(c, String(t("app.demoOuverte", { nom: c.planning.nom })));
    return true;
  }
  adopter(c, planning);
  retenirBase(c, ouverture.contenu);
  retenirDetenteurs(c, ouverture.verrous);
  oublierCopies(c);
  c.fichier = { nom: ouverture.nom, statut: "enregistre", heure: null };
  if (ouverture.lecture_seule === true) c.fichier.lectureSeule = true;
  rendre(c);
  const avertissement = avertissementVerrous(ouverture.nom, ouverture.verrous, c.maintenant().getTime());
  const irregulier = ouverture.verrou_irregulier ?? null;
  if (avertissement !== null) {
    message(c, avertissement);
  } else if (irregulier !== null) {
    const cle = irregulier === "dossier" ? "app.verrouDossier" : "app.verrouIrregulier";
    message(c, String(t(cle, { nom: ouverture.nom, sorte: t(`natif.sorte.${irregulier}`) })));
  } else if (lecture.convertiDepuis !== undefined) {
    message(c, String(t("app.ouvertConverti", { nom: planning.nom, v: lecture.convertiDepuis })));
  } else if (!silencieux) {
    message(c, String(t("app.ouvert", { nom: planning.nom })));
  }
  // Versions a sync engine could not reconcile while the planning was closed.
  traiterCopies(c);
  return true;
}

/**
 * "Ouvrir…": the file chosen in the dialog, once the current planning is on
 * disk. A planning the native host hands over otherwise (a recent one, one
 * dropped on the window, the demonstration) opens the same way, `demander`
 * reading it.
 * @param {Controleur} c
 * @param {() => Promise<Ouverture | null>} [demander]
 * @returns {Promise<boolean>} whether the host answered with a file or its failure (not "nothing")
 */
export async function ouvrirFichier(c, demander = () => c.pont.ouvrir()) {
  if (!(await terminerEnregistrement(c))) return false;
  let ouverture;
  try {
    ouverture = await demander();
  } catch (erreur) {
    message(c, String(t("app.ouvertureImpossible", { e: texteEchec(erreur) })));
    return true;
  }
  if (ouverture === null) return false;
  await adopterFichier(c, ouverture, false);
  return true;
}

/**
 * The demonstration planning of the interface's language, delivered beside
 * the program: one click from the welcome, no dialog.
 * @param {Controleur} c
 */
export const ouvrirDemonstration = (c) => ouvrirFichier(c, () => c.pont.ouvrirDemonstration(langue()));

/**
 * The planning's name taken from its file's name: without ".tessel", cleaned,
 * inner white space collapsed, at most 100 characters; "" when nothing is
 * left, or only the extension: a file chosen as ".tessel" has no extension
 * of its own for the host, which writes it ".tessel.tessel", and names no
 * planning.
 * @param {string} nom
 * @returns {string}
 */
export function nomDepuisFichier(nom) {
  const propre = nettoyerTexte(nom.replace(/\.tessel$/iu, "")).replace(/\s+/gu, " ");
  const garde = Array.from(propre).slice(0, 100).join("").trim();
  return /^\.tessel$/iu.test(garde) ? "" : garde;
}

/**
 * A new planning, empty or made from the current one, created in a file of
 * its own and named after it.
 * @param {Controleur} c
 * @param {boolean} depuisModele from the current planning
 */
export async function nouveauPlanning(c, depuisModele) {
  const planning = depuisModele ? planningDepuisModele(c.planning, jourDe(c)) : planningVide(t("modele.nouveauPlanning"));
  c.revue = null;
  if (!(await terminerEnregistrement(c))) return;
  const texte = ecrirePlanning(planning);
  let nom;
  try {
    nom = await c.pont.enregistrerSous(texte, planning.nom);
  } catch (erreur) {
    message(c, String(t("app.creationImpossible", { e: texteEchec(erreur) })));
    return;
  }
  if (nom === null) return;
  const nomPlanning = nomDepuisFichier(nom);
  if (nomPlanning !== "") planning.nom = nomPlanning;
  adopter(c, planning);
  retenirBase(c, texte);
  oublierCopies(c);
  c.fichier = { nom, statut: "enregistre", heure: c.maintenant() };
  programmerEnregistrement(c);
  Object.assign(c.etat, {
    apropos: true,
    panneauOuvert: true,
    projetOuvert: null,
    personneOuverte: null,
    decoupe: false,
    edition: null,
  });
  rendre(c);
  message(
    c,
    String(
      depuisModele
        ? t("app.nouveauDepuisModele", { nom: planning.nom, p: planning.personnes.length, j: planning.projets.length })
        : t("app.nouveauVide"),
    ),
  );
}

/**
 * The backups screen, with the list of the copies kept beside the file.
 * @param {Controleur} c
 */
export async function ouvrirSauvegardes(c) {
  if (c.fichier.nom === null) {
    message(c, String(t("app.sauvegardesSansFichier")));
    return;
  }
  await terminerEnregistrement(c);
  const ecran = { liste: /** @type {import("../stockage.js").Sauvegarde[]} */ ([]), choix: null, chargement: true };
  Object.assign(c.etat, { sauvegardes: ecran, projetOuvert: null, personneOuverte: null, edition: null });
  rendre(c);
  try {
    const liste = await c.pont.listerSauvegardes();
    if (c.etat.sauvegardes !== ecran) return;
    c.etat.sauvegardes = { liste, choix: null, chargement: false };
  } catch (erreur) {
    if (c.etat.sauvegardes !== ecran) return;
    c.etat.sauvegardes = null;
    message(c, String(t("app.sauvegardesIllisibles", { e: texteEchec(erreur) })));
  }
  rendre(c);
}

/**
 * Chooses a copy: read and validated like a file, compared with the planning.
 * @param {Controleur} c
 * @param {string} nom the copy's file name
 */
export async function choisirSauvegarde(c, nom) {
  const ecran = c.etat.sauvegardes;
  const sauvegarde = ecran?.liste.find((s) => s.nom === nom);
  if (!ecran || !sauvegarde) return;
  let texte;
  try {
    texte = await c.pont.lireSauvegarde(nom);
  } catch (erreur) {
    message(c, String(t("app.sauvegardeIllisible", { e: texteEchec(erreur) })));
    return;
  }
  const lecture = lirePlanning(texte);
  if (!lecture.ok) {
    message(c, String(t("app.sauvegardeRefusee", { e: lecture.erreur })));
    return;
  }
  if (c.etat.sauvegardes !== ecran) return;
  ecran.choix = {
    sauvegarde,
    planning: lecture.planning,
    chiffres: chiffres(lecture.planning),
    differences: differences(c.planning, lecture.planning),
  };
  rendre(c);
}

/**
 * "annuler-choix-sauvegarde": back to the list.
 * @param {Controleur} c
 */
export function annulerChoixSauvegarde(c) {
  if (c.etat.sauvegardes) c.etat.sauvegardes.choix = null;
  rendre(c);
}

/**
 * "fermer-sauvegardes".
 * @param {Controleur} c
 */
export function fermerSauvegardes(c) {
  c.etat.sauvegardes = null;
  rendre(c);
}

/**
 * Restores the chosen copy: the state it replaces is kept as a copy first,
 * then the copy's planning is adopted (undo does not go back past it) and
 * written to the file at once.
 * @param {Controleur} c
 * @param {(sauvegarde: import("../stockage.js").Sauvegarde, jour: string) => string} libelle the label of a copy
 */
export async function restaurerSauvegarde(c, libelle) {
  const choix = c.etat.sauvegardes?.choix;
  if (!choix) return;
  // The safety copy is made from the file: what is only in memory would be lost.
  await enregistrerMaintenant(c);
  if (!surDisque(c)) return;
  try {
    await c.pont.copieAvantRestauration(c.maintenant());
  } catch (erreur) {
    message(c, String(t("app.restaurationAbandonnee", { e: texteEchec(erreur) })));
    return;
  }
  const texteLibelle = libelle(choix.sauvegarde, jourDe(c));
  adopter(c, choix.planning);
  c.fichier.statut = "modifie";
  rendre(c);
  await enregistrerMaintenant(c);
  if (surDisque(c)) message(c, String(t("app.restaure", { libelle: texteLibelle })));
  await ouvrirSauvegardes(c);
}

/**
 * A close request of the window (the window manager, Ctrl+W, Ctrl+Q),
 * decided afresh each time: what waits is saved first; when the work would
 * be lost (the save failed, or a planning with changes has no file), the user
 * chooses in a dialog: save as, close without saving, or stay. Nothing is
 * closed away unasked. A request while one is being decided is ignored.
 * @param {Controleur} c
 */
export async function fermer(c) {
  if (c.fermetureEnCours) return;
  c.fermetureEnCours = true;
  try {
    if (!(await pretAFermer(c))) return;
    await ecrirePreferencesMaintenant(c).catch(() => {});
    await c.pont.quitter().catch(() => {});
  } finally {
    c.fermetureEnCours = false;
  }
}

/**
 * @param {Controleur} c
 * @returns {Promise<boolean>} whether the window may close
 */
async function pretAFermer(c) {
  const enregistre = await terminerEnregistrement(c).catch(() => false);
  const sansFichier = c.fichier.nom === null && c.historique.peutAnnuler;
  if (enregistre && !sansFichier) return true;
  const nom = c.planning.nom;
  const choix = await c.pont
    .demanderFermeture({
      titre: String(t("fermeture.titre")),
      message: String(t(sansFichier ? "fermeture.sansFichier" : "fermeture.echec", { nom })),
      detail: String(t(sansFichier ? "fermeture.detailSansFichier" : "fermeture.detailEchec")),
      enregistrer: String(t("fermeture.enregistrerSous")),
      fermer: String(t("fermeture.fermer")),
      annuler: String(t("fermeture.annuler")),
    })
    .catch(() => "annuler");
  if (choix === "fermer") return true;
  if (choix !== "enregistrer") return false;
  await enregistrerSous(c);
  return c.fichier.nom !== null && c.fichier.statut === "enregistre";
}
