import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendreGrille, rendreResume } from "../../interface/rendu/grille.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

// Wednesday of a week that starts on Monday 9 March 2026.
const JOUR = "2026-03-11";
const LUNDI = "2026-03-09";

installerDom();

/**
 * The team closes on Thursday 12; Bruno works Monday to Thursday, is away on
 * Tuesday morning, two full days and a half the week after; Chloé has left.
 */
const essai = () =>
  planningEssai({
    equipe: { feries_ajoutes: [{ date: "2026-03-12", nom: "Fermeture" }] },
    personnes: {
      alice: { nom: "Alice Martin" },
      bruno: {
        nom: "Bruno Roux",
        jours_travailles: [1, 2, 3, 4],
        absences: [
          { debut: "2026-03-10", fin: "2026-03-10", demi_journee: "matin", motif: null },
          { debut: "2026-03-16", fin: "2026-03-17", demi_journee: null, motif: null },
          { debut: "2026-03-18", fin: "2026-03-18", demi_journee: "apres_midi", motif: null },
          { debut: "2026-03-23", fin: "2026-03-23", demi_journee: null, motif: null },
        ],
      },
      chloe: { nom: "Chloé Petit", archivee: true },
    },
    projets: {
      banc: { nom: "Banc moteur", code: "BANC" },
      ligne: { nom: "Ligne pilote", code: "LIGNE" },
      vieux: { nom: "Ancien", code: "ANC", archive: true },
    },
    taches: {
      a: { qui: "alice", jour: "2026-03-10", duree_h: 4 },
      b: { qui: "alice", semaine: LUNDI, duree_h: 2 },
      a2: { qui: "alice", jour: "2026-03-10", duree_h: 1, ordre: 0 },
      c: { qui: "bruno", jour: JOUR, duree_h: 9 },
      d: { titre: "À planifier" },
      e: { projet: "ligne", qui: "chloe", jour: "2026-03-10", duree_h: 3 },
      f: { projet: "vieux", qui: "alice", jour: "2026-03-24", duree_h: 2 },
    },
  });

/**
 * @param {any} planning
 * @param {Record<string, any>} [affichage]
 * @param {Record<string, any>} [panneau] fields the controller adds
 */
function grille(planning, affichage = {}, panneau = {}) {
  const ctx = { ...construireContexte(planning, { vue: "equipe", echelle: "jour", debut: LUNDI, ...affichage }, JOUR), ...panneau };
  return rendreGrille(ctx);
}

/**
 * @param {Element} g
 * @param {string} cible
 * @param {string} ligne
 * @param {string} [date] the day or week start
 * @returns {HTMLElement}
 */
function cellule(g, cible, ligne, date) {
  const attribut = cible === "jour" ? "data-date" : "data-debut";
  const selecteur = `[data-cible="${cible}"][data-ligne="${ligne}"]` + (date === undefined ? "" : `[${attribut}="${date}"]`);
  const trouvee = g.querySelector(selecteur);
  assert.ok(trouvee, selecteur);
  return /** @type {HTMLElement} */ (trouvee);
}

/**
 * @param {Element} e
 * @returns {string[]} identifiers of the post-its inside, in order
 */
const ids = (e) => [...e.querySelectorAll(".postit")].map((p) => /** @type {HTMLElement} */ (p).dataset.id ?? "");

/**
 * @param {Element} g
 * @returns {[string, string][]} the two lines of each time header, with its classes
 */
const entetes = (g) =>
  [...g.querySelectorAll(".entete:not(.entete-coin):not(.entete-afaire)")].map((e) => [
    e.className,
    [...e.children].map((x) => x.textContent).join(" | "),
  ]);

/**
 * @param {Element} e
 * @returns {string[]} the unavailability labels inside
 */
const etiquettes = (e) => [...e.querySelectorAll(".etiquette-indispo")].map((x) => x.textContent ?? "");

