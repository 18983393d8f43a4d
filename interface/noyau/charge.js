// Workload: the hours planned for a person on a day or over a week, against
// the hours the person has. In Post-it mode the planned hours are the
// durations of the post-its placed there; in calculated mode, the hours the
// calculation laid there. An indicator only: nothing here moves a task.
//
// `chargeJour` and `chargeSemaine` answer one question by scanning the tasks;
// a display asks for every person and day on screen, so `operationsDeCharge`
// indexes the tasks and caches the capacities once for all those questions.
import { ajouterJours, capaciteJour, debutSemaine } from "./calendrier.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Tache} Tache
 * @typedef {import("./types.js").Personne} Personne
 */

// Float sums of capacities land a hair off their decimal value
// (0.7 + 1.4 + 1.4 = 3.4999999999999996); this much counts as equal.
const TOLERANCE = 1e-9;

/**
 * @typedef {{ heures: number, capacite: number, taux: number | null, surcharge: boolean }} Bilan
 * @typedef {import("./calcul.js").Calcul} Calcul
 * @typedef {{ jour: (personne: string, date: string) => Bilan, semaine: (personne: string, debut: string) => Bilan }} OperationsDeCharge
 */

/**
 * First day of the week that holds the date, by the planning's first weekday.
 * @param {Planning} planning
 * @param {string} date
 * @returns {string}
 */
export function semaineDe(planning, date) {
  return debutSemaine(date, planning.reglages.premier_jour_semaine);
}

/**
 * @param {ReadonlyArray<{ duree_h: number | null }>} taches
 * @returns {number} the sum of their durations, an unknown one counting 0
 */
export function heures(taches) {
  let total = 0;
  for (const t of taches) total += t.duree_h ?? 0;
  return total;
}

/**
 * The person's tasks placed on that day (not those placed in its week).
 * @param {Planning} planning
 * @param {string} personne person id
 * @param {string} date
 * @returns {Tache[]}
 */
export function tachesDuJour(planning, personne, date) {
  return planning.taches.filter(
    (t) => t.personne === personne && t.placement?.type === "jour" && t.placement.date === date,
  );
}

/**
 * The person's tasks placed in the week: in the week itself, or on one of its
 * 7 days.
 * @param {Planning} planning
 * @param {string} personne person id
 * @param {string} debut first day of the week
 * @returns {Tache[]}
 */
export function tachesDeLaSemaine(planning, personne, debut) {
  const fin = ajouterJours(debut, 6);
  return planning.taches.filter((t) => {
    if (t.personne !== personne || t.placement === null) return false;
    if (t.placement.type === "semaine") return t.placement.debut === debut;
    return t.placement.date >= debut && t.placement.date <= fin;
  });
}

/**
 * The load record of planned hours against available hours. Without
 * capacity, any planned hour is an overload; with it, only more hours than
 * it (a full load is not an overload).
 * @param {number} heuresPrevues
 * @param {number} capacite
 * @returns {Bilan}
 */
export function bilan(heuresPrevues, capacite) {
  return {
    heures: heuresPrevues,
    capacite,
    taux: capacite > 0 ? heuresPrevues / capacite : null,
    surcharge: heuresPrevues > capacite + TOLERANCE,
  };
}

/**
 * The person's load on a day: Post-it mode, or calculated mode when the
 * calculation is given.
 * @param {Planning} planning
 * @param {string} personne person id
 * @param {string} date
 * @param {Calcul | null} [calcul]
 * @returns {Bilan}
 */
export function chargeJour(planning, personne, date, calcul = null) {
  const p = personneDe(planning, personne);
  const prevues = calcul === null ? heures(tachesDuJour(planning, personne, date)) : heuresLaissees(calcul, personne, date);
  return bilan(prevues, capaciteJour(planning, p, date));
}

