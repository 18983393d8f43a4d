// Reading and writing the largest planning the format allows, against the
// engine's own JSON in the same run:
//   node outils/bench-lecture.js
// Targets: lirePlanning at most 3 times JSON.parse of the same text,
// ecrirePlanning at most 2 times JSON.stringify(p, null, 2).
import { genererPlanning } from "./generateur.js";
import { lirePlanning, ecrirePlanning } from "../interface/noyau/validation.js";
import { mesurer } from "./mesure.js";

const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: "2026-03-11" });
const texte = ecrirePlanning(planning);

const lecture = lirePlanning(texte);
if (!lecture.ok) throw new Error(`generated planning refused: ${lecture.erreur}`);

const tours = 15;
const parse = mesurer(() => JSON.parse(texte), tours).mediane;
const lire = mesurer(() => lirePlanning(texte), tours).mediane;
const stringify = mesurer(() => JSON.stringify(planning, null, 2), tours).mediane;
const ecrire = mesurer(() => ecrirePlanning(planning), tours).mediane;

const ligne = (/** @type {string} */ nom, /** @type {number} */ ms, /** @type {number} */ base, /** @type {number} */ cible) =>
  console.log(`${nom.padEnd(16)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / base).toFixed(2)}× (cible ≤ ${cible}×)`);
console.log(`texte : ${(texte.length / 1024 / 1024).toFixed(1)} Mo, ${planning.taches.length} tâches, médiane de ${tours} tours`);
console.log(`${"JSON.parse".padEnd(16)} ${parse.toFixed(1).padStart(7)} ms`);
ligne("lirePlanning", lire, parse, 3);
console.log(`${"JSON.stringify".padEnd(16)} ${stringify.toFixed(1).padStart(7)} ms`);
ligne("ecrirePlanning", ecrire, stringify, 2);