describe("Team view, day scale", () => {
  test("the grid's classes, column template and headers", () => {
    const { planning } = essai();
    const g = grille(planning);
    assert.equal(g.className, "grille jour vue-equipe");
    const plein = "minmax(5rem, 1fr)";
    const etroit = "minmax(2.25rem, 0.45fr)";
    assert.equal(g.style.getPropertyValue("--modele"), ["var(--col-tete)", plein, plein, plein, plein, plein, etroit, etroit].join(" "));
    // On paper the week fits the sheet: the same shares, without the screen's least widths.
    const [partPleine, partEtroite] = ["minmax(0, 1fr)", "minmax(0, 0.45fr)"];
    assert.equal(
      g.style.getPropertyValue("--modele-impression"),
      ["var(--col-tete)", partPleine, partPleine, partPleine, partPleine, partPleine, partEtroite, partEtroite].join(" "),
    );
    assert.equal(g.querySelector(".entete-coin")?.textContent, "Équipe");
    assert.deepEqual(entetes(g), [
      ["entete", "lun. 9 | mars"],
      ["entete", "mar. 10 | mars"],
      ["entete aujourdhui", "mer. 11 | aujourd'hui"],
      ["entete repos", "jeu. 12 | Fermeture"],
      ["entete", "ven. 13 | mars"],
      ["entete repos", "sam. 14 | mars"],
      ["entete repos", "dim. 15 | mars"],
    ]);
  });

  test("rows of the active people; each head opens the person's card, beside the button of her view", () => {
    const { planning, personnes } = essai();
    const g = grille(planning, {}, { ecran: { type: "carte-personne", id: personnes.bruno.id } });
    const tetes = [...g.querySelectorAll(".ligne-tete")].map((e) => /** @type {HTMLElement} */ (e));
    assert.deepEqual(
      tetes.map((e) => {
        const bouton = /** @type {HTMLElement} */ (e.querySelector(".tete-bouton"));
        const vue = /** @type {HTMLElement} */ (e.querySelector(".voir-vue"));
        return [
          e.className,
          e.hasAttribute("data-action"),
          [bouton.dataset.action, bouton.dataset.valeur, bouton.title, bouton.getAttribute("aria-expanded")],
          [vue.dataset.action, vue.dataset.ligne, vue.getAttribute("aria-label")],
          bouton.querySelector(".ligne-nom")?.textContent,
          bouton.querySelector(".ligne-info")?.textContent,
        ];
      }),
      [
        [
          "ligne-tete ouvrante",
          false,
          ["carte-personne", personnes.alice.id, "Ouvrir la fiche de Alice Martin", "false"],
          ["voir-personne", personnes.alice.id, "Voir la vue de Alice Martin"],
          "Alice Martin",
          "7 h/j · lun.–ven.",
        ],
        [
          "ligne-tete ouvrante choisie",
          false,
          ["carte-personne", personnes.bruno.id, "Ouvrir la fiche de Bruno Roux", "true"],
          ["voir-personne", personnes.bruno.id, "Voir la vue de Bruno Roux"],
          "Bruno Roux",
          "7 h/j · sauf ven.",
        ],
      ],
    );
    assert.equal(tetes[0].querySelector(".tete-bouton .avatar")?.textContent, "AM");
    assert.equal(g.querySelector(`[data-ligne="${personnes.chloe.id}"]`), null, "a former member has no row");
  });

  test("read-only (a meeting reviewed, the exported page), there is no card: a head shows the person's view", () => {
    const { planning, personnes } = essai();
    const g = grille(planning, {}, { lectureSeule: true });
    const tete = /** @type {HTMLElement} */ (g.querySelector(".ligne-tete"));
    assert.deepEqual(
      [tete.className, tete.dataset.action, tete.dataset.ligne, tete.title, tete.getAttribute("role"), tete.tabIndex],
      ["ligne-tete cliquable", "voir-personne", personnes.alice.id, "Voir la vue de Alice Martin", "button", 0],
    );
    assert.equal(g.querySelectorAll("button").length, 0);
  });

  test("post-its in their cells and the band, in the index's order, with the gauges", () => {
    const { planning, personnes, taches } = essai();
    const g = grille(planning);
    const alice = personnes.alice.id;
    const mardi = cellule(g, "jour", alice, "2026-03-10");
    assert.deepEqual(ids(mardi), [taches.a2.id, taches.a.id]);
    assert.deepEqual([...mardi.children].map((e) => e.className), ["case-postits", "jauge"]);
    assert.equal(mardi.querySelector(".jauge-texte")?.textContent, "5/7 h");
    const bande = cellule(g, "bande", alice, LUNDI);
    assert.deepEqual(ids(bande), [taches.b.id]);
    assert.ok(bande.querySelector(".postit")?.classList.contains("compact"));
    assert.equal(bande.querySelector(".bande-titre")?.textContent, "Dans la semaine");
    assert.deepEqual([...bande.children].map((e) => e.className), ["bande-titre", "bande-postits", "jauge"]);
    assert.equal(bande.querySelector(".jauge-libelle")?.textContent, "Semaine");
    assert.equal(bande.querySelector(".jauge-texte")?.textContent, "7/28 h");
    const surcharge = /** @type {HTMLElement} */ (cellule(g, "jour", personnes.bruno.id, JOUR).querySelector(".jauge"));
    assert.equal(surcharge.className, "jauge surcharge");
    assert.equal(surcharge.querySelector(".jauge-texte")?.textContent, "9/7 h");
    assert.equal(/** @type {HTMLElement} */ (surcharge.querySelector(".jauge-barre > div")).style.width, "100%");
    assert.deepEqual(ids(g).sort(), [taches.a.id, taches.a2.id, taches.b.id, taches.c.id].sort(), "no task of a former member, none unplaced");
  });

  test("today, holidays, rest days and absences marked on the cells", () => {
    const { planning, personnes } = essai();
    const g = grille(planning);
    const alice = personnes.alice.id;
    const bruno = personnes.bruno.id;
    const cas = [
      { ligne: alice, date: JOUR, classe: "case aujourdhui", labels: [] },
      { ligne: alice, date: "2026-03-12", classe: "case indispo", labels: ["Férié · Fermeture"] },
      { ligne: bruno, date: "2026-03-12", classe: "case indispo", labels: ["Férié · Fermeture"] },
      { ligne: alice, date: "2026-03-13", classe: "case", labels: [] },
      { ligne: bruno, date: "2026-03-13", classe: "case indispo", labels: ["Non travaillé"] },
      // The column of a day the team rests is narrow, its cells marked so.
      { ligne: bruno, date: "2026-03-14", classe: "case indispo etroite", labels: ["Week-end"] },
      { ligne: bruno, date: "2026-03-10", classe: "case demi", labels: ["Absent le matin"] },
    ];
    for (const { ligne, date, classe, labels } of cas) {
      const c = cellule(g, "jour", ligne, date);
      assert.equal(c.className, classe, date);
      assert.deepEqual(etiquettes(c), labels, date);
    }
    // Half a day's capacity on a half day; a hidden gauge on a day off.
    assert.equal(cellule(g, "jour", bruno, "2026-03-10").querySelector(".jauge-texte")?.textContent, "0/3,5 h");
    assert.equal(cellule(g, "jour", bruno, "2026-03-13").querySelector(".jauge")?.className, "jauge vide");
    assert.equal(cellule(g, "jour", bruno, "2026-03-10").firstElementChild?.className, "etiquette-indispo");
    const absent = grille(planning, { debut: "2026-03-16" });
    assert.deepEqual(etiquettes(cellule(absent, "jour", bruno, "2026-03-16")), ["Absent"]);
    assert.deepEqual(etiquettes(cellule(absent, "jour", bruno, "2026-03-18")), ["Absent l'après-midi"]);
  });

  test("English texts", () => {
    choisirLangue("en");
    const { planning, personnes } = essai();
    const g = grille(planning);
    assert.equal(g.querySelector(".entete-coin")?.textContent, "Team");
    assert.deepEqual(entetes(g).slice(2, 4), [
      ["entete aujourdhui", "Wed 11 | today"],
      ["entete repos", "Thu 12 | Fermeture"],
    ]);
    const bruno = personnes.bruno.id;
    assert.equal(g.querySelector(".tete-bouton")?.getAttribute("title"), "Open Alice Martin's card");
    assert.equal(g.querySelector(".voir-vue")?.getAttribute("title"), "Show Alice Martin's view");
    assert.equal(g.querySelectorAll(".ligne-info")[1].textContent, "7 h/day · except Fri");
    assert.equal(g.querySelector(".bande-titre")?.textContent, "During the week");
    assert.equal(g.querySelector(".bande .jauge-libelle")?.textContent, "Week");
    const cas = [
      ["2026-03-10", "Absent in the morning"],
      ["2026-03-12", "Holiday · Fermeture"],
      ["2026-03-13", "Non-working day"],
      ["2026-03-15", "Weekend"],
    ];
    for (const [date, label] of cas) assert.deepEqual(etiquettes(cellule(g, "jour", bruno, date)), [label]);
    assert.equal(cellule(g, "jour", bruno, "2026-03-10").querySelector(".jauge-texte")?.textContent, "0/3.5 h");
  });
});

