import { test } from "node:test";
import assert from "node:assert/strict";
import { rendreGrille } from "../../interface/rendu/grille.js";
import { listeAfaire } from "../../interface/rendu/listes.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

installerDom();

const essai = () => planningEssai({ personnes: { alice: { nom: "Alice Martin" } }, taches: { a: { qui: "alice", jour: "2026-03-10" } } });

/**
 * @param {any} planning
 * @param {any} saisieRapide
 * @param {Record<string, any>} [affichage]
 */
const contexte = (planning, saisieRapide, affichage = {}) => ({
  ...construireContexte(planning, { vue: "equipe", echelle: "jour", debut: "2026-03-09", ...affichage }, "2026-03-11"),
  saisieRapide,
});

test("the quick entry is drawn in the one cell it was opened in, after its post-its", () => {
  const { planning, personnes } = essai();
  const alice = personnes.alice.id;
  /** @type {Array<[string, any, Record<string, any>, string]>} */
  const cas = [
    ["a day", { cible: "jour", ligne: alice, date: "2026-03-10", debut: null }, {}, `.case[data-cible="jour"][data-date="2026-03-10"]`],
    ["the band", { cible: "bande", ligne: alice, date: null, debut: "2026-03-09" }, {}, ".bande"],
    ["a week", { cible: "semaine", ligne: alice, date: null, debut: "2026-03-16" }, { echelle: "semaine" }, `.case[data-debut="2026-03-16"]`],
  ];
  for (const [nom, cible, affichage, css] of cas) {
    const g = rendreGrille(contexte(planning, { cible, etape: "titre" }, affichage));
    const saisies = g.querySelectorAll("[data-rapide]");
    assert.equal(saisies.length, 1, nom);
    assert.equal(saisies[0].closest("[data-cible]"), g.querySelector(css), nom);
    assert.deepEqual([saisies[0].getAttribute("data-rapide"), saisies[0].getAttribute("placeholder")], ["titre", "Titre, puis Entrée (ex. Maquette 3h)"], nom);
  }
  assert.equal(rendreGrille(contexte(planning, null)).querySelectorAll("[data-rapide]").length, 0);
  const lecture = { ...contexte(planning, { cible: cas[0][1], etape: "titre" }), lectureSeule: true };
  assert.equal(rendreGrille(lecture).querySelectorAll("[data-rapide]").length, 0, "never read-only");
});

test("in the list of tasks to schedule the entry takes the new task button's place, asking for the project's name first when it must", () => {
  const { planning } = essai();
  assert.ok(listeAfaire(contexte(planning, null)).querySelector('[data-action="nouvelle-tache"]'));
  for (const [etape, aide] of [
    ["titre", "Nouvelle tâche : son titre, et sa durée après lui, puis Entrée ; Échap pour finir"],
    ["projet", "Aucun projet encore : le nom du projet de ces tâches, puis Entrée ; Échap pour finir"],
  ]) {
    const liste = listeAfaire(contexte(planning, { cible: null, etape }));
    assert.equal(liste.querySelector('[data-action="nouvelle-tache"]'), null, etape);
    const saisie = /** @type {HTMLInputElement} */ (liste.querySelector("[data-rapide]"));
    assert.deepEqual([saisie.getAttribute("data-rapide"), saisie.getAttribute("aria-label"), liste.lastElementChild === saisie], [etape, aide, true]);
  }
  // An entry open in a cell leaves the list with its button.
  const cellule = { cible: { cible: "jour", ligne: "p-x", date: "2026-03-10", debut: null }, etape: "titre" };
  assert.ok(listeAfaire(contexte(planning, cellule)).querySelector('[data-action="nouvelle-tache"]'));
});
