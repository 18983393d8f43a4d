// Moving post-its with a mouse, a pen or a finger, and placing a post-it held
// in hand, with the pointer or with the arrow keys and Enter (the controller
// hands the keys over). Listeners sit on the whole document; a gesture reads
// drop targets from the cells' data attributes, lights them, and hands the
// task and the target to the controller. Nothing here changes the planning
// or redraws the views: during a drag only the ghost moves and classes come
// and go.
//
// A mouse or a pen drags once it has moved past a small threshold. A finger
// must first be held still: a quick finger movement stays a scroll of the
// board, which would otherwise be impossible on a board covered with post-its.
import { caseOrdonnable } from "./depot.js";
import { postitDe } from "../rendu/postit.js";

/** Mouse and pen: distance from the press point at which a drag starts, px. */
export const SEUIL_SOURIS = 6;
/** Finger: moving more than this before the long press makes it a scroll, px. */
export const SEUIL_DOIGT = 10;
/** Finger: how long a press is held before the drag starts, ms. */
export const APPUI_LONG = 350;
/** Distance from an edge of the board within which a drag scrolls it, px. */
export const MARGE_DEFILEMENT = 48;
/** Scroll step per pointer movement near an edge, px. */
export const PAS_DEFILEMENT = 16;
/** Offset of the post-it in hand from the pointer, px. */
const DECALAGE_EN_MAIN = 14;
const VIBRATION = 15;

/**
 * @typedef {import("./depot.js").Cible} Cible
 *
 * @typedef {object} OptionsGlisser
 * @property {HTMLElement} plateau the scrolling board that holds the grid
 * @property {(id: string, cible: Cible) => boolean} accepte can this target receive this task
 * @property {(id: string, cible: Cible) => void} surDepot a drop on a target, accepted or not
 * @property {(id: string) => void} surClic a simple click on a post-it
 * @property {(id: string) => void} [surPrise] a drag has started
 * @property {(id: string) => boolean} [peutGlisser] when false a press is only ever a click
 * @property {Document} [document] the page, by default the global one
 * @property {{ setTimeout: (f: () => void, ms: number) => any, clearTimeout: (m: any) => void }} [minuteries]
 *   the long-press timer, by default the global one
 *
 * @typedef {object} PoigneeGlisser
 * @property {(id: string, fantome: HTMLElement) => void} prendreEnMain
 * @property {(direction: string) => Cible | null} viser moves the keyboard's aim of the post-it in hand
 *   to the next accepted target that way (from its own place at first): lit and focused; null when
 *   nothing is in hand or no target lies that way
 * @property {(focus: Element | null) => boolean} poser places the post-it in hand on the aimed target when
 *   `focus` (the element the key was typed on) is that target; false otherwise
 * @property {() => boolean} lacher
 * @property {() => boolean} annuler
 * @property {boolean} occupe
 * @property {string | null} idEnMain
 *
 * @typedef {object} Geste
 * @property {string} id
 * @property {HTMLElement} postit
 * @property {string} type "mouse", "pen" or "touch"
 * @property {number} pointeur
 * @property {number} x
 * @property {number} y
 * @property {number} dx
 * @property {number} dy
 * @property {number} largeur
 * @property {boolean} demarre
 * @property {any} minuterie
 * @property {HTMLElement | null} fantome
 */

/**
 * The post-it before which a point stands among a target's post-its: a
 * post-it whose neighbour's top is level with its own is in a row (a band),
 * else in a column (a day cell); the dragged one is never the answer.
 * @param {Element[]} postits
 * @param {number} x
 * @param {number} y
 * @returns {string | null} null for the end
 */
function pointInsertion(postits, x, y) {
  const boites = postits.map((p) => p.getBoundingClientRect());
  for (let i = 0; i < postits.length; i++) {
    if (postits[i].classList.contains("deplace")) continue;
    const b = boites[i];
    const voisin = postits.length === 1 ? null : boites[i + 1 < postits.length ? i + 1 : i - 1];
    const enLigne = voisin !== null && Math.abs(voisin.top - b.top) < b.height / 2;
    const avant = enLigne ? y < b.top || (y <= b.bottom && x < b.left + b.width / 2) : y < b.top + b.height / 2;
    if (avant) return postits[i].getAttribute("data-id");
  }
  return null;
}

/**
 * The drop target under a point of the viewport, from the nearest element
 * carrying `data-cible`; null when there is none.
 * @param {number} x
 * @param {number} y
 * @param {Document} [doc]
 * @returns {Cible | null}
 */
export function lireCible(x, y, doc = document) {
  const noeud = doc.elementFromPoint(x, y)?.closest("[data-cible]") ?? null;
  return noeud === null ? null : cibleDe(noeud, (postits) => pointInsertion(postits, x, y));
}

