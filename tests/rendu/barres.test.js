// The top bar, the information banner and the filter bar, drawn from a real
// render context on the real page.
import { test, describe, before, after, afterEach } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { JSDOM } from "jsdom";
import { construireBarre, dessinerBarre, dernierJour, rendreBandeau, rendreFiltres } from "../../interface/rendu/barres.js";
import { REGLAGES } from "../../interface/rendu/panneau.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { traduirePage } from "../../interface/rendu/textes.js";
import { planningEssai } from "../commun/planning.js";

const PAGE = readFileSync(new URL("../../interface/index.html", import.meta.url), "utf8");
const JOUR = "2026-03-11";

/** @type {JSDOM} */
let dom;
/** @type {Document} */
let doc;
before(() => {
  dom = new JSDOM(PAGE);
  doc = dom.window.document;
  globalThis.document = doc;
  doc.querySelector(".barre")?.append(...construireBarre({ lectureSeule: false }));
  traduirePage(doc);
});
after(() => {
  // @ts-ignore the global exists only for these tests
  delete globalThis.document;
  dom.window.close();
});
afterEach(() => choisirLangue("fr"));

const equipe = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" }, zoe: { nom: "Zoé Ancienne", archivee: true } },
    projets: { banc: { nom: "Banc" }, four: { nom: "Four" }, vieux: { nom: "Vieux", archive: true } },
    taches: {
      a: { qui: "alice", jour: "2026-03-10", titre: "Devis" },
      b: { projet: "four", titre: "Sans date" },
      c: { qui: "bruno", jour: "2020-01-06", titre: "En retard", echeance: "2020-01-10" },
    },
  });

/**
 * A render context of the team's planning.
 * @param {any} planning
 * @param {Record<string, any>} [affichage]
 * @param {Record<string, any>} [panneau] panel fields of the context
 */
function ctxDe(planning, affichage = {}, panneau = {}) {
  return /** @type {any} */ ({
    ...construireContexte(planning, { vue: "equipe", echelle: "jour", debut: "2026-03-09", couleurPar: "projet", ...affichage }, JOUR),
    ...panneau,
  });
}

/** @type {import("../../interface/rendu/barres.js").EtatBarres} */
const BARRES = { panneauOuvert: true, largeurPanneau: null, ongletAffiche: "afaire", annulable: null, retablissable: false, presentation: false, vueAvantPersonne: null };

/** @param {string} id */
const bouton = (id) => /** @type {HTMLButtonElement} */ (doc.getElementById(id));
/** @param {string} css */
const boutons = (css) => /** @type {HTMLButtonElement[]} */ ([...doc.querySelectorAll(css)]);

