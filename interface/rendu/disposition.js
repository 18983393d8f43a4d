// Which task is shown in which cell of the grid, and in what order.
//
// One cell index is built per display by a single walk over the tasks: each
// task is filed under both its row keys (its person and its project, whose
// identifiers never collide thanks to their type prefix), so the Team,
// Project and Person views all read the same index. Cells are keyed by row
// key and date in plain maps; a question about an empty cell costs one
// lookup and answers a shared empty list.
import { collation } from "../i18n/i18n.js";
import { ajouterJours, debutSemaine, jourFerie, joursDe, jourSemaine } from "../noyau/calendrier.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 */

/** Rank of each priority in the display order; a task without priority ranks 3. */
export const RANG_PRIORITE = /** @type {Readonly<Record<string, number>>} */ (Object.freeze({ haute: 0, moyenne: 1, basse: 2 }));

const SANS_PRIORITE = 3;
const SANS_DATE = "9999";

/** @type {readonly Tache[]} */
const VIDE = Object.freeze([]);

/**
 * @typedef {{ t: Tache, rang: number, nb: number, heures: number }} Suite
 *   a later calculated part of a task: its 1-based rank (from 2), the number
 *   of parts of the task and the hours of that one day
 * @typedef {{
 *   jour: (ligne: string, date: string) => readonly Tache[],
 *   bande: (ligne: string, debut: string) => readonly Tache[],
 *   semaine: (ligne: string, debut: string) => readonly Tache[],
 *   afaire: (projet?: string | null) => readonly Tache[],
 * }} IndexCases the cell index of the Post-it mode
 * @typedef {IndexCases & {
 *   suites: (ligne: string, date: string) => readonly Suite[],
 *   suitesSemaine: (ligne: string, debut: string) => readonly Suite[],
 * }} IndexCalcule the cell index of the calculated mode
 * @typedef {{ type: "ferie", nom: string } | { type: "repos" }} IndisponibiliteEquipe
 * @typedef {import("../noyau/indicateurs.js").Filtre} Filtre
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/**
 * @param {Tache} a
 * @param {Tache} b
 * @returns {number} the display order of two tasks, 0 when only their position separates them
 */
function comparerAffichage(a, b) {
  if (a.ordre !== b.ordre) {
    if (a.ordre === null) return 1;
    if (b.ordre === null) return -1;
    return a.ordre - b.ordre;
  }
  const pa = a.priorite === null ? SANS_PRIORITE : RANG_PRIORITE[a.priorite];
  const pb = b.priorite === null ? SANS_PRIORITE : RANG_PRIORITE[b.priorite];
  if (pa !== pb) return pa - pb;
  const ea = a.echeance ?? SANS_DATE;
  const eb = b.echeance ?? SANS_DATE;
  if (ea !== eb) return ea < eb ? -1 : 1;
  return collation().compare(a.titre, b.titre);
}

/**
 * The tasks in display order: manual order (unordered last), priority,
 * deadline (none last), title in the language's collation, then their order
 * in the list given.
 * @template {Tache} T
 * @param {readonly T[]} liste left unchanged
 * @returns {T[]}
 */
export function trierTaches(liste) {
  // Array.prototype.sort is stable, which gives the last key.
  return [...liste].sort(comparerAffichage);
}

/**
 * @param {Tache} t a placed task
 * @returns {string} the day a task counts for in its week cell; week placements after every day
 */
const jourDansSemaine = (t) => (t.placement?.type === "jour" ? t.placement.date : SANS_DATE);

/**
 * @param {Tache} a
 * @param {Tache} b
 * @returns {number} the week cell order of two tasks: by day, week placements
 *   after all day placements, then in display order within the same day
 */
function comparerSemaine(a, b) {
  const ja = jourDansSemaine(a);
  const jb = jourDansSemaine(b);
  return ja !== jb ? (ja < jb ? -1 : 1) : comparerAffichage(a, b);
}

