import { test, describe } from "node:test";
import assert from "node:assert/strict";
import {
  debutPlacement,
  dependantes,
  dependDe,
  boucle,
  dependancesNonTenues,
  enAttente,
} from "../../interface/noyau/dependances.js";
import { planningVide, nouveauProjet, nouvelleTache, placementJour, placementSemaine } from "../../interface/noyau/modele.js";

const PROJET = nouveauProjet({ nom: "Banc moteur" });

/**
 * A task with a readable identifier.
 * @param {string} id
 * @param {string[]} [dependances]
 * @param {Record<string, any>} [champs]
 */
function tache(id, dependances = [], champs = {}) {
  return nouvelleTache({ titre: id, projet: PROJET.id, id, dependances, ...champs });
}

/**
 * A planning holding these tasks.
 * @param {any[]} taches
 */
function planning(taches) {
  const p = planningVide("Essai");
  p.projets.push(PROJET);
  p.taches.push(...taches);
  return p;
}

/**
 * A chain of n tasks, each depending on the next: c0 → c1 → … → c(n-1).
 * @param {number} n
 */
function chaine(n) {
  return Array.from({ length: n }, (_, i) => tache("c" + i, i + 1 < n ? ["c" + (i + 1)] : []));
}

describe("debutPlacement", () => {
  test("gives the day, the first day of the week, or null", () => {
    /** @type {[any, string | null][]} */
    const cas = [
      [placementJour("2025-06-04"), "2025-06-04"],
      [placementSemaine("2025-06-02"), "2025-06-02"],
      [null, null],
      [undefined, null],
    ];
    for (const [placement, attendu] of cas) assert.equal(debutPlacement(placement), attendu, JSON.stringify(placement));
  });
});

describe("dependantes", () => {
  test("lists the tasks that the task blocks, in planning order", () => {
    const p = planning([tache("a", ["c"]), tache("b"), tache("c"), tache("d", ["b", "c"]), tache("e", ["d"])]);
    assert.deepEqual(dependantes(p, "c").map((x) => x.id), ["a", "d"]);
    assert.deepEqual(dependantes(p, "e"), []);
    assert.deepEqual(dependantes(p, "inconnue"), []);
  });
});

describe("dependDe", () => {
  test("follows links directly and through other tasks", () => {
    // a → b → c, a → d → c, e alone, f depends on a task that no longer exists
    const p = planning([tache("a", ["b", "d"]), tache("b", ["c"]), tache("c"), tache("d", ["c"]), tache("e"), tache("f", ["x"])]);
    /** @type {[string, string, boolean][]} */
    const cas = [
      ["a", "b", true],
      ["a", "c", true],
      ["a", "a", true],
      ["c", "a", false],
      ["b", "d", false],
      ["e", "c", false],
      ["f", "x", true],
      ["f", "a", false],
      ["x", "a", false],
    ];
    for (const [id, cible, attendu] of cas) assert.equal(dependDe(p, id, cible), attendu, `${id} → ${cible}`);
  });

  test("tells whether a new link would close a loop", () => {
    const p = planning([tache("a", ["b"]), tache("b", ["c"]), tache("c")]);
    // c depending on a would close a → b → c → a; a depending on c would not.
    assert.equal(dependDe(p, "a", "c"), true);
    assert.equal(dependDe(p, "c", "a"), false);
  });

  test("stops on a planning that already has a loop", () => {
    const p = planning([tache("a", ["b"]), tache("b", ["a"]), tache("c")]);
    assert.equal(dependDe(p, "a", "c"), false);
    assert.equal(dependDe(p, "a", "b"), true);
  });
});

