// The drag gestures wired to the board: which targets light up, what a drop
// does to the planning, what a simple click on a post-it opens, Escape
// putting down a drag or a post-it in hand, and the keys that place it.
import { t } from "../i18n/i18n.js";
import { actionDeDepot, cibleAcceptee } from "../interactions/depot.js";
import { installerGlisser, postitDe } from "../interactions/glisser.js";
import { dateLongue, numeroSemaine } from "../rendu/textes.js";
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
 * Where a target is, as the message line says it: the row's person or
 * project, then the day, the week or the list.
 * @param {Controleur} c
 * @param {Cible} cible
 * @returns {string}
 */
export function texteCible(c, cible) {
  const ligne = cible.ligne ?? null;
  const nom = ligne === null ? undefined : (c.ctx?.personnes.get(ligne)?.nom ?? c.ctx?.projets.get(ligne)?.nom);
  const semaine = () => String(t("grille.semaine", { n: numeroSemaine(/** @type {string} */ (cible.debut)) }));
  /** @type {Record<string, () => string>} */
  const lieux = {
    jour: () => dateLongue(/** @type {string} */ (cible.date)),
    bande: () => `${t("grille.dansSemaine")} · ${semaine()}`,
    semaine,
  };
  const lieu = Object.hasOwn(lieux, cible.cible) ? lieux[cible.cible]() : String(t("grille.aPlanifier"));
  return nom === undefined ? lieu : `${nom} · ${lieu}`;
}

/**
 * Aims the post-it in hand at the next target in a direction, and says where.
 * @param {Controleur} c
 * @param {string} direction
 * @returns {boolean} false when nothing is in hand or nothing lies that way
 */
export function viserAuClavier(c, direction) {
  const cible = c.gestes?.viser(direction) ?? null;
  if (cible === null) return false;
  message(c, texteCible(c, cible));
  return true;
}

/**
 * Places the post-it in hand on the target aimed at and focused, then gives
 * the focus to the post-it at its new place.
 * @param {Controleur} c
 * @param {Element | null} focus the element the key was typed on
 * @returns {boolean} false when that element is not the aimed target
 */
export function poserAuClavier(c, focus) {
  const id = c.gestes?.idEnMain ?? null;
  if (c.gestes === null || id === null || !c.gestes.poser(focus)) return false;
  focaliserPostit(c, id);
  return true;
}

/**
 * Gives the focus to a task's post-it on the board, where it is drawn.
 * @param {Controleur} c
 * @param {string} id
 */
export function focaliserPostit(c, id) {
  postitDe(c.page.plateau, id)?.focus();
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
