// Printing in the real application, to PDF files: Ctrl+P and the export
// screen's buttons, the print dialog answered as the file dialogs are (a
// path, or "" for a cancel). The PDFs are read back with poppler's tools:
// the header line, the page numbers, every title shown, the column headers
// on every page, no row split across two pages, landscape paper; and a print
// leaves the planning, the display state and the board's drawn rows as they
// were.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { attendre, binaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";
import { genererPlanning } from "../../outils/generateur.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui } from "../../interface/noyau/calendrier.js";

const CTRL = "\uE009";

/** @param {string} texte */
const espaces = (texte) => texte.replace(/\s+/g, " ").trim();

/**
 * A PDF as poppler reads it.
 * @param {string} chemin
 */
function lirePdf(chemin) {
  const infos = execFileSync("pdfinfo", [chemin], { encoding: "utf8" });
  const pages = Number(/Pages:\s+(\d+)/.exec(infos)?.[1]);
  const [largeur, hauteur] = (/Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(infos) ?? []).slice(1).map(Number);
  /** @param {number} n @param {boolean} [miseEnPage] */
  const texte = (n, miseEnPage = false) =>
    execFileSync("pdftotext", [...(miseEnPage ? ["-layout"] : []), "-f", String(n), "-l", String(n), chemin, "-"], { encoding: "utf8" });
  return { pages, largeur, hauteur, texte };
}

/** What the board shows: the planning's name, the period line, every title drawn. */
const MONTRE = `
  return {
    nom: c.planning.nom,
    periode: document.getElementById("periode").textContent,
    titres: [...document.querySelectorAll("#plateau .postit-titre")].map((e) => e.textContent),
  };`;

/** The display state, the planning's text, and the board's drawn and waiting rows. */
const TEMOIN = `
  const { ecrirePlanning } = await module("noyau/validation.js");
  const plateau = c.page.plateau;
  return {
    etat: JSON.stringify(c.etat, (cle, v) => (v instanceof Set ? [...v] : v)),
    planning: ecrirePlanning(c.planning),
    enAttente: plateau.querySelectorAll(".grille > .ligne-attente").length,
    dessinees: plateau.querySelectorAll(".grille > .ligne-tete + .bande, .grille > .ligne-tete + .case").length,
    defilement: plateau.scrollTop,
  };`;

/** Every row of the Team view's week: each person's name and the titles of her post-its. */
const LIGNES = `
  const { contexte } = await module("controleur/affichage.js");
  const { rendreGrille } = await module("rendu/grille.js");
  const grille = rendreGrille({ ...contexte(c), lignesVisibles: undefined });
  const lignes = [];
  for (const e of grille.children) {
    if (e.classList.contains("ligne-tete")) lignes.push({ nom: e.querySelector(".ligne-nom").textContent, titres: [] });
    else if (lignes.length > 0) lignes.at(-1).titres.push(...[...e.querySelectorAll(".postit-titre")].map((t) => t.textContent));
  }
  return lignes;`;

