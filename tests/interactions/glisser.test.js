import { test, describe, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import { lireCible, installerGlisser, APPUI_LONG } from "../../interface/interactions/glisser.js";

// A board laid out by hand, since jsdom has no layout: a header without
// target, a day cell holding a column of post-its a, b, c (40px high, 10px
// apart), a band holding d and e side by side, and a second day cell with f.
const PAGE = `<!doctype html><body><main id="plateau">
  <div class="entete" id="entete">lun. 9</div>
  <div class="bande" data-cible="bande" data-ligne="p-alice" data-debut="2026-03-09" id="bande">
    <div class="postit" data-id="d"></div><div class="postit" data-id="e"></div>
  </div>
  <div class="case" data-cible="jour" data-ligne="p-alice" data-date="2026-03-10" id="case">
    <div class="postit" data-id="a"><span class="titre">A</span></div>
    <div class="postit selection" data-id="b"></div>
    <div class="postit" data-id="c"></div>
  </div>
  <div class="case" data-cible="jour" data-ligne="p-bruno" data-date="2026-03-11" id="autre">
    <div class="postit" data-id="f"></div>
  </div>
</main></body>`;

/** @type {Record<string, [number, number, number, number]>} left, top, width, height */
const BOITES = {
  plateau: [0, 0, 800, 600],
  entete: [0, 0, 800, 30],
  bande: [0, 40, 300, 60],
  d: [10, 50, 100, 40],
  e: [120, 50, 100, 40],
  case: [0, 110, 200, 200],
  a: [10, 120, 180, 40],
  b: [10, 170, 180, 40],
  c: [10, 220, 180, 40],
  autre: [300, 110, 200, 200],
  f: [310, 120, 180, 40],
};

/** @type {JSDOM} */
let dom;
/** @type {Document} */
let doc;
/** @type {{ f: () => void, ms: number }[]} */
let minuteries;

/** @param {string} id */
const $ = (id) => /** @type {HTMLElement} */ (doc.getElementById(id) ?? doc.querySelector(`.postit[data-id="${id}"]:not(.fantome)`));

beforeEach(() => {
  dom = new JSDOM(PAGE);
  doc = dom.window.document;
  const boites = new Map(Object.entries(BOITES).map(([id, [l, t, w, h]]) => [$(id), { left: l, top: t, width: w, height: h, right: l + w, bottom: t + h }]));
  for (const [element, boite] of boites) element.getBoundingClientRect = () => /** @type {DOMRect} */ (boite);
  // The deepest laid-out element under the point; ghosts ignore the pointer.
  doc.elementFromPoint = (x, y) => {
    let trouve = null;
    for (const [element, b] of boites) {
      if (element.isConnected && x >= b.left && x < b.right && y >= b.top && y < b.bottom) trouve = element;
    }
    return trouve;
  };
  minuteries = [];
});
afterEach(() => dom.window.close());

/**
 * Sends a pointer event as the browser does (jsdom has no PointerEvent).
 * @param {string} type
 * @param {number} x
 * @param {number} y
 * @param {{ sur?: Element, pointerType?: string, pointerId?: number, button?: number }} [o]
 * @returns {Event} the event, to see whether its default was prevented
 */
function pointeur(type, x, y, { sur, pointerType = "mouse", pointerId = 1, button = 0 } = {}) {
  const e = new dom.window.MouseEvent(type, { clientX: x, clientY: y, button, bubbles: true, cancelable: true });
  Object.defineProperty(e, "pointerType", { value: pointerType });
  Object.defineProperty(e, "pointerId", { value: pointerId });
  (sur ?? doc.elementFromPoint(x, y) ?? doc.body).dispatchEvent(e);
  return e;
}

/** Fires the timers that are due after `ms`. */
function avancer(/** @type {number} */ ms) {
  for (const m of minuteries.splice(0)) {
    if (m.ms <= ms) m.f();
    else minuteries.push({ f: m.f, ms: m.ms - ms });
  }
}

/**
 * Installs the gestures with recording callbacks.
 * @param {{ refuse?: string[], peutGlisser?: boolean }} [o] targets (by element id) that are not accepted
 */
function installer({ refuse = [], peutGlisser = true } = {}) {
  /** @type {any[]} */
  const appels = [];
  /** @type {import("../../interface/interactions/glisser.js").PoigneeGlisser} */
  const poignee = installerGlisser({
    plateau: $("plateau"),
    document: doc,
    accepte: (_id, cible) => !refuse.includes(/** @type {Element} */ (cible.noeud).id),
    // What is in hand when the drop is handed over.
    surDepot: (id, cible) => appels.push(["depot", id, cible, poignee.idEnMain]),
    surClic: (id) => appels.push(["clic", id]),
    surPrise: (id) => appels.push(["prise", id]),
    peutGlisser: () => peutGlisser,
    minuteries: {
      setTimeout: (f, ms) => {
        const m = { f, ms };
        minuteries.push(m);
        return m;
      },
      clearTimeout: (m) => {
        const i = minuteries.indexOf(m);
        if (i >= 0) minuteries.splice(i, 1);
      },
    },
  });
  return { poignee, appels };
}

const fantome = () => /** @type {HTMLElement | null} */ (doc.querySelector(".fantome"));

/** Nothing of a gesture is left on the page. */
function pageIntacte() {
  assert.equal(fantome(), null);
  assert.deepEqual([...doc.querySelectorAll(".deplace, .survol, .inserer-avant, .inserer-fin")], []);
  assert.equal(doc.body.className, "");
}

describe("lireCible", () => {
  test("reads the record of the cell under the point, with its post-its in order", () => {
    const cible = lireCible(100, 290, doc);
    assert.deepEqual(
      { ...cible, noeud: cible?.noeud === $("case") },
      { noeud: true, cible: "jour", ligne: "p-alice", date: "2026-03-10", debut: null, statut: null, ids: ["a", "b", "c"], avant: null },
    );
    assert.equal(lireCible(400, 10, doc), null, "the header carries no target");
    assert.equal(lireCible(700, 500, doc), null, "the board itself carries none");
  });

  test("finds the insertion point in a column and in a row", () => {
    const cas = [
      ["upper half of the first post-it of a column", 100, 130, "a"],
      ["lower half of the first post-it of a column", 100, 150, "b"],
      ["between two post-its of a column", 100, 165, "b"],
      ["below the last one of a column", 100, 280, null],
      ["left half of the second post-it of a band", 140, 70, "e"],
      ["right half of the first post-it of a band", 90, 70, "e"],
      ["right half of the last post-it of a band", 200, 70, null],
      ["left of the band's first post-it", 5, 70, "d"],
    ];
    for (const [quoi, x, y, avant] of cas) assert.equal(lireCible(/** @type {number} */ (x), /** @type {number} */ (y), doc)?.avant, avant, String(quoi));
  });

  test("a lone post-it counts as a column", () => {
    assert.equal(lireCible(400, 130, doc)?.avant, "f");
    assert.equal(lireCible(400, 150, doc)?.avant, null);
  });

  test("skips the dragged post-it and the ghost, but lists the dragged one", () => {
    $("a").classList.add("deplace");
    const copie = /** @type {HTMLElement} */ ($("b").cloneNode(true));
    copie.classList.add("fantome");
    $("case").append(copie);
    const cible = lireCible(100, 130, doc);
    assert.equal(cible?.avant, "b", "over the dragged post-it, the insertion point is the next one");
    assert.deepEqual(cible?.ids, ["a", "b", "c"]);
  });
});

describe("drag with a mouse or a pen", () => {
  for (const { distance, quoi, attendu } of [
    { distance: 5, quoi: "a click", attendu: [["clic", "a"]] },
    { distance: 6, quoi: "a drag", attendu: [["prise", "a"], ["depot", "a"]] },
  ]) {
    test(`a pen press released ${distance} px away: ${quoi}`, () => {
      const { appels } = installer();
      pointeur("pointerdown", 100, 130, { pointerType: "pen" });
      pointeur("pointermove", 100 + Number(distance), 130, { pointerType: "pen" });
      pointeur("pointerup", 100 + Number(distance), 130, { pointerType: "pen" });
      assert.deepEqual(appels.map((x) => x.slice(0, 2)), attendu);
    });
  }

  test("only a ghost moves, keeping the grip, and the drop hands over the target under the release point", () => {
    const { appels } = installer();
    const down = pointeur("pointerdown", 30, 180);
    assert.equal(down.defaultPrevented, true, "no text gets selected");
    pointeur("pointermove", 330, 200);
    const g = /** @type {HTMLElement} */ (fantome());
    assert.ok(g.classList.contains("postit"));
    assert.equal(g.classList.contains("selection"), false);
    assert.equal(g.getAttribute("data-id"), "b");
    assert.deepEqual([g.style.left, g.style.top, g.style.width], ["310px", "190px", "180px"]);
    assert.equal(g.parentElement, doc.body);
    assert.ok(doc.body.classList.contains("glisse"));
    assert.ok($("b").classList.contains("deplace"));
    assert.ok($("autre").classList.contains("survol"));

    pointeur("pointerup", 330, 150);
    pageIntacte();
    assert.deepEqual(appels.map((x) => x.slice(0, 2)), [["prise", "b"], ["depot", "b"]]);
    const cible = appels[1][2];
    assert.deepEqual([cible.noeud, cible.cible, cible.ligne, cible.date, cible.ids, cible.avant], [$("autre"), "jour", "p-bruno", "2026-03-11", ["f"], null]);
  });

  test("a drop at the dragged post-it's own place names the next one, as lit", () => {
    const { appels } = installer();
    pointeur("pointerdown", 100, 180);
    pointeur("pointermove", 100, 190);
    pointeur("pointermove", 100, 180);
    assert.ok($("c").classList.contains("inserer-avant"));
    pointeur("pointerup", 100, 180);
    assert.equal(appels[1][2].avant, "c");
  });

  test("a pen press is left to the browser, which stops a pen's events once it is prevented", () => {
    installer();
    assert.equal(pointeur("pointerdown", 100, 130, { pointerType: "pen" }).defaultPrevented, false);
  });

  test("a press that lost its release gives way to the next press", () => {
    const { appels } = installer();
    pointeur("pointerdown", 100, 130);
    pointeur("pointerdown", 400, 130, { pointerId: 2 });
    pointeur("pointerup", 400, 130, { pointerId: 2 });
    assert.deepEqual(appels, [["clic", "f"]]);
  });

  test("a refused target is never lit, yet a drop on it goes to the controller", () => {
    const { appels } = installer({ refuse: ["autre"] });
    pointeur("pointerdown", 100, 130);
    pointeur("pointermove", 400, 200);
    assert.deepEqual([...doc.querySelectorAll(".survol, .inserer-avant, .inserer-fin")], []);
    pointeur("pointerup", 400, 200);
    assert.deepEqual(appels.map((x) => x.slice(0, 2)), [["prise", "a"], ["depot", "a"]]);
  });

  test("where peutGlisser says no, pressing and moving is only a click", () => {
    const { appels } = installer({ peutGlisser: false });
    pointeur("pointerdown", 100, 130);
    pointeur("pointermove", 400, 200);
    assert.equal(fantome(), null);
    pointeur("pointerup", 400, 200);
    assert.deepEqual(appels, [["clic", "a"]]);
  });

  test("another button, or another pointer, starts and moves nothing", () => {
    const { appels } = installer();
    pointeur("pointerdown", 100, 130, { button: 2 });
    pointeur("pointermove", 400, 200);
    pointeur("pointerup", 400, 200);
    pointeur("pointerdown", 100, 130, { pointerId: 1 });
    pointeur("pointermove", 400, 200, { pointerId: 2 });
    pointeur("pointerup", 400, 200, { pointerId: 2 });
    assert.deepEqual(appels, []);
    pointeur("pointerup", 100, 130, { pointerId: 1 });
    assert.deepEqual(appels, [["clic", "a"]]);
  });
});

describe("cancelling a drag", () => {
  const fins = [
    ["Escape (annuler)", (/** @type {any} */ poignee) => assert.equal(poignee.annuler(), true)],
    ["pointer cancel", () => pointeur("pointercancel", 400, 200)],
    ["release over the header", () => pointeur("pointerup", 400, 10)],
    ["release outside every target", () => pointeur("pointerup", 700, 500)],
  ];
  for (const [quoi, finir] of fins) {
    test(`${quoi} ends it with neither click nor drop`, () => {
      const { poignee, appels } = installer();
      pointeur("pointerdown", 100, 130);
      pointeur("pointermove", 400, 200);
      assert.equal(poignee.occupe, true);
      /** @type {Function} */ (finir)(poignee);
      pageIntacte();
      assert.equal(poignee.occupe, false);
      assert.deepEqual(appels, [["prise", "a"]]);
      pointeur("pointerup", 400, 200);
      assert.deepEqual(appels, [["prise", "a"]], "the gesture is over");
    });
  }

  test("annuler with nothing started forgets a pending press and answers false", () => {
    const { poignee, appels } = installer();
    pointeur("pointerdown", 100, 130);
    assert.equal(poignee.annuler(), false);
    pointeur("pointerup", 100, 130);
    assert.deepEqual(appels, []);
  });
});

describe("lighting", () => {
  test("one insertion mark at a time, the end bar, and the old target put out", () => {
    installer();
    pointeur("pointerdown", 400, 130);
    const marques = () => [...doc.querySelectorAll(".inserer-avant")].map((p) => p.getAttribute("data-id"));
    pointeur("pointermove", 100, 130);
    assert.deepEqual(marques(), ["a"]);
    pointeur("pointermove", 100, 200);
    assert.deepEqual(marques(), ["c"]);
    pointeur("pointermove", 100, 290);
    assert.deepEqual(marques(), []);
    assert.ok($("case").classList.contains("inserer-fin"));
    pointeur("pointermove", 140, 70);
    assert.deepEqual(marques(), ["e"]);
    assert.deepEqual([...doc.querySelectorAll(".survol")], [$("bande")]);
    assert.equal($("case").classList.contains("inserer-fin"), false);
  });

  test("no end bar in a cell that holds only the dragged post-it, no mark on it", () => {
    installer();
    pointeur("pointerdown", 400, 130);
    pointeur("pointermove", 400, 170);
    assert.ok($("autre").classList.contains("survol"));
    assert.deepEqual([...doc.querySelectorAll(".inserer-avant, .inserer-fin")], []);
  });

  test("a week cell of the week scale shows no insertion point", () => {
    $("case").setAttribute("data-cible", "semaine");
    installer();
    pointeur("pointerdown", 400, 130);
    pointeur("pointermove", 100, 130);
    assert.ok($("case").classList.contains("survol"));
    assert.deepEqual([...doc.querySelectorAll(".inserer-avant, .inserer-fin")], []);
  });
});

describe("scrolling near the edges", () => {
  test("16 px per movement within 48 px of an edge, only while dragging", () => {
    const plateau = $("plateau");
    installer();
    pointeur("pointerdown", 100, 130);
    const cas = [
      [400, 552, 16, 0],
      [400, 551, 16, 0],
      [400, 590, 32, 0],
      [790, 300, 32, 16],
      [400, 20, 16, 16],
      [10, 300, 16, 0],
      [400, 300, 16, 0],
      [900, 580, 16, 0],
    ];
    for (const [x, y, haut, gauche] of cas) {
      pointeur("pointermove", x, y);
      assert.deepEqual([plateau.scrollTop, plateau.scrollLeft], [haut, gauche], `${x}, ${y}`);
    }
  });
});

describe("drag with a finger", () => {
  /** @param {number} x @param {number} y @param {object} [o] */
  const doigt = (type, x, y, o = {}) => pointeur(type, x, y, { pointerType: "touch", ...o });

  test("a quick slide scrolls: no drag, no click, no timer left", () => {
    const { appels } = installer();
    const down = doigt("pointerdown", 100, 130);
    assert.equal(down.defaultPrevented, false, "the browser may start its scroll");
    doigt("pointermove", 100, 145);
    doigt("pointermove", 100, 160);
    assert.deepEqual(minuteries, []);
    doigt("pointerup", 100, 160);
    assert.deepEqual(appels, []);
    pageIntacte();
  });

  test("held 350 ms it vibrates and starts at the press point; a touch move is then not a scroll", () => {
    /** @type {number[]} */
    const vibrations = [];
    Object.defineProperty(dom.window.navigator, "vibrate", { value: (/** @type {number} */ ms) => vibrations.push(ms) });
    const { poignee, appels } = installer();
    doigt("pointerdown", 100, 130);
    doigt("pointermove", 104, 134);
    avancer(APPUI_LONG - 1);
    assert.equal(fantome(), null);
    avancer(1);
    assert.deepEqual(vibrations, [15]);
    assert.equal(poignee.occupe, true);
    assert.deepEqual([fantome()?.style.left, fantome()?.style.top], ["10px", "120px"]);
    const glissement = new dom.window.Event("touchmove", { bubbles: true, cancelable: true });
    $("a").dispatchEvent(glissement);
    assert.equal(glissement.defaultPrevented, true);
    const menu = new dom.window.MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    $("a").dispatchEvent(menu);
    assert.equal(menu.defaultPrevented, true, "a long press opens no context menu");
    doigt("pointermove", 400, 150);
    doigt("pointerup", 400, 150);
    assert.deepEqual(appels.map((x) => x.slice(0, 2)), [["prise", "a"], ["depot", "a"]]);
    assert.equal(appels[1][2].noeud, $("autre"));
  });

  test("a short tap is a click, and the timer is stopped", () => {
    const { appels } = installer();
    doigt("pointerdown", 100, 130);
    doigt("pointerup", 100, 130);
    assert.deepEqual(minuteries, []);
    assert.deepEqual(appels, [["clic", "a"]]);
  });

  test("a touch move is left to the browser while no finger drag is started", () => {
    installer();
    doigt("pointerdown", 100, 130);
    const glissement = new dom.window.Event("touchmove", { bubbles: true, cancelable: true });
    $("a").dispatchEvent(glissement);
    assert.equal(glissement.defaultPrevented, false);
  });
});

describe("post-it in hand", () => {
  /** @returns {HTMLElement} */
  const copie = () => {
    const p = doc.createElement("div");
    p.className = "postit compact selection";
    p.setAttribute("data-id", "b");
    return p;
  };

  test("follows the pointer 14 px off, lights targets, and stays in hand on a refused cell", () => {
    const { poignee, appels } = installer({ refuse: ["autre"] });
    const g = copie();
    poignee.prendreEnMain("b", g);
    assert.deepEqual([g.hidden, g.parentElement, doc.body.className, poignee.occupe, poignee.idEnMain], [true, doc.body, "en-main", true, "b"]);
    assert.deepEqual([...g.classList], ["postit", "compact", "fantome", "en-main"]);
    pointeur("pointermove", 100, 130);
    assert.deepEqual([g.hidden, g.style.left, g.style.top], [false, "114px", "144px"]);
    assert.ok($("case").classList.contains("survol"));
    assert.ok($("a").classList.contains("inserer-avant"));

    const refus = pointeur("pointerdown", 400, 200);
    assert.equal(refus.defaultPrevented, true);
    assert.equal(poignee.idEnMain, "b", "kept in hand to try elsewhere");
    pointeur("pointerup", 400, 200);
    pointeur("pointerdown", 400, 10);
    pointeur("pointerdown", 100, 290, { button: 2 });
    assert.equal(poignee.idEnMain, "b", "nothing happens off a target or with another button");
    assert.deepEqual(appels.map((x) => x.slice(0, 2)), [["depot", "b"]]);
    assert.equal(appels[0][2].noeud, $("autre"));
  });

  test("a press on an accepted target, even on a post-it, releases it first and places it", () => {
    const { poignee, appels } = installer();
    poignee.prendreEnMain("b", copie());
    pointeur("pointermove", 100, 130);
    pointeur("pointerdown", 100, 130);
    pointeur("pointermove", 300, 300);
    pointeur("pointerup", 300, 300);
    assert.equal(appels[0][3], null, "released before the drop is handed over");
    assert.deepEqual(appels.map((x) => x.slice(0, 2)), [["depot", "b"]]);
    assert.equal(appels[0][2].avant, "a");
    pageIntacte();
  });

  test("the keyboard's aim: from its own cell to the next accepted target each way, lit and focused, placed by poser on the focused aim", () => {
    const { poignee, appels } = installer();
    assert.deepEqual([poignee.viser("droite"), poignee.poser($("autre"))], [null, false], "nothing in hand");
    poignee.prendreEnMain("b", copie());
    assert.equal(poignee.viser("droite")?.noeud, $("autre"), "the cell right of the post-it's own");
    assert.deepEqual([$("autre").classList.contains("survol"), $("autre").getAttribute("tabindex"), doc.activeElement], [true, "-1", $("autre")]);
    assert.equal(poignee.viser("haut"), null, "the band above is not in the column of this cell");
    assert.equal(poignee.viser("gauche")?.noeud, $("case"));
    assert.deepEqual([$("autre").classList.contains("survol"), $("autre").hasAttribute("tabindex")], [false, false], "the previous aim left as it was");
    assert.equal(poignee.viser("haut")?.noeud, $("bande"), "the band spans this cell's column");
    assert.equal(poignee.viser("haut"), null, "nothing above: the aim stays");
    assert.equal(poignee.viser("nulle part"), null);
    assert.equal(doc.activeElement, $("bande"));
    assert.equal(poignee.poser($("case")), false, "a key typed elsewhere than on the aim places nothing");
    assert.equal(poignee.poser($("bande")), true);
    assert.deepEqual(appels.map((x) => [x[0], x[1], x[2].noeud, x[2].avant, x[3]]), [["depot", "b", $("bande"), null, null]]);
    pageIntacte();
    assert.equal($("bande").hasAttribute("tabindex"), false);
  });

  test("put down while a cell has the keyboard's aim, the focus goes back to the post-it", () => {
    const { poignee } = installer();
    $("b").setAttribute("tabindex", "0");
    poignee.prendreEnMain("b", copie());
    poignee.viser("droite");
    assert.equal(doc.activeElement, $("autre"));
    assert.equal(poignee.annuler(), true);
    assert.deepEqual([doc.activeElement, $("autre").hasAttribute("tabindex")], [$("b"), false]);
  });

  test("the keyboard's aim skips refused targets, and the pointer takes over from it", () => {
    const { poignee, appels } = installer({ refuse: ["autre"] });
    poignee.prendreEnMain("b", copie());
    assert.equal(poignee.viser("droite"), null, "the only cell that way is refused");
    assert.equal(poignee.viser("haut")?.noeud, $("bande"));
    pointeur("pointermove", 100, 130);
    assert.equal(poignee.poser($("bande")), false, "the pointer moved: the keyboard's aim is dropped");
    assert.deepEqual(appels, []);
  });

  test("annuler, lacher and a new prendreEnMain put it down without placing it", () => {
    const { poignee, appels } = installer();
    const premier = copie();
    poignee.prendreEnMain("b", premier);
    poignee.prendreEnMain("c", copie());
    assert.equal(premier.isConnected, false);
    assert.equal(poignee.idEnMain, "c");
    assert.equal(poignee.annuler(), true);
    assert.equal(poignee.annuler(), false);
    poignee.prendreEnMain("b", copie());
    assert.equal(poignee.lacher(), true);
    assert.equal(poignee.lacher(), false);
    pageIntacte();
    assert.deepEqual(appels, []);
  });
});
