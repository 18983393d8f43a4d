import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { calculer, HORIZON_JOURS } from "../../interface/noyau/calcul.js";
import { ajouterJours, capaciteJour } from "../../interface/noyau/calendrier.js";
import { nouvelleTache } from "../../interface/noyau/modele.js";
import { genererPlanning } from "../../outils/generateur.js";
import { planningEssai } from "../commun/planning.js";

// June 2025: Monday the 2nd, Whit Monday (a French holiday) the 9th.
const LUN = "2025-06-02";
const MAR = "2025-06-03";
const MER = "2025-06-04";
const JEU = "2025-06-05";
const VEN = "2025-06-06";
const PENTECOTE = "2025-06-09";

/**
 * The shared builder's planning, with Alice alone by default and every task
 * on the first person unless its `qui` names another.
 * @param {{ equipe?: object, personnes?: Record<string, object>, taches: Record<string, any> }} description
 */
function fixture({ equipe = {}, personnes = { Alice: {} }, taches }) {
  const premier = Object.keys(personnes)[0];
  const { planning, personnes: gens, taches: parTitre } = planningEssai({
    equipe,
    personnes,
    taches: Object.fromEntries(Object.entries(taches).map(([titre, { qui = premier, ...champs }]) => [titre, { qui, ...champs }])),
  });
  return { planning, parTitre, gens };
}

/** @param {import("../../interface/noyau/calcul.js").ResultatTache} r */
const heuresParJour = (r) => Object.fromEntries(r.parts.map((p) => [p.date, p.heures]));

