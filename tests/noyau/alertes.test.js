import { test, describe, after } from "node:test";
import assert from "node:assert/strict";
import {
  CODES,
  alertesTache,
  alertesSurcharge,
  alertesCalcul,
  toutesLesAlertes,
  texteAlerte,
} from "../../interface/noyau/alertes.js";
import { calculer } from "../../interface/noyau/calcul.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { genererPlanning } from "../../outils/generateur.js";
import { planningEssai, identifiant } from "../commun/planning.js";

// Week of Monday 2025-06-02; Monday 2025-06-09 is Whit Monday in France.
const MERCREDI = "2025-06-04";
const LOIN = "2025-12-31";

const EQUIPE = { alice: { nom: "Alice Martin" }, bob: { nom: "Bob" } };
const ALICE = identifiant("p", "alice");
const BOB = identifiant("p", "bob");

/** The identifier the builder gives a task. @param {string} cle */
const id = (cle) => identifiant("t", cle);

/**
 * A task of Alice placed on a day.
 * @param {string} date
 * @param {Record<string, any>} [champs]
 */
const posee = (date, champs = {}) => ({ qui: "alice", jour: date, ...champs });

/**
 * A planning of Alice and Bob by default whose tasks are quiet unless told:
 * 2 h, a far deadline, no placement.
 * @param {Record<string, any>} taches
 * @param {{ personnes?: Record<string, any>, alertes?: Record<string, number> }} [options]
 */
function planning(taches, { personnes = EQUIPE, alertes = {} } = {}) {
  const calmes = Object.fromEntries(Object.entries(taches).map(([cle, champs]) => [cle, { duree_h: 2, echeance: LOIN, ...champs }]));
  return planningEssai({ projets: { banc: { nom: "Banc moteur" } }, personnes, alertes, taches: calmes }).planning;
}

/**
 * @template T
 * @param {T} valeur
 * @returns {T}
 */
function gelerProfond(valeur) {
  if (valeur !== null && typeof valeur === "object") {
    for (const v of Object.values(valeur)) gelerProfond(v);
    Object.freeze(valeur);
  }
  return valeur;
}

after(() => choisirLangue("fr"));

