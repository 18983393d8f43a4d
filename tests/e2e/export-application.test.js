// The real application exports its open planning from the export screen: the
// controller builds the page with the bundle embedded in the binary, the
// native host writes it through `exporter_html` (dialog answered under
// --automation), and the file then opens offline in both browsers like any
// exported page; so does one person's page, which shows nobody else.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { existsSync, readdirSync } from "node:fs";
import { readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { attendre, binaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "./navigateurs.js";
import { copiesAlterees, verifierPage, verifierRefus } from "./pages-exportees.js";

/** @param {string} texte */
const empreinte = (texte) => "sha256-" + createHash("sha256").update(texte, "utf8").digest("base64");

/** The person whose own page is exported: she has post-its in the demonstration's current week. */
const PERSONNE = "Julien Morel";

describe("l'export HTML du planning ouvert dans l'application", () => {
  /** @type {Awaited<ReturnType<typeof ouvrirSession>> | undefined} */
  let session;
  const equipe = { page: "", alteree: "", temoin: "" };
  let personne = "";
  /** @type {string[]} */
  let noms = [];

  before(async () => {
    session = await ouvrirSession();
    await pagePrete(session);
  });
  after(() => session?.fermer());

  /** @param {string} css the one element it matches is clicked */
  const cliquer = async (css) => {
    const s = /** @type {NonNullable<typeof session>} */ (session);
    assert.equal(await s.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css), 1, css);
  };
  /** @returns {Promise<string>} */
  const message = () => /** @type {NonNullable<typeof session>} */ (session).executer("return document.querySelector('#message').textContent;");

  test("la page de l'équipe et celle d'une personne, écrites depuis l'écran d'export, leur politique épinglant leur script et leur feuille de style", async () => {
    const s = /** @type {NonNullable<typeof session>} */ (session);
    const demo = readdirSync(dirname(binaire())).find((n) => n.startsWith("demonstration-atelier") && n.endsWith(".tessel"));
    assert.ok(demo, "démonstration à côté du programme");
    await mettreEnFile(s, join(dirname(binaire()), demo));
    await dansLaPage(s, "await fichiers.ouvrirFichier(c);");
    noms = await dansLaPage(s, "return c.planning.personnes.filter((p) => !p.archivee).map((p) => p.nom);");
    assert.ok(noms.includes(PERSONNE), noms.join(", "));

    await cliquer("#exporter");
    equipe.page = join(s.dossier, "Export de l'atelier.html");
    await mettreEnFile(s, equipe.page);
    await cliquer('#panneau [data-action="lancer-export"]');
    await attendre(() => existsSync(equipe.page), "page de l'équipe écrite", 10000);
    await attendre(async () => (await message()) === "Export enregistré : « Export de l'atelier.html ». Il s'ouvre dans n'importe quel navigateur, sans connexion.", "message de l'export");

    const id = await dansLaPage(s, "return c.planning.personnes.find((p) => p.nom === args[0]).id;", PERSONNE);
    await cliquer('#panneau [data-action="export-sorte"][data-valeur="personne"]');
    await s.executer(
      "const m = document.querySelector('#panneau [data-choix=\"export.personne\"]'); m.value = arguments[0]; m.dispatchEvent(new Event('change', { bubbles: true }));",
      id,
    );
    personne = join(s.dossier, "Julien.html");
    await mettreEnFile(s, personne);
    await cliquer('#panneau [data-action="lancer-export"]');
    await attendre(() => existsSync(personne), "page de la personne écrite", 10000);

    for (const fichier of [equipe.page, personne]) {
      const page = await readFile(fichier, "utf8");
      const style = /<style>([\s\S]*?)<\/style>\n/.exec(page)?.[1] ?? "";
      const script = /\n<script>([\s\S]*?)<\/script>\n<\/body>\n<\/html>\n$/.exec(page)?.[1] ?? "";
      const politique = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)?.[1] ?? "";
      assert.ok(politique.includes(`script-src '${empreinte(script)}'`), politique);
      assert.ok(politique.includes(`style-src '${empreinte(style)}'`), politique);
    }
    const copies = copiesAlterees(await readFile(equipe.page, "utf8"));
    equipe.alteree = join(s.dossier, "altérée.html");
    equipe.temoin = join(s.dossier, "altérée sans politique.html");
    await writeFile(equipe.alteree, copies.alteree);
    await writeFile(equipe.temoin, copies.temoin);
  });

  for (const nom of NOMS_NAVIGATEURS) {
    test(`les pages écrites s'ouvrent dans ${nom}, et la copie altérée n'affiche rien`, async () => {
      assert.ok(equipe.page && personne, "pages écrites par l'application");
      const navigateur = await ouvrirNavigateur(nom);
      try {
        await verifierPage(navigateur, equipe.page, noms);
        await verifierPage(navigateur, personne, [PERSONNE], noms.filter((n) => n !== PERSONNE));
        await verifierRefus(navigateur, equipe);
      } finally {
        await navigateur.fermer();
      }
    });
  }
});