describe("calculer: hours laid day by day", () => {
  const cas = [
    {
      nom: "12 h placed on a Monday at 7 h a day take 7 h then 5 h",
      jour: LUN,
      taches: { A: { duree_h: 12, jour: LUN } },
      attendu: { A: { [LUN]: 7, [MAR]: 5 } },
    },
    {
      nom: "a ready task of higher priority passes one already waiting, after the task it depends on",
      jour: LUN,
      taches: {
        A: { duree_h: 10, priorite: "haute", jour: LUN },
        B: { duree_h: 2, priorite: "haute", jour: LUN, deps: ["A"] },
        C: { duree_h: 3, priorite: "moyenne", jour: LUN },
      },
      attendu: { A: { [LUN]: 7, [MAR]: 3 }, B: { [MAR]: 2 }, C: { [MAR]: 2, [MER]: 1 } },
      attendDe: { B: "A" },
    },
    {
      nom: "a task runs over the weekend onto the next working day",
      jour: LUN,
      personnes: { Alice: { heures_par_jour: 8 } },
      taches: { A: { duree_h: 16, jour: "2025-06-13" } },
      attendu: { A: { "2025-06-13": 8, "2025-06-16": 8 } },
    },
    {
      nom: "a half-day absence leaves half a day",
      jour: LUN,
      personnes: { Alice: { absences: [{ debut: MAR, fin: MAR, demi_journee: "matin", motif: null }] } },
      taches: { A: { duree_h: 12, jour: LUN } },
      attendu: { A: { [LUN]: 7, [MAR]: 3.5, [MER]: 1.5 } },
    },
    {
      nom: "a task placed on a holiday begins on the next working day",
      jour: LUN,
      taches: { A: { duree_h: 3, jour: PENTECOTE } },
      attendu: { A: { "2025-06-10": 3 } },
    },
    {
      nom: "a person's own hours, working days and holidays",
      jour: "2025-05-05",
      // Thursday 8 May is a French holiday, not a German one.
      personnes: { Alice: { heures_par_jour: 4, jours_travailles: [1, 4], feries: "DE" } },
      taches: { A: { duree_h: 15, jour: "2025-05-05" } },
      attendu: { A: { "2025-05-05": 4, "2025-05-08": 4, "2025-05-12": 4, "2025-05-15": 3 } },
    },
    {
      nom: "an added team day off is skipped",
      jour: LUN,
      equipe: { feries_ajoutes: [{ date: MAR, nom: "Pont" }] },
      taches: { A: { duree_h: 10, jour: LUN } },
      attendu: { A: { [LUN]: 7, [MER]: 3 } },
    },
    {
      nom: "a dependency of another person that ends later delays the start to its last day",
      jour: LUN,
      personnes: { Alice: {}, Bruno: {} },
      taches: {
        A: { duree_h: 17, jour: LUN },
        B: { qui: "Bruno", duree_h: 2, jour: LUN, deps: ["A"] },
      },
      attendu: { A: { [LUN]: 7, [MAR]: 7, [MER]: 3 }, B: { [MER]: 2 } },
      attendDe: { B: "A" },
    },
    {
      nom: "among dependencies ending the same day the first listed is named",
      jour: LUN,
      personnes: { Alice: {}, Bruno: {}, Chloe: {} },
      taches: {
        A: { duree_h: 10, jour: LUN },
        B: { qui: "Bruno", duree_h: 9, jour: LUN },
        C: { qui: "Chloe", duree_h: 1, jour: LUN, deps: ["B", "A"] },
      },
      attendu: { A: { [LUN]: 7, [MAR]: 3 }, B: { [LUN]: 7, [MAR]: 2 }, C: { [MAR]: 1 } },
      attendDe: { C: "B" },
    },
    {
      nom: "a dependency that ends before the placement does not delay it",
      jour: LUN,
      personnes: { Alice: {}, Bruno: {} },
      taches: {
        A: { duree_h: 3, jour: LUN },
        B: { qui: "Bruno", duree_h: 2, jour: MER, deps: ["A"] },
      },
      attendu: { A: { [LUN]: 3 }, B: { [MER]: 2 } },
      attendDe: {},
    },
    {
      nom: "dependencies on done or unplaced tasks are not waited for",
      jour: LUN,
      taches: {
        A: { duree_h: 7, jour: LUN, deps: ["F", "N"] },
        F: { duree_h: 2, statut: "fait", jour: MER },
        N: { duree_h: 2 },
      },
      attendu: { A: { [LUN]: 7 }, F: {} },
      attendDe: {},
    },
    {
      nom: "today in the middle of the week: an open task from Monday starts today, a done one keeps its days up to today",
      jour: MER,
      personnes: { Alice: {}, Bruno: {} },
      taches: {
        A: { duree_h: 5, jour: LUN },
        F: { qui: "Bruno", duree_h: 30, statut: "fait", jour: LUN },
      },
      attendu: { A: { [MER]: 5 }, F: { [LUN]: 7, [MAR]: 7, [MER]: 7 } },
    },
    {
      nom: "a done task takes today's hours before open tasks",
      jour: MER,
      taches: {
        A: { duree_h: 5, priorite: "haute", jour: MER },
        F: { duree_h: 10, priorite: "basse", statut: "fait", jour: MAR },
      },
      attendu: { F: { [MAR]: 7, [MER]: 3 }, A: { [MER]: 4, [JEU]: 1 } },
    },
    {
      nom: "a week placement comes after the day placements of its week, even of higher priority",
      jour: LUN,
      taches: {
        L: { duree_h: 7, jour: LUN },
        M: { duree_h: 7, jour: MAR },
        W: { duree_h: 7, jour: MER },
        S: { duree_h: 10, priorite: "haute", semaine: LUN },
      },
      attendu: { L: { [LUN]: 7 }, M: { [MAR]: 7 }, W: { [MER]: 7 }, S: { [JEU]: 7, [VEN]: 3 } },
    },
    {
      nom: "on one day: priority, then manual order, a task without order last",
      jour: LUN,
      // Identifiers in the opposite order, so that only the manual order can decide.
      taches: {
        Sans: { id: "t-aaaaaaaaaaaaaaaa", duree_h: 3, jour: LUN },
        Deux: { id: "t-bbbbbbbbbbbbbbbb", duree_h: 3, ordre: 2, jour: LUN },
        Un: { id: "t-cccccccccccccccc", duree_h: 2, ordre: 1, jour: LUN },
        Basse: { duree_h: 2, priorite: "basse", ordre: 0, jour: LUN },
      },
      attendu: { Un: { [LUN]: 2 }, Deux: { [LUN]: 3 }, Sans: { [LUN]: 2, [MAR]: 1 }, Basse: { [MAR]: 2 } },
    },
    {
      nom: "parts are rounded to 2 decimals: 3.875 free hours taken whole show as 3.88",
      jour: LUN,
      equipe: { heures_par_jour: 7.75 },
      personnes: { Alice: { absences: [{ debut: LUN, fin: LUN, demi_journee: "apres_midi", motif: null }] } },
      taches: { A: { duree_h: 5, jour: LUN } },
      attendu: { A: { [LUN]: 3.88, [MAR]: 1.13 } },
    },
    {
      nom: "a half hundredth stored just below its value still rounds up",
      jour: LUN,
      // 2.01 / 2 × 100 = 100.49999999999999
      equipe: { heures_par_jour: 2.01 },
      personnes: { Alice: { absences: [{ debut: LUN, fin: LUN, demi_journee: "matin", motif: null }] } },
      taches: { A: { duree_h: 3, jour: LUN } },
      attendu: { A: { [LUN]: 1.01, [MAR]: 2 } },
    },
    {
      nom: "tasks in a dependency loop are laid all the same, in planning order",
      jour: LUN,
      taches: {
        A: { duree_h: 4, jour: MAR, deps: ["B"] },
        B: { duree_h: 4, jour: LUN, deps: ["A"] },
      },
      attendu: { A: { [MAR]: 4 }, B: { [LUN]: 4 } },
      attendDe: {},
    },
  ];

  for (const c of cas) {
    test(c.nom, () => {
      const { planning, parTitre } = fixture(c);
      const calcul = calculer(planning, c.jour);
      for (const [titre, jours] of Object.entries(c.attendu)) {
        assert.deepEqual(heuresParJour(/** @type {any} */ (calcul.taches.get(parTitre[titre].id))), jours, titre);
      }
      if (c.attendDe === undefined) return;
      for (const titre of Object.keys(c.attendu)) {
        const dep = /** @type {Record<string, string>} */ (c.attendDe)[titre];
        assert.equal(calcul.taches.get(parTitre[titre].id)?.attendDe, dep === undefined ? null : parTitre[dep].id, titre);
      }
    });
  }
});

