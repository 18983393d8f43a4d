// Questions about the links between tasks: T lists D in `dependances` when T
// depends on D (D blocks T).
//
// A chain of links can be as long as the task list (10,000 tasks), so every
// walk keeps its own stack instead of recursing, and visits each identifier
// once.
//
// Alerts and views ask about every task of a display, so the position of each
// task by identifier is kept per task list, and shared with the alert texts.
// The history inserts, removes and replaces tasks in place, so a position is
// trusted only when the task found there still has the identifier sought; a
// miss rebuilds the index (once per call) before answering.

/**
 * @typedef {{ type: "jour", date: string } | { type: "semaine", debut: string }} Placement
 * @typedef {{ id: string, statut: string, placement: Placement | null, dependances: string[] }} TacheLiee
 *   the fields of a task that the dependency questions read
 * @typedef {{ taches: TacheLiee[] }} PlanningLie
 * @typedef {{ dep: string, motif: "non_planifiee" | "avant" }} DependanceNonTenue
 */

/** @type {WeakMap<{ id: string }[], Map<string, number>>} */
const POSITIONS = new WeakMap();

/**
 * @param {{ id: string }[]} taches
 * @returns {Map<string, number>}
 */
function indexer(taches) {
  /** @type {Map<string, number>} */
  const positions = new Map();
  taches.forEach((tache, i) => positions.set(tache.id, i));
  POSITIONS.set(taches, positions);
  return positions;
}

/**
 * A lookup of the list's tasks by identifier for the length of one call: the
 * index is rebuilt at most once per call, so a miss after that is certain.
 * @template {{ id: string }} T
 * @param {T[]} taches
 * @returns {(id: string) => T | undefined}
 */
export function chercheur(taches) {
  let positions = POSITIONS.get(taches);
  let neuf = false;
  return (id) => {
    if (positions === undefined) {
      positions = indexer(taches);
      neuf = true;
    }
    const i = positions.get(id);
    if (i !== undefined && taches[i]?.id === id) return taches[i];
    if (neuf) return undefined;
    positions = indexer(taches);
    neuf = true;
    const j = positions.get(id);
    return j === undefined ? undefined : taches[j];
  };
}

/**
 * Start of a placement: the day of a day placement, the first day of a week
 * placement.
 * @param {Placement | null | undefined} placement
 * @returns {string | null}
 */
export function debutPlacement(placement) {
  if (placement == null) return null;
  return placement.type === "jour" ? placement.date : placement.debut;
}

/**
 * The tasks that list `id` among their dependencies (those it blocks), in
 * planning order.
 * @template {TacheLiee} T
 * @param {{ taches: T[] }} planning
 * @param {string} id
 * @returns {T[]}
 */
export function dependantes(planning, id) {
  return planning.taches.filter((tache) => tache.dependances.includes(id));
}

/**
 * Whether task `id` depends on `cible`, directly or through other tasks, or
 * is `cible` itself. Before adding a link by which A would depend on B,
 * `dependDe(planning, B, A)` says whether it would close a loop.
 * @param {PlanningLie} planning
 * @param {string} id
 * @param {string} cible
 * @returns {boolean}
 */
export function dependDe(planning, id, cible) {
  /** @type {Set<string>} */
  const vus = new Set();
  const tacheDe = chercheur(planning.taches);
  const pile = [id];
  while (pile.length > 0) {
    const x = /** @type {string} */ (pile.pop());
    if (x === cible) return true;
    if (vus.has(x)) continue;
    vus.add(x);
    const tache = tacheDe(x);
    if (tache !== undefined) for (const d of tache.dependances) if (!vus.has(d)) pile.push(d);
  }
  return false;
}

const FINI = -1;

/**
 * The first dependency loop of a list, by a depth-first search in list order,
 * as the identifiers from the first one met again to the last one reached;
 * null when there is none. Identifiers absent from the list have no
 * dependencies; of two records with the same identifier, the later one's
 * dependencies count.
 * @param {{ id: string, dependances: string[] }[]} liste
 * @returns {string[] | null}
 */
export function boucle(liste) {
  // Only records with dependencies can be on a loop: the search walks them
  // alone, in the same order, so it meets the same loop first.
  /** @type {Map<string, string[]>} */
  const liens = new Map();
  for (const r of liste) {
    if (r.dependances.length > 0) liens.set(r.id, r.dependances);
    else liens.delete(r.id);
  }
  if (liens.size === 0) return null;
  /** @type {Map<string, number>} position in the current path while in progress, FINI after */
  const etats = new Map();
  /** @type {string[]} */
  const chemin = [];
  // One frame per identifier of the path: the index of its next dependency.
  /** @type {number[]} */
  const suivantes = [];

  /** @param {string} id */
  const entrer = (id) => {
    etats.set(id, chemin.length);
    chemin.push(id);
    suivantes.push(0);
  };

  for (const racine of liste) {
    if (etats.has(racine.id) || !liens.has(racine.id)) continue;
    entrer(racine.id);
    while (chemin.length > 0) {
      const haut = chemin.length - 1;
      const id = chemin[haut];
      const deps = /** @type {string[]} */ (liens.get(id));
      const i = suivantes[haut];
      if (i === deps.length) {
        chemin.pop();
        suivantes.pop();
        etats.set(id, FINI);
        continue;
      }
      suivantes[haut] = i + 1;
      const dep = deps[i];
      const etat = etats.get(dep);
      if (etat !== undefined && etat !== FINI) return chemin.slice(etat);
      if (etat === undefined && liens.has(dep)) entrer(dep);
    }
  }
  return null;
}

/**
 * The dependencies of a placed, unfinished task that it does not respect: a
 * dependency not done and not placed ("non_planifiee"), or placed to start
 * after the task starts ("avant"). Only starts are compared, so a task in the
 * same day, or on any day of the week its dependency is placed in, keeps it.
 * @param {PlanningLie} planning
 * @param {TacheLiee} tache
 * @returns {DependanceNonTenue[]}
 */
export function dependancesNonTenues(planning, tache) {
  const debut = debutPlacement(tache.placement);
  if (tache.statut === "fait" || debut === null || tache.dependances.length === 0) return [];
  /** @type {DependanceNonTenue[]} */
  const non = [];
  const tacheDe = chercheur(planning.taches);
  for (const dep of tache.dependances) {
    const autre = tacheDe(dep);
    if (autre === undefined || autre.statut === "fait") continue;
    const debutAutre = debutPlacement(autre.placement);
    if (debutAutre === null) non.push({ dep, motif: "non_planifiee" });
    else if (debut < debutAutre) non.push({ dep, motif: "avant" });
  }
  return non;
}

/**
 * Whether an unfinished task waits for a dependency that is not done (one
 * that no longer exists counts as not done).
 * @param {PlanningLie} planning
 * @param {TacheLiee} tache
 * @returns {boolean}
 */
export function enAttente(planning, tache) {
  if (tache.statut === "fait" || tache.dependances.length === 0) return false;
  const tacheDe = chercheur(planning.taches);
  return tache.dependances.some((dep) => tacheDe(dep)?.statut !== "fait");
}