/**
 * The time columns of a scale: 7 days, or 4 week starts.
 * @param {string} echelle "jour"; anything else is the week scale
 * @param {string} debut first displayed day, a week start
 * @returns {string[]}
 */
export function colonnesDe(echelle, debut) {
  if (echelle === "jour") return joursDe(debut, 7);
  return [0, 7, 14, 21].map((n) => ajouterJours(debut, n));
}

/**
 * Days a scale shows, by which the period steps.
 * @param {string} echelle
 * @returns {number} 7 for "jour", 28 otherwise
 */
export function joursAffiches(echelle) {
  return echelle === "jour" ? 7 : 28;
}

/**
 * The team's unavailability on a date, from the team settings alone: a
 * holiday first (even on a rest day), then a weekday the team does not work.
 * @param {Planning} planning
 * @param {string} date
 * @returns {IndisponibiliteEquipe | null}
 */
export function indisponibiliteEquipe(planning, date) {
  const equipe = planning.reglages.equipe;
  const nom = jourFerie(equipe, date);
  if (nom !== null) return { type: "ferie", nom };
  if (!equipe.jours_travailles.includes(jourSemaine(date))) return { type: "repos" };
  return null;
}

/**
 * The lists of one kind of cell, by row key then date. A list is put in its
 * final form (sorted) when it is first read: a display reads a few weeks of
 * cells out of the years a planning holds.
 * @template T, R
 */
class Cases {
  /** @param {(liste: T[]) => R[]} finir turns a list as filed into the list read */
  constructor(finir) {
    this.finir = finir;
    /** @type {Map<string, Map<string, { liste: T[], lue: R[] | null }>>} */
    this.lignes = new Map();
  }

  /** @param {string} ligne @param {string} date @param {T} x */
  ajouter(ligne, date, x) {
    let dates = this.lignes.get(ligne);
    if (dates === undefined) this.lignes.set(ligne, (dates = new Map()));
    const cellule = dates.get(date);
    if (cellule === undefined) dates.set(date, { liste: [x], lue: null });
    else cellule.liste.push(x);
  }

  /** @param {string} ligne @param {string} date @returns {readonly R[]} */
  lire(ligne, date) {
    const cellule = this.lignes.get(ligne)?.get(date);
    if (cellule === undefined) return /** @type {readonly R[]} */ (VIDE);
    if (cellule.lue === null) cellule.lue = this.finir(cellule.liste);
    return cellule.lue;
  }
}

/**
 * Week starts of the dates met in one index, so that each date is turned
 * into its week once.
 * @param {Planning} planning
 * @returns {(date: string) => string}
 */
function semaines(planning) {
  const premier = planning.reglages.premier_jour_semaine;
  /** @type {Map<string, string>} */
  const connues = new Map();
  return (date) => {
    let debut = connues.get(date);
    if (debut === undefined) connues.set(date, (debut = debutSemaine(date, premier)));
    return debut;
  };
}

/**
 * The to-plan lists: per project and for all projects, in display order.
 * @param {Planning} planning
 * @param {Filtre} visible
 * @returns {(projet?: string | null) => readonly Tache[]}
 */
function listesAFaire(planning, visible) {
  /** @type {Map<string, Tache[]>} */
  const parProjet = new Map();
  /** @type {Tache[]} */
  const toutes = [];
  for (const t of planning.taches) {
    if (t.placement !== null || !visible(t)) continue;
    toutes.push(t);
    const liste = parProjet.get(t.projet);
    if (liste === undefined) parProjet.set(t.projet, [t]);
    else liste.push(t);
  }
  const triees = trierTaches(toutes);
  for (const [projet, liste] of parProjet) parProjet.set(projet, trierTaches(liste));
  return (projet) => (projet === undefined || projet === null ? triees : parProjet.get(projet) ?? VIDE);
}

/**
 * The cell index of the Post-it mode.
 * @param {Planning} planning
 * @param {Filtre} [visible] the display filter; every task when absent
 * @returns {IndexCases}
 */
