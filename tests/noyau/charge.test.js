import { test, describe } from "node:test";
import assert from "node:assert/strict";
import {
  semaineDe,
  heures,
  tachesDuJour,
  tachesDeLaSemaine,
  bilan,
  chargeJour,
  chargeSemaine,
  operationsDeCharge,
} from "../../interface/noyau/charge.js";
import { calculer } from "../../interface/noyau/calcul.js";
import { ajouterJours, joursDe } from "../../interface/noyau/calendrier.js";
import { genererPlanning } from "../../outils/generateur.js";
import { planningEssai } from "../commun/planning.js";

// Monday 2 to Sunday 8 June 2025; Monday 9 is Whit Monday, a French holiday.
const LUN = "2025-06-02";
const MAR = "2025-06-03";
const MER = "2025-06-04";
const SAM = "2025-06-07";
const PENTECOTE = "2025-06-09";

/**
 * One person (Alice, with her own settings) and her tasks, plus a task of
 * Bruno on every day so that another person's hours are seen not to count.
 * @param {{ equipe?: object, alice?: object, taches: Record<string, any>[] }} description
 */
function fixture({ equipe = {}, alice = {}, taches }) {
  const { planning, personnes } = planningEssai({
    equipe,
    personnes: { Alice: alice, Bruno: {} },
    taches: {
      ...Object.fromEntries(taches.map((champs, i) => [`T${i}`, { qui: "Alice", ...champs }])),
      ...Object.fromEntries(joursDe(LUN, 8).map((jour) => [`B${jour}`, { qui: "Bruno", duree_h: 5, jour }])),
    },
  });
  return { planning, alice: personnes.Alice.id };
}

const surLe = (date, duree_h, autres = {}) => ({ duree_h, jour: date, ...autres });

describe("bilan", () => {
  const cas = [
    { heures: 8, capacite: 7, taux: 8 / 7, surcharge: true },
    { heures: 7, capacite: 7, taux: 1, surcharge: false },
    { heures: 0, capacite: 7, taux: 0, surcharge: false },
    { heures: 2, capacite: 0, taux: null, surcharge: true },
    { heures: 0, capacite: 0, taux: null, surcharge: false },
    // 0.7 + 1.4 + 1.4: a capacity summed day by day lands just below 3.5.
    { heures: 3.5, capacite: 0.7 + 1.4 + 1.4, taux: 3.5 / (0.7 + 1.4 + 1.4), surcharge: false },
  ];
  for (const c of cas) {
    test(`${c.heures} h of ${c.capacite} h`, () => {
      assert.deepEqual(bilan(c.heures, c.capacite), c);
    });
  }
});

describe("tasks and hours of a day or a week", () => {
  test("heures adds up the durations, an unknown one counting 0", () => {
    assert.equal(heures([{ duree_h: 2.5 }, { duree_h: null }, { duree_h: 4 }]), 6.5);
    assert.equal(heures([]), 0);
  });

  test("semaineDe follows the planning's first weekday", () => {
    const { planning } = fixture({ taches: [] });
    assert.equal(semaineDe(planning, MER), LUN);
    planning.reglages.premier_jour_semaine = 7;
    assert.equal(semaineDe(planning, MER), "2025-06-01");
    assert.equal(semaineDe(planning, "2025-06-01"), "2025-06-01");
  });

  test("the day's tasks are the person's day placements on it; the week's add those placed in the week", () => {
    const { planning, alice } = fixture({
      taches: [surLe(MER, 1), { duree_h: 2, semaine: LUN }, surLe(SAM, 3), surLe(PENTECOTE, 4), { duree_h: 5 }],
    });
    const titres = (/** @type {any[]} */ liste) => liste.map((t) => t.duree_h).sort();
    assert.deepEqual(titres(tachesDuJour(planning, alice, MER)), [1]);
    assert.deepEqual(titres(tachesDeLaSemaine(planning, alice, LUN)), [1, 2, 3]);
    assert.deepEqual(titres(tachesDeLaSemaine(planning, alice, MAR)), [1, 3, 4]);
  });

  test("a Sunday-first week holds the Saturday after its Wednesday", () => {
    const { planning, alice } = fixture({ taches: [surLe(SAM, 3)] });
    planning.reglages.premier_jour_semaine = 7;
    assert.deepEqual(tachesDeLaSemaine(planning, alice, semaineDe(planning, MER)).map((t) => t.duree_h), [3]);
  });
});

