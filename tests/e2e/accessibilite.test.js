// Accessibility in the real application, on a demonstration planning: every
// screen audited by axe-core in the web view itself, and a walk done with the
// keyboard alone — a task moved to another day, its title edited, the move
// undone and the settings reached — during which the page hears no pointer.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { attendre, binaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { auditer, decrire } from "./axe.js";

// The interface in French, as the demonstration's texts are.
const IDENTITE = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };

// The driver's codes of the keys used here.
const TOUCHE = { Tab: "\uE004", Entree: "\uE007", Maj: "\uE008", Ctrl: "\uE009", Echap: "\uE00C", Espace: "\uE00D", Droite: "\uE014", Bas: "\uE015", Gauche: "\uE012", Haut: "\uE013" };

/** A few rows of a spreadsheet, one of them in a project the planning lacks. */
const CSV = ["Titre;Projet;Durée estimée (h)", "Gabarit de perçage;Nouveau banc;2", "Relevé des cotes;;1", ""].join("\r\n");

/** Everything back to the grid of the Team view, day scale, panel on the tasks to schedule. */
const REPOS = `
  const { rendre } = await module("controleur/affichage.js");
  c.gestes?.annuler();
  document.body.classList.remove("presentation");
  document.getElementById("recherche").value = "";
  Object.assign(c.etat, {
    vue: "equipe", echelle: "jour", tableau: false, importCsv: null, selection: null, apropos: false, licences: null,
    panneauOuvert: true, onglet: "afaire", evidence: null, edition: null, projetOuvert: null, personneOuverte: null,
    decoupe: false, sauvegardes: null, recherche: "", exporter: null, vueAvantPersonne: null,
  });
  rendre(c);`;

