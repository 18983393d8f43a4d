import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { rendreKanban, STATUTS_KANBAN } from "../../interface/rendu/kanban.js";
import { rendreGrille } from "../../interface/rendu/grille.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

const JOUR = "2026-03-20";
const LUN = "2026-03-16";

installerDom();

function fixture() {
  return planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bob: { nom: "Bob" } },
    projets: { banc: { nom: "Banc moteur" }, ligne: {} },
    taches: {
      sansEcheance: { titre: "Sans échéance", qui: "alice", duree_h: 2 },
      tardive: { titre: "Tardive", echeance: "2026-04-10", jour: "2026-03-30", qui: "bob", duree_h: 1.5 },
      tot: { titre: "Tôt", echeance: "2026-04-10", jour: "2026-03-18", qui: "alice" },
      nonPlacee: { titre: "Non placée", echeance: "2026-04-10" },
      haute: { titre: "Haute", priorite: "basse", qui: "alice" },
      urgente: { titre: "Urgente", priorite: "haute", projet: "ligne" },
      enCours: { titre: "En route", statut: "en_cours", qui: "bob", jour: "2026-03-17", deps: ["tot"] },
      attend: { titre: "Attend", qui: "alice", deps: ["tot"] },
      il14: { titre: "Il y a 14 jours", statut: "fait", statut_depuis: "2026-03-06" },
      il15: { titre: "Il y a 15 jours", statut: "fait", statut_depuis: "2026-03-05" },
      placeeFaite: { titre: "Faite lundi", statut: "fait", jour: LUN, qui: "alice" },
      jamais: { titre: "Sans date de fin", statut: "fait" },
    },
  });
}

/**
 * @param {any} planning
 * @param {Record<string, any>} [autres]
 * @param {Record<string, any>} [panneau]
 */
function dessiner(planning, autres = {}, panneau = {}) {
  const ctx = { ...construireContexte(planning, { vue: "kanban", echelle: "jour", debut: LUN, mode: "postit", ...autres }, JOUR), ...panneau };
  return { ctx, kanban: rendreKanban(ctx) };
}

/** @param {HTMLElement} kanban @param {string} statut */
const colonne = (kanban, statut) => /** @type {HTMLElement} */ (kanban.querySelector(`[data-statut="${statut}"]`));
/** @param {HTMLElement} kanban @param {string} statut */
const titres = (kanban, statut) => [...colonne(kanban, statut).querySelectorAll(".postit")].map((p) => p.querySelector(".postit-titre")?.textContent);

