import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import {
  aujourdhui,
  estDateValide,
  ajouterJours,
  ecartJours,
  jourSemaine,
  joursDe,
  debutSemaine,
  numeroSemaineIso,
  paques,
  CALENDRIERS,
  nomCalendrier,
  feriesAnnee,
  reglagesEffectifs,
  jourFerie,
  indisponibilite,
  capaciteJour,
  capaciteSemaine,
  joursOuvresEntre,
  joursTravaillesApres,
} from "../../interface/noyau/calendrier.js";
import { planningVide, nouvellePersonne } from "../../interface/noyau/modele.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";

/**
 * A new planning whose team settings take the given values.
 * @param {Record<string, any>} [equipe]
 */
function planning(equipe = {}) {
  const p = planningVide("Essai");
  p.reglages.equipe = { ...p.reglages.equipe, ...equipe };
  return p;
}

/**
 * A new person with the given fields.
 * @param {Record<string, any>} [champs]
 */
function personne(champs = {}) {
  return { ...nouvellePersonne({ nom: "Alice Martin" }), ...champs };
}

afterEach(() => {
  choisirLangue("fr");
});

describe("dates", () => {
  test("estDateValide accepts real dates of 2000 to 2100 only", () => {
    const cas = [
      ["2000-01-01", true],
      ["2024-02-29", true],
      ["2099-12-31", true],
      ["2100-12-31", true],
      ["2025-02-28", true],
      ["2025-02-29", false],
      ["2025-02-30", false],
      ["2024-02-30", false],
      ["2025-13-01", false],
      ["2025-00-10", false],
      ["2025-04-31", false],
      ["2025-04-00", false],
      ["2100-02-29", false],
      ["2000-02-29", true],
      ["2024-06-31", false],
      ["2024-1a-03", false],
      ["2024-02-0:", false],
      ["2024-02-0/", false],
      ["2024_02_03", false],
      ["1999-12-31", false],
      ["2101-01-01", false],
      ["2024-2-3", false],
      ["2024-02-03 ", false],
      [" 2024-02-03", false],
      ["2024/02/03", false],
      ["２０２４-02-03", false],
      ["", false],
      [20240203, false],
      [null, false],
      [undefined, false],
      [new Date(Date.UTC(2024, 1, 3)), false],
      [["2024-02-03"], false],
    ];
    for (const [valeur, attendu] of cas) assert.equal(estDateValide(valeur), attendu, String(valeur));
  });

  test("ajouterJours and ecartJours cross months, leap days, years and summer time", () => {
    /** @type {[string, number, string][]} */
    const cas = [
      ["2025-01-31", 1, "2025-02-01"],
      ["2024-02-28", 1, "2024-02-29"],
      ["2025-02-28", 1, "2025-03-01"],
      ["2024-12-31", 1, "2025-01-01"],
      ["2025-01-01", -1, "2024-12-31"],
      ["2025-03-29", 2, "2025-03-31"],
      ["2025-10-25", 2, "2025-10-27"],
      ["2025-06-15", 0, "2025-06-15"],
      ["2000-01-01", 36889, "2100-12-31"],
      ["2000-01-03", -7, "1999-12-27"],
    ];
    for (const zone of ["UTC", "Europe/Paris", "America/New_York", "Pacific/Kiritimati"]) {
      const avant = process.env.TZ;
      process.env.TZ = zone;
      try {
        for (const [date, n, attendu] of cas) {
          assert.equal(ajouterJours(date, n), attendu, `${zone} ${date} + ${n}`);
          assert.equal(ecartJours(date, attendu), n, `${zone} ${date} → ${attendu}`);
          assert.equal(ecartJours(attendu, date), 0 - n, `${zone} ${attendu} → ${date}`);
        }
      } finally {
        if (avant === undefined) delete process.env.TZ;
        else process.env.TZ = avant;
      }
    }
  });

  test("jourSemaine numbers Monday 1 to Sunday 7", () => {
    /** @type {[string, number][]} */
    const cas = [
      ["2025-06-02", 1],
      ["2025-06-04", 3],
      ["2025-06-07", 6],
      ["2025-06-08", 7],
      ["2000-01-01", 6],
      ["2100-12-31", 5],
    ];
    for (const [date, attendu] of cas) assert.equal(jourSemaine(date), attendu, date);
  });

  test("joursDe lists consecutive dates across a year end", () => {
    assert.deepEqual(joursDe("2024-12-30", 4), ["2024-12-30", "2024-12-31", "2025-01-01", "2025-01-02"]);
    assert.deepEqual(joursDe("2025-06-02", 0), []);
    assert.equal(joursDe("2025-01-01", 365).at(-1), "2025-12-31");
  });

  test("debutSemaine goes back to the first weekday on or before the date", () => {
    /** @type {[string, number | undefined, string][]} */
    const cas = [
      ["2025-01-01", 7, "2024-12-29"],
      ["2025-01-01", 1, "2024-12-30"],
      ["2025-01-01", undefined, "2024-12-30"],
      ["2025-01-01", 3, "2025-01-01"],
      ["2025-01-01", 4, "2024-12-26"],
      ["2025-06-08", 1, "2025-06-02"],
      ["2025-06-08", 7, "2025-06-08"],
      ["2025-06-07", 6, "2025-06-07"],
      ["2025-06-06", 6, "2025-05-31"],
    ];
    for (const [date, premier, attendu] of cas) assert.equal(debutSemaine(date, premier), attendu, `${date} / ${premier}`);
  });

  test("numeroSemaineIso around New Year", () => {
    /** @type {[string, number][]} */
    const cas = [
      ["2021-01-03", 53],
      ["2021-01-04", 1],
      ["2020-12-31", 53],
      ["2024-12-29", 52],
      ["2024-12-30", 1],
      ["2025-12-28", 52],
      ["2025-12-29", 1],
      ["2026-01-01", 1],
      ["2026-12-31", 53],
      ["2027-01-01", 53],
      ["2027-01-03", 53],
      ["2027-01-04", 1],
      ["2000-01-01", 52],
      ["2000-01-03", 1],
      ["2025-06-04", 23],
    ];
    for (const [date, attendu] of cas) assert.equal(numeroSemaineIso(date), attendu, date);
  });

  test("aujourdhui reads the local calendar, not universal time", () => {
    const avant = process.env.TZ;
    try {
      const instant = Date.UTC(2024, 11, 31, 23, 30);
      /** @type {[string, string][]} */
      const cas = [
        ["UTC", "2024-12-31"],
        ["Europe/Paris", "2025-01-01"],
        ["America/New_York", "2024-12-31"],
      ];
      for (const [zone, attendu] of cas) {
        process.env.TZ = zone;
        assert.equal(aujourdhui(instant), attendu, zone);
        assert.equal(aujourdhui(new Date(instant)), attendu, zone);
      }
      assert.ok(estDateValide(aujourdhui()));
    } finally {
      if (avant === undefined) delete process.env.TZ;
      else process.env.TZ = avant;
    }
  });
});