describe("Team view, week scale", () => {
  test("four weeks: headers, cells with the planned day, labels of absences and holidays", () => {
    const { planning, personnes, taches } = essai();
    const g = grille(planning, { echelle: "semaine" });
    assert.equal(g.className, "grille semaine vue-equipe");
    assert.equal(g.style.getPropertyValue("--modele"), "var(--col-tete) " + Array(4).fill("minmax(9rem, 1fr)").join(" "));
    assert.deepEqual(entetes(g), [
      ["entete aujourdhui", "Semaine 11 | 9 – 15 mars"],
      ["entete", "Semaine 12 | 16 – 22 mars"],
      ["entete", "Semaine 13 | 23 – 29 mars"],
      ["entete", "Semaine 14 | 30 mars – 5 avr."],
    ]);
    assert.ok([...g.querySelectorAll(".ligne-tete")].every((e) => e.classList.contains("seule")));
    const alice = personnes.alice.id;
    const bruno = personnes.bruno.id;
    const premiere = cellule(g, "semaine", alice, LUNDI);
    assert.equal(premiere.className, "case aujourdhui");
    // Day placements by day, then the week placement.
    assert.deepEqual(ids(premiere), [taches.a2.id, taches.a.id, taches.b.id]);
    assert.deepEqual([...premiere.querySelectorAll(".jour-prevu")].map((e) => e.textContent), ["mar. 10", "mar. 10"]);
    assert.equal(premiere.querySelector(".jauge-texte")?.textContent, "7/28 h");
    const cas = [
      { ligne: alice, debut: LUNDI, labels: ["Férié · jeu. 12"] },
      { ligne: bruno, debut: LUNDI, labels: ["Absent · 0,5 j", "Férié · jeu. 12"] },
      { ligne: bruno, debut: "2026-03-16", labels: ["Absent · 2,5 j"] },
      { ligne: bruno, debut: "2026-03-23", labels: ["Absent · 1 j"] },
      { ligne: alice, debut: "2026-03-16", labels: [] },
    ];
    for (const { ligne, debut, labels } of cas) {
      const c = cellule(g, "semaine", ligne, debut);
      assert.deepEqual(etiquettes(c), labels, debut);
      assert.equal(c.classList.contains("indispo"), false, "a week cell is never striped");
    }
    choisirLangue("en");
    const en = grille(planning, { echelle: "semaine" });
    assert.deepEqual(etiquettes(cellule(en, "semaine", bruno, "2026-03-16")), ["Absent · 2.5 d"]);
    assert.deepEqual(etiquettes(cellule(en, "semaine", alice, LUNDI)), ["Holiday · Thu 12"]);
    assert.deepEqual(entetes(en)[3], ["entete", "Week 14 | 30 Mar – 5 Apr"]);
  });
});

