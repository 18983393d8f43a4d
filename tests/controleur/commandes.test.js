// The display commands and the keyboard on the real page in jsdom: each key,
// with its modifiers and where the focus is, runs its command or none; each
// `data-action` name leaves the display state it should; refusals are shown
// and change nothing.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { adopter } from "../../interface/controleur/etat.js";
import { selectionDe } from "../../interface/controleur/afficheur.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { ONGLETS, REGLAGES } from "../../interface/rendu/panneau.js";
import { executer } from "../../interface/controleur/executer.js";
import { ouvrirLicences } from "../../interface/controleur/commandes.js";
import { changerLangue } from "../../interface/controleur/langue.js";
import { commencerEdition, validerEdition } from "../../interface/controleur/edition.js";
import { deposer } from "../../interface/controleur/gestes.js";
import { modifierTache } from "../../interface/noyau/operations.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, echecNatif, laisserRepondre, pageParTest, pontEssai } from "./essai.js";

pageParTest();

/**
 * A started controller on a small team with a file, one action done and one
 * undone, so that both undo and redo have something to do.
 */
async function equipe() {
  const essai = planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc" }, four: { nom: "Four" } },
    taches: {
      a: { qui: "alice", jour: "2026-03-12", titre: "Devis" },
      b: { qui: "bruno", jour: "2026-04-21", projet: "four", titre: "Cuisson" },
      c: { titre: "Sans date" },
    },
  });
  const hote = pontEssai();
  const c = /** @type {any} */ (await controleurDemarre(hote));
  adopter(c, essai.planning);
  c.fichier = { nom: "Équipe.tessel", statut: "enregistre", heure: null };
  rendre(c);
  executer(c, "renommer « Devis »", modifierTache(c.planning, essai.taches.a.id, { titre: "Devis 2" }));
  executer(c, "renommer « Cuisson »", modifierTache(c.planning, essai.taches.b.id, { titre: "Cuisson 2" }));
  c.historique.annuler();
  hote.appels.length = 0;
  c.page.message.textContent = "";
  return { c, hote, ...essai };
}

/**
 * Presses a key on an element of the page.
 * @param {any} c
 * @param {Element} cible
 * @param {string} key
 * @param {{ ctrlKey?: boolean, shiftKey?: boolean, altKey?: boolean, metaKey?: boolean }} [mods]
 * @returns {boolean} the key was taken from the web view
 */
function taper(c, cible, key, mods = {}) {
  const evenement = new c.page.document.defaultView.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...mods });
  cible.dispatchEvent(evenement);
  return evenement.defaultPrevented;
}

/**
 * The places the focus can be: the page, the search box, an in-place input,
 * another input and a menu of the panel.
 * @param {any} c
 * @param {string} ou
 * @returns {HTMLElement}
 */
function lieu(c, ou) {
  const document = c.page.document;
  if (ou === "page") return document.body;
  if (ou === "recherche") return document.getElementById("recherche");
  const element = document.createElement(ou === "menu" ? "select" : "input");
  if (ou === "saisie") element.setAttribute("data-saisie", "tache.titre");
  c.page.panneau.append(element);
  return element;
}

/**
 * What a key did, as seen from outside.
 * @param {any} c
 * @param {ReturnType<typeof pontEssai>} hote
 * @param {{ passe: number, futur: number, debut: string }} avant
 */
function effet(c, hote, avant) {
  const faits = [];
  if (c.historique.passe.length < avant.passe) faits.push("annuler");
  if (c.historique.futur.length < avant.futur) faits.push("retablir");
  faits.push(...hote.noms().filter((n) => n !== "ecrirePreferences"));
  if (c.page.document.body.classList.contains("presentation")) faits.push("presentation");
  if (c.page.document.activeElement?.id === "recherche") faits.push("focus-recherche");
  if (c.etat.debut !== avant.debut) faits.push(`debut ${c.etat.debut}`);
  if (c.etat.ecranPlateau.type === "raccourcis") faits.push("raccourcis");
  return faits;
}

