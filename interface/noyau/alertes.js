// Alerts: what needs attention in a planning, computed again at every display
// from the planning, today and, in calculated mode, the calculation. Alerts
// only signal; nothing here changes a task, and nothing of them is stored.
//
// A display asks for every alert of the largest planning, so each question
// costs at most a few lookups per task: dependencies and tasks are found by
// identifier through indexes kept per list, people through a map built once
// per call, the deadline's working-day count stops at its threshold, and the
// overloads read one table of hours per person and day built in a single pass
// over the tasks (`operationsDeCharge`).
import { t, nombre } from "../i18n/i18n.js";
import { ajouterJours, ecartJours, indisponibilite, joursDe, joursOuvresEntre, jourSemaine } from "./calendrier.js";
import { operationsDeCharge, semaineDe } from "./charge.js";
import { chercheur, debutPlacement, dependancesNonTenues } from "./dependances.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Tache} Tache
 * @typedef {import("./types.js").Personne} Personne
 */

/**
 * The alert kinds. Two of them, `SANS_DUREE` and `SANS_ECHEANCE`, are discreet
 * markers (`info` true): shown in the task sheet only, never counted.
 */
export const CODES = Object.freeze({
  ECHEANCE_DEPASSEE: "ECHEANCE_DEPASSEE",
  APRES_ECHEANCE: "APRES_ECHEANCE",
  SURCHARGE_JOUR: "SURCHARGE_JOUR",
  SURCHARGE_SEMAINE: "SURCHARGE_SEMAINE",
  NON_AFFECTEE_PROCHE: "NON_AFFECTEE_PROCHE",
  SANS_DUREE: "SANS_DUREE",
  SANS_ECHEANCE: "SANS_ECHEANCE",
  INDISPONIBLE: "INDISPONIBLE",
  BLOQUEE: "BLOQUEE",
  DEPENDANCE: "DEPENDANCE",
  FIN_APRES_ECHEANCE: "FIN_APRES_ECHEANCE",
  HORS_HORIZON: "HORS_HORIZON",
});

/** Days over which overloads are looked for when the caller names no period. */
const JOURS_SURCHARGE = 28;

/**
 * An alert record; which fields are present depends on its code.
 * @typedef {{
 *   code: string,
 *   info?: true,
 *   tache?: string,
 *   personne?: string,
 *   date?: string,
 *   debut?: string,
 *   echeance?: string,
 *   depuis?: string,
 *   jours?: number,
 *   dep?: string,
 *   motif?: string,
 *   nom?: string | null,
 *   heures?: number,
 *   capacite?: number,
 *   fin?: string,
 * }} Alerte
 * @typedef {import("./calcul.js").Calcul} Calcul
 * @typedef {{ debut?: string, nbJours?: number, calcul?: Calcul | null }} OptionsAlertes
 */

// ---------------------------------------------------------------------------
// Alerts of one task

/**
 * The alerts of one task, in their fixed order. In calculated mode the alerts
 * that the calculation makes moot are left out: it skips unavailable days,
 * starts a task after its placed dependencies and never leaves it before its
 * placement, so only the dates, the status and the unscheduled dependencies
 * still need saying.
 * @param {Planning} planning
 * @param {Tache} tache
 * @param {string} jour
 * @param {(id: string) => Personne | undefined} personneDe
 * @param {boolean} calcule
 * @returns {Alerte[]}
 */
function alertesDeTache(planning, tache, jour, personneDe, calcule) {
  /** @type {Alerte[]} */
  const alertes = [];
  if (tache.statut === "fait") return alertes;
  const id = tache.id;
  const echeance = tache.echeance;
  const debut = debutPlacement(tache.placement);

  if (echeance !== null && echeance < jour) alertes.push({ code: CODES.ECHEANCE_DEPASSEE, tache: id, echeance });

  if (tache.statut === "bloque" && tache.statut_depuis !== null) {
    const jours = ecartJours(tache.statut_depuis, jour);
    if (jours > planning.reglages.alertes.bloquee_jours) {
      alertes.push({ code: CODES.BLOQUEE, tache: id, depuis: tache.statut_depuis, jours });
    }
  }

  // A week placement starts on the week's first day: the task is late only
  // when the whole week lies after its deadline.
  if (!calcule && echeance !== null && debut !== null && debut > echeance) {
    alertes.push({ code: CODES.APRES_ECHEANCE, tache: id, echeance });
  }

  for (const { dep, motif } of dependancesNonTenues(planning, tache)) {
    if (calcule && motif === "avant") continue;
    alertes.push({ code: CODES.DEPENDANCE, tache: id, dep, motif });
  }

  if (!calcule && tache.placement?.type === "jour" && tache.personne !== null) {
    const personne = personneDe(tache.personne);
    const indispo = personne === undefined ? null : indisponibilite(planning, personne, tache.placement.date);
    // A half day still leaves time for the task; the load gauge tells the rest.
    if (indispo !== null && !indispo.partielle) {
      alertes.push({
        code: CODES.INDISPONIBLE,
        tache: id,
        personne: tache.personne,
        date: tache.placement.date,
        motif: indispo.type,
        nom: indispo.type === "ferie" ? indispo.nom : null,
      });
    }
  }

  if (debut === null && echeance !== null && echeance >= jour) {
    const seuil = planning.reglages.alertes.seuil_echeance_jours;
    if (joursOuvresEntre(planning, jour, echeance, seuil) <= seuil) {
      alertes.push({ code: CODES.NON_AFFECTEE_PROCHE, tache: id, echeance });
    }
  }

  if (tache.duree_h === null) alertes.push({ code: CODES.SANS_DUREE, info: true, tache: id });
  if (echeance === null) alertes.push({ code: CODES.SANS_ECHEANCE, info: true, tache: id });
  return alertes;
}