describe("Person view", () => {
  test("one row under its own corner, whose head opens the card and has no button to its own view", () => {
    const { planning, personnes, taches } = essai();
    for (const echelle of ["jour", "semaine"]) {
      const g = grille(planning, { vue: "personne", echelle, personneVue: personnes.bruno.id });
      assert.equal(g.className, `grille ${echelle} vue-personne`);
      assert.equal(g.querySelector(".entete-coin")?.textContent, "Personne");
      const tetes = g.querySelectorAll(".ligne-tete");
      assert.equal(tetes.length, 1);
      assert.equal(tetes[0].className, echelle === "jour" ? "ligne-tete ouvrante" : "ligne-tete seule ouvrante");
      assert.equal(tetes[0].querySelector(".tete-bouton")?.getAttribute("data-action"), "carte-personne");
      assert.equal(tetes[0].querySelector(".voir-vue"), null);
      assert.deepEqual(ids(g), [taches.c.id]);
    }
    const lecture = grille(planning, { vue: "personne", personneVue: personnes.bruno.id }, { lectureSeule: true });
    const tete = /** @type {HTMLElement} */ (lecture.querySelector(".ligne-tete"));
    assert.deepEqual([tete.className, tete.hasAttribute("data-action"), tete.hasAttribute("title")], ["ligne-tete", false, false], "read-only: not clickable");
  });
});