/**
 * Easter Sunday by Gauss's method, written independently of the
 * Meeus–Jones–Butcher form under test.
 * @param {number} annee
 */
function paquesGauss(annee) {
  const a = annee % 19;
  const b = annee % 4;
  const c = annee % 7;
  const k = Math.floor(annee / 100);
  const p = Math.floor((13 + 8 * k) / 25);
  const q = Math.floor(k / 4);
  const M = (15 - p + k - q) % 30;
  const N = (4 + k - q) % 7;
  const d = (19 * a + M) % 30;
  const e = (2 * b + 4 * c + 6 * d + N) % 7;
  let jourDeMars = 22 + d + e;
  if (d === 29 && e === 6) jourDeMars = 50;
  else if (d === 28 && e === 6 && (11 * M + 11) % 30 < 19) jourDeMars = 49;
  const date = new Date(Date.UTC(annee, 2, jourDeMars));
  return date.toISOString().slice(0, 10);
}

describe("paques", () => {
  test("gives the known Easter Sundays", () => {
    /** @type {[number, string][]} */
    const cas = [
      [2000, "2000-04-23"],
      [2008, "2008-03-23"],
      [2011, "2011-04-24"],
      [2024, "2024-03-31"],
      [2025, "2025-04-20"],
      [2026, "2026-04-05"],
      [2038, "2038-04-25"],
      [2100, "2100-03-28"],
    ];
    for (const [annee, attendu] of cas) assert.equal(paques(annee), attendu, String(annee));
  });

  test("agrees with Gauss's method for every year from 2000 to 2100", () => {
    for (let annee = 2000; annee <= 2100; annee++) assert.equal(paques(annee), paquesGauss(annee), String(annee));
  });
});

