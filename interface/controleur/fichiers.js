// The planning's file beyond its save (enregistrement.js): opening with
// validation, the new planning, the backups and their restore, and the close
// of the window.
//
// The operations that replace or leave the planning (opening, new planning,
// restore, close) first save what is not on disk yet and stop when that save
// fails: nothing the user changed is dropped while it is not in a file.
import { langue, t } from "../i18n/i18n.js";
import { lirePlanning, ecrirePlanning } from "../noyau/validation.js";
import { nomDepuisFichier, planningVide, planningDepuisModele } from "../noyau/modele.js";
import { recalerDemonstration } from "../noyau/demonstration.js";
import { chiffres, differences } from "../noyau/comparaison.js";
import { REGLAGES } from "../rendu/panneau.js";
import { jourDe, message } from "./afficheur.js";
import { adopter } from "./etat.js";
import { envoyer } from "./envoi.js";
import { montrer } from "./ecrans.js";
import { ecrirePreferencesMaintenant } from "./preferences.js";
import { retenirBase } from "./fusion.js";
import { enregistrerMaintenant, enregistrerSous, programmerEnregistrement, surDisque, terminerEnregistrement } from "./enregistrement.js";
import { avertissementVerrous, retenirDetenteurs } from "./verrous.js";
import { oublierCopies, traiterCopies } from "./copies.js";
import { texteEchec } from "./echecs.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../stockage.js").Ouverture} Ouverture
 * @typedef {import("../stockage.js").Sauvegarde} Sauvegarde
 * @typedef {import("../rendu/sauvegardes.js").EcranSauvegardes} EcranSauvegardes
 * @typedef {import("../noyau/types.js").Planning} Planning
 */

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
    envoyer(c, () => {
      adopter(c, recalerDemonstration(planning, jourDe(c)));
      oublierCopies(c);
      c.fichier = { nom: null, statut: "demo", heure: null };
    });
    message(c, String(t("app.demoOuverte", { nom: c.planning.nom })));
    return true;
  }
  envoyer(c, () => {
    adopter(c, planning);
    retenirBase(c, ouverture.contenu);
    retenirDetenteurs(c, ouverture.verrous);
    oublierCopies(c);
    c.fichier = { nom: ouverture.nom, statut: "enregistre", heure: null };
    if (ouverture.lecture_seule === true) c.fichier.lectureSeule = true;
  });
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
 * A new planning, empty or made from the current one, created in a file of
 * its own and named after it.
 * @param {Controleur} c
 * @param {boolean} depuisModele from the current planning
 */
export async function nouveauPlanning(c, depuisModele) {
  const planning = depuisModele ? planningDepuisModele(c.planning, jourDe(c)) : planningVide(t("modele.nouveauPlanning"));
  envoyer(c, () => {
    c.revue = null;
  });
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
  envoyer(c, () => {
    adopter(c, planning);
    retenirBase(c, texte);
    oublierCopies(c);
    c.fichier = { nom, statut: "enregistre", heure: c.maintenant() };
    programmerEnregistrement(c);
    Object.assign(c.etat, montrer(REGLAGES));
  });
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
  /** @type {EcranSauvegardes} */
  const ecran = { type: "sauvegardes", liste: [], choix: null, chargement: true };
  envoyer(c, () => Object.assign(c.etat, montrer(ecran)));
  try {
    const liste = await c.pont.listerSauvegardes();
    envoyer(c, () => {
      if (c.etat.ecran === ecran) c.etat.ecran = { type: "sauvegardes", liste, choix: null, chargement: false };
    });
  } catch (erreur) {
    if (c.etat.ecran !== ecran) return;
    envoyer(c, () => {
      c.etat.ecran = REGLAGES;
    });
    message(c, String(t("app.sauvegardesIllisibles", { e: texteEchec(erreur) })));
  }
}

/**
 * Chooses a copy: read and validated like a file, compared with the planning.
 * @param {Controleur} c
 * @param {string} nom the copy's file name
 */
export async function choisirSauvegarde(c, nom) {
  const ecran = c.etat.ecran;
  const sauvegarde = ecran.type === "sauvegardes" ? ecran.liste.find((s) => s.nom === nom) : undefined;
  if (ecran.type !== "sauvegardes" || sauvegarde === undefined) return;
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
  const planning = lecture.planning;
  envoyer(c, () => {
    if (c.etat.ecran !== ecran) return;
    c.etat.ecran = { ...ecran, choix: { sauvegarde, planning, chiffres: chiffres(planning), differences: differences(c.planning, planning) } };
  });
}

/**
 * "annuler-choix-sauvegarde": back to the list.
 * @param {Controleur} c
 */
export function annulerChoixSauvegarde(c) {
  const ecran = c.etat.ecran;
  if (ecran.type === "sauvegardes") c.etat.ecran = { ...ecran, choix: null };
}

/**
 * Restores the chosen copy: the state it replaces is kept as a copy first,
 * then the copy's planning is adopted (undo does not go back past it) and
 * written to the file at once.
 * @param {Controleur} c
 * @param {(sauvegarde: import("../stockage.js").Sauvegarde, jour: string) => string} libelle the label of a copy
 */
export async function restaurerSauvegarde(c, libelle) {
  const ecran = c.etat.ecran;
  const choix = ecran.type === "sauvegardes" ? ecran.choix : null;
  if (choix === null) return;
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
  envoyer(c, () => {
    adopter(c, choix.planning);
    c.fichier.statut = "modifie";
  });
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
