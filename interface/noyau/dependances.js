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

import { Repertoire, empreinte } from "./repertoire.js";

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
  return premiereBoucle(liensDe(liste, Repertoire.de(liste)))?.map((noeud) => liste[noeud].id) ?? null;
}

/**
 * The links between the identifiers of a list, as nodes numbered by the
 * position of the first record with each: node v depends on the nodes
 * `cibles[debuts[v]]` to `cibles[debuts[v + 1] - 1]`, in the order of its
 * dependencies, -1 standing for an identifier absent from the list.
 * @typedef {{ debuts: Int32Array, cibles: number[] }} Liens
 */

/**
 * @param {{ id: string, dependances: string[] }[]} liste
 * @param {Repertoire} repertoire the table of the list's identifiers
 * @returns {Liens} the dependencies of each identifier: those of its last record
 */
export function liensDe(liste, repertoire) {
  const n = liste.length;
  const noeuds = new Int32Array(n);
  const dernier = new Int32Array(n);
  for (let i = 0; i < n; i++) {
    const noeud = repertoire.double >= 0 ? noeudDe(repertoire, liste[i].id) : i;
    noeuds[i] = noeud;
    dernier[noeud] = i;
  }
  const debuts = new Int32Array(n + 1);
  /** @type {number[]} */
  const cibles = [];
  for (let v = 0; v < n; v++) {
    debuts[v] = cibles.length;
    if (noeuds[v] === v) for (const dep of liste[dernier[v]].dependances) cibles.push(noeudDe(repertoire, dep));
  }
  debuts[n] = cibles.length;
  return { debuts, cibles };
}

/**
 * The first loop of the links, by a depth-first search from each node in
 * order, following dependencies in their order.
 * @param {Liens} liens
 * @returns {number[] | null} the nodes from the first one met again to the last one reached
 */
export function premiereBoucle({ debuts, cibles }) {
  const n = debuts.length - 1;
  /** @param {number} noeud */
  const aDesLiens = (noeud) => debuts[noeud + 1] > debuts[noeud];
  // Only nodes with dependencies can be on a loop: the search walks them
  // alone. State of a node: 0 before it is reached, its position in the
  // path + 1 while in progress, FINI after.
  const etats = new Int32Array(n);
  /** @type {number[]} */
  const chemin = [];
  // One frame per node of the path: the index in `cibles` of its next dependency.
  /** @type {number[]} */
  const suivantes = [];
  for (let racine = 0; racine < n; racine++) {
    if (etats[racine] !== 0 || !aDesLiens(racine)) continue;
    etats[racine] = 1;
    chemin.push(racine);
    suivantes.push(debuts[racine]);
    while (chemin.length > 0) {
      const haut = chemin.length - 1;
      const noeud = chemin[haut];
      const k = suivantes[haut];
      if (k === debuts[noeud + 1]) {
        chemin.pop();
        suivantes.pop();
        etats[noeud] = FINI;
        continue;
      }
      suivantes[haut] = k + 1;
      const dep = cibles[k];
      if (dep < 0) continue;
      const etat = etats[dep];
      if (etat > 0) return chemin.slice(etat - 1);
      if (etat === 0 && aDesLiens(dep)) {
        etats[dep] = chemin.length + 1;
        chemin.push(dep);
        suivantes.push(debuts[dep]);
      }
    }
  }
  return null;
}

const FINI = -1;

/** @param {Repertoire} repertoire @param {string} id @returns {number} */
const noeudDe = (repertoire, id) => repertoire.position(id, empreinte(id));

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