describe("dessinerBarre", () => {
  test("the current view, scale and mode are marked, and the period is that of the scale", () => {
    const { planning } = equipe();
    for (const [echelle, fin, periode] of [
      ["jour", "2026-03-15", "Semaine 11"],
      ["semaine", "2026-04-05", "S11–S14"],
    ]) {
      dessinerBarre(doc, ctxDe(planning, { vue: "projet", echelle, mode: "calcule" }), BARRES);
      assert.equal(dernierJour({ debut: "2026-03-09", echelle }), fin);
      assert.deepEqual(boutons('.barre .actif[data-action="vue"], .barre .actif[data-action="echelle"], .barre .actif[data-action="mode"]').map((b) => b.dataset.valeur), ["projet", echelle, "calcule"]);
      assert.match(bouton("periode").textContent ?? "", new RegExp(`^${periode}`));
      assert.ok(doc.body.classList.contains("mode-calcule"));
    }
  });

  test("the Kanban view has no time: navigation, scale and mode disabled, until the dashboard covers it", () => {
    const { planning } = equipe();
    const temps = () => ["precedent", "suivant", "aujourdhui"].map(bouton).concat(boutons('.barre [data-action="echelle"], .barre [data-action="mode"]'));
    dessinerBarre(doc, ctxDe(planning, { vue: "kanban" }), BARRES);
    assert.equal(bouton("periode").textContent, "Tâches ouvertes et faites récemment");
    assert.ok(temps().every((b) => b.disabled));
    assert.ok(boutons('.barre [data-action="vue"]').every((b) => !b.disabled));
    dessinerBarre(doc, ctxDe(planning, { vue: "kanban", tableau: true }), BARRES);
    assert.ok(temps().every((b) => !b.disabled));
    assert.match(bouton("periode").textContent ?? "", /^Semaine 11/);
    assert.ok(bouton("bouton-tableau").classList.contains("ouvert"));
    assert.ok(doc.body.classList.contains("avec-tableau"));
  });

  test("the counters: alerts (zero when none), tasks to schedule, changes only against a meeting and never in a review", () => {
    const { planning } = equipe();
    dessinerBarre(doc, ctxDe(planning), BARRES);
    assert.equal(bouton("nb-afaire").textContent, "1");
    assert.notEqual(bouton("nb-alertes").textContent, "0");
    assert.ok(!bouton("compteur-alertes").classList.contains("zero"));
    assert.ok(bouton("nb-changements").hidden, "no meeting");

    const reunion = nouvelleReunion(planning, { nom: "Point", date: "2026-03-02", heure: "09:30" });
    planning.reunions.push(reunion);
    planning.taches[0].statut = "fait";
    dessinerBarre(doc, ctxDe(planning, { reunion }), BARRES);
    assert.ok(!bouton("nb-changements").hidden);
    assert.equal(bouton("nb-changements").textContent, "1");
    dessinerBarre(doc, ctxDe(planning, {}, { revue: reunion }), BARRES);
    assert.ok(bouton("nb-changements").hidden, "review");
    assert.ok(bouton("bouton-reunion").classList.contains("ouvert"));
    assert.ok(doc.body.classList.contains("revue"));

    const vide = planningEssai({ personnes: { alice: {} } }).planning;
    dessinerBarre(doc, ctxDe(vide), BARRES);
    assert.equal(bouton("nb-alertes").textContent, "0");
    assert.ok(bouton("compteur-alertes").classList.contains("zero"));
  });

  test("the open tab, settings and panel marked on their buttons and the page", () => {
    const { planning } = equipe();
    /** @type {[Partial<typeof BARRES>, Record<string, any>, string[]][]} */
    const table = [
      [{ ongletAffiche: "afaire" }, {}, ["bouton-afaire"]],
      [{ ongletAffiche: "alertes" }, {}, ["compteur-alertes"]],
      [{ ongletAffiche: "changements" }, {}, ["bouton-reunion"]],
      [{ ongletAffiche: null }, { ecran: REGLAGES }, ["reglages"]],
      [{ ongletAffiche: null }, { ecran: { type: "carte-projet", id: "j" } }, ["reglages"]],
      [{ ongletAffiche: null }, { ecran: { type: "export", sorte: "equipe", personne: null, sous: REGLAGES } }, ["exporter"]],
      [{ ongletAffiche: null, panneauOuvert: false }, { ecran: REGLAGES }, []],
    ];
    for (const [barres, panneau, ouverts] of table) {
      dessinerBarre(doc, ctxDe(planning, {}, panneau), { ...BARRES, ...barres });
      assert.deepEqual(boutons(".barre .ouvert").map((b) => b.id), ouverts, JSON.stringify(barres));
      assert.equal(doc.body.classList.contains("panneau-ferme"), barres.panneauOuvert === false);
    }
  });

  test("the panel's edge: its button folds or unfolds it, and the width dragged is the page's", () => {
    const { planning } = equipe();
    const replier = bouton("replier-panneau");
    /** @type {Array<[boolean, number | null, string, string, string]>} open, width, sign, label, width property */
    const table = [
      [true, null, "›", "Replier le panneau (F9)", ""],
      [false, 420, "‹", "Déplier le panneau (F9)", "420px"],
      [true, null, "›", "Replier le panneau (F9)", ""],
    ];
    for (const [panneauOuvert, largeurPanneau, signe, libelle, largeur] of table) {
      dessinerBarre(doc, ctxDe(planning), { ...BARRES, panneauOuvert, largeurPanneau });
      assert.deepEqual(
        [replier.textContent, replier.title, replier.getAttribute("aria-label"), replier.getAttribute("aria-expanded")],
        [signe, libelle, libelle, String(panneauOuvert)],
      );
      assert.equal(doc.body.style.getPropertyValue("--largeur-panneau"), largeur);
    }
  });

  test("the period's whole text is its tooltip, its place being fixed", () => {
    const { planning } = equipe();
    dessinerBarre(doc, ctxDe(planning, { echelle: "semaine" }), BARRES);
    assert.equal(bouton("periode").title, "S11–S14 · 9 mars – 5 avr.");
  });

  test("undo names the last action, and is off with nothing to undo or in a review; redo likewise", () => {
    const { planning } = equipe();
    dessinerBarre(doc, ctxDe(planning), { ...BARRES, annulable: "placer « Devis »", retablissable: true });
    assert.equal(bouton("annuler").title, "Annuler : placer « Devis » (Ctrl+Z)");
    assert.ok(!bouton("annuler").disabled && !bouton("retablir").disabled);
    dessinerBarre(doc, ctxDe(planning), BARRES);
    assert.equal(bouton("annuler").title, "Rien à annuler");
    assert.ok(bouton("annuler").disabled && bouton("retablir").disabled);
    const reunion = nouvelleReunion(planning, { nom: "Point", date: "2026-03-02", heure: "09:30" });
    dessinerBarre(doc, ctxDe(planning, {}, { revue: reunion }), { ...BARRES, annulable: "x", retablissable: true });
    assert.ok(bouton("annuler").disabled && bouton("retablir").disabled);
  });
});

