// A change made elsewhere taken into the history: applied without becoming
// one of our actions, and the actions kept for undo and redo carried over it,
// so that undo puts back what we did and never what their side did since.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { nouvellePersonne } from "../../interface/noyau/modele.js";
import { ecrirePlanning, validerPlanning } from "../../interface/noyau/validation.js";
import { Historique, modifierTache, creerObjet } from "../../interface/noyau/historique.js";
import { fusionner } from "../../interface/noyau/fusion.js";
import { fixture, tache } from "./historique-commun.js";

/**
 * The change records that turn the planning into `leur`, as the controller
 * takes a file written elsewhere.
 * @param {any} planning
 * @param {any} leur
 */
function venusDAilleurs(planning, leur) {
  const fusion = fusionner(planning, leur, planning);
  assert.ok("planning" in fusion);
  return fusion.changements;
}

/** @param {any} p @param {string} titre @param {object} champs */
const modifie = (p, titre, champs) => modifierTache(p, tache(p, titre).id, champs);

describe("Historique.integrer carries our actions over a change made elsewhere", () => {
  /**
   * Each case: our action, then theirs (on a copy of the planning as our
   * action left it), then what the task "Préparer" holds after undoing ours,
   * and after redoing it.
   * @type {Array<{ nom: string, notre: (p: any) => any[], leur: (p: any) => void, apresAnnuler: object, apresRetablir: object }>}
   */
  const cas = [
    {
      nom: "they change another task: ours undone and redone, theirs kept",
      notre: (p) => modifie(p, "Préparer", { titre: "Préparer vite" }),
      leur: (p) => (tache(p, "Rapport").duree_h = 3),
      apresAnnuler: { titre: "Préparer" },
      apresRetablir: { titre: "Préparer vite" },
    },
    {
      nom: "they change another field of our task: only our field goes back",
      notre: (p) => modifie(p, "Préparer", { titre: "Préparer vite" }),
      leur: (p) => (tache(p, "Préparer vite").priorite = "haute"),
      apresAnnuler: { titre: "Préparer", priorite: "haute" },
      apresRetablir: { titre: "Préparer vite", priorite: "haute" },
    },
    {
      nom: "they change the field we changed: theirs stays",
      notre: (p) => modifie(p, "Préparer", { titre: "Préparer vite" }),
      leur: (p) => (tache(p, "Préparer vite").titre = "Préparer à deux"),
      apresAnnuler: { titre: "Préparer à deux" },
      apresRetablir: { titre: "Préparer à deux" },
    },
    {
      nom: "labels added on both sides: undo takes ours out only",
      notre: (p) => modifie(p, "Préparer", { etiquettes: ["urgent"] }),
      leur: (p) => (tache(p, "Préparer").etiquettes = ["urgent", "client"]),
      apresAnnuler: { etiquettes: ["client"] },
      apresRetablir: { etiquettes: ["urgent", "client"] },
    },
  ];
  for (const c of cas) {
    test(c.nom, () => {
      const p = fixture();
      const h = new Historique(p);
      h.executer("Nôtre", c.notre(p));
      const leur = structuredClone(p);
      c.leur(leur);
      const texteLeur = ecrirePlanning(leur);
      assert.equal(h.integrer("Venu d'ailleurs", venusDAilleurs(p, leur)), true);
      assert.equal(ecrirePlanning(p), texteLeur, "their file taken exactly");
      assert.deepEqual([h.passe.length, h.futur.length], [1, 0], "theirs is no action of ours");

      const id = p.taches[0].id;
      const preparer = () => p.taches.find((/** @type {any} */ x) => x.id === id);
      assert.equal(h.annuler(), "Nôtre");
      assert.deepEqual(Object.fromEntries(Object.keys(c.apresAnnuler).map((k) => [k, preparer()[k]])), c.apresAnnuler);
      assert.equal(tache(p, "Rapport").duree_h, tache(leur, "Rapport").duree_h, "their other changes stay");
      assert.equal(validerPlanning(p).ok, true);
      assert.equal(h.retablir(), "Nôtre");
      assert.deepEqual(Object.fromEntries(Object.keys(c.apresRetablir).map((k) => [k, preparer()[k]])), c.apresRetablir);
    });
  }

  test("a task they deleted stays deleted through our undo and redo", () => {
    const p = fixture();
    const h = new Historique(p);
    h.executer("Nôtre", modifie(p, "Rapport", { titre: "Rapport final" }));
    const leur = structuredClone(p);
    leur.taches = leur.taches.filter((/** @type {any} */ x) => x.titre !== "Rapport final");
    h.integrer("Venu d'ailleurs", venusDAilleurs(p, leur));
    const texteLeur = ecrirePlanning(p);
    h.annuler();
    assert.equal(ecrirePlanning(p), texteLeur);
    h.retablir();
    assert.equal(ecrirePlanning(p), texteLeur);
  });

  test("an undo that no longer fits is refused with its rule and stays to undo", () => {
    const p = fixture();
    const h = new Historique(p);
    const chloe = nouvellePersonne({ nom: "Chloé Roux" });
    h.executer("Ajouter Chloé", creerObjet("personnes", chloe));
    // A task of theirs given to the person we added: undoing her creation
    // would leave it assigned to nobody known.
    const leur = structuredClone(p);
    tache(leur, "Rapport").personne = chloe.id;
    h.integrer("Venu d'ailleurs", venusDAilleurs(p, leur));
    // The action touched none of the records they changed: it is the undo
    // itself that meets the rule.
    const avant = ecrirePlanning(p);
    assert.throws(() => h.annuler(), { message: /Rapport/ });
    assert.equal(ecrirePlanning(p), avant, "a refused undo changes nothing");
    assert.equal(h.dernierLibelle, "Ajouter Chloé");
  });

  test("a change that breaks a rule is refused whole, the planning and the history as they were", () => {
    const p = fixture();
    const h = new Historique(p);
    h.executer("Nôtre", modifie(p, "Préparer", { titre: "Préparer vite" }));
    const avant = ecrirePlanning(p);
    const invalide = { ...structuredClone(tache(p, "Rapport")), duree_h: -4 };
    assert.throws(() => h.integrer("Venu d'ailleurs", [{ collection: "taches", id: invalide.id, apres: invalide }]));
    assert.equal(ecrirePlanning(p), avant);
    assert.equal(h.annuler(), "Nôtre");
    assert.equal(tache(p, "Préparer").titre, "Préparer");
    assert.equal(h.integrer("Rien", []), false);
  });
});
