import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { fusionner, cleConflit } from "../../interface/noyau/fusion.js";
import { validerPlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { copieJson } from "../../interface/noyau/json.js";
import { nouvelleTache, nouvellePersonne, placementJour } from "../../interface/noyau/modele.js";
import { planningEssai, identifiant } from "../commun/planning.js";
import { tirage } from "../../outils/tirage.js";

/** The base of every case: two people, one project, three tasks. */
function base() {
  return planningEssai({
    nom: "Atelier",
    personnes: { alice: {}, bruno: {} },
    taches: {
      cablage: { qui: "alice", jour: "2026-03-02" },
      essais: { qui: "bruno", jour: "2026-03-03" },
      rapport: {},
    },
  }).planning;
}

const T = (/** @type {string} */ cle) => identifiant("t", cle);
/** @param {any} planning @param {string} cle */
const tache = (planning, cle) => planning.taches.find((/** @type {any} */ t) => t.id === T(cle));
/** @param {any} planning */
const titres = (planning) => planning.taches.map((/** @type {any} */ t) => t.titre);
/** A task of the project "banc", with a readable identifier. */
const nouvelle = (/** @type {string} */ cle) => ({ ...nouvelleTache({ titre: cle, projet: identifiant("j", "banc") }), id: T(cle) });

/**
 * Checks that the merge's change records, executed by the history on ours,
 * give exactly the merged planning, and that undo gives ours back.
 * @param {any} notre
 * @param {{ planning: any, changements: any[] }} fusion
 */
function verifierChangements(notre, fusion) {
  const historique = new Historique(copieJson(notre));
  historique.executer("fusion", fusion.changements);
  assert.equal(JSON.stringify(historique.planning), JSON.stringify(fusion.planning));
  historique.annuler();
  assert.equal(JSON.stringify(historique.planning), JSON.stringify(notre));
}

/**
 * @typedef {(p: any) => void} Modification
 * @param {Modification} [surLeur] @param {Modification} [surNotre]
 * @returns {{ b: any, l: any, n: any }}
 */
function triple(surLeur = () => {}, surNotre = () => {}) {
  const b = base();
  const [l, n] = [copieJson(b), copieJson(b)];
  surLeur(l);
  surNotre(n);
  return { b, l, n };
}

/** @param {any} planning @param {string} cle */
const supprimer = (planning, cle) => {
  planning.taches = planning.taches.filter((/** @type {any} */ t) => t.id !== T(cle));
};

describe("fusionner", () => {
  // Each case: what theirs and ours do to the base, then either the expected
  // merged planning (built from the base by `attendu`) and count, or the
  // expected conflicts as [collection, id] with their states on each side.
  const cas = [
    {
      nom: "disjoint edits: they retitle one task, we move another",
      leur: (/** @type {any} */ p) => { tache(p, "cablage").titre = "Câblage du banc"; },
      notre: (/** @type {any} */ p) => { tache(p, "essais").placement = placementJour("2026-03-05"); },
      attendu: (/** @type {any} */ p) => {
        tache(p, "cablage").titre = "Câblage du banc";
        tache(p, "essais").placement = placementJour("2026-03-05");
      },
      nombre: 1,
    },
    {
      nom: "the same edit on both sides",
      leur: (/** @type {any} */ p) => { tache(p, "rapport").statut = "fait"; },
      notre: (/** @type {any} */ p) => { tache(p, "rapport").statut = "fait"; },
      attendu: (/** @type {any} */ p) => { tache(p, "rapport").statut = "fait"; },
      nombre: 0,
    },
    {
      nom: "a task deleted on both sides",
      leur: (/** @type {any} */ p) => supprimer(p, "rapport"),
      notre: (/** @type {any} */ p) => supprimer(p, "rapport"),
      attendu: (/** @type {any} */ p) => supprimer(p, "rapport"),
      nombre: 0,
    },
    {
      nom: "a task deleted on their side only",
      leur: (/** @type {any} */ p) => supprimer(p, "rapport"),
      notre: (/** @type {any} */ p) => { tache(p, "cablage").duree_h = 4; },
      attendu: (/** @type {any} */ p) => {
        supprimer(p, "rapport");
        tache(p, "cablage").duree_h = 4;
      },
      nombre: 1,
    },
    {
      nom: "a new task on each side: ours where we put it, theirs after our list in their order",
      leur: (/** @type {any} */ p) => { p.taches.push(nouvelle("leurfin")); p.taches.unshift(nouvelle("leurtete")); },
      notre: (/** @type {any} */ p) => { p.taches.splice(1, 0, nouvelle("notremilieu")); },
      attendu: (/** @type {any} */ p) => {
        p.taches.splice(1, 0, nouvelle("notremilieu"));
        p.taches.push(nouvelle("leurtete"), nouvelle("leurfin"));
      },
      nombre: 2,
    },
    {
      nom: "a task added on their side, another deleted on ours",
      leur: (/** @type {any} */ p) => { p.taches.splice(2, 0, nouvelle("apresessais")); },
      notre: (/** @type {any} */ p) => supprimer(p, "essais"),
      attendu: (/** @type {any} */ p) => {
        supprimer(p, "essais");
        p.taches.push(nouvelle("apresessais"));
      },
      nombre: 1,
    },
    {
      nom: "settings changed on their side, a person renamed on ours",
      leur: (/** @type {any} */ p) => { p.reglages.equipe.heures_par_jour = 8; },
      notre: (/** @type {any} */ p) => { p.personnes[0].nom = "Alice Martin"; },
      attendu: (/** @type {any} */ p) => {
        p.reglages.equipe.heures_par_jour = 8;
        p.personnes[0].nom = "Alice Martin";
      },
      nombre: 1,
    },
    {
      nom: "the planning renamed on their side, our task list reordered",
      leur: (/** @type {any} */ p) => { p.nom = "Atelier 2027"; },
      notre: (/** @type {any} */ p) => { p.taches.reverse(); },
      attendu: (/** @type {any} */ p) => {
        p.nom = "Atelier 2027";
        p.taches.reverse();
      },
      nombre: 1,
    },
    {
      nom: "their reordering alone is not merged",
      leur: (/** @type {any} */ p) => { p.taches.reverse(); },
      notre: () => {},
      attendu: () => {},
      nombre: 0,
    },
    {
      nom: "one task retitled differently on each side",
      leur: (/** @type {any} */ p) => { tache(p, "cablage").titre = "Leur titre"; },
      notre: (/** @type {any} */ p) => { tache(p, "cablage").titre = "Notre titre"; },
      conflits: [["taches", T("cablage")]],
    },
    {
      nom: "a task deleted on their side, edited on ours",
      leur: (/** @type {any} */ p) => supprimer(p, "rapport"),
      notre: (/** @type {any} */ p) => { tache(p, "rapport").statut = "en_cours"; },
      conflits: [["taches", T("rapport")]],
    },
    {
      nom: "a task edited on their side, deleted on ours",
      leur: (/** @type {any} */ p) => { tache(p, "rapport").statut = "en_cours"; },
      notre: (/** @type {any} */ p) => supprimer(p, "rapport"),
      conflits: [["taches", T("rapport")]],
    },
    {
      nom: "different settings on each side, the name too, and a person",
      leur: (/** @type {any} */ p) => {
        p.reglages.equipe.heures_par_jour = 8;
        p.nom = "Leur atelier";
        p.personnes[1].initiales = "BX";
      },
      notre: (/** @type {any} */ p) => {
        p.reglages.alertes.bloquee_jours = 10;
        p.nom = "Notre atelier";
        p.personnes[1].initiales = "BY";
      },
      conflits: [["planning", "nom"], ["planning", "reglages"], ["personnes", identifiant("p", "bruno")]],
    },
  ];

  for (const c of cas) {
    test(c.nom, () => {
      const { b, l, n } = triple(c.leur, c.notre);
      const avant = [b, l, n].map((p) => JSON.stringify(p));
      const resultat = fusionner(b, l, n);
      assert.deepEqual([b, l, n].map((p) => JSON.stringify(p)), avant, "the three plannings are left as they were");
      if (c.conflits) {
        assert.ok("conflits" in resultat);
        const dans = (/** @type {any} */ p, /** @type {string} */ collection, /** @type {string} */ id) =>
          (collection === "planning" ? p[id] : p[collection].find((/** @type {any} */ o) => o.id === id)) ?? null;
        assert.deepEqual(
          resultat.conflits,
          c.conflits.map(([collection, id]) => ({
            collection, id, base: dans(b, collection, id), leur: dans(l, collection, id), notre: dans(n, collection, id),
          })),
        );
        return;
      }
      assert.ok("planning" in resultat, JSON.stringify(resultat));
      const attendu = copieJson(b);
      c.attendu?.(attendu);
      assert.equal(JSON.stringify(resultat.planning), JSON.stringify(attendu));
      assert.equal(resultat.nombre, c.nombre);
      assert.equal(validerPlanning(resultat.planning).ok, true);
      verifierChangements(n, resultat);
    });
  }

  test("a choice per record settles its conflict with the side chosen", () => {
    const { b, l, n } = triple(
      (p) => { tache(p, "cablage").titre = "Leur titre"; supprimer(p, "rapport"); },
      (p) => { tache(p, "cablage").titre = "Notre titre"; tache(p, "rapport").statut = "en_cours"; },
    );
    const choix = /** @type {const} */ ([
      [{ [cleConflit("taches", T("cablage"))]: "leur", [cleConflit("taches", T("rapport"))]: "leur" }, ["Leur titre", "essais"], 2],
      [{ [cleConflit("taches", T("cablage"))]: "notre", [cleConflit("taches", T("rapport"))]: "notre" }, ["Notre titre", "essais", "rapport"], 0],
      [{ [cleConflit("taches", T("cablage"))]: "leur", [cleConflit("taches", T("rapport"))]: "notre" }, ["Leur titre", "essais", "rapport"], 1],
    ]);
    for (const [parRecord, attendus, nombre] of choix) {
      const resultat = fusionner(b, l, n, parRecord);
      assert.ok("planning" in resultat, JSON.stringify(parRecord));
      assert.deepEqual(titres(resultat.planning), attendus);
      assert.equal(resultat.nombre, nombre);
      verifierChangements(n, resultat);
    }
    // One conflict left open is still reported, alone.
    const partiel = fusionner(b, l, n, { [cleConflit("taches", T("cablage"))]: "notre" });
    assert.deepEqual("conflits" in partiel && partiel.conflits.map((c) => c.id), [T("rapport")]);
  });

  test("a task kept by choice after we deleted it comes back at the end, as the history adds it", () => {
    const { b, l, n } = triple((p) => { tache(p, "essais").statut = "fait"; }, (p) => supprimer(p, "essais"));
    const resultat = fusionner(b, l, n, { [cleConflit("taches", T("essais"))]: "leur" });
    assert.ok("planning" in resultat);
    assert.deepEqual(titres(resultat.planning), ["cablage", "rapport", "essais"]);
    verifierChangements(n, resultat);
  });

  test("a dependency on a task deleted on the other side is a conflict with the validation's message", () => {
    const { b, l, n } = triple((p) => supprimer(p, "cablage"), (p) => { tache(p, "essais").dependances = [T("cablage")]; });
    const resultat = fusionner(b, l, n);
    assert.ok("conflits" in resultat);
    assert.equal(resultat.conflits.length, 1);
    const [conflit] = resultat.conflits;
    assert.deepEqual(
      { ...conflit, message: undefined },
      { collection: "taches", id: T("essais"), base: tache(b, "essais"), leur: tache(l, "essais"), notre: tache(n, "essais"), message: undefined },
    );
    const attendu = validerPlanning({ ...copieJson(n), taches: n.taches.filter((/** @type {any} */ t) => t.id !== T("cablage")) });
    assert.equal(conflit.message, attendu.erreur);
    assert.match(String(conflit.message), /^taches\[0\]\.dependances\[0\]/);

    // Either choice that makes the planning valid settles it.
    for (const parRecord of [{ [cleConflit("taches", T("essais"))]: "leur" }, { [cleConflit("taches", T("cablage"))]: "notre" }]) {
      const regle = fusionner(b, l, n, /** @type {any} */ (parRecord));
      assert.ok("planning" in regle, JSON.stringify(parRecord));
      assert.equal(validerPlanning(regle.planning).ok, true);
      verifierChangements(n, regle);
    }
  });

  test("a limit exceeded by the two sides together is a conflict naming the list", () => {
    const b = base();
    for (let i = b.personnes.length; i < 49; i++) b.personnes.push(nouvellePersonne({ nom: `Personne ${i}` }));
    const [l, n] = [copieJson(b), copieJson(b)];
    l.personnes.push(nouvellePersonne({ nom: "Leur recrue" }));
    n.personnes.push(nouvellePersonne({ nom: "Notre recrue" }));
    const resultat = fusionner(b, l, n);
    assert.ok("conflits" in resultat);
    assert.equal(resultat.conflits.length, 1);
    const [conflit] = resultat.conflits;
    assert.deepEqual({ ...conflit, message: undefined }, { collection: "personnes", id: null, base: null, leur: null, notre: null, message: undefined });
    assert.match(String(conflit.message), /^personnes/);
  });

  test("the merged planning shares nothing with the three given", () => {
    const { b, l, n } = triple((p) => { tache(p, "cablage").titre = "Leur titre"; });
    const resultat = fusionner(b, l, n);
    assert.ok("planning" in resultat);
    resultat.planning.taches[0].etiquettes.push("x");
    resultat.planning.taches[1].etiquettes.push("x");
    resultat.planning.reglages.equipe.jours_travailles.push(6);
    for (const p of [b, l, n]) {
      assert.deepEqual(p.taches.map((/** @type {any} */ t) => t.etiquettes), [[], [], []]);
      assert.deepEqual(p.reglages.equipe.jours_travailles, [1, 2, 3, 4, 5]);
    }
  });
});

describe("fusionner on random edits", () => {
  /**
   * Random edits of a copy of `planning` that keep it valid and never move a
   * record it already has: retitles, status changes, deletions of tasks no
   * task depends on, new tasks at the end as the application adds them,
   * other settings.
   * @param {any} planning
   * @param {() => number} alea
   */
  function modifier(planning, alea) {
    const p = copieJson(planning);
    const au = (/** @type {number} */ n) => Math.floor(alea() * n);
    for (let i = au(6); i > 0; i--) {
      const sorte = au(5);
      const cible = p.taches[au(p.taches.length)];
      if (sorte === 0 && cible) cible.titre = `Titre ${au(1000)}`;
      else if (sorte === 1 && cible) cible.statut = ["a_faire", "en_cours", "fait"][au(3)];
      else if (sorte === 2 && cible) p.taches = p.taches.filter((/** @type {any} */ t) => t !== cible);
      else if (sorte === 3) p.taches.push(nouvelle(`t${String(au(1e6)).padStart(6, "0")}x`));
      else p.reglages.equipe.heures_par_jour = [6, 7, 7.5, 8][au(4)];
    }
    return p;
  }

  const GRAINES = [1, 2, 3, 42, 2026, 31337, 99991, 123456];
  for (const graine of GRAINES) {
    test(`seed ${graine}: one side as the base gives the other side`, () => {
      const alea = tirage(graine);
      const b = base();
      const autre = modifier(b, alea);
      const ecarts = differencesParRecord(b, autre);
      const prisDeLeur = fusionner(b, autre, b);
      assert.ok("planning" in prisDeLeur);
      assert.equal(JSON.stringify(prisDeLeur.planning), JSON.stringify(autre));
      assert.equal(prisDeLeur.nombre, ecarts);
      const gardeLeNotre = fusionner(b, b, autre);
      assert.ok("planning" in gardeLeNotre);
      assert.equal(JSON.stringify(gardeLeNotre.planning), JSON.stringify(autre));
      assert.equal(gardeLeNotre.nombre, 0);
      verifierChangements(b, prisDeLeur);
    });
  }

  /**
   * How many records (tasks, and the settings) differ between two plannings.
   * @param {any} a @param {any} b
   */
  function differencesParRecord(a, b) {
    const avant = new Map(a.taches.map((/** @type {any} */ t) => [t.id, JSON.stringify(t)]));
    const apres = new Map(b.taches.map((/** @type {any} */ t) => [t.id, JSON.stringify(t)]));
    let n = JSON.stringify(a.reglages) === JSON.stringify(b.reglages) ? 0 : 1;
    for (const id of new Set([...avant.keys(), ...apres.keys()])) if (avant.get(id) !== apres.get(id)) n++;
    return n;
  }
});
