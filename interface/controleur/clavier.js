// The keyboard of the page: one handler, one table per place the focus can
// be. An in-place input keeps every key to itself (its edit handles Enter and
// Escape); the search box has its own two keys; any other input, menu or text
// area keeps its keys; a post-it in hand takes the arrows, Enter and Space;
// everywhere else the shortcuts below apply. Every key taken here is taken
// from the web view's own use of it. Each key of the tables says what it
// does, which the shortcuts window (F1) lists.
import { enregistrerMaintenant, fermer } from "./fichiers.js";
import { imprimer } from "./impression.js";
import { annulerGeste, focaliserPostit, poserAuClavier, selectionner, viserAuClavier } from "./gestes.js";
import { dupliquer } from "./taches.js";
import { EN_SAISIE } from "./edition.js";
import {
  allerVersTache,
  annuler,
  basculerPresentation,
  basculerRaccourcis,
  basculerRepli,
  champRecherche,
  chercher,
  decaler,
  enPresentation,
  enregistrerSousPuisRecents,
  fermerUneChose,
  nouveauPuisRecents,
  ouvrirPuisRecents,
  retablir,
  revenirAujourdhui,
} from "./commandes.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, evenement: KeyboardEvent) => unknown} Effet
 * @typedef {import("../rendu/raccourcis.js").Aides} Aides
 * @typedef {{ effet: Effet, aides: Aides }} Touche a key's command, and what the shortcuts window says it does
 */

/**
 * Ctrl (or Command) shortcuts outside any input, by lower-case letter; Shift
 * is read by the command that cares.
 * @type {Record<string, Touche>}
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
  "?": { effet: (c) => basculerRaccourcis(c), aides: { seule: "touches.raccourcis" } },
};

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
  F1: { effet: (c) => basculerRaccourcis(c), aides: { seule: "touches.raccourcis" } },
  F9: { effet: (c) => basculerRepli(c), aides: { seule: "touches.replierPanneau" } },
  F11: { effet: (c) => basculerPresentation(c), aides: { seule: "touches.presentation" } },
  // A drag or a post-it in hand is put down first; nothing else closes then.
  Escape: { effet: (c) => annulerGeste(c) || fermerEtRevenir(c), aides: { seule: "touches.fermerUneChose" } },
  Enter: { effet: (c, e) => activer(c, e), aides: { seule: "touches.activer" } },
  " ": { effet: (c, e) => activer(c, e), aides: { seule: "touches.activer" } },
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
 * Keys while a post-it is in hand, without Ctrl: the arrows aim it at the
 * next target that way, Enter or Space on the aimed target places it.
 * @type {Record<string, Touche>}
 */
export const EN_MAIN = {
  ArrowLeft: { effet: (c) => viserAuClavier(c, "gauche"), aides: { seule: "touches.viser" } },
  ArrowRight: { effet: (c) => viserAuClavier(c, "droite"), aides: { seule: "touches.viser" } },
  ArrowUp: { effet: (c) => viserAuClavier(c, "haut"), aides: { seule: "touches.viser" } },
  ArrowDown: { effet: (c) => viserAuClavier(c, "bas"), aides: { seule: "touches.viser" } },
  Enter: { effet: (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)), aides: { seule: "touches.poser" } },
  " ": { effet: (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)), aides: { seule: "touches.poser" } },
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
 * Every key of the keyboard's tables, as the shortcuts window lists them: by
 * the place the focus is, each thing done once with all the keys that do it.
 * Drawn from the tables themselves, so that the window shows what the keys do.
 * @returns {import("../rendu/raccourcis.js").GroupeRaccourcis[]}
 */
export function raccourcis() {
  /** @type {[string, [Record<string, Touche>, boolean][]][]} */
  const places = [
    ["touches.ou.general", [[PARTOUT, true], [AVEC_CTRL, true], [SANS_CTRL, false]]],
    ["touches.ou.enMain", [[EN_MAIN, false]]],
    ["touches.ou.presentation", [[PRESENTATION, false]]],
    ["touches.ou.recherche", [[RECHERCHE, false]]],
    ["touches.ou.saisie", [[EN_SAISIE, false]]],
  ];
  return places.map(([ou, tables]) => {
    /** @type {Map<string, import("../rendu/raccourcis.js").ToucheDecrite[]>} */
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
 * @param {Controleur} c
 * @param {KeyboardEvent} e
 * @returns {(() => unknown) | undefined}
 */
export function commandeDeTouche(c, e) {
  const cible = /** @type {Element | null} */ (e.target);
  if (cible?.closest?.("[data-saisie]")) return undefined;
  const ctrl = (e.ctrlKey || e.metaKey) && !e.altKey;
  const lettre = e.key.toLowerCase();
  /** @param {Record<string, Touche>} table @param {string} cle */
  const dans = (table, cle) => {
    const touche = Object.hasOwn(table, cle) ? table[cle] : undefined;
    return touche && (() => touche.effet(c, e));
  };
  if (ctrl && Object.hasOwn(PARTOUT, lettre)) return dans(PARTOUT, lettre);
  if (cible === champRecherche(c)) return e.ctrlKey || e.metaKey || e.altKey ? undefined : dans(RECHERCHE, e.key);
  if (dansSaisie(cible)) return undefined;
  if (ctrl) return dans(AVEC_CTRL, lettre);
  if (e.ctrlKey || e.metaKey || e.altKey) return undefined;
  if ((c.gestes?.idEnMain ?? null) !== null && Object.hasOwn(EN_MAIN, e.key)) return dans(EN_MAIN, e.key);
  if (enPresentation(c) && Object.hasOwn(PRESENTATION, e.key) && !(c.gestes?.occupe ?? false)) return dans(PRESENTATION, e.key);
  return dans(SANS_CTRL, e.key);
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