describe("Project view", () => {
  test("day scale: to-plan column, rows of shown projects, holiday labels, totals, initials", () => {
    const { planning, projets, taches } = essai();
    const g = grille(planning, { vue: "projet", couleurPar: "personne" });
    assert.equal(g.className, "grille jour vue-projet");
    assert.ok(g.style.getPropertyValue("--modele").startsWith("var(--col-tete) var(--col-afaire) minmax(5rem, 1fr)"));
    assert.equal(g.querySelector(".entete-coin")?.textContent, "Projets");
    assert.equal(g.querySelector(".entete-afaire")?.textContent, "À planifier");
    const tetes = [...g.querySelectorAll(".ligne-tete")];
    assert.deepEqual(
      tetes.map((e) => [e.className, e.querySelector(".pastille-projet")?.textContent, e.querySelector(".ligne-nom")?.textContent, e.querySelector(".ligne-info")?.textContent]),
      [
        ["ligne-tete ouvrante", "BANC", "Banc moteur", "4 tâches · 16 h sur la période"],
        ["ligne-tete ouvrante", "LIGNE", "Ligne pilote", "1 tâche · 3 h sur la période"],
      ],
      "an inactive project without task on the period has no row",
    );
    // Each head opens its project's card; there is no view of a project's own.
    assert.deepEqual(
      tetes.map((e) => [e.querySelector(".tete-bouton")?.getAttribute("data-action"), e.querySelector(".tete-bouton")?.getAttribute("data-valeur"), e.querySelector(".voir-vue")]),
      [["carte-projet", projets.banc.id, null], ["carte-projet", projets.ligne.id, null]],
    );
    assert.equal(tetes[0].querySelector(".tete-bouton")?.getAttribute("title"), "Ouvrir la fiche du projet Banc moteur");
    const lecture = grille(planning, { vue: "projet" }, { lectureSeule: true });
    assert.ok([...lecture.querySelectorAll(".ligne-tete")].every((e) => !e.hasAttribute("data-action") && e.querySelector("button") === null), "read-only: not clickable");
    const banc = projets.banc.id;
    const afaire = cellule(g, "afaire", banc);
    assert.equal(afaire.className, "case case-afaire");
    assert.deepEqual(ids(afaire), [taches.d.id]);
    assert.ok(afaire.querySelector(".postit")?.classList.contains("compact"));
    const mardi = cellule(g, "jour", banc, "2026-03-10");
    assert.deepEqual(ids(mardi), [taches.a2.id, taches.a.id]);
    assert.equal(mardi.querySelector(".postit-qui")?.textContent, "AM");
    assert.equal(mardi.querySelector(".code"), null);
    assert.equal(mardi.querySelector(".total")?.textContent, "Σ 5 h");
    const jeudi = cellule(g, "jour", banc, "2026-03-12");
    assert.equal(jeudi.className, "case indispo");
    assert.deepEqual(etiquettes(jeudi), ["Férié · Fermeture"]);
    assert.equal(jeudi.querySelector(".total")?.className, "total vide");
    const samedi = cellule(g, "jour", banc, "2026-03-14");
    assert.equal(samedi.className, "case indispo etroite");
    assert.deepEqual(etiquettes(samedi), [], "a rest day has no label in a project row");
    const bande = cellule(g, "bande", banc, LUNDI);
    assert.deepEqual(ids(bande), [taches.b.id]);
    assert.deepEqual([...bande.querySelector(".total")?.children ?? []].map((e) => e.textContent), ["Semaine", "Σ 16 h"]);
    // A former member's task still shows, with her initials.
    const ligne = cellule(g, "jour", projets.ligne.id, "2026-03-10");
    assert.deepEqual(ids(ligne), [taches.e.id]);
    assert.equal(ligne.querySelector(".postit-qui")?.textContent, "CP");
  });

  test("week scale: an inactive project with a task on the period, the header field, week cells", () => {
    const { planning, projets, taches } = essai();
    const champ = planning.champs_projet[0];
    champ.entete = true;
    projets.banc.champs[champ.id] = "Alice";
    const g = grille(planning, { vue: "projet", echelle: "semaine" });
    assert.equal(g.style.getPropertyValue("--modele"), "var(--col-tete) var(--col-afaire) " + Array(4).fill("minmax(9rem, 1fr)").join(" "));
    const tetes = [...g.querySelectorAll(".ligne-tete")];
    assert.deepEqual(tetes.map((e) => e.className), ["ligne-tete seule ouvrante", "ligne-tete seule ouvrante", "ligne-tete seule inactif ouvrante"]);
    assert.equal(tetes[2].querySelector(".ligne-nom")?.textContent, "Ancien (inactif)");
    assert.equal(tetes[2].querySelector(".ligne-info")?.textContent, "1 tâche · 2 h sur la période");
    const ligneChamp = /** @type {HTMLElement} */ (tetes[0].querySelector(".ligne-champ"));
    assert.equal(ligneChamp.textContent, `${champ.nom} : Alice`);
    assert.equal(ligneChamp.title, champ.nom);
    assert.equal(tetes[1].querySelector(".ligne-champ"), null, "no line for an empty value");
    assert.equal(cellule(g, "afaire", projets.banc.id).className, "case case-afaire seule");
    const semaine = cellule(g, "semaine", projets.banc.id, LUNDI);
    assert.deepEqual(ids(semaine), [taches.a2.id, taches.a.id, taches.c.id, taches.b.id]);
    assert.equal(semaine.querySelector(".total")?.textContent, "Σ 16 h");
    assert.deepEqual(ids(cellule(g, "semaine", projets.vieux.id, "2026-03-23")), [taches.f.id]);
    assert.equal(semaine.querySelectorAll(".jour-prevu").length, 3);
    choisirLangue("en");
    const en = grille(planning, { vue: "projet", echelle: "semaine" });
    assert.equal(en.querySelector(".entete-coin")?.textContent, "Projects");
    assert.equal(en.querySelector(".entete-afaire")?.textContent, "To schedule");
    const tetesEn = [...en.querySelectorAll(".ligne-tete")];
    assert.deepEqual(
      tetesEn.map((e) => [e.querySelector(".ligne-nom")?.textContent, e.querySelector(".ligne-info")?.textContent]),
      [
        ["Banc moteur", "4 tasks · 16 h over the period"],
        ["Ligne pilote", "1 task · 3 h over the period"],
        ["Ancien (inactive)", "1 task · 2 h over the period"],
      ],
    );
    assert.equal(tetesEn[0].querySelector(".ligne-champ")?.textContent, `${champ.nom}: Alice`);
  });

  test("calculated mode: continuations, and a day's total counts the hours laid on it", () => {
    const { planning, projets, personnes, taches } = planningEssai({
      personnes: { alice: {} },
      taches: { long: { qui: "alice", jour: "2026-03-13", duree_h: 10 } },
    });
    const g = grille(planning, { vue: "projet", debut: "2026-03-16", mode: "calcule" });
    const lundi = cellule(g, "jour", projets.banc.id, "2026-03-16");
    assert.deepEqual(ids(lundi), []);
    assert.equal(lundi.querySelector(".morceau-part")?.textContent, "suite 2/2 · 3 h");
    assert.equal(lundi.querySelector(".total")?.textContent, "Σ 3 h");
    assert.equal(cellule(g, "bande", projets.banc.id, "2026-03-16").querySelector(".total-heures")?.textContent, "Σ 3 h");
    const avant = grille(planning, { vue: "projet", mode: "calcule" });
    assert.equal(cellule(avant, "jour", projets.banc.id, "2026-03-13").querySelector(".total")?.textContent, "Σ 7 h");
    const equipe = grille(planning, { echelle: "semaine", mode: "calcule" });
    assert.deepEqual(ids(cellule(equipe, "semaine", personnes.alice.id, LUNDI)), [taches.long.id]);
    assert.equal(cellule(equipe, "semaine", personnes.alice.id, "2026-03-16").querySelector(".morceau-part")?.textContent, "suite 2/2 · 3 h");
  });
});

