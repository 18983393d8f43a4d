// The viewer as the bundle runs it, inside a page built by the page builder.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { erreursDe, exporter, ouvrir, paquet } from "./commun.js";
import { planningEssai } from "../commun/planning.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { validerPlanning } from "../../interface/noyau/validation.js";

const { pageExport } = exporter;
const HOSTILE = "</script><script>alert(1)</script>";
const JOUR = aujourdhui();

/** A planning of this week: one task late, one with a hostile title, one to plan. */
function essai() {
  return planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Roy" } },
    taches: {
      retard: { qui: "alice", jour: JOUR, duree_h: 2, echeance: ajouterJours(JOUR, -3), titre: "En retard" },
      hostile: { qui: "bruno", jour: JOUR, duree_h: 1, titre: HOSTILE, etiquettes: ["verre"] },
      libre: { titre: "À planifier" },
    },
  });
}

/**
 * @param {any} planning
 * @param {Record<string, any>} [options]
 * @param {string} [langue]
 */
async function page(planning, options = {}, langue = "fr") {
  choisirLangue(langue);
  try {
    return await ouvrir(pageExport(planning, options));
  } finally {
    choisirLangue("fr");
  }
}

/** @param {Window} w @param {string} selecteur */
function cliquer(w, selecteur) {
  const e = /** @type {HTMLElement | null} */ (w.document.querySelector(selecteur));
  assert.ok(e, `rien ne correspond à ${selecteur}`);
  e.click();
  assert.deepEqual(erreursDe(w), [], `erreurs après un clic sur ${selecteur}`);
}

/** @param {Window & typeof globalThis} w @param {string} key */
function touche(w, key) {
  w.document.body.dispatchEvent(new w.KeyboardEvent("keydown", { key, bubbles: true }));
  assert.deepEqual(erreursDe(w), [], `erreurs après la touche ${key}`);
}

/** @param {Window} w */
const vueActive = (w) => /** @type {HTMLElement | null} */ (w.document.querySelector('[data-action="vue"].actif'))?.dataset.valeur;

