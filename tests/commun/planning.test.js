import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { planningEssai, identifiant } from "./planning.js";
import { validerPlanning } from "../../interface/noyau/validation.js";
import {
  planningVide,
  nouvellePersonne,
  nouveauProjet,
  nouvelleTache,
  placementJour,
  placementSemaine,
} from "../../interface/noyau/modele.js";

// Two people, two projects, tasks on a day, in a week, unplaced, one
// depending on a task described after it.
const DESCRIPTION = {
  nom: "Atelier",
  equipe: { heures_par_jour: 8, feries: "BE" },
  alertes: { bloquee_jours: 3 },
  premierJour: 7,
  personnes: { alice: { nom: "Alice Martin", heures_par_jour: 6 }, bruno: { archivee: true, initiales: "BP" } },
  projets: { banc: { nom: "Banc moteur", code: "BANC" }, ligne: { archive: true } },
  taches: {
    cablage: { qui: "alice", jour: "2026-03-10", duree_h: 4, deps: ["essai"] },
    essai: { titre: "Essai au banc", projet: "ligne", qui: "bruno", semaine: "2026-03-08", statut: "en_cours" },
    rapport: { echeance: "2026-03-20", etiquettes: ["écrit"] },
  },
};

describe("planningEssai", () => {
  test("builds a planning that validation accepts, with its records by short name", () => {
    const { planning, personnes, projets, taches } = planningEssai(DESCRIPTION);
    const lecture = validerPlanning(planning);
    assert.equal(lecture.ok, true, lecture.erreur);
    assert.deepEqual(planning.personnes, [personnes.alice, personnes.bruno]);
    assert.deepEqual(planning.projets, [projets.banc, projets.ligne]);
    assert.deepEqual(planning.taches, [taches.cablage, taches.essai, taches.rapport]);
    assert.equal(planning.taches[0], taches.cablage, "the records returned are the planning's own");
  });

  test("settings, names and fields as described, defaults elsewhere", () => {
    const { planning, personnes, projets, taches } = planningEssai(DESCRIPTION);
    assert.equal(planning.nom, "Atelier");
    assert.equal(planning.reglages.premier_jour_semaine, 7);
    assert.deepEqual(planning.reglages.equipe, { ...planningVide().reglages.equipe, heures_par_jour: 8, feries: "BE" });
    assert.deepEqual(planning.reglages.alertes, { seuil_echeance_jours: 5, bloquee_jours: 3 });
    assert.deepEqual(
      [personnes.alice.nom, personnes.alice.initiales, personnes.alice.heures_par_jour, personnes.bruno.nom, personnes.bruno.initiales, personnes.bruno.archivee],
      ["Alice Martin", "AM", 6, "bruno", "BP", true],
    );
    assert.deepEqual([projets.banc.code, projets.ligne.nom, projets.ligne.archive], ["BANC", "ligne", true]);
    assert.deepEqual([taches.cablage.titre, taches.essai.titre, taches.essai.statut], ["cablage", "Essai au banc", "en_cours"]);
    assert.deepEqual([taches.rapport.echeance, taches.rapport.etiquettes, taches.rapport.priorite], ["2026-03-20", ["écrit"], "moyenne"]);
  });

  test("an empty description gives an empty planning with the one project banc", () => {
    const { planning, projets } = planningEssai();
    assert.equal(planning.nom, "Essai");
    assert.deepEqual([planning.personnes, planning.taches], [[], []]);
    assert.deepEqual(planning.projets, [projets.banc]);
    assert.equal(projets.banc.nom, "banc");
  });

  test("tasks: project, person, placement on a day or in a week, dependencies by short name", () => {
    const { personnes, projets, taches } = planningEssai(DESCRIPTION);
    /** @type {Array<[string, string, string | null, any, string[]]>} task, project, person, placement, dependencies */
    const cas = [
      ["cablage", projets.banc.id, personnes.alice.id, placementJour("2026-03-10"), [taches.essai.id]],
      ["essai", projets.ligne.id, personnes.bruno.id, placementSemaine("2026-03-08"), []],
      ["rapport", projets.banc.id, null, null, []],
    ];
    for (const [cle, projet, personne, placement, dependances] of cas) {
      const tache = taches[cle];
      assert.deepEqual([tache.projet, tache.personne, tache.placement, tache.dependances], [projet, personne, placement, dependances], cle);
    }
  });

  test("identifiers spell the short names", () => {
    const { personnes, projets, taches } = planningEssai(DESCRIPTION);
    assert.deepEqual(
      [personnes.alice.id, projets.ligne.id, taches.cablage.id],
      ["p-alice00000000000", "j-ligne00000000000", "t-cablage000000000"],
    );
    assert.deepEqual(
      [identifiant("t", "Été 2026!"), identifiant("t", "unnomdeplusdeseizelettres")],
      ["t-ete2026000000000", "t-unnomdeplusdesei"],
    );
  });

  test("an identifier given in the description is kept, and dependencies follow it", () => {
    const { planning, personnes, taches } = planningEssai({
      personnes: { alice: { id: "p-zzzzzzzzzzzzzzzz" } },
      taches: { a: { id: "t-zzzzzzzzzzzzzzzz", qui: "alice" }, b: { deps: ["a"] } },
    });
    assert.deepEqual([personnes.alice.id, taches.a.id, taches.a.personne, taches.b.dependances], ["p-zzzzzzzzzzzzzzzz", "t-zzzzzzzzzzzzzzzz", "p-zzzzzzzzzzzzzzzz", ["t-zzzzzzzzzzzzzzzz"]]);
    assert.equal(validerPlanning(planning).ok, true);
  });

  test("records keep the constructors' field order, whatever order the description gives", () => {
    const { personnes, projets, taches } = planningEssai({
      personnes: { alice: { archivee: false, absences: [], heures_par_jour: 6, nom: "Alice" } },
      projets: { banc: { champs: {}, archive: false, description: "Essais", code: "B" } },
      taches: { a: { dependances: [], statut: "fait", qui: "alice", duree_h: 1, jour: "2026-03-10", titre: "A" } },
    });
    assert.deepEqual(Object.keys(personnes.alice), Object.keys(nouvellePersonne({ nom: "x" })));
    assert.deepEqual(Object.keys(projets.banc), Object.keys(nouveauProjet({ nom: "x" })));
    assert.deepEqual(Object.keys(taches.a), Object.keys(nouvelleTache({ titre: "x", projet: "j" })));
  });

  test("a short name or field the description does not hold throws", () => {
    /** @type {Array<[string, any, RegExp]>} */
    const cas = [
      ["unknown project", { taches: { a: { projet: "ligne" } } }, /projet « ligne » absent/],
      ["unknown person", { taches: { a: { qui: "alice" } } }, /personne « alice » absent/],
      ["unknown dependency", { taches: { a: { deps: ["b"] } } }, /tâche « b » absent/],
      ["no project at all", { projets: {}, taches: { a: {} } }, /projet « undefined » absent/],
      ["unknown task field", { taches: { a: { duree: 2 } } }, /champ de tâche inconnu : duree/],
      ["unknown person field", { personnes: { alice: { archive: true } } }, /champ de personne inconnu : archive/],
      ["unknown project field", { projets: { banc: { archivee: true } } }, /champ de projet inconnu : archivee/],
      ["two names, one identifier", { taches: { "a-b": {}, ab: {} } }, /identifiant « t-ab00000000000000 » en double/],
      ["a given identifier already spelled", { taches: { ab: {}, b: { id: "t-ab00000000000000" } } }, /identifiant « t-ab00000000000000 » en double/],
    ];
    for (const [nom, description, message] of cas) assert.throws(() => planningEssai(description), { message }, nom);
  });
});
