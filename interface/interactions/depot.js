// What a drop means: where a task goes when its post-it is dropped on a cell,
// a to-plan list or a Kanban column; which targets can receive it; what a
// double-click on a cell gives a new task; and the manual order of a cell
// after a drop at a position. Everything here only describes a result: the
// controller carries it out through the history, as one undoable step.
//
// The rules do not depend on the mode: in the calculated mode the same stored
// fields change (person, placement, order) and the calculation lays the
// task's hours from its new placement.
import { aTraduire, t } from "../i18n/i18n.js";
import { STATUTS } from "../noyau/modele.js";
import { debutSemaine, indisponibilite } from "../noyau/calendrier.js";
import { changerStatut, deplacerTache, deposerDansCase } from "../noyau/operations.js";
import { dateLongue, numeroSemaine, prenom } from "../rendu/textes.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Placement} Placement
 */

/**
 * A drop target read from the element under the pointer.
 * @typedef {object} Cible
 * @property {Element | null} [noeud] the target element
 * @property {string} cible "jour", "bande", "semaine", "afaire", "panneau" or "kanban"
 * @property {string | null} [ligne] row key: a person, or a project in the Project view
 * @property {string | null} [date] day of a day cell
 * @property {string | null} [debut] week start of a band or a week cell
 * @property {string | null} [statut] status of a Kanban column
 * @property {string[]} [ids] the post-its inside the target, in displayed order
 * @property {string | null} [avant] the post-it before which the task is dropped; null at the end
 *
 * @typedef {{ personne: string | null, placement: Placement | null } | { refus: string } | { inchange: true }} ResultatDepot
 * @typedef {{ projet: string, personne: string | null, placement: Placement | null } | { refus: string }} NouvelleTache
 * @typedef {{ vue: string, echelle: string }} Vue
 *
 * What the controller does for a drop: nothing but display again, show a
 * message, or execute one undoable step and then show its confirmation.
 * @typedef {{ message?: string } | { libelle: import("../i18n/i18n.js").ATraduire, changements: import("../noyau/historique.js").Changement[], confirmation: string }} ActionDepot
 */

const ORDONNABLES = new Set(["jour", "bande", "afaire", "panneau"]);

/**
 * @param {Placement | null} a
 * @param {Placement | null} b
 * @returns {boolean} both none, or the same type on the same day or week start
 */
function memePlacement(a, b) {
  if (a === null || b === null) return a === b;
  if (a.type === "jour") return b.type === "jour" && a.date === b.date;
  return b.type === "semaine" && a.debut === b.debut;
}

/**
 * The placement a task takes in a cell. A week cell of the week scale keeps
 * the task's day when that day is in the cell's week, so that moving a
 * post-it to another person's cell of the same week does not lose its day.
 * @param {Planning} planning
 * @param {Tache} tache
 * @param {Cible} cible
 * @param {string} echelle
 * @returns {Placement}
 */
function placementDeCase(planning, tache, cible, echelle) {
  if (cible.cible === "jour") return { type: "jour", date: /** @type {string} */ (cible.date) };
  const debut = /** @type {string} */ (cible.debut);
  const p = tache.placement;
  if (
    cible.cible === "semaine" &&
    echelle === "semaine" &&
    p?.type === "jour" &&
    debutSemaine(p.date, planning.reglages.premier_jour_semaine) === debut
  ) {
    return { type: "jour", date: p.date };
  }
  return { type: "semaine", debut };
}

/**
 * What would become of a task dropped on a target (a Kanban column aside).
 * @param {Planning} planning
 * @param {Tache} tache
 * @param {Cible | null | undefined} cible
 * @param {Vue} vue
 * @returns {ResultatDepot}
 */
export function calculerDepot(planning, tache, cible, { vue, echelle }) {
  if (!cible) return { refus: t("depot.pasDeCase") };
  /** @type {{ personne: string | null, placement: Placement | null }} */
  let resultat;
  if (cible.cible === "panneau") {
    resultat = { personne: tache.personne, placement: null };
  } else if (vue === "projet") {
    // A drop never changes a task's project: in this view it only changes the date.
    if (cible.ligne !== tache.projet) return { refus: t("depot.ligneProjet") };
    if (cible.cible === "afaire") resultat = { personne: tache.personne, placement: null };
    else if (tache.personne === null) return { refus: t("depot.sansPersonne") };
    else resultat = { personne: tache.personne, placement: placementDeCase(planning, tache, cible, echelle) };
  } else {
    if (cible.cible === "afaire") return { refus: t("depot.inconnue") };
    resultat = { personne: cible.ligne ?? null, placement: placementDeCase(planning, tache, cible, echelle) };
  }
  if (resultat.personne === tache.personne && memePlacement(resultat.placement, tache.placement)) return { inchange: true };
  return resultat;
}

/**
 * Whether a target can receive this post-it, to light up only useful targets
 * while dragging.
 * @param {Tache} tache
 * @param {Cible | null | undefined} cible
 * @param {string} vue
 * @returns {boolean}
 */
export function cibleAcceptee(tache, cible, vue) {
  if (!cible) return false;
  // Nothing but a status change is ever dropped in the Kanban view.
  if (vue === "kanban" || cible.cible === "kanban") {
    return vue === "kanban" && cible.cible === "kanban" && cible.statut !== tache.statut;
  }
  if (cible.cible === "panneau") return true;
  if (vue === "projet") return cible.ligne === tache.projet && (cible.cible === "afaire" || tache.personne !== null);
  return cible.cible !== "afaire";
}

/**
 * What a double-click on a target gives a new task.
 * @param {Planning} planning
 * @param {Cible | null | undefined} cible
 * @param {Vue & { projetParDefaut: string }} options
 * @returns {NouvelleTache}
 */
