// The task sheet's and the meetings' commands on the real page in jsdom,
// driven through the drawn buttons and menus: for each, the planning that
// results, the message shown, and one undo giving back the exact text.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { adopter } from "../../interface/controleur/etat.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { selectionDe } from "../../interface/controleur/afficheur.js";
import { ONGLETS } from "../../interface/rendu/panneau.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { nouvelleTache } from "../../interface/noyau/modele.js";
import { traduire } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, laisserRepondre, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest({ minuteries: false });

/**
 * A started controller on a small team, the sheet of task `a` open: a is
 * Alice's on Thursday 12 March, 4 h, with a deadline and two labels, and
 * depends on b; c depends on a.
 * @param {{ reunions?: boolean }} [options] with two past meetings
 */
async function demarre({ reunions = false } = {}) {
  const essai = planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc" }, four: { nom: "Four" } },
    taches: {
      a: { titre: "Pied", qui: "alice", jour: "2026-03-12", duree_h: 4, echeance: "2026-03-20", etiquettes: ["x", "y"], deps: ["b"] },
      b: { titre: "Cadre" },
      c: { titre: "Vis", deps: ["a"] },
      court: { titre: "Court", duree_h: 1 },
    },
  });
  if (reunions) {
    essai.planning.reunions.push(
      { ...nouvelleReunion(essai.planning, { nom: "Lundi", date: "2026-03-02", heure: "09:00" }), id: "r-lundi0000000000" },
      { ...nouvelleReunion(essai.planning, { nom: "Mardi", date: "2026-03-10", heure: "09:00" }), id: "r-mardi0000000000" },
    );
  }
  const c = /** @type {any} */ (await controleurDemarre(pontEssai()));
  adopter(c, essai.planning);
  Object.assign(c.etat, { ecran: { type: "fiche", id: essai.taches.a.id, decoupe: false }, panneauOuvert: true });
  rendre(c);
  c.page.message.textContent = "";
  return { c, ...essai };
}

/**
 * Clicks the drawn element that names an action (and value).
 * @param {any} c
 * @param {string} action
 * @param {string} [valeur]
 */
async function cliquer(c, action, valeur) {
  const trouve = [...c.page.document.querySelectorAll(`[data-action="${action}"]`)].find((e) => valeur === undefined || e.getAttribute("data-valeur") === valeur);
  assert.ok(trouve, `aucun élément « ${action} » ${valeur ?? ""}`);
  trouve.click();
  await laisserRepondre();
}

/**
 * Chooses a value in the drawn menu of a choice.
 * @param {any} c
 * @param {string} choix
 * @param {string} valeur
 */
function choisir(c, choix, valeur) {
  const menu = c.page.document.querySelector(`[data-choix="${choix}"]`);
  assert.ok(menu, `aucun menu « ${choix} »`);
  if (![...menu.options].some((/** @type {any} */ o) => o.value === valeur)) menu.append(Object.assign(c.page.document.createElement("option"), { value: valeur }));
  menu.value = valeur;
  menu.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).Event)("change", { bubbles: true }));
}

/**
 * Types a text in the quick entry, then a key.
 * @param {any} c
 * @param {string} texte
 * @param {string} key
 */
function taper(c, texte, key) {
  const saisie = c.page.document.querySelector("[data-rapide]");
  assert.ok(saisie, "a quick entry");
  saisie.value = texte;
  saisie.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).KeyboardEvent)("keydown", { key, bubbles: true, cancelable: true }));
}

/** @param {any} c @param {string} id */
const tache = (c, id) => c.planning.taches.find((/** @type {any} */ x) => x.id === id);

/**
 * @typedef {{
 *   nom: string,
 *   reunions?: boolean,
 *   faire: (c: any, e: any) => Promise<void> | void,
 *   attendu: (c: any, e: any) => void,
 *   libelle: string,
 *   message: string,
 * }} Cas
 */

