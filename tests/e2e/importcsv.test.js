// The CSV import and the meetings in the real application: CSV files saved
// by a real spreadsheet (LibreOffice Calc, run headless at test time) — ";"
// in Windows-1252, and "," in UTF-8 with every text quoted and a cell across
// two lines — brought in through the scripted file dialog, their preview
// seen and settled, imported, and the whole import undone with Ctrl+Z; then
// a meeting closed, a task deleted and the meeting reviewed as it was.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, readFileSync, writeFileSync, mkdirSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui } from "../../interface/noyau/calendrier.js";

/** The table typed into the spreadsheet: a description across two lines, accents and « ». */
const SOURCE = [
  "Réf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de",
  '1;;Étagère à souder;"Deux\nlignes";2,5;Haute;15/04/2026;atelier, soudure;',
  "2;Four;Cuve;;4;Basse;;;1",
  "3;Four;Porte « vitrée »;;;Moyenne;30/04/2026;;",
  "",
].join("\n");

// Every column read as text, so that the spreadsheet keeps the cells as typed.
const LECTURE = "Text - txt - csv (StarCalc):59,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2/8/2/9/2";

/**
 * Saves the source table as the spreadsheet does, with the given export options.
 * @param {string} dossier
 * @param {string} nom the file's name
 * @param {string} options separator, quote, character set and flags of Calc's CSV filter
 * @returns {string} the file's path
 */
function enregistrerParTableur(dossier, nom, options) {
  const travail = join(dossier, `tableur-${options.replace(/\W/g, "")}`);
  mkdirSync(travail);
  const source = join(travail, "source.csv");
  writeFileSync(source, SOURCE);
  const sortie = spawnSync(
    "soffice",
    ["--headless", `--infilter=${LECTURE}`, "--convert-to", `csv:Text - txt - csv (StarCalc):${options}`, "--outdir", join(travail, "sortie"), source],
    { encoding: "utf8", env: { ...process.env, HOME: travail } },
  );
  assert.equal(sortie.status, 0, sortie.stderr);
  const chemin = join(dossier, nom);
  copyFileSync(join(travail, "sortie", "source.csv"), chemin);
  return chemin;
}