describe("loads in Post-it mode", () => {
  const demi = { absences: [{ debut: MAR, fin: MAR, demi_journee: "matin", motif: null }] };
  const cas = [
    { nom: "two 4 h tasks on a 7 h day", taches: [surLe(LUN, 4), surLe(LUN, 4)], date: LUN, attendu: [8, 7, true] },
    { nom: "3.5 h and 3.5 h fill the day", taches: [surLe(LUN, 3.5), surLe(LUN, 3.5)], date: LUN, attendu: [7, 7, false] },
    { nom: "a 2 h task on a holiday", taches: [surLe(PENTECOTE, 2)], date: PENTECOTE, attendu: [2, 0, true] },
    { nom: "a holiday without task", taches: [], date: PENTECOTE, attendu: [0, 0, false] },
    { nom: "a half-day absence halves the capacity", alice: demi, taches: [surLe(MAR, 3.5)], date: MAR, attendu: [3.5, 3.5, false] },
    { nom: "a week placement counts in no day", taches: [{ duree_h: 10, semaine: LUN }], date: LUN, attendu: [0, 7, false] },
    {
      nom: "done tasks count, tasks without duration count 0",
      taches: [surLe(LUN, 5, { statut: "fait" }), surLe(LUN, null), surLe(LUN, 3, { statut: "bloque" })],
      date: LUN,
      attendu: [8, 7, true],
    },
    { nom: "own hours of the person", alice: { heures_par_jour: 4 }, taches: [surLe(LUN, 4.5)], date: LUN, attendu: [4.5, 4, true] },
  ];
  for (const c of cas) {
    test(`day: ${c.nom}`, () => {
      const { planning, alice } = fixture(c);
      const [h, capacite, surcharge] = c.attendu;
      const b = chargeJour(planning, alice, c.date);
      assert.deepEqual([b.heures, b.capacite, b.surcharge], [h, capacite, surcharge]);
      assert.deepEqual(operationsDeCharge(planning).jour(alice, c.date), b);
    });
  }

  const semaines = [
    { nom: "day placements of the week and the week placement", taches: [surLe(LUN, 20), surLe("2025-06-08", 2), { duree_h: 10, semaine: LUN }], attendu: [32, 35, false] },
    { nom: "more than the week holds", taches: [surLe(LUN, 30), { duree_h: 6, semaine: LUN }], attendu: [36, 35, true] },
    { nom: "tasks of the days before and after do not count", taches: [surLe("2025-06-01", 40), surLe(PENTECOTE, 40)], attendu: [0, 35, false] },
    { nom: "a half-day absence", alice: demi, taches: [surLe(LUN, 31.5)], attendu: [31.5, 31.5, false] },
    {
      nom: "a full week of 1.4 h days, three of them worked, one by half",
      alice: { heures_par_jour: 1.4, jours_travailles: [1, 2, 3], absences: [{ debut: LUN, fin: LUN, demi_journee: "apres_midi", motif: null }] },
      taches: [{ duree_h: 3.5, semaine: LUN }],
      attendu: [3.5, 0.7 + 1.4 + 1.4, false],
    },
  ];
  for (const c of semaines) {
    test(`week: ${c.nom}`, () => {
      const { planning, alice } = fixture(c);
      const [h, capacite, surcharge] = c.attendu;
      const b = chargeSemaine(planning, alice, LUN);
      assert.deepEqual([b.heures, b.capacite, b.surcharge], [h, capacite, surcharge]);
      assert.deepEqual(operationsDeCharge(planning).semaine(alice, LUN), b);
    });
  }

  test("an unknown person is refused", () => {
    const { planning } = fixture({ taches: [] });
    const refus = { message: "personne inconnue : p-x" };
    assert.throws(() => chargeJour(planning, "p-x", LUN), refus);
    assert.throws(() => chargeSemaine(planning, "p-x", LUN), refus);
    assert.throws(() => operationsDeCharge(planning).jour("p-x", LUN), refus);
    assert.throws(() => operationsDeCharge(planning, calculer(planning, LUN)).semaine("p-x", LUN), refus);
  });
});

