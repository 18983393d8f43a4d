// The keyboard of the page: one table per place the focus can be. An
// in-place input keeps every key to itself (its edit handles Enter and
// Escape); the search box has its own two keys; any other input, menu or text
// area keeps its keys; a post-it in hand takes the arrows, Enter and Space;
// everywhere else the shortcuts below apply, with the Ctrl shortcuts of the
// display's rules (an exported page has none). Every key taken here is taken
// from the web view's own use of it.
import { postitDe } from "../rendu/postit.js";
import { selectionDe } from "./afficheur.js";
import { allerVersTache, annulerGeste, basculerPresentation, champRecherche, chercher, decaler, fermerUneChose, revenirAujourdhui, selectionner } from "./navigation.js";
import { ensuite } from "./envoi.js";

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").Touche} Touche
 */

/**
 * Gives the focus to a task's post-it on the board, where it is drawn.
 * @param {Afficheur} c
 * @param {string} id
 */
export function focaliserPostit(c, id) {
  postitDe(c.page.plateau, id)?.focus();
}

/**
 * Closes one thing (see `fermerUneChose`). When it was the task sheet and
 * the focus was in it, the focus goes back to the task's post-it, where the
 * keyboard left the board.
 * @param {Afficheur} c
 * @returns {boolean} something was closed
 */
function fermerEtRevenir(c) {
  const fiche = selectionDe(c.etat);
  const dansPanneau = c.page.panneau.contains(c.page.document.activeElement);
  const ferme = fermerUneChose(c);
  if (fiche !== null && selectionDe(c.etat) === null && dansPanneau) ensuite(c, () => focaliserPostit(c, fiche));
  return ferme;
}

/**
 * Enter or Space on a focused element drawn as a button without being one:
 * a post-it opens or closes its sheet; another (a continuation strip) is
 * clicked, as a button is from the keyboard. Elsewhere the key keeps its use.
 * @param {Afficheur} c
 * @param {KeyboardEvent} e
 * @returns {false | void}
 */
function activer(c, e) {
  const cible = /** @type {HTMLElement | null} */ (e.target);
  if (cible?.matches?.(".postit[data-id]")) {
    const id = cible.getAttribute("data-id") ?? "";
    selectionner(c, id);
    // Opened from the keyboard, the sheet takes the focus, its title first.
    if (selectionDe(c.etat) === id) {
      ensuite(c, () => /** @type {HTMLElement | null} */ (c.page.panneau.querySelector('.fiche [data-editer="titre"], .fiche button'))?.focus());
    }
    return;
  }
  if (cible?.getAttribute?.("role") !== "button" || !cible.hasAttribute("data-action") || cible.localName === "button") return false;
  cible.click();
}

/**
 * Keys without Ctrl outside any input.
 * @type {Record<string, Touche>}
 */
export const SANS_CTRL = {
  F11: (c) => basculerPresentation(c),
  // A drag or a post-it in hand is put down first; nothing else closes then.
  Escape: (c) => annulerGeste(c) || fermerEtRevenir(c),
  Enter: (c, e) => activer(c, e),
  " ": (c, e) => activer(c, e),
};

/**
 * Keys of presentation mode, without Ctrl and with nothing being dragged.
 * @type {Record<string, (c: Afficheur) => void>}
 */
export const PRESENTATION = {
  ArrowLeft: (c) => decaler(c, -1),
  PageUp: (c) => decaler(c, -1),
  ArrowRight: (c) => decaler(c, 1),
  PageDown: (c) => decaler(c, 1),
  Home: (c) => revenirAujourdhui(c),
};

/**
 * Keys of the search box.
 * @type {Record<string, (c: Afficheur, champ: HTMLInputElement) => unknown>}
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
 * @param {Afficheur} c
 * @param {KeyboardEvent} e
 * @returns {(() => unknown) | undefined}
 */
export function commandeDeTouche(c, e) {
  const cible = /** @type {Element | null} */ (e.target);
  if (cible?.closest?.("[data-saisie]")) return undefined;
  const ctrl = (e.ctrlKey || e.metaKey) && !e.altKey;
  const lettre = e.key.toLowerCase();
  const champ = champRecherche(c);
  if (ctrl && lettre === "f") {
    return () => {
      champ.focus();
      champ.select();
    };
  }
  if (cible === champ) {
    const touche = e.ctrlKey || e.metaKey || e.altKey ? undefined : RECHERCHE[e.key];
    return touche && (() => touche(c, champ));
  }
  if (dansSaisie(cible)) return undefined;
  const { touchesCtrl, touchesEnMain } = c.regles;
  if (ctrl) {
    const touche = Object.hasOwn(touchesCtrl, lettre) ? touchesCtrl[lettre] : undefined;
    return touche && (() => touche(c, e));
  }
  if (e.ctrlKey || e.metaKey || e.altKey) return undefined;
  if ((c.gestes?.idEnMain ?? null) !== null && Object.hasOwn(touchesEnMain, e.key)) {
    return () => touchesEnMain[e.key](c, e);
  }
  if (c.etat.presentation && Object.hasOwn(PRESENTATION, e.key) && !(c.gestes?.occupe ?? false)) {
    return () => PRESENTATION[e.key](c);
  }
  const touche = Object.hasOwn(SANS_CTRL, e.key) ? SANS_CTRL[e.key] : undefined;
  return touche && (() => touche(c, e));
}
