// The welcome of a new planning on the real page in jsdom: it takes the
// board's place, and each of its buttons does its job in one click.
import { test } from "node:test";
import assert from "node:assert/strict";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

pageParTest({ minuteries: false });

/**
 * Clicks the welcome's button of an action.
 * @param {any} c
 * @param {string} action
 */
async function cliquer(c, action) {
  const bouton = c.page.plateau.querySelector(`.accueil [data-action="${action}"]`);
  assert.ok(bouton, action);
  bouton.click();
  await laisserRepondre();
}

test("a new planning shows the welcome; its steps add a person then a project, each with its card open and its name in edit", async () => {
  const c = /** @type {any} */ (await controleurDemarre(pontEssai()));
  assert.ok(c.page.plateau.querySelector(".accueil"), "the welcome in place of the grid");
  await cliquer(c, "nouvelle-personne");
  const personne = c.planning.personnes[0];
  assert.deepEqual([c.etat.ecran, c.etat.panneauOuvert, c.etat.edition], [{ type: "carte-personne", id: personne.id }, true, "personne.nom"]);
  assert.equal(c.page.document.activeElement?.getAttribute("data-saisie"), "personne.nom");
  assert.equal(c.historique.dernierLibelle, "ajouter une personne");
  assert.ok(c.page.plateau.querySelector(".accueil .accueil-etape.faite"), "the team's step is done");
  await cliquer(c, "nouveau-projet");
  const projet = c.planning.projets[0];
  assert.deepEqual([c.etat.ecran, c.etat.edition], [{ type: "carte-projet", id: projet.id }, "projet.nom"]);
  assert.equal(c.page.plateau.querySelector(".accueil"), null, "a member and a project: the grid");
  assert.ok(c.page.plateau.querySelector(".grille"));
});

test("the demonstration of the interface's language opens in one click, the current planning saved first", async () => {
  const hote = pontEssai();
  const { planning } = planningEssai({ nom: "Démo atelier", personnes: { alice: {} } });
  hote.repondre("ouvrirDemonstration", ouverture({ ...planning, demonstration: "2026-03-09" }, { nom: "demonstration-atelier.tessel" }));
  const c = /** @type {any} */ (await controleurDemarre(hote));
  await cliquer(c, "ouvrir-demonstration");
  assert.deepEqual(hote.appels.find((a) => a.nom === "ouvrirDemonstration")?.args, ["fr"]);
  assert.deepEqual([c.fichier.statut, c.planning.nom], ["demo", "Démo atelier"]);
  assert.match(c.page.message.textContent, /^Démonstration « Démo atelier » ouverte/);
});

test("a demonstration that cannot be read says why and keeps the planning", async () => {
  const hote = pontEssai();
  hote.repondre("ouvrirDemonstration", new Error("introuvable"));
  const c = /** @type {any} */ (await controleurDemarre(hote, { langue: "en-GB" }));
  const avant = c.planning;
  await cliquer(c, "ouvrir-demonstration");
  assert.deepEqual(hote.appels.find((a) => a.nom === "ouvrirDemonstration")?.args, ["en"]);
  assert.equal(c.planning, avant);
  assert.match(c.page.message.textContent, /^Could not open: /);
});
