import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import {
  court,
  jourTexte,
  dateLongue,
  dateComplete,
  dateChiffres,
  jourMois,
  moisCourt,
  nombreTexte,
  heuresTexte,
  heureTexte,
  numeroSemaine,
  intervalle,
  joursTravaillesTexte,
  prenom,
  textePeriode,
  traduirePage,
  jours,
  moisListe,
  texteVisible,
} from "../../interface/rendu/textes.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";

afterEach(() => choisirLangue("fr"));

/**
 * Runs each case in both languages.
 * @param {[string, () => string, string, string][]} cas name, call, French, English
 */
function dansLesDeuxLangues(cas) {
  for (const [nom, appel, fr, en] of cas) {
    test(nom, () => {
      choisirLangue("fr");
      assert.equal(appel(), fr);
      choisirLangue("en");
      assert.equal(appel(), en);
    });
  }
}

describe("dates, hours and numbers", () => {
  dansLesDeuxLangues([
    ["court keeps two digits", () => court("2026-01-05"), "05/01", "05/01"],
    ["court of a December day", () => court("2026-12-08"), "08/12", "08/12"],
    ["jourTexte has no leading zero", () => jourTexte("2026-01-05"), "lun. 5", "Mon 5"],
    ["jourTexte of a Sunday", () => jourTexte("2026-12-13"), "dim. 13", "Sun 13"],
    ["dateLongue", () => dateLongue("2026-12-08"), "mar. 8 déc.", "Tue 8 Dec"],
    ["dateComplete has the year", () => dateComplete("2027-12-04"), "sam. 4 déc. 2027", "Sat 4 Dec 2027"],
    // Day first in both languages, whatever the system's locale says.
    ["dateChiffres of 4 January", () => dateChiffres("2027-01-04"), "04/01/2027", "04/01/2027"],
    ["jourMois", () => jourMois("2026-02-01"), "1 févr.", "1 Feb"],
    ["moisCourt", () => moisCourt("2026-08-31"), "août", "Aug"],
    ["nombreTexte rounds to the hundredth", () => nombreTexte(7.754), "7,75", "7.75"],
    ["heuresTexte of a whole number", () => heuresTexte(7), "7 h", "7 h"],
    ["heuresTexte of a half", () => heuresTexte(0.5), "0,5 h", "0.5 h"],
    ["heuresTexte of a long fraction", () => heuresTexte(12.5), "12,5 h", "12.5 h"],
    ["heureTexte keeps two-digit hours and minutes", () => heureTexte("09:05"), "09 h 05", "09:05"],
    ["heureTexte in the afternoon", () => heureTexte("14:30"), "14 h 30", "14:30"],
  ]);

  test("jours and moisListe are the lists of the current language", () => {
    assert.deepEqual(jours(), ["lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."]);
    assert.equal(moisListe()[11], "déc.");
    choisirLangue("en");
    assert.equal(jours()[6], "Sun");
    assert.equal(moisListe()[0], "Jan");
  });
});

describe("numeroSemaine", () => {
  // [first displayed day, its weekday, expected number]
  const cas = [
    ["2026-12-07", "Monday", 50],
    ["2026-12-28", "Monday, the last week of a 53-week year", 53],
    ["2020-12-28", "Monday before New Year", 53],
    ["2021-01-04", "Monday, first ISO week", 1],
    ["2024-12-30", "Monday, ISO week 1 of the next year", 1],
    ["2021-01-03", "Sunday: numbered like the ISO week that begins the next day", 1],
    ["2020-12-27", "Sunday before New Year", 53],
    ["2026-12-27", "Sunday", 53],
    ["2027-01-03", "Sunday after New Year", 1],
    ["2026-12-26", "Saturday: its fourth day is Tuesday 29", 53],
    ["2027-01-01", "Friday: its fourth day is Monday 4", 1],
  ];
  for (const [debut, quoi, attendu] of cas) {
    test(`${debut} (${quoi}) is week ${attendu}`, () => assert.equal(numeroSemaine(String(debut)), attendu));
  }
});

describe("intervalle", () => {
  dansLesDeuxLangues([
    ["within one month", () => intervalle("2026-12-07", "2026-12-13"), "7 – 13 déc.", "7 – 13 Dec"],
    ["across two months", () => intervalle("2026-11-30", "2026-12-06"), "30 nov. – 6 déc.", "30 Nov – 6 Dec"],
    ["across a year end, the year on the right only", () => intervalle("2026-12-28", "2027-01-03"), "28 déc. – 3 janv. 2027", "28 Dec – 3 Jan 2027"],
    ["same month number of two years", () => intervalle("2026-01-05", "2027-01-10"), "5 janv. – 10 janv. 2027", "5 Jan – 10 Jan 2027"],
    ["one day", () => intervalle("2026-03-09", "2026-03-09"), "9 – 9 mars", "9 – 9 Mar"],
  ]);
});

describe("joursTravaillesTexte", () => {
  dansLesDeuxLangues([
    ["Monday to Friday", () => joursTravaillesTexte([1, 2, 3, 4, 5]), "lun.–ven.", "Mon–Fri"],
    ["Monday to Thursday", () => joursTravaillesTexte([1, 2, 3, 4]), "sauf ven.", "except Fri"],
    ["without Wednesday", () => joursTravaillesTexte([1, 2, 4, 5]), "sauf mer.", "except Wed"],
    ["three weekdays", () => joursTravaillesTexte([1, 3, 5]), "sauf mar., jeu.", "except Tue, Thu"],
    ["with a weekend day, in the list's order", () => joursTravaillesTexte([1, 2, 6]), "lun., mar., sam.", "Mon, Tue, Sat"],
    ["the whole week", () => joursTravaillesTexte([1, 2, 3, 4, 5, 6, 7]), "lun., mar., mer., jeu., ven., sam., dim.", "Mon, Tue, Wed, Thu, Fri, Sat, Sun"],
    ["Sunday first", () => joursTravaillesTexte([7, 1, 2]), "dim., lun., mar.", "Sun, Mon, Tue"],
  ]);
});