describe("opening", () => {
  test("the planning's people and tasks are drawn, the hostile title as text", async () => {
    const w = await page(essai().planning);
    const d = w.document;
    assert.ok(d.body.classList.contains("lecture-seule"));
    assert.equal(d.querySelector(".nom-planning")?.textContent, "Atelier");
    const titres = [...d.querySelectorAll(".plateau .postit")].map((p) => p.textContent ?? "");
    assert.ok(titres.some((x) => x.includes("En retard")));
    assert.ok(titres.some((x) => x.includes(HOSTILE)));
    assert.equal(d.querySelectorAll("script").length, 0);
    assert.ok(d.body.textContent?.includes("Alice Martin"));
  });

  const cas = [
    ["a view outside the list opens the Team view", { vue: "tableau" }, "equipe"],
    ["the exported view", { vue: "kanban" }, "kanban"],
  ];
  for (const [nom, options, vue] of cas) {
    test(/** @type {string} */ (nom), async () => {
      assert.equal(vueActive(await page(essai().planning, /** @type {any} */ (options))), vue);
    });
  }

  test("the exported first day opens its week; without one, the viewing day's week", async () => {
    const avec = await page(essai().planning, { debut: "2024-05-15" });
    assert.match(avec.document.querySelector(".periode")?.textContent ?? "", /13.*19 mai/);
    const sans = await page(essai().planning);
    const lundi = Number(debutSemaine(JOUR, 1).slice(8));
    assert.match(sans.document.querySelector(".periode")?.textContent ?? "", new RegExp(`\\b${lundi}\\b`));
  });

  test("the filter line: a chip per active project and per person, toggling the project filter", async () => {
    const { planning, projets } = planningEssai({
      personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Roy", archivee: true } },
      projets: { banc: { nom: "Banc" }, four: { nom: "Four" }, vieux: { nom: "Vieux", archive: true } },
      taches: { a: { qui: "alice", jour: JOUR, projet: "banc" }, b: { qui: "alice", jour: JOUR, projet: "four" } },
    });
    const w = await page(planning);
    const d = w.document;
    const puces = () => [...d.querySelectorAll('.filtres [data-action="basculer-projet"]')].map((b) => [b.textContent, b.className]);
    assert.deepEqual(puces(), [["Banc", "puce"], ["Four", "puce"]]);
    assert.deepEqual([...d.querySelectorAll('.filtres [data-action="voir-personne-rapide"]')].map((b) => b.getAttribute("aria-label")), [
      `${d.querySelector('.filtres [data-action="voir-personne-rapide"]')?.textContent}, Voir le planning de Alice Martin`,
    ]);
    assert.ok(!d.querySelector(".filtres")?.textContent?.includes("[object"));
    cliquer(w, `[data-action="basculer-projet"][data-valeur="${projets.four.id}"]`);
    assert.deepEqual(puces(), [["Banc", "puce eteinte"], ["Four", "puce actif"]]);
    assert.equal(d.querySelectorAll(".plateau .postit").length, 1);
    cliquer(w, '[data-action="tous-projets"]');
    assert.equal(d.querySelectorAll(".plateau .postit").length, 2);
  });

  test("the bar, filter line and banner the viewer builds use only classes the stylesheet styles", async () => {
    // Hooks for the tests: the period is styled by its identifier, the search
    // field and its label by their place in the filter line.
    const CROCHETS = new Set(["periode", "recherche", "champ-recherche"]);
    const styles = new Set([...paquet.STYLE.matchAll(/\.(-?[_a-zA-Z][\w-]*)/g)].map((m) => m[1]));
    const w = await page(essai().planning);
    /** @type {Set<string>} */
    const inconnues = new Set();
    const noter = () => {
      for (const e of w.document.querySelectorAll(".barre, .barre *, .ligne-filtres, .ligne-filtres *, .bandeau-info, .bandeau-info *")) {
        for (const c of e.classList) if (!styles.has(c) && !CROCHETS.has(c)) inconnues.add(c);
      }
    };
    noter();
    // Each filter line and the banner: colouring by person, the Kanban and
    // Person views, a highlighted alert.
    for (const s of ['[data-action="couleur-par"][data-valeur="personne"]', '[data-action="vue"][data-valeur="kanban"]', '[data-action="vue"][data-valeur="personne"]', '[data-action="aller-alerte"]']) {
      cliquer(w, s);
      noter();
    }
    assert.deepEqual([...inconnues], []);
  });

  test("the export line: for whom and when, in the viewer's time", async () => {
    const genereLe = new Date(2024, 4, 13, 9, 5);
    const w = await page(essai().planning, { genereLe, pour: "Alice Martin" });
    assert.equal(w.document.querySelector(".marque-fichier")?.textContent, "Pour Alice Martin · Export du 13 mai 2024 à 09 h 05 · lecture seule");
    const en = await page(essai().planning, { genereLe }, "en");
    assert.equal(en.document.querySelector(".marque-fichier")?.textContent, "Exported on 13 May 2024 at 09:05 · read-only");
    assert.equal(en.document.documentElement.lang, "en-GB");
  });

  test("without a meeting there is no changes button and no changes tab; with one there are", async () => {
    const { planning } = essai();
    const sans = await page(planning);
    assert.equal(sans.document.querySelector("#bouton-reunion"), null);
    assert.equal(sans.document.querySelector('.panneau [data-valeur="changements"]'), null);
    planning.reunions.push(nouvelleReunion(planning, { nom: "Point lundi", date: ajouterJours(JOUR, -7), heure: "09:00" }));
    const avec = await page(planning);
    assert.equal(avec.document.querySelector("#bouton-reunion")?.getAttribute("title"), "Changements depuis « Point lundi »");
    assert.ok(avec.document.querySelector('.panneau [data-valeur="changements"]'));
  });
});

describe("error page", () => {
  test("unreadable data", async () => {
    const texte = pageExport(essai().planning).replace(/(<script type="application\/json" id="donnees">)[^<]*/, "$1{");
    const w = await ouvrir(texte);
    assert.equal(w.document.body.textContent, "Cet export Tessel' ne peut pas être affiché : données illisibles.");
    assert.equal(w.document.querySelector(".erreur-export")?.parentElement, w.document.body);
  });

  test("a planning that fails validation shows its message and nothing else", async () => {
    const { planning } = essai();
    planning.version = 99;
    const w = await page(planning);
    const attendu = validerPlanning(planning).erreur;
    assert.ok(attendu);
    assert.equal(w.document.body.textContent, `Cet export Tessel' ne peut pas être affiché : ${attendu}.`);
    assert.equal(w.document.querySelectorAll(".plateau").length, 0);
  });
});