describe("toutesLesAlertes, one fixture per kind", () => {
  /**
   * Each case: the planning, today, whether in calculated mode, and the exact
   * list expected.
   * @type {{ nom: string, p: any, jour?: string, calcule?: boolean, attendu: any[] }[]}
   */
  const cas = [
    {
      nom: "a deadline of yesterday is passed",
      p: planning({ a: { echeance: "2025-06-03" } }),
      attendu: [{ code: "ECHEANCE_DEPASSEE", tache: id("a"), echeance: "2025-06-03" }],
    },
    {
      nom: "a deadline of today is not passed",
      p: planning({ a: posee(MERCREDI, { echeance: MERCREDI }) }),
      attendu: [],
    },
    {
      nom: "a done task never gets a deadline alert",
      p: planning({ a: { echeance: "2025-05-01", statut: "fait" }, b: posee("2025-06-06", { echeance: MERCREDI, statut: "fait" }) }),
      attendu: [],
    },
    {
      nom: "placed on a day after its deadline",
      p: planning({ a: posee("2025-06-05", { echeance: MERCREDI }) }),
      attendu: [{ code: "APRES_ECHEANCE", tache: id("a"), echeance: MERCREDI }],
    },
    {
      nom: "placed in a week that starts after the deadline",
      jour: "2025-05-28",
      p: planning({ a: { qui: "alice", semaine: "2025-06-02", echeance: "2025-06-01" } }),
      attendu: [{ code: "APRES_ECHEANCE", tache: id("a"), echeance: "2025-06-01" }],
    },
    {
      nom: "placed in the week that holds the deadline",
      jour: "2025-05-28",
      p: planning({ a: { qui: "alice", semaine: "2025-06-02", echeance: MERCREDI } }),
      attendu: [],
    },
    {
      nom: "two 4 h tasks on a 7 h day",
      p: planning({ a: posee("2025-06-05", { duree_h: 4 }), b: posee("2025-06-05", { duree_h: 4 }) }),
      attendu: [{ code: "SURCHARGE_JOUR", personne: ALICE, date: "2025-06-05", heures: 8, capacite: 7 }],
    },
    {
      nom: "a full day is not an overload",
      p: planning({ a: posee("2025-06-05", { duree_h: 3.5 }), b: posee("2025-06-05", { duree_h: 3.5 }) }),
      attendu: [],
    },
    {
      nom: "40 h placed in a week of 35 h",
      p: planning({ a: { duree_h: 40, qui: "alice", semaine: "2025-06-02" } }),
      attendu: [{ code: "SURCHARGE_SEMAINE", personne: ALICE, debut: "2025-06-02", heures: 40, capacite: 35 }],
    },
    {
      nom: "an archived person's overloads are not reported, their tasks' own alerts are",
      p: planning(
        {
          a: { duree_h: 40, qui: "ancien", semaine: "2025-06-02" },
          b: { duree_h: 8, qui: "ancien", jour: "2025-06-05" },
          c: { qui: "ancien", jour: "2025-06-07" },
        },
        { personnes: { ancien: { nom: "Ancien", archivee: true } } },
      ),
      attendu: [{ code: "INDISPONIBLE", tache: id("c"), personne: identifiant("p", "ancien"), date: "2025-06-07", motif: "repos", nom: null }],
    },
    {
      nom: "8 h on a holiday: the task is unavailable, the day is not overloaded",
      p: planning({ a: posee("2025-06-09", { duree_h: 8 }) }),
      attendu: [
        { code: "INDISPONIBLE", tache: id("a"), personne: ALICE, date: "2025-06-09", motif: "ferie", nom: "Lundi de Pentecôte" },
      ],
    },
    {
      nom: "unplanned with a deadline two working days away",
      p: planning({ a: { echeance: "2025-06-06" } }),
      attendu: [{ code: "NON_AFFECTEE_PROCHE", tache: id("a"), echeance: "2025-06-06" }],
    },
    {
      nom: "unplanned but assigned, with the deadline today",
      p: planning({ a: { echeance: MERCREDI, qui: "bob" } }),
      attendu: [{ code: "NON_AFFECTEE_PROCHE", tache: id("a"), echeance: MERCREDI }],
    },
    {
      nom: "without a duration",
      p: planning({ a: { duree_h: null } }),
      attendu: [{ code: "SANS_DUREE", info: true, tache: id("a") }],
    },
    {
      nom: "a duration of 0 h is a duration",
      p: planning({ a: { duree_h: 0 } }),
      attendu: [],
    },
    {
      nom: "without a deadline",
      p: planning({ a: { echeance: null } }),
      attendu: [{ code: "SANS_ECHEANCE", info: true, tache: id("a") }],
    },
    {
      nom: "placed on a whole-day absence",
      p: planning({ a: posee("2025-06-05") }, {
        personnes: { alice: { ...EQUIPE.alice, absences: [{ debut: "2025-06-05", fin: "2025-06-06", demi_journee: null, motif: null }] } },
      }),
      attendu: [{ code: "INDISPONIBLE", tache: id("a"), personne: ALICE, date: "2025-06-05", motif: "absence", nom: null }],
    },
    {
      nom: "placed on a half-day absence",
      p: planning({ a: posee("2025-06-05") }, {
        personnes: { alice: { ...EQUIPE.alice, absences: [{ debut: "2025-06-05", fin: "2025-06-05", demi_journee: "matin", motif: null }] } },
      }),
      attendu: [],
    },
    {
      nom: "placed on a day whose person is missing",
      p: planning({ a: { personne: "p-parti", jour: "2025-06-07" } }),
      attendu: [],
    },
    {
      nom: "blocked for 6 days with a delay of 5",
      p: planning({ a: { statut: "bloque", statut_depuis: "2025-05-29" } }),
      attendu: [{ code: "BLOQUEE", tache: id("a"), depuis: "2025-05-29", jours: 6 }],
    },
    {
      nom: "blocked for exactly the delay, or since an unknown day",
      p: planning({ a: { statut: "bloque", statut_depuis: "2025-05-30" }, b: { statut: "bloque", statut_depuis: null } }),
      attendu: [],
    },
    {
      nom: "depending on a task that starts later, and on one not scheduled",
      p: planning({
        a: posee(MERCREDI, { deps: ["b", "c", "d", "e"] }),
        b: posee("2025-06-05"),
        c: {},
        d: posee(MERCREDI),
        e: { statut: "fait" },
      }),
      attendu: [
        { code: "DEPENDANCE", tache: id("a"), dep: id("b"), motif: "avant" },
        { code: "DEPENDANCE", tache: id("a"), dep: id("c"), motif: "non_planifiee" },
      ],
    },
    {
      nom: "calculated mode: ends on Thursday for a deadline of Wednesday",
      calcule: true,
      p: planning({ a: posee(MERCREDI, { duree_h: 10, echeance: MERCREDI }) }),
      attendu: [{ code: "FIN_APRES_ECHEANCE", tache: id("a"), fin: "2025-06-05", echeance: MERCREDI }],
    },
    {
      nom: "calculated mode: a person who never works",
      calcule: true,
      p: planning({ a: posee(MERCREDI) }, { personnes: { alice: { ...EQUIPE.alice, jours_travailles: [] } } }),
      attendu: [{ code: "HORS_HORIZON", tache: id("a") }],
    },
    {
      nom: "calculated mode: a late placement on a rest day, before its dependency, gives only the calculated end",
      calcule: true,
      p: planning({ a: posee("2025-06-07", { echeance: "2025-06-06", duree_h: 1, deps: ["b"] }), b: posee("2025-06-09") }),
      attendu: [{ code: "FIN_APRES_ECHEANCE", tache: id("a"), fin: "2025-06-10", echeance: "2025-06-06" }],
    },
    {
      nom: "calculated mode: a dependency not scheduled is still reported, overloads are not",
      calcule: true,
      p: planning({ a: posee(MERCREDI, { duree_h: 9, deps: ["b"] }), b: {} }),
      attendu: [{ code: "DEPENDANCE", tache: id("a"), dep: id("b"), motif: "non_planifiee" }],
    },
  ];

  for (const c of cas) {
    test(c.nom, () => {
      const jour = c.jour ?? MERCREDI;
      const calcul = c.calcule ? calculer(c.p, jour) : null;
      assert.deepEqual(toutesLesAlertes(c.p, jour, { calcul }), c.attendu);
    });
  }

  test("every code of the table is one of CODES", () => {
    const codes = new Set(cas.flatMap((c) => c.attendu.map((a) => a.code)));
    assert.deepEqual([...codes].sort(), Object.keys(CODES).sort());
  });
});

