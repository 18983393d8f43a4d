import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { moisCalendrier, moisDe, saisieDate } from "../../interface/rendu/calendrier.js";
import { installerDom } from "../commun/dom.js";

installerDom();

/** @param {HTMLElement} calendrier @returns {string[][]} each week's day numbers, "" outside the month */
const semaines = (calendrier) => [...calendrier.querySelectorAll("tbody tr")].map((tr) => [...tr.children].map((td) => td.textContent ?? ""));

describe("saisieDate", () => {
  test("shows the date day first, in both languages, and carries what a form or an edit reads", () => {
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      const entree = saisieDate({ valeur: "2027-01-04", jour: "2026-12-30", premierJour: 1, etiquette: "Échéance", cle: "echeance" });
      const saisie = /** @type {HTMLInputElement} */ (entree.querySelector("input"));
      assert.equal(saisie.value, "04/01/2027", langue);
      assert.equal(saisie.type, "text", "never the system's date input");
      assert.equal(saisie.getAttribute("placeholder"), langue === "fr" ? "JJ/MM/AAAA" : "DD/MM/YYYY");
      assert.equal(saisie.getAttribute("data-saisie"), "echeance");
      assert.equal(saisie.getAttribute("aria-label"), "Échéance");
      assert.deepEqual([entree.dataset.jour, entree.dataset.premierJour], ["2026-12-30", "1"]);
      const bouton = /** @type {HTMLElement} */ (entree.querySelector("button"));
      assert.equal(bouton.getAttribute("aria-label"), langue === "fr" ? "Choisir dans le calendrier" : "Pick from the calendar");
      assert.equal(bouton.getAttribute("aria-expanded"), "false");
    }
  });

  test("an empty entry has no value, and an identifier for a form", () => {
    const saisie = /** @type {HTMLInputElement} */ (saisieDate({ valeur: null, jour: "2026-12-30", premierJour: 1, id: "absence-debut" }).querySelector("input"));
    assert.deepEqual([saisie.value, saisie.id, saisie.hasAttribute("data-saisie")], ["", "absence-debut", false]);
  });
});

describe("moisCalendrier", () => {
  test("January 2027 in weeks from Monday, from Sunday, and its title in each language", () => {
    const lundi = moisCalendrier({ focus: "2027-01-04", choisi: null, jour: "2027-01-04", premierJour: 1 });
    assert.deepEqual([...lundi.querySelectorAll("th")].map((th) => th.textContent), ["lun", "mar", "mer", "jeu", "ven", "sam", "dim"]);
    assert.deepEqual(semaines(lundi)[0], ["", "", "", "", "1", "2", "3"]);
    assert.deepEqual(semaines(lundi).at(-1), ["25", "26", "27", "28", "29", "30", "31"]);
    assert.equal(lundi.querySelector(".calendrier-titre")?.textContent, "janvier 2027");
    choisirLangue("en");
    const dimanche = moisCalendrier({ focus: "2027-01-04", choisi: null, jour: "2027-01-04", premierJour: 7 });
    assert.deepEqual([...dimanche.querySelectorAll("th")].map((th) => th.getAttribute("abbr")), ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]);
    assert.deepEqual(semaines(dimanche)[0], ["", "", "", "", "", "1", "2"]);
    assert.equal(semaines(dimanche).length, 6);
    assert.equal(dimanche.querySelector(".calendrier-titre")?.textContent, "January 2027");
  });

  test("one day takes the keyboard; the typed day is selected and today is marked", () => {
    const mois = moisCalendrier({ focus: "2027-01-20", choisi: "2027-01-12", jour: "2027-01-04", premierJour: 1 });
    assert.deepEqual([...mois.querySelectorAll('td[tabindex="0"]')].map((td) => td.getAttribute("data-date")), ["2027-01-20"]);
    assert.equal(mois.querySelectorAll('td[tabindex="-1"]').length, 30);
    assert.deepEqual([...mois.querySelectorAll('td[aria-selected="true"]')].map((td) => td.getAttribute("data-date")), ["2027-01-12"]);
    const aujourdhui = /** @type {HTMLElement} */ (mois.querySelector('[aria-current="date"]'));
    assert.deepEqual([aujourdhui.getAttribute("data-date"), aujourdhui.getAttribute("aria-label")], ["2027-01-04", "lun. 4 janv. 2027"]);
    assert.deepEqual([...mois.querySelectorAll("[data-mois]")].map((b) => b.getAttribute("data-mois")), ["2026-12-01", "2027-02-01"]);
  });

  test("moisDe: the month's first day, its neighbours and its length, across years and leap years", () => {
    /** @type {Array<[string, [string, string, string, number]]>} */
    const cas = [
      ["2027-01-31", ["2027-01-01", "2026-12-01", "2027-02-01", 31]],
      ["2027-12-04", ["2027-12-01", "2027-11-01", "2028-01-01", 31]],
      ["2028-02-10", ["2028-02-01", "2028-01-01", "2028-03-01", 29]],
      ["2100-02-10", ["2100-02-01", "2100-01-01", "2100-03-01", 28]],
    ];
    for (const [date, [premier, precedent, suivant, jours]] of cas) assert.deepEqual(moisDe(date), { premier, precedent, suivant, jours }, date);
  });
});
