// Cost of an undoable action on the largest planning, beside one validation
// of the whole planning measured in the same run.
//   node outils/bench-historique.js
import { genererPlanning } from "./generateur.js";
import { validerPlanning } from "../interface/noyau/validation.js";
import { ajouterJours } from "../interface/noyau/calendrier.js";
import { placementJour } from "../interface/noyau/modele.js";
import { Historique, deplacerTache, modifierReglages } from "../interface/noyau/historique.js";

const LUNDI = "2026-03-09";
const ACTIONS = 1000;
const VALIDATIONS = 5;

const planning = genererPlanning({ graine: 42, personnes: 50, projets: 200, taches: 10000, reunions: 20, jour: LUNDI });

/** @param {() => void} f @returns {number} milliseconds */
function chrono(f) {
  const debut = performance.now();
  f();
  return performance.now() - debut;
}

// The best of a few runs, so that a collection pause does not count as validation.
const validation = Math.min(
  ...Array.from({ length: VALIDATIONS }, () =>
    chrono(() => {
      if (!validerPlanning(planning).ok) throw new Error("planning généré invalide");
    }),
  ),
);

const historique = new Historique(planning, { limite: ACTIONS });
const { taches, personnes } = planning;
const deplacements = chrono(() => {
  for (let i = 0; i < ACTIONS; i++) {
    const tache = taches[(i * 7919) % taches.length];
    const personne = personnes[i % personnes.length];
    historique.executer("placer", deplacerTache(planning, tache.id, personne.id, placementJour(ajouterJours(LUNDI, i % 14))));
  }
});
const annulations = chrono(() => {
  for (let i = 0; i < ACTIONS; i++) historique.annuler();
});
const reglages = chrono(() => historique.executer("réglages", modifierReglages(planning, { alertes: { bloquee_jours: 9 } })));

/** @param {number} ms */
const ecrire = (ms) => `${ms.toFixed(3)} ms`;
/** @param {number} ms */
const part = (ms) => `${((100 * ms) / validation).toFixed(2)} % d'une validation complète`;
console.log(`planning : ${personnes.length} personnes, ${planning.projets.length} projets, ${taches.length} tâches`);
console.log(`validerPlanning du planning entier : ${ecrire(validation)} (meilleur de ${VALIDATIONS})`);
console.log(`déplacement (executer) : ${ecrire(deplacements / ACTIONS)} par action, ${part(deplacements / ACTIONS)}`);
console.log(`annulation : ${ecrire(annulations / ACTIONS)} par action, ${part(annulations / ACTIONS)}`);
console.log(`réglages (toutes les tâches revalidées) : ${ecrire(reglages)}, ${part(reglages)}`);