describe("holiday calendars", () => {
  test("CALENDRIERS holds the five calendars in order", () => {
    assert.deepEqual(Object.keys(CALENDRIERS), ["FR", "BE", "CH", "LU", "DE"]);
  });

  test("feriesAnnee matches known holidays of each country", () => {
    // [calendar, date, name key, or null for a day that calendar does not keep]
    /** @type {[string, string, string | null][]} */
    const cas = [
      ["FR", "2024-01-01", "ferie.jourAn"],
      ["FR", "2024-04-01", "ferie.lundiPaques"],
      ["FR", "2024-05-08", "ferie.victoire"],
      ["FR", "2024-05-09", "ferie.ascension"],
      ["FR", "2024-05-20", "ferie.lundiPentecote"],
      ["FR", "2024-07-14", "ferie.nationale"],
      ["FR", "2024-11-11", "ferie.armistice1918"],
      ["FR", "2026-04-06", "ferie.lundiPaques"],
      ["FR", "2026-05-14", "ferie.ascension"],
      ["FR", "2026-05-25", "ferie.lundiPentecote"],
      ["FR", "2038-04-26", "ferie.lundiPaques"],
      ["FR", "2038-06-03", "ferie.ascension"],
      ["FR", "2038-06-14", "ferie.lundiPentecote"],
      ["FR", "2000-04-24", "ferie.lundiPaques"],
      ["FR", "2000-06-01", "ferie.ascension"],
      ["FR", "2000-06-12", "ferie.lundiPentecote"],
      ["FR", "2100-03-29", "ferie.lundiPaques"],
      ["FR", "2100-05-06", "ferie.ascension"],
      ["FR", "2100-05-17", "ferie.lundiPentecote"],
      ["FR", "2100-12-25", "ferie.noel"],
      ["FR", "2024-03-29", null],
      ["FR", "2024-12-26", null],
      ["BE", "2024-01-01", "ferie.nouvelAn"],
      ["BE", "2026-04-06", "ferie.lundiPaques"],
      ["BE", "2026-05-14", "ferie.ascension"],
      ["BE", "2038-06-14", "ferie.lundiPentecote"],
      ["BE", "2024-07-21", "ferie.nationale"],
      ["BE", "2024-11-11", "ferie.armistice"],
      ["BE", "2024-05-08", null],
      ["BE", "2024-07-14", null],
      ["CH", "2024-03-29", "ferie.vendrediSaint"],
      ["CH", "2026-04-03", "ferie.vendrediSaint"],
      ["CH", "2038-04-23", "ferie.vendrediSaint"],
      ["CH", "2024-04-01", "ferie.lundiPaques"],
      ["CH", "2024-05-09", "ferie.ascension"],
      ["CH", "2024-05-20", "ferie.lundiPentecote"],
      ["CH", "2024-08-01", "ferie.nationale"],
      ["CH", "2024-12-26", "ferie.saintEtienne"],
      ["CH", "2024-05-01", null],
      ["CH", "2024-08-15", null],
      ["LU", "2024-06-23", "ferie.nationale"],
      ["LU", "2026-05-25", "ferie.lundiPentecote"],
      ["LU", "2024-12-26", "ferie.saintEtienne"],
      ["LU", "2018-05-09", null],
      ["LU", "2019-05-09", "ferie.europe"],
      ["LU", "2025-05-09", "ferie.europe"],
      ["LU", "2024-05-09", "ferie.ascension"],
      ["LU", "2024-11-11", null],
      ["DE", "2024-03-29", "ferie.vendrediSaint"],
      ["DE", "2026-04-03", "ferie.vendrediSaint"],
      ["DE", "2038-04-23", "ferie.vendrediSaint"],
      ["DE", "2038-04-26", "ferie.lundiPaques"],
      ["DE", "2024-10-03", "ferie.uniteAllemande"],
      ["DE", "2024-12-26", "ferie.lendemainNoel"],
      ["DE", "2100-03-26", "ferie.vendrediSaint"],
      ["DE", "2024-08-15", null],
      ["DE", "2024-11-01", null],
    ];
    for (const [code, date, cle] of cas) {
      assert.equal(feriesAnnee(code, Number(date.slice(0, 4))).get(date) ?? null, cle, `${code} ${date}`);
    }
  });

  test("feriesAnnee keeps table order, one entry per date, the later rule naming it", () => {
    /** @type {[string, number, string[], Record<string, string>][]} */
    const cas = [
      [
        "FR",
        2008,
        ["01-01", "03-24", "05-01", "05-08", "05-12", "07-14", "08-15", "11-01", "11-11", "12-25"],
        { "05-01": "ferie.ascension" },
      ],
      [
        "FR",
        2026,
        ["01-01", "04-06", "05-01", "05-08", "05-14", "05-25", "07-14", "08-15", "11-01", "11-11", "12-25"],
        { "05-01": "ferie.travail", "05-14": "ferie.ascension" },
      ],
      ["CH", 2026, ["01-01", "04-03", "04-06", "05-14", "05-25", "08-01", "12-25", "12-26"], {}],
      [
        "LU",
        2018,
        ["01-01", "04-02", "05-01", "05-10", "05-21", "06-23", "08-15", "11-01", "12-25", "12-26"],
        { "05-10": "ferie.ascension" },
      ],
      [
        "LU",
        2024,
        ["01-01", "04-01", "05-01", "05-09", "05-20", "06-23", "08-15", "11-01", "12-25", "12-26"],
        { "05-09": "ferie.ascension" },
      ],
      ["BE", 2008, ["01-01", "03-24", "05-01", "05-12", "07-21", "08-15", "11-01", "11-11", "12-25"], { "05-01": "ferie.ascension" }],
      [
        "LU",
        2008,
        ["01-01", "03-24", "05-01", "05-12", "06-23", "08-15", "11-01", "12-25", "12-26"],
        { "05-01": "ferie.ascension" },
      ],
      ["DE", 2008, ["01-01", "03-21", "03-24", "05-01", "05-12", "10-03", "12-25", "12-26"], { "05-01": "ferie.ascension" }],
    ];
    for (const [code, annee, jours, noms] of cas) {
      const ensemble = feriesAnnee(code, annee);
      assert.deepEqual([...ensemble.keys()], jours.map((j) => `${annee}-${j}`), `${code} ${annee}`);
      for (const [jour, cle] of Object.entries(noms)) assert.equal(ensemble.get(`${annee}-${jour}`), cle, `${code} ${annee}-${jour}`);
    }
  });

  test("feriesAnnee hands out copies that do not reach the cache", () => {
    const premier = feriesAnnee("FR", 2030);
    premier.clear();
    premier.set("2030-06-03", "ferie.noel");
    const second = feriesAnnee("FR", 2030);
    assert.equal(second.size, 11);
    assert.equal(second.has("2030-06-03"), false);
    assert.equal(jourFerie(planning().reglages.equipe, "2030-06-03"), null);
  });

  test("names are looked up in the current language when asked for", () => {
    const equipe = planning({ feries: "CH" }).reglages.equipe;
    const cas = [
      ["fr", "Suisse (jours communs aux cantons)", "Saint-Étienne"],
      ["en", "Switzerland (days common to all cantons)", "St Stephen's Day"],
    ];
    for (const [l, pays, ferie] of cas) {
      choisirLangue(l);
      assert.equal(nomCalendrier("CH"), pays);
      assert.equal(jourFerie(equipe, "2024-12-26"), ferie);
    }
  });
});

