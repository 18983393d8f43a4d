import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { baseVide, choisirBase } from "../../interface/noyau/ancetre.js";
import { fusionner } from "../../interface/noyau/fusion.js";
import { planningEssai } from "../commun/planning.js";

/**
 * The history of one planning shared by two writers: `v0` the version both
 * had, `ancien` an older one (the first task's title changed since), ours
 * went `v0` → `a1` (a title) → `notre` (a duration), theirs `v0` → `leur` (a
 * priority).
 */
function histoire() {
  const { planning: ancien } = planningEssai({
    taches: { un: { titre: "Un (brouillon)" }, deux: { titre: "Deux" }, trois: { titre: "Trois" } },
  });
  const v0 = structuredClone(ancien);
  v0.taches[0].titre = "Un";
  const a1 = structuredClone(v0);
  a1.taches[1].titre = "Deux, par nous";
  const notre = structuredClone(a1);
  notre.taches[2].duree_h = 4;
  const leur = structuredClone(v0);
  leur.taches[0].priorite = "haute";
  return { ancien, v0, a1, notre, leur };
}

describe("choisirBase", () => {
  const { ancien, v0, a1, notre, leur } = histoire();
  const LIMITE = 10_000;
  /** @param {string} nom @param {any} planning @param {number} quand */
  const candidat = (nom, planning, quand) => ({ planning, quand, origine: nom });

  /** @type {Array<[string, ReturnType<typeof candidat>[], string | null]>} */
  const cas = [
    ["the ancestor, before a text of ours that moved on from it (both share as much)", [candidat("a1", a1, 3000), candidat("v0", v0, 2000)], "v0"],
    ["the ancestor, before an older text that shares less", [candidat("ancien", ancien, 1000), candidat("v0", v0, 2000)], "v0"],
    ["never a side itself, even our last text", [candidat("notre", notre, 4000), candidat("leur", leur, 5000), candidat("ancien", ancien, 1000)], "ancien"],
    ["never a text newer than their version", [candidat("v0 tard", v0, LIMITE), candidat("ancien", ancien, 1000)], "ancien"],
    ["none left", [candidat("notre", notre, 4000)], null],
    ["no candidate", [], null],
  ];
  for (const [nom, candidats, attendu] of cas) {
    test(nom, () => assert.equal(choisirBase(candidats, leur, notre, LIMITE)?.origine ?? null, attendu));
  }

  test("the chosen base keeps both sides' changes where a too recent one takes ours back", () => {
    const bonne = fusionner(v0, leur, notre);
    assert.ok("planning" in bonne);
    assert.deepEqual(
      [bonne.planning.taches[0].priorite, bonne.planning.taches[1].titre, bonne.planning.taches[2].duree_h],
      ["haute", "Deux, par nous", 4],
    );
    const tropRecente = fusionner(a1, leur, notre);
    assert.ok("planning" in tropRecente);
    assert.equal(tropRecente.planning.taches[1].titre, "Deux", "a1 as base undoes our title quietly");
  });

  test("over the empty base, what both hold alike merges and each field they hold differently is a conflict", () => {
    const fusion = fusionner(baseVide(), leur, notre);
    assert.ok("conflits" in fusion);
    assert.deepEqual(
      fusion.conflits.map((c) => [c.collection, c.champ]).sort(),
      [["taches", "duree_h"], ["taches", "priorite"], ["taches", "titre"]],
    );
    const { planning } = /** @type {any} */ (fusionner(baseVide(), leur, leur));
    assert.deepEqual(planning, leur);
  });
});