describe("keyboard", () => {
  /** @type {[string, string, { ctrlKey?: boolean, shiftKey?: boolean, altKey?: boolean, metaKey?: boolean }, string, string[]][]} */
  const TABLE = [
    ["z", "page", { ctrlKey: true }, "undo", ["annuler"]],
    ["Z", "page", { metaKey: true }, "undo with Command", ["annuler"]],
    ["y", "page", { ctrlKey: true }, "redo", ["retablir"]],
    ["Z", "page", { ctrlKey: true, shiftKey: true }, "redo, the shifted form", ["retablir"]],
    ["z", "page", { ctrlKey: true, altKey: true }, "no command with Alt", []],
    ["z", "page", {}, "a letter alone", []],
    ["z", "saisie", { ctrlKey: true }, "undoes typing, not the planning", []],
    ["z", "recherche", { ctrlKey: true }, "undoes typing in the search box", []],
    ["y", "menu", { ctrlKey: true }, "nothing in a menu", []],
    ["s", "page", { ctrlKey: true }, "save now", ["enregistrer"]],
    ["S", "page", { ctrlKey: true, shiftKey: true }, "save as, then the recent plannings asked again", ["enregistrerSous", "planningsRecents"]],
    ["s", "saisie", { ctrlKey: true }, "no save from an in-place input", []],
    ["s", "autre", { ctrlKey: true }, "no save from another input", []],
    ["o", "page", { ctrlKey: true }, "open, the pending change saved first, then the recent plannings asked again", ["enregistrer", "ouvrir", "planningsRecents"]],
    ["f", "page", { ctrlKey: true }, "to the search box", ["focus-recherche"]],
    ["f", "autre", { ctrlKey: true }, "to the search box from another input", ["focus-recherche"]],
    ["f", "saisie", { ctrlKey: true }, "not from an in-place input", []],
    ["F11", "page", {}, "presentation mode", ["pleinEcran", "presentation"]],
    ["F11", "autre", {}, "no presentation from an input", []],
    ["PageDown", "page", {}, "no period keys outside presentation", []],
    ["F1", "page", {}, "the shortcuts window", ["raccourcis"]],
    ["?", "page", { ctrlKey: true, shiftKey: true }, "the shortcuts window, as GNOME applications open it", ["raccourcis"]],
    ["F1", "autre", {}, "no shortcuts window from an input", []],
    ["?", "saisie", { ctrlKey: true, shiftKey: true }, "no shortcuts window from an in-place input", []],
  ];
  for (const [key, ou, mods, nom, attendu] of TABLE) {
    test(`${Object.keys(mods).join("+")}${Object.keys(mods).length ? "+" : ""}${key} in ${ou}: ${nom}`, async () => {
      const { c, hote } = await equipe();
      const avant = { passe: c.historique.passe.length, futur: c.historique.futur.length, debut: c.etat.debut };
      const pris = taper(c, lieu(c, ou), key, mods);
      await laisserRepondre();
      assert.deepEqual(effet(c, hote, avant), attendu);
      assert.equal(pris, attendu.length > 0, "taken from the web view exactly when it runs a command");
    });
  }

  test("Enter or Space on a post-it opens then closes its sheet; on an element drawn as a button, clicks it; elsewhere keeps its use", async () => {
    const { c, taches } = await equipe();
    const postit = /** @type {HTMLElement} */ (c.page.plateau.querySelector(`.postit[data-id="${taches.a.id}"]`));
    assert.ok(taper(c, postit, "Enter"));
    assert.deepEqual([selectionDe(c.etat), c.etat.panneauOuvert], [taches.a.id, true]);
    const document = c.page.document;
    assert.equal(document.activeElement?.getAttribute("data-editer"), "titre", "the sheet takes the focus, its title first");
    assert.ok(taper(c, /** @type {Element} */ (document.activeElement), "Escape"));
    assert.equal(selectionDe(c.etat), null);
    const ouvert = /** @type {HTMLElement} */ (c.page.plateau.querySelector(`.postit[data-id="${taches.a.id}"]`));
    assert.equal(document.activeElement, ouvert, "Escape in the sheet brings the focus back to its post-it");
    assert.ok(taper(c, ouvert, " "));
    assert.equal(selectionDe(c.etat), taches.a.id);
    assert.ok(taper(c, ouvert, " "));
    assert.equal(selectionDe(c.etat), null);
    assert.equal(taper(c, /** @type {Element} */ (ouvert.querySelector(".postit-titre")), "Enter"), false, "not from inside the post-it");

    // A continuation strip of the calculated mode is such an element.
    const bande = c.page.document.createElement("div");
    Object.entries({ role: "button", tabindex: "0", "data-action": "voir-fiche", "data-valeur": taches.b.id }).forEach(([n, v]) => bande.setAttribute(n, v));
    c.page.plateau.append(bande);
    assert.ok(taper(c, bande, "Enter"));
    assert.equal(selectionDe(c.etat), taches.b.id);
    assert.equal(taper(c, c.page.document.body, " "), false, "Space on the page scrolls it");
    assert.equal(taper(c, c.page.document.body, "Enter"), false);

    // So is a row head of the Team view while a past meeting is reviewed, which opens the person's view.
    c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Lundi", date: "2026-03-09", heure: "09:00" }), planning: c.planning };
    rendre(c);
    const tete = /** @type {HTMLElement} */ (c.page.plateau.querySelector(`.ligne-tete[data-ligne="${taches.b.personne}"]`));
    assert.ok(taper(c, tete, " "));
    assert.deepEqual([c.etat.vue, c.etat.personneVue], ["personne", taches.b.personne]);
  });

  test("Ctrl+S without a file saves as", async () => {
    const { c, hote } = await equipe();
    c.fichier = { nom: null, statut: "vide", heure: null };
    taper(c, lieu(c, "page"), "s", { ctrlKey: true });
    await laisserRepondre();
    assert.ok(hote.noms().includes("enregistrerSous"));
  });

  test("presentation mode: Left, Right, Page Up and Down move by a period, Home comes back, Ctrl does nothing; the panel closes and reopens", async () => {
    const { c, hote } = await equipe();
    const corps = c.page.document.body;
    taper(c, corps, "F11");
    assert.equal(c.etat.panneauOuvert, false);
    assert.deepEqual(hote.appels.find((a) => a.nom === "pleinEcran")?.args, [true]);
    for (const [key, mods, debut] of /** @type {[string, any, string][]} */ ([
      ["PageDown", {}, "2026-03-16"],
      ["ArrowRight", {}, "2026-03-23"],
      ["PageDown", { ctrlKey: true }, "2026-03-23"],
      ["ArrowLeft", {}, "2026-03-16"],
      ["PageUp", {}, "2026-03-09"],
      ["PageUp", {}, "2026-03-02"],
      ["Home", {}, "2026-03-09"],
    ])) {
      taper(c, corps, key, mods);
      assert.equal(c.etat.debut, debut, `${key} ${JSON.stringify(mods)}`);
    }
    taper(c, corps, "Escape");
    assert.ok(!corps.classList.contains("presentation"));
    assert.equal(c.etat.panneauOuvert, true);
    assert.deepEqual(hote.appels.filter((a) => a.nom === "pleinEcran").map((a) => a.args), [[true], [false]]);
  });

  test("a refused full screen leaves presentation mode on", async () => {
    const { c, hote } = await equipe();
    hote.repondre("pleinEcran", echecNatif("fenetre_fermee"));
    taper(c, c.page.document.body, "F11");
    await laisserRepondre();
    assert.ok(c.page.document.body.classList.contains("presentation"));
  });

  test("the search box: typing searches and opens the results, Enter goes to the first, Escape empties it", async () => {
    const { c, taches } = await equipe();
    const champ = /** @type {HTMLInputElement} */ (lieu(c, "recherche"));
    champ.value = "cuis";
    champ.dispatchEvent(new c.page.document.defaultView.Event("input", { bubbles: true }));
    assert.deepEqual([c.etat.recherche, c.etat.onglet, c.etat.panneauOuvert], ["cuis", "resultats", true]);
    assert.ok(taper(c, champ, "Enter"));
    assert.equal(selectionDe(c.etat), taches.b.id);
    assert.equal(c.etat.debut, "2026-04-20", "the week of the result");
    c.etat.ecran = ONGLETS;
    assert.ok(taper(c, champ, "Escape"));
    assert.deepEqual([champ.value, c.etat.recherche, c.etat.onglet], ["", "", "afaire"]);
    champ.value = "zzz";
    champ.dispatchEvent(new c.page.document.defaultView.Event("input", { bubbles: true }));
    assert.equal(taper(c, champ, "Enter"), false, "no result: Enter keeps its own use");
  });

  test("Escape closes one thing at a time, in order, then nothing", async () => {
    const { c, taches } = await equipe();
    Object.assign(c.etat, {
      ecranPlateau: { type: "licences", onglet: "tessel" },
      evidence: { cle: "k", titre: "t", texte: "x" },
      ecran: { type: "fiche", id: taches.a.id, decoupe: true },
      tableau: true,
    });
    const corps = c.page.document.body;
    const ordre = [];
    const lu = () => JSON.stringify({ l: c.etat.ecranPlateau, e: c.etat.evidence, s: c.etat.ecran, t: c.etat.tableau });
    for (let i = 0; i < 8; i += 1) {
      const avant = lu();
      const pris = taper(c, corps, "Escape");
      ordre.push(pris && avant !== lu());
    }
    assert.deepEqual([c.etat.ecranPlateau, c.etat.evidence, c.etat.ecran, c.etat.tableau], [{ type: "vue" }, null, ONGLETS, false]);
    assert.deepEqual(ordre, [true, true, true, true, true, false, false, false]);
  });

  test("Escape ends a meeting review with its message", async () => {
    const { c } = await equipe();
    const reunion = nouvelleReunion(c.planning, { nom: "Point", date: "2026-03-02", heure: "09:30" });
    c.revue = { reunion, planning: { ...c.planning, nom: "Nom d'alors" } };
    rendre(c);
    assert.equal(c.page.nomPlanning.textContent, "Essai", "the name of the planning being edited");
    taper(c, c.page.document.body, "Escape");
    assert.equal(c.revue, null);
    assert.equal(c.page.message.textContent, "Retour au planning actuel (après « Point »).");
  });
});