describe("settings of a person", () => {
  test("reglagesEffectifs takes the person's values, else the team's, and appends the lists", () => {
    const p = planning({
      heures_par_jour: 7,
      feries_ajoutes: [{ date: "2025-05-02", nom: "Pont" }],
      feries_retires: ["2025-05-08"],
    });
    const autonome = personne({
      heures_par_jour: 6.5,
      jours_travailles: [1, 2, 3],
      feries: "DE",
      feries_ajoutes: [{ date: "2025-07-01", nom: "Congé" }],
      feries_retires: ["2025-10-03"],
    });
    const copie = structuredClone(autonome);
    const effectifs = reglagesEffectifs(p, autonome);
    assert.deepEqual(effectifs, {
      heures_par_jour: 6.5,
      jours_travailles: [1, 2, 3],
      feries: "DE",
      feries_ajoutes: [
        { date: "2025-05-02", nom: "Pont" },
        { date: "2025-07-01", nom: "Congé" },
      ],
      feries_retires: ["2025-05-08", "2025-10-03"],
    });
    effectifs.jours_travailles.push(7);
    effectifs.feries_ajoutes[0].nom = "changé";
    assert.deepEqual(autonome, copie);
    assert.equal(p.reglages.equipe.feries_ajoutes[0].nom, "Pont");

    assert.deepEqual(reglagesEffectifs(p, personne()), {
      heures_par_jour: 7,
      jours_travailles: [1, 2, 3, 4, 5],
      feries: "FR",
      feries_ajoutes: [{ date: "2025-05-02", nom: "Pont" }],
      feries_retires: ["2025-05-08"],
    });
  });

  test("jourFerie: a worked day outweighs a day added by hand, which outweighs the calendar", () => {
    /** @type {[Record<string, any>, string, string | null][]} */
    const cas = [
      [{}, "2025-05-01", "Fête du travail"],
      [{}, "2025-05-02", null],
      [{ feries_ajoutes: [{ date: "2025-05-02", nom: "Pont" }] }, "2025-05-02", "Pont"],
      [{ feries_ajoutes: [{ date: "2025-05-01", nom: "Fermeture" }] }, "2025-05-01", "Fermeture"],
      [
        {
          feries_ajoutes: [
            { date: "2025-05-02", nom: "Premier" },
            { date: "2025-05-02", nom: "Second" },
          ],
        },
        "2025-05-02",
        "Premier",
      ],
      [{ feries_retires: ["2025-05-01"] }, "2025-05-01", null],
      [{ feries_retires: ["2025-05-02"], feries_ajoutes: [{ date: "2025-05-02", nom: "Pont" }] }, "2025-05-02", null],
      [{ feries: "DE" }, "2025-05-08", null],
      [{ feries: "DE" }, "2025-10-03", "Jour de l'unité allemande"],
    ];
    for (const [equipe, date, attendu] of cas) {
      assert.equal(jourFerie(planning(equipe).reglages.equipe, date), attendu, `${JSON.stringify(equipe)} ${date}`);
    }
  });
});

