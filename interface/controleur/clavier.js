// The keyboard of the page: one handler, one table per place the focus can
// be. An in-place input keeps every key to itself (its edit handles Enter and
// Escape); the search box has its own two keys; any other input, menu or text
// area keeps its keys; a post-it in hand takes the arrows, Enter and Space;
// everywhere else the shortcuts below apply. Every key taken here is taken
// from the web view's own use of it.
import { enregistrerMaintenant, enregistrerSous, fermer, nouveauPlanning, ouvrirFichier } from "./fichiers.js";
import { imprimer } from "./impression.js";
import { annulerGeste, focaliserPostit, poserAuClavier, selectionner, viserAuClavier } from "./gestes.js";
import { dupliquer } from "./taches.js";
import {
  allerVersTache,
  annuler,
  basculerPresentation,
  basculerRepli,
  champRecherche,
  chercher,
  decaler,
  enPresentation,
  fermerUneChose,
  retablir,
  revenirAujourdhui,
} from "./commandes.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, evenement: KeyboardEvent) => unknown} Touche
 */

/**
 * Ctrl (or Command) shortcuts outside any input, by lower-case letter; Shift
 * is read by the command that cares.
 * @type {Record<string, Touche>}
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
  d: (c, e) => dupliquerSelection(c, e),
};

/**
 * Duplicates the post-it the keyboard is on, else the task whose sheet is open.
 * @param {Controleur} c
 * @param {KeyboardEvent} e
 * @returns {boolean} false when there is none
 */
function dupliquerSelection(c, e) {
  const cible = /** @type {Element | null} */ (e.target);
  const id = cible?.matches?.(".postit[data-id]") ? cible.getAttribute("data-id") : c.etat.selection;
  return id !== null && dupliquer(c, id);
}

/**
 * Keys without Ctrl outside any input.
 * @type {Record<string, Touche>}
 */
export const SANS_CTRL = {
  F11: (c) => basculerPresentation(c),
  F9: (c) => basculerRepli(c),
  // A drag or a post-it in hand is put down first; nothing else closes then.
  Escape: (c) => annulerGeste(c) || fermerEtRevenir(c),
  Enter: (c, e) => activer(c, e),
  " ": (c, e) => activer(c, e),
};

/**
 * Closes one thing (see `fermerUneChose`). When it was the task sheet and
 * the focus was in it, the focus goes back to the task's post-it, where the
 * keyboard left the board.
 * @param {Controleur} c
 * @returns {boolean} something was closed
 */
function fermerEtRevenir(c) {
  const fiche = c.etat.selection;
  const dansPanneau = c.page.panneau.contains(c.page.document.activeElement);
  const ferme = fermerUneChose(c);
  if (fiche !== null && c.etat.selection === null && dansPanneau) focaliserPostit(c, fiche);
  return ferme;
}

/**
 * Enter or Space on a focused element drawn as a button without being one:
 * a post-it opens or closes its sheet; another (a continuation strip) is
 * clicked, as a button is from the keyboard. Elsewhere the key keeps its use.
 * @param {Controleur} c
 * @param {KeyboardEvent} e
 * @returns {false | void}
 */
function activer(c, e) {
  const cible = /** @type {HTMLElement | null} */ (e.target);
  if (cible?.matches?.(".postit[data-id]")) {
    const id = cible.getAttribute("data-id") ?? "";
    selectionner(c, id);
    // Opened from the keyboard, the sheet takes the focus, its title first.
    if (c.etat.selection === id) {
      /** @type {HTMLElement | null} */ (c.page.panneau.querySelector('.fiche [data-editer="titre"], .fiche button'))?.focus();
    }
    return;
  }
  if (cible?.getAttribute?.("role") !== "button" || !cible.hasAttribute("data-action") || cible.localName === "button") return false;
  cible.click();
}

/**
 * Keys of presentation mode, without Ctrl and with nothing being dragged.
 * @type {Record<string, (c: Controleur) => void>}
 */
export const PRESENTATION = {
  ArrowLeft: (c) => decaler(c, -1),
  PageUp: (c) => decaler(c, -1),
  ArrowRight: (c) => decaler(c, 1),
  PageDown: (c) => decaler(c, 1),
  Home: (c) => revenirAujourdhui(c),
};

/**
 * Keys while a post-it is in hand, without Ctrl: the arrows aim it at the
 * next target that way, Enter or Space on the aimed target places it.
 * @type {Record<string, Touche>}
 */
export const EN_MAIN = {
  ArrowLeft: (c) => viserAuClavier(c, "gauche"),
  ArrowRight: (c) => viserAuClavier(c, "droite"),
  ArrowUp: (c) => viserAuClavier(c, "haut"),
  ArrowDown: (c) => viserAuClavier(c, "bas"),
  Enter: (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)),
  " ": (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)),
};

/**
 * Keys of the search box.
 * @type {Record<string, (c: Controleur, champ: HTMLInputElement) => unknown>}
 */
const RECHERCHE = {
  Escape: (c, champ) => {
    champ.value = "";
    champ.blur();
    chercher(c, "");
  },
  Enter: (c) => {
    const premier = c.ctx?.recherche?.resultats[0];
    if (premier === undefined) return false;
    allerVersTache(c, premier.id);
  },
};

/**
 * @param {EventTarget | null} cible
 * @returns {boolean}
 */
function dansSaisie(cible) {
  return (/** @type {Element | null} */ (cible)?.closest?.("input, select, textarea, [contenteditable]") ?? null) !== null;
}

/**
 * The command a key runs where it was typed, or undefined.
 * @param {Controleur} c
 * @param {KeyboardEvent} e
 * @returns {(() => unknown) | undefined}
 */
export function commandeDeTouche(c, e) {
  const cible = /** @type {Element | null} */ (e.target);
  if (cible?.closest?.("[data-saisie]")) return undefined;
  const ctrl = (e.ctrlKey || e.metaKey) && !e.altKey;
  const lettre = e.key.toLowerCase();
  if (ctrl && lettre === "f") {
    return () => {
      const champ = champRecherche(c);
      champ.focus();
      champ.select();
    };
  }
  const champ = champRecherche(c);
  if (cible === champ) {
    const touche = e.ctrlKey || e.metaKey || e.altKey ? undefined : RECHERCHE[e.key];
    return touche && (() => touche(c, champ));
  }
  if (dansSaisie(cible)) return undefined;
  if (ctrl) {
    const touche = Object.hasOwn(AVEC_CTRL, lettre) ? AVEC_CTRL[lettre] : undefined;
    return touche && (() => touche(c, e));
  }
  if (e.ctrlKey || e.metaKey || e.altKey) return undefined;
  if ((c.gestes?.idEnMain ?? null) !== null && Object.hasOwn(EN_MAIN, e.key)) {
    return () => EN_MAIN[e.key](c, e);
  }
  if (enPresentation(c) && Object.hasOwn(PRESENTATION, e.key) && !(c.gestes?.occupe ?? false)) {
    return () => PRESENTATION[e.key](c);
  }
  const touche = Object.hasOwn(SANS_CTRL, e.key) ? SANS_CTRL[e.key] : undefined;
  return touche && (() => touche(c, e));
}

/**
 * Listens to the keys of the whole page. A command that answers false did
 * not apply, and the key keeps its ordinary effect.
 * @param {Controleur} c
 */
export function installerClavier(c) {
  c.page.document.addEventListener("keydown", (evenement) => {
    const commande = commandeDeTouche(c, evenement);
    if (commande === undefined) return;
    const resultat = commande();
    if (resultat !== false) evenement.preventDefault();
  });
}
