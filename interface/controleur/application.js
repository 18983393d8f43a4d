// What the application's display may do, as the rules the shared display
// reads: every command by the name the page gives it, the Ctrl shortcuts, F1
// and the keys of a post-it in hand (all listed by the shortcuts window), the
// window's full screen, what takes the board's place (conflicts of a merge
// with the file or with a conflict copy, a CSV import's preview, the licences
// or shortcuts window), and the preferences written after each display.
import { rendreConflits } from "../rendu/conflits.js";
import { rendreImport } from "../rendu/importcsv.js";
import { rendreLicences } from "../rendu/licences.js";
import { rendreRaccourcis } from "../rendu/raccourcis.js";
import { COMMANDES_AFFICHAGE } from "./navigation.js";
import {
  COMMANDES_APPLICATION,
  annuler,
  basculerFenetreRaccourcis,
  basculerRepli,
  enregistrerSousPuisRecents,
  nouveauPuisRecents,
  ouvrirPuisRecents,
  retablir,
} from "./commandes.js";
import { PARTOUT, PRESENTATION, RECHERCHE, SANS_CTRL, decrireTouches } from "./clavier.js";
import { EN_SAISIE } from "./edition.js";
import { COMMANDES_FUSION } from "./conflits.js";
import { COMMANDES_COPIES } from "./copies.js";
import { CHOIX_REGLAGES, COMMANDES_REGLAGES } from "./reglages.js";
import { CHOIX_ECHANGES, COMMANDES_ECHANGES } from "./echanges.js";
import { CHOIX_TACHES, COMMANDES_TACHES, dupliquer } from "./taches.js";
import { CHOIX_REUNIONS, COMMANDES_REUNIONS } from "./reunions.js";
import { COMMANDES_IMPORT, choixImport } from "./apercu.js";
import { EN_MAIN } from "./gestes.js";
import { fermer } from "./fichiers.js";
import { enregistrerMaintenant } from "./enregistrement.js";
import { selectionDe } from "./afficheur.js";
import { memoriserPreferences } from "./preferences.js";
import { imprimer } from "./impression.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./etat.js").ToucheControleur} ToucheControleur
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").Commande} Commande
 * @typedef {import("./afficheur.js").Touche} Touche
 * @typedef {import("./afficheur.js").Regles} Regles
 */

/**
 * The display the application's commands work on is always its controller.
 * @param {Afficheur} c
 * @returns {Controleur}
 */
const controleur = (c) => /** @type {Controleur} */ (c);

/**
 * A table of the application's commands as the display's rules hold them.
 * @param {Record<string, (c: Controleur, valeur: string, element: Element) => unknown>} table
 * @returns {Record<string, Commande>}
 */
const pourAfficheur = (table) => Object.fromEntries(Object.entries(table).map(([nom, commande]) => [nom, (c, valeur, element) => commande(controleur(c), valeur, element)]));

/** Every command of the page, by `data-action` name. */
const ACTIONS = Object.freeze({
  ...COMMANDES_AFFICHAGE,
  ...pourAfficheur({ ...COMMANDES_APPLICATION, ...COMMANDES_FUSION, ...COMMANDES_COPIES, ...COMMANDES_REGLAGES, ...COMMANDES_ECHANGES, ...COMMANDES_TACHES, ...COMMANDES_REUNIONS, ...COMMANDES_IMPORT }),
});

/** The choices of the fixed-name menus, by `data-choix` name. */
const CHOIX = pourAfficheur({ ...CHOIX_REGLAGES, ...CHOIX_ECHANGES, ...CHOIX_TACHES, ...CHOIX_REUNIONS });

/**
 * Ctrl (or Command) shortcuts outside any input, by lower-case letter; Shift
 * is read by the command that cares.
 * @type {Record<string, ToucheControleur>}
 */
export const AVEC_CTRL = {
  // The file keys run their buttons' operations, the recent plannings asked
  // again after them.
  s: {
    effet: (c, e) => (e.shiftKey || c.fichier.nom === null ? enregistrerSousPuisRecents(c) : enregistrerMaintenant(c)),
    aides: { seule: "touches.enregistrer", maj: "touches.enregistrerSous" },
  },
  o: { effet: (c) => ouvrirPuisRecents(c), aides: { seule: "touches.ouvrir" } },
  n: { effet: (c) => nouveauPuisRecents(c), aides: { seule: "touches.nouveau" } },
  p: { effet: (c) => imprimer(c, false), aides: { seule: "touches.imprimer" } },
  // This window, or every window of the application, each through its close sequence.
  w: { effet: (c) => fermer(c), aides: { seule: "touches.fermer" } },
  q: { effet: (c) => c.pont.fermerTout().catch(() => {}), aides: { seule: "touches.quitter" } },
  z: { effet: (c, e) => (e.shiftKey ? retablir(c) : annuler(c)), aides: { seule: "touches.annuler", maj: "touches.retablir" } },
  y: { effet: (c) => retablir(c), aides: { seule: "touches.retablir" } },
  d: { effet: (c, e) => dupliquerSelection(c, e), aides: { seule: "touches.dupliquer" } },
  "?": { effet: (c) => basculerFenetreRaccourcis(c), aides: { seule: "touches.raccourcis" } },
};

