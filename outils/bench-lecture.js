// Reading and writing the largest planning the format allows, against the
// engine's own JSON in the same run:
//   node outils/bench-lecture.js
// Targets: lirePlanning at most 1.5 times JSON.parse of the same text,
// ecrirePlanning at most 2 times JSON.stringify(p, null, 2). The runs of
// each pair alternate, so that a busy moment of the machine slows both alike.
import { genererPlanning } from "./generateur.js";
import { lirePlanning, ecrirePlanning } from "../interface/noyau/validation.js";
import { mesurer } from "./mesure.js";

const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: "2026-03-11" });
const texte = ecrirePlanning(planning);

const lecture = lirePlanning(texte);
if (!lecture.ok) throw new Error(`generated planning refused: ${lecture.erreur}`);

const tours = 21;
/** @param {() => unknown} f @returns {number} ms of one run */
const duree = (f) => {
  const debut = performance.now();
  f();
  return performance.now() - debut;
};
/** @param {() => unknown} f @param {() => unknown} g @returns {[number, number]} their medians */
function paire(f, g) {
  const a = [];
  const b = [];
  for (let i = 0; i < tours; i++) {
    a.push(duree(f));
    b.push(duree(g));
  }
  const mediane = (/** @type {number[]} */ l) => l.sort((x, y) => x - y)[Math.floor(l.length / 2)];
  return [mediane(a), mediane(b)];
}
mesurer(() => lirePlanning(texte), 3);
const [parse, lire] = paire(() => JSON.parse(texte), () => lirePlanning(texte));
const [stringify, ecrire] = paire(() => JSON.stringify(planning, null, 2), () => ecrirePlanning(planning));

const ligne = (/** @type {string} */ nom, /** @type {number} */ ms, /** @type {number} */ base, /** @type {number} */ cible) =>
  console.log(`${nom.padEnd(16)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / base).toFixed(2)}× (cible ≤ ${cible}×)`);
console.log(`texte : ${(texte.length / 1024 / 1024).toFixed(1)} Mo, ${planning.taches.length} tâches, médiane de ${tours} tours`);
console.log(`${"JSON.parse".padEnd(16)} ${parse.toFixed(1).padStart(7)} ms`);
ligne("lirePlanning", lire, parse, 1.5);
console.log(`${"JSON.stringify".padEnd(16)} ${stringify.toFixed(1).padStart(7)} ms`);
ligne("ecrirePlanning", ecrire, stringify, 2);
