// The render context of one display of the largest planning the format
// allows, a week in the Team view, in both modes, against one validation of
// the same planning in the same run:
//   node outils/bench-contexte.js
// A display after a change must stay under 100 ms once drawn, so building
// the context should cost about one validation (which runs after every
// change) or less.
import { genererPlanning } from "./generateur.js";
import { validerPlanning } from "../interface/noyau/validation.js";
import { semaineDe } from "../interface/noyau/charge.js";
import { construireContexte } from "../interface/rendu/contexte.js";
import { creerCache } from "../interface/rendu/cache.js";
import { ajouterJours } from "../interface/noyau/calendrier.js";
import { mesurer } from "./mesure.js";

const JOUR = "2026-03-11";
const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: JOUR });
const validation = validerPlanning(planning);
if (!validation.ok) throw new Error(`generated planning refused: ${validation.erreur}`);

const tours = 15;
const debut = semaineDe(planning, JOUR);
const reunion = planning.reunions.at(-1) ?? null;
/** @param {Record<string, any>} autres */
const affichage = (autres) => ({ vue: "equipe", echelle: "jour", debut, mode: "postit", reunion, reperes: true, ...autres });

const base = mesurer(() => validerPlanning(planning), tours);
/** @type {[string, Record<string, any>][]} */
const cas = [
  ["Post-it, jour", {}],
  ["calculé, jour", { mode: "calcule" }],
  ["Post-it, semaine", { echelle: "semaine" }],
  ["calculé, semaine", { mode: "calcule", echelle: "semaine" }],
  ["recherche", { recherche: "essai" }],
];

console.log(`${planning.personnes.length} personnes, ${planning.taches.length} tâches, ${planning.reunions.length} réunions ; médiane de ${tours} tours (premier tour entre parenthèses)`);
console.log(`${"validerPlanning".padEnd(18)} ${base.mediane.toFixed(1).padStart(7)} ms (${base.premier.toFixed(1)})`);
for (const [nom, autres] of cas) {
  const { mediane, premier } = mesurer(() => construireContexte(planning, affichage(autres), JOUR), tours);
  console.log(`${nom.padEnd(18)} ${mediane.toFixed(1).padStart(7)} ms (${premier.toFixed(1)})  ${(mediane / base.mediane).toFixed(2)}× validerPlanning`);
}
// A change of period on an unchanged planning, as a display builds it: from
// the cache of the display before.
for (const [nom, autres] of cas.slice(0, 2)) {
  const cache = creerCache();
  let semaine = 0;
  construireContexte(planning, affichage(autres), JOUR, { cache, version: 1 });
  const { mediane, premier } = mesurer(() => {
    semaine = (semaine + 1) % 2;
    construireContexte(planning, affichage({ ...autres, debut: ajouterJours(debut, 7 * semaine) }), JOUR, { cache, version: 1 });
  }, tours);
  const titre = `${nom}, période suivante (cache)`;
  console.log(`${titre.padEnd(18)} ${mediane.toFixed(1).padStart(7)} ms (${premier.toFixed(1)})  ${(mediane / base.mediane).toFixed(2)}× validerPlanning`);
}