describe("NON_AFFECTEE_PROCHE counts team working days up to its threshold", () => {
  // Friday 2025-06-20; no French holiday in the fortnight after it.
  const VENDREDI = "2025-06-20";
  /** @type {[string, number, string, boolean][]} */
  const cas = [
    ["next Friday is 5 working days away", 5, "2025-06-27", true],
    ["the Monday after is 6 working days away", 5, "2025-06-30", false],
    ["threshold 0: a deadline of today", 0, VENDREDI, true],
    ["threshold 0: no working day between today and Sunday", 0, "2025-06-22", true],
    ["threshold 0: Monday is one working day away", 0, "2025-06-23", false],
    ["a deadline at the far end of the calendar", 60, "2100-12-31", false],
  ];
  for (const [nom, seuil, echeance, alerte] of cas) {
    test(nom, () => {
      const p = planning({ a: { echeance } }, { alertes: { seuil_echeance_jours: seuil } });
      const codes = alertesTache(p, p.taches[0], VENDREDI).map((a) => a.code);
      assert.deepEqual(codes, alerte ? ["NON_AFFECTEE_PROCHE"] : []);
    });
  }

  test("holidays and the team's days, not the person's, decide", () => {
    // Friday 2025-06-06 to Monday 2025-06-16: Whit Monday is not counted, so 5 days.
    const p = planning({ a: { echeance: "2025-06-16", qui: "alice" } }, {
      personnes: { alice: { ...EQUIPE.alice, jours_travailles: [1] } },
    });
    assert.deepEqual(alertesTache(p, p.taches[0], "2025-06-06").map((a) => a.code), ["NON_AFFECTEE_PROCHE"]);
    p.reglages.equipe.feries_retires = ["2025-06-09"];
    assert.deepEqual(alertesTache(p, p.taches[0], "2025-06-06"), []);
  });
});