test("prenom is the name before its first space", () => {
  const cas = [
    ["Jean-Pierre Durand", "Jean-Pierre"],
    ["Alice", "Alice"],
    ["Marie Anne de la Tour", "Marie"],
  ];
  for (const [nom, attendu] of cas) assert.equal(prenom({ nom }), attendu, nom);
});

describe("texteVisible", () => {
  test("controls, bidirectional formatting and separators are written as their code point; the rest stays", () => {
    const cas = [
      ["anne@poste-1 (processus 42)", "anne@poste-1 (processus 42)"],
      ["anne\u202Eexe.txt", "anne[U+202E]exe.txt"],
      ["a\u2066b\u2069\u200Fc\u061C", "a[U+2066]b[U+2069][U+200F]c[U+061C]"],
      ["ligne\nsuite\r\u0007\u001B[2J\u007F\u0085", "ligne[U+000A]suite[U+000D][U+0007][U+001B][2J[U+007F][U+0085]"],
      ["\u2028\u2029", "[U+2028][U+2029]"],
      ["é\u0301 🙂 👩\u200D💻 ", "é\u0301 🙂 👩\u200D💻 "],
      ["", ""],
    ];
    for (const [texte, attendu] of cas) assert.equal(texteVisible(texte), attendu, JSON.stringify(texte));
  });
});

describe("textePeriode", () => {
  dansLesDeuxLangues([
    ["Kanban view", () => textePeriode({ debut: "2026-12-07", echelle: "jour" }, "2026-12-13", true), "Tâches ouvertes et faites récemment", "Open tasks and recently completed ones"],
    ["day scale", () => textePeriode({ debut: "2026-12-07", echelle: "jour" }, "2026-12-13", false), "Semaine 50 · 7 – 13 déc.", "Week 50 · 7 – 13 Dec"],
    ["week scale across a year end", () => textePeriode({ debut: "2026-12-07", echelle: "semaine" }, "2027-01-03", false), "S50–S53 · 7 déc. – 3 janv. 2027", "W50–W53 · 7 Dec – 3 Jan 2027"],
    ["week scale of weeks starting on Sunday", () => textePeriode({ debut: "2026-12-20", echelle: "semaine" }, "2027-01-16", false), "S52–S2 · 20 déc. – 16 janv. 2027", "W52–W2 · 20 Dec – 16 Jan 2027"],
    ["day scale of a week starting on Sunday", () => textePeriode({ debut: "2021-01-03", echelle: "jour" }, "2021-01-09", false), "Semaine 1 · 3 – 9 janv.", "Week 1 · 3 – 9 Jan"],
  ]);
});

describe("traduirePage", () => {
  const PAGE = `<!doctype html><html lang="xx"><body>
    <button id="b" data-t="tab.revenir" data-t-title="tab.voirAlertes">?</button>
    <input id="i" data-t-placeholder="barre.recherche" data-t-aria="barre.rechercheAria">
    <section id="s" data-t-title="tab.titre"><span id="dedans" data-t="tab.faites"></span></section>
    <p id="inconnue" data-t="cle.inexistante"></p>
  </body></html>`;

  test("sets texts, titles, labels, placeholders and the document's language", () => {
    const { document } = new JSDOM(PAGE).window;
    traduirePage(document);
    assert.equal(document.getElementById("b")?.textContent, "Revenir au planning");
    assert.equal(document.getElementById("b")?.getAttribute("title"), "Voir les alertes");
    assert.equal(document.getElementById("i")?.getAttribute("placeholder"), "Rechercher…");
    assert.equal(document.getElementById("i")?.getAttribute("aria-label"), "Rechercher des tâches");
    assert.equal(document.getElementById("inconnue")?.textContent, "cle.inexistante");
    assert.equal(document.documentElement.getAttribute("lang"), "fr");

    choisirLangue("en");
    traduirePage(document);
    assert.equal(document.getElementById("b")?.textContent, "Back to the schedule");
    assert.equal(document.getElementById("b")?.getAttribute("title"), "Show the alerts");
    assert.equal(document.documentElement.getAttribute("lang"), "en-GB");
  });

  test("a part of the page: the root itself and its descendants, not the document's language", () => {
    const { document } = new JSDOM(PAGE).window;
    const section = /** @type {Element} */ (document.getElementById("s"));
    choisirLangue("en");
    traduirePage(section);
    assert.equal(section.getAttribute("title"), "Dashboard");
    assert.equal(document.getElementById("dedans")?.textContent, "Done");
    assert.equal(document.getElementById("b")?.textContent, "?");
    assert.equal(document.documentElement.getAttribute("lang"), "xx");
  });

  test("translates the global document by default", () => {
    const { document } = new JSDOM(PAGE).window;
    const avant = globalThis.document;
    globalThis.document = document;
    try {
      traduirePage();
    } finally {
      globalThis.document = avant;
    }
    assert.equal(document.getElementById("dedans")?.textContent, "Faites");
    assert.equal(document.documentElement.getAttribute("lang"), "fr");
  });
});