/**
 * A lookup of the planning's people by identifier, built once per call.
 * @param {Planning} planning
 * @returns {(id: string) => Personne | undefined}
 */
function annuaire(planning) {
  /** @type {Map<string, Personne>} */
  const parId = new Map();
  for (const p of planning.personnes) parId.set(p.id, p);
  return (id) => parId.get(id);
}

/**
 * The alerts of one task in Post-it mode: deadline passed, blocked too long,
 * placed after its deadline, unmet dependencies (in the order of its
 * `dependances`), placed on a day its person does not work, unplanned with a
 * deadline close, then the two discreet markers. A done task has none.
 * @param {Planning} planning
 * @param {Tache} tache a task of the planning
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {Alerte[]}
 */
export function alertesTache(planning, tache, jour) {
  return alertesDeTache(planning, tache, jour, annuaire(planning), false);
}

// ---------------------------------------------------------------------------
// Overloads and calculated mode

/**
 * The Post-it overloads of the people who are not archived, in planning
 * order: for each, the overloaded days of the period, then the overloaded
 * weeks that hold those days (each measured whole, even where it reaches
 * outside the period). Days and weeks without capacity are left to the
 * tasks' own unavailability alerts.
 * @param {Planning} planning
 * @param {string} premier first day of the period
 * @param {number} n number of days of the period
 * @returns {Alerte[]}
 */
export function alertesSurcharge(planning, premier, n) {
  const jours = joursDe(premier, n);
  const semaines = [...new Set(jours.map((d) => semaineDe(planning, d)))];
  const charge = operationsDeCharge(planning);
  /** @type {Alerte[]} */
  const alertes = [];
  for (const p of planning.personnes) {
    if (p.archivee) continue;
    for (const date of jours) {
      const b = charge.jour(p.id, date);
      if (b.surcharge && b.capacite > 0) {
        alertes.push({ code: CODES.SURCHARGE_JOUR, personne: p.id, date, heures: b.heures, capacite: b.capacite });
      }
    }
    for (const debut of semaines) {
      const b = charge.semaine(p.id, debut);
      if (b.surcharge && b.capacite > 0) {
        alertes.push({ code: CODES.SURCHARGE_SEMAINE, personne: p.id, debut, heures: b.heures, capacite: b.capacite });
      }
    }
  }
  return alertes;
}

/**
 * The calculated-mode alerts, in planning order: an open task that found no
 * free time within the horizon, or else whose calculated end is after its
 * deadline.
 * @param {Planning} planning
 * @param {Calcul} calcul the calculation of this planning
 * @returns {Alerte[]}
 */
export function alertesCalcul(planning, calcul) {
  /** @type {Alerte[]} */
  const alertes = [];
  for (const tache of planning.taches) {
    if (tache.statut === "fait") continue;
    const r = calcul.taches.get(tache.id);
    if (r === undefined) continue;
    if (r.horsHorizon) alertes.push({ code: CODES.HORS_HORIZON, tache: tache.id });
    else if (tache.echeance !== null && r.fin > tache.echeance) {
      alertes.push({ code: CODES.FIN_APRES_ECHEANCE, tache: tache.id, fin: r.fin, echeance: tache.echeance });
    }
  }
  return alertes;
}

/**
 * Every alert of the planning: the alerts of each task in planning order,
 * then, in Post-it mode, the overloads of the period; in calculated mode,
 * without what the calculation makes moot, then the calculation's alerts.
 * @param {Planning} planning
 * @param {string} jour today, "AAAA-MM-JJ"
 * @param {OptionsAlertes} [options] `debut`: first day of the overload period
 *   (default: the start of the week of today); `nbJours`: its length (28);
 *   `calcul`: the calculation, for the calculated mode (none: Post-it mode)
 * @returns {Alerte[]}
 */
