// CSV export and analysis of the 10,000 tasks of the largest planning the
// format allows, against the engine's own JSON of the same planning in the
// same run:
//   node outils/bench-csv.js
// A file to import holds at most 2,000 rows, so the 10,000 tasks are analysed
// as the five files of 2,000 tasks that a user would export and import; the
// whole export is also read as CSV in one piece. The import's summary and
// change list, and one project lookup per row as the preview draws them, are
// timed on one of those files.
import { genererPlanning } from "./generateur.js";
import {
  exporterTaches,
  lireCsv,
  analyserCsv,
  bilanImport,
  projetDeLigne,
  changementsImport,
  CSV_LIGNES_MAX,
} from "../interface/noyau/csv.js";
import { mesurer } from "./mesure.js";

const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: "2026-03-11" });
const json = JSON.stringify(planning, null, 2);
const texte = exporterTaches(planning, planning.taches);
const fichiers = Array.from({ length: planning.taches.length / CSV_LIGNES_MAX }, (_, i) =>
  exporterTaches(planning, planning.taches.slice(i * CSV_LIGNES_MAX, (i + 1) * CSV_LIGNES_MAX)),
);
const analyses = fichiers.map((f) => analyserCsv(planning, f));
for (const a of analyses) {
  if ("erreur" in a) throw new Error(`export refused: ${a.erreur}`);
  if (a.lignes.some((l) => l.erreurs.length > 0)) throw new Error("an exported row is in error");
}
const analyse = /** @type {import("../interface/noyau/csv.js").AnalyseCsv} */ (analyses[0]);
const choix = { defaut: planning.projets[0].id, inconnus: {} };

const tours = 15;
const stringify = mesurer(() => JSON.stringify(planning, null, 2), tours).mediane;
const parse = mesurer(() => JSON.parse(json), tours).mediane;
/** @type {[string, () => unknown][]} */
const mesures = [
  ["exporterTaches", () => exporterTaches(planning, planning.taches)],
  ["lireCsv", () => lireCsv(texte)],
  ["analyserCsv ×5", () => fichiers.map((f) => analyserCsv(planning, f))],
];
/** @type {[string, () => unknown][]} */
const parFichier = [
  ["bilanImport", () => bilanImport(planning, analyse, choix)],
  ["projetDeLigne ×2000", () => analyse.lignes.map((l) => projetDeLigne(planning, l, choix))],
  ["changementsImport", () => changementsImport(planning, analyse, choix)],
];

const mo = (/** @type {string} */ s) => (s.length / 1024 / 1024).toFixed(1);
console.log(`${planning.taches.length} tâches ; JSON ${mo(json)} Mo, CSV ${mo(texte)} Mo ; médiane de ${tours} tours`);
console.log(`${"JSON.stringify".padEnd(20)} ${stringify.toFixed(1).padStart(7)} ms`);
console.log(`${"JSON.parse".padEnd(20)} ${parse.toFixed(1).padStart(7)} ms`);
for (const [nom, f] of mesures) {
  const ms = mesurer(f, tours).mediane;
  console.log(`${nom.padEnd(20)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / stringify).toFixed(2)}× JSON.stringify  ${(ms / parse).toFixed(2)}× JSON.parse`);
}
console.log(`un fichier de ${analyse.lignes.length} lignes :`);
for (const [nom, f] of parFichier) console.log(`${nom.padEnd(20)} ${mesurer(f, tours).mediane.toFixed(1).padStart(7)} ms`);