describe("loads in calculated mode", () => {
  test("a long task loads the days it spreads over, not its placement day alone", () => {
    const { planning, alice } = fixture({ taches: [surLe(LUN, 12), surLe(LUN, 4)] });
    const calcul = calculer(planning, LUN);
    const jour = (/** @type {string} */ d) => chargeJour(planning, alice, d, calcul);
    assert.deepEqual([jour(LUN), jour(MAR), jour(MER)].map((b) => [b.heures, b.surcharge]), [[7, false], [7, false], [2, false]]);
    assert.deepEqual(chargeJour(planning, alice, LUN), { heures: 16, capacite: 7, taux: 16 / 7, surcharge: true });
    const semaine = chargeSemaine(planning, alice, LUN, calcul);
    assert.deepEqual([semaine.heures, semaine.capacite, semaine.surcharge], [16, 35, false]);
  });

  test("hours that run past the displayed week count in the next one", () => {
    const { planning, alice } = fixture({ taches: [surLe("2025-06-06", 10)] });
    const calcul = calculer(planning, LUN);
    assert.equal(chargeSemaine(planning, alice, LUN, calcul).heures, 7);
    // Monday 9 is a holiday: the rest falls on Tuesday 10.
    assert.equal(chargeSemaine(planning, alice, PENTECOTE, calcul).heures, 3);
    assert.equal(chargeJour(planning, alice, "2025-06-10", calcul).heures, 3);
  });

  test("the years between a done task of long ago and today, which no task reaches, have no hours", () => {
    const { planning, alice } = fixture({ taches: [surLe("2001-01-03", 4, { statut: "fait" }), surLe(LUN, 3)] });
    const calcul = calculer(planning, LUN);
    const operations = operationsDeCharge(planning, calcul);
    for (const b of [chargeJour(planning, alice, "2013-06-04", calcul), operations.jour(alice, "2013-06-04")]) {
      assert.deepEqual(b, { heures: 0, capacite: 7, taux: 0, surcharge: false });
    }
    assert.deepEqual(operations.semaine(alice, "2013-06-03"), { heures: 0, capacite: 35, taux: 0, surcharge: false });
    assert.deepEqual([operations.jour(alice, "2001-01-03").heures, operations.jour(alice, LUN).heures], [4, 3]);
  });

  test("a half day of 3.875 h filled whole is full, not overloaded, though its piece shows 3.88 h", () => {
    const { planning, alice } = fixture({
      equipe: { heures_par_jour: 7.75 },
      alice: { absences: [{ debut: LUN, fin: LUN, demi_journee: "matin", motif: null }] },
      taches: [surLe(LUN, 3.5), surLe(LUN, 3.5)],
    });
    const calcul = calculer(planning, LUN);
    assert.equal(calcul.heuresJour(alice, LUN), 3.88);
    for (const b of [chargeJour(planning, alice, LUN, calcul), operationsDeCharge(planning, calcul).jour(alice, LUN)]) {
      assert.deepEqual(b, { heures: 3.875, capacite: 3.875, taux: 1, surcharge: false });
    }
  });
});

describe("the indexed loads agree with the direct ones", () => {
  const plannings = [
    { graine: 11, personnes: 5, projets: 3, taches: 150, jour: "2025-06-04" },
    { graine: 12, personnes: 12, projets: 20, taches: 1500, jour: "2026-01-05" },
  ];
  for (const p of plannings) {
    for (const mode of ["postit", "calcule"]) {
      test(`seed ${p.graine}, ${mode}`, () => {
        const planning = genererPlanning({ ...p, reunions: 0 });
        const calcul = mode === "calcule" ? calculer(planning, p.jour) : null;
        const operations = operationsDeCharge(planning, calcul);
        const debut = semaineDe(planning, ajouterJours(p.jour, -7));
        let surcharges = 0;
        for (const personne of planning.personnes) {
          for (const date of joursDe(debut, 35)) {
            const b = operations.jour(personne.id, date);
            assert.deepEqual(b, chargeJour(planning, personne.id, date, calcul), `${personne.id} ${date}`);
            if (b.surcharge) surcharges++;
          }
          for (let s = 0; s < 5; s++) {
            const semaine = ajouterJours(debut, 7 * s);
            assert.deepEqual(operations.semaine(personne.id, semaine), chargeSemaine(planning, personne.id, semaine, calcul));
          }
        }
        // The calculation never lays more than a day holds.
        if (calcul !== null) assert.equal(surcharges, 0);
      });
    }
  }
});
