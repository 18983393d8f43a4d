// Named editing operations: each turns an intention into a list of change
// records for the history, reading the planning without changing it. Every
// new state is built from an independent copy of the current object, so the
// fields keep their order. Only requests that cannot make sense are refused
// here; every planning rule is left to the history's validation.
import { t } from "../i18n/i18n.js";
import { copieJson } from "./json.js";
import { nouvelIdentifiant, placementJour } from "./modele.js";
import { debutPlacement, dependDe } from "./dependances.js";
import { joursTravaillesApres } from "./calendrier.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Placement} Placement
 */

/** @typedef {import("./historique.js").Changement} Changement */

const PARTS_MIN = 2;
const PARTS_MAX = 10;
const TITRE_MAX = 200;
const NUMERO_DE_PART = / \([0-9]+\/[0-9]+\)$/;

/**
 * @param {Planning} planning
 * @param {string} collection
 * @param {string} id
 * @returns {any} the object, which must exist
 */
function trouver(planning, collection, id) {
  const objet = planning[collection].find((o) => o.id === id);
  if (objet === undefined) throw new Error(`objet introuvable : ${id}`);
  return objet;
}

/**
 * A copy of an object with some fields replaced (by copies); its identifier
 * stays its own.
 * @param {any} objet
 * @param {Record<string, unknown>} champs
 * @returns {any}
 */
function remplacer(objet, champs) {
  const copie = copieJson(objet);
  for (const [champ, valeur] of Object.entries(champs)) if (champ !== "id") copie[champ] = copieJson(valeur);
  return copie;
}

/**
 * @param {string} collection
 * @returns {(planning: Planning, id: string, champs: Record<string, unknown>) => Changement[]}
 */
function modificateur(collection) {
  return (planning, id, champs) => [{ collection, id, apres: remplacer(trouver(planning, collection, id), champs) }];
}

/**
 * One task record with the given fields replaced.
 * @type {(planning: Planning, id: string, champs: Record<string, unknown>) => Changement[]}
 */
export const modifierTache = modificateur("taches");

/**
 * One project record with the given fields replaced.
 * @type {(planning: Planning, id: string, champs: Record<string, unknown>) => Changement[]}
 */
export const modifierProjet = modificateur("projets");

/**
 * One project-field record with the given fields replaced.
 * @type {(planning: Planning, id: string, champs: Record<string, unknown>) => Changement[]}
 */
export const modifierChampProjet = modificateur("champs_projet");

/**
 * One person record with the given fields replaced.
 * @type {(planning: Planning, id: string, champs: Record<string, unknown>) => Changement[]}
 */
export const modifierPersonne = modificateur("personnes");

/**
 * Whether two placements name the same cell: same type and same start.
 * @param {Placement | null} a
 * @param {Placement | null} b
 * @returns {boolean}
 */
function memePlacement(a, b) {
  if (a === null || b === null) return a === b;
  return a.type === b.type && debutPlacement(a) === debutPlacement(b);
}

/**
 * Moves a task to a person and a placement; without a person it has no
 * placement. The manual order only means something inside its cell, so it
 * is kept only when the task stays in the same cell.
 * @param {Planning} planning
 * @param {string} id task
 * @param {string | null} personne
 * @param {Placement | null | undefined} placement
 * @returns {Changement[]}
 */
export function deplacerTache(planning, id, personne, placement) {
  const tache = trouver(planning, "taches", id);
  const nouveau = personne === null ? null : (placement ?? null);
  const memeCase = personne === tache.personne && memePlacement(nouveau, tache.placement);
  return [{ collection: "taches", id, apres: remplacer(tache, { personne, placement: nouveau, ordre: memeCase ? tache.ordre : null }) }];
}

/**
 * Drops a task into a cell at the position it holds in `ordreCase`, the
 * identifiers of the cell in the wanted order (the dropped task included):
 * the cell is renumbered 0, 1, 2 … and only the tasks whose state changes get
 * a record.
 * @param {Planning} planning
 * @param {string} id dropped task
 * @param {string | null} personne
 * @param {Placement | null | undefined} placement
 * @param {string[]} ordreCase
 * @returns {Changement[]}
 */
export function deposerDansCase(planning, id, personne, placement, ordreCase) {
  trouver(planning, "taches", id);
  /** @type {Changement[]} */
  const changements = [];
  ordreCase.forEach((tid, ordre) => {
    const tache = trouver(planning, "taches", tid);
    if (tid === id) {
      const apres = remplacer(tache, { personne, placement: personne === null ? null : (placement ?? null), ordre });
      if (JSON.stringify(apres) !== JSON.stringify(tache)) changements.push({ collection: "taches", id, apres });
    } else if (tache.ordre !== ordre) {
      changements.push({ collection: "taches", id: tid, apres: remplacer(tache, { ordre }) });
    }
  });
  return changements;
}