/** @param {string} nom */
const ferie = (nom) => ({ type: "ferie", nom, partielle: false });
const repos = { type: "repos", partielle: false };
/** @param {null | string} demi */
const absence = (demi) => ({ type: "absence", partielle: demi !== null, demi_journee: demi });
/**
 * @param {string} debut @param {string} [fin] @param {null | import("../../interface/noyau/types.js").DemiJournee} [demi]
 * @returns {import("../../interface/noyau/types.js").Absence}
 */
const absent = (debut, fin = debut, demi = null) => ({ debut, fin, demi_journee: demi, motif: null });

describe("working time of a person", () => {
  // 2025-06-02 is a Monday; 2025-05-01 (Thu) and 2025-05-08 (Thu) are French holidays.
  /** @type {{ cas: string, equipe?: Record<string, any>, personne?: Record<string, any>, date: string, attendu: any, heures: number }[]} */
  const cas = [
    { cas: "a working day", date: "2025-06-03", attendu: null, heures: 7 },
    { cas: "team hours", equipe: { heures_par_jour: 6 }, date: "2025-06-03", attendu: null, heures: 6 },
    { cas: "own hours", personne: { heures_par_jour: 7.75 }, equipe: { heures_par_jour: 6 }, date: "2025-06-03", attendu: null, heures: 7.75 },
    { cas: "Saturday", date: "2025-06-07", attendu: repos, heures: 0 },
    { cas: "team works Saturday", equipe: { jours_travailles: [1, 2, 3, 4, 5, 6] }, date: "2025-06-07", attendu: null, heures: 7 },
    { cas: "own rest day", personne: { jours_travailles: [1, 2, 3] }, date: "2025-06-05", attendu: repos, heures: 0 },
    { cas: "own working Sunday", personne: { jours_travailles: [7] }, date: "2025-06-08", attendu: null, heures: 7 },
    { cas: "holiday", date: "2025-05-01", attendu: ferie("Fête du travail"), heures: 0 },
    { cas: "holiday on a Sunday", date: "2026-11-01", attendu: ferie("Toussaint"), heures: 0 },
    { cas: "absence on a holiday", personne: { absences: [absent("2025-04-28", "2025-05-02")] }, date: "2025-05-01", attendu: ferie("Fête du travail"), heures: 0 },
    { cas: "whole-day absence", personne: { absences: [absent("2025-06-02", "2025-06-06")] }, date: "2025-06-04", attendu: absence(null), heures: 0 },
    { cas: "last day of an absence", personne: { absences: [absent("2025-06-02", "2025-06-06")] }, date: "2025-06-06", attendu: absence(null), heures: 0 },
    { cas: "day after an absence", personne: { absences: [absent("2025-06-02", "2025-06-06")] }, date: "2025-06-09", attendu: ferie("Lundi de Pentecôte"), heures: 0 },
    { cas: "morning off", personne: { absences: [absent("2025-06-04", "2025-06-04", "matin")] }, date: "2025-06-04", attendu: absence("matin"), heures: 3.5 },
    { cas: "afternoon off, 7.75 h", personne: { heures_par_jour: 7.75, absences: [absent("2025-06-04", "2025-06-04", "apres_midi")] }, date: "2025-06-04", attendu: absence("apres_midi"), heures: 3.875 },
    { cas: "half day on a Saturday", personne: { absences: [absent("2025-06-07", "2025-06-07", "matin")] }, date: "2025-06-07", attendu: repos, heures: 0 },
    { cas: "half day listed first", personne: { absences: [absent("2025-06-04", "2025-06-04", "matin"), absent("2025-06-02", "2025-06-06")] }, date: "2025-06-04", attendu: absence("matin"), heures: 3.5 },
    { cas: "whole days listed first", personne: { absences: [absent("2025-06-02", "2025-06-06"), absent("2025-06-04", "2025-06-04", "matin")] }, date: "2025-06-04", attendu: absence(null), heures: 0 },
    { cas: "own calendar", personne: { feries: "DE" }, date: "2025-10-03", attendu: ferie("Jour de l'unité allemande"), heures: 0 },
    { cas: "own calendar drops the team's holiday", personne: { feries: "DE" }, date: "2025-05-08", attendu: null, heures: 7 },
    { cas: "own calendar keeps the team's day off", equipe: { feries_ajoutes: [{ date: "2025-06-06", nom: "Pont" }] }, personne: { feries: "DE" }, date: "2025-06-06", attendu: ferie("Pont"), heures: 0 },
    { cas: "team day off", equipe: { feries_ajoutes: [{ date: "2025-06-06", nom: "Pont" }] }, date: "2025-06-06", attendu: ferie("Pont"), heures: 0 },
    { cas: "own day off", personne: { feries_ajoutes: [{ date: "2025-06-06", nom: "Déménagement" }] }, date: "2025-06-06", attendu: ferie("Déménagement"), heures: 0 },
    { cas: "team's name first", equipe: { feries_ajoutes: [{ date: "2025-06-06", nom: "Pont" }] }, personne: { feries_ajoutes: [{ date: "2025-06-06", nom: "Déménagement" }] }, date: "2025-06-06", attendu: ferie("Pont"), heures: 0 },
    { cas: "team works a holiday", equipe: { feries_retires: ["2025-05-08"] }, date: "2025-05-08", attendu: null, heures: 7 },
    { cas: "team's worked day beats an own day off", equipe: { feries_retires: ["2025-05-08"] }, personne: { feries_ajoutes: [{ date: "2025-05-08", nom: "Congé" }] }, date: "2025-05-08", attendu: null, heures: 7 },
    { cas: "own worked holiday", personne: { feries_retires: ["2025-05-08"] }, date: "2025-05-08", attendu: null, heures: 7 },
    { cas: "own worked holiday still absent", personne: { feries_retires: ["2025-05-08"], absences: [absent("2025-05-08")] }, date: "2025-05-08", attendu: absence(null), heures: 0 },
    { cas: "worked holiday on a rest day", personne: { feries_retires: ["2025-05-08"], jours_travailles: [1, 2] }, date: "2025-05-08", attendu: repos, heures: 0 },
  ];

  test("indisponibilite and capaciteJour", () => {
    for (const c of cas) {
      const p = planning(c.equipe);
      const qui = personne(c.personne);
      const copie = structuredClone(qui);
      assert.deepEqual(indisponibilite(p, qui, c.date), c.attendu, c.cas);
      assert.equal(capaciteJour(p, qui, c.date), c.heures, c.cas);
      assert.deepEqual(qui, copie, c.cas);
    }
  });

  test("a person's own exceptions do not reach a colleague", () => {
    const p = planning();
    const exceptions = personne({ feries_retires: ["2025-05-08"], feries_ajoutes: [{ date: "2025-06-06", nom: "Congé" }] });
    const collegue = personne();
    assert.equal(capaciteJour(p, exceptions, "2025-05-08"), 7);
    assert.equal(capaciteJour(p, collegue, "2025-05-08"), 0);
    assert.equal(capaciteJour(p, exceptions, "2025-06-06"), 0);
    assert.equal(capaciteJour(p, collegue, "2025-06-06"), 7);
  });

  test("capaciteSemaine sums the 7 days from the start, whatever weekday it is", () => {
    const p = planning();
    /** @type {[string, Record<string, any>, string, number][]} */
    const cas = [
      ["plain week", {}, "2025-06-16", 35],
      ["Whit Monday", {}, "2025-06-09", 28],
      ["Sunday start", {}, "2025-06-08", 28],
      ["Wednesday start", {}, "2025-06-11", 35],
      ["half day and a day off", { absences: [absent("2025-06-17", "2025-06-17", "apres_midi"), absent("2025-06-19")] }, "2025-06-16", 24.5],
      ["own hours and days", { heures_par_jour: 8, jours_travailles: [1, 2, 3, 4] }, "2025-06-16", 32],
      ["absence beyond the week", { absences: [absent("2025-06-01", "2025-07-31")] }, "2025-06-16", 0],
    ];
    for (const [nom, champs, debut, attendu] of cas) assert.equal(capaciteSemaine(p, personne(champs), debut), attendu, nom);
  });

  test("many overlapping absences give the first one of the list, as a scan would", () => {
    // A fixed pseudo-random sequence so that a failure can be replayed.
    let graine = 20250604;
    const hasard = (n) => {
      graine = (graine * 1103515245 + 12345) % 2147483648;
      return graine % n;
    };
    const absences = Array.from({ length: 500 }, () => {
      const debut = ajouterJours("2025-01-01", hasard(365));
      return hasard(3) === 0
        ? absent(debut, debut, hasard(2) === 0 ? "matin" : "apres_midi")
        : absent(debut, ajouterJours(debut, hasard(hasard(5) === 0 ? 120 : 6)));
    });
    const p = planning({ jours_travailles: [1, 2, 3, 4, 5, 6, 7], feries: "CH" });
    const qui = personne({ absences });
    for (const date of joursDe("2024-12-25", 380)) {
      const premiere = absences.find((a) => a.debut <= date && date <= a.fin);
      const ch = feriesAnnee("CH", Number(date.slice(0, 4))).has(date);
      const attendu = ch ? 0 : premiere === undefined ? 7 : premiere.demi_journee === null ? 0 : 3.5;
      assert.equal(capaciteJour(p, qui, date), attendu, date);
    }
  });

  test("a list that grew after a first question is read again", () => {
    const p = planning();
    const qui = personne();
    assert.equal(capaciteJour(p, qui, "2025-06-04"), 7);
    qui.absences.push(absent("2025-06-04"));
    p.reglages.equipe.feries_ajoutes.push({ date: "2025-06-05", nom: "Pont" });
    qui.feries_retires.push("2025-05-08");
    assert.equal(capaciteJour(p, qui, "2025-06-04"), 0);
    assert.equal(capaciteJour(p, qui, "2025-06-05"), 0);
    assert.equal(capaciteJour(p, qui, "2025-05-08"), 7);
  });
});