describe("drop targets", () => {
  test("every cell and band names its target, row and day or week", () => {
    const { planning, personnes, projets } = essai();
    const cas = [
      { affichage: { vue: "equipe", echelle: "jour" }, lignes: [personnes.alice.id, personnes.bruno.id], cibles: { bande: 1, jour: 7 } },
      { affichage: { vue: "equipe", echelle: "semaine" }, lignes: [personnes.alice.id, personnes.bruno.id], cibles: { semaine: 4 } },
      { affichage: { vue: "personne", echelle: "jour", personneVue: personnes.alice.id }, lignes: [personnes.alice.id], cibles: { bande: 1, jour: 7 } },
      { affichage: { vue: "projet", echelle: "jour" }, lignes: [projets.banc.id, projets.ligne.id], cibles: { afaire: 1, bande: 1, jour: 7 } },
      { affichage: { vue: "projet", echelle: "semaine" }, lignes: [projets.banc.id, projets.ligne.id, projets.vieux.id], cibles: { afaire: 1, semaine: 4 } },
    ];
    const jours = ["2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14", "2026-03-15"];
    const semaines = ["2026-03-09", "2026-03-16", "2026-03-23", "2026-03-30"];
    for (const { affichage, lignes, cibles } of cas) {
      const nom = `${affichage.vue} ${affichage.echelle}`;
      const g = grille(planning, affichage);
      const cellules = [...g.querySelectorAll(".case, .bande")].map((e) => /** @type {HTMLElement} */ (e));
      /** @type {string[][]} */
      const attendu = [];
      for (const ligne of lignes) {
        if (cibles.afaire) attendu.push(["afaire", ligne, "", ""]);
        if (cibles.bande) attendu.push(["bande", ligne, "", LUNDI]);
        if (cibles.jour) for (const d of jours) attendu.push(["jour", ligne, d, ""]);
        if (cibles.semaine) for (const d of semaines) attendu.push(["semaine", ligne, "", d]);
      }
      assert.deepEqual(
        cellules.map((e) => [e.dataset.cible, e.dataset.ligne, e.getAttribute("data-date") ?? "", e.getAttribute("data-debut") ?? ""]),
        attendu,
        nom,
      );
      const attributs = [...g.querySelectorAll("*")].flatMap((e) => [...e.attributes].map((a) => a.name));
      assert.ok(!attributs.some((a) => a.startsWith("on")), `${nom}: no handler attribute`);
    }
  });
});

