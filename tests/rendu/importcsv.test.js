// The CSV import preview on the real page in jsdom, on small CSV texts handed
// over by a native host for the test: each row's state, the project choices
// unblocking rows, the summary and the button, the import as one undoable
// action, and the rows the planning would refuse kept out on their own.
import { test, describe, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { adopter } from "../../interface/controleur/etat.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { ONGLETS, REGLAGES } from "../../interface/rendu/panneau.js";
import { verifierLignes } from "../../interface/controleur/importcsv.js";
import { analyserCsv } from "../../interface/noyau/csv.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, laisserRepondre, pageEssai, pontEssai } from "../controleur/essai.js";

/** @type {ReturnType<typeof pageEssai>} */
let page;
beforeEach(() => {
  page = pageEssai();
});
afterEach(() => {
  page.fermer();
  choisirLangue("fr");
});

const ENTETE = "Réf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de";

/**
 * A started controller on two projects, Banc and Banc de test (and an
 * archived one), the native host answering the import with `fichiers`.
 * @param {...any} fichiers `{ nom, contenu }`, null or an Error
 */
async function demarre(...fichiers) {
  const essai = planningEssai({
    projets: { banc: { nom: "Banc" }, bancTest: { nom: "Banc de test" }, vieux: { nom: "Vieux", archive: true } },
    taches: { a: {} },
  });
  const hote = pontEssai();
  hote.pont.importerCsv = async () => {
    const reponse = fichiers.shift() ?? null;
    if (reponse instanceof Error) throw reponse;
    return reponse;
  };
  const c = /** @type {any} */ (await controleurDemarre(hote));
  adopter(c, essai.planning);
  rendre(c);
  c.page.message.textContent = "";
  return { c, ...essai };
}

/**
 * Clicks the first element that names an action, and waits for the host.
 * @param {any} c
 * @param {string} action
 * @param {string} [valeur]
 */
async function cliquer(c, action, valeur) {
  const trouve = [...c.page.document.querySelectorAll(`[data-action="${action}"]`)].find((e) => valeur === undefined || e.getAttribute("data-valeur") === valeur);
  assert.ok(trouve, `aucun élément « ${action} »`);
  trouve.click();
  await laisserRepondre();
}

/**
 * Opens the settings and clicks their import button.
 * @param {any} c
 */
async function importer(c) {
  c.etat.ecran = REGLAGES;
  rendre(c);
  await cliquer(c, "importer-csv");
}

/**
 * @param {any} c
 * @param {string} choix
 * @param {string} valeur
 */
function choisir(c, choix, valeur) {
  const menu = c.page.document.querySelector(`[data-choix="${choix}"]`);
  menu.value = valeur;
  menu.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).Event)("change", { bubbles: true }));
}

/**
 * The import preview on the board, or null.
 * @param {any} c
 */
const importEnCours = (c) => (c.etat.ecranPlateau.type === "import" ? c.etat.ecranPlateau : null);

/** @param {any} c */
const apercu = (c) => {
  const d = c.page.document;
  const bouton = d.querySelector('[data-action="valider-import"]');
  return {
    resume: d.querySelector(".import-resume")?.textContent,
    bouton: bouton?.textContent,
    actif: bouton !== null && !bouton.disabled,
    rangees: [...d.querySelectorAll(".import-table tbody tr")].map((tr) => ({
      classe: tr.className,
      projet: tr.children[2].textContent,
      controle: tr.children[9].textContent,
    })),
  };
};

