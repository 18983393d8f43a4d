// Demonstration plannings are written around one reference week; when one is
// opened, every date moves by whole weeks to fall around the current week, so
// that weekdays, and week placements starting on the first day of a week,
// stay as they were.
import { ajouterJours, debutSemaine, ecartJours } from "./calendrier.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Placement} Placement
 */

/**
 * @template {{ date: string }} F
 * @param {F[]} feries
 * @param {(d: string) => string} deplacer
 * @returns {F[]}
 */
const feriesDeplaces = (feries, deplacer) => feries.map((f) => ({ ...f, date: deplacer(f.date) }));

/**
 * @param {Placement | null} placement
 * @param {(d: string) => string} deplacer
 * @returns {Placement | null}
 */
function placementDeplace(placement, deplacer) {
  if (placement === null) return null;
  return placement.type === "jour" ? { ...placement, date: deplacer(placement.date) } : { ...placement, debut: deplacer(placement.debut) };
}

/** @param {string | null} d @param {(d: string) => string} deplacer */
const dateDeplacee = (d, deplacer) => (d === null ? null : deplacer(d));

/**
 * The planning moved to the week of `jour`, without its reference date.
 * The planning given (a valid one) is not modified.
 * @param {Planning} planning
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {Planning} a new planning
 */
export function recalerDemonstration(planning, jour) {
  const copie = structuredClone(planning);
  const reference = copie.demonstration;
  delete copie.demonstration;
  if (reference === undefined) return copie;
  const n = 7 * Math.round(ecartJours(debutSemaine(reference, 1), debutSemaine(jour, 1)) / 7);
  if (n === 0) return copie;
  /** @param {string} d */
  const deplacer = (d) => ajouterJours(d, n);

  const equipe = copie.reglages.equipe;
  equipe.feries_ajoutes = feriesDeplaces(equipe.feries_ajoutes, deplacer);
  equipe.feries_retires = equipe.feries_retires.map(deplacer);
  for (const p of copie.personnes) {
    p.feries_ajoutes = feriesDeplaces(p.feries_ajoutes, deplacer);
    p.feries_retires = p.feries_retires.map(deplacer);
    for (const a of p.absences) {
      a.debut = deplacer(a.debut);
      a.fin = deplacer(a.fin);
    }
  }
  for (const t of copie.taches) {
    t.echeance = dateDeplacee(t.echeance, deplacer);
    t.statut_depuis = dateDeplacee(t.statut_depuis, deplacer);
    t.placement = placementDeplace(t.placement, deplacer);
  }
  for (const r of copie.reunions) {
    r.date = deplacer(r.date);
    for (const s of r.taches) {
      s.echeance = dateDeplacee(s.echeance, deplacer);
      s.placement = placementDeplace(s.placement, deplacer);
    }
  }
  return copie;
}
