import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendreGrille, rendreLignes } from "../../interface/rendu/grille.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

const JOUR = "2026-03-11";
const LUNDI = "2026-03-09";

installerDom();
choisirLangue("fr");

/** Three people: Alice with four post-its on one day, Bruno with one, Chloé none; one task to plan on each project. */
const essai = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Roux" }, chloe: { nom: "Chloé Petit" } },
    projets: { banc: { nom: "Banc moteur", code: "BANC" }, ligne: { nom: "Ligne pilote", code: "LIGNE" } },
    taches: {
      a1: { qui: "alice", jour: "2026-03-10", duree_h: 1 },
      a2: { qui: "alice", jour: "2026-03-10", duree_h: 1 },
      a3: { qui: "alice", jour: "2026-03-10", duree_h: 1 },
      a4: { qui: "alice", jour: "2026-03-10", duree_h: 1 },
      b1: { qui: "bruno", jour: JOUR, duree_h: 2 },
      c1: { projet: "ligne", qui: "chloe", semaine: LUNDI, duree_h: 2 },
      x: { titre: "À planifier" },
      y: { projet: "ligne", titre: "Aussi" },
    },
  });

/**
 * @param {any} planning
 * @param {Record<string, any>} [affichage]
 * @param {Record<string, any>} [champs] fields the controller adds
 */
const contexte = (planning, affichage = {}, champs = {}) => ({
  ...construireContexte(planning, { vue: "equipe", echelle: "jour", debut: LUNDI, ...affichage }, JOUR),
  ...champs,
});

/**
 * @param {Element} g
 * @returns {string[]} per row, the short name of its person or project when its cells are drawn, else "attente" and its rank
 */
const rangees = (g) =>
  [...g.querySelectorAll(".ligne-tete")].map((tete) => {
    const suivant = /** @type {HTMLElement} */ (tete.nextElementSibling);
    return suivant.classList.contains("ligne-attente") ? `attente ${suivant.dataset.rang}` : (suivant.dataset.ligne ?? "").slice(2, 7);
  });

/** @param {Element} e */
const hauteur = (e) => Number.parseFloat(/** @type {HTMLElement} */ (e).style.height);

describe("rows out of view", () => {
  test("every head is drawn; outside the visible rows one placeholder per row, spanning as its head", () => {
    const { planning } = essai();
    for (const [echelle, classe] of [
      ["jour", "ligne-attente"],
      ["semaine", "ligne-attente seule"],
    ]) {
      const g = rendreGrille(contexte(planning, { echelle }, { lignesVisibles: { de: 1, a: 2 } }));
      assert.deepEqual(rangees(g), ["attente 0", "bruno", "attente 2"], echelle);
      assert.equal(g.querySelectorAll(".ligne-tete").length, 3);
      assert.ok(g.querySelector('[data-ligne="alice"][data-cible]') === null, "no cell of a row out of view");
      assert.deepEqual(
        [...g.querySelectorAll(".ligne-attente")].map((e) => e.className),
        [classe, classe],
      );
    }
  });

  test("a placeholder is as high as its fullest cell needs, in rem", () => {
    const { planning } = essai();
    for (const echelle of ["jour", "semaine"]) {
      const g = rendreGrille(contexte(planning, { echelle }, { lignesVisibles: { de: 3, a: 3 } }));
      const [alice, bruno, chloe] = [...g.querySelectorAll(".ligne-attente")];
      assert.match(/** @type {HTMLElement} */ (alice).style.height, /^[\d.]+rem$/);
      assert.ok(hauteur(alice) > hauteur(bruno), echelle);
      assert.ok(hauteur(bruno) >= hauteur(chloe), echelle);
    }
  });

  test("without visible rows in the context, every row is drawn", () => {
    const { planning } = essai();
    const g = rendreGrille(contexte(planning));
    assert.deepEqual(rangees(g), ["alice", "bruno", "chloe"]);
  });

  test("the rows of the selected task and of the highlighted alert are drawn wherever they are", () => {
    const { planning, taches } = essai();
    const hors = { lignesVisibles: { de: 0, a: 0 } };
    const cas = [
      [{ selection: taches.a1.id }, ["alice", "attente 1", "attente 2"]],
      [{ evidence: { cle: "k", tache: taches.b1.id } }, ["attente 0", "bruno", "attente 2"]],
      [{ evidence: { cle: "k", personne: planning.personnes[2].id, date: JOUR } }, ["attente 0", "attente 1", "chloe"]],
    ];
    for (const [affichage, attendu] of cas) {
      const g = rendreGrille(contexte(planning, affichage, hors));
      assert.deepEqual(rangees(g), attendu, JSON.stringify(affichage));
    }
    const g = rendreGrille(contexte(planning, { selection: taches.a1.id }, hors));
    assert.ok(g.querySelector(`.postit[data-id="${taches.a1.id}"]`));
  });

  test("Project view: the to-plan cell comes with the row's cells, never beside a placeholder", () => {
    const { planning, projets } = essai();
    assert.equal(projets.ligne.id.slice(2, 7), "ligne");
    const g = rendreGrille(contexte(planning, { vue: "projet" }, { lignesVisibles: { de: 1, a: 2 } }));
    assert.deepEqual(rangees(g), ["attente 0", "ligne"]);
    assert.deepEqual(
      [...g.querySelectorAll('[data-cible="afaire"]')].map((e) => /** @type {HTMLElement} */ (e).dataset.ligne),
      [projets.ligne.id],
    );
  });
});

describe("rows drawn later", () => {
  test("the cells of the given ranks, the same as in a grid drawn whole", () => {
    const { planning } = essai();
    for (const affichage of [{ echelle: "jour" }, { echelle: "semaine" }, { vue: "projet" }, { vue: "personne", personneVue: planning.personnes[0].id }]) {
      const ctx = contexte(planning, affichage);
      const entiere = rendreGrille(ctx);
      const cases = rendreLignes(ctx, [0, 2, 7]);
      assert.ok(!cases.has(7), "a rank beyond the rows has no cells");
      for (const [rang, liste] of cases) {
        const tete = entiere.querySelectorAll(".ligne-tete")[rang];
        /** @type {string[]} */
        const attendu = [];
        for (let e = tete.nextElementSibling; e !== null && !e.classList.contains("ligne-tete"); e = e.nextElementSibling) attendu.push(e.outerHTML);
        assert.deepEqual(
          liste.map((e) => e.outerHTML),
          attendu,
          `${JSON.stringify(affichage)} rang ${rang}`,
        );
      }
    }
  });
});