describe("order of the alerts", () => {
  // Alice is first in the planning; task a collects every alert a placed task can have.
  const taches = {
    a: posee("2025-06-09", {
      echeance: "2025-06-03",
      duree_h: null,
      statut: "bloque",
      statut_depuis: "2025-05-20",
      deps: ["d2", "d1"],
    }),
    b: { echeance: "2025-06-05", duree_h: null },
    c: { echeance: null },
    d1: posee("2025-06-10"),
    d2: {},
    x: { duree_h: 8, qui: "bob", jour: "2025-06-05" },
    y: { duree_h: 30, qui: "bob", semaine: "2025-06-02" },
    z: posee("2025-06-12", { duree_h: 8 }),
  };
  const p = gelerProfond(planning(taches));

  test("Post-it mode: each task's alerts in planning order, then each person's days and weeks", () => {
    assert.deepEqual(toutesLesAlertes(p, MERCREDI), [
      { code: "ECHEANCE_DEPASSEE", tache: id("a"), echeance: "2025-06-03" },
      { code: "BLOQUEE", tache: id("a"), depuis: "2025-05-20", jours: 15 },
      { code: "APRES_ECHEANCE", tache: id("a"), echeance: "2025-06-03" },
      { code: "DEPENDANCE", tache: id("a"), dep: id("d2"), motif: "non_planifiee" },
      { code: "DEPENDANCE", tache: id("a"), dep: id("d1"), motif: "avant" },
      { code: "INDISPONIBLE", tache: id("a"), personne: ALICE, date: "2025-06-09", motif: "ferie", nom: "Lundi de Pentecôte" },
      { code: "SANS_DUREE", info: true, tache: id("a") },
      { code: "NON_AFFECTEE_PROCHE", tache: id("b"), echeance: "2025-06-05" },
      { code: "SANS_DUREE", info: true, tache: id("b") },
      { code: "SANS_ECHEANCE", info: true, tache: id("c") },
      { code: "SURCHARGE_JOUR", personne: ALICE, date: "2025-06-12", heures: 8, capacite: 7 },
      { code: "SURCHARGE_JOUR", personne: BOB, date: "2025-06-05", heures: 8, capacite: 7 },
      { code: "SURCHARGE_SEMAINE", personne: BOB, debut: "2025-06-02", heures: 38, capacite: 35 },
    ]);
  });

  test("alertesTache gives one task's share of the whole list", () => {
    const toutes = toutesLesAlertes(p, MERCREDI);
    for (const t of p.taches) {
      assert.deepEqual(alertesTache(p, t, MERCREDI), toutes.filter((a) => a.tache === t.id), t.id);
    }
  });

  test("calculated mode: the task alerts that remain, then the calculation's", () => {
    // a has no duration and waits for d1: it ends on Tuesday 06-10, after its deadline.
    assert.deepEqual(toutesLesAlertes(p, MERCREDI, { calcul: calculer(p, MERCREDI) }), [
      { code: "ECHEANCE_DEPASSEE", tache: id("a"), echeance: "2025-06-03" },
      { code: "BLOQUEE", tache: id("a"), depuis: "2025-05-20", jours: 15 },
      { code: "DEPENDANCE", tache: id("a"), dep: id("d2"), motif: "non_planifiee" },
      { code: "SANS_DUREE", info: true, tache: id("a") },
      { code: "NON_AFFECTEE_PROCHE", tache: id("b"), echeance: "2025-06-05" },
      { code: "SANS_DUREE", info: true, tache: id("b") },
      { code: "SANS_ECHEANCE", info: true, tache: id("c") },
      { code: "FIN_APRES_ECHEANCE", tache: id("a"), fin: "2025-06-10", echeance: "2025-06-03" },
    ]);
  });

  test("the overload period follows the options, its weeks measured whole", () => {
    // The period is Thursday alone; Bob's week still counts its other days.
    assert.deepEqual(
      toutesLesAlertes(p, MERCREDI, { debut: "2025-06-05", nbJours: 1 }).filter((a) => a.personne === BOB),
      [
        { code: "SURCHARGE_JOUR", personne: BOB, date: "2025-06-05", heures: 8, capacite: 7 },
        { code: "SURCHARGE_SEMAINE", personne: BOB, debut: "2025-06-02", heures: 38, capacite: 35 },
      ],
    );
    assert.deepEqual(alertesSurcharge(p, "2025-06-06", 1), [
      { code: "SURCHARGE_SEMAINE", personne: BOB, debut: "2025-06-02", heures: 38, capacite: 35 },
    ]);
  });

  test("the weeks follow the planning's first weekday", () => {
    // Sunday 06-08 opens a week of 28 h (Whit Monday off); days without capacity raise no day overload.
    const q = planning({
      y: { duree_h: 36, qui: "bob", jour: "2025-06-08" },
      w: { duree_h: 8, qui: "bob", jour: "2025-06-09" },
    });
    q.reglages.premier_jour_semaine = 7;
    assert.deepEqual(alertesSurcharge(q, "2025-06-04", 7), [
      { code: "SURCHARGE_SEMAINE", personne: BOB, debut: "2025-06-08", heures: 44, capacite: 28 },
    ]);
  });
});