describe("calculer: the task results", () => {
  test("start and end days, continuation pieces and their numbers", () => {
    const { planning, parTitre, gens } = fixture({ taches: { A: { duree_h: 10, jour: LUN } } });
    const calcul = calculer(planning, LUN);
    const id = parTitre.A.id;
    assert.deepEqual(calcul.taches.get(id), {
      debut: LUN,
      fin: MAR,
      parts: [
        { date: LUN, heures: 7 },
        { date: MAR, heures: 3 },
      ],
      sansDuree: false,
      horsHorizon: false,
      attendDe: null,
    });
    const alice = gens.Alice.id;
    assert.deepEqual(calcul.parJour.get(alice + "|" + LUN), [{ id, heures: 7, rang: 1, nb: 2 }]);
    assert.deepEqual(calcul.parJour.get(alice + "|" + MAR), [{ id, heures: 3, rang: 2, nb: 2 }]);
    assert.equal(calcul.heuresJour(alice, MAR), 3);
    assert.equal(calcul.heuresJour(alice, MER), 0);
  });

  const sansHeures = [
    { nom: "no duration", champs: { duree_h: null, jour: MAR }, debut: MAR, sansDuree: true },
    { nom: "a duration of 0 h", champs: { duree_h: 0, jour: MAR }, debut: MAR, sansDuree: false },
    { nom: "done and placed after today", champs: { duree_h: 4, statut: "fait", jour: JEU }, debut: JEU, sansDuree: false },
    { nom: "no duration, placed in the past", champs: { duree_h: null, jour: "2025-05-26" }, debut: LUN, sansDuree: true },
    { nom: "placed on a holiday without duration", champs: { duree_h: null, jour: PENTECOTE }, debut: PENTECOTE, sansDuree: true },
  ];
  for (const c of sansHeures) {
    test(`a task without hours (${c.nom}) shows as a 0 h marker on its start day`, () => {
      const { planning, parTitre, gens } = fixture({ taches: { A: c.champs } });
      const calcul = calculer(planning, LUN);
      const id = parTitre.A.id;
      assert.deepEqual(calcul.taches.get(id), {
        debut: c.debut,
        fin: c.debut,
        parts: [],
        sansDuree: c.sansDuree,
        horsHorizon: false,
        attendDe: null,
      });
      assert.deepEqual(calcul.parJour.get(gens.Alice.id + "|" + c.debut), [{ id, heures: 0, rang: 1, nb: 1 }]);
    });
  }

  test("tasks without person or placement, or whose person is gone, have no result", () => {
    const { planning, parTitre } = fixture({
      taches: {
        Posee: { duree_h: 2, jour: LUN },
        NonPosee: { duree_h: 2 },
        Personne: { duree_h: 2, jour: LUN },
      },
    });
    planning.taches.push({ ...nouvelleTache({ titre: "x", projet: planning.projets[0].id }), duree_h: 2 });
    parTitre.Personne.personne = "p-inconnueinconnue";
    const calcul = calculer(planning, LUN);
    assert.deepEqual([...calcul.taches.keys()], [parTitre.Posee.id]);
  });

  test("former members are calculated", () => {
    const { planning, parTitre } = fixture({
      personnes: { Alice: { archivee: true } },
      taches: { A: { duree_h: 2, jour: LUN } },
    });
    assert.deepEqual(heuresParJour(/** @type {any} */ (calculer(planning, LUN).taches.get(parTitre.A.id))), { [LUN]: 2 });
  });

  test("the planning is left unchanged", () => {
    const planning = genererPlanning({ graine: 5, personnes: 6, projets: 4, taches: 300, reunions: 1, jour: MER });
    const avant = structuredClone(planning);
    calculer(planning, MER);
    assert.deepEqual(planning, avant);
  });
});

