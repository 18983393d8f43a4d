// What the application's display may do, as the rules the shared display
// reads: every command by the name the page gives it, the Ctrl shortcuts and
// the keys of a post-it in hand, the window's full screen, what takes the
// board's place (conflicts of a merge with the file or with a conflict copy,
// a CSV import's preview, the licences window), and the preferences written
// after each display.
import { rendreConflits } from "../rendu/conflits.js";
import { rendreImport } from "../rendu/importcsv.js";
import { rendreLicences } from "../rendu/licences.js";
import { COMMANDES_AFFICHAGE } from "./navigation.js";
import { COMMANDES_APPLICATION, annuler, retablir } from "./commandes.js";
import { COMMANDES_FUSION } from "./conflits.js";
import { COMMANDES_COPIES } from "./copies.js";
import { CHOIX_REGLAGES, COMMANDES_REGLAGES } from "./reglages.js";
import { CHOIX_ECHANGES, COMMANDES_ECHANGES } from "./echanges.js";
import { CHOIX_TACHES, COMMANDES_TACHES } from "./taches.js";
import { CHOIX_REUNIONS, COMMANDES_REUNIONS } from "./reunions.js";
import { COMMANDES_IMPORT, choixImport } from "./importcsv.js";
import { EN_MAIN } from "./gestes.js";
import { fermer, nouveauPlanning, ouvrirFichier } from "./fichiers.js";
import { enregistrerMaintenant, enregistrerSous } from "./enregistrement.js";
import { memoriserPreferences } from "./preferences.js";
import { imprimer } from "./impression.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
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
 * @type {Record<string, (c: Controleur, e: KeyboardEvent) => unknown>}
 */
export const AVEC_CTRL = {
  s: (c, e) => (e.shiftKey || c.fichier.nom === null ? enregistrerSous(c) : enregistrerMaintenant(c)),
  o: (c) => ouvrirFichier(c),
  n: (c) => nouveauPlanning(c, false),
  p: (c) => imprimer(c, false),
  // This window, or every window of the application, each through its close sequence.
  w: (c) => fermer(c),
  q: (c) => c.pont.fermerTout().catch(() => {}),
  z: (c, e) => (e.shiftKey ? retablir(c) : annuler(c)),
  y: (c) => retablir(c),
};

/**
 * @param {Record<string, (c: Controleur, e: KeyboardEvent) => unknown>} table
 * @returns {Record<string, Touche>}
 */
const touches = (table) => Object.fromEntries(Object.entries(table).map(([nom, touche]) => [nom, (c, e) => touche(controleur(c), e)]));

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
    // The licences window takes the place of the grid, under the person's summary.
    if (ecranPlateau.type === "licences") return [...dessin.slice(0, -1), rendreLicences(ecranPlateau.onglet, c.infos.textesLicences)];
    return dessin;
  },
  apresRendu: (c) => memoriserPreferences(controleur(c)),
});