/**
 * Clicks an element naming an action, put in the board.
 * @param {any} c
 * @param {string} action
 * @param {string | null} valeur
 * @param {Record<string, string>} [autres] other attributes
 */
function action(c, action, valeur, autres = {}) {
  const bouton = c.page.document.createElement("button");
  bouton.setAttribute("data-action", action);
  if (valeur !== null) bouton.setAttribute("data-valeur", valeur);
  for (const [nom, v] of Object.entries(autres)) bouton.setAttribute(nom, v);
  c.page.plateau.append(bouton);
  bouton.dispatchEvent(new c.page.document.defaultView.MouseEvent("click", { bubbles: true }));
}

/**
 * Clicks a button of the top bar.
 * @param {any} c
 * @param {string} css
 */
function barre(c, css) {
  c.page.document.querySelector(`.barre ${css}`).dispatchEvent(new c.page.document.defaultView.MouseEvent("click", { bubbles: true }));
}

describe("commands of the display", () => {
  /**
   * @typedef {object} CasAction
   * @property {string} nom
   * @property {Record<string, any>} [avant] display state before
   * @property {(c: any, e: any) => void} faire
   * @property {(c: any, e: any) => Record<string, any>} attendu fields of the display state after
   */
  /** @type {CasAction[]} */
  const TABLE = [
    { nom: "a view button forgets the view to go back to and closes the dashboard", avant: { vueAvantPersonne: "equipe", tableau: true }, faire: (c) => barre(c, '[data-action="vue"][data-valeur="kanban"]'), attendu: () => ({ vue: "kanban", vueAvantPersonne: null, tableau: false }) },
    { nom: "the week scale", faire: (c) => barre(c, '[data-action="echelle"][data-valeur="semaine"]'), attendu: () => ({ echelle: "semaine" }) },
    { nom: "next by 7 days on the day scale", faire: (c) => barre(c, "#suivant"), attendu: () => ({ debut: "2026-03-16" }) },
    { nom: "previous by 28 days on the week scale", avant: { echelle: "semaine" }, faire: (c) => barre(c, "#precedent"), attendu: () => ({ debut: "2026-02-09" }) },
    { nom: "today", avant: { debut: "2025-01-06" }, faire: (c) => barre(c, "#aujourdhui"), attendu: () => ({ debut: "2026-03-09" }) },
    { nom: "the dashboard clears the highlighted alert", avant: { evidence: { cle: "k", titre: "t", texte: "x" } }, faire: (c) => barre(c, "#bouton-tableau"), attendu: () => ({ tableau: true, evidence: null }) },
    { nom: "the alerts counter switches the open panel to alerts", faire: (c) => barre(c, "#compteur-alertes"), attendu: () => ({ onglet: "alertes", panneauOuvert: true }) },
    { nom: "the to-schedule counter closes the panel that shows its tab", faire: (c) => barre(c, "#bouton-afaire"), attendu: () => ({ onglet: "afaire", panneauOuvert: false }) },
    { nom: "the settings open over a task sheet", avant: { ecran: { type: "fiche", id: "x", decoupe: false } }, faire: (c) => barre(c, "#reglages"), attendu: () => ({ ecran: REGLAGES, panneauOuvert: true }) },
    { nom: "the settings close when open", avant: { ecran: { type: "carte-projet", id: "p" } }, faire: (c) => barre(c, "#reglages"), attendu: () => ({ ecran: ONGLETS, panneauOuvert: false }) },
    { nom: "the export screen in the Person view proposes the person shown", avant: { vue: "personne" }, faire: (c) => barre(c, "#exporter"), attendu: (c) => ({ ecran: { type: "export", sorte: "equipe", personne: c.etat.personneVue, sous: ONGLETS }, panneauOuvert: true }) },
    { nom: "voir-personne takes the row key", faire: (c, e) => action(c, "voir-personne", null, { "data-ligne": e.personnes.bruno.id }), attendu: (c, e) => ({ vue: "personne", personneVue: e.personnes.bruno.id }) },
    { nom: "voir-personne-rapide remembers the view", avant: { vue: "projet" }, faire: (c, e) => action(c, "voir-personne-rapide", e.personnes.bruno.id), attendu: (c, e) => ({ vue: "personne", personneVue: e.personnes.bruno.id, vueAvantPersonne: "projet" }) },
    {
      nom: "choisir-personne on the person shown goes back to the remembered view",
      faire: (c, e) => {
        action(c, "voir-personne-rapide", e.personnes.bruno.id);
        action(c, "choisir-personne", e.personnes.bruno.id);
      },
      attendu: () => ({ vue: "equipe", vueAvantPersonne: null }),
    },
    { nom: "choisir-personne on another person shows her", avant: { vue: "personne" }, faire: (c, e) => action(c, "choisir-personne", e.personnes.bruno.id), attendu: (c, e) => ({ vue: "personne", personneVue: e.personnes.bruno.id }) },
    { nom: "choisir-personne of an unknown person does nothing", avant: { vue: "personne" }, faire: (c) => action(c, "choisir-personne", "p-inconnue"), attendu: (c, e) => ({ personneVue: e.personnes.alice.id }) },
    { nom: "tous-projets", avant: { projets: new Set(["x"]) }, faire: (c) => action(c, "tous-projets", null), attendu: () => ({ projets: null }) },
    { nom: "basculer-projet adds a project", faire: (c, e) => action(c, "basculer-projet", e.projets.four.id), attendu: (c, e) => ({ projets: new Set([e.projets.four.id]) }) },
    {
      nom: "removing the last project shows all",
      faire: (c, e) => {
        action(c, "basculer-projet", e.projets.four.id);
        action(c, "basculer-projet", e.projets.four.id);
      },
      attendu: () => ({ projets: null }),
    },
    { nom: "couleur-par for the current view", avant: { vue: "projet" }, faire: (c) => action(c, "couleur-par", "projet"), attendu: () => ({ couleurPar: { equipe: "projet", personne: "projet", projet: "projet", kanban: "projet" } }) },
    { nom: "couleur-par ignores other values", faire: (c) => action(c, "couleur-par", "rouge"), attendu: () => ({ couleurPar: { equipe: "projet", personne: "projet", projet: "personne", kanban: "projet" } }) },
    {
      nom: "filtre-personne-kanban twice turns it off",
      faire: (c, e) => {
        action(c, "filtre-personne-kanban", e.personnes.alice.id);
        action(c, "filtre-personne-kanban", e.personnes.alice.id);
      },
      attendu: () => ({ personneKanban: null }),
    },
    { nom: "onglet", faire: (c) => action(c, "onglet", "changements"), attendu: () => ({ onglet: "changements" }) },
    { nom: "aller-resultat moves to the task's week and opens its sheet", avant: { projets: new Set(["x"]), evidence: { cle: "k", titre: "t", texte: "x" }, ecran: REGLAGES }, faire: (c, e) => action(c, "aller-resultat", e.taches.b.id), attendu: (c, e) => ({ debut: "2026-04-20", projets: null, evidence: null, ecran: { type: "fiche", id: e.taches.b.id, decoupe: false }, panneauOuvert: true }) },
    { nom: "aller-resultat keeps the Kanban for an open task it shows", avant: { vue: "kanban" }, faire: (c, e) => action(c, "aller-resultat", e.taches.b.id), attendu: () => ({ vue: "kanban" }) },
    { nom: "voir-fiche", avant: { panneauOuvert: false }, faire: (c, e) => action(c, "voir-fiche", e.taches.a.id), attendu: (c, e) => ({ ecran: { type: "fiche", id: e.taches.a.id, decoupe: false }, panneauOuvert: true }) },
    { nom: "voir-fiche of a task that no longer exists", faire: (c) => action(c, "voir-fiche", "t-partie"), attendu: () => ({ ecran: ONGLETS }) },
    { nom: "chercher-etiquette", avant: { ecran: { type: "fiche", id: "x", decoupe: false }, panneauOuvert: false }, faire: (c) => action(c, "chercher-etiquette", "urgent"), attendu: () => ({ recherche: "urgent", ecran: ONGLETS, onglet: "resultats", panneauOuvert: true }) },
    { nom: "fermer-fiche", avant: { ecran: { type: "fiche", id: "x", decoupe: true } }, faire: (c) => action(c, "fermer-fiche", null), attendu: () => ({ ecran: ONGLETS }) },
    { nom: "fermer-evidence", avant: { evidence: { cle: "k", titre: "t", texte: "x" } }, faire: (c) => action(c, "fermer-evidence", null), attendu: () => ({ evidence: null }) },
    { nom: "fermer-apropos", avant: { ecran: { type: "carte-personne", id: "p" }, edition: "x" }, faire: (c) => action(c, "fermer-apropos", null), attendu: () => ({ ecran: ONGLETS, edition: null }) },
    { nom: "fermer-tableau", avant: { tableau: true }, faire: (c) => action(c, "fermer-tableau", null), attendu: () => ({ tableau: false }) },
    { nom: "tableau-personne", avant: { tableau: true, vueAvantPersonne: "projet" }, faire: (c, e) => action(c, "tableau-personne", e.personnes.bruno.id), attendu: (c, e) => ({ tableau: false, vue: "personne", personneVue: e.personnes.bruno.id, vueAvantPersonne: null }) },
    { nom: "tableau-projet", avant: { tableau: true }, faire: (c, e) => action(c, "tableau-projet", e.projets.banc.id), attendu: (c, e) => ({ tableau: false, vue: "projet", projets: new Set([e.projets.banc.id]) }) },
    { nom: "tableau-alertes keeps the panel open on the alerts", avant: { tableau: true, onglet: "alertes" }, faire: (c) => action(c, "tableau-alertes", null), attendu: () => ({ tableau: false, onglet: "alertes", panneauOuvert: true }) },
    { nom: "onglet-licences", avant: { ecranPlateau: { type: "licences", onglet: "tessel" } }, faire: (c) => action(c, "onglet-licences", "composants"), attendu: () => ({ ecranPlateau: { type: "licences", onglet: "composants" } }) },
    { nom: "onglet-licences ignores other values", avant: { ecranPlateau: { type: "licences", onglet: "tessel" } }, faire: (c) => action(c, "onglet-licences", "autre"), attendu: () => ({ ecranPlateau: { type: "licences", onglet: "tessel" } }) },
    { nom: "fermer-licences", avant: { ecranPlateau: { type: "licences", onglet: "composants" } }, faire: (c) => action(c, "fermer-licences", null), attendu: () => ({ ecranPlateau: { type: "vue" } }) },
    { nom: "an unknown name does nothing", faire: (c) => action(c, "inconnue", "x"), attendu: () => ({ vue: "equipe", onglet: "afaire" }) },
    {
      nom: "a row head opens its person's card over a task sheet, ending a review",
      avant: { ecran: { type: "fiche", id: "x", decoupe: true } },
      faire: (c, e) => {
        c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Lundi", date: "2026-03-09", heure: "09:00" }), planning: c.planning };
        action(c, "carte-personne", e.personnes.bruno.id);
        assert.equal(c.revue, null);
      },
      attendu: (c, e) => ({ ecran: { type: "carte-personne", id: e.personnes.bruno.id, depuisLigne: true }, panneauOuvert: true }),
    },
    {
      nom: "the head of the row whose card is open closes it",
      faire: (c, e) => {
        action(c, "carte-projet", e.projets.four.id);
        action(c, "carte-projet", e.projets.four.id);
      },
      attendu: () => ({ ecran: ONGLETS }),
    },
    {
      nom: "another row's head switches to its card",
      faire: (c, e) => {
        action(c, "carte-projet", e.projets.four.id);
        action(c, "carte-personne", e.personnes.alice.id);
      },
      attendu: (c, e) => ({ ecran: { type: "carte-personne", id: e.personnes.alice.id, depuisLigne: true } }),
    },
    { nom: "the panel's edge folds the panel, keeping what it shows", avant: { onglet: "alertes" }, faire: (c) => action(c, "replier-panneau", null), attendu: () => ({ panneauOuvert: false, onglet: "alertes" }) },
    { nom: "and unfolds it", avant: { panneauOuvert: false, ecran: REGLAGES }, faire: (c) => action(c, "replier-panneau", null), attendu: () => ({ panneauOuvert: true, ecran: REGLAGES }) },
  ];
  for (const cas of TABLE) {
    test(cas.nom, async () => {
      const essai = await equipe();
      const { c } = essai;
      Object.assign(c.etat, cas.avant ?? {});
      cas.faire(c, essai);
      const attendu = cas.attendu(c, essai);
      assert.deepEqual(Object.fromEntries(Object.keys(attendu).map((k) => [k, c.etat[k]])), attendu);
    });
  }

  test("F9 folds the panel and unfolds it; the width its edge is moved to is kept as a preference", async (t) => {
    const { c, hote } = await equipe();
    assert.ok(taper(c, c.page.document.body, "F9"));
    assert.equal(c.etat.panneauOuvert, false);
    assert.ok(c.page.document.body.classList.contains("panneau-ferme"));
    assert.equal(c.page.document.getElementById("replier-panneau").getAttribute("aria-expanded"), "false");
    assert.ok(taper(c, c.page.document.body, "F9"));
    assert.equal(c.etat.panneauOuvert, true);
    assert.equal(taper(c, lieu(c, "autre"), "F9"), false, "not from an input");
    const poignee = c.page.document.getElementById("poignee-panneau");
    assert.equal(taper(c, poignee, "End"), true);
    const largeur = c.etat.largeurPanneau;
    assert.equal(typeof largeur, "number");
    assert.equal(c.page.document.body.style.getPropertyValue("--largeur-panneau"), `${largeur}px`);
    t.mock.timers.tick(1000);
    const ecrite = JSON.parse(hote.appels.filter((a) => a.nom === "ecrirePreferences").at(-1)?.args[0]);
    assert.deepEqual([ecrite.panneauOuvert, ecrite.largeurPanneau], [true, largeur]);
  });

  test("another screen of the panel starts at its top, though the drawing keeps the element that scrolled", async () => {
    const { c, taches, personnes } = await equipe();
    Object.assign(c.etat, { selection: taches.a.id, panneauOuvert: true });
    rendre(c);
    const contenu = c.page.panneau.querySelector(".panneau-contenu");
    contenu.scrollTop = 200;
    rendre(c);
    assert.equal(c.page.panneau.querySelector(".panneau-contenu").scrollTop, 200, "the same screen keeps its place");
    action(c, "carte-personne", personnes.alice.id);
    assert.equal(c.page.panneau.querySelector(".panneau-contenu").scrollTop, 0);
  });

  test("each view of the board keeps its own scroll position, and a new one starts at its top", async () => {
    const { c } = await equipe();
    const plateau = c.page.plateau;
    /** @param {number} haut @param {number} gauche */
    const defiler = (haut, gauche = 0) => Object.assign(plateau, { scrollTop: haut, scrollLeft: gauche });
    const position = () => [plateau.scrollTop, plateau.scrollLeft];
    defiler(300, 40);
    rendre(c);
    assert.deepEqual(position(), [300, 40], "a display keeps the screen's place");
    barre(c, '[data-action="vue"][data-valeur="kanban"]');
    assert.deepEqual(position(), [0, 0], "the Kanban view opens at its top");
    defiler(25);
    barre(c, "#bouton-tableau");
    assert.deepEqual(position(), [0, 0], "so does the dashboard");
    barre(c, "#bouton-tableau");
    assert.deepEqual(position(), [25, 0], "the Kanban view where it was left");
    barre(c, '[data-action="vue"][data-valeur="equipe"]');
    assert.deepEqual(position(), [300, 40], "the Team view where it was left");
    adopter(c, planningEssai().planning);
    rendre(c);
    assert.deepEqual(position(), [0, 0], "another planning at the top");
  });

  test("the mode buttons say what the mode does", async () => {
    const { c } = await equipe();
    barre(c, '[data-action="mode"][data-valeur="calcule"]');
    assert.equal(c.etat.mode, "calcule");
    assert.match(c.page.message.textContent, /^Mode Calculé : /);
    barre(c, '[data-action="mode"][data-valeur="postit"]');
    assert.equal(c.page.message.textContent, "Mode Post-it : chaque tâche à l'endroit où elle est posée.");
  });

  test("aller-alerte highlights the alert, on its task's week, in the Team view from the Kanban", async () => {
    const { c, taches } = await equipe();
    const b = c.planning.taches.find((/** @type {any} */ t) => t.id === taches.b.id);
    c.historique.executer("Échéance", [{ collection: "taches", id: b.id, apres: { ...b, echeance: "2026-03-01" } }]);
    c.etat.vue = "kanban";
    rendre(c);
    const index = c.ctx.alertes.findIndex((/** @type {any} */ e) => e.alerte.tache === taches.b.id);
    action(c, "aller-alerte", String(index));
    assert.deepEqual([c.etat.vue, c.etat.debut, selectionDe(c.etat), c.etat.evidence?.tache], ["equipe", "2026-04-20", taches.b.id, taches.b.id]);
    assert.ok(!c.page.document.getElementById("bandeau-info").hidden);
    assert.ok(c.page.document.getElementById("bandeau-info").classList.contains("alerte"));
  });

  test("undo and redo from the bar confirm with their labels; the bar names the next undo", async () => {
    const { c } = await equipe();
    const annuler = c.page.document.getElementById("annuler");
    assert.equal(annuler.title, "Annuler : renommer « Devis » (Ctrl+Z)");
    barre(c, "#retablir");
    assert.equal(c.page.message.textContent, "Rétabli : renommer « Cuisson ».");
    barre(c, "#annuler");
    assert.equal(c.page.message.textContent, "Annulé : renommer « Cuisson ».");
    barre(c, "#annuler");
    assert.equal(annuler.title, "Rien à annuler");
    assert.ok(annuler.disabled);
  });

  test("after a change of language the undo button's name, its title and the undo messages are in the new language, the action's name included", async () => {
    const { c, taches } = await equipe();
    const annuler = c.page.document.getElementById("annuler");
    const redire = () => ({ nom: annuler.getAttribute("aria-label"), titre: annuler.title });
    // Labels added from the task sheet, then a status changed on the Kanban,
    // whose label holds the status's own name.
    c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
    commencerEdition(c, "etiquette");
    rendre(c);
    /** @type {HTMLInputElement} */ (c.page.panneau.querySelector('[data-saisie="etiquette"]')).value = "urgent";
    validerEdition(c);
    c.etat.ecran = ONGLETS;
    c.etat.vue = "kanban";
    deposer(c, taches.c.id, { cible: "kanban", statut: "en_cours" });
    assert.deepEqual(redire(), { nom: "Annuler", titre: "Annuler : « Sans date » : En cours (Ctrl+Z)" });

    changerLangue(c, "en", false);
    assert.deepEqual(redire(), { nom: "Undo", titre: "Undo: “Sans date”: In progress (Ctrl+Z)" });
    barre(c, "#annuler");
    assert.equal(c.page.message.textContent, "Undone: “Sans date”: In progress.");
    assert.deepEqual(redire(), { nom: "Undo", titre: "Undo: add tags (Ctrl+Z)" });
    barre(c, "#retablir");
    assert.equal(c.page.message.textContent, "Redone: “Sans date”: In progress.");

    changerLangue(c, "fr", false);
    assert.deepEqual(redire(), { nom: "Annuler", titre: "Annuler : « Sans date » : En cours (Ctrl+Z)" });
  });
});