export function nouvelleTacheSur(planning, cible, { vue, projetParDefaut }) {
  if (!cible || cible.cible === "panneau") return { projet: projetParDefaut, personne: null, placement: null };
  if (vue === "projet") {
    // Without a person a task cannot have a date: it goes to its project's to-plan list.
    if (!planning.projets.some((j) => j.id === cible.ligne)) return { refus: t("depot.inconnue") };
    return { projet: /** @type {string} */ (cible.ligne), personne: null, placement: null };
  }
  if (cible.cible === "afaire" || !planning.personnes.some((p) => p.id === cible.ligne)) {
    return { refus: t("depot.inconnue") };
  }
  /** @type {Placement} */
  const placement =
    cible.cible === "jour" ? { type: "jour", date: /** @type {string} */ (cible.date) } : { type: "semaine", debut: /** @type {string} */ (cible.debut) };
  return { projet: projetParDefaut, personne: /** @type {string} */ (cible.ligne), placement };
}

/**
 * The identifiers of a cell after dropping `id` just before `avant`, or at
 * the end when `avant` is absent, not in the cell, or `id` itself.
 * @param {readonly string[]} ids
 * @param {string} id
 * @param {string | null} [avant]
 * @returns {string[]}
 */
export function nouvelOrdre(ids, id, avant) {
  const reste = ids.filter((x) => x !== id);
  const position = avant === null || avant === undefined ? -1 : reste.indexOf(avant);
  reste.splice(position < 0 ? reste.length : position, 0, id);
  return reste;
}

/**
 * Whether the manual order can be chosen in a target: not in a week cell of
 * the week scale (ordered by day) nor in a Kanban column (by priority).
 * @param {Cible | null | undefined} cible
 * @returns {boolean}
 */
export function caseOrdonnable(cible) {
  return !!cible && ORDONNABLES.has(cible.cible);
}

/**
 * The message saying where a task went after a drop.
 * @param {Planning} planning
 * @param {Tache} tache the task as it was
 * @param {string | null} personne its person after the drop
 * @param {Placement | null} placement its placement after the drop
 * @returns {string}
 */
export function messageNouvellePlace(planning, tache, personne, placement) {
  const titre = tache.titre;
  const qui = personne === null ? undefined : planning.personnes.find((p) => p.id === personne);
  if (placement === null) {
    return qui === undefined ? t("app.aPlanifierSansPersonne", { titre }) : t("app.versSansDate", { titre, nom: prenom(qui) });
  }
  const quand = placement.type === "jour" ? dateLongue(placement.date) : t("pan.semaineN", { n: numeroSemaine(placement.debut) });
  const nom = qui === undefined ? "?" : prenom(qui);
  // A French abbreviated month already ends the sentence with its full stop.
  let texte = t("app.vers", { titre, nom, quand });
  if (!texte.endsWith(".")) texte += ".";
  if (placement.type === "jour" && qui !== undefined) {
    const indispo = indisponibilite(planning, qui, placement.date);
    if (indispo !== null && !indispo.partielle) {
      const pourquoi =
        indispo.type === "ferie"
          ? t("app.pourquoiFerie", { nom: indispo.nom })
          : t(indispo.type === "repos" ? "app.pourquoiRepos" : "app.pourquoiAbsent");
      texte += " " + t("app.indisponible", { nom, pourquoi });
    }
  }
  return texte;
}

/**
 * What dropping task `id` on a target means for the controller, in the
 * current view and scale: a status change for a Kanban column, else the
 * task's new person, placement and, in an orderable target, the cell's
 * manual order. Null when the task no longer exists.
 * @param {Planning} planning
 * @param {string} id
 * @param {Cible | null | undefined} cible
 * @param {Vue & { jour: string }} options `jour` today, the date of a status change
 * @returns {ActionDepot | null}
 */
export function actionDeDepot(planning, id, cible, { vue, echelle, jour }) {
  const tache = planning.taches.find((x) => x.id === id);
  if (tache === undefined) return null;
  const titre = tache.titre;

  if (vue === "kanban" || cible?.cible === "kanban") {
    const statut = cible?.statut;
    if (vue !== "kanban" || cible?.cible !== "kanban" || typeof statut !== "string" || !STATUTS.includes(statut)) {
      return { message: t("app.kanbanColonne") };
    }
    if (statut === tache.statut) return {};
    const s = t("statut." + statut);
    return {
      libelle: aTraduire("h.statutX", { titre, s: aTraduire("statut." + statut) }),
      changements: changerStatut(planning, id, statut, jour),
      confirmation: t("app.passeEn", { titre, s }),
    };
  }

  const resultat = calculerDepot(planning, tache, cible, { vue, echelle });
  if ("refus" in resultat) return { message: resultat.refus };
  const cellule = /** @type {Cible} */ (cible);
  const inchange = "inchange" in resultat;
  const personne = inchange ? tache.personne : resultat.personne;
  const placement = inchange ? tache.placement : resultat.placement;
  const libelle = aTraduire(placement === null ? "h.remettre" : "h.placer", { titre });

  if (caseOrdonnable(cellule) && Array.isArray(cellule.ids)) {
    const changements = deposerDansCase(planning, id, personne, placement, nouvelOrdre(cellule.ids, id, cellule.avant));
    if (changements.length === 0) return {};
    if (inchange) return { libelle: aTraduire("h.ranger", { titre }), changements, confirmation: t("app.range", { titre }) };
    return { libelle, changements, confirmation: messageNouvellePlace(planning, tache, personne, placement) };
  }
  if (inchange) return {};
  return {
    libelle,
    changements: deplacerTache(planning, id, personne, placement),
    confirmation: messageNouvellePlace(planning, tache, personne, placement),
  };
}
