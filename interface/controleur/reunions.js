// The meeting commands of the changes tab: closing a meeting as a snapshot,
// choosing the meeting changes are counted from, reviewing a past meeting
// read-only and coming back, deleting a meeting.
import { t } from "../i18n/i18n.js";
import { cloture, planningDeReunion, suppressionReunion } from "../noyau/reunions.js";
import { ONGLETS } from "../rendu/panneau.js";
import { jourDe, message } from "./afficheur.js";
import { executer } from "./executer.js";
import { montrer, sansFiche } from "./ecrans.js";
import { finirRevue } from "./navigation.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

/** @param {number} n */
const deuxChiffres = (n) => String(n).padStart(2, "0");

/**
 * @param {Controleur} c
 * @param {string} id
 * @returns {import("../noyau/types.js").Reunion | undefined}
 */
const reunionDe = (c, id) => c.planning.reunions.find((r) => r.id === id);

/**
 * Closes today's meeting: a snapshot of every task, named after the day
 * (with the time when that name is taken), from which changes are counted.
 * @param {Controleur} c
 */
export function cloreReunion(c) {
  const instant = c.maintenant();
  const heure = `${deuxChiffres(instant.getHours())}:${deuxChiffres(instant.getMinutes())}`;
  const { reunion, libelle, changements } = cloture(c.planning, jourDe(c), heure);
  if (!executer(c, libelle, changements)) return;
  Object.assign(c.etat, { reunionRef: null, onglet: "changements" }, montrer(ONGLETS));
  message(c, String(t("app.reunionEnregistree", { nom: reunion.nom, n: reunion.taches.length })));
}

/**
 * Shows the planning as it was at a past meeting, read-only.
 * @param {Controleur} c
 * @param {string} id
 */
export function revoirReunion(c, id) {
  const reunion = reunionDe(c, id);
  if (reunion === undefined) return;
  c.gestes?.annuler();
  c.revue = { reunion, planning: planningDeReunion(c.planning, reunion) };
  Object.assign(c.etat, { ecran: sansFiche(c.etat.ecran), edition: null, evidence: null });
}

/**
 * Ends the review of a past meeting.
 * @param {Controleur} c
 */
export function revenirPlanning(c) {
  if (c.revue !== null) finirRevue(c);
}

/**
 * The meeting changes are counted from.
 * @param {Controleur} c
 * @param {string} id
 */
function comparer(c, id) {
  if (reunionDe(c, id) !== undefined) c.etat.reunionRef = id;
}

/**
 * Deletes a meeting; the reference falls back on the most recent one.
 * @param {Controleur} c
 * @param {string} id
 */
export function supprimerReunion(c, id) {
  const reunion = reunionDe(c, id);
  const suppression = suppressionReunion(c.planning, id);
  if (reunion === undefined || suppression === null) return;
  const nom = reunion.nom;
  if (!executer(c, suppression.libelle, suppression.changements)) return;
  if (c.etat.reunionRef === id) c.etat.reunionRef = null;
  message(c, String(t("app.reunionSupprimee", { nom })));
}

/** @type {Record<string, Commande>} */
export const COMMANDES_REUNIONS = {
  "clore-reunion": cloreReunion,
  "comparer-reunion": comparer,
  "revoir-reunion": revoirReunion,
  "revenir-planning": revenirPlanning,
  "supprimer-reunion": supprimerReunion,
};

/** @type {Record<string, Commande>} */
export const CHOIX_REUNIONS = {
  "reunion.ref": comparer,
};
