// The calculated mode and the loads of one displayed month on the largest
// planning the format allows, beside one validation of the same planning
// measured in the same run:
//   node outils/bench-calcul.js
// Target: calculer under 100 ms. The loads run at every display, so those of
// a month (every person, every day, and every week of the week scale) should
// cost a small part of that. A planning kept for years holds done tasks from
// long ago: the same planning with one such task per person should cost
// about the same.
import { genererPlanning } from "./generateur.js";
import { nouvelleTache, placementJour } from "../interface/noyau/modele.js";
import { calculer } from "../interface/noyau/calcul.js";
import { operationsDeCharge, chargeJour, semaineDe } from "../interface/noyau/charge.js";
import { joursDe, ajouterJours } from "../interface/noyau/calendrier.js";
import { validerPlanning } from "../interface/noyau/validation.js";
import { mesurer } from "./mesure.js";

const jour = "2026-03-11";
const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour });
const lecture = validerPlanning(planning);
if (!lecture.ok) throw new Error(`generated planning refused: ${lecture.erreur}`);

// The month on screen: its days for the day scale, the weeks that hold them for the week scale.
const jours = joursDe("2026-03-01", 31);
const semaines = [...new Set(jours.map((d) => semaineDe(planning, d)))];
const personnes = planning.personnes.map((/** @type {any} */ p) => p.id);

/**
 * Every load of the month for every person, as a display asks for them.
 * @param {import("../interface/noyau/calcul.js").Calcul | null} calcul
 */
function chargesDuMois(calcul) {
  const charge = operationsDeCharge(planning, calcul);
  for (const p of personnes) {
    for (const d of jours) charge.jour(p, d);
    for (const s of semaines) charge.semaine(p, s);
  }
}

const ancien = structuredClone(planning);
for (const p of ancien.personnes) {
  ancien.taches.push(nouvelleTache({ titre: "Archive", projet: ancien.projets[0].id, personne: p.id, duree_h: 4, statut: "fait", placement: placementJour("2001-01-03") }));
}

const tours = 15;
const base = mesurer(() => validerPlanning(planning), tours);
const calcul = calculer(planning, jour);
const resultats = [
  ["validerPlanning", base],
  ["calculer", mesurer(() => calculer(planning, jour), tours)],
  ["calculer, 2001", mesurer(() => calculer(ancien, jour), tours)],
  ["charges Post-it", mesurer(() => chargesDuMois(null), tours)],
  ["charges calculé", mesurer(() => chargesDuMois(calcul), tours)],
  ["calcul + charges", mesurer(() => chargesDuMois(calculer(planning, jour)), tours)],
  // One week of one person by the direct, unindexed form, to show what the index saves.
  ["chargeJour ×7", mesurer(() => joursDe(ajouterJours(jour, -2), 7).forEach((d) => chargeJour(planning, personnes[0], d)), tours)],
];

console.log(
  `${planning.personnes.length} personnes, ${planning.taches.length} tâches (${calcul.taches.size} calculées); ` +
    `mois de ${jours.length} jours et ${semaines.length} semaines; premier tour, puis médiane de ${tours} tours`,
);
for (const [nom, { premier, mediane }] of /** @type {[string, { premier: number, mediane: number }][]} */ (resultats)) {
  console.log(
    `${nom.padEnd(17)} ${premier.toFixed(1).padStart(7)} ms  ${mediane.toFixed(1).padStart(7)} ms  ${(mediane / base.mediane).toFixed(2)}× validerPlanning`,
  );
}