/**
 * A new status, dated today; nothing when the status is the same.
 * @param {Planning} planning
 * @param {string} id task
 * @param {string} statut
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {Changement[]}
 */
export function changerStatut(planning, id, statut, jour) {
  const tache = trouver(planning, "taches", id);
  if (tache.statut === statut) return [];
  return [{ collection: "taches", id, apres: remplacer(tache, { statut, statut_depuis: jour }) }];
}

/**
 * Makes task `id` depend on task `dep`, refusing a link to itself, a link
 * already there, and a link that would close a loop.
 * @param {Planning} planning
 * @param {string} id
 * @param {string} dep
 * @returns {Changement[]}
 */
export function ajouterDependance(planning, id, dep) {
  const tache = trouver(planning, "taches", id);
  const autre = trouver(planning, "taches", dep);
  if (dep === id) throw new Error(t("hist.dependSoi"));
  if (tache.dependances.includes(dep)) throw new Error(t("hist.dependDeja", { a: tache.titre, b: autre.titre }));
  if (dependDe(planning, dep, id)) throw new Error(t("hist.dependBoucle", { a: autre.titre, b: tache.titre }));
  return [{ collection: "taches", id, apres: remplacer(tache, { dependances: [...tache.dependances, dep] }) }];
}

/**
 * Task `id` without the dependency `dep` (a no-op record when it had none).
 * @param {Planning} planning
 * @param {string} id
 * @param {string} dep
 * @returns {Changement[]}
 */
export function retirerDependance(planning, id, dep) {
  const tache = trouver(planning, "taches", id);
  return [{ collection: "taches", id, apres: remplacer(tache, { dependances: tache.dependances.filter((d) => d !== dep) }) }];
}

/**
 * Deletes a task together with the links of the tasks that depend on it, so
 * that one undo restores both.
 * @param {Planning} planning
 * @param {string} id
 * @returns {Changement[]}
 */
export function supprimerTache(planning, id) {
  trouver(planning, "taches", id);
  /** @type {Changement[]} */
  const changements = planning.taches
    .filter((x) => x.dependances.includes(id))
    .map((x) => ({ collection: "taches", id: x.id, apres: remplacer(x, { dependances: x.dependances.filter((/** @type {string} */ d) => d !== id) }) }));
  changements.push({ collection: "taches", id, apres: null });
  return changements;
}

/**
 * The title of part i of n: the base, cut with "…" when the suffix would take
 * the title past 200 characters.
 * @param {string} base
 * @param {number} i
 * @param {number} n
 * @returns {string}
 */
function titreDePart(base, i, n) {
  const suffixe = ` (${i}/${n})`;
  const caracteres = Array.from(base);
  const place = TITRE_MAX - suffixe.length;
  if (caracteres.length <= place) return base + suffixe;
  return caracteres.slice(0, place - 1).join("").replace(/\s+$/u, "") + "…" + suffixe;
}

/**
 * Durations of n parts in half hours shared out evenly, the remainder going
 * to the first parts; null parts for a task without duration.
 * @param {number | null} duree
 * @param {number} n
 * @returns {Array<number | null>}
 */
function dureesDeParts(duree, n) {
  if (duree === null) return Array(n).fill(null);
  const demiHeures = Math.round(duree * 2);
  if (demiHeures < n) throw new Error(t("hist.decoupageCourt", { n }));
  const part = Math.floor(demiHeures / n);
  const reste = demiHeures % n;
  return Array.from({ length: n }, (_, i) => (part + (i < reste ? 1 : 0)) / 2);
}

/**
 * Splits a task into n parts in the same cell: the task itself becomes part
 * 1 (keeping its links and order), and n − 1 new tasks without links or
 * order are appended.
 * @param {Planning} planning
 * @param {string} id
 * @param {number} n whole number from 2 to 10
 * @returns {Changement[]}
 */
export function decouperTache(planning, id, n) {
  const tache = trouver(planning, "taches", id);
  if (!Number.isInteger(n) || n < PARTS_MIN || n > PARTS_MAX) throw new Error(t("hist.decoupageParts"));
  const base = tache.titre.replace(NUMERO_DE_PART, "");
  const durees = dureesDeParts(tache.duree_h, n);
  /** @type {Changement[]} */
  const changements = [{ collection: "taches", id, apres: remplacer(tache, { titre: titreDePart(base, 1, n), duree_h: durees[0] }) }];
  for (let i = 2; i <= n; i++) {
    const part = remplacer(tache, { titre: titreDePart(base, i, n), duree_h: durees[i - 1], ordre: null, dependances: [] });
    part.id = nouvelIdentifiant("tache");
    changements.push({ collection: "taches", id: part.id, apres: part });
  }
  return changements;
}

