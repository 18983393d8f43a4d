import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { rendrePanneau } from "../../interface/rendu/panneau.js";
import { LIGNES, TRANCHE } from "../../interface/rendu/listes.js";
import { suivreSuites } from "../../interface/controleur/suites.js";
import { planningEssai } from "../commun/planning.js";
import { contexte, installerDom } from "./panneau.fixture.js";

installerDom();

/** A planning with `n` tasks to plan, each with its deadline passed (one alert each). */
function longue(n) {
  /** @type {Record<string, any>} */
  const taches = {};
  for (let i = 0; i < n; i++) taches["t" + String(i).padStart(4, "0")] = { titre: "Tâche " + String(i).padStart(4, "0"), echeance: "2026-03-01", duree_h: 1 };
  return planningEssai({ taches }).planning;
}

/** @param {ParentNode} racine @param {string} css */
const compter = (racine, css) => racine.querySelectorAll(css).length;

describe("long panel lists", () => {
  const cas = [
    { onglet: "afaire", ligne: ".postit", recherche: "" },
    { onglet: "alertes", ligne: ".alerte-ligne", recherche: "" },
    { onglet: "resultats", ligne: ".resultat", recherche: "tâche" },
  ];
  for (const { onglet, ligne, recherche } of cas) {
    test(`${onglet}: the first lines and a marker of the rest, then the next slice in place of it`, () => {
      const planning = longue(TRANCHE * 2 + 5);
      const ctx = contexte(planning, { recherche }, { onglet, lignesPanneau: TRANCHE });
      const panneau = document.createElement("div");
      panneau.append(...rendrePanneau(ctx));
      assert.equal(compter(panneau, ligne), TRANCHE);
      const marque = /** @type {HTMLElement} */ (panneau.querySelector(".suite-liste"));
      assert.deepEqual([marque.dataset.liste, marque.dataset.depuis], [onglet, String(TRANCHE)]);
      const suite = LIGNES[onglet](ctx, TRANCHE, 2 * TRANCHE);
      assert.equal(suite.length, TRANCHE + 1, "a slice and the next marker");
      const fin = LIGNES[onglet](ctx, 2 * TRANCHE, 3 * TRANCHE);
      assert.equal(fin.length, 5, "the last lines, no marker after them");
      assert.ok(fin.every((e) => !e.classList.contains("suite-liste")));
    });
  }

  test("a list of the exported page, which gives no number of lines, is drawn whole", () => {
    const ctx = contexte(longue(TRANCHE + 3), {}, { onglet: "afaire" });
    delete ctx.lignesPanneau;
    const panneau = document.createElement("div");
    panneau.append(...rendrePanneau(ctx));
    assert.equal(compter(panneau, ".postit"), TRANCHE + 3);
    assert.equal(panneau.querySelector(".suite-liste"), null);
  });

  test("the alert lines keep their position in the whole list", () => {
    const ctx = contexte(longue(TRANCHE + 3), {}, { onglet: "alertes", lignesPanneau: TRANCHE });
    const suite = LIGNES.alertes(ctx, TRANCHE, 2 * TRANCHE);
    assert.deepEqual(suite.map((e) => e.dataset.valeur), ["80", "81", "82"]);
  });

  test("the controller draws every line where it cannot see what the reader sees", () => {
    const ctx = contexte(longue(TRANCHE * 2 + 5), {}, { onglet: "afaire", lignesPanneau: TRANCHE });
    const panneau = document.createElement("div");
    panneau.append(...rendrePanneau(ctx));
    document.body.replaceChildren(panneau);
    /** @type {any} */
    const c = { ctx, page: { panneau, document }, placePanneau: { cle: null, ancre: null, lignes: TRANCHE, observateur: null } };
    suivreSuites(c);
    assert.equal(compter(panneau, ".postit"), TRANCHE * 2 + 5);
    assert.equal(panneau.querySelector(".suite-liste"), null);
    assert.equal(c.placePanneau.lignes, TRANCHE * 3);
    // The add button stays after the last line.
    assert.equal(panneau.querySelector(".panneau-contenu")?.lastElementChild?.getAttribute("data-action"), "nouvelle-tache");
  });
});
