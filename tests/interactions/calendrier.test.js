import { test, describe, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { CHOIX_DATE, decalerMois, deplacement, installerCalendrier } from "../../interface/interactions/calendrier.js";
import { saisieDate } from "../../interface/rendu/calendrier.js";

/** @type {JSDOM} */
let dom;
/** @type {Document} */
let doc;
/** @type {string[]} keys that reached the page's own handler */
let page;
/** @type {string[]} the values the entry announced as picked */
let choix;

beforeEach(() => {
  dom = new JSDOM("<!doctype html><body><p><button id='ailleurs'>ailleurs</button></p></body>");
  doc = dom.window.document;
  globalThis.document = doc;
  installerCalendrier(doc);
  page = [];
  choix = [];
  doc.addEventListener("keydown", (e) => page.push(e.key));
  doc.body.appendChild(saisieDate({ valeur: "2027-01-04", jour: "2026-12-30", premierJour: 1, cle: "echeance" }));
  doc.querySelector("input")?.addEventListener(CHOIX_DATE, (e) => choix.push(/** @type {HTMLInputElement} */ (e.target).value));
});

afterEach(() => {
  // @ts-ignore the global exists only for these tests
  delete globalThis.document;
  dom.window.close();
  choisirLangue("fr");
});

const bouton = () => /** @type {HTMLElement} */ (doc.querySelector(".saisie-date-bouton"));
const saisie = () => /** @type {HTMLInputElement} */ (doc.querySelector(".saisie-date input"));
const calendrier = () => doc.querySelector(".calendrier");
const focus = () => doc.activeElement?.getAttribute("data-date") ?? doc.activeElement?.localName;

/**
 * A key pressed where the focus is.
 * @param {string} key
 * @param {KeyboardEventInit} [autres]
 */
function touche(key, autres = {}) {
  doc.activeElement?.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...autres }));
}

describe("the calendar of a date entry", () => {
  test("opens on the typed date, moves by day, week and month from the keyboard, and writes the pick day first", () => {
    bouton().click();
    assert.ok(calendrier(), "opened");
    assert.equal(bouton().getAttribute("aria-expanded"), "true");
    assert.equal(focus(), "2027-01-04");
    /** @type {Array<[string, KeyboardEventInit, string]>} */
    const pas = [
      ["ArrowRight", {}, "2027-01-05"],
      ["ArrowDown", {}, "2027-01-12"],
      ["End", {}, "2027-01-17"],
      ["Home", {}, "2027-01-11"],
      ["ArrowUp", {}, "2027-01-04"],
      ["ArrowUp", {}, "2026-12-28"],
      ["PageDown", {}, "2027-01-28"],
      ["PageDown", { shiftKey: true }, "2028-01-28"],
      ["PageUp", { shiftKey: true }, "2027-01-28"],
    ];
    for (const [key, autres, attendu] of pas) {
      touche(key, autres);
      assert.equal(focus(), attendu, key);
    }
    assert.equal(calendrier()?.querySelector(".calendrier-titre")?.textContent, "janvier 2027");
    touche("Enter");
    assert.equal(calendrier(), null, "closed by the pick");
    assert.equal(saisie().value, "28/01/2027");
    assert.equal(doc.activeElement, saisie());
    assert.deepEqual(choix, ["28/01/2027"]);
    assert.deepEqual(page, [], "no key of the calendar reaches the page's shortcuts");
  });

  test("a click on a day picks it; the month buttons change the month without picking", () => {
    choisirLangue("en");
    saisie().value = "not a date";
    bouton().click();
    assert.equal(focus(), "2026-12-30", "today's month when nothing valid is typed");
    /** @type {HTMLElement} */ (calendrier()?.querySelector('[data-mois="2027-01-01"]')).click();
    assert.equal(calendrier()?.querySelector(".calendrier-titre")?.textContent, "January 2027");
    /** @type {HTMLElement} */ (calendrier()?.querySelector('td[data-date="2027-01-04"]')).click();
    assert.deepEqual(choix, ["04/01/2027"]);
  });

  test("Escape closes the calendar only: the entry keeps its text and the page hears nothing", () => {
    bouton().click();
    touche("ArrowRight");
    touche("Escape");
    assert.equal(calendrier(), null);
    assert.equal(doc.activeElement, bouton());
    assert.equal(saisie().value, "04/01/2027");
    assert.deepEqual([page, choix], [[], []]);
    // Closed, Escape is the page's again (an edit gives up).
    saisie().focus();
    touche("Escape");
    assert.deepEqual(page, ["Escape"]);
  });

  test("Alt+Down in the entry opens it; leaving the entry closes it", () => {
    saisie().focus();
    touche("ArrowDown", { altKey: true });
    assert.equal(focus(), "2027-01-04");
    /** @type {HTMLElement} */ (doc.getElementById("ailleurs")).focus();
    assert.equal(calendrier(), null);
    assert.equal(bouton().getAttribute("aria-expanded"), "false");
  });
});

test("decalerMois keeps the day, or the month's last one", () => {
  /** @type {Array<[string, number, string]>} */
  const cas = [
    ["2027-01-31", 1, "2027-02-28"],
    ["2028-01-31", 1, "2028-02-29"],
    ["2027-03-31", -1, "2027-02-28"],
    ["2027-12-15", 1, "2028-01-15"],
    ["2027-01-15", -1, "2026-12-15"],
    ["2028-02-29", 12, "2029-02-28"],
    ["2027-05-20", -12, "2026-05-20"],
  ];
  for (const [date, n, attendu] of cas) assert.equal(decalerMois(date, n), attendu, `${date} ${n}`);
});

test("deplacement leaves every key it does not use to the page", () => {
  for (const key of ["Tab", "a", "Enter", " ", "Escape"]) {
    assert.equal(deplacement("2027-01-04", /** @type {KeyboardEvent} */ ({ key, shiftKey: false }), 1), null, key);
  }
  // Weeks from Sunday: Home goes back to the Sunday.
  assert.equal(deplacement("2027-01-06", /** @type {KeyboardEvent} */ ({ key: "Home", shiftKey: false }), 7), "2027-01-03");
});