/** @type {Cas[]} */
const CAS = [
  {
    nom: "priority",
    faire: (c) => cliquer(c, "priorite", "basse"),
    attendu: (c, e) => assert.equal(tache(c, e.taches.a.id).priorite, "basse"),
    libelle: "changer la priorité",
    message: "",
  },
  {
    nom: "status, dated today",
    faire: (c) => cliquer(c, "statut", "en_cours"),
    attendu: (c, e) => assert.deepEqual([tache(c, e.taches.a.id).statut, tache(c, e.taches.a.id).statut_depuis], ["en_cours", "2026-03-11"]),
    libelle: "changer le statut",
    message: "",
  },
  {
    nom: "a label removed",
    faire: (c) => cliquer(c, "retirer-etiquette", "x"),
    attendu: (c, e) => assert.deepEqual(tache(c, e.taches.a.id).etiquettes, ["y"]),
    libelle: "retirer l'étiquette « x »",
    message: "",
  },
  {
    nom: "a dependency removed",
    faire: (c, e) => cliquer(c, "retirer-dependance", e.taches.b.id),
    attendu: (c, e) => assert.deepEqual(tache(c, e.taches.a.id).dependances, []),
    libelle: "retirer une dépendance",
    message: "",
  },
  {
    nom: "a dependency added from the menu",
    faire: (c, e) => choisir(c, "dependance.ajout", e.taches.court.id),
    attendu: (c, e) => assert.deepEqual(tache(c, e.taches.a.id).dependances, [e.taches.b.id, e.taches.court.id]),
    libelle: "ajouter une dépendance",
    message: "",
  },
  {
    nom: "deadline cleared",
    faire: (c) => cliquer(c, "effacer-echeance"),
    attendu: (c, e) => assert.equal(tache(c, e.taches.a.id).echeance, null),
    libelle: "Retirer l'échéance",
    message: "",
  },
  {
    nom: "the date removed, the person kept",
    faire: (c) => cliquer(c, "remettre"),
    attendu: (c, e) => assert.deepEqual([tache(c, e.taches.a.id).placement, tache(c, e.taches.a.id).personne], [null, e.personnes.alice.id]),
    libelle: "retirer la date de « Pied »",
    message: "« Pied » n'a plus de date : elle est dans « À planifier » (Ctrl+Z pour annuler).",
  },
  {
    nom: "deleted, and out of the others' dependencies",
    faire: (c) => cliquer(c, "supprimer"),
    attendu: (c, e) => {
      assert.equal(tache(c, e.taches.a.id), undefined);
      assert.deepEqual(tache(c, e.taches.c.id).dependances, []);
      assert.equal(selectionDe(c.etat), null);
    },
    libelle: "supprimer « Pied »",
    message: "« Pied » est supprimée (Ctrl+Z pour annuler).",
  },
  {
    nom: "duplicated beside itself, the sheet on the copy",
    faire: (c) => cliquer(c, "dupliquer"),
    attendu: (c, e) => {
      const copie = c.planning.taches.at(-1);
      assert.notEqual(copie.id, e.taches.a.id);
      assert.deepEqual(
        [copie.titre, copie.personne, copie.placement, copie.duree_h, copie.etiquettes, copie.dependances],
        ["Pied", e.personnes.alice.id, { type: "jour", date: "2026-03-12" }, 4, ["x", "y"], []],
      );
      assert.equal(selectionDe(c.etat), copie.id);
      assert.equal(c.page.panneau.querySelector('[data-editer="titre"]')?.textContent, "Pied");
    },
    libelle: "dupliquer « Pied »",
    message: "« Pied » dupliquée, la copie à côté (Ctrl+Z pour annuler).",
  },
  {
    nom: "another project",
    faire: (c, e) => choisir(c, "projet", e.projets.four.id),
    attendu: (c, e) => assert.equal(tache(c, e.taches.a.id).projet, e.projets.four.id),
    libelle: "changer le projet",
    message: "« Pied » est maintenant dans le projet « Four ».",
  },
  {
    nom: "another person keeps the day",
    faire: (c, e) => choisir(c, "personne", e.personnes.bruno.id),
    attendu: (c, e) => assert.deepEqual([tache(c, e.taches.a.id).personne, tache(c, e.taches.a.id).placement?.date], [e.personnes.bruno.id, "2026-03-12"]),
    libelle: "changer la personne",
    message: "« Pied » → Bruno, jeu. 12 mars.",
  },
  {
    nom: "no person: back to the tasks to schedule",
    faire: (c) => choisir(c, "personne", ""),
    attendu: (c, e) => assert.deepEqual([tache(c, e.taches.a.id).personne, tache(c, e.taches.a.id).placement], [null, null]),
    libelle: "retirer la personne",
    message: "« Pied » est dans « À planifier », sans personne.",
  },
  {
    nom: "a meeting closed, snapshot of every task, the reference the newest",
    reunions: true,
    faire: async (c) => {
      Object.assign(c.etat, { ecran: ONGLETS, onglet: "changements", reunionRef: "r-lundi0000000000" });
      rendre(c);
      await cliquer(c, "clore-reunion");
    },
    attendu: (c) => {
      const reunion = c.planning.reunions.at(-1);
      assert.deepEqual([reunion.nom, reunion.date, reunion.heure, reunion.taches.length], ["Réunion du 11 mars", "2026-03-11", "14:05", 4]);
      assert.equal(c.etat.reunionRef, null);
      assert.equal(c.etat.onglet, "changements");
    },
    libelle: "clore la réunion « Réunion du 11 mars »",
    message: "« Réunion du 11 mars » enregistrée : 4 tâches photographiées. Les changements sont comptés à partir de maintenant. Cliquez sur le nom pour le modifier (Ctrl+Z pour annuler).",
  },
  {
    nom: "the reference meeting deleted: the newest becomes the reference",
    reunions: true,
    faire: async (c) => {
      c.etat.ecran = ONGLETS;
      c.etat.onglet = "changements";
      rendre(c);
      await cliquer(c, "comparer-reunion", "r-lundi0000000000");
      assert.equal(c.etat.reunionRef, "r-lundi0000000000");
      await cliquer(c, "supprimer-reunion", "r-lundi0000000000");
    },
    attendu: (c) => {
      assert.deepEqual(c.planning.reunions.map((/** @type {any} */ r) => r.nom), ["Mardi"]);
      assert.equal(c.etat.reunionRef, null);
    },
    libelle: "supprimer la réunion « Lundi »",
    message: "Réunion « Lundi » supprimée (Ctrl+Z pour annuler).",
  },
];

