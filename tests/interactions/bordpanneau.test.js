import { test, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import { PAS_CLAVIER, installerBordPanneau } from "../../interface/interactions/bordpanneau.js";

// A window 1200px wide at 16px a rem: the panel takes 256 to 600px, and is
// 330px wide until the handle moves it (jsdom has no layout: the panel's
// width is what its custom property says).
/** @type {JSDOM} */
let dom;
/** @type {Document} */
let doc;
/** @type {Array<number | null>} */
let largeurs;
/** @type {string[]} keys heard by the page */
let page;

const poignee = () => /** @type {HTMLElement} */ (doc.getElementById("poignee"));

beforeEach(() => {
  dom = new JSDOM("<!doctype html><body><div id='poignee' role='separator' tabindex='0'></div><aside id='panneau'></aside></body>", { pretendToBeVisual: true });
  doc = dom.window.document;
  Object.defineProperty(dom.window, "innerWidth", { value: 1200 });
  const panneau = /** @type {HTMLElement} */ (doc.getElementById("panneau"));
  panneau.getBoundingClientRect = () => {
    const largeur = Number.parseFloat(doc.body.style.getPropertyValue("--largeur-panneau")) || 330;
    return /** @type {DOMRect} */ ({ width: largeur, left: 1200 - largeur, right: 1200, top: 0, bottom: 800, height: 800 });
  };
  largeurs = [];
  page = [];
  doc.addEventListener("keydown", (e) => page.push(e.key));
  installerBordPanneau({ document: doc, poignee: poignee(), panneau, surLargeur: (l) => largeurs.push(l) });
});

afterEach(() => dom.window.close());

/**
 * @param {string} type
 * @param {number} x
 */
function pointeur(type, x) {
  const e = new dom.window.MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, button: 0 });
  Object.defineProperty(e, "pointerId", { value: 1 });
  poignee().dispatchEvent(e);
}

/** @param {string} key */
function touche(key) {
  poignee().dispatchEvent(new dom.window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
}

test("dragged to the left the panel widens, within its bounds, and the width reached is handed over once", () => {
  pointeur("pointerdown", 870);
  pointeur("pointermove", 800);
  assert.equal(doc.body.style.getPropertyValue("--largeur-panneau"), "400px", "the page follows the pointer");
  assert.equal(poignee().getAttribute("aria-valuenow"), "400");
  pointeur("pointermove", 100);
  assert.equal(doc.body.style.getPropertyValue("--largeur-panneau"), "600px", "half the window at most");
  assert.deepEqual(largeurs, [], "nothing kept during the drag");
  pointeur("pointerup", 1000);
  assert.deepEqual(largeurs, [256], "16rem at least");
  assert.deepEqual([poignee().getAttribute("aria-valuemin"), poignee().getAttribute("aria-valuemax")], ["256", "600"]);
  assert.equal(doc.body.classList.contains("redimensionne"), false);
});

test("the arrows, Home and End move the edge from the keyboard, and the page's own keys do not hear them", () => {
  touche("ArrowLeft");
  touche("ArrowLeft");
  touche("ArrowRight");
  touche("End");
  touche("Home");
  assert.deepEqual(largeurs, [330 + PAS_CLAVIER, 330 + 2 * PAS_CLAVIER, 330 + PAS_CLAVIER, 600, 256]);
  assert.deepEqual(page, []);
  touche("Tab");
  assert.deepEqual(page, ["Tab"]);
});

test("a double click gives the panel back its own width", () => {
  touche("End");
  poignee().dispatchEvent(new dom.window.MouseEvent("dblclick", { bubbles: true }));
  assert.equal(doc.body.style.getPropertyValue("--largeur-panneau"), "");
  assert.deepEqual(largeurs, [600, null]);
});
