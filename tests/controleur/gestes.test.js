// The gestures as the controller wires them, on the real page in jsdom: a
// drop carried out through the history and confirmed, a refused drop that
// only says why, a drop during a meeting review, a click on a post-it,
// Escape putting down a post-it in hand, and a post-it in hand placed with
// the arrow keys and Enter.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { adopter } from "../../interface/controleur/etat.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { deposer } from "../../interface/controleur/gestes.js";
import { selectionner } from "../../interface/controleur/navigation.js";
import { selectionDe } from "../../interface/controleur/afficheur.js";
import { REGLAGES } from "../../interface/rendu/panneau.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, pageParTest, pontEssai } from "./essai.js";

pageParTest();

/** A started controller on a planning of two people and two tasks on Tuesday 10 March 2026. */
async function essai() {
  const c = await controleurDemarre(pontEssai());
  const fixture = planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: {}, autre: {} },
    taches: {
      a: { titre: "Monter le banc", qui: "alice", jour: "2026-03-10", projet: "banc" },
      b: { titre: "Régler", qui: "alice", jour: "2026-03-10", projet: "banc" },
    },
  });
  adopter(c, fixture.planning);
  rendre(c);
  return { c, ...fixture };
}

/** @param {any} c @param {string} id */
const tacheDe = (c, id) => c.planning.taches.find((/** @type {any} */ x) => x.id === id);

describe("deposer", () => {
  test("a drop on another person's day is one undoable step, then confirmed", async () => {
    const { c, personnes, taches } = await essai();
    deposer(c, taches.a.id, { cible: "jour", ligne: personnes.bruno.id, date: "2026-03-12", ids: [], avant: null });
    assert.equal(tacheDe(c, taches.a.id).personne, personnes.bruno.id);
    assert.deepEqual(tacheDe(c, taches.a.id).placement, { type: "jour", date: "2026-03-12" });
    assert.equal(c.historique.dernierLibelle, "placer « Monter le banc »");
    assert.equal(c.page.message.textContent, "« Monter le banc » → Bruno, jeu. 12 mars.");
    const postit = c.page.plateau.querySelector(`.postit[data-id="${taches.a.id}"]`);
    assert.equal(postit?.closest("[data-cible]")?.getAttribute("data-date"), "2026-03-12", "displayed at its new place");
  });

  test("a reorder in its own cell is labelled as such", async () => {
    const { c, personnes, taches } = await essai();
    const ids = [taches.a.id, taches.b.id];
    deposer(c, taches.b.id, { cible: "jour", ligne: personnes.alice.id, date: "2026-03-10", ids, avant: taches.a.id });
    assert.deepEqual([tacheDe(c, taches.b.id).ordre, tacheDe(c, taches.a.id).ordre], [0, 1]);
    assert.equal(c.page.message.textContent, "« Régler » rangé à sa nouvelle place dans la case.");
  });

  test("a refused drop says why and changes nothing", async () => {
    const { c, projets, taches } = await essai();
    c.etat.vue = "projet";
    const avant = JSON.stringify(c.planning);
    deposer(c, taches.a.id, { cible: "jour", ligne: projets.autre.id, date: "2026-03-12", ids: [], avant: null });
    assert.equal(JSON.stringify(c.planning), avant);
    assert.equal(c.historique.peutAnnuler, false);
    assert.match(String(c.page.message.textContent), /^Dans la vue Projet, le post-it reste sur la ligne de son projet/);
  });

  test("during a meeting review a drop changes nothing", async () => {
    const { c, personnes, taches } = await essai();
    c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Point", date: "2026-03-02", heure: "09:30" }), planning: c.planning };
    const avant = JSON.stringify(c.planning);
    deposer(c, taches.a.id, { cible: "jour", ligne: personnes.bruno.id, date: "2026-03-12", ids: [], avant: null });
    assert.equal(JSON.stringify(c.planning), avant);
    assert.equal(c.page.message.textContent, "Réunion passée : lecture seule. « Revenir au planning » pour modifier.");
  });
});

describe("a click and Escape", () => {
  test("a click opens the task's sheet in the panel, a second one closes it", async () => {
    const { c, taches } = await essai();
    Object.assign(c.etat, { panneauOuvert: false, ecran: REGLAGES, edition: "tache.titre" });
    selectionner(c, taches.a.id);
    assert.deepEqual([c.etat.ecran, c.etat.panneauOuvert, c.etat.edition], [{ type: "fiche", id: taches.a.id, decoupe: false }, true, null]);
    selectionner(c, taches.a.id);
    assert.equal(selectionDe(c.etat), null);
  });

  test("Escape puts down the post-it in hand and says so; with nothing in hand it says nothing", async () => {
    const { c, taches } = await essai();
    const echap = () => c.page.document.dispatchEvent(new (/** @type {any} */ (c.page.document.defaultView).KeyboardEvent)("keydown", { key: "Escape", bubbles: true }));
    c.page.message.textContent = "";
    echap();
    assert.equal(c.page.message.textContent, "");
    c.gestes?.prendreEnMain(taches.a.id, c.page.document.createElement("div"));
    echap();
    assert.equal(c.gestes?.idEnMain, null);
    assert.equal(c.page.message.textContent, "Placement annulé.");
  });
});

describe("a post-it in hand placed from the keyboard", () => {
  test("an arrow aims at the next day and says where; Enter there places the post-it, which keeps the focus", async () => {
    const { c, personnes, taches } = await essai();
    const fenetre = /** @type {any} */ (c.page.document.defaultView);
    // jsdom lays nothing out: each day cell is a 100 px square, its row by person, its column by day.
    const lignes = [personnes.alice.id, personnes.bruno.id];
    fenetre.Element.prototype.getBoundingClientRect = function () {
      const date = this.getAttribute("data-date");
      const rangee = lignes.indexOf(this.getAttribute("data-ligne"));
      if (this.getAttribute("data-cible") !== "jour" || date === null || rangee < 0) return { left: -999, top: -999, width: 0, height: 0, right: -999, bottom: -999 };
      const left = (Number(date.slice(8)) - 9) * 100;
      const top = rangee * 100;
      return { left, top, width: 100, height: 100, right: left + 100, bottom: top + 100 };
    };
    const touche = (/** @type {string} */ key) =>
      (c.page.document.activeElement ?? c.page.document.body).dispatchEvent(new fenetre.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));

    c.gestes?.prendreEnMain(taches.a.id, c.page.document.createElement("div"));
    touche("ArrowRight");
    const visee = c.page.document.activeElement;
    assert.deepEqual([visee?.getAttribute("data-date"), visee?.getAttribute("data-ligne")], ["2026-03-11", personnes.alice.id]);
    assert.equal(c.page.message.textContent, "Alice Martin · mer. 11 mars");
    touche("ArrowDown");
    assert.equal(c.page.message.textContent, "Bruno Petit · mer. 11 mars");
    assert.deepEqual(tacheDe(c, taches.a.id).placement, { type: "jour", date: "2026-03-10" }, "aiming moves nothing");

    touche("Enter");
    assert.equal(c.gestes?.idEnMain, null);
    assert.deepEqual([tacheDe(c, taches.a.id).personne, tacheDe(c, taches.a.id).placement], [personnes.bruno.id, { type: "jour", date: "2026-03-11" }]);
    assert.equal(c.page.message.textContent, "« Monter le banc » → Bruno, mer. 11 mars.");
    assert.equal(c.page.document.activeElement?.getAttribute("data-id"), taches.a.id, "the focus on the post-it at its new place");
    assert.equal(c.historique.dernierLibelle, "placer « Monter le banc »");
  });
});