describe("rendreBandeau", () => {
  const evidence = { cle: "k", titre: "Échéance dépassée", texte: "« En retard »" };

  test("the first case that applies: review, then post-it in hand, then the highlighted alert", () => {
    const { planning, taches } = equipe();
    const reunion = nouvelleReunion(planning, { nom: "Point du lundi", date: "2026-03-02", heure: "09:05" });
    const texte = (/** @type {HTMLElement[]} */ e) => e.map((x) => x.textContent).join(" ");

    const revue = rendreBandeau(ctxDe(planning, { evidence }, { revue: reunion }), taches.a.id);
    assert.equal(texte(revue.enfants), "📷 Point du lundi Planning tel qu'il était le lun. 2 mars à 09 h 05 — lecture seule. Revenir au planning ou Échap");
    assert.equal(revue.enfants.find((e) => e.tagName === "BUTTON")?.dataset.action, "revenir-planning");
    assert.equal(revue.alerte, false);

    for (const [vue, fin] of [
      ["equipe", "une semaine) ou"],
      ["projet", "sur la ligne de son projet) ou"],
    ]) {
      const main = rendreBandeau(ctxDe(planning, { vue, evidence }), taches.a.id);
      assert.ok(texte(main.enfants).startsWith("✋ « Devis » : cliquez"));
      assert.ok(texte(main.enfants).includes(fin));
      assert.ok(texte(main.enfants).includes("Au clavier : les flèches choisissent la case, Entrée y pose le post-it. Annuler ou Échap"), "the keys said too");
      assert.equal(main.enfants.find((e) => e.tagName === "BUTTON")?.dataset.action, "lacher");
      assert.equal(main.alerte, false, "the post-it in hand does not take the alert colour");
    }

    const alerte = rendreBandeau(ctxDe(planning, { evidence }), null);
    assert.equal(texte(alerte.enfants), "! Échéance dépassée « En retard » Fermer ou Échap");
    assert.ok(alerte.enfants[0].classList.contains("pastille-alerte"));
    assert.equal(alerte.alerte, true);

    assert.deepEqual(rendreBandeau(ctxDe(planning), null), { enfants: [], alerte: false });
  });
});

