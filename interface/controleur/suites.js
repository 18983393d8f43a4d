// The long lists of the side panel are drawn a slice at a time: a display
// draws their first lines, and the next ones are drawn when the reader
// scrolls near the end of what is drawn. A display after a change then costs
// the same with ten tasks to plan or ten thousand; the lines already reached
// are drawn again at the next display, so the reader keeps their place.
import { LIGNES, TRANCHE } from "../rendu/listes.js";

/** How far below the visible part of the panel the next lines are drawn. */
const AVANCE = "800px";

/** @typedef {import("./afficheur.js").Afficheur} Afficheur */

/**
 * Draws the lines that follow a list's marker, in place of it.
 * @param {Afficheur} c
 * @param {HTMLElement} marque the marker of the lines left
 * @returns {HTMLElement | null} the next marker, when lines are still left
 */
function dessinerSuite(c, marque) {
  const liste = LIGNES[marque.dataset.liste ?? ""];
  if (liste === undefined || c.ctx === null) return null;
  const depuis = Number(marque.dataset.depuis);
  const lignes = liste(c.ctx, depuis, depuis + TRANCHE);
  marque.replaceWith(...lignes);
  c.placePanneau.lignes = depuis + TRANCHE;
  const derniere = lignes.at(-1);
  return derniere !== undefined && derniere.classList.contains("suite-liste") ? derniere : null;
}

/**
 * Watches the marker of the panel's long list, if it has one, so that its
 * next lines are drawn before the reader reaches them. Called after each
 * drawing of the panel.
 * @param {Afficheur} c
 */
export function suivreSuites(c) {
  const place = c.placePanneau;
  place.observateur?.disconnect();
  place.observateur = null;
  let marque = /** @type {HTMLElement | null} */ (c.page.panneau.querySelector(".suite-liste"));
  if (marque === null) return;
  const Observateur = c.page.document.defaultView?.IntersectionObserver;
  if (Observateur === undefined) {
    // Without a way to know what the reader sees, every line is drawn.
    while (marque !== null) marque = dessinerSuite(c, marque);
    return;
  }
  const observateur = new Observateur(
    (entrees) => {
      for (const entree of entrees) {
        if (!entree.isIntersecting) continue;
        observateur.unobserve(entree.target);
        const suivante = dessinerSuite(c, /** @type {HTMLElement} */ (entree.target));
        if (suivante !== null) observateur.observe(suivante);
      }
    },
    { root: marque.closest(".panneau-contenu"), rootMargin: `0px 0px ${AVANCE} 0px` },
  );
  observateur.observe(marque);
  place.observateur = observateur;
}
