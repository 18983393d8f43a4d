// The project proposed for a new task, and a task created at once in a
// column of the Kanban view, its sheet then open with its title in edit.
import { aTraduire, t } from "../i18n/i18n.js";
import { nouvelleTache } from "../noyau/modele.js";
import { creerObjet } from "../noyau/operations.js";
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
 * Creates a task in a column of the Kanban view: the column's status (dated
 * today unless it is "a_faire"), the Kanban person filter's person, the
 * proposed project, no placement; then its sheet opens with its title in
 * edit. The grid's cells and the list of tasks to schedule have a quick
 * entry instead (saisierapide.js).
 * @param {Controleur} c
 * @param {Cible} cible
 */
export function creerTacheKanban(c, cible) {
  const projet = projetParDefaut(c);
  if (projet === null) {
    message(c, String(t("app.creerProjetDabord")));
    return;
  }
  const statut = STATUTS.includes(cible.statut ?? "") ? /** @type {string} */ (cible.statut) : "a_faire";
  const tache = nouvelleTache({
    titre: t("pan.nouvelleTache"),
    projet,
    personne: c.etat.personneKanban,
    placement: null,
    statut,
    statut_depuis: statut === "a_faire" ? null : jourDe(c),
  });
  if (!executer(c, aTraduire("h.creerTache"), creerObjet("taches", tache))) return;
  Object.assign(c.etat, { dernierProjet: projet }, montrer(ecranFiche(tache.id)));
  commencerEdition(c, "titre");
}
