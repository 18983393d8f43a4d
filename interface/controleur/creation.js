// Creating a task where the user asks for it: a double click on a cell of the
// board, or the "new task" button of the tasks to schedule (no target). The
// task is one undoable step, then its sheet opens with its title in edit.
import { aTraduire, t } from "../i18n/i18n.js";
import { nouvelleTache } from "../noyau/modele.js";
import { creerObjet } from "../noyau/operations.js";
import { nouvelleTacheSur } from "../interactions/depot.js";
import { jourDe, message } from "./afficheur.js";
import { executer } from "./executer.js";
import { commencerEdition } from "./edition.js";
import { ecranFiche, montrer } from "./ecrans.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../interactions/depot.js").Cible} Cible
 */

const STATUTS = ["a_faire", "en_cours", "bloque", "fait"];

/**
 * The project proposed for a new task, among the active ones: the only
 * project of the filter, else the project of the last task created, else the
 * first; null when there is no active project.
 * @param {Controleur} c
 * @returns {string | null}
 */
export function projetParDefaut(c) {
  const actifs = c.planning.projets.filter((j) => !j.archive).map((j) => j.id);
  const filtre = c.etat.projets;
  if (filtre !== null && filtre.size === 1) {
    const [seul] = filtre;
    if (actifs.includes(seul)) return seul;
  }
  if (c.etat.dernierProjet !== null && actifs.includes(c.etat.dernierProjet)) return c.etat.dernierProjet;
  return actifs[0] ?? null;
}

/**
 * Creates a task at a target of the board, or with no target.
 * @param {Controleur} c
 * @param {Cible | null} cible
 */
export function creerTache(c, cible) {
  const projet = projetParDefaut(c);
  /** @type {{ projet: string | null, personne: string | null, placement: import("../noyau/types.js").Placement | null, statut?: string } | { refus: string }} */
  const ou =
    cible?.cible === "kanban"
      ? { projet, personne: c.etat.personneKanban, placement: null, statut: STATUTS.includes(cible.statut ?? "") ? /** @type {string} */ (cible.statut) : "a_faire" }
      : nouvelleTacheSur(c.planning, cible, { vue: c.etat.vue, echelle: c.etat.echelle, projetParDefaut: projet ?? "" });
  if ("refus" in ou) {
    message(c, ou.refus);
    return;
  }
  // No active project: none proposed ("" for the drop rules).
  if (!ou.projet) {
    message(c, String(t("app.creerProjetDabord")));
    return;
  }
  const statut = ou.statut ?? "a_faire";
  const tache = nouvelleTache({
    titre: t("pan.nouvelleTache"),
    projet: ou.projet,
    personne: ou.personne,
    placement: ou.placement,
    statut,
    statut_depuis: statut === "a_faire" ? null : jourDe(c),
  });
  if (!executer(c, aTraduire("h.creerTache"), creerObjet("taches", tache))) return;
  Object.assign(c.etat, { dernierProjet: ou.projet }, montrer(ecranFiche(tache.id)));
  commencerEdition(c, "titre");
  if (c.etat.vue === "projet" && cible?.cible === "jour") message(c, String(t("app.tacheCreeeProjet")));
}
