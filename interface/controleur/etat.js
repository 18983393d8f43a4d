// The application's controller: the display of afficheur.js over the
// planning being edited, with its history, the file state, the merge's base,
// and the timers and flags that coordinate saves and preferences. Every
// command module is a set of functions over this one record; this module
// creates it and adopts a planning.
import { Historique } from "../noyau/historique.js";
import { debutSemaine } from "../noyau/calendrier.js";
import { TRANCHE } from "../rendu/listes.js";
import { creerCache } from "../rendu/cache.js";
import { defilementsInitiaux, envoiInitial, etatInitial, jourDe, premierePersonne } from "./afficheur.js";
import { sansFiche } from "./ecrans.js";

/**
 * @typedef {typeof import("../stockage.js")} Pont the native commands, as `stockage` offers them
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").Regles} Regles
 * @typedef {import("./afficheur.js").Page} Page
 *
 * @typedef {object} Fichier
 * @property {string | null} nom the current file as the native host names it; null without a file
 * @property {"vide" | "demo" | "enregistre" | "modifie" | "enregistrement" | "erreur"} statut
 * @property {Date | null} heure the last successful save since the planning was adopted
 * @property {boolean} [lectureSeule] the file is read-only: nothing is written over it (until a write succeeds)
 *
 * What a three-way merge of the file starts from: the text last read or
 * written (the merge's base), the fingerprint of the disk's text merged
 * against, named by the saves until one succeeds, and the last texts the
 * file held here, oldest first, bases for a conflict copy.
 * @typedef {{ base: string | null, remplace: string | null, connus: TexteConnu[] }} BaseFusion
 * @typedef {{ texte: string, quand: number }} TexteConnu a text of the file and when it was known (ms since the epoch)
 *
 * The conflict copies of the current file being merged: their passes, one at
 * a time (created at the first), and the copies left aside, not offered again.
 * @typedef {{ passes: import("./serie.js").Serie | null, ecartees: Set<string> }} SuiviCopies
 *
 * @typedef {object} PartsControleur
 * @property {Page & { message: HTMLElement }} page the application's page has a message line
 * @property {Historique} historique
 * @property {Fichier} fichier
 * @property {{ version: string, textesLicences: import("../rendu/licences.js").TextesLicences | null, themeSysteme: string | null, recents: { nom: string, chemin: string }[] }} infos
 *   what the host told: the version, the licence texts once loaded, the desktop's colour scheme (null until known), the desktop's recent plannings
 * @property {Pont} pont
 * @property {BaseFusion} fusion
 * @property {SuiviCopies} copies
 * @property {import("./serie.js").Serie | null} relecture the readings of the file changed elsewhere, one at a time (created at the first)
 * @property {Set<string>} detenteurs the other holders of the file already told of, by their lock's identity
 * @property {(evenement: import("../noyau/historique.js").Evenement) => void} surChangement run by the history after each change
 * @property {{ minuterie: ReturnType<typeof setTimeout> | null, enCours: Promise<void> | null, encore: boolean }} enregistrement
 * @property {{ appliquees: boolean, dernier: string | null, minuterie: ReturnType<typeof setTimeout> | null }} preferences
 * @property {boolean} fermetureEnCours a close request is being decided
 * @property {boolean} impressionEnCours a print is being prepared or printed
 * @property {{ enCours: boolean, encore: boolean }} reception the taking of the files handed to this window
 *
 * @typedef {Afficheur & PartsControleur} Controleur
 *
 * A key of the application's own tables: its command on the controller, and
 * what the shortcuts window says it does.
 * @typedef {{ effet: (c: Controleur, e: KeyboardEvent) => unknown, aides: import("../rendu/raccourcis.js").Aides }} ToucheControleur
 */

/**
 * The elements of the page that the controller fills, by identifier.
 * @param {Document} document
 * @returns {Page & { message: HTMLElement }}
 */
export function elementsDe(document) {
  /** @param {string} id */
  const trouver = (id) => {
    const element = document.getElementById(id);
    if (!element) throw new Error(`élément « ${id} » absent de la page`);
    return element;
  };
  const barre = /** @type {HTMLElement | null} */ (document.querySelector("header.barre"));
  if (barre === null) throw new Error("élément « barre » absent de la page");
  return {
    document,
    barre,
    nomPlanning: trouver("nom-planning"),
    etatFichier: trouver("etat-fichier"),
    filtres: trouver("filtres"),
    recherche: /** @type {HTMLInputElement} */ (trouver("recherche")),
    bandeau: trouver("bandeau-info"),
    plateau: trouver("plateau"),
    panneau: trouver("panneau"),
    message: trouver("message"),
  };
}

/**
 * A controller over a page, with no planning adopted yet.
 * @param {Document} document
 * @param {Pont} pont
 * @param {Regles} regles what the application's display may do
 * @param {() => Date} [maintenant]
 * @returns {Controleur}
 */
export function creerControleur(document, pont, regles, maintenant = () => new Date()) {
  return {
    planning: /** @type {Planning} */ (/** @type {unknown} */ (null)),
    historique: /** @type {Historique} */ (/** @type {unknown} */ (null)),
    revue: null,
    ctx: null,
    infos: { version: "…", textesLicences: null, themeSysteme: null, recents: [] },
    fichier: { nom: null, statut: "vide", heure: null },
    etat: etatInitial(),
    page: elementsDe(document),
    regles,
    pont,
    maintenant,
    fusion: { base: null, remplace: null, connus: [] },
    copies: { passes: null, ecartees: new Set() },
    relecture: null,
    detenteurs: new Set(),
    surChangement: () => {},
    modifications: 0,
    enregistrement: { minuterie: null, enCours: null, encore: false },
    preferences: { appliquees: false, dernier: null, minuterie: null },
    minuterieMessage: null,
    fermetureEnCours: false,
    impressionEnCours: false,
    reception: { enCours: false, encore: false },
    placePanneau: { cle: null, ancre: null, lignes: TRANCHE, observateur: null },
    cache: creerCache(),
    gestes: null,
    envoi: envoiInitial(),
    defilements: defilementsInitiaux(),
  };
}

/**
 * Puts a validated planning in place with a new history (undo does not cross
 * plannings) and resets what belongs to the previous planning: the meeting
 * review and its reference, the period, the person shown, the project filter,
 * the task sheet and the highlighted alert. The caller sets the file state
 * right after.
 * @param {Controleur} c
 * @param {Planning} p
 */
export function adopter(c, p) {
  // A save scheduled for the previous planning must not write this one to
  // the file the previous planning had.
  if (c.enregistrement.minuterie !== null) clearTimeout(c.enregistrement.minuterie);
  c.enregistrement.minuterie = null;
  c.enregistrement.encore = false;
  c.planning = p;
  c.revue = null;
  c.historique = new Historique(p, {
    surChangement: (evenement) => {
      c.modifications += 1;
      c.surChangement(evenement);
    },
  });
  Object.assign(c.etat, {
    reunionRef: null,
    debut: debutSemaine(jourDe(c), p.reglages.premier_jour_semaine),
    personneVue: premierePersonne(p),
    projets: null,
    ecran: sansFiche(c.etat.ecran),
    evidence: null,
    // A quick entry belongs to the planning it was opened in.
    saisieRapide: null,
  });
  // Another planning opens at the top of every view.
  c.defilements = defilementsInitiaux();
}
