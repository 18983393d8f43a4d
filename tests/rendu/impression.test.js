import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { decouper, pageImprimee, texteEntete } from "../../interface/rendu/impression.js";
import { rendreGrille, rendreResume } from "../../interface/rendu/grille.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

// Wednesday of a week that starts on Monday 9 March 2026.
const JOUR = "2026-03-11";
const LUNDI = "2026-03-09";

installerDom();

const essai = () =>
  planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Roux" }, chloe: { nom: "Chloé Petit" } },
    projets: { banc: { nom: "Banc moteur" }, ligne: { nom: "Ligne pilote" } },
    taches: {
      a: { titre: "Régler la presse", qui: "alice", jour: "2026-03-10" },
      b: { titre: "Câbler", qui: "alice", semaine: LUNDI },
      c: { titre: "Monter le banc", qui: "bruno", jour: JOUR, projet: "ligne" },
      d: { titre: "Essai", qui: "chloe", statut: "en_cours" },
      e: { titre: "Rapport", qui: "chloe", statut: "bloque" },
      f: { titre: "Revue", statut: "fait", statut_depuis: JOUR, qui: "bruno" },
    },
  });

/**
 * @param {any} planning
 * @param {Record<string, any>} [affichage]
 */
const contexte = (planning, affichage = {}) =>
  construireContexte(planning, { vue: "equipe", echelle: "jour", debut: LUNDI, mode: "postit", ...affichage }, JOUR);

/** @param {HTMLElement} e @param {string} css */
const textes = (e, css) => [...e.querySelectorAll(css)].map((x) => x.textContent);

describe("decouper", () => {
  test("the grid: one piece per row, its head and every cell, under the header row each page repeats", () => {
    const { planning } = essai();
    const grille = rendreGrille(contexte(planning));
    const cases = grille.children.length;
    const decoupe = decouper([grille]);
    assert.deepEqual(decoupe.avant, []);
    assert.equal(decoupe.colonnes.length, 1);
    const lignes = decoupe.colonnes[0];
    assert.deepEqual(
      lignes.map((morceau) => morceau[0].querySelector(".ligne-nom")?.textContent),
      ["Alice Martin", "Bruno Roux", "Chloé Petit"],
    );
    // Day scale: the head, the band and seven days.
    assert.ok(lignes.every((morceau) => morceau.length === 9));
    assert.ok(lignes[0].some((e) => e.textContent?.includes("Régler la presse")) && lignes[0].some((e) => e.textContent?.includes("Câbler")));

    const [premiere, seconde] = [decoupe.assembler([lignes.slice(0, 2)]), decoupe.assembler([lignes.slice(2)])];
    for (const page of [premiere, seconde]) {
      assert.equal(page.className, grille.className);
      assert.equal(page.style.getPropertyValue("--modele-impression"), grille.style.getPropertyValue("--modele-impression"));
      assert.deepEqual(textes(page, ".entete-coin"), ["Équipe"]);
      assert.equal(page.querySelectorAll(".entete").length, 8);
    }
    assert.deepEqual(textes(premiere, ".ligne-nom"), ["Alice Martin", "Bruno Roux"]);
    assert.deepEqual(textes(seconde, ".ligne-nom"), ["Chloé Petit"]);
    assert.equal(premiere.children.length + seconde.children.length, cases + 8);
  });

  test("the Person view's summary goes on the first page only; an empty grid's message is one piece", () => {
    const { planning, personnes } = essai();
    const ctx = contexte(planning, { vue: "personne", personneVue: personnes.bruno.id });
    const resume = rendreResume(ctx, personnes.bruno);
    const decoupe = decouper([resume, rendreGrille(ctx)]);
    assert.deepEqual(decoupe.avant, [resume]);
    assert.equal(decoupe.colonnes[0].length, 1);

    // Read-only, as every printed grid is drawn.
    const vide = decouper([rendreGrille({ ...contexte(planningEssai({ personnes: {} }).planning), lectureSeule: true })]);
    assert.deepEqual(vide.colonnes[0].map((morceau) => morceau.map((e) => e.className)), [["aide vide-grille"]]);
  });

  test("the Kanban: each column's cards, under its title on every page", () => {
    const { planning } = essai();
    const kanban = rendreGrille(contexte(planning, { vue: "kanban" }));
    const decoupe = decouper([kanban]);
    assert.deepEqual(
      decoupe.colonnes.map((cartes) => cartes.map(([carte]) => carte.querySelector(".postit-titre")?.textContent ?? carte.className)),
      [["Câbler", "Régler la presse", "Monter le banc"], ["Essai"], ["Rapport"], ["Revue"]],
    );
    const page = decoupe.assembler([decoupe.colonnes[0].slice(2), [], [], decoupe.colonnes[3]]);
    assert.deepEqual(textes(page, ".kanban-titre strong"), ["À faire", "En cours", "Bloqué", "Fait"]);
    assert.deepEqual(textes(page, ".postit-titre"), ["Monter le banc", "Revue"]);
    assert.deepEqual([...page.children].map((c) => c.getAttribute("data-statut")), ["a_faire", "en_cours", "bloque", "fait"]);
  });

  test("the dashboard: header and tiles first, then its sections' lines in two columns, a continued section titled again", () => {
    const { planning } = essai();
    const tableau = rendreGrille(contexte(planning, { tableau: true }));
    const decoupe = decouper([tableau]);
    assert.deepEqual(decoupe.avant.map((e) => e.className), ["tableau-entete", "tuiles"]);
    const [gauche, droite] = decoupe.colonnes;
    // A section's heading stays with its first line: three people, then the late tasks.
    assert.deepEqual(gauche.map((m) => m.length), [3, 1, 1, 3]);
    assert.equal(gauche[0][0].textContent, "Charge par personne");
    assert.equal(gauche[3][0].textContent, "Tâches en retard");
    assert.equal(droite[0][0].textContent, "Avancement par projet");

    const page = decoupe.assembler([gauche.slice(1, 4), []]);
    const sections = [...page.querySelectorAll(".tableau-section")];
    assert.deepEqual(sections.map((s) => s.querySelector("h3")?.textContent), ["Charge par personne", "Tâches en retard"]);
    assert.equal(sections[0].querySelectorAll(".tableau-ligne").length, 2);
    assert.equal(page.querySelectorAll(".tableau-colonne-impression").length, 2);
  });
});

