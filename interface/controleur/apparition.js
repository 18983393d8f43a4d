// When the page shows. Its document comes hidden: the skeleton of the page
// is neither laid out nor painted before the start-up has built its first
// display, and that display is shown once its look is final (the stored
// preferences' language and scheme applied, the desktop's scheme known, the
// faces' files ready), in one frame rather than drawn again as each arrives.
// A text drawn before its face is ready is invisible, then drawn again.

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * Starts making the page's faces ready from their preloaded files.
 * @param {Document} document
 * @returns {Promise<void>} settled when they are ready, or cannot be (the fallback fonts then show)
 */
export function preparerPolices(document) {
  // A document without font loading (outside a browser) has nothing to wait for.
  const polices = document.fonts;
  if (polices === undefined) return Promise.resolve();
  return Promise.all(["400", "700"].map((graisse) => polices.load(`${graisse} 1em "Atkinson"`))).then(
    () => {},
    () => {},
  );
}

/**
 * Shows the page once every condition of its look has settled. The mark
 * tells how long the first display took from the start.
 * @param {Controleur} c
 * @param {Promise<unknown>[]} attentes
 * @returns {Promise<void>}
 */
export function apparaitre(c, attentes) {
  return Promise.allSettled(attentes).then(() => {
    c.page.document.body.hidden = false;
    performance.mark("premier-affichage");
  });
}
