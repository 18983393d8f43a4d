// Dashboard figures, computed from the planning alone at each display, always
// from the Post-it placement and with the display filter. A task is late when
// it is not done and its deadline is before the day considered (today, or a
// meeting's date for the trend across meetings).
import { t } from "../i18n/i18n.js";
import { ajouterJours, capaciteJour } from "./calendrier.js";
import { bilan, semaineDe } from "./charge.js";
import { reunionsRecentes } from "./reunions.js";
import { debutPlacement } from "./dependances.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Tache} Tache
 * @typedef {import("./types.js").Personne} Personne
 */

/** Days during which a completed task stays in the Kanban view. */
export const JOURS_FAIT_KANBAN = 14;

// The trend table shows at most this many meetings, then today.
const REUNIONS_EVOLUTION = 8;

/**
 * @typedef {import("./charge.js").Bilan} Bilan
 * @typedef {import("./types.js").ResumeTache} ResumeTache
 * @typedef {(tache: { projet: string, statut: string }) => boolean} Filtre the display filter, over a task or a task summary
 * @typedef {{ id: string, n: number }} Compte
 * @typedef {{ id: string, total: number, faites: number, heuresTotal: number, heuresFaites: number, enRetard: number }} AvancementProjet
 * @typedef {{ id: string | null, nom: string, date: string, ouvertes: number, faites: number, enRetard: number }} LigneEvolution
 * @typedef {{
 *   totaux: { ouvertes: number, heuresOuvertes: number, faites: number, enRetard: number, bloquees: number, sansDate: number },
 *   retards: { parPersonne: Compte[], parProjet: Compte[], sansPersonne: number },
 *   echeances: { finies: number, aTemps: number, taux: number | null },
 *   projets: AvancementProjet[],
 *   charge: (Bilan & { id: string })[],
 *   periode: { debut: string, fin: string },
 *   evolution: LigneEvolution[],
 * }} Indicateurs
 */

/**
 * @param {{ statut: string, echeance: string | null }} tache a task or a meeting's task summary
 * @param {string} jour
 * @returns {boolean}
 */
function enRetard(tache, jour) {
  return tache.statut !== "fait" && tache.echeance !== null && tache.echeance < jour;
}

/**
 * Late tasks counted by the person or project they carry, those without one
 * left out; largest count first, equal counts in the order of first
 * occurrence (the sort is stable and the map keeps insertion order).
 * @param {Tache[]} retards
 * @param {"personne" | "projet"} champ
 * @returns {Compte[]}
 */
function compter(retards, champ) {
  /** @type {Map<string, number>} */
  const comptes = new Map();
  for (const tache of retards) {
    const id = tache[champ];
    if (id !== null && id !== undefined) comptes.set(id, (comptes.get(id) ?? 0) + 1);
  }
  return [...comptes].map(([id, n]) => ({ id, n })).sort((a, b) => b.n - a.n);
}

/**
 * Open, done and late counts of a list of tasks or task summaries.
 * @param {ReadonlyArray<Tache | ResumeTache>} taches
 * @param {string} jour the day lateness is judged on
 */
function comptesDe(taches, jour) {
  let faites = 0;
  let retard = 0;
  for (const tache of taches) {
    if (tache.statut === "fait") faites++;
    else if (enRetard(tache, jour)) retard++;
  }
  return { ouvertes: taches.length - faites, faites, enRetard: retard };
}

/**
 * The load of one person over the `nbJours` days from `debut`: the durations
 * of the person's visible tasks placed on one of these days or in a week lying
 * wholly inside them (a week straddling an edge does not count), against the
 * sum of the person's day capacities.
 * @param {Planning} planning
 * @param {Personne} personne the person record
 * @param {string} debut first day of the period
 * @param {number} nbJours
 * @param {Filtre} [visible] display filter, everything by default
 * @returns {Bilan}
 */
export function chargePeriode(planning, personne, debut, nbJours, visible = () => true) {
  const siennes = planning.taches.filter((t) => t.personne === personne.id && visible(t));
  return chargeDe(planning, personne, siennes, debut, nbJours);
}

/**
 * @param {Planning} planning
 * @param {Personne} personne
 * @param {Tache[]} taches the person's visible tasks
 * @param {string} debut
 * @param {number} nbJours
 * @returns {Bilan}
 */
function chargeDe(planning, personne, taches, debut, nbJours) {
  const fin = ajouterJours(debut, nbJours - 1);
  const derniereSemaine = ajouterJours(fin, -6);
  let prevues = 0;
  for (const { placement: p, duree_h } of taches) {
    if (p === null) continue;
    const dedans = p.type === "jour" ? p.date >= debut && p.date <= fin : p.debut >= debut && p.debut <= derniereSemaine;
    if (dedans) prevues += duree_h ?? 0;
  }
  let capacite = 0;
  for (let i = 0; i < nbJours; i++) capacite += capaciteJour(planning, personne, ajouterJours(debut, i));
  return bilan(prevues, capacite);
}