describe("import preview", () => {
  test("opened from the settings, a file named after a project proposes it, the longest name first", async () => {
    const { c, projets } = await demarre({ nom: "Modèle import - Banc de test.csv", contenu: `${ENTETE}\n1;;Pied;;2;haute;15/04/2026;;\n` });
    await importer(c);
    assert.equal(importEnCours(c)?.choix.defaut, projets.bancTest.id);
    assert.equal(c.page.plateau.querySelector(".grille"), null, "the preview takes the grid's place");
    const vu = apercu(c);
    assert.equal(vu.rangees[0].projet, "Banc de test");
    assert.equal(vu.rangees[0].controle, "✓");
    assert.equal(vu.resume, "1 tâche prête");
    assert.deepEqual([vu.bouton, vu.actif], ["Importer 1 tâche", true]);
    const cellules = [...c.page.document.querySelectorAll(".import-table tbody td")].map((td) => td.textContent);
    assert.deepEqual(cellules.slice(4, 7), ["2 h", "▲ haute", "15/04/2026"]);
  });

  test("opened from another project's card, that project is the default", async () => {
    const { c, projets } = await demarre({ nom: "Modèle import - Banc de test.csv", contenu: `Titre\nPied\n` });
    c.etat.ecran = { type: "carte-projet", id: projets.banc.id };
    rendre(c);
    await cliquer(c, "importer-csv", projets.banc.id);
    assert.equal(importEnCours(c)?.choix.defaut, projets.banc.id);
    assert.equal(c.etat.ecran, ONGLETS, "the settings close");
    assert.match(c.page.document.querySelector('[data-choix="import.defaut"]').closest("label").textContent, /^Projet des tâches :/);
  });

  test("an unknown project name blocks its rows until settled; creating it counts one project", async () => {
    const contenu = `${ENTETE}\n1;Four;Cuve;;;;;;\n2;four;Porte;;;;;;1\n3;FOUR;Joint;;;;;;\n4;Banc;Vis;;;;01/05/2026;;\n`;
    const { c, planning, projets } = await demarre({ nom: "taches.csv", contenu });
    const avant = ecrirePlanning(planning);
    await importer(c);
    let vu = apercu(c);
    assert.deepEqual(
      vu.rangees.map((r) => [r.classe, r.projet]),
      [["en-attente", "Four (à choisir)"], ["en-attente", "four (à choisir)"], ["en-attente", "FOUR (à choisir)"], ["", "Banc"]],
    );
    assert.match(vu.rangees[0].controle, /projet à choisir ci-dessus/);
    assert.equal(vu.resume, "1 tâche prête · 3 en attente d'un projet");
    assert.equal(vu.actif, false);
    assert.ok(c.page.document.querySelector(".import-choix-ligne.a-choisir"), "the name still to be chosen is marked");

    choisir(c, "import.inconnu.0", "creer");
    vu = apercu(c);
    assert.deepEqual(vu.rangees.slice(0, 3).map((r) => r.projet), ["Four (nouveau)", "four (nouveau)", "FOUR (nouveau)"]);
    assert.deepEqual([vu.bouton, vu.actif, vu.resume], ["Importer 4 tâches et créer 1 projet", true, "4 tâches prêtes"]);

    choisir(c, "import.inconnu.0", projets.banc.id);
    assert.deepEqual([apercu(c).bouton, apercu(c).rangees[0].projet], ["Importer 4 tâches", "Banc"]);
    choisir(c, "import.inconnu.0", "creer");

    await cliquer(c, "valider-import");
    assert.equal(importEnCours(c), null);
    assert.equal(c.etat.onglet, "afaire");
    assert.equal(c.page.message.textContent, "4 tâches importées, 1 projet créé : elles sont dans « À planifier » (Ctrl+Z pour tout annuler).");
    assert.equal(c.planning.taches.length, 5);
    const four = c.planning.projets.find((/** @type {any} */ j) => j.nom === "Four");
    const porte = c.planning.taches.find((/** @type {any} */ x) => x.titre === "Porte");
    const cuve = c.planning.taches.find((/** @type {any} */ x) => x.titre === "Cuve");
    assert.equal(porte.projet, four.id);
    assert.deepEqual(porte.dependances, [cuve.id]);
    assert.equal(c.historique.dernierLibelle, "import de 4 tâches");

    c.historique.annuler();
    assert.equal(ecrirePlanning(c.planning), avant, "one undo removes the tasks and the project created");
  });

  test("rows in error are shown and left out; with only such rows nothing can be imported", async () => {
    const { c } = await demarre({ nom: "x.csv", contenu: `${ENTETE}\n1;;;;;;;;\n2;;Vis;;abc;;;;\n` });
    await importer(c);
    const vu = apercu(c);
    assert.deepEqual(vu.rangees.map((r) => r.classe), ["en-erreur", "en-erreur"]);
    assert.match(vu.rangees[0].controle, /^✕ titre vide/);
    assert.equal(vu.resume, "0 tâche prête · 2 lignes en erreur (non importées)");
    assert.equal(vu.actif, false);
    assert.ok(c.page.document.querySelector(".import-resume.pas-pret"));
  });

  test("a title or label the planning refuses is an error of its row, and the other rows import", async () => {
    const contenu = `${ENTETE}\n1;;"Deux\nlignes";;;;;;\n2;;Bon;;;;;"a\u0007b";\n3;Nouveau\u200b;Autre;;;;;;\n4;;Vis;;;;;;1\n`;
    const { c } = await demarre({ nom: "x.csv", contenu });
    await importer(c);
    choisir(c, "import.inconnu.0", "creer");
    const vu = apercu(c);
    assert.deepEqual(vu.rangees.map((r) => r.classe), ["en-erreur", "en-erreur", "en-erreur", ""]);
    assert.match(vu.rangees[0].controle, /^✕ Titre : retour à la ligne ou tabulation interdit/);
    assert.match(vu.rangees[1].controle, /^✕ Étiquettes : caractère de contrôle/);
    assert.match(vu.rangees[2].controle, /^✕ Projet : caractère de contrôle/);
    assert.deepEqual([vu.bouton, vu.actif], ["Importer 1 tâche", true]);
    await cliquer(c, "valider-import");
    assert.deepEqual(c.planning.taches.map((/** @type {any} */ x) => x.titre), ["a", "Vis"]);
    assert.deepEqual(c.planning.taches[1].dependances, [], "the link to a row left out goes with it");
  });

  test("cancelling, Escape, a cancelled dialog, an unreadable file and a file without rows change nothing", async () => {
    const { c, planning } = await demarre(
      { nom: "a.csv", contenu: "Titre\nUn\n" },
      { nom: "a.csv", contenu: "Titre\nUn\n" },
      null,
      new Error("accès refusé"),
      { nom: "b.csv", contenu: "Nom;Age\nx;1\n" },
      { nom: "c.csv", contenu: "Titre\n\n" },
    );
    const avant = ecrirePlanning(planning);
    await importer(c);
    await cliquer(c, "annuler-import");
    assert.equal(importEnCours(c), null);
    await importer(c);
    c.page.document.body.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).KeyboardEvent)("keydown", { key: "Escape", bubbles: true }));
    assert.equal(importEnCours(c), null);
    // The board is the planning's again: this one, with no member yet, has its welcome.
    assert.ok(c.page.plateau.querySelector(".grille, .accueil"));
    const messages = [];
    for (let i = 0; i < 4; i++) {
      c.page.message.textContent = "";
      await importer(c);
      messages.push(c.page.message.textContent);
    }
    assert.deepEqual(messages, [
      "",
      "Lecture impossible : accès refusé",
      "Import impossible : colonne « Titre » introuvable : la première ligne doit contenir les titres des colonnes (modèle Tessel').",
      "Ce fichier ne contient aucune tâche (seulement la ligne des titres).",
    ]);
    assert.equal(importEnCours(c), null);
    assert.equal(ecrirePlanning(c.planning), avant);
  });

  test("an import the history refuses keeps the preview open with the refusal", async () => {
    const { c } = await demarre({ nom: "a.csv", contenu: "Titre\nUn\n" });
    await importer(c);
    const avant = ecrirePlanning(c.planning);
    c.revue = { reunion: { nom: "R" }, planning: c.planning };
    await cliquer(c, "valider-import");
    assert.ok(importEnCours(c) !== null);
    assert.match(c.page.message.textContent, /lecture seule|read-only/i);
    assert.equal(ecrirePlanning(c.planning), avant);
  });
});

describe("verifierLignes", () => {
  test("keeps rows already in error and valid rows as they are", () => {
    const { planning } = planningEssai({});
    const analyse = /** @type {any} */ (analyserCsv(planning, "Titre;Échéance\nUn;01/02/2026\n;\nDeux;99/99/2026\n"));
    const verifiee = verifierLignes(planning, analyse);
    assert.deepEqual(verifiee.lignes, analyse.lignes);
  });
});