describe("boucle", () => {
  test("finds the first loop in list order", () => {
    /** @type {[string, { id: string, dependances: string[] }[], string[] | null][]} */
    const cas = [
      ["no link", [tache("a"), tache("b")], null],
      ["links without a loop", [tache("a", ["b", "c"]), tache("b", ["c"]), tache("c")], null],
      ["A ↔ B, A first", [tache("a", ["b"]), tache("b", ["a"])], ["a", "b"]],
      ["A ↔ B, B first", [tache("b", ["a"]), tache("a", ["b"])], ["b", "a"]],
      ["three tasks", [tache("a", ["b"]), tache("b", ["c"]), tache("c", ["a"])], ["a", "b", "c"]],
      ["loop below the first task", [tache("x", ["a"]), tache("a", ["b"]), tache("b", ["a"])], ["a", "b"]],
      ["a task on itself", [tache("a", ["a"])], ["a"]],
      ["second dependency closes it", [tache("a", ["z", "b"]), tache("b", ["a"]), tache("z")], ["a", "b"]],
      ["unknown identifiers have no links", [tache("a", ["x", "y"]), tache("b", ["x"])], null],
      ["finished branch met again", [tache("a", ["c"]), tache("b", ["c"]), tache("c", ["d"]), tache("d")], null],
      ["later record's links count", [tache("a", ["b"]), tache("b", ["a"]), tache("a")], null],
      ["later record closes it", [tache("a"), tache("b", ["a"]), tache("a", ["b"])], ["a", "b"]],
    ];
    for (const [nom, liste, attendu] of cas) assert.deepEqual(boucle(liste), attendu, nom);
  });

  test("works on rows identified by their reference", () => {
    const lignes = [
      { id: "R1", dependances: ["R2"] },
      { id: "R2", dependances: ["R3"] },
      { id: "R3", dependances: ["R2"] },
    ];
    assert.deepEqual(boucle(lignes), ["R2", "R3"]);
  });
});

describe("dependancesNonTenues", () => {
  const jour = (date) => ({ placement: placementJour(date), personne: "p-1" });
  const semaine = (debut) => ({ placement: placementSemaine(debut), personne: "p-1" });
  const fait = { statut: "fait" };

  test("reports each unplaced or later dependency, in order", () => {
    /** @type {[string, Record<string, any>, any[], any[]][]} */
    const cas = [
      ["dependency placed later", jour("2025-06-04"), [tache("d", [], jour("2025-06-05"))], [{ dep: "d", motif: "avant" }]],
      ["dependency the same day", jour("2025-06-04"), [tache("d", [], jour("2025-06-04"))], []],
      ["dependency earlier", jour("2025-06-04"), [tache("d", [], jour("2025-06-03"))], []],
      ["dependency in the task's week", jour("2025-06-04"), [tache("d", [], semaine("2025-06-02"))], []],
      ["dependency in a later week", jour("2025-06-04"), [tache("d", [], semaine("2025-06-09"))], [{ dep: "d", motif: "avant" }]],
      ["week task, dependency later that week", semaine("2025-06-02"), [tache("d", [], jour("2025-06-04"))], [{ dep: "d", motif: "avant" }]],
      ["dependency not placed", jour("2025-06-04"), [tache("d")], [{ dep: "d", motif: "non_planifiee" }]],
      ["dependency done, placed later", jour("2025-06-04"), [tache("d", [], { ...jour("2025-06-30"), ...fait })], []],
      ["dependency done, not placed", jour("2025-06-04"), [tache("d", [], fait)], []],
      ["dependency gone", jour("2025-06-04"), [], []],
      ["task done", { ...jour("2025-06-04"), ...fait }, [tache("d")], []],
      ["task not placed", {}, [tache("d")], []],
    ];
    for (const [nom, champs, autres, attendu] of cas) {
      const t = tache("t", ["d"], champs);
      assert.deepEqual(dependancesNonTenues(planning([t, ...autres]), t), attendu, nom);
    }
  });

  test("keeps the task's order of dependencies", () => {
    const t = tache("t", ["b", "a", "c", "d"], jour("2025-06-04"));
    const p = planning([
      tache("a"),
      tache("b", [], jour("2025-06-10")),
      tache("c", [], jour("2025-06-01")),
      tache("d", [], semaine("2025-06-09")),
      t,
    ]);
    assert.deepEqual(dependancesNonTenues(p, t), [
      { dep: "b", motif: "avant" },
      { dep: "a", motif: "non_planifiee" },
      { dep: "d", motif: "avant" },
    ]);
  });

  test("sees tasks replaced, moved, removed or added since the last question", () => {
    const t = tache("t", ["a", "b"], jour("2025-06-04"));
    const p = planning([t, tache("a", [], jour("2025-06-09")), tache("b")]);
    assert.deepEqual(dependancesNonTenues(p, t), [
      { dep: "a", motif: "avant" },
      { dep: "b", motif: "non_planifiee" },
    ]);
    // Replaced in place, as the history does.
    p.taches[1] = tache("a", [], jour("2025-06-02"));
    assert.deepEqual(dependancesNonTenues(p, t), [{ dep: "b", motif: "non_planifiee" }]);
    // Every task moved two places on.
    p.taches.unshift(tache("y"), tache("z"));
    assert.deepEqual(dependancesNonTenues(p, t), [{ dep: "b", motif: "non_planifiee" }]);
    assert.equal(enAttente(p, t), true);
    // Removed, then added again as done.
    p.taches.splice(p.taches.findIndex((x) => x.id === "b"), 1);
    assert.equal(enAttente(p, t), true);
    p.taches.push(tache("b", [], { statut: "fait" }));
    p.taches[p.taches.findIndex((x) => x.id === "a")] = tache("a", [], { statut: "fait" });
    assert.equal(enAttente(p, t), false);
    assert.deepEqual(dependancesNonTenues(p, t), []);
  });
});

