// Tessel' as a desktop document application, in the real program: the
// window's title follows the planning and its save state; the desktop's
// recent files name each planning opened, and the settings screen opens one
// of them in one click; the window's size comes back at the next start; a
// file dropped from another program opens (a planning) or goes to the import
// preview (a CSV file), as a CSV file given on the command line does; the
// shortcuts window lists every key of the keyboard's tables, in both
// languages.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { chmod, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, deposer, fenetresAffichees, mettreEnFile, pagePrete, redimensionner } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";

/** @param {string} nom */
const texte = (nom) => JSON.stringify(planningEssai({ nom, projets: { banc: { nom: "Banc" } } }).planning);

/**
 * A session on a home of the test's with the plannings written in it,
 * the program started on `args` (with --automation).
 * @param {import("./webdriver.js").Maison} maison
 * @param {string[]} [args]
 */
async function session(maison, args = []) {
  const s = await ouvrirSession({ maison, args: ["--automation", ...args] });
  try {
    await pagePrete(s);
  } catch (erreur) {
    await s.fermer();
    throw erreur;
  }
  return s;
}

/**
 * The one window of the session's program, as the window system sees it.
 * @param {Awaited<ReturnType<typeof ouvrirSession>>} s
 */
function fenetre(s) {
  const fenetres = fenetresAffichees(s.processus());
  assert.equal(fenetres.length, 1, JSON.stringify(fenetres));
  return fenetres[0];
}

/**
 * Waits until the page's controller gives `attendu` for `expression`.
 * @param {Awaited<ReturnType<typeof ouvrirSession>>} s
 * @param {string} expression
 * @param {any} attendu
 */
const attendreDansLaPage = (s, expression, attendu) =>
  attendre(async () => JSON.stringify(await dansLaPage(s, `return ${expression};`)) === JSON.stringify(attendu), `${expression} = ${JSON.stringify(attendu)}`);