describe("joursOuvresEntre", () => {
  test("counts team working days after the start, up to and including the end", () => {
    /** @type {[string, Record<string, any>, string, string, number][]} */
    const cas = [
      ["Friday to Monday", {}, "2025-06-13", "2025-06-16", 1],
      ["same day", {}, "2025-06-13", "2025-06-13", 0],
      ["end before start", {}, "2025-06-20", "2025-06-13", 0],
      ["a week", {}, "2025-06-13", "2025-06-20", 5],
      ["over a holiday", {}, "2025-04-30", "2025-05-02", 1],
      ["over a worked holiday", { feries_retires: ["2025-05-01"] }, "2025-04-30", "2025-05-02", 2],
      ["over a day off", { feries_ajoutes: [{ date: "2025-05-02", nom: "Pont" }] }, "2025-04-30", "2025-05-02", 0],
      ["team calendar", { feries: "CH" }, "2025-04-30", "2025-05-02", 2],
      ["six-day team", { jours_travailles: [1, 2, 3, 4, 5, 6] }, "2025-06-13", "2025-06-20", 6],
      ["no working day", { jours_travailles: [] }, "2025-01-01", "2025-12-31", 0],
      ["the year 2025", {}, "2025-01-01", "2025-12-31", 251],
    ];
    for (const [nom, equipe, de, a, attendu] of cas) assert.equal(joursOuvresEntre(planning(equipe), de, a), attendu, nom);
  });

  test("ignores the people's own settings", () => {
    const p = planning();
    p.personnes.push(personne({ jours_travailles: [6, 7], feries_retires: ["2025-05-01"], absences: [absent("2025-04-30", "2025-05-02")] }));
    assert.equal(joursOuvresEntre(p, "2025-04-30", "2025-05-02"), 1);
  });

  test("with a cap, the exact count up to it, else cap + 1", () => {
    const p = planning();
    /** @type {[string, string, number, number][]} */
    const cas = [
      ["2025-06-13", "2025-06-20", 5, 5],
      ["2025-06-13", "2025-06-20", 6, 5],
      ["2025-06-13", "2025-06-20", 4, 5],
      ["2025-06-13", "2025-06-20", 2, 3],
      ["2025-06-13", "2025-06-20", 0, 1],
      ["2025-06-13", "2025-06-14", 0, 0],
      ["2025-06-13", "2100-12-31", 0, 1],
      ["2025-06-13", "2100-12-31", 5, 6],
      ["2025-06-13", "2100-12-31", 60, 61],
      ["2025-06-20", "2025-06-13", 0, 0],
    ];
    for (const [de, a, plafond, attendu] of cas) assert.equal(joursOuvresEntre(p, de, a, plafond), attendu, `${de} → ${a} / ${plafond}`);
  });
});