describe("rendreKanban", () => {
  test("four columns in order, each a drop target named by its status", () => {
    const { kanban } = dessiner(fixture().planning);
    assert.equal(kanban.className, "kanban");
    const sections = [...kanban.querySelectorAll("section")];
    assert.deepEqual(sections.map((s) => s.dataset.statut), [...STATUTS_KANBAN]);
    assert.deepEqual(sections.map((s) => s.getAttribute("aria-label")), ["À faire", "En cours", "Bloqué", "Fait"]);
    for (const s of sections) {
      assert.equal(s.dataset.cible, "kanban");
      assert.ok(s.classList.contains("cible") && s.classList.contains("kanban-colonne") && s.classList.contains("statut-" + s.dataset.statut));
    }
  });

  test("a column: priority, then deadline, then planned start (unplaced last), then title", () => {
    const { kanban } = dessiner(fixture().planning);
    assert.deepEqual(titres(kanban, "a_faire"), ["Urgente", "Tôt", "Tardive", "Non placée", "Attend", "Sans échéance", "Haute"]);
  });

  test("the Done column keeps the last 14 days only, and never a task without end date", () => {
    const { kanban } = dessiner(fixture().planning);
    assert.deepEqual(titres(kanban, "fait"), ["Faite lundi", "Il y a 14 jours"]);
  });

  test("the header: title, count, planned hours, and the Done column's precision", () => {
    const { kanban } = dessiner(fixture().planning);
    const entete = /** @type {HTMLElement} */ (colonne(kanban, "a_faire").querySelector(".kanban-titre"));
    assert.equal(entete.querySelector("strong")?.textContent, "À faire");
    assert.equal(entete.querySelector(".nb")?.textContent, "7");
    assert.equal(entete.querySelector(".kanban-heures")?.textContent, "3,5 h");
    assert.equal(entete.querySelector(".kanban-heures")?.getAttribute("title"), "Heures prévues");
    assert.equal(colonne(kanban, "fait").querySelector(".kanban-precision")?.textContent, "terminées depuis 14 jours");
    assert.equal(entete.querySelector(".kanban-precision"), null);
  });

  test("an empty column: a hint in the application, a plain line when read-only", () => {
    const { kanban } = dessiner(fixture().planning);
    assert.equal(colonne(kanban, "bloque").querySelector(".kanban-cartes")?.textContent, "Aucune tâche. Glissez un post-it ici pour lui donner ce statut.");
    const lecture = dessiner(fixture().planning, {}, { lectureSeule: true }).kanban;
    assert.ok(lecture.classList.contains("lecture"));
    assert.equal(colonne(lecture, "bloque").querySelector(".kanban-cartes")?.textContent, "Aucune tâche.");
    assert.equal(colonne(lecture, "bloque").classList.contains("cible"), false);
  });

  test("the person filter leaves out other people and tasks without person", () => {
    const { planning, personnes } = fixture();
    const { kanban } = dessiner(planning, { personneKanban: personnes.alice.id });
    assert.deepEqual(titres(kanban, "a_faire"), ["Tôt", "Attend", "Sans échéance", "Haute"]);
    assert.deepEqual(titres(kanban, "en_cours"), []);
  });

  test("the project filter applies", () => {
    const { planning, projets } = fixture();
    const { kanban } = dessiner(planning, { projets: new Set([projets.ligne.id]) });
    assert.deepEqual(titres(kanban, "a_faire"), ["Urgente"]);
  });

  test("a task to do waiting for an unfinished dependency says so, until the dependency is done", () => {
    const { planning, taches } = fixture();
    /** @param {HTMLElement} k @param {string} titre */
    const lien = (k, titre) =>
      [...k.querySelectorAll(".postit")].find((p) => p.querySelector(".postit-titre")?.textContent === titre)?.querySelector(".lien-dep");
    const avant = dessiner(planning).kanban;
    assert.equal(lien(avant, "Attend")?.textContent, "⛓ en attente");
    assert.ok(lien(avant, "Attend")?.classList.contains("attente"));
    // In progress: no waiting mark, only the chain.
    assert.equal(lien(avant, "En route")?.textContent, "⛓");
    Object.assign(taches.tot, { statut: "fait", statut_depuis: JOUR });
    assert.equal(lien(dessiner(planning).kanban, "Attend")?.textContent, "⛓");
  });

  test("the calculated mode is ignored", () => {
    const { planning } = fixture();
    const { ctx, kanban } = dessiner(planning, { mode: "calcule" });
    assert.equal(ctx.mode, "postit");
    assert.equal(ctx.calcul, null);
    assert.deepEqual(titres(kanban, "a_faire"), titres(dessiner(planning).kanban, "a_faire"));
  });

  test("in English, with a hostile title as text", () => {
    choisirLangue("en");
    const { planning, taches } = fixture();
    taches.urgente.titre = "<img src=x onerror=alert(1)>";
    const { kanban } = dessiner(planning);
    assert.deepEqual([...kanban.querySelectorAll("section")].map((s) => s.getAttribute("aria-label")), ["To do", "In progress", "Blocked", "Done"]);
    assert.equal(colonne(kanban, "fait").querySelector(".kanban-precision")?.textContent, "completed in the last 14 days");
    assert.equal(kanban.querySelector("img"), null);
    assert.equal(titres(kanban, "a_faire")[0], "<img src=x onerror=alert(1)>");
  });

  test("the board shows it for the Kanban view, and the dashboard above all", () => {
    const { planning } = fixture();
    assert.equal(rendreGrille(dessiner(planning).ctx).className, "kanban");
    assert.equal(rendreGrille(dessiner(planning, { tableau: true }).ctx).className, "tableau");
  });
});
