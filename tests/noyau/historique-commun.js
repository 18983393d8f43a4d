// Fixture and invariant checks shared by the tests of the history and of the
// editing operations.
import assert from "node:assert/strict";
import { validerPlanning, ecrirePlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { planningEssai } from "../commun/planning.js";

/**
 * A small valid planning around the week of Monday 2026-03-09: Alice has
 * "Préparer" (day, order 0), "Essai" (week, depends on "Préparer") and
 * "Rapport" (same day as "Préparer", order 1); Bruno has no task; project
 * "Banc" has a value for the first project field, project "Vide" has no task.
 * @returns {any}
 */
export function fixture() {
  const { planning: p, projets } = planningEssai({
    nom: "Équipe essais",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc moteur" }, vide: { nom: "Vide" } },
    taches: {
      preparer: { titre: "Préparer", qui: "alice", jour: "2026-03-10", ordre: 0, duree_h: 7 },
      essai: { titre: "Essai", qui: "alice", semaine: "2026-03-09", deps: ["preparer"] },
      rapport: { titre: "Rapport", qui: "alice", jour: "2026-03-10", ordre: 1 },
    },
  });
  projets.banc.champs = { [p.champs_projet[0].id]: "Alice" };
  p.reunions = [{ id: "r-0123456789abcdef", nom: "Point du lundi", date: "2026-03-09", heure: "09:30", taches: [] }];
  assert.equal(validerPlanning(p).ok, true);
  return p;
}

/** @param {any} p @param {string} titre @returns {any} */
export function tache(p, titre) {
  const trouvee = p.taches.find((/** @type {any} */ x) => x.titre === titre);
  assert.ok(trouvee, `tâche « ${titre} » absente`);
  return trouvee;
}

/**
 * Executes one list and checks the invariants of an accepted action: the
 * result is a valid planning, undo gives back the exact text before, redo
 * the exact text after. Leaves the planning in its "after" state.
 * @param {Historique} h
 * @param {string} libelle
 * @param {any[]} changements
 * @returns {{ avant: string, apres: string }} the two file texts
 */
export function verifierAcceptee(h, libelle, changements) {
  const avant = ecrirePlanning(h.planning);
  assert.equal(h.executer(libelle, changements), true, "action non appliquée");
  const lecture = validerPlanning(h.planning);
  assert.equal(lecture.ok, true, lecture.erreur);
  const apres = ecrirePlanning(h.planning);
  assert.notEqual(apres, avant, "l'action n'a rien changé");
  assert.equal(h.annuler(), libelle);
  assert.equal(ecrirePlanning(h.planning), avant, "l'annulation ne rend pas l'état d'avant");
  assert.equal(h.retablir(), libelle);
  assert.equal(ecrirePlanning(h.planning), apres, "le rétablissement ne rend pas l'état d'après");
  return { avant, apres };
}

/**
 * Executes one list that must be refused with `message` and checks that the
 * planning text and the history are exactly as before.
 * @param {Historique} h
 * @param {string} libelle
 * @param {any[]} changements
 * @param {string | RegExp} message
 */
export function verifierRefusee(h, libelle, changements, message) {
  const avant = ecrirePlanning(h.planning);
  const passe = h.passe.length;
  const futur = h.futur.length;
  assert.throws(() => h.executer(libelle, changements), { message });
  assert.equal(ecrirePlanning(h.planning), avant, "un refus a changé le planning");
  assert.equal(h.passe.length, passe);
  assert.equal(h.futur.length, futur);
}
