import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { recalerDemonstration } from "../../interface/noyau/demonstration.js";
import { lirePlanning, validerPlanning, ecrirePlanning } from "../../interface/noyau/validation.js";
import { ecrireDemonstrations } from "../../outils/demonstrations.js";

const DOSSIER = new URL("../../demonstrations/", import.meta.url);
const fichiers = readdirSync(DOSSIER).filter((f) => f.endsWith(".tessel")).sort();
/** @param {string} f */
const lire = (f) => lirePlanning(readFileSync(new URL(f, DOSSIER), "utf8"));

// The first delivered demonstration, read through the strict reader.
function demonstration() {
  const r = lire(fichiers[0]);
  assert.equal(r.ok, true, r.erreur);
  return r.planning;
}

test("the delivered demonstrations are valid, current with their script and carry a reference Monday", () => {
  assert.ok(fichiers.length >= 2);
  const dossier = mkdtempSync(join(tmpdir(), "tessel-demo-"));
  try {
    ecrireDemonstrations(dossier);
    assert.deepEqual(readdirSync(dossier).sort(), fichiers);
    for (const f of fichiers) {
      const texte = readFileSync(new URL(f, DOSSIER), "utf8");
      assert.equal(readFileSync(join(dossier, f), "utf8"), texte, `${f} differs from what outils/demonstrations.js writes`);
      const r = lire(f);
      assert.equal(r.ok, true, `${f}: ${r.erreur}`);
      assert.equal(typeof r.planning.demonstration, "string");
      assert.equal(ecrirePlanning(r.planning), texte);
      const statuts = new Set(r.planning.taches.map((/** @type {any} */ t) => t.statut));
      assert.deepEqual([...statuts].sort(), ["a_faire", "bloque", "en_cours", "fait"], `${f}: every status`);
    }
  } finally {
    rmSync(dossier, { recursive: true });
  }
});

/** Every date of a planning, in a fixed walk order. @param {any} p */
function dates(p) {
  const d = [];
  const e = p.reglages.equipe;
  d.push(...e.feries_ajoutes.map((/** @type {any} */ f) => f.date), ...e.feries_retires);
  for (const x of p.personnes) {
    d.push(...x.feries_ajoutes.map((/** @type {any} */ f) => f.date), ...x.feries_retires);
    for (const a of x.absences) d.push(a.debut, a.fin);
  }
  for (const t of p.taches) d.push(t.echeance, t.statut_depuis, t.placement?.date ?? t.placement?.debut ?? null);
  for (const r of p.reunions) {
    d.push(r.date);
    for (const s of r.taches) d.push(s.echeance, s.placement?.date ?? s.placement?.debut ?? null);
  }
  return d;
}

test("recalerDemonstration moves every date by whole weeks to the week of today", () => {
  const p = demonstration();
  const reference = p.demonstration;
  const avant = ecrirePlanning(p);
  /** @type {Array<[string, string, number]>} today, what it is, expected move in days */
  const cas = [
    [reference, "the reference Monday itself", 0],
    [ajouterJoursTexte(reference, 6), "the Sunday that ends the reference week", 0],
    [ajouterJoursTexte(reference, 7 * 10 + 3), "a Thursday 10 weeks later", 70],
    [ajouterJoursTexte(reference, 7 * 10 + 6), "a Sunday 10 weeks later", 70],
    [ajouterJoursTexte(reference, -7 * 3 + 1), "a Tuesday 3 weeks before", -21],
  ];
  for (const [jour, quoi, n] of cas) {
    const moved = recalerDemonstration(p, jour);
    assert.equal(Object.hasOwn(moved, "demonstration"), false, quoi);
    const attendues = dates(p).map((d) => (d === null ? null : ajouterJoursTexte(d, n)));
    assert.deepEqual(dates(moved), attendues, quoi);
    assert.deepEqual(moved.reunions.map((/** @type {any} */ r) => r.heure), p.reunions.map((/** @type {any} */ r) => r.heure), quoi);
    assert.equal(validerPlanning(moved).ok, true, quoi);
  }
  assert.equal(ecrirePlanning(p), avant, "the planning given is not modified");
});

test("a planning without reference is returned as a copy", () => {
  const { demonstration: _, ...ordinaire } = demonstration();
  const copie = recalerDemonstration(ordinaire, "2030-06-12");
  assert.deepEqual(copie, ordinaire);
  assert.notEqual(copie, ordinaire);
});

/** @param {string} d @param {number} n */
function ajouterJoursTexte(d, n) {
  const t = new Date(d + "T00:00:00Z");
  t.setUTCDate(t.getUTCDate() + n);
  return t.toISOString().slice(0, 10);
}