/**
 * The drop target an element carrying `data-cible` stands for.
 * @param {Element} noeud
 * @param {(postits: Element[]) => string | null} insertion the post-it before which the task goes
 * @returns {Cible}
 */
function cibleDe(noeud, insertion) {
  const postits = [...noeud.querySelectorAll(".postit[data-id]")].filter((p) => !p.classList.contains("fantome"));
  return {
    noeud,
    cible: /** @type {string} */ (noeud.getAttribute("data-cible")),
    ligne: noeud.getAttribute("data-ligne"),
    date: noeud.getAttribute("data-date"),
    debut: noeud.getAttribute("data-debut"),
    statut: noeud.getAttribute("data-statut"),
    ids: postits.map((p) => /** @type {string} */ (p.getAttribute("data-id"))),
    avant: insertion(postits),
  };
}

/** Arrow keys' directions on the screen, as x and y steps. */
export const DIRECTIONS = /** @type {Readonly<Record<string, [number, number]>>} */ ({
  gauche: [-1, 0],
  droite: [1, 0],
  haut: [0, -1],
  bas: [0, 1],
});

/**
 * The target nearest to `depart` in a direction, among those that cross the
 * line drawn that way from its centre: the next cell of the same row for a
 * horizontal move, of the same column (a band spanning it included) for a
 * vertical one.
 * @param {Element} depart
 * @param {Element[]} noeuds
 * @param {[number, number]} direction
 * @returns {Element | null}
 */
export function voisinDans(depart, noeuds, [dx, dy]) {
  const b0 = depart.getBoundingClientRect();
  const x0 = b0.left + b0.width / 2;
  const y0 = b0.top + b0.height / 2;
  let meilleur = null;
  let distance = Infinity;
  for (const n of noeuds) {
    if (n === depart) continue;
    const b = n.getBoundingClientRect();
    const croise = dx !== 0 ? b.top <= y0 && y0 < b.bottom : b.left <= x0 && x0 < b.right;
    const loin = (b.left + b.width / 2 - x0) * dx + (b.top + b.height / 2 - y0) * dy;
    if (croise && loin >= 1 && loin < distance) {
      distance = loin;
      meilleur = n;
    }
  }
  return meilleur;
}

/**
 * Installs the gestures on the whole document, once.
 * @param {OptionsGlisser} options
 * @returns {PoigneeGlisser}
 */