describe("refusals", () => {
  test("during a meeting review a change is refused with its message, and undo and redo do nothing", async () => {
    const { c, taches } = await equipe();
    const texte = JSON.stringify(c.planning);
    c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Point", date: "2026-03-02", heure: "09:30" }), planning: c.planning };
    rendre(c);
    assert.equal(executer(c, "renommer", modifierTache(c.planning, taches.c.id, { titre: "Autre" })), false);
    assert.equal(c.page.message.textContent, "Réunion passée : lecture seule. « Revenir au planning » pour modifier.");
    c.page.message.textContent = "";
    taper(c, c.page.document.body, "z", { ctrlKey: true });
    taper(c, c.page.document.body, "y", { ctrlKey: true });
    barre(c, "#annuler");
    assert.equal(c.page.message.textContent, "");
    assert.equal(JSON.stringify(c.planning), texte);
  });

  test("a change refused by validation shows why and leaves the planning as it was", async () => {
    const { c, taches } = await equipe();
    const texte = JSON.stringify(c.planning);
    const passe = c.historique.passe.length;
    assert.equal(executer(c, "renommer", [{ collection: "taches", id: taches.c.id, apres: { ...c.planning.taches[2], titre: "" } }]), false);
    assert.match(c.page.message.textContent, /^Modification refusée : .+/);
    assert.equal(JSON.stringify(c.planning), texte);
    assert.equal(c.historique.passe.length, passe);
  });
});