/**
 * Splits a task as `decouperTache` does, then spreads the parts over the
 * person's working days that follow the task's day, one part a day: the
 * first part stays where it is, the others go to the next days on which the
 * person has working time (days off, holidays and absences skipped).
 * @param {any} planning
 * @param {string} id
 * @param {number} n
 * @returns {Changement[]}
 */
export function decouperSurJours(planning, id, n) {
  const tache = trouver(planning, "taches", id);
  const personne = planning.personnes.find((/** @type {any} */ p) => p.id === tache.personne);
  if (personne === undefined || tache.placement?.type !== "jour") throw new Error(t("hist.repartirSansJour"));
  const changements = decouperTache(planning, id, n);
  const jours = joursTravaillesApres(planning, personne, tache.placement.date, n - 1);
  if (jours.length < n - 1) throw new Error(t("hist.repartirSansJours", { nom: personne.nom }));
  return changements.map((changement, i) =>
    i === 0 ? changement : { ...changement, apres: { ...changement.apres, placement: placementJour(jours[i - 1]) } },
  );
}

/**
 * A copy of a task beside it: a new identifier, and the same project,
 * person, placement, manual order, duration, deadline, priority, labels and
 * description. Its status starts afresh, and it depends on nothing: the
 * copy is new work, not the history of the task.
 * @param {any} planning
 * @param {string} id
 * @returns {Changement[]} the one record creating the copy
 */
export function dupliquerTache(planning, id) {
  const copie = remplacer(trouver(planning, "taches", id), { statut: "a_faire", statut_depuis: null, dependances: [] });
  copie.id = nouvelIdentifiant("tache");
  return [{ collection: "taches", id: copie.id, apres: copie }];
}

/**
 * Creates a new object (task, person, project, project field or meeting).
 * @param {string} collection
 * @param {any} objet
 * @returns {Changement[]}
 */
export function creerObjet(collection, objet) {
  return [{ collection, id: objet.id, apres: copieJson(objet) }];
}

/**
 * A project's value for a project field set to a text, or removed by an
 * empty text.
 * @param {Planning} planning
 * @param {string} id project
 * @param {string} champ project-field identifier
 * @param {string} valeur
 * @returns {Changement[]}
 */
export function valeurChampProjet(planning, id, champ, valeur) {
  const champs = copieJson(trouver(planning, "projets", id).champs);
  if (valeur === "") delete champs[champ];
  else champs[champ] = valeur;
  return modifierProjet(planning, id, { champs });
}

/**
 * Makes field `id` the one shown at the start of the row (null: none), with
 * one record per field whose flag changes.
 * @param {Planning} planning
 * @param {string | null} id
 * @returns {Changement[]}
 */
export function champEnTete(planning, id) {
  if (id !== null) trouver(planning, "champs_projet", id);
  return planning.champs_projet
    .filter((c) => c.entete !== (c.id === id))
    .map((c) => ({ collection: "champs_projet", id: c.id, apres: remplacer(c, { entete: c.id === id }) }));
}

/**
 * Moves a project field one place up (−1) or down (+1); nothing when it is
 * missing or already at that end of the list.
 * @param {Planning} planning
 * @param {string} id
 * @param {number} sens
 * @returns {Changement[]}
 */
export function deplacerChampProjet(planning, id, sens) {
  const i = planning.champs_projet.findIndex((c) => c.id === id);
  const j = i + sens;
  if (i < 0 || j < 0 || j >= planning.champs_projet.length) return [];
  return [{ collection: "champs_projet", id, apres: copieJson(planning.champs_projet[i]), position: j }];
}

/**
 * The settings with the given top-level values replaced; `equipe` and
 * `alertes` are merged key by key, so a partial team or alert record changes
 * only what it names.
 * @param {Planning} planning
 * @param {Record<string, any>} modifs
 * @returns {Changement[]}
 */
export function modifierReglages(planning, modifs) {
  const reglages = copieJson(planning.reglages);
  for (const [cle, valeur] of Object.entries(modifs)) {
    const fusion = (cle === "equipe" || cle === "alertes") && typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);
    reglages[cle] = fusion ? remplacer(reglages[cle], valeur) : copieJson(valeur);
  }
  return [{ collection: "planning", id: "reglages", apres: reglages }];
}

/**
 * The planning's new name (already cleaned by the caller).
 * @param {string} nom
 * @returns {Changement[]}
 */
export function renommerPlanning(nom) {
  return [{ collection: "planning", id: "nom", apres: nom }];
}