describe("actions and keys", () => {
  test("selecting a post-it shows its sheet, with nothing to edit", async () => {
    const w = await page(essai().planning);
    cliquer(w, ".plateau .postit");
    const d = w.document;
    assert.ok(d.querySelector(".panneau .fiche"));
    assert.equal(d.querySelectorAll("[data-editer], [data-saisie], [data-choix], [draggable=true], input:not(.champ-recherche), select, textarea").length, 0);
    cliquer(w, '[data-action="fermer-fiche"]');
    assert.equal(d.querySelector(".panneau .fiche"), null);
  });

  test("values outside their lists change nothing", async () => {
    const w = await page(essai().planning);
    const d = w.document;
    const avant = d.body.innerHTML;
    for (const [action, valeur] of [["vue", "tableau"], ["echelle", "mois"], ["mode", "auto"], ["couleur-par", "statut"], ["voir-fiche", "t-inconnue"], ["tableau-personne", "p-inconnue"], ["decaler", "2"]]) {
      const b = d.createElement("button");
      b.dataset.action = action;
      b.dataset.valeur = valeur;
      d.body.append(b);
      b.click();
      b.remove();
    }
    assert.equal(d.body.innerHTML, avant);
  });

  test("search opens the results tab; Escape in the field clears it", async () => {
    const w = await page(essai().planning);
    const d = w.document;
    const champ = /** @type {HTMLInputElement} */ (d.querySelector(".champ-recherche"));
    champ.value = "retard";
    champ.dispatchEvent(new w.Event("input", { bubbles: true }));
    assert.ok(d.querySelector(".plateau")?.classList.contains("avec-recherche"));
    assert.ok(d.querySelector('.panneau .onglet.actif[data-valeur="resultats"]'));
    champ.dispatchEvent(new w.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    assert.equal(champ.value, "");
    assert.ok(!d.querySelector(".plateau")?.classList.contains("avec-recherche"));
    assert.equal(d.querySelector('.panneau .onglet.actif[data-valeur="resultats"]'), null);
  });

  test("a label of the sheet searches for it", async () => {
    const w = await page(essai().planning);
    const d = w.document;
    const hostile = [...d.querySelectorAll(".plateau .postit")].find((p) => p.textContent?.includes(HOSTILE));
    /** @type {HTMLElement} */ (hostile).click();
    cliquer(w, '[data-action="chercher-etiquette"]');
    assert.equal(/** @type {HTMLInputElement} */ (d.querySelector(".champ-recherche")).value, "verre");
    assert.equal(d.querySelector(".panneau .fiche"), null);
  });

  test("in presentation mode, after going to an alert, Escape clears the highlight, the selection, then the mode", async () => {
    const w = await page(essai().planning, {}, "en");
    const d = w.document;
    cliquer(w, '[data-action="presentation"]');
    assert.ok(d.body.classList.contains("presentation"));
    assert.ok(d.body.classList.contains("panneau-ferme"));
    cliquer(w, '[data-action="panneau"][data-valeur="alertes"]');
    cliquer(w, '[data-action="aller-alerte"][data-valeur="0"]');
    const bandeau = /** @type {HTMLElement} */ (d.querySelector(".bandeau-info"));
    assert.equal(bandeau.hidden, false);
    assert.ok(bandeau.classList.contains("alerte"));
    assert.equal(bandeau.querySelector("button")?.textContent, "Close");
    assert.ok(d.querySelector(".plateau .evidence"));
    assert.ok(d.querySelector(".panneau .fiche"));

    touche(w, "Escape");
    assert.equal(bandeau.hidden, true);
    assert.ok(d.querySelector(".panneau .fiche"));
    touche(w, "Escape");
    assert.equal(d.querySelector(".panneau .fiche"), null);
    assert.ok(d.body.classList.contains("presentation"));
    touche(w, "Escape");
    assert.ok(!d.body.classList.contains("presentation"));
    const avant = d.body.innerHTML;
    touche(w, "Escape");
    assert.equal(d.body.innerHTML, avant);
  });

  test("navigation: next period, back to today; disabled in the Kanban view", async () => {
    const w = await page(essai().planning);
    const d = w.document;
    const periode = () => d.querySelector(".periode")?.textContent;
    const cetteSemaine = periode();
    cliquer(w, '[data-action="decaler"][data-valeur="1"]');
    assert.notEqual(periode(), cetteSemaine);
    assert.equal(d.querySelectorAll(".plateau .postit").length, 0);
    cliquer(w, '[data-action="aujourdhui"]');
    assert.equal(periode(), cetteSemaine);
    cliquer(w, '[data-action="vue"][data-valeur="kanban"]');
    assert.ok(/** @type {HTMLButtonElement} */ (d.querySelector('[data-action="decaler"]')).disabled);
    assert.equal(periode(), "Tâches ouvertes et faites récemment");
    cliquer(w, '[data-action="tableau"]');
    assert.ok(!(/** @type {HTMLButtonElement} */ (d.querySelector('[data-action="decaler"]')).disabled));
    assert.ok(d.querySelector("#bouton-tableau")?.classList.contains("ouvert"));
  });
});

describe("rows in view", () => {
  /**
   * Lays the board out as a browser would, as far as the rows go: 400 px
   * high at the top of the page, each row of the grid 100 px under the one
   * before, scrolled by the board's own scroll offset.
   * @param {Window & typeof globalThis} w
   */
  function mettreEnPage(w) {
    const defilement = new WeakMap();
    const plateau = (/** @type {Element} */ e) => e.classList.contains("plateau");
    Object.defineProperty(w.HTMLElement.prototype, "clientHeight", { get() { return plateau(this) ? 400 : 0; } });
    Object.defineProperty(w.Element.prototype, "scrollTop", {
      get() { return defilement.get(this) ?? 0; },
      set(valeur) { defilement.set(this, valeur); },
    });
    w.Element.prototype.getBoundingClientRect = function () {
      const grille = this.parentElement;
      const tetes = grille === null ? [] : [...grille.querySelectorAll(":scope > .ligne-tete")];
      const rang = this.classList.contains("ligne-tete") ? tetes.indexOf(this) : this.classList.contains("ligne-attente") ? Number(/** @type {HTMLElement} */ (this).dataset.rang) : -1;
      const haut = rang < 0 ? 0 : 100 * rang - (w.document.querySelector(".plateau")?.scrollTop ?? 0);
      return /** @type {DOMRect} */ ({ top: haut, bottom: haut + (rang < 0 ? 400 : 100), left: 0, right: 1000, width: 1000, height: rang < 0 ? 400 : 100, x: 0, y: haut, toJSON() {} });
    };
  }

  /** @param {Window} w the ranks of the rows drawn, and of those left as placeholders */
  const rangs = (w) => {
    const tetes = [...w.document.querySelectorAll(".plateau .grille > .ligne-tete")];
    const dessines = tetes.map((t, rang) => (t.nextElementSibling?.classList.contains("ligne-attente") ? -1 : rang)).filter((r) => r >= 0);
    return { dessines, attente: tetes.length - dessines.length };
  };

  test("a team of thirty: the rows near the view are drawn at opening, the others as the board scrolls to them", async () => {
    const cle = (/** @type {number} */ i) => String.fromCharCode(97 + Math.floor(i / 26), 97 + (i % 26));
    const personnes = Object.fromEntries(Array.from({ length: 30 }, (_, i) => [cle(i), { nom: `Personne ${i}` }]));
    const taches = Object.fromEntries(Array.from({ length: 30 }, (_, i) => [cle(i), { qui: cle(i), jour: JOUR, titre: `Tâche ${i}` }]));
    const w = await ouvrir(pageExport(planningEssai({ personnes, taches }).planning, {}), mettreEnPage);
    // 400 px of board and 600 px drawn ahead below it: rows 0 to 10.
    assert.deepEqual(rangs(w), { dessines: Array.from({ length: 11 }, (_, i) => i), attente: 19 });
    assert.equal(w.document.querySelectorAll(".plateau .postit").length, 11);
    const plateau = /** @type {HTMLElement} */ (w.document.querySelector(".plateau"));
    plateau.scrollTop = 2000;
    plateau.dispatchEvent(new w.Event("scroll"));
    await new Promise((r) => w.requestAnimationFrame(() => w.requestAnimationFrame(r)));
    assert.deepEqual(rangs(w).attente, 2, "rows 11 and 12 stay out of the drawn band");
    assert.equal(w.document.querySelectorAll(".plateau .postit").length, 28);
    assert.deepEqual(erreursDe(w), []);
  });
});