describe("le programme comme application de bureau", () => {
  test("le titre de la fenêtre est le nom du planning, marqué tant qu'une modification attend son enregistrement", async () => {
    const maison = await dossierTemporaire();
    const equipe = join(maison.dossier, "Équipe.tessel");
    await writeFile(equipe, texte("Équipe"));
    const s = await session(maison, [equipe]);
    try {
      const titre = () => fenetre(s).titre;
      await attendre(() => titre() === "Équipe — Tessel'", "titre du planning ouvert");
      // Made read-only: the save is refused and the change waits.
      await chmod(equipe, 0o444);
      const statut = await dansLaPage(
        s,
        `c.historique.executer("Renommer", historique.renommerPlanning("Équipe Sud"));
        await enregistrement.enregistrerMaintenant(c);
        return c.fichier.statut;`,
      );
      assert.equal(statut, "erreur");
      await attendre(() => titre() === "• Équipe Sud — Tessel'", "titre marqué");
      await chmod(equipe, 0o644);
      assert.equal(await dansLaPage(s, "await enregistrement.enregistrerMaintenant(c); return c.fichier.statut;"), "enregistre");
      await attendre(() => titre() === "Équipe Sud — Tessel'", "marque ôtée une fois enregistré");
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });

  test("chaque planning ouvert est noté parmi les fichiers récents du bureau, et l'écran des réglages en rouvre un d'un clic", async () => {
    const maison = await dossierTemporaire();
    const equipe = join(maison.dossier, "Équipe du lundi.tessel");
    const atelier = join(maison.dossier, "Atelier.tessel");
    await writeFile(equipe, texte("Équipe"));
    await writeFile(atelier, texte("Atelier"));
    const s = await session(maison, [equipe]);
    try {
      // GTK's store of recent files, as the desktop reads it.
      const store = join(maison.dossier, ".local", "share", "recently-used.xbel");
      const notes = () => {
        if (!existsSync(store)) return [];
        const xbel = readFileSync(store, "utf8");
        return [...xbel.matchAll(/<bookmark href="([^"]+)"[\s\S]*?<\/bookmark>/g)].map((m) => ({
          chemin: fileURLToPath(m[1]),
          type: /<mime:mime-type type="([^"]+)"/.exec(m[0])?.[1],
          application: /<bookmark:application name="([^"]+)"/.exec(m[0])?.[1],
        }));
      };
      await attendre(() => notes().some((n) => n.chemin === equipe), "planning noté parmi les récents");
      assert.deepEqual(notes(), [{ chemin: equipe, type: "application/x-tessel", application: "Tessel" }]);

      await mettreEnFile(s, atelier);
      await s.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
      await attendreDansLaPage(s, "c.fichier.nom", "Atelier.tessel");
      await attendre(() => notes().length === 2, "le second noté aussi");

      await s.executer("document.getElementById('reglages').click();");
      await attendre(
        async () => (await s.executer("return [...document.querySelectorAll('#panneau [data-action=\"ouvrir-recent\"]')].map((b) => b.dataset.valeur);")).join() === equipe,
        "le premier offert parmi les récents, sans celui qui est ouvert",
      );
      await s.executer("document.querySelector('#panneau [data-action=\"ouvrir-recent\"]').click();");
      await attendreDansLaPage(s, "c.fichier.nom", "Équipe du lundi.tessel");
      assert.ok(existsSync(`${equipe}.verrou`), "ouvert comme par « Ouvrir… » : son verrou pris");
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });

  test("la taille de la fenêtre revient au démarrage suivant, et son état maximisé", async () => {
    const maison = await dossierTemporaire();
    try {
      const premiere = await session(maison);
      try {
        assert.deepEqual([fenetre(premiere).largeur, fenetre(premiere).hauteur], [1280, 800], "la taille d'un premier démarrage");
        redimensionner(fenetre(premiere).pid, 1040, 660);
        await attendre(() => fenetre(premiere).largeur === 1040 && fenetre(premiere).hauteur === 660, "fenêtre redimensionnée");
      } finally {
        await premiere.fermer();
      }
      const memoire = join(maison.env.XDG_CONFIG_HOME ?? "", "fr.velmora.tessel", "fenetre.json");
      assert.deepEqual(JSON.parse(readFileSync(memoire, "utf8")), { largeur: 1040, hauteur: 660, maximisee: false });
      const seconde = await session(maison);
      try {
        const { largeur, hauteur, maximisee } = fenetre(seconde);
        assert.deepEqual({ largeur, hauteur, maximisee }, { largeur: 1040, hauteur: 660, maximisee: false });
      } finally {
        await seconde.fermer();
      }
      // No window manager runs to maximise a window: the state a user left
      // is written as the program writes it, and the next window asks for it.
      await writeFile(memoire, JSON.stringify({ largeur: 1100, hauteur: 700, maximisee: true }));
      const troisieme = await session(maison);
      try {
        assert.equal(fenetre(troisieme).maximisee, true);
      } finally {
        await troisieme.fermer();
      }
    } finally {
      await maison.effacer();
    }
  });

  test("un planning déposé depuis un autre programme s'ouvre comme par Ctrl+O ; un fichier CSV va à l'aperçu d'import", async () => {
    const maison = await dossierTemporaire();
    const depose = join(maison.dossier, "Déposé.tessel");
    const csv = join(maison.dossier, "tâches.csv");
    await writeFile(depose, texte("Déposé"));
    await writeFile(csv, "Titre;Projet;Durée estimée (h)\r\nDevis;Banc;2\r\nCommande;Banc;1\r\n");
    const s = await session(maison);
    try {
      const { pid } = fenetre(s);
      deposer(pid, [depose]);
      await attendreDansLaPage(s, "c.fichier.nom", "Déposé.tessel");
      assert.equal(await dansLaPage(s, "return c.planning.nom;"), "Déposé");
      assert.ok(existsSync(`${depose}.verrou`), "son verrou pris");
      deposer(pid, [csv]);
      await attendreDansLaPage(s, "[c.etat.ecranPlateau.nom, c.etat.ecranPlateau.analyse?.lignes.length]", ["tâches.csv", 2]);
      assert.equal(await s.executer("return document.querySelector('#plateau').textContent.includes('tâches.csv');"), true);
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });

  test("un fichier CSV donné à la ligne de commande va à l'aperçu d'import, au démarrage comme à une commande suivante", async () => {
    const maison = await dossierTemporaire();
    const equipe = join(maison.dossier, "Équipe.tessel");
    const premier = join(maison.dossier, "premier.csv");
    const second = join(maison.dossier, "second.CSV");
    await writeFile(equipe, texte("Équipe"));
    await writeFile(premier, "Titre;Projet\r\nDevis;Banc\r\n");
    await writeFile(second, "Titre;Projet\r\nCommande;Banc\r\nLivraison;Banc\r\n");
    const s = await session(maison, [equipe, premier]);
    try {
      await attendreDansLaPage(s, "[c.fichier.nom, c.etat.ecranPlateau.nom]", ["Équipe.tessel", "premier.csv"]);
      await s.executer("document.querySelector('[data-action=\"annuler-import\"]').click();");
      const sortie = spawnSync(binaire(), [second], {
        env: { ...maison.env, DBUS_SESSION_BUS_ADDRESS: s.bus },
        encoding: "utf8",
        timeout: 20000,
      });
      assert.equal(sortie.status, 0, sortie.stderr);
      await attendreDansLaPage(s, "[c.fichier.nom, c.etat.ecranPlateau.nom]", ["Équipe.tessel", "second.CSV"]);
      fenetre(s);
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });

  test("deux plannings donnés à la ligne de commande s'ouvrent chacun dans sa fenêtre", async () => {
    const maison = await dossierTemporaire();
    const equipe = join(maison.dossier, "Équipe.tessel");
    const atelier = join(maison.dossier, "Atelier.tessel");
    await writeFile(equipe, texte("Équipe"));
    await writeFile(atelier, texte("Atelier"));
    const s = await session(maison, [equipe, atelier]);
    try {
      await attendre(async () => (await s.fenetres()).length === 2, "deux fenêtres");
      /** @type {string[]} */
      const ouverts = [];
      for (const f of await s.fenetres()) {
        await s.allerA(f);
        await pagePrete(s);
        await attendre(async () => (await dansLaPage(s, "return c.fichier.nom;")) !== null, "planning ouvert");
        ouverts.push(await dansLaPage(s, "return c.fichier.nom;"));
      }
      assert.deepEqual(ouverts.sort(), ["Atelier.tessel", "Équipe.tessel"]);
      assert.deepEqual(fenetresAffichees(s.processus()).map((f) => f.titre).sort(), ["Atelier — Tessel'", "Équipe — Tessel'"]);
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });

  test("F1 montre chaque touche des tables du clavier, avec ce qu'elle fait, dans les deux langues", async () => {
    const maison = await dossierTemporaire();
    const s = await session(maison);
    try {
      // F1 as the keyboard sends it.
      await s.actions([{ type: "key", id: "clavier", actions: [{ type: "keyDown", value: "\uE031" }, { type: "keyUp", value: "\uE031" }] }]);
      await attendreDansLaPage(s, "c.etat.ecranPlateau.type === 'raccourcis'", true);
      for (const langue of ["fr", "en"]) {
        const { attendues, montrees } = await dansLaPage(
          s,
          `const [langue] = args;
          const clavier = await module("controleur/clavier.js");
          const { AVEC_CTRL, SANS_CTRL_APPLICATION } = await module("controleur/application.js");
          const { EN_MAIN } = await module("controleur/gestes.js");
          const { EN_SAISIE } = await module("controleur/edition.js");
          const { partiesTouche } = await module("rendu/raccourcis.js");
          const { t } = await module("i18n/i18n.js");
          (await module("controleur/langue.js")).changerLangue(c, langue, false);
          const tables = [[clavier.PARTOUT, true], [AVEC_CTRL, true], [SANS_CTRL_APPLICATION, false], [clavier.SANS_CTRL, false], [EN_MAIN, false],
            [clavier.PRESENTATION, false], [clavier.RECHERCHE, false], [EN_SAISIE, false]];
          const attendues = tables.flatMap(([table, ctrl]) => Object.entries(table).flatMap(([cle, { aides }]) =>
            Object.entries(aides).map(([variante, aide]) =>
              partiesTouche({ cle, ctrl: ctrl || variante === "ctrl", maj: variante === "maj" }).join("+") + " : " + t(aide))));
          const montrees = [...document.querySelectorAll(".ecran-raccourcis tr")].flatMap((tr) =>
            tr.querySelector("th").textContent.split(", ").map((k) => k + " : " + tr.querySelector("td").textContent));
          return { attendues, montrees };`,
          langue,
        );
        assert.deepEqual([...new Set(montrees)].sort(), [...new Set(attendues)].sort(), langue);
      }
      assert.ok((await s.executer("return document.querySelector('.ecran-raccourcis h2').textContent;")) === "Keyboard shortcuts");
      await s.actions([{ type: "key", id: "clavier", actions: [{ type: "keyDown", value: "\uE00C" }, { type: "keyUp", value: "\uE00C" }] }]);
      await attendreDansLaPage(s, "c.etat.ecranPlateau.type === 'raccourcis'", false);
    } finally {
      await s.fermer();
      await maison.effacer();
    }
  });
});