describe("calculer: the horizon", () => {
  // Alice works every day; her only free day, if any, follows a long absence.
  const horizon = ajouterJours(LUN, HORIZON_JOURS);
  const cas = [
    { nom: "free on the last day of the horizon", absentJusquA: ajouterJours(horizon, -1), parts: { [horizon]: 3 }, horsHorizon: false },
    { nom: "free only the day after the horizon", absentJusquA: horizon, parts: {}, horsHorizon: true },
  ];
  for (const c of cas) {
    test(c.nom, () => {
      const { planning, parTitre } = fixture({
        personnes: {
          Alice: { jours_travailles: [1, 2, 3, 4, 5, 6, 7], absences: [{ debut: LUN, fin: c.absentJusquA, demi_journee: null, motif: null }] },
        },
        taches: { A: { duree_h: 3, jour: LUN } },
      });
      const r = /** @type {any} */ (calculer(planning, LUN).taches.get(parTitre.A.id));
      assert.deepEqual(heuresParJour(r), c.parts);
      assert.equal(r.horsHorizon, c.horsHorizon);
      if (c.horsHorizon) assert.deepEqual([r.debut, r.fin], [LUN, LUN]);
    });
  }

  test("a task that finds part of its hours keeps them and is beyond the horizon", () => {
    const { planning, parTitre, gens } = fixture({
      personnes: { Alice: { absences: [{ debut: MAR, fin: "2029-12-31", demi_journee: null, motif: null }] } },
      taches: { A: { duree_h: 10, jour: LUN }, B: { duree_h: 1, jour: MAR } },
    });
    const calcul = calculer(planning, LUN);
    const a = /** @type {any} */ (calcul.taches.get(parTitre.A.id));
    assert.deepEqual([heuresParJour(a), a.horsHorizon, a.debut, a.fin], [{ [LUN]: 7 }, true, LUN, LUN]);
    const b = /** @type {any} */ (calcul.taches.get(parTitre.B.id));
    assert.deepEqual([b.parts, b.horsHorizon, b.debut], [[], true, MAR]);
    assert.deepEqual(calcul.parJour.get(gens.Alice.id + "|" + MAR), [{ id: parTitre.B.id, heures: 0, rang: 1, nb: 1 }]);
  });

  test("a person without any working day fits nothing", () => {
    const { planning, parTitre } = fixture({
      personnes: { Alice: { jours_travailles: [] } },
      taches: Object.fromEntries(["A", "B", "C"].map((t) => [t, { duree_h: 1, jour: LUN }])),
    });
    const calcul = calculer(planning, LUN);
    for (const t of ["A", "B", "C"]) assert.equal(calcul.taches.get(parTitre[t].id)?.horsHorizon, true, t);
  });

  test("a done task stops at today without being beyond the horizon", () => {
    const { planning, parTitre } = fixture({
      personnes: { Alice: { absences: [{ debut: MAR, fin: "2029-12-31", demi_journee: null, motif: null }] } },
      taches: { F: { duree_h: 20, statut: "fait", jour: LUN } },
    });
    const r = /** @type {any} */ (calculer(planning, MER).taches.get(parTitre.F.id));
    assert.deepEqual([heuresParJour(r), r.horsHorizon], [{ [LUN]: 7 }, false]);
  });

  test("a done task placed years ago meets the horizon before today", () => {
    const debut = ajouterJours(MER, -2000);
    const { planning, parTitre } = fixture({
      personnes: { Alice: { absences: [{ debut, fin: ajouterJours(MER, -1), demi_journee: null, motif: null }] } },
      taches: { F: { duree_h: 20, statut: "fait", jour: debut } },
    });
    const r = /** @type {any} */ (calculer(planning, MER).taches.get(parTitre.F.id));
    assert.deepEqual([r.parts, r.horsHorizon, r.debut], [[], true, debut]);
  });
});

