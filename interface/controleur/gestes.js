// The drag gestures wired to the board: which targets light up, what a drop
// does to the planning, what a simple click on a post-it opens, and Escape
// putting down a drag or a post-it in hand.
import { t } from "../i18n/i18n.js";
import { actionDeDepot, cibleAcceptee } from "../interactions/depot.js";
import { installerGlisser } from "../interactions/glisser.js";
import { jourDe, message } from "./etat.js";
import { executer } from "./executer.js";
import { rendre } from "./affichage.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../interactions/depot.js").Cible} Cible
 */

/**
 * Applies a drop: one undoable step confirmed once carried out, or the
 * message saying why nothing moved, with the post-it shown where it was.
 * @param {Controleur} c
 * @param {string} id
 * @param {Cible} cible
 */
export function deposer(c, id, cible) {
  const action = actionDeDepot(c.planning, id, cible, { vue: c.etat.vue, echelle: c.etat.echelle, jour: jourDe(c) });
  if (action === null) return;
  if ("libelle" in action) {
    // The history's callback has displayed the planning when it changed.
    if (executer(c, action.libelle, action.changements)) message(c, action.confirmation);
    return;
  }
  if (action.message !== undefined) message(c, action.message);
  rendre(c);
}

/**
 * Opens the sheet of a task, or closes it when it is the one open.
 * @param {Controleur} c
 * @param {string} id
 */
export function selectionner(c, id) {
  const etat = c.etat;
  etat.edition = null;
  etat.decoupe = false;
  etat.selection = etat.selection === id ? null : id;
  etat.apropos = false;
  etat.exporter = null;
  if (etat.selection !== null) etat.panneauOuvert = true;
  rendre(c);
}

/**
 * Cancels a drag in progress or puts down the post-it in hand.
 * @param {Controleur} c
 * @returns {boolean} true when there was one
 */
export function annulerGeste(c) {
  if (c.gestes === null || !c.gestes.annuler()) return false;
  rendre(c);
  message(c, String(t("app.placementAnnule")));
  return true;
}

/**
 * Installs the gestures on the page, once.
 * @param {Controleur} c
 */
export function installerGestes(c) {
  c.gestes = installerGlisser({
    document: c.page.document,
    plateau: c.page.plateau,
    accepte: (id, cible) => {
      const tache = c.ctx?.taches.get(id);
      return c.revue === null && tache !== undefined && cibleAcceptee(tache, cible, c.etat.vue);
    },
    // A past meeting under review is read-only: a press only selects.
    peutGlisser: () => c.revue === null,
    surDepot: (id, cible) => deposer(c, id, cible),
    surClic: (id) => selectionner(c, id),
  });
}