describe("highlighted alert", () => {
  test("marks the cell it points at, on the right row only", () => {
    const { planning, personnes, projets, taches } = essai();
    const alice = personnes.alice.id;
    /** @param {Record<string, string>} champs */
    const ev = (champs) => ({ cle: "k", titre: "", texte: "", ...champs });
    const cas = [
      { nom: "day task", affichage: {}, evidence: ev({ tache: taches.a.id }), marquees: [["jour", alice, "2026-03-10"]] },
      { nom: "week task", affichage: {}, evidence: ev({ tache: taches.b.id }), marquees: [["bande", alice, LUNDI]] },
      { nom: "day task, week scale", affichage: { echelle: "semaine" }, evidence: ev({ tache: taches.a.id }), marquees: [["semaine", alice, LUNDI]] },
      { nom: "project row", affichage: { vue: "projet" }, evidence: ev({ tache: taches.a.id }), marquees: [["jour", projets.banc.id, "2026-03-10"]] },
      { nom: "unplaced task", affichage: { vue: "projet" }, evidence: ev({ tache: taches.d.id }), marquees: [["afaire", projets.banc.id, ""]] },
      { nom: "day overload", affichage: {}, evidence: ev({ personne: alice, date: JOUR }), marquees: [["jour", alice, JOUR]] },
      { nom: "day overload, week scale", affichage: { echelle: "semaine" }, evidence: ev({ personne: alice, date: "2026-03-18" }), marquees: [["semaine", alice, "2026-03-16"]] },
      { nom: "week overload", affichage: {}, evidence: ev({ personne: alice, debut: LUNDI }), marquees: [["bande", alice, LUNDI]] },
      { nom: "deleted task", affichage: {}, evidence: ev({ tache: "t-inconnue0000000" }), marquees: [] },
    ];
    for (const { nom, affichage, evidence, marquees } of cas) {
      const g = grille(planning, { ...affichage, evidence });
      const vues = [...g.querySelectorAll(".evidence")]
        .filter((e) => !e.classList.contains("postit"))
        .map((e) => {
          const c = /** @type {HTMLElement} */ (e);
          return [c.dataset.cible, c.dataset.ligne, c.dataset.date ?? c.dataset.debut ?? ""];
        });
      assert.deepEqual(vues, marquees, nom);
    }
  });
});

describe("empty grid", () => {
  test("one message across the grid, read-only or when the project filter hides every project", () => {
    const vide = planningEssai({ projets: {} }).planning;
    const sansActif = planningEssai({ projets: { vieux: { archive: true } } }).planning;
    const { planning, projets } = essai();
    const cas = [
      { planning: vide, affichage: {}, lecture: true, texte: "Aucune personne dans ce planning." },
      { planning: vide, affichage: { vue: "personne", personneVue: "p-inconnue0000000" }, lecture: true, texte: "Aucune personne dans ce planning." },
      { planning: sansActif, affichage: { vue: "projet" }, lecture: true, texte: "Aucun projet dans ce planning." },
      { planning, affichage: { vue: "projet", projets: new Set(["j-autre00000000000"]) }, lecture: false, texte: "Aucun projet sélectionné." },
      { planning, affichage: { vue: "projet", projets: new Set([projets.vieux.id]) }, lecture: false, texte: "Aucun projet sélectionné." },
    ];
    for (const { planning: p, affichage, lecture, texte } of cas) {
      const g = grille(p, affichage, { lectureSeule: lecture });
      const messages = g.querySelectorAll(".aide.vide-grille");
      assert.equal(messages.length, 1, texte);
      assert.equal(messages[0].textContent, texte);
      assert.equal(g.querySelectorAll(".case, .bande, .ligne-tete").length, 0);
    }
    choisirLangue("en");
    assert.equal(grille(vide, {}, { lectureSeule: true }).querySelector(".vide-grille")?.textContent, "No one in this schedule.");
  });

  test("an editable planning without a member or an active project has the welcome instead, in every view of the grid", () => {
    const vide = planningEssai({ projets: {} }).planning;
    const sansProjet = planningEssai({ personnes: { alice: {} }, projets: { vieux: { archive: true } } }).planning;
    const sansMembre = planningEssai({ personnes: { chloe: { archivee: true } } }).planning;
    for (const [nom, p] of [["empty", vide], ["no active project", sansProjet], ["no member", sansMembre]]) {
      for (const vue of ["equipe", "personne", "projet"]) {
        assert.equal(grille(p, { vue }).className, "accueil", `${nom}, ${vue}`);
      }
      assert.equal(grille(p, { vue: "kanban" }).className, "kanban", `${nom}: the Kanban view stays`);
      assert.equal(grille(p, { tableau: true }).className, "tableau", `${nom}: the dashboard stays`);
    }
  });
});