describe("calculer: properties on generated plannings", () => {
  const TOLERANCE = 1e-9;
  const tailles = [
    { graine: 1, personnes: 3, projets: 2, taches: 40, jour: "2025-06-04" },
    { graine: 2, personnes: 8, projets: 12, taches: 400, jour: "2025-12-22" },
    { graine: 3, personnes: 20, projets: 40, taches: 2000, jour: "2026-03-02" },
    { graine: 4, personnes: 50, projets: 200, taches: 10000, jour: "2025-05-07" },
  ];
  for (const taille of tailles) {
    test(`seed ${taille.graine}, ${taille.taches} tasks`, () => {
      const planning = genererPlanning({ ...taille, reunions: 1 });
      const { jour } = taille;
      const calcul = calculer(planning, jour);
      const personnes = new Map(planning.personnes.map((/** @type {any} */ p) => [p.id, p]));
      const taches = new Map(planning.taches.map((/** @type {any} */ t) => [t.id, t]));

      // Every placed task with a person has a result, and only those.
      const calculees = planning.taches.filter((/** @type {any} */ t) => t.placement !== null && personnes.has(t.personne));
      assert.deepEqual([...calcul.taches.keys()].sort(), calculees.map((/** @type {any} */ t) => t.id).sort());

      /** @type {Map<string, number>} */
      const parJourSelonParts = new Map();
      for (const [id, r] of calcul.taches) {
        const t = taches.get(id);
        const personne = personnes.get(t.personne);
        const total = r.parts.reduce((s, p) => s + p.heures, 0);
        for (const p of r.parts) {
          assert.ok(p.heures > 0, `${id} ${p.date}`);
          assert.ok(capaciteJour(planning, personne, p.date) > 0, `${id}: hours on ${p.date}, a day off`);
          const cle = t.personne + "|" + p.date;
          parJourSelonParts.set(cle, (parJourSelonParts.get(cle) ?? 0) + p.heures);
        }
        const dates = r.parts.map((p) => p.date);
        assert.deepEqual(dates, [...new Set(dates)].sort(), `${id}: parts in date order, one per day`);
        if (r.parts.length > 0) assert.deepEqual([r.debut, r.fin], [dates[0], dates[dates.length - 1]]);
        const duree = t.duree_h ?? 0;
        if (t.statut === "fait") {
          assert.ok(r.fin <= jour || r.parts.length === 0, `${id}: done task laid after today`);
          assert.ok(total <= duree + 0.005 * r.parts.length);
          continue;
        }
        assert.ok(r.debut >= jour, `${id}: starts before today`);
        for (const dep of t.dependances) {
          const d = calcul.taches.get(dep);
          if (d !== undefined && taches.get(dep).statut !== "fait") assert.ok(r.debut >= d.fin, `${id} starts before ${dep} ends`);
        }
        if (!r.horsHorizon) assert.ok(Math.abs(total - duree) <= 0.005 * r.parts.length + TOLERANCE, `${id}: ${total} h laid of ${duree}`);
      }

      for (const [cle, pieces] of calcul.parJour) {
        const [personne, date] = cle.split("|");
        const capacite = capaciteJour(planning, personnes.get(personne), date);
        assert.ok(calcul.heuresPosees(personne, date) <= capacite + TOLERANCE, `${cle} above its capacity`);
        assert.ok(Math.abs(calcul.heuresJour(personne, date) - (parJourSelonParts.get(cle) ?? 0)) < TOLERANCE, cle);
        assert.ok(Math.abs(calcul.heuresPosees(personne, date) - calcul.heuresJour(personne, date)) <= 0.005 * pieces.length + TOLERANCE, cle);
      }
    });
  }
});
