// The grid draws the cells of only the rows in or near the board's visible
// part: a display draws the rows the reader saw before it, and the rows that
// come into view as the board scrolls are drawn in place of their
// placeholders, at most once per frame. A display after a change then costs
// about the same with five people or fifty. Where a row's drawn height
// differs from its placeholder's, the row at the top of the view is kept at
// the same place on screen.
import { rendreLignes } from "../rendu/grille.js";

/** How far beyond the visible part of the board rows are drawn, px. */
const AVANCE = 600;

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {{ rang: number, decalage: number }} Ancre the first row in view and its distance to the board's top
 */

/** Boards already followed as they scroll. */
const suivis = new WeakSet();

/**
 * The part of the page where rows are drawn, or null while the board has no
 * layout (nothing tells then what the reader sees).
 * @param {HTMLElement} plateau
 * @returns {{ haut: number, bas: number } | null}
 */
function zone(plateau) {
  if (plateau.clientHeight === 0) return null;
  const haut = plateau.getBoundingClientRect().top;
  return { haut: haut - AVANCE, bas: haut + plateau.clientHeight + AVANCE };
}

/**
 * @param {HTMLElement} plateau
 * @returns {HTMLElement[]} the row heads of the grid, by rank
 */
const tetes = (plateau) => [...plateau.querySelectorAll(".grille > .ligne-tete")].map((e) => /** @type {HTMLElement} */ (e));

/**
 * The ranks of the rows in or near view on the board as drawn, for the next
 * display; undefined, every row drawn, while the board has no layout.
 * @param {HTMLElement} plateau
 * @returns {{ de: number, a: number } | undefined}
 */
export function lignesEnVue(plateau) {
  const z = zone(plateau);
  if (z === null) return undefined;
  let de = -1;
  let a = 0;
  tetes(plateau).forEach((tete, rang) => {
    const b = tete.getBoundingClientRect();
    if (b.bottom < z.haut || b.top > z.bas) return;
    if (de < 0) de = rang;
    a = rang + 1;
  });
  return { de: Math.max(de, 0), a };
}

/**
 * The first row whose head reaches into the board's visible part.
 * @param {HTMLElement} plateau
 * @returns {Ancre | null}
 */
export function lireAncre(plateau) {
  if (plateau.clientHeight === 0) return null;
  const haut = plateau.getBoundingClientRect().top;
  const liste = tetes(plateau);
  const rang = liste.findIndex((tete) => tete.getBoundingClientRect().bottom > haut);
  return rang < 0 ? null : { rang, decalage: liste[rang].getBoundingClientRect().top - haut };
}

/**
 * Scrolls the board so that the anchor row is where it was on screen.
 * @param {HTMLElement} plateau
 * @param {Ancre | null} ancre
 */
function replacer(plateau, ancre) {
  const tete = ancre === null ? undefined : tetes(plateau)[ancre.rang];
  if (ancre === null || tete === undefined) return;
  const ecart = tete.getBoundingClientRect().top - plateau.getBoundingClientRect().top - ancre.decalage;
  // The board scrolls by whole pixels and rows can be fractional: the nearest
  // pixel, rather than the engine's truncation of the sum.
  if (ecart !== 0) plateau.scrollTop = Math.round(plateau.scrollTop + ecart);
}

/**
 * Draws the cells of the rows in or near view that only have their
 * placeholder, until none is left there (a drawn row may be shorter than its
 * estimate and bring the next ones in).
 * @param {Afficheur} c
 * @param {Ancre | null} ancre the row kept in place, read before the board changed
 */
function completer(c, ancre) {
  const plateau = c.page.plateau;
  const ctx = c.ctx;
  for (;;) {
    const z = zone(plateau);
    if (ctx === null || z === null) return;
    const attentes = [...plateau.querySelectorAll(".grille > .ligne-attente")].filter((e) => {
      const b = e.getBoundingClientRect();
      return b.bottom >= z.haut && b.top <= z.bas;
    });
    if (attentes.length === 0) return;
    const cases = rendreLignes(ctx, attentes.map((e) => Number(/** @type {HTMLElement} */ (e).dataset.rang)));
    for (const e of attentes) e.replaceWith(...(cases.get(Number(/** @type {HTMLElement} */ (e).dataset.rang)) ?? []));
    replacer(plateau, ancre);
  }
}

/**
 * After a display: puts the reader's row back in place, draws the rows in
 * view that the display left as placeholders, and follows the board's scroll
 * from then on.
 * @param {Afficheur} c
 * @param {Ancre | null} ancre read before the display
 */
export function suivreLignes(c, ancre) {
  const plateau = c.page.plateau;
  replacer(plateau, ancre);
  completer(c, ancre);
  if (suivis.has(plateau)) return;
  suivis.add(plateau);
  const fenetre = plateau.ownerDocument.defaultView;
  let attendu = false;
  plateau.addEventListener(
    "scroll",
    () => {
      if (attendu || fenetre === null) return;
      attendu = true;
      fenetre.requestAnimationFrame(() => {
        attendu = false;
        completer(c, lireAncre(plateau));
      });
    },
    { passive: true },
  );
}
