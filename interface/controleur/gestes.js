// The drag gestures wired to the board: which targets light up, what a drop
// does to the planning, what a simple click on a post-it opens, and the keys
// that aim and place a post-it in hand. Each end of a gesture is a command of
// the dispatcher.
import { t } from "../i18n/i18n.js";
import { actionDeDepot, cibleAcceptee } from "../interactions/depot.js";
import { installerGlisser } from "../interactions/glisser.js";
import { dateLongue, numeroSemaine } from "../rendu/textes.js";
import { jourDe, message } from "./afficheur.js";
import { executer } from "./executer.js";
import { envoyer, ensuite, redessiner } from "./envoi.js";
import { selectionner } from "./navigation.js";
import { focaliserPostit } from "./clavier.js";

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
  // Nothing moved: the post-it is drawn again where it was.
  redessiner(c);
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
  ensuite(c, () => focaliserPostit(c, id));
  return true;
}

/**
 * The keys while a post-it is in hand, without Ctrl: the arrows aim it at the
 * next target that way, Enter or Space on the aimed target places it.
 * @type {Record<string, import("./etat.js").ToucheControleur>}
 */
export const EN_MAIN = {
  ArrowLeft: { effet: (c) => viserAuClavier(c, "gauche"), aides: { seule: "touches.viser" } },
  ArrowRight: { effet: (c) => viserAuClavier(c, "droite"), aides: { seule: "touches.viser" } },
  ArrowUp: { effet: (c) => viserAuClavier(c, "haut"), aides: { seule: "touches.viser" } },
  ArrowDown: { effet: (c) => viserAuClavier(c, "bas"), aides: { seule: "touches.viser" } },
  Enter: { effet: (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)), aides: { seule: "touches.poser" } },
  " ": { effet: (c, e) => poserAuClavier(c, /** @type {Element | null} */ (e.target)), aides: { seule: "touches.poser" } },
};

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
    surDepot: (id, cible) => envoyer(c, () => deposer(c, id, cible)),
    surClic: (id) => envoyer(c, () => selectionner(c, id)),
  });
}