describe("the page's texts", () => {
  test("the header line names the planning, the view, its project filter, the period and the day printed", () => {
    const { planning, personnes, projets } = essai();
    /** @type {[Record<string, any>, string][]} */
    const cas = [
      [{}, "Atelier · Équipe · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026"],
      [{ vue: "personne", personneVue: personnes.bruno.id }, "Atelier · Personne : Bruno Roux · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026"],
      [
        { vue: "projet", projets: new Set([projets.ligne.id, projets.banc.id]) },
        "Atelier · Projets (projets : Banc moteur, Ligne pilote) · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026",
      ],
      [{ vue: "kanban" }, "Atelier · Kanban · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026"],
      [{ tableau: true }, "Atelier · Tableau de bord · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026"],
    ];
    for (const [affichage, attendu] of cas) assert.equal(texteEntete(contexte(planning, affichage), "Atelier", "Semaine 11 · 9 – 15 mars"), attendu);
  });

  test("a page: its header line, its content, its number; in English too", () => {
    const page = pageImprimee("Atelier · Équipe", [document.createElement("div")], 2, 3);
    assert.deepEqual([...page.children].map((e) => [e.className, e.textContent]), [
      ["impression-entete", "Atelier · Équipe"],
      ["impression-contenu", ""],
      ["impression-pied", "page 2 / 3"],
    ]);
    choisirLangue("en");
    try {
      const { planning } = essai();
      assert.equal(texteEntete(contexte(planning), "Workshop", "Week 11 · 9 – 15 Mar"), "Workshop · Team · Week 11 · 9 – 15 Mar · printed on Wed 11 Mar 2026");
      assert.equal(pageImprimee("x", [], 1, 1).lastElementChild?.textContent, "page 1 / 1");
    } finally {
      choisirLangue("fr");
    }
  });
});