describe("texteAlerte", () => {
  const p = planning({ d: { titre: "Monter le banc" } }, { personnes: { alice: EQUIPE.alice, zoe: { nom: "Zoé" } } });
  /** @type {[any, string, string][]} */
  const cas = [
    [{ code: "ECHEANCE_DEPASSEE", tache: "t", echeance: "2025-12-08" }, "Échéance dépassée (08/12)", "Deadline passed (08/12)"],
    [{ code: "APRES_ECHEANCE", tache: "t", echeance: "2025-01-31" }, "Placée après son échéance (31/01)", "Placed after its deadline (31/01)"],
    [
      { code: "INDISPONIBLE", tache: "t", personne: ALICE, date: "2025-12-08", motif: "absence", nom: null },
      "Placée un jour d'absence de Alice (lun. 8)",
      "Placed on a day Alice is absent (Mon 8)",
    ],
    [
      { code: "INDISPONIBLE", tache: "t", personne: identifiant("p", "zoe"), date: "2025-12-25", motif: "ferie", nom: "Noël" },
      "Placée un jour férié de Zoé (jeu. 25)",
      "Placed on a public holiday for Zoé (Thu 25)",
    ],
    [
      { code: "INDISPONIBLE", tache: "t", personne: "p-parti", date: "2025-12-07", motif: "repos", nom: null },
      "Placée un jour non travaillé de ? (dim. 7)",
      "Placed on a non-working day for ? (Sun 7)",
    ],
    [{ code: "NON_AFFECTEE_PROCHE", tache: "t", echeance: "2025-06-05" }, "Non planifiée, échéance proche (05/06)", "Not scheduled, deadline approaching (05/06)"],
    [
      { code: "SURCHARGE_JOUR", personne: ALICE, date: "2025-12-08", heures: 7.5, capacite: 7 },
      "Surcharge de Alice le lun. 8 : 7,5 h prévues pour 7 h",
      "Alice overloaded on Mon 8: 7.5 h planned for 7 h",
    ],
    [
      { code: "SURCHARGE_SEMAINE", personne: identifiant("p", "zoe"), debut: "2025-12-29", heures: 100 / 3, capacite: 31.875 },
      "Surcharge de Zoé semaine du 29/12 au 04/01 : 33,33 h prévues pour 31,88 h",
      "Zoé overloaded in the week of 29/12 to 04/01: 33.33 h planned for 31.88 h",
    ],
    [
      { code: "DEPENDANCE", tache: "t", dep: id("d"), motif: "avant" },
      "Placée avant « Monter le banc », dont elle dépend",
      "Placed before “Monter le banc”, which it depends on",
    ],
    [
      { code: "DEPENDANCE", tache: "t", dep: "absente", motif: "non_planifiee" },
      "Dépend de « ? », pas encore planifiée",
      "Depends on “?”, not yet scheduled",
    ],
    [
      { code: "FIN_APRES_ECHEANCE", tache: "t", fin: "2025-06-05", echeance: MERCREDI },
      "Fin calculée après l'échéance : jeu. 5 pour le 04/06",
      "Calculated end after the deadline: Thu 5 for 04/06",
    ],
    [
      { code: "HORS_HORIZON", tache: "t" },
      "Impossible à caser : aucun temps disponible pour cette personne",
      "Cannot be fitted: no time available for this person",
    ],
    [{ code: "BLOQUEE", tache: "t", depuis: "2025-05-29", jours: 6 }, "Bloquée depuis 6 jours (le 29/05)", "Blocked for 6 days (since 29/05)"],
    [{ code: "SANS_DUREE", info: true, tache: "t" }, "Durée non renseignée", "No duration entered"],
    [{ code: "SANS_ECHEANCE", info: true, tache: "t" }, "Pas d'échéance", "No deadline"],
    [{ code: "INCONNU", tache: "t" }, "INCONNU", "INCONNU"],
    [{ code: "INDISPONIBLE", tache: "t", personne: ALICE, date: "2025-12-08", motif: "autre" }, "INDISPONIBLE", "INDISPONIBLE"],
  ];
  for (const [langue, rang] of /** @type {const} */ ([["fr", 1], ["en", 2]])) {
    test(`in ${langue === "fr" ? "French" : "English"}`, () => {
      choisirLangue(langue);
      for (const c of cas) assert.equal(texteAlerte(p, c[0]), c[rang], c[0].code);
    });
  }

  test("follows the planning as it changes", () => {
    choisirLangue("fr");
    const q = planning({ d: { titre: "Avant" } });
    const a = { code: "DEPENDANCE", tache: "t", dep: id("d"), motif: "avant" };
    assert.equal(texteAlerte(q, a), "Placée avant « Avant », dont elle dépend");
    q.taches.unshift(planning({ n: {} }).taches[0]);
    q.taches[1] = { ...q.taches[1], titre: "Après" };
    assert.equal(texteAlerte(q, a), "Placée avant « Après », dont elle dépend");
  });
});

describe("a generated planning", () => {
  const p = genererPlanning({ graine: 41, personnes: 12, projets: 10, taches: 600, reunions: 0, jour: "2026-03-11" });
  const jour = "2026-03-11";

  test("every alert of a task names a task of the planning, and each task's are its own", () => {
    const ids = new Set(p.taches.map((/** @type {any} */ t) => t.id));
    for (const calcul of [null, calculer(p, jour)]) {
      const toutes = toutesLesAlertes(p, jour, { calcul });
      for (const a of toutes) if (a.tache !== undefined) assert.ok(ids.has(a.tache), a.code);
      if (calcul === null) {
        const parTache = p.taches.flatMap((/** @type {any} */ t) => alertesTache(p, t, jour));
        assert.deepEqual(toutes.filter((a) => a.tache !== undefined), parTache);
      }
      for (const a of toutes) assert.notEqual(texteAlerte(p, a), a.code, JSON.stringify(a));
    }
  });
});