describe("joursTravaillesApres", () => {
  test("the next days the person has working time, from the day after", () => {
    // 2025-04-30 is a Wednesday; 2025-05-01 and 2025-05-08 are French holidays.
    /** @type {[string, Record<string, any>, string, number, string[]][]} */
    const cas = [
      ["over a holiday and a weekend", {}, "2025-04-30", 3, ["2025-05-02", "2025-05-05", "2025-05-06"]],
      ["a whole-day absence skipped, a half day kept", { absences: [absent("2025-05-05"), absent("2025-05-06", "2025-05-06", "apres_midi")] }, "2025-05-02", 2, ["2025-05-06", "2025-05-07"]],
      ["her own working days", { jours_travailles: [6] }, "2025-05-02", 2, ["2025-05-03", "2025-05-10"]],
      ["her own worked holiday", { feries_retires: ["2025-05-01"] }, "2025-04-30", 1, ["2025-05-01"]],
      ["none asked", {}, "2025-04-30", 0, []],
      // A year and a day ahead at most: what is found by then.
      ["absent almost a year", { absences: [absent("2025-05-01", "2026-04-29")] }, "2025-04-30", 2, ["2026-04-30"]],
    ];
    for (const [nom, champs, date, n, attendu] of cas) assert.deepEqual(joursTravaillesApres(planning(), personne(champs), date, n), attendu, nom);
  });
});
