import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { chiffres, differences } from "../../interface/noyau/comparaison.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { nouvelleTache, nouveauChampProjet } from "../../interface/noyau/modele.js";
import { planningEssai } from "../commun/planning.js";

function fixture() {
  const { planning } = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, ancien: { nom: "Bruno Petit", archivee: true } },
    projets: { banc: { nom: "Banc moteur" }, vieux: { nom: "Vieux projet", archive: true } },
    taches: {
      cablage: { titre: "Câblage", qui: "alice", statut: "fait" },
      essais: { titre: "Essais" },
      archives: { titre: "Archives", projet: "vieux", statut: "fait" },
    },
  });
  planning.reunions.push(nouvelleReunion(planning, { nom: "Point", date: "2026-03-02", heure: "10:00" }));
  return planning;
}

const AUCUN = { ajoutees: 0, supprimees: 0, modifiees: 0 };

describe("chiffres", () => {
  test("active people and projects, all tasks, tasks done", () => {
    assert.deepEqual(chiffres(fixture()), { personnes: 1, projets: 1, taches: 3, faites: 2 });
  });
});

describe("differences", () => {
  test("a planning and its copy are identical", () => {
    const p = fixture();
    assert.deepEqual(differences(p, structuredClone(p)), {
      taches: AUCUN, personnes: AUCUN, projets: AUCUN, reunions: AUCUN, reglages: false, identique: true,
    });
  });

  // Each case changes the other planning in one way; `attendu` gives the
  // parts of the record that are no longer those of an identical copy.
  const cas = [
    { nom: "renamed", changer: (/** @type {any} */ q) => { q.nom = "Atelier 2"; }, attendu: { reglages: true } },
    { nom: "other settings", changer: (q) => { q.reglages.equipe.heures_par_jour = 8; }, attendu: { reglages: true } },
    { nom: "a project field more", changer: (q) => { q.champs_projet.push(nouveauChampProjet({ nom: "Client" })); }, attendu: { reglages: true } },
    {
      nom: "a task more, one fewer, one changed",
      changer: (q) => {
        q.taches.push(nouvelleTache({ titre: "Nouvelle", projet: q.projets[0].id }), nouvelleTache({ titre: "Autre", projet: q.projets[0].id }));
        q.taches.splice(0, 1);
        q.taches[0].statut = "en_cours";
      },
      attendu: { taches: { ajoutees: 2, supprimees: 1, modifiees: 1 } },
    },
    { nom: "a person archived", changer: (q) => { q.personnes[0].archivee = true; }, attendu: { personnes: { ...AUCUN, modifiees: 1 } } },
    { nom: "a project fewer", changer: (q) => { q.projets.pop(); }, attendu: { projets: { ...AUCUN, supprimees: 1 } } },
    { nom: "a task moved in the list only", changer: (q) => { q.taches.reverse(); }, attendu: {} },
    // A copy whose only difference is a meeting still differs: restoring it
    // is how a meeting deleted by mistake comes back.
    { nom: "a meeting fewer", changer: (q) => { q.reunions = []; }, attendu: { reunions: { ...AUCUN, supprimees: 1 } } },
    { nom: "a meeting renamed", changer: (q) => { q.reunions[0].nom = "Revue"; }, attendu: { reunions: { ...AUCUN, modifiees: 1 } } },
  ];
  for (const { nom, changer, attendu } of cas) {
    test(nom, () => {
      const p = fixture();
      const q = structuredClone(p);
      changer(q);
      const identique = Object.keys(attendu).length === 0;
      assert.deepEqual(differences(p, q), {
        taches: AUCUN, personnes: AUCUN, projets: AUCUN, reunions: AUCUN, reglages: false, ...attendu, identique,
      });
    });
  }

  test("added and removed are seen from the current planning", () => {
    const p = fixture();
    const q = structuredClone(p);
    q.taches.pop();
    assert.deepEqual(differences(p, q).taches, { ajoutees: 0, supprimees: 1, modifiees: 0 });
    assert.deepEqual(differences(q, p).taches, { ajoutees: 1, supprimees: 0, modifiees: 0 });
  });
});