describe("board content", () => {
  test("the dashboard when it is shown", () => {
    const { planning } = essai();
    const ecran = grille(planning, { tableau: true });
    assert.equal(ecran.className, "tableau");
  });

  test("hostile names and titles stay text", () => {
    const hostile = '<img src=x onerror="alert(1)">';
    const { planning } = planningEssai({
      personnes: { eve: { nom: hostile } },
      projets: { p: { nom: hostile } },
      taches: { x: { titre: hostile, qui: "eve", jour: "2026-03-10" } },
    });
    for (const vue of ["equipe", "projet"]) {
      const g = grille(planning, { vue });
      assert.equal(g.querySelector(".ligne-nom")?.textContent, hostile);
      assert.equal(g.querySelector(".postit-titre")?.textContent, hostile);
      assert.equal(g.querySelectorAll("img").length, 0);
    }
  });
});

describe("Person view summary", () => {
  test("load of the current week, open, late, next deadline and absences to come", () => {
    const { planning, personnes } = planningEssai({
      personnes: {
        alice: {
          absences: [
            { debut: "2026-03-02", fin: "2026-03-03", demi_journee: null, motif: null },
            { debut: "2026-03-05", fin: "2026-03-11", demi_journee: null, motif: null },
            { debut: "2026-04-01", fin: "2026-04-01", demi_journee: null, motif: null },
          ],
        },
      },
      projets: { banc: {}, autre: {} },
      taches: {
        retard: { qui: "alice", jour: "2026-03-12", duree_h: 30, echeance: "2026-03-10" },
        suivante: { titre: "Suivante", qui: "alice", jour: "2026-03-13", echeance: "2026-03-20" },
        memeJour: { titre: "Même jour", projet: "autre", qui: "alice", echeance: "2026-03-20" },
        finie: { qui: "alice", jour: "2026-03-12", statut: "fait", echeance: "2026-03-12" },
      },
    });
    // The summary ignores the project filter.
    const ctx = construireContexte(planning, { vue: "personne", echelle: "jour", debut: LUNDI, personneVue: personnes.alice.id, projets: new Set() }, JOUR);
    const resume = rendreResume(ctx, personnes.alice);
    assert.equal(resume.className, "resume");
    const tuiles = [...resume.children].map((e) => [e.className, e.querySelector(".tuile-valeur")?.textContent, e.querySelector(".tuile-nom")?.textContent]);
    assert.deepEqual(tuiles, [
      ["tuile danger", "30 / 14 h", "Charge cette semaine"],
      ["tuile", "3", "Tâches à faire"],
      ["tuile danger", "1", "En retard ou après échéance"],
      ["tuile", "ven. 20", "Prochaine échéance : Suivante"],
      ["tuile", "2", "Absences à venir"],
    ]);
    const calme = planningEssai({ personnes: { bruno: {} } });
    const ctxCalme = construireContexte(calme.planning, { vue: "personne", echelle: "jour", debut: LUNDI }, JOUR);
    choisirLangue("en");
    const sans = [...rendreResume(ctxCalme, calme.personnes.bruno).children].map((e) => [e.className, e.querySelector(".tuile-valeur")?.textContent, e.querySelector(".tuile-nom")?.textContent]);
    assert.deepEqual(sans, [
      ["tuile", "0 / 35 h", "Load this week"],
      ["tuile", "0", "Tasks to do"],
      ["tuile", "0", "Late or after deadline"],
      ["tuile", "—", "No deadline"],
      ["tuile", "0", "Upcoming absences"],
    ]);
  });
});
