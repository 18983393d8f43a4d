// The keyboard of the page: one table per place the focus can be. An
// in-place input keeps every key to itself (its edit handles Enter and
// Escape); the search box has its own two keys; any other input, menu or text
// area keeps its keys; a post-it in hand takes the arrows, Enter and Space;
// everywhere else the shortcuts below apply, with the keys of the display's
// rules (an exported page has no Ctrl shortcut). Every key taken here is
// taken from the web view's own use of it. Each key of the tables says what
// it does, which the application's shortcuts window (F1) lists.
import { postitDe } from "../rendu/postit.js";
import { selectionDe } from "./afficheur.js";
import { allerVersTache, annulerGeste, basculerPresentation, champRecherche, chercher, decaler, fermerUneChose, revenirAujourdhui, selectionner } from "./navigation.js";
import { ensuite } from "./envoi.js";

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").Touche} Touche
 * @typedef {import("../rendu/raccourcis.js").GroupeRaccourcis} GroupeRaccourcis
 * @typedef {import("../rendu/raccourcis.js").ToucheDecrite} ToucheDecrite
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
 * Ctrl shortcuts everywhere but in an in-place input.
 * @type {Record<string, Touche>}
 */
export const PARTOUT = {
  f: {
    effet: (c) => {
      const champ = champRecherche(c);
      champ.focus();
      champ.select();
    },
    aides: { seule: "touches.chercher" },
  },
};

/**
 * Keys without Ctrl outside any input.
 * @type {Record<string, Touche>}
 */
export const SANS_CTRL = {
  F11: { effet: (c) => basculerPresentation(c), aides: { seule: "touches.presentation" } },
  // A drag or a post-it in hand is put down first; nothing else closes then.
  Escape: { effet: (c) => annulerGeste(c) || fermerEtRevenir(c), aides: { seule: "touches.fermerUneChose" } },
  Enter: { effet: (c, e) => activer(c, e), aides: { seule: "touches.activer" } },
  " ": { effet: (c, e) => activer(c, e), aides: { seule: "touches.activer" } },
};

/**
 * Keys of presentation mode, without Ctrl and with nothing being dragged.
 * @type {Record<string, Touche>}
 */
export const PRESENTATION = {
  ArrowLeft: { effet: (c) => decaler(c, -1), aides: { seule: "touches.precedent" } },
  PageUp: { effet: (c) => decaler(c, -1), aides: { seule: "touches.precedent" } },
  ArrowRight: { effet: (c) => decaler(c, 1), aides: { seule: "touches.suivant" } },
  PageDown: { effet: (c) => decaler(c, 1), aides: { seule: "touches.suivant" } },
  Home: { effet: (c) => revenirAujourdhui(c), aides: { seule: "touches.aujourdhui" } },
};

/**
 * Keys of the search box.
 * @type {Record<string, Touche>}
 */
export const RECHERCHE = {
  Escape: {
    effet: (c) => {
      const champ = champRecherche(c);
      champ.value = "";
      champ.blur();
      chercher(c, "");
    },
    aides: { seule: "touches.finirRecherche" },
  },
  Enter: {
    effet: (c) => {
      const premier = c.ctx?.recherche?.resultats[0];
      if (premier === undefined) return false;
      allerVersTache(c, premier.id);
    },
    aides: { seule: "touches.premierResultat" },
  },
};

/**
 * Keys of tables as the shortcuts window lists them: by the place the focus
 * is, each thing done once with all the keys that do it. Drawn from the
 * tables themselves, so that the window shows what the keys do.
 * @param {[string, [Readonly<Record<string, { aides: import("../rendu/raccourcis.js").Aides }>>, boolean][]][]} places each place's text key, and its
 *   tables with whether their keys are typed with Ctrl
 * @returns {GroupeRaccourcis[]}
 */
export function decrireTouches(places) {
  return places.map(([ou, tables]) => {
    /** @type {Map<string, ToucheDecrite[]>} */
    const parAide = new Map();
    for (const [table, ctrl] of tables) {
      for (const [cle, { aides }] of Object.entries(table)) {
        for (const [variante, aide] of Object.entries(aides)) {
          const touche = { cle, ctrl: ctrl || variante === "ctrl", maj: variante === "maj" };
          parAide.set(aide, [...(parAide.get(aide) ?? []), touche]);
        }
      }
    }
    return { ou, entrees: [...parAide].map(([aide, touches]) => ({ aide, touches })) };
  });
}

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
  /** @param {Readonly<Record<string, Touche>>} table @param {string} cle */
  const dans = (table, cle) => {
    const touche = Object.hasOwn(table, cle) ? table[cle] : undefined;
    return touche && (() => touche.effet(c, e));
  };
  const { touchesCtrl, touchesSansCtrl, touchesEnMain } = c.regles;
  if (ctrl && Object.hasOwn(PARTOUT, lettre)) return dans(PARTOUT, lettre);
  if (cible === champRecherche(c)) return e.ctrlKey || e.metaKey || e.altKey ? undefined : dans(RECHERCHE, e.key);
  if (dansSaisie(cible)) return undefined;
  if (ctrl) return dans(touchesCtrl, lettre);
  if (e.ctrlKey || e.metaKey || e.altKey) return undefined;
  if ((c.gestes?.idEnMain ?? null) !== null && Object.hasOwn(touchesEnMain, e.key)) return dans(touchesEnMain, e.key);
  if (c.etat.presentation && Object.hasOwn(PRESENTATION, e.key) && !(c.gestes?.occupe ?? false)) return dans(PRESENTATION, e.key);
  return Object.hasOwn(touchesSansCtrl, e.key) ? dans(touchesSansCtrl, e.key) : dans(SANS_CTRL, e.key);
}