describe("enAttente", () => {
  test("an open task waits while one of its dependencies is not done", () => {
    const fait = { statut: "fait" };
    /** @type {[string, string[], Record<string, any>, any[], boolean][]} */
    const cas = [
      ["no dependency", [], {}, [], false],
      ["dependency to do", ["d"], {}, [tache("d")], true],
      ["dependency in progress", ["d"], {}, [tache("d", [], { statut: "en_cours" })], true],
      ["dependency done", ["d"], {}, [tache("d", [], fait)], false],
      ["one of two done", ["d", "e"], {}, [tache("d", [], fait), tache("e")], true],
      ["both done", ["d", "e"], {}, [tache("d", [], fait), tache("e", [], fait)], false],
      ["dependency gone", ["d"], {}, [], true],
      ["task done", ["d"], fait, [tache("d")], false],
      ["task blocked", ["d"], { statut: "bloque" }, [tache("d")], true],
    ];
    for (const [nom, dependances, champs, autres, attendu] of cas) {
      const t = tache("t", dependances, champs);
      assert.equal(enAttente(planning([t, ...autres]), t), attendu, nom);
    }
  });
});

describe("long chains", () => {
  test("a chain of 10,000 tasks is walked without exhausting the stack", () => {
    const p = planning(chaine(10_000));
    assert.equal(boucle(p.taches), null);
    assert.equal(dependDe(p, "c0", "c9999"), true);
    assert.equal(dependDe(p, "c9999", "c0"), false);
    assert.deepEqual(dependantes(p, "c9999").map((x) => x.id), ["c9998"]);
  });

  test("the chain closed into a loop is reported whole, from its first task", () => {
    const taches = chaine(10_000);
    taches[9999] = tache("c9999", ["c0"]);
    const trouvee = boucle(taches);
    assert.deepEqual(trouvee, taches.map((x) => x.id));
    assert.equal(dependDe(planning(taches), "c5000", "c4999"), true);
    // Listed from the end, the loop starts at the last task.
    assert.deepEqual(boucle([...taches].reverse())?.slice(0, 2), ["c9999", "c0"]);
  });

  test("tasks reached by many paths are visited once", () => {
    // Each task depends on the next two: the number of paths grows like
    // Fibonacci's sequence, so a walk that revisits would never end.
    const n = 10_000;
    const taches = Array.from({ length: n }, (_, i) => tache("f" + i, ["f" + (i + 1), "f" + (i + 2)].filter((_, k) => i + k + 1 < n)));
    const p = planning(taches);
    assert.equal(dependDe(p, "f0", "absente"), false);
    assert.equal(boucle(taches), null);
    taches[n - 1] = tache("f" + (n - 1), ["f" + (n - 3)]);
    assert.deepEqual(boucle(taches)?.slice(0, 1), ["f" + (n - 3)]);
    assert.equal(boucle(taches)?.length, 3);
  });
});
