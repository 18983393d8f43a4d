// Alerts of the largest planning the format allows, as one display asks for
// them, against one validation of the same planning in the same run:
//   node outils/bench-alertes.js
// Alerts are computed at every display, so they should cost no more than a
// validation, which runs after every change.
import { genererPlanning } from "./generateur.js";
import { validerPlanning } from "../interface/noyau/validation.js";
import { calculer } from "../interface/noyau/calcul.js";
import { toutesLesAlertes, texteAlerte } from "../interface/noyau/alertes.js";
import { mesurer } from "./mesure.js";

const JOUR = "2026-03-11";
const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: JOUR });
const validation = validerPlanning(planning);
if (!validation.ok) throw new Error(`generated planning refused: ${validation.erreur}`);
const calcul = calculer(planning, JOUR);

const tours = 15;
const postit = toutesLesAlertes(planning, JOUR);
const calcule = toutesLesAlertes(planning, JOUR, { calcul });

const base = mesurer(() => validerPlanning(planning), tours).mediane;
/** @type {[string, () => unknown][]} */
const mesures = [
  ["Post-it", () => toutesLesAlertes(planning, JOUR)],
  ["calculé", () => toutesLesAlertes(planning, JOUR, { calcul })],
  ["textes Post-it", () => postit.map((a) => texteAlerte(planning, a))],
];

console.log(`${planning.personnes.length} personnes, ${planning.taches.length} tâches ; ${postit.length} alertes Post-it, ${calcule.length} en mode calculé ; médiane de ${tours} tours`);
console.log(`${"validerPlanning".padEnd(16)} ${base.toFixed(1).padStart(7)} ms`);
for (const [nom, f] of mesures) {
  const ms = mesurer(f, tours).mediane;
  console.log(`${nom.padEnd(16)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / base).toFixed(2)}× validerPlanning`);
}