export function installerGlisser(options) {
  const { plateau, accepte, surDepot, surClic } = options;
  const surPrise = options.surPrise ?? (() => {});
  const peutGlisser = options.peutGlisser ?? (() => true);
  const doc = options.document ?? document;
  const minuteries = options.minuteries ?? { setTimeout: (f, ms) => setTimeout(f, ms), clearTimeout: (m) => clearTimeout(m) };

  /** @type {Geste | null} */
  let geste = null;
  /** @type {{ id: string, fantome: HTMLElement, visee: Cible | null } | null} */
  let enMain = null;
  // A target focused for the keyboard's aim, which gave it a tabindex it did not have.
  /** @type {Element | null} */
  let focalisee = null;
  /** @type {{ element: Element | null, insertion: Element | null }} */
  const allume = { element: null, insertion: null };
  // The type of the last press: a long press of a finger must not open the context menu.
  let dernierType = "";

  const eteindre = () => {
    allume.element?.classList.remove("survol", "inserer-fin");
    allume.insertion?.classList.remove("inserer-avant");
    allume.element = null;
    allume.insertion = null;
  };

  /**
   * Lights the target that can receive the post-it, with its insertion point.
   * @param {string} id
   * @param {Cible | null} cible
   */
  const eclairer = (id, cible) => {
    eteindre();
    if (cible === null || !cible.noeud || !accepte(id, cible)) return;
    const noeud = cible.noeud;
    if (caseOrdonnable(cible)) {
      const avant = cible.avant === id ? null : postitDe(noeud, cible.avant);
      if (avant !== null) {
        avant.classList.add("inserer-avant");
        allume.insertion = avant;
      } else if (cible.avant === null && (cible.ids ?? []).some((x) => x !== id)) {
        noeud.classList.add("inserer-fin");
      }
    }
    noeud.classList.add("survol");
    allume.element = noeud;
  };

  /**
   * Scrolls the board when the point is near one of its edges.
   * @param {number} x
   * @param {number} y
   */
  const defiler = (x, y) => {
    const b = plateau.getBoundingClientRect();
    if (x < b.left || x > b.right || y < b.top || y > b.bottom) return;
    if (y >= b.bottom - MARGE_DEFILEMENT) plateau.scrollTop += PAS_DEFILEMENT;
    else if (y <= b.top + MARGE_DEFILEMENT) plateau.scrollTop -= PAS_DEFILEMENT;
    if (x >= b.right - MARGE_DEFILEMENT) plateau.scrollLeft += PAS_DEFILEMENT;
    else if (x <= b.left + MARGE_DEFILEMENT) plateau.scrollLeft -= PAS_DEFILEMENT;
  };

  /**
   * @param {Geste} g
   * @param {number} x
   * @param {number} y
   */
  const suivre = (g, x, y) => {
    const fantome = /** @type {HTMLElement} */ (g.fantome);
    fantome.style.left = `${x - g.dx}px`;
    fantome.style.top = `${y - g.dy}px`;
    eclairer(g.id, lireCible(x, y, doc));
    defiler(x, y);
  };

  /**
   * @param {Geste} g
   * @param {number} x
   * @param {number} y
   */
  const demarrer = (g, x, y) => {
    if (!peutGlisser(g.id)) return;
    g.demarre = true;
    const fantome = /** @type {HTMLElement} */ (g.postit.cloneNode(true));
    fantome.classList.add("fantome");
    fantome.classList.remove("selection", "evidence");
    fantome.style.width = `${g.largeur}px`;
    doc.body.append(fantome);
    g.fantome = fantome;
    doc.body.classList.add("glisse");
    g.postit.classList.add("deplace");
    try {
      g.postit.releasePointerCapture(g.pointeur);
    } catch {
      // A synthetic pointer never had a capture to release.
    }
    surPrise(g.id);
    suivre(g, x, y);
  };

  /** Ends the gesture in progress, leaving the page as it was before it. */
  const terminer = () => {
    if (geste === null) return;
    if (geste.minuterie !== null) minuteries.clearTimeout(geste.minuterie);
    geste.fantome?.remove();
    geste.postit.classList.remove("deplace");
    doc.body.classList.remove("glisse");
    eteindre();
    geste = null;
  };

  const lacher = () => {
    if (enMain === null) return false;
    enMain.fantome.remove();
    doc.body.classList.remove("en-main");
    eteindre();
    // A cell that had the keyboard's aim loses its focus with its tabindex:
    // the focus goes back to the post-it, where the keyboard took it.
    const reprendre = focalisee !== null && doc.activeElement === focalisee;
    focalisee?.removeAttribute("tabindex");
    focalisee = null;
    const id = enMain.id;
    enMain = null;
    if (reprendre) /** @type {HTMLElement | null} */ (postitDe(doc.body, id))?.focus();
    return true;
  };

  /**
   * The keyboard's aim: the next accepted target in a direction, lit as the
   * pointer lights it, and focused so that a screen reader says where it is.
   * @param {string} direction a key of DIRECTIONS
   * @returns {Cible | null}
   */
  const viser = (direction) => {
    if (enMain === null || !Object.hasOwn(DIRECTIONS, direction)) return null;
    const id = enMain.id;
    const cibles = [...doc.querySelectorAll("[data-cible]")]
      .filter((n) => n.closest(".fantome") === null)
      .map((n) => cibleDe(n, () => null))
      .filter((c) => accepte(id, c));
    const depart = enMain.visee?.noeud ?? postitDe(doc.body, id)?.closest("[data-cible]") ?? null;
    const noeud = depart === null ? (cibles[0]?.noeud ?? null) : voisinDans(depart, cibles.map((c) => /** @type {Element} */ (c.noeud)), DIRECTIONS[direction]);
    const cible = cibles.find((c) => c.noeud === noeud);
    if (cible === undefined) return null;
    enMain.visee = cible;
    eclairer(id, cible);
    focalisee?.removeAttribute("tabindex");
    focalisee = null;
    if (!cible.noeud?.hasAttribute("tabindex")) {
      cible.noeud?.setAttribute("tabindex", "-1");
      focalisee = cible.noeud ?? null;
    }
    /** @type {HTMLElement} */ (cible.noeud).focus();
    return cible;
  };

  /** @param {Element | null} focus */
  const poser = (focus) => {
    const cible = enMain?.visee ?? null;
    if (enMain === null || cible === null || focus === null || cible.noeud !== focus) return false;
    const id = enMain.id;
    lacher();
    surDepot(id, cible);
    return true;
  };

  /**
   * A press while a post-it is in hand: an attempt to place it.
   * @param {PointerEvent} e
   */
  const placer = (e) => {
    if (enMain === null || e.button !== 0) return;
    const cible = lireCible(e.clientX, e.clientY, doc);
    if (cible === null) return;
    e.preventDefault();
    const id = enMain.id;
    // A refused target keeps the post-it in hand, to try elsewhere.
    if (accepte(id, cible)) lacher();
    surDepot(id, cible);
  };

  doc.addEventListener("pointerdown", (e) => {
    dernierType = e.pointerType;
    if (enMain !== null) {
      placer(e);
      return;
    }
    if (geste !== null && geste.demarre) return;
    // A press still pending when another comes has lost its release.
    terminer();
    const postit = /** @type {Element | null} */ (e.target)?.closest?.(".postit[data-id]") ?? null;
    if (postit === null || postit.classList.contains("fantome")) return;
    const tactile = e.pointerType === "touch";
    if (!tactile && e.button !== 0) return;
    const boite = postit.getBoundingClientRect();
    geste = {
      id: /** @type {string} */ (postit.getAttribute("data-id")),
      postit: /** @type {HTMLElement} */ (postit),
      type: e.pointerType,
      pointeur: e.pointerId,
      x: e.clientX,
      y: e.clientY,
      dx: e.clientX - boite.left,
      dy: e.clientY - boite.top,
      largeur: boite.width,
      demarre: false,
      minuterie: null,
      fantome: null,
    };
    if (tactile) {
      // The browser may start a scroll: that is the finger's quick gesture.
      const g = geste;
      g.minuterie = minuteries.setTimeout(() => {
        g.minuterie = null;
        if (geste !== g || g.demarre) return;
        doc.defaultView?.navigator?.vibrate?.(VIBRATION);
        demarrer(g, g.x, g.y);
      }, APPUI_LONG);
      return;
    }
    // No text gets selected under a mouse. WebKitGTK stops delivering a pen's
    // moves and release once its press is prevented: a pen relies on the
    // post-its' own "user-select: none".
    if (e.pointerType !== "pen") e.preventDefault();
    try {
      postit.setPointerCapture(e.pointerId);
    } catch {
      // Refused for a pointer the browser does not track; the document still hears it.
    }
  });

  doc.addEventListener("pointermove", (e) => {
    if (enMain !== null) {
      // The pointer takes over from the keyboard's aim.
      enMain.visee = null;
      enMain.fantome.hidden = false;
      enMain.fantome.style.left = `${e.clientX + DECALAGE_EN_MAIN}px`;
      enMain.fantome.style.top = `${e.clientY + DECALAGE_EN_MAIN}px`;
      eclairer(enMain.id, lireCible(e.clientX, e.clientY, doc));
      return;
    }
    const g = geste;
    if (g === null || e.pointerId !== g.pointeur) return;
    if (g.demarre) {
      suivre(g, e.clientX, e.clientY);
      return;
    }
    const distance = Math.hypot(e.clientX - g.x, e.clientY - g.y);
    if (g.type === "touch") {
      if (distance > SEUIL_DOIGT) terminer();
    } else if (distance >= SEUIL_SOURIS) {
      demarrer(g, e.clientX, e.clientY);
    }
  });

  doc.addEventListener("pointerup", (e) => {
    const g = geste;
    if (g === null || e.pointerId !== g.pointeur) return;
    if (!g.demarre) {
      terminer();
      surClic(g.id);
      return;
    }
    // Read while the dragged post-it still carries "deplace", so that the
    // insertion point is the one that was lit, never the post-it itself.
    const cible = lireCible(e.clientX, e.clientY, doc);
    terminer();
    if (cible !== null) surDepot(g.id, cible);
  });

  doc.addEventListener("pointercancel", (e) => {
    if (geste !== null && e.pointerId === geste.pointeur) terminer();
  });

  doc.addEventListener(
    "touchmove",
    (e) => {
      if (geste !== null && geste.demarre && geste.type === "touch") e.preventDefault();
    },
    { passive: false },
  );

  doc.addEventListener("contextmenu", (e) => {
    const surPostit = /** @type {Element | null} */ (e.target)?.closest?.(".postit") ?? null;
    if (dernierType === "touch" && (surPostit !== null || geste !== null)) e.preventDefault();
  });

  return {
    prendreEnMain(id, fantome) {
      lacher();
      fantome.classList.add("fantome", "en-main");
      fantome.classList.remove("selection", "evidence");
      fantome.hidden = true;
      doc.body.append(fantome);
      doc.body.classList.add("en-main");
      enMain = { id, fantome, visee: null };
    },
    viser,
    poser,
    lacher,
    annuler() {
      if (geste !== null && geste.demarre) {
        terminer();
        return true;
      }
      terminer();
      return lacher();
    },
    get occupe() {
      return (geste !== null && geste.demarre) || enMain !== null;
    },
    get idEnMain() {
      return enMain?.id ?? null;
    },
  };
}
