// The handle on the side panel's edge: dragged with the pointer, or moved
// with the arrow keys once focused, it makes the panel wider or narrower;
// Home and End go to its narrowest and widest, a double click back to its own
// width. While a drag lasts the width follows the pointer on the page alone;
// the width reached is then handed to the controller, which keeps it.

/** How much one arrow key changes the width, px. */
export const PAS_CLAVIER = 16;

/**
 * @typedef {object} BordPanneau
 * @property {Document} document
 * @property {HTMLElement} poignee the handle, a vertical separator
 * @property {HTMLElement} panneau the panel it resizes, to its right
 * @property {(largeur: number | null) => void} surLargeur the width reached, px; null for the panel's own
 */

/**
 * The widths the panel may take in this window, px, as the stylesheet
 * bounds them.
 * @param {HTMLElement} panneau
 * @returns {{ min: number, max: number }}
 */
function bornes(panneau) {
  const fenetre = /** @type {Window} */ (panneau.ownerDocument.defaultView);
  const rem = Number.parseFloat(fenetre.getComputedStyle(panneau.ownerDocument.documentElement).fontSize) || 16;
  return { min: Math.round(16 * rem), max: Math.round(Math.min(40 * rem, fenetre.innerWidth / 2)) };
}

/**
 * A width within the panel's bounds.
 * @param {number} largeur
 * @param {{ min: number, max: number }} b
 */
const borner = (largeur, b) => Math.round(Math.min(b.max, Math.max(b.min, largeur)));

/**
 * Installs the handle once.
 * @param {BordPanneau} bord
 */
export function installerBordPanneau({ document, poignee, panneau, surLargeur }) {
  const corps = document.body;

  /** Says the panel's width as the separator's value. */
  const dire = () => {
    const b = bornes(panneau);
    poignee.setAttribute("aria-valuemin", String(b.min));
    poignee.setAttribute("aria-valuemax", String(b.max));
    poignee.setAttribute("aria-valuenow", String(Math.round(panneau.getBoundingClientRect().width) || b.min));
  };
  /** @param {number} largeur */
  const appliquer = (largeur) => {
    corps.style.setProperty("--largeur-panneau", `${largeur}px`);
    dire();
  };

  /** @type {{ id: number, x: number, largeur: number } | null} */
  let tire = null;
  poignee.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    tire = { id: e.pointerId, x: e.clientX, largeur: panneau.getBoundingClientRect().width };
    try {
      poignee.setPointerCapture(e.pointerId);
    } catch {
      // A pointer the page cannot capture (a synthetic one) still drags.
    }
    poignee.classList.add("tiree");
    corps.classList.add("redimensionne");
  });
  poignee.addEventListener("pointermove", (e) => {
    if (tire === null || e.pointerId !== tire.id) return;
    // The panel is to the right of its edge: going left widens it.
    appliquer(borner(tire.largeur + tire.x - e.clientX, bornes(panneau)));
  });
  /** @param {PointerEvent} e */
  const lacher = (e) => {
    if (tire === null || e.pointerId !== tire.id) return;
    const largeur = borner(tire.largeur + tire.x - e.clientX, bornes(panneau));
    tire = null;
    poignee.classList.remove("tiree");
    corps.classList.remove("redimensionne");
    if (e.type === "pointercancel") return;
    appliquer(largeur);
    surLargeur(largeur);
  };
  poignee.addEventListener("pointerup", lacher);
  poignee.addEventListener("pointercancel", lacher);
  poignee.addEventListener("dblclick", () => {
    corps.style.removeProperty("--largeur-panneau");
    dire();
    surLargeur(null);
  });

  poignee.addEventListener("keydown", (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const b = bornes(panneau);
    const actuelle = panneau.getBoundingClientRect().width;
    /** @type {Record<string, number>} */
    const cibles = { ArrowLeft: actuelle + PAS_CLAVIER, ArrowRight: actuelle - PAS_CLAVIER, Home: b.min, End: b.max };
    if (!Object.hasOwn(cibles, e.key)) return;
    e.preventDefault();
    // The page's own keys (a post-it aimed with the arrows) never see these.
    e.stopPropagation();
    const largeur = borner(cibles[e.key], b);
    appliquer(largeur);
    surLargeur(largeur);
  });

  poignee.addEventListener("focus", dire);
  document.defaultView?.addEventListener("resize", dire);
  dire();
}