/**
 * Whether a project passes the project filter. The filter is given as a task
 * predicate, so it is asked about an open task of that project: such a task
 * is hidden only by the project filter.
 * @param {string} projet
 * @param {Filtre} visible
 */
function projetFiltre(projet, visible) {
  return visible({ projet, statut: "a_faire" });
}

/**
 * Progress of every project that has visible tasks, or that is active and
 * passes the project filter, in planning order.
 * @param {Planning} planning
 * @param {Tache[]} taches the visible tasks
 * @param {string} jour
 * @param {Filtre} visible
 * @returns {AvancementProjet[]}
 */
function avancements(planning, taches, jour, visible) {
  /** @type {Map<string, AvancementProjet>} */
  const parProjet = new Map();
  /** @param {string} id */
  const ligne = (id) => ({ id, total: 0, faites: 0, heuresTotal: 0, heuresFaites: 0, enRetard: 0 });
  for (const tache of taches) {
    let a = parProjet.get(tache.projet);
    if (a === undefined) parProjet.set(tache.projet, (a = ligne(tache.projet)));
    const duree = tache.duree_h ?? 0;
    a.total++;
    a.heuresTotal += duree;
    if (tache.statut === "fait") {
      a.faites++;
      a.heuresFaites += duree;
    } else if (enRetard(tache, jour)) a.enRetard++;
  }
  return planning.projets
    .filter((j) => parProjet.has(j.id) || (!j.archive && projetFiltre(j.id, visible)))
    .map((j) => parProjet.get(j.id) ?? ligne(j.id));
}

/**
 * The dashboard figures.
 * @param {Planning} planning
 * @param {{ jour: string, debut?: string, nbJours?: number, visible?: Filtre }} options `jour` today;
 *   `debut` and `nbJours` the load period (by default the week of today); `visible` the display filter
 * @returns {Indicateurs}
 */
export function indicateurs(planning, { jour, debut, nbJours = 7, visible = () => true }) {
  const premier = debut ?? semaineDe(planning, jour);
  const taches = planning.taches.filter(visible);

  let heuresOuvertes = 0;
  let bloquees = 0;
  let sansDate = 0;
  let finies = 0;
  let aTemps = 0;
  const retards = [];
  for (const tache of taches) {
    if (tache.statut === "bloque") bloquees++;
    if (tache.statut === "fait") {
      if (tache.echeance !== null && tache.statut_depuis !== null) {
        finies++;
        if (tache.statut_depuis <= tache.echeance) aTemps++;
      }
      continue;
    }
    heuresOuvertes += tache.duree_h ?? 0;
    if (tache.placement === null) sansDate++;
    if (enRetard(tache, jour)) retards.push(tache);
  }
  const comptes = comptesDe(taches, jour);

  // The visible tasks of each person, gathered once for every person's load.
  /** @type {Map<string, any[]>} */
  const parPersonne = new Map();
  for (const tache of taches) {
    if (tache.personne === null) continue;
    const liste = parPersonne.get(tache.personne);
    if (liste === undefined) parPersonne.set(tache.personne, [tache]);
    else liste.push(tache);
  }

  /** @type {LigneEvolution[]} */
  const evolution = reunionsRecentes(planning)
    .slice(0, REUNIONS_EVOLUTION)
    .reverse()
    .map((r) => ({ id: r.id, nom: r.nom, date: r.date, ...comptesDe(r.taches.filter(visible), r.date) }));
  evolution.push({ id: null, nom: t("indic.aujourdhui"), date: jour, ...comptes });

  return {
    totaux: {
      ouvertes: comptes.ouvertes,
      heuresOuvertes,
      faites: comptes.faites,
      enRetard: comptes.enRetard,
      bloquees,
      sansDate,
    },
    retards: {
      parPersonne: compter(retards, "personne"),
      parProjet: compter(retards, "projet"),
      sansPersonne: retards.filter((tache) => tache.personne === null).length,
    },
    echeances: { finies, aTemps, taux: finies > 0 ? aTemps / finies : null },
    projets: avancements(planning, taches, jour, visible),
    charge: planning.personnes
      .filter((p) => !p.archivee)
      .map((p) => ({ id: p.id, ...chargeDe(planning, p, parPersonne.get(p.id) ?? [], premier, nbJours) })),
    periode: { debut: premier, fin: ajouterJours(premier, nbJours - 1) },
    evolution,
  };
}

/**
 * Whether the Kanban view shows the task: always when it is open; when done,
 * only if its end date — `statut_depuis`, else its placement's day or week
 * start — is known and no earlier than `JOURS_FAIT_KANBAN` days before today.
 * @param {Tache} tache
 * @param {string} jour today
 * @returns {boolean}
 */
export function dansKanban(tache, jour) {
  if (tache.statut !== "fait") return true;
  const fin = tache.statut_depuis ?? debutPlacement(tache.placement);
  return fin !== null && fin >= ajouterJours(jour, -JOURS_FAIT_KANBAN);
}