describe("task and meeting commands", () => {
  for (const cas of CAS) {
    test(cas.nom, async () => {
      const essai = await demarre({ reunions: cas.reunions });
      const { c } = essai;
      const avant = ecrirePlanning(c.planning);
      await cas.faire(c, essai);
      cas.attendu(c, essai);
      assert.equal(c.historique.dernierLibelle, cas.libelle);
      assert.equal(c.page.message.textContent, cas.message);
      c.historique.annuler();
      assert.equal(ecrirePlanning(c.planning), avant, "one undo gives back the exact text");
    });
  }

  test("split into the chosen number of parts, at the same spot", async () => {
    const { c, taches } = await demarre();
    const avant = ecrirePlanning(c.planning);
    await cliquer(c, "decouper");
    c.page.document.getElementById("decoupe-parts").value = "4";
    await cliquer(c, "valider-decoupe");
    assert.deepEqual(
      c.planning.taches.filter((/** @type {any} */ x) => x.titre.startsWith("Pied")).map((/** @type {any} */ x) => [x.titre, x.duree_h, x.placement?.date]),
      [["Pied (1/4)", 1, "2026-03-12"], ["Pied (2/4)", 1, "2026-03-12"], ["Pied (3/4)", 1, "2026-03-12"], ["Pied (4/4)", 1, "2026-03-12"]],
    );
    assert.equal(c.etat.ecran.type === "fiche" && c.etat.ecran.decoupe, false, "the split form is closed");
    assert.equal(c.historique.dernierLibelle, "découper « Pied »");
    assert.match(c.page.message.textContent, /^« Pied » découpée en 4 parts, posées au même endroit/);
    c.historique.annuler();
    assert.equal(ecrirePlanning(c.planning), avant);

  });

  test("split over the following days Alice works: an absence skipped, one undo", async () => {
    const { c, personnes } = await demarre();
    personnes.alice.absences = [{ debut: "2026-03-13", fin: "2026-03-13", demi_journee: null, motif: null }];
    const avant = ecrirePlanning(c.planning);
    await cliquer(c, "decouper");
    assert.equal(c.page.document.activeElement?.id, "decoupe-parts", "the form opens with the keyboard on its menu");
    c.page.document.getElementById("decoupe-parts").value = "4";
    await cliquer(c, "valider-decoupe", "jours");
    assert.deepEqual(
      c.planning.taches.filter((/** @type {any} */ x) => x.titre.startsWith("Pied")).map((/** @type {any} */ x) => [x.titre, x.placement?.date]),
      [["Pied (1/4)", "2026-03-12"], ["Pied (2/4)", "2026-03-16"], ["Pied (3/4)", "2026-03-17"], ["Pied (4/4)", "2026-03-18"]],
    );
    assert.equal(c.historique.dernierLibelle, "découper « Pied » sur 4 jours");
    assert.equal(c.page.message.textContent, "« Pied » découpée en 4 parts, une par jour où Alice travaille, du jeu. 12 mars au mer. 18 mars (Ctrl+Z pour annuler).");
    c.historique.annuler();
    assert.equal(ecrirePlanning(c.planning), avant);
  });

  test("the dependency menu adds one dependency per choice, however the keyboard moved through it", async () => {
    const { c, taches, projets } = await demarre();
    c.planning.taches.push(...["Dos", "Fond", "Tiroir"].map((titre) => nouvelleTache({ titre, projet: projets.banc.id })));
    rendre(c);
    const fenetre = /** @type {any} */ (page.document.defaultView);
    const menu = () => c.page.panneau.querySelector('[data-choix="dependance.ajout"]');
    menu().focus();
    // As the web view does on a closed menu: each arrow changes its value at once.
    for (const valeur of [...menu().options].slice(1, 3).map((/** @type {any} */ o) => o.value)) {
      menu().dispatchEvent(new fenetre.KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true }));
      menu().value = valeur;
      menu().dispatchEvent(new fenetre.Event("change", { bubbles: true }));
      menu().dispatchEvent(new fenetre.KeyboardEvent("keyup", { key: "ArrowDown", bubbles: true }));
    }
    assert.deepEqual(tache(c, taches.a.id).dependances, [taches.b.id], "nothing added while moving");
    const choisi = menu().value;
    menu().dispatchEvent(new fenetre.KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
    assert.deepEqual(tache(c, taches.a.id).dependances, [taches.b.id, choisi]);
    assert.equal(c.historique.passe.length, 1, "one undoable action");
    assert.equal(c.page.document.activeElement, menu(), "the keyboard stays on the menu");
    // A pick from the open list, with no key down, applies at once.
    const autre = [...menu().options].at(-1).value;
    menu().value = autre;
    menu().dispatchEvent(new fenetre.Event("change", { bubbles: true }));
    assert.deepEqual(tache(c, taches.a.id).dependances, [taches.b.id, choisi, autre]);
  });

  test("Ctrl+D on a post-it duplicates it and the keyboard goes to the copy; with nothing chosen it does nothing", async () => {
    const { c, taches } = await demarre();
    const fenetre = /** @type {any} */ (page.document.defaultView);
    const ctrlD = (/** @type {Element} */ cible) => {
      const evenement = new fenetre.KeyboardEvent("keydown", { key: "d", ctrlKey: true, bubbles: true, cancelable: true });
      cible.dispatchEvent(evenement);
      return evenement.defaultPrevented;
    };
    c.etat.ecran = ONGLETS;
    rendre(c);
    const original = c.page.plateau.querySelector(`.postit[data-id="${taches.a.id}"]`);
    original.focus();
    assert.equal(ctrlD(original), true);
    const copie = c.planning.taches.at(-1);
    assert.equal(copie.titre, "Pied");
    assert.equal(c.page.document.activeElement?.getAttribute("data-id"), copie.id);
    assert.equal(ctrlD(c.page.document.activeElement), true);
    assert.equal(c.planning.taches.length, 6, "a copy of the copy");
    c.page.document.activeElement.blur();
    assert.equal(ctrlD(c.page.document.body), false, "no post-it and no sheet: the key keeps its use");
    assert.equal(c.planning.taches.length, 6);
  });

  test("refusals: a dependency loop, a split too short, any change during a meeting review", async () => {
    const { c, taches } = await demarre({ reunions: true });
    const avant = ecrirePlanning(c.planning);
    c.etat.ecran = { type: "fiche", id: taches.b.id, decoupe: false };
    rendre(c);
    choisir(c, "dependance.ajout", taches.c.id);
    assert.equal(c.page.message.textContent, "Dépendance refusée : impossible : « Vis » dépend déjà, directement ou non, de « Cadre » (boucle)");

    c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
    c.etat.ecran = { ...c.etat.ecran, decoupe: true };
    rendre(c);
    const menu = c.page.document.getElementById("decoupe-parts");
    menu.append(Object.assign(c.page.document.createElement("option"), { value: "9" }));
    menu.value = "9";
    await cliquer(c, "valider-decoupe");
    assert.equal(c.page.message.textContent, "Découpage impossible : durée trop courte pour 9 parts de 0,5 h au moins.");

    c.etat.onglet = "changements";
    c.etat.ecran = ONGLETS;
    rendre(c);
    await cliquer(c, "revoir-reunion", "r-lundi0000000000");
    assert.equal(c.revue?.reunion.nom, "Lundi");
    c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
    rendre(c);
    assert.equal(c.page.document.querySelector('[data-action="supprimer"]'), null, "the sheet is read-only");
    c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
    const supprimer = (await import("../../interface/controleur/taches.js")).COMMANDES_TACHES.supprimer;
    supprimer(c, "");
    assert.equal(c.page.message.textContent, "Réunion passée : lecture seule. « Revenir au planning » pour modifier.");
    await cliquer(c, "revenir-planning");
    assert.equal(c.revue, null);
    assert.equal(c.page.message.textContent, "Retour au planning actuel (après « Lundi »).");
    assert.equal(ecrirePlanning(c.planning), avant);
  });

  test("taking the post-it in hand from the Kanban view shows the grid; the banner's cancel puts it down", async () => {
    const { c, taches } = await demarre();
    c.etat.vue = "kanban";
    rendre(c);
    await cliquer(c, "planifier");
    assert.equal(c.etat.vue, "equipe");
    assert.equal(c.gestes.idEnMain, taches.a.id);
    assert.match(c.page.document.getElementById("bandeau-info")?.textContent ?? "", /Pied/);
    await cliquer(c, "lacher");
    assert.equal(c.gestes.idEnMain, null);
    assert.equal(c.page.message.textContent, "Placement annulé.");
    assert.equal(c.page.document.querySelector('[data-action="lacher"]'), null);
  });

  test("two meetings closed the same day: the second is named with the time", async () => {
    const { c } = await demarre();
    c.etat.onglet = "changements";
    c.etat.ecran = ONGLETS;
    rendre(c);
    await cliquer(c, "clore-reunion");
    await cliquer(c, "clore-reunion");
    assert.deepEqual(c.planning.reunions.map((/** @type {any} */ r) => r.nom), ["Réunion du 11 mars", "Réunion du 11 mars (14 h 05)"]);
  });

  test("quick entry in the to-schedule list: each title and Enter is a task of the only filtered project, the entry staying open", async () => {
    const { c, projets } = await demarre();
    c.etat.ecran = ONGLETS;
    c.etat.projets = new Set([projets.four.id]);
    rendre(c);
    await cliquer(c, "nouvelle-tache");
    assert.equal(c.page.document.activeElement?.getAttribute("data-rapide"), "titre", "the entry has the keyboard");
    const n = c.planning.taches.length;
    for (const texte of ["Vis 2h", "Écrou 0,5 h", "Rondelle"]) taper(c, texte, "Enter");
    assert.deepEqual(
      c.planning.taches.slice(n).map((/** @type {any} */ x) => [x.titre, x.projet, x.duree_h, x.personne, x.placement]),
      [["Vis", projets.four.id, 2, null, null], ["Écrou", projets.four.id, 0.5, null, null], ["Rondelle", projets.four.id, null, null, null]],
    );
    assert.equal(c.historique.passe.length, 3, "one undoable action each");
    assert.equal(c.page.document.activeElement?.getAttribute("data-rapide"), "titre", "open for the next one");
    assert.equal(c.page.panneau.querySelector("[data-rapide]")?.value, "");
    taper(c, "Vis 1,25 h", "Enter");
    assert.equal(c.page.message.textContent, "Durée en heures, par pas de 0,5 (ex. 2 ou 1,5) ; laisser vide si elle n'est pas connue.");
    assert.equal(c.page.panneau.querySelector("[data-rapide]")?.value, "Vis 1,25 h", "refused, the text stays to be corrected");
    taper(c, "", "Escape");
    assert.equal(c.page.panneau.querySelector("[data-rapide]"), null);
    assert.equal(c.page.document.activeElement?.getAttribute("data-action"), "nouvelle-tache");
    assert.equal(c.planning.taches.length, n + 3);
  });

  test("leaving the entry with a title typed creates that task, then ends the entry", async () => {
    const { c } = await demarre();
    c.etat.ecran = ONGLETS;
    rendre(c);
    await cliquer(c, "nouvelle-tache");
    const saisie = c.page.panneau.querySelector("[data-rapide]");
    saisie.value = "Pied de table 3h";
    saisie.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).FocusEvent)("focusout", { bubbles: true }));
    assert.deepEqual([c.planning.taches.at(-1).titre, c.planning.taches.at(-1).duree_h], ["Pied de table", 3]);
    assert.equal(c.etat.saisieRapide, null);
  });

  test("without a project, the entry asks for its name first, and the first task creates both in one undoable change", async () => {
    const c = /** @type {any} */ (await controleurDemarre(pontEssai()));
    const { planning } = planningEssai({ personnes: { alice: {} }, projets: {} });
    adopter(c, planning);
    rendre(c);
    await cliquer(c, "nouvelle-tache");
    assert.equal(c.page.panneau.querySelector("[data-rapide]")?.getAttribute("data-rapide"), "projet");
    taper(c, "  ", "Enter");
    assert.equal(c.page.message.textContent, "Le nom du projet ne peut pas être vide.");
    taper(c, "Agence Web", "Enter");
    assert.equal(c.planning.projets.length, 0, "nothing created before a task is typed");
    assert.equal(c.page.panneau.querySelector("[data-rapide]")?.getAttribute("data-rapide"), "titre");
    const avant = ecrirePlanning(c.planning);
    taper(c, "Maquette 3h", "Enter");
    taper(c, "Intégration 5h", "Enter");
    const [projet] = c.planning.projets;
    assert.deepEqual([projet.nom, projet.code], ["Agence Web", "AGEN"]);
    assert.deepEqual(c.planning.taches.map((/** @type {any} */ x) => [x.titre, x.projet, x.duree_h]), [["Maquette", projet.id, 3], ["Intégration", projet.id, 5]]);
    assert.deepEqual(c.historique.passe.map((/** @type {any} */ a) => traduire(a.libelle)), ["créer le projet « Agence Web » et une tâche", "créer une tâche"]);
    c.historique.annuler();
    c.historique.annuler();
    assert.equal(ecrirePlanning(c.planning), avant, "the project and its first task go together");
  });
});