export function toutesLesAlertes(planning, jour, options = {}) {
  const calcul = options.calcul ?? null;
  const personneDe = annuaire(planning);
  /** @type {Alerte[]} */
  const alertes = [];
  for (const tache of planning.taches) {
    for (const a of alertesDeTache(planning, tache, jour, personneDe, calcul !== null)) alertes.push(a);
  }
  const suite =
    calcul !== null
      ? alertesCalcul(planning, calcul)
      : alertesSurcharge(planning, options.debut ?? semaineDe(planning, jour), options.nbJours ?? JOURS_SURCHARGE);
  for (const a of suite) alertes.push(a);
  return alertes;
}

// ---------------------------------------------------------------------------
// Texts

/**
 * @param {string} date
 * @returns {string} "JJ/MM"
 */
function dateCourte(date) {
  return date.slice(8, 10) + "/" + date.slice(5, 7);
}

/**
 * @param {string} date
 * @returns {string} the short weekday name and the day without leading zero ("lun. 8")
 */
function texteDuJour(date) {
  const noms = /** @type {string[]} */ (t("date.jours"));
  return noms[jourSemaine(date) - 1] + " " + Number(date.slice(8, 10));
}

/**
 * @param {number} h
 * @returns {string} "7,5 h" / "7.5 h"
 */
function texteHeures(h) {
  return nombre(h) + " h";
}

/**
 * @param {Planning} planning
 * @param {string | undefined} id
 * @returns {string} the person's first name, the name up to its first space; "?" when missing
 */
function prenomDe(planning, id) {
  const p = planning.personnes.find((x) => x.id === id);
  if (p === undefined) return "?";
  const espace = p.nom.indexOf(" ");
  return espace === -1 ? p.nom : p.nom.slice(0, espace);
}

/**
 * The localisation key and parameters of an alert, or null for a code (or a
 * motif) that has no text.
 * @param {Planning} planning
 * @param {Alerte} a
 * @returns {[string, Record<string, string>] | null}
 */
function libelle(planning, a) {
  switch (a.code) {
    case CODES.ECHEANCE_DEPASSEE:
      return ["alerte.echeanceDepassee", { d: dateCourte(/** @type {string} */ (a.echeance)) }];
    case CODES.APRES_ECHEANCE:
      return ["alerte.apresEcheance", { d: dateCourte(/** @type {string} */ (a.echeance)) }];
    case CODES.INDISPONIBLE:
      if (a.motif !== "absence" && a.motif !== "ferie" && a.motif !== "repos") return null;
      return ["alerte.indispo." + a.motif, { nom: prenomDe(planning, a.personne), d: texteDuJour(/** @type {string} */ (a.date)) }];
    case CODES.NON_AFFECTEE_PROCHE:
      return ["alerte.nonPlanifieeProche", { d: dateCourte(/** @type {string} */ (a.echeance)) }];
    case CODES.SURCHARGE_JOUR:
      return [
        "alerte.surchargeJour",
        {
          nom: prenomDe(planning, a.personne),
          d: texteDuJour(/** @type {string} */ (a.date)),
          h: texteHeures(/** @type {number} */ (a.heures)),
          cap: texteHeures(/** @type {number} */ (a.capacite)),
        },
      ];
    case CODES.SURCHARGE_SEMAINE: {
      const debut = /** @type {string} */ (a.debut);
      return [
        "alerte.surchargeSemaine",
        {
          nom: prenomDe(planning, a.personne),
          de: dateCourte(debut),
          a: dateCourte(ajouterJours(debut, 6)),
          h: texteHeures(/** @type {number} */ (a.heures)),
          cap: texteHeures(/** @type {number} */ (a.capacite)),
        },
      ];
    }
    case CODES.DEPENDANCE: {
      const cle = a.motif === "avant" ? "alerte.dependanceAvant" : a.motif === "non_planifiee" ? "alerte.dependanceNonPlanifiee" : null;
      if (cle === null) return null;
      const dep = /** @type {any} */ (chercheur(planning.taches)(/** @type {string} */ (a.dep)));
      return [cle, { titre: dep?.titre ?? "?" }];
    }
    case CODES.FIN_APRES_ECHEANCE:
      return [
        "alerte.finApresEcheance",
        { fin: texteDuJour(/** @type {string} */ (a.fin)), d: dateCourte(/** @type {string} */ (a.echeance)) },
      ];
    case CODES.HORS_HORIZON:
      return ["alerte.horsHorizon", {}];
    case CODES.BLOQUEE:
      return ["alerte.bloquee", { n: nombre(/** @type {number} */ (a.jours)), d: dateCourte(/** @type {string} */ (a.depuis)) }];
    case CODES.SANS_DUREE:
      return ["alerte.sansDuree", {}];
    case CODES.SANS_ECHEANCE:
      return ["alerte.sansEcheance", {}];
    default:
      return null;
  }
}

/**
 * The text of an alert in the current language, for the screen and the HTML
 * export; the code itself for an alert that has no text.
 * @param {Planning} planning the planning the alert was raised from
 * @param {Alerte} alerte
 * @returns {string}
 */
export function texteAlerte(planning, alerte) {
  const l = libelle(planning, alerte);
  return l === null ? alerte.code : String(t(l[0], l[1]));
}