describe("CSV import from a spreadsheet, and meetings", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  /** @type {import("./tessel.js").SessionTessel} */
  let session;
  let chemin = "";
  let original = "";
  /** @type {Record<string, any>} */
  let projets;

  /** @returns {any} the planning as the file holds it */
  const surDisque = () => JSON.parse(readFileSync(chemin, "utf8"));

  /** @param {string} css */
  const cliquer = async (css) => {
    const n = await session.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css);
    assert.equal(n, 1, css);
  };

  /** @param {string} css @returns {Promise<string[]>} */
  const textes = (css) => session.executer("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent);", css);

  /** @param {string} css @returns {Promise<string | null>} */
  const texte = (css) => session.executer("return document.querySelector(arguments[0])?.textContent ?? null;", css);

  /**
   * @param {string} nom
   * @param {string} valeur
   */
  const choisir = (nom, valeur) =>
    session.executer(
      "const m = document.querySelector(`[data-choix=\"${arguments[0]}\"]`); m.value = arguments[1]; m.dispatchEvent(new Event('change', { bubbles: true }));",
      nom,
      valeur,
    );

  /** Ctrl+Z on the real keyboard. */
  const ctrlZ = () =>
    session.actions([
      {
        type: "key",
        id: "clavier",
        actions: [
          { type: "keyDown", value: "\uE009" },
          { type: "keyDown", value: "z" },
          { type: "keyUp", value: "z" },
          { type: "keyUp", value: "\uE009" },
        ],
      },
    ]);

  /**
   * Opens the settings, answers the file dialog with `fichier` and clicks the import button.
   * @param {string} fichier
   */
  const importerDepuisReglages = async (fichier) => {
    await dansLaPage(
      session,
      `const { rendre } = await module("controleur/affichage.js");
       Object.assign(c.etat, { ecran: { type: "reglages" } });
       rendre(c);`,
    );
    await mettreEnFile(session, fichier);
    await cliquer('#panneau [data-action="importer-csv"]');
    await attendre(async () => (await texte("#plateau .import-csv h2")) === "Importer des tâches", "aperçu de l'import");
  };

  /** @returns {Promise<string[][]>} each row's title and check */
  const rangees = () =>
    session.executer("return [...document.querySelectorAll('#plateau .import-table tbody tr')].map((tr) => [tr.className, tr.children[2].textContent, tr.children[3].textContent, tr.children[9].textContent]);");

  before(async () => {
    maison = await dossierTemporaire();
    chemin = join(maison.dossier, "Atelier.tessel");
    const essai = planningEssai({
      nom: "Atelier",
      personnes: { alice: { nom: "Alice Martin" } },
      projets: { banc: { nom: "Banc" }, bancTest: { nom: "Banc de test" } },
      taches: { a: { titre: "Pied", qui: "alice", jour: aujourdhui() } },
    });
    projets = essai.projets;
    original = ecrirePlanning(essai.planning);
    await writeFile(chemin, original);
    tessel = await sessionAvecStatut({ maison });
    session = tessel.session;
    await mettreEnFile(session, chemin);
    await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "enregistre", "planning ouvert");
  });
  after(async () => {
    await tessel?.fermer();
    await maison?.effacer();
  });

  test('";" in Windows-1252: previewed, the unknown project settled, imported, then undone whole with Ctrl+Z', async () => {
    const fichier = enregistrerParTableur(maison.dossier, "Modèle import - Banc de test.csv", "59,34,1252");
    assert.ok(readFileSync(fichier).includes(Buffer.from("\xc9tag\xe8re", "latin1")), "the spreadsheet wrote Windows-1252");
    await importerDepuisReglages(fichier);
    assert.equal(await texte("#plateau .import-entete .discret"), "« Modèle import - Banc de test.csv » · 3 lignes");
    assert.deepEqual(await rangees(), [
      ["", "Banc de test", "Étagère à souderDeux\nlignes", "✓"],
      ["en-attente", "Four (à choisir)", "Cuve", "! pas d'échéance (à compléter dans la fiche)projet à choisir ci-dessus"],
      ["en-attente", "Four (à choisir)", "Porte « vitrée »", "projet à choisir ci-dessus"],
    ]);
    assert.equal(await texte("#plateau .import-resume"), "1 tâche prête · 2 en attente d'un projet");
    assert.equal(await session.executer("return document.querySelector('[data-action=\"valider-import\"]').disabled;"), true);

    await choisir("import.inconnu.0", "creer");
    assert.equal(await texte('#plateau [data-action="valider-import"]'), "Importer 3 tâches et créer 1 projet");
    await cliquer('#plateau [data-action="valider-import"]');
    assert.equal(await texte("#message"), "3 tâches importées, 1 projet créé : elles sont dans « À planifier » (Ctrl+Z pour tout annuler).");
    assert.ok(await session.executer("return document.querySelector('#plateau .grille') !== null;"), "the grid is back");
    await attendre(() => surDisque().taches.length === 4, "import enregistré", 5000);
    const disque = surDisque();
    const four = disque.projets.find((/** @type {any} */ j) => j.nom === "Four");
    const [etagere, cuve, porte] = disque.taches.slice(1);
    assert.deepEqual(
      [etagere.titre, etagere.projet, etagere.description, etagere.duree_h, etagere.priorite, etagere.echeance, etagere.etiquettes],
      ["Étagère à souder", projets.bancTest.id, "Deux\nlignes", 2.5, "haute", "2026-04-15", ["atelier", "soudure"]],
    );
    assert.deepEqual([cuve.projet, cuve.dependances, porte.titre, porte.projet], [four.id, [etagere.id], "Porte « vitrée »", four.id]);

    await session.executer("document.activeElement?.blur();");
    await ctrlZ();
    await attendre(() => readFileSync(chemin, "utf8") === original, "import entier annulé sur le disque", 5000);
  });

  test('"," in UTF-8 with every text quoted and a cell across lines: imported into the default project', async () => {
    const fichier = enregistrerParTableur(maison.dossier, "export.csv", "44,34,76,1,,0,true");
    assert.match(readFileSync(fichier, "utf8"), /^"Réf","Projet","Titre"/);
    await importerDepuisReglages(fichier);
    await choisir("import.defaut", projets.banc.id);
    await choisir("import.inconnu.0", projets.bancTest.id);
    assert.deepEqual((await rangees()).map((r) => r.slice(0, 2)), [["", "Banc"], ["", "Banc de test"], ["", "Banc de test"]]);
    await cliquer('#plateau [data-action="valider-import"]');
    assert.equal(await texte("#message"), "3 tâches importées : elles sont dans « À planifier » (Ctrl+Z pour tout annuler).");
    await attendre(() => surDisque().taches.length === 4, "import enregistré", 5000);
    assert.deepEqual(surDisque().taches.slice(1).map((/** @type {any} */ x) => [x.titre, x.projet, x.description]), [
      ["Étagère à souder", projets.banc.id, "Deux\nlignes"],
      ["Cuve", projets.bancTest.id, ""],
      ["Porte « vitrée »", projets.bancTest.id, ""],
    ]);
  });

  test("a meeting closed, a task deleted since, and the meeting reviewed as it was, read-only", async () => {
    await dansLaPage(
      session,
      `const { rendre } = await module("controleur/affichage.js");
       Object.assign(c.etat, { ecran: { type: "onglets" }, panneauOuvert: true, onglet: "changements" });
       rendre(c);`,
    );
    await cliquer('#panneau [data-action="clore-reunion"]');
    assert.match((await texte("#message")) ?? "", /^« Réunion du \d+ [^»]+ » enregistrée : 4 tâches photographiées\./);
    await attendre(() => surDisque().reunions.length === 1, "réunion enregistrée", 5000);
    const reunion = surDisque().reunions[0];
    assert.equal(reunion.taches.length, 4);

    const pied = surDisque().taches[0];
    await dansLaPage(session, `const { rendre } = await module("controleur/affichage.js"); c.etat.ecran = { type: "fiche", id: args[0], decoupe: false }; rendre(c);`, pied.id);
    await cliquer('#panneau [data-action="supprimer"]');
    assert.equal(await texte("#message"), "« Pied » est supprimée (Ctrl+Z pour annuler).");
    await attendre(() => surDisque().taches.length === 3, "tâche supprimée", 5000);

    await dansLaPage(session, `const { rendre } = await module("controleur/affichage.js"); c.etat.onglet = "changements"; rendre(c);`);
    await cliquer(`#panneau [data-action="revoir-reunion"][data-valeur="${reunion.id}"]`);
    assert.equal(await dansLaPage(session, "return c.revue?.reunion.nom ?? null;"), reunion.nom);
    assert.ok((await textes("#plateau .postit")).some((t) => t.includes("Pied")), "the deleted task shows in the review");
    await cliquer('#panneau [data-action="revenir-planning"]');
    assert.equal(await texte("#message"), `Retour au planning actuel (après « ${reunion.nom} »).`);
    assert.equal(await dansLaPage(session, "return c.revue;"), null);
  });
});