/**
 * The person's load over the 7 days from `debut`: Post-it mode (tasks placed
 * on those days and tasks placed in that week), or calculated mode when the
 * calculation is given.
 * @param {Planning} planning
 * @param {string} personne person id
 * @param {string} debut first day of the week
 * @param {Calcul | null} [calcul]
 * @returns {Bilan}
 */
export function chargeSemaine(planning, personne, debut, calcul = null) {
  const p = personneDe(planning, personne);
  let prevues = calcul === null ? heures(tachesDeLaSemaine(planning, personne, debut)) : 0;
  let capacite = 0;
  for (let i = 0; i < 7; i++) {
    const date = ajouterJours(debut, i);
    if (calcul !== null) prevues += heuresLaissees(calcul, personne, date);
    capacite += capaciteJour(planning, p, date);
  }
  return bilan(prevues, capacite);
}

/**
 * The day and week loads of every person, for all the questions of one
 * display: the tasks are indexed once and each capacity asked once.
 * @param {Planning} planning
 * @param {Calcul | null} [calcul] calculated mode when given, else Post-it mode
 * @returns {OperationsDeCharge}
 */
export function operationsDeCharge(planning, calcul = null) {
  // Per person, so that no key is built per task: Post-it hours by day and by
  // week start, and the capacities already asked for.
  /** @type {Map<string, { personne: Personne, jours: Map<string, number>, semaines: Map<string, number>, capacites: Map<string, number> }>} */
  const parPersonne = new Map();
  for (const p of planning.personnes) parPersonne.set(p.id, { personne: p, jours: new Map(), semaines: new Map(), capacites: new Map() });
  if (calcul === null) {
    for (const t of planning.taches) {
      const { placement } = t;
      const fiche = placement === null || t.personne === null ? undefined : parPersonne.get(t.personne);
      if (fiche === undefined || placement === null) continue;
      const [table, date] = placement.type === "semaine" ? [fiche.semaines, placement.debut] : [fiche.jours, placement.date];
      table.set(date, (table.get(date) ?? 0) + (t.duree_h ?? 0));
    }
  }

  /** @param {string} personne */
  const ficheDe = (personne) => {
    const fiche = parPersonne.get(personne);
    if (fiche === undefined) throw new Error("personne inconnue : " + personne);
    return fiche;
  };

  /**
   * @param {ReturnType<typeof ficheDe>} fiche
   * @param {string} date
   * @returns {[number, number]} planned hours and capacity of the day
   */
  const journee = (fiche, date) => {
    let capacite = fiche.capacites.get(date);
    if (capacite === undefined) {
      capacite = capaciteJour(planning, fiche.personne, date);
      fiche.capacites.set(date, capacite);
    }
    const prevues = calcul === null ? fiche.jours.get(date) ?? 0 : heuresLaissees(calcul, fiche.personne.id, date);
    return [prevues, capacite];
  };

  return {
    jour: (personne, date) => bilan(...journee(ficheDe(personne), date)),
    semaine: (personne, debut) => {
      const fiche = ficheDe(personne);
      let prevues = calcul === null ? fiche.semaines.get(debut) ?? 0 : 0;
      let capacite = 0;
      for (let i = 0; i < 7; i++) {
        const [h, c] = journee(fiche, ajouterJours(debut, i));
        prevues += h;
        capacite += c;
      }
      return bilan(prevues, capacite);
    },
  };
}

/**
 * Hours the calculation laid for the person on the day. The exact hours are
 * read, not the sum of the rounded pieces, which may pass a capacity such as
 * 3.875 by a hundredth and show an overload the calculation never makes.
 * @param {Calcul} calcul
 * @param {string} personne
 * @param {string} date
 * @returns {number}
 */
function heuresLaissees(calcul, personne, date) {
  return calcul.heuresPosees(personne, date);
}

/**
 * @param {Planning} planning
 * @param {string} id
 * @returns {Personne} the person of the planning with that id
 */
function personneDe(planning, id) {
  const p = planning.personnes.find((x) => x.id === id);
  if (p === undefined) throw new Error("personne inconnue : " + id);
  return p;
}