describe("licences window", () => {
  test("opens on the terms, loading once, then shows each tab; a failure shows the reason on the first tab only", async () => {
    const { c } = await equipe();
    let chargements = 0;
    const charger = async (/** @type {string} */ l) => {
      chargements += 1;
      return { tessel: `conditions ${l}`, composants: "GPL" };
    };
    const ouverture = ouvrirLicences(c, charger);
    const texte = () => c.page.plateau.querySelector(".licences-texte")?.textContent;
    assert.equal(texte(), "Chargement…");
    await ouverture;
    assert.equal(texte(), "conditions fr");
    action(c, "onglet-licences", "composants");
    assert.equal(texte(), "GPL");
    assert.equal(c.page.plateau.querySelector('[data-valeur="composants"]').getAttribute("aria-selected"), "true");
    await ouvrirLicences(c, charger);
    assert.equal(chargements, 1);
    assert.equal(texte(), "conditions fr");

    c.infos.textesLicences = null;
    await ouvrirLicences(c, async () => {
      throw new Error("module introuvable");
    });
    assert.equal(texte(), "Texte indisponible : module introuvable");
    action(c, "onglet-licences", "composants");
    assert.equal(texte(), "");
  });
});

describe("double click on the board", () => {
  /**
   * Double-clicks a target of the board: a cell carrying its drop attributes,
   * which the page finds under the pointer.
   * @param {any} c
   * @param {Record<string, string>} attributs
   * @param {string} [classe]
   */
  function doubleCliquer(c, attributs, classe) {
    const document = c.page.document;
    const cellule = document.createElement("div");
    for (const [nom, v] of Object.entries(attributs)) cellule.setAttribute(nom, v);
    const cible = document.createElement("span");
    if (classe !== undefined) {
      cible.className = classe;
      cible.setAttribute("data-id", "t-x");
    }
    cellule.append(cible);
    c.page.plateau.append(cellule);
    document.elementFromPoint = () => cible;
    const evenement = new document.defaultView.MouseEvent("dblclick", { bubbles: true, cancelable: true, clientX: 5, clientY: 5 });
    cible.dispatchEvent(evenement);
    return evenement.defaultPrevented;
  }

  /** @param {any} c */
  const nouvelle = (c) => c.planning.taches.find((/** @type {any} */ t) => t.titre === "Nouvelle tâche");

  /**
   * Types a title in the quick entry, then Enter.
   * @param {any} c
   * @param {string} texte
   */
  function entrer(c, texte) {
    const saisie = c.page.document.querySelector("[data-rapide]");
    assert.ok(saisie, "a quick entry");
    saisie.value = texte;
    saisie.dispatchEvent(new c.page.document.defaultView.KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
  }

  test("a day cell of a person opens a quick entry there: each title typed is a task of that day, one undoable step each", async () => {
    const { c, personnes, projets } = await equipe();
    c.etat.dernierProjet = projets.four.id;
    const cellule = { "data-cible": "jour", "data-ligne": personnes.bruno.id, "data-date": "2026-03-12" };
    assert.ok(doubleCliquer(c, cellule));
    const saisie = c.page.plateau.querySelector(`.case[data-ligne="${personnes.bruno.id}"][data-date="2026-03-12"] [data-rapide]`);
    assert.ok(saisie, "the entry in that cell");
    assert.equal(c.page.document.activeElement, saisie);
    const actions = c.historique.passe.length;
    entrer(c, "Devis 2h");
    entrer(c, "Relance");
    const creees = c.planning.taches.slice(-2);
    assert.deepEqual(
      creees.map((/** @type {any} */ x) => [x.titre, x.projet, x.personne, x.placement, x.duree_h]),
      [
        ["Devis", projets.four.id, personnes.bruno.id, { type: "jour", date: "2026-03-12" }, 2],
        ["Relance", projets.four.id, personnes.bruno.id, { type: "jour", date: "2026-03-12" }, null],
      ],
    );
    assert.equal(c.historique.passe.length, actions + 2);
    assert.equal(c.historique.dernierLibelle, "créer une tâche");
    assert.ok(c.page.plateau.querySelector(`.case[data-date="2026-03-12"] [data-rapide]`), "still open in its cell");
  });

  test("a Kanban column gives its status, dated today, and the Kanban person", async () => {
    const { c, personnes } = await equipe();
    Object.assign(c.etat, { vue: "kanban", personneKanban: personnes.alice.id });
    doubleCliquer(c, { "data-cible": "kanban", "data-statut": "en_cours" });
    const tache = nouvelle(c);
    assert.deepEqual([tache.statut, tache.statut_depuis, tache.personne, tache.placement], ["en_cours", "2026-03-11", personnes.alice.id, null]);
  });

  test("in the Project view a project's cell enters the project's tasks to schedule", async () => {
    const { c, projets } = await equipe();
    c.etat.vue = "projet";
    doubleCliquer(c, { "data-cible": "jour", "data-ligne": projets.four.id, "data-date": "2026-03-12" });
    assert.ok(c.page.plateau.querySelector(`.case-afaire[data-ligne="${projets.four.id}"] [data-rapide]`), "the entry in its to-schedule cell");
    entrer(c, "Cuisson bis 4h");
    const tache = c.planning.taches.at(-1);
    assert.deepEqual([tache.titre, tache.projet, tache.personne, tache.placement, tache.duree_h], ["Cuisson bis", projets.four.id, null, null, 4]);
  });

  test("nothing on a post-it, in a review, or on the panel; no cell without a project", async () => {
    const { c, personnes } = await equipe();
    const n = c.planning.taches.length;
    const jour = { "data-cible": "jour", "data-ligne": personnes.alice.id, "data-date": "2026-03-12" };
    assert.equal(doubleCliquer(c, jour, "postit"), false);
    assert.equal(doubleCliquer(c, { "data-cible": "panneau" }), false);
    c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Point", date: "2026-03-02", heure: "09:30" }), planning: c.planning };
    assert.equal(doubleCliquer(c, jour), false);
    assert.equal(c.planning.taches.length, n);

    // Without a project the board has the welcome, no cell to enter a task in.
    const vide = planningEssai({ personnes: { alice: {} }, projets: {} });
    adopter(c, vide.planning);
    rendre(c);
    assert.ok(c.page.plateau.querySelector(".accueil"));
    assert.equal(c.page.plateau.querySelector("[data-cible]"), null);
  });
});

describe("file commands of the settings screen", () => {
  for (const [nom, appel] of [
    ["ouvrir", "ouvrir"],
    ["enregistrer-sous", "enregistrerSous"],
    ["nouveau-planning", "enregistrerSous"],
    ["nouveau-depuis-modele", "enregistrerSous"],
  ]) {
    test(`${nom} asks the native host for its file`, async () => {
      const { c, hote } = await equipe();
      action(c, nom, null);
      await laisserRepondre();
      assert.ok(hote.noms().includes(appel), hote.noms().join(", "));
    });
  }
});