export function indexer(planning, visible = () => true) {
  // The lists are the index's own, so they are sorted in place.
  /** @type {Cases<Tache, Tache>} */
  const jours = new Cases((liste) => liste.sort(comparerAffichage));
  /** @type {Cases<Tache, Tache>} */
  const bandes = new Cases((liste) => liste.sort(comparerAffichage));
  /** @type {Cases<Tache, Tache>} */
  const semainesCases = new Cases((liste) => liste.sort(comparerSemaine));
  const semaineDe = semaines(planning);
  for (const t of planning.taches) {
    const { placement } = t;
    if (placement === null || !visible(t)) continue;
    const debut = placement.type === "semaine" ? placement.debut : semaineDe(placement.date);
    for (const ligne of [t.personne, t.projet]) {
      if (ligne === null) continue;
      if (placement.type === "semaine") bandes.ajouter(ligne, debut, t);
      else jours.ajouter(ligne, placement.date, t);
      semainesCases.ajouter(ligne, debut, t);
    }
  }
  return {
    jour: (ligne, date) => jours.lire(ligne, date),
    bande: (ligne, debut) => bandes.lire(ligne, debut),
    semaine: (ligne, debut) => semainesCases.lire(ligne, debut),
    afaire: listesAFaire(planning, visible),
  };
}

/**
 * The cell index of the calculated mode: each placed task where the
 * calculation lays it, its post-it on its first part and a continuation on
 * each later one; in the week scale, one entry per week the task reaches.
 * @param {Planning} planning
 * @param {Filtre} visible
 * @param {import("../noyau/calcul.js").Calcul} calcul
 * @returns {IndexCalcule}
 */
export function indexerCalcule(planning, visible, calcul) {
  /**
   * @template T
   * @param {T[]} liste
   */
  const tel = (liste) => liste;
  /** @type {Cases<Tache, Tache>} */
  const jours = new Cases(tel);
  /** @type {Cases<Suite, Suite>} */
  const suites = new Cases(tel);
  // By calculated start, ties in planning order (the sort is stable).
  /** @type {Cases<{ t: Tache, debut: string }, Tache>} */
  const semainesCases = new Cases((liste) => liste.sort((a, b) => (a.debut === b.debut ? 0 : a.debut < b.debut ? -1 : 1)).map((e) => e.t));
  /** @type {Cases<Suite, Suite>} */
  const suitesSemaine = new Cases(tel);
  const semaineDe = semaines(planning);
  for (const t of planning.taches) {
    const resultat = visible(t) ? calcul.taches.get(t.id) : undefined;
    if (resultat === undefined) continue;
    const parts = resultat.parts.length > 0 ? resultat.parts : [{ date: resultat.debut, heures: 0 }];
    const nb = parts.length;
    // Parts come in date order, so a part opens a week when its week differs from the previous part's.
    let semainePrecedente = "";
    for (let i = 0; i < nb; i++) {
      const part = parts[i];
      const rang = i + 1;
      const semaine = semaineDe(part.date);
      const ouvreSemaine = semaine !== semainePrecedente;
      semainePrecedente = semaine;
      const suite = rang === 1 ? null : { t, rang, nb, heures: part.heures };
      for (const ligne of [t.personne, t.projet]) {
        if (ligne === null) continue;
        if (suite === null) jours.ajouter(ligne, part.date, t);
        else suites.ajouter(ligne, part.date, suite);
        if (!ouvreSemaine) continue;
        if (suite === null) semainesCases.ajouter(ligne, semaine, { t, debut: resultat.debut });
        else suitesSemaine.ajouter(ligne, semaine, suite);
      }
    }
  }
  return {
    jour: (ligne, date) => jours.lire(ligne, date),
    bande: () => VIDE,
    semaine: (ligne, debut) => semainesCases.lire(ligne, debut),
    afaire: listesAFaire(planning, visible),
    suites: (ligne, date) => suites.lire(ligne, date),
    suitesSemaine: (ligne, debut) => suitesSemaine.lire(ligne, debut),
  };
}