/**
 * The application's own keys without Ctrl outside any input, beside the
 * shared ones.
 * @type {Record<string, ToucheControleur>}
 */
export const SANS_CTRL_APPLICATION = {
  F1: { effet: (c) => basculerFenetreRaccourcis(c), aides: { seule: "touches.raccourcis" } },
  F9: { effet: (c) => basculerRepli(c), aides: { seule: "touches.replierPanneau" } },
};

/**
 * Ctrl+D: duplicates the post-it the keyboard is on, else the task whose
 * sheet is open.
 * @param {Controleur} c
 * @param {KeyboardEvent} e
 * @returns {boolean} false when there is none
 */
function dupliquerSelection(c, e) {
  const cible = /** @type {Element | null} */ (e.target);
  const id = cible?.matches?.(".postit[data-id]") ? cible.getAttribute("data-id") : selectionDe(c.etat);
  return id !== null && dupliquer(c, id);
}

/**
 * @param {Record<string, ToucheControleur>} table
 * @returns {Record<string, Touche>}
 */
const touches = (table) => Object.fromEntries(Object.entries(table).map(([nom, { effet, aides }]) => [nom, { effet: (c, e) => effet(controleur(c), e), aides }]));

/**
 * Every key of the application, as its shortcuts window lists them: by the
 * place the focus is.
 * @returns {import("../rendu/raccourcis.js").GroupeRaccourcis[]}
 */
export function raccourcis() {
  return decrireTouches([
    ["touches.ou.general", [[PARTOUT, true], [AVEC_CTRL, true], [SANS_CTRL_APPLICATION, false], [SANS_CTRL, false]]],
    ["touches.ou.enMain", [[EN_MAIN, false]]],
    ["touches.ou.presentation", [[PRESENTATION, false]]],
    ["touches.ou.recherche", [[RECHERCHE, false]]],
    ["touches.ou.saisie", [[EN_SAISIE, false]]],
  ]);
}

/** @type {Regles} */
export const REGLES_APPLICATION = Object.freeze({
  lectureSeule: false,
  ongletDefaut: "afaire",
  changementsSansReunion: true,
  filtreFaites: false,
  // The drag gestures take the pointer on post-its and turn a simple click into a selection.
  clicPostit: false,
  actions: ACTIONS,
  choix: (nom) => {
    if (Object.hasOwn(CHOIX, nom)) return CHOIX[nom];
    const commande = choixImport(nom);
    return commande === undefined ? undefined : (c, valeur) => commande(controleur(c), valeur);
  },
  touchesCtrl: touches(AVEC_CTRL),
  touchesSansCtrl: touches(SANS_CTRL_APPLICATION),
  touchesEnMain: touches(EN_MAIN),
  pleinEcran: (c, actif) => {
    controleur(c).pont.pleinEcran(actif).catch(() => {});
  },
  plateau: (a, ctx, dessin) => {
    const c = controleur(a);
    const { conflits, conflitsCopie, ecranPlateau } = c.etat;
    // A merge waiting for the user's choices takes the place of the whole
    // board: the file's first, which holds the saves, then a conflict copy's.
    if (conflits !== null) return [rendreConflits(ctx, conflits)];
    if (conflitsCopie !== null) return [rendreConflits(ctx, conflitsCopie)];
    // The CSV import preview takes the place of the whole board.
    if (ecranPlateau.type === "import") return [rendreImport(c.planning, ecranPlateau)];
    // The licences window takes the place of the grid, under the person's summary; so does the shortcuts window.
    if (ecranPlateau.type === "licences") return [...dessin.slice(0, -1), rendreLicences(ecranPlateau.onglet, c.infos.textesLicences)];
    if (ecranPlateau.type === "raccourcis") return [...dessin.slice(0, -1), rendreRaccourcis(raccourcis())];
    return dessin;
  },
  apresRendu: (c) => memoriserPreferences(controleur(c)),
});
