import { test } from "node:test";
import assert from "node:assert/strict";
import { genererPlanning } from "../../outils/generateur.js";
import { validerPlanning, ecrirePlanning } from "../../interface/noyau/validation.js";

const JOUR = "2026-03-11";

test("the same seed gives the same planning, another seed another one", () => {
  const options = { personnes: 6, projets: 4, taches: 80, reunions: 2, jour: JOUR };
  const a = ecrirePlanning(genererPlanning({ graine: 42, ...options }));
  assert.equal(ecrirePlanning(genererPlanning({ graine: 42, ...options })), a);
  assert.notEqual(ecrirePlanning(genererPlanning({ graine: 43, ...options })), a);
});

test("plannings up to the largest the format allows are valid and varied", () => {
  /** @type {Array<[number, number, number, number]>} people, projects, tasks, meetings */
  const tailles = [[0, 0, 0, 0], [1, 1, 1, 1], [12, 20, 500, 3], [50, 200, 10000, 2]];
  for (const [personnes, projets, taches, reunions] of tailles) {
    const p = genererPlanning({ graine: 7, personnes, projets, taches, reunions, jour: JOUR });
    const r = validerPlanning(p);
    assert.equal(r.ok, true, `${taches} tâches : ${r.erreur}`);
    assert.deepEqual([p.personnes.length, p.projets.length, p.taches.length, p.reunions.length], [personnes, projets, taches, reunions]);
  }
  const grand = genererPlanning({ graine: 7, personnes: 50, projets: 200, taches: 10000, reunions: 2, jour: JOUR });
  const taches = grand.taches;
  assert.deepEqual(new Set(taches.map((/** @type {any} */ t) => t.statut)), new Set(["a_faire", "en_cours", "bloque", "fait"]));
  assert.deepEqual(new Set(taches.map((/** @type {any} */ t) => t.placement?.type ?? null)), new Set(["jour", "semaine", null]));
  assert.ok(taches.some((/** @type {any} */ t) => t.dependances.length > 0));
  assert.ok(taches.some((/** @type {any} */ t) => t.etiquettes.length > 0));
  assert.ok(grand.personnes.some((/** @type {any} */ p) => p.absences.length > 0));
  // Placements fall within three weeks either side of the week of `jour`.
  const dates = taches.map((/** @type {any} */ t) => t.placement?.date ?? t.placement?.debut).filter(Boolean).sort();
  assert.ok(dates[0] >= "2026-02-16" && dates.at(-1) <= "2026-04-03", `${dates[0]} … ${dates.at(-1)}`);
});

test("counts the format does not allow are refused", () => {
  /** @type {Array<Record<string, number>>} */
  const demandes = [{ personnes: 51 }, { projets: 201 }, { taches: 10001 }, { reunions: 2001 }, { taches: -1 }, { taches: 1.5 }, { projets: 0, taches: 1 }];
  for (const demande of demandes) {
    assert.throws(() => genererPlanning({ jour: JOUR, ...demande }), RangeError, JSON.stringify(demande));
  }
});