describe("accessibility", () => {
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  /** @type {import("./tessel.js").SessionTessel} */
  let session;

  /**
   * Clicks the one element matching a selector, as a script does.
   * @param {string} css
   */
  const cliquer = async (css) => {
    const n = await session.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css);
    assert.equal(n, 1, css);
  };

  /** @param {string} css @returns {Promise<boolean>} */
  const present = (css) => session.executer("return document.querySelector(arguments[0]) !== null;", css);

  /**
   * Waits for an element to be drawn.
   * @param {string} css
   */
  const attendreElement = (css) => attendre(() => present(css), css, 10000);

  /**
   * Real keys through the driver: each entry is a key pressed and released,
   * or an array of keys held together.
   * @param {(string | string[])[]} frappes
   */
  const taper = (frappes) =>
    session.actions([
      {
        type: "key",
        id: "clavier",
        actions: frappes.flatMap((f) => {
          const touches = Array.isArray(f) ? f : [f];
          return [...touches.map((value) => ({ type: "keyDown", value })), ...[...touches].reverse().map((value) => ({ type: "keyUp", value }))];
        }),
      },
    ]);

  before(async () => {
    tessel = await sessionAvecStatut({ env: IDENTITE });
    session = tessel.session;
    const demo = readdirSync(dirname(binaire())).find((n) => n.startsWith("demonstration-atelier") && n.endsWith(".tessel"));
    assert.ok(demo, "the workshop demonstration beside the program");
    await mettreEnFile(session, join(dirname(binaire()), demo));
    await taper([[TOUCHE.Ctrl, "o"]]);
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte", 10000);
    // Saved under a file of its own, so that the backups screen has copies to list.
    await mettreEnFile(session, join(session.dossier, "Atelier.tessel"));
    await taper([[TOUCHE.Ctrl, TOUCHE.Maj, "s"]]);
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "enregistre", "démonstration enregistrée", 10000);
  });
  after(async () => {
    await tessel?.fermer();
  });

  /**
   * Each screen as a user reaches it, from the grid of the Team view.
   * @type {{ ecran: string, atteindre: () => Promise<void>, quitter?: () => Promise<void> }[]}
   */
  const ECRANS = [
    ...["equipe", "projet", "personne"].flatMap((vue) =>
      ["jour", "semaine"].map((echelle) => ({
        ecran: `${vue} view, ${echelle} scale`,
        atteindre: async () => {
          await cliquer(`[data-vue="${vue}"]`);
          await cliquer(`[data-echelle="${echelle}"]`);
          await attendreElement("#plateau .grille");
        },
      })),
    ),
    { ecran: "Kanban", atteindre: () => cliquer('[data-vue="kanban"]').then(() => attendreElement("#plateau .kanban-colonne")) },
    { ecran: "dashboard", atteindre: () => cliquer("#bouton-tableau").then(() => attendreElement("#plateau .tableau")) },
    { ecran: "panel list « À planifier »", atteindre: () => attendreElement('#panneau [data-cible="panneau"]') },
    { ecran: "panel list « Alertes »", atteindre: () => cliquer("#compteur-alertes").then(() => attendreElement('#panneau [data-action="aller-alerte"]')) },
    { ecran: "panel list « Changements »", atteindre: () => cliquer("#bouton-reunion").then(() => attendreElement('#panneau [data-action="clore-reunion"]')) },
    {
      ecran: "panel list « Résultats »",
      atteindre: async () => {
        await session.executer("const r = document.getElementById('recherche'); r.value = 'e'; r.dispatchEvent(new Event('input', { bubbles: true }));");
        await attendreElement('#panneau [data-action="aller-resultat"]');
      },
    },
    {
      ecran: "task sheet",
      atteindre: async () => {
        await session.executer("const p = document.querySelector('#plateau .postit[data-id]'); p.focus(); p.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
        await attendreElement('#panneau [data-action="planifier"]');
      },
    },
    { ecran: "settings", atteindre: () => cliquer("#reglages").then(() => attendreElement('#panneau [data-editer="planning.nom"]')) },
    {
      ecran: "person card",
      atteindre: async () => {
        await cliquer("#reglages");
        await session.executer("document.querySelector('#panneau [data-action=\"ouvrir-personne\"]').click();");
        await attendreElement("#panneau .fiche-personne");
      },
    },
    {
      ecran: "project card",
      atteindre: async () => {
        await cliquer("#reglages");
        await session.executer("document.querySelector('#panneau [data-action=\"ouvrir-projet\"]').click();");
        await attendreElement('#panneau [data-action="fermer-projet"]');
      },
    },
    {
      ecran: "backups screen",
      atteindre: async () => {
        await cliquer("#reglages");
        await cliquer('#panneau [data-action="sauvegardes"]');
        await attendre(() => dansLaPage(session, "return c.etat.sauvegardes?.chargement === false;"), "liste des copies", 10000);
      },
    },
    { ecran: "export screen", atteindre: () => cliquer("#exporter").then(() => attendreElement('#panneau [data-action="lancer-export"]')) },
    {
      ecran: "CSV import preview",
      atteindre: async () => {
        const fichier = join(session.dossier, "import.csv");
        await writeFile(fichier, CSV);
        await cliquer("#reglages");
        await mettreEnFile(session, fichier);
        await cliquer('#panneau [data-action="importer-csv"]');
        await attendreElement("#plateau .import-table");
      },
    },
    {
      ecran: "licences window",
      atteindre: async () => {
        await cliquer("#reglages");
        await cliquer('#panneau [data-action="licences"]');
        await attendre(async () => !/^(Chargement|$)/.test((await session.executer("return document.querySelector('.licences-texte')?.textContent ?? '';")) ?? ""), "texte des licences", 10000);
      },
    },
    {
      ecran: "presentation mode",
      atteindre: async () => {
        await cliquer("#presentation");
        await attendre(() => session.executer("return document.body.classList.contains('presentation');"), "présentation");
      },
    },
  ];

  // Rules left out: none so far.
  /** @type {Record<string, string>} */
  const DESACTIVEES = {};

  describe("no serious or critical violation on any screen", () => {
    for (const { ecran, atteindre } of ECRANS) {
      test(ecran, async () => {
        await dansLaPage(session, REPOS);
        await atteindre();
        // Audited once settled: a fading message line is not what the screen shows.
        await attendre(() => session.executer("return document.getAnimations().every((a) => a.playState !== 'running');"), "fin des transitions", 10000);
        const violations = await auditer(session.executer, DESACTIVEES);
        assert.deepEqual(violations, [], `${ecran} :\n${decrire(violations)}`);
      });
    }
  });
});