describe("impression", () => {
  /** @type {any} */
  let session;
  before(async () => {
    session = await ouvrirSession();
    await pagePrete(session);
  });
  after(() => session?.fermer());

  /** @param {string} chemin */
  const ouvrir = async (chemin) => {
    await mettreEnFile(session, chemin);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  };
  /** @param {string} nom */
  const demonstration = (nom) => {
    const fichier = readdirSync(dirname(binaire())).find((n) => n.startsWith(nom) && n.endsWith(".tessel"));
    assert.ok(fichier, `${nom} beside the program`);
    return join(dirname(binaire()), fichier);
  };
  /** @param {string} css the one element it matches is clicked */
  const cliquer = async (css) =>
    assert.equal(await session.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css), 1, css);
  const message = () => session.executer("return document.getElementById('message').textContent;");
  const ctrlP = () =>
    session.actions([
      {
        type: "key",
        id: "clavier",
        actions: [
          { type: "keyDown", value: CTRL },
          { type: "keyDown", value: "p" },
          { type: "keyUp", value: "p" },
          { type: "keyUp", value: CTRL },
        ],
      },
    ]);
  /**
   * Prints with `lancer`, the dialog answered with `chemin`, and waits for the
   * PDF and for the print document to be gone.
   * @param {string} chemin
   * @param {() => Promise<unknown>} lancer
   */
  const imprimer = async (chemin, lancer = ctrlP) => {
    await mettreEnFile(session, chemin);
    await lancer();
    await attendre(() => existsSync(chemin), `${chemin} écrit`, 60000);
    await attendre(async () => (await session.executer("return document.querySelector('.impression') === null;")) === true, "impression finie");
    return lirePdf(chemin);
  };

  test("la semaine de l'équipe de démonstration par Ctrl+P : une page A4 paysage, l'en-tête, le numéro, chaque titre montré", async () => {
    await ouvrir(demonstration("demonstration-atelier"));
    const montre = await dansLaPage(session, MONTRE);
    assert.ok(montre.titres.length >= 5, montre.titres.join(", "));
    const avant = await dansLaPage(session, TEMOIN);
    const pdf = await imprimer(join(session.dossier, "semaine.pdf"));
    assert.equal(pdf.pages, 1);
    assert.deepEqual([Math.round(pdf.largeur), Math.round(pdf.hauteur)], [842, 595], "A4 in landscape");
    const texte = pdf.texte(1);
    const entete = texte.split("\n", 1)[0];
    assert.match(entete, new RegExp(`^${montre.nom} · Équipe · ${montre.periode} · imprimé le \\S+ \\d+ \\S+ \\d{4}$`));
    const suite = espaces(texte);
    for (const titre of montre.titres) assert.ok(suite.includes(espaces(titre)), titre);
    assert.ok(suite.endsWith("page 1 / 1"), suite.slice(-40));
    // Neither the top bar, the filter line nor the side panel.
    for (const absent of ["Présentation", "Exporter", "alertes", "Rechercher", "Nouvelle tâche"]) assert.ok(!suite.includes(absent), absent);
    assert.equal(await message(), "PDF enregistré : « semaine.pdf ».");
    assert.deepEqual(await dansLaPage(session, TEMOIN), avant);
  });

  test("le Kanban et le tableau de bord, choisis dans la barre", async () => {
    await cliquer('.barre [data-action="vue"][data-valeur="kanban"]');
    const kanban = await dansLaPage(session, MONTRE);
    let texte = espaces((await imprimer(join(session.dossier, "kanban.pdf"))).texte(1));
    assert.ok(texte.startsWith(`${kanban.nom} · Kanban · Tâches ouvertes et faites récemment · imprimé le`), texte.slice(0, 120));
    for (const colonne of ["À faire", "En cours", "Bloqué", "Fait"]) assert.ok(texte.includes(colonne), colonne);
    for (const titre of kanban.titres) assert.ok(texte.includes(espaces(titre)), titre);

    await cliquer("#bouton-tableau");
    const noms = await dansLaPage(session, "return c.planning.personnes.filter((p) => !p.archivee).map((p) => p.nom);");
    const tableau = await imprimer(join(session.dossier, "tableau.pdf"));
    assert.equal(tableau.pages, 1);
    texte = espaces(tableau.texte(1));
    assert.ok(texte.includes(" · Tableau de bord · "), texte.slice(0, 120));
    for (const attendu of ["Tâches ouvertes", "Charge par personne", "Avancement par projet", "Tâches en retard", ...noms, "page 1 / 1"]) {
      assert.ok(texte.includes(attendu), attendu);
    }
    assert.ok(!texte.includes("Revenir au planning"), "no control on paper");
    await cliquer("#bouton-tableau");
    await cliquer('.barre [data-action="vue"][data-valeur="equipe"]');
  });

  test("en thème sombre, le papier garde la palette claire", async () => {
    await dansLaPage(session, "(await module('controleur/theme.js')).choisirTheme(c, 'sombre');");
    assert.equal(await session.executer("return getComputedStyle(document.body).colorScheme;"), "dark");
    const chemin = join(session.dossier, "sombre.pdf");
    await imprimer(chemin);
    // The first page in grey levels: a dark board would bring the mean far down.
    const pgm = execFileSync("pdftoppm", ["-gray", "-r", "20", "-f", "1", "-l", "1", chemin]);
    const [, largeur, hauteur] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.subarray(0, 30).toString("latin1")) ?? [];
    const pixels = pgm.subarray(pgm.length - Number(largeur) * Number(hauteur));
    const moyenne = pixels.reduce((somme, p) => somme + p, 0) / pixels.length;
    assert.ok(moyenne > 200, `mean grey level ${moyenne.toFixed(0)}`);
    await dansLaPage(session, "(await module('controleur/theme.js')).choisirTheme(c, 'clair');");
  });

  test("« Exporter en PDF… » de l'écran d'export : le dialogue d'enregistrement, sans dialogue d'impression, avec son nom proposé", async () => {
    // The page's own call to the host is watched; the host's cleaning of the name is the native tests'.
    await dansLaPage(session, `
      const pont = c.pont;
      window.nomsProposes = [];
      c.pont = { ...pont, preparerPdf: (nom, langue) => (window.nomsProposes.push([nom, langue]), pont.preparerPdf(nom, langue)) };`);
    const { nom, periode } = await dansLaPage(session, MONTRE);
    await cliquer("#exporter");
    const chemin = join(session.dossier, "export.pdf");
    const pdf = await imprimer(chemin, () => cliquer('#panneau [data-action="exporter-pdf"]'));
    assert.deepEqual(await session.executer("return window.nomsProposes;"), [[`${nom} — ${periode}`, "fr"]]);
    assert.equal((await readFile(chemin)).subarray(0, 5).toString(), "%PDF-");
    assert.ok(espaces(pdf.texte(1)).startsWith(`${nom} · Équipe · ${periode}`));
    await attendre(async () => (await message()) === "PDF enregistré : « export.pdf ».", "message de l'export");
    await dansLaPage(session, "c.pont = (await module('stockage.js')); c.etat.ecran = { type: 'onglets' }; (await module('controleur/affichage.js')).rendre(c);");
  });

  test("une impression annulée n'écrit rien et ne dit rien", async () => {
    const avant = readdirSync(session.dossier);
    await session.executer("document.getElementById('message').textContent = '';");
    for (const versPdf of [false, true]) {
      await mettreEnFile(session, "");
      await dansLaPage(session, "await (await module('controleur/impression.js')).imprimer(c, args[0]);", versPdf);
    }
    assert.deepEqual(readdirSync(session.dossier), avant);
    assert.equal(await message(), "");
    assert.equal(await session.executer("return document.querySelector('.impression');"), null);
  });

  test("en anglais : l'en-tête, la vue et le numéro de page dans la langue de l'interface", async () => {
    await ouvrir(demonstration("demonstration-studio"));
    await dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, 'en', false);");
    const montre = await dansLaPage(session, MONTRE);
    const pdf = await imprimer(join(session.dossier, "week.pdf"));
    assert.ok(pdf.largeur > pdf.hauteur, "landscape");
    const texte = espaces(pdf.texte(1));
    assert.ok(texte.startsWith(`${montre.nom} · Team · ${montre.periode} · printed on `), texte.slice(0, 120));
    for (const titre of montre.titres) assert.ok(texte.includes(espaces(titre)), titre);
    assert.ok(texte.endsWith("page 1 / 1"));
    assert.equal(await message(), "PDF saved: “week.pdf”.");
    await dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, 'fr', false);");
  });

  test("la semaine des 50 personnes du plus grand planning : plusieurs pages, chacune son en-tête, ses colonnes et son numéro, aucune ligne coupée", async () => {
    const chemin = join(session.dossier, "Grande équipe.tessel");
    await writeFile(chemin, ecrirePlanning(genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: aujourdhui() })));
    await ouvrir(chemin);
    const lignes = await dansLaPage(session, LIGNES);
    const jours = await dansLaPage(session, "return [...document.querySelectorAll('#plateau .entete .entete-titre')].map((e) => e.textContent);");
    const actives = await dansLaPage(session, "return c.planning.personnes.filter((p) => !p.archivee).length;");
    assert.ok(actives > 40);
    assert.equal(lignes.length, actives);
    assert.equal(jours.length, 7);
    const avant = await dansLaPage(session, TEMOIN);
    assert.ok(avant.enAttente > 0, "the board draws only the rows in view");

    const pdf = await imprimer(join(session.dossier, "grande équipe.pdf"));
    assert.ok(pdf.pages > 1, `${pdf.pages} pages`);
    const pages = Array.from({ length: pdf.pages }, (_, i) => pdf.texte(i + 1, true));
    pages.forEach((texte, i) => {
      const suite = espaces(texte);
      assert.ok(suite.startsWith("Planning généré 2026 · Équipe · "), `page ${i + 1}: ${suite.slice(0, 80)}`);
      assert.ok(suite.endsWith(`page ${i + 1} / ${pdf.pages}`), `page ${i + 1}: ${suite.slice(-40)}`);
      for (const jour of jours) assert.ok(suite.includes(jour), `page ${i + 1}: ${jour}`);
    });
    for (const { nom, titres } of lignes) {
      const ou = pages.flatMap((texte, i) => (espaces(texte).includes(nom) ? [i] : []));
      assert.equal(ou.length, 1, `${nom} on pages ${ou.map((i) => i + 1).join(", ")}`);
      // Each title ends with the task's own number: all on its person's page.
      const page = espaces(pages[ou[0]]);
      for (const titre of titres) assert.match(page, new RegExp(`(^| )${titre.split(" ").at(-1)}( |$)`), `${nom}: ${titre}`);
    }
    assert.deepEqual(await dansLaPage(session, TEMOIN), avant);
  });
});