describe("rendreFiltres", () => {
  /** @param {HTMLElement[]} enfants @param {string} action */
  const parAction = (enfants, action) =>
    /** @type {HTMLElement[]} */ (enfants.flatMap((e) => [e, ...e.querySelectorAll("*")]).filter((e) => e.getAttribute("data-action") === action));

  test("Team view: colouring, quick person filters, then the project filter of active projects; former members left out", () => {
    const { planning, personnes, projets } = equipe();
    const enfants = rendreFiltres(ctxDe(planning, { projets: new Set([projets.banc.id, projets.vieux.id]) }), BARRES);
    assert.deepEqual(parAction(enfants, "couleur-par").map((b) => [b.dataset.valeur, b.classList.contains("actif")]), [["projet", true], ["personne", false]]);
    const rapides = parAction(enfants, "voir-personne-rapide");
    assert.deepEqual(rapides.map((b) => b.dataset.valeur), [personnes.alice.id, personnes.bruno.id]);
    assert.equal(rapides[0].title, "Voir le planning de Alice Martin");
    assert.equal(rapides[0].getAttribute("aria-label"), `${rapides[0].textContent}, Voir le planning de Alice Martin`, "the initials shown, then what it does");
    assert.ok(!parAction(enfants, "tous-projets")[0].classList.contains("actif"));
    const chips = parAction(enfants, "basculer-projet");
    assert.deepEqual(chips.map((b) => [b.textContent, b.className]), [["Banc", "puce actif"], ["Four", "puce eteinte"]], "no chip for the inactive project, even in the filter");
    assert.ok(enfants.some((e) => e.classList.contains("legende-symboles")));
  });

  test("the person legend only when coloured by person outside the Person view, members only", () => {
    const { planning } = equipe();
    const legende = (/** @type {HTMLElement[]} */ e) => e.find((x) => x.classList.contains("legende"));
    assert.equal(legende(rendreFiltres(ctxDe(planning), BARRES)), undefined);
    const noms = legende(rendreFiltres(ctxDe(planning, { couleurPar: "personne" }), BARRES));
    assert.deepEqual([...(noms?.children ?? [])].map((e) => [e.textContent, e.getAttribute("title")]), [["Alice", "Alice Martin"], ["Bruno", "Bruno Petit"]]);
    assert.equal(legende(rendreFiltres(ctxDe(planning, { vue: "personne", couleurPar: "personne" }), BARRES)), undefined);
  });

  test("Person view: a chip per person, the shown one titled with the way back; no project filter", () => {
    const { planning, personnes } = equipe();
    for (const [avant, titre] of [
      [null, "Revenir à la vue Équipe"],
      ["projet", "Revenir à la vue Projet"],
    ]) {
      const enfants = rendreFiltres(ctxDe(planning, { vue: "personne", personneVue: personnes.bruno.id }), { ...BARRES, vueAvantPersonne: avant });
      const chips = parAction(enfants, "choisir-personne");
      assert.deepEqual(chips.map((b) => [b.lastChild?.textContent, b.classList.contains("actif"), b.title]), [
        ["Alice Martin", false, "Voir Alice Martin"],
        ["Bruno Petit", true, titre],
      ]);
      assert.equal(parAction(enfants, "tous-projets").length, 0);
    }
  });

  test("Kanban view: a round badge per person filtering the Kanban, pressed when on", () => {
    const { planning, personnes } = equipe();
    const enfants = rendreFiltres(ctxDe(planning, { vue: "kanban", personneKanban: personnes.alice.id }), BARRES);
    const ronds = parAction(enfants, "filtre-personne-kanban");
    assert.deepEqual(ronds.map((b) => [b.getAttribute("aria-pressed"), b.title]), [["true", "Toute l'équipe"], ["false", "Seulement les tâches de Bruno Petit"]]);
    assert.equal(parAction(enfants, "tous-projets").length, 1);
  });
});
