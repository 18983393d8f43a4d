// The real application exports the page of its open planning: the interface
// builds it with the bundle embedded in the binary, the native host writes it
// through `exporter_html` (dialog answered under --automation), and the file
// then opens offline in both browsers like any exported page.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readdirSync } from "node:fs";
import { readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { binaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "./navigateurs.js";
import { altererScript, verifierPage, verifierRefus } from "./pages-exportees.js";

/** @param {string} texte */
const empreinte = (texte) => "sha256-" + createHash("sha256").update(texte, "utf8").digest("base64");

describe("l'export HTML du planning ouvert dans l'application", () => {
  /** @type {Awaited<ReturnType<typeof ouvrirSession>> | undefined} */
  let session;
  const fichiers = { page: "", alteree: "" };
  /** @type {string[]} */
  let noms = [];

  before(async () => {
    session = await ouvrirSession();
    await pagePrete(session);
  });
  after(() => session?.fermer());

  test("la page construite par l'interface est écrite par exporter_html, sa politique épinglant son script et sa feuille de style", async () => {
    const s = /** @type {NonNullable<typeof session>} */ (session);
    const demo = readdirSync(dirname(binaire())).find((n) => n.startsWith("demonstration-atelier") && n.endsWith(".tessel"));
    assert.ok(demo, "démonstration à côté du programme");
    await mettreEnFile(s, join(dirname(binaire()), demo));
    await dansLaPage(s, "await fichiers.ouvrirFichier(c);");

    const choisi = join(s.dossier, "Export de l'atelier.html");
    await mettreEnFile(s, choisi);
    // The controller's export command has not landed: the page is built here
    // from the controller's planning and display, as that command will.
    const r = await dansLaPage(
      s,
      `const { pageExport, nomExport } = await module("export/exporter.js");
       const { aujourdhui } = await module("noyau/calendrier.js");
       const e = c.etat;
       const contenu = pageExport(c.planning, { debut: e.debut, vue: e.vue, echelle: e.echelle, couleurPar: e.couleurPar, mode: e.mode });
       const nomPropose = nomExport(c.planning, aujourdhui());
       const resultat = await window.tessel.appeler("exporter_html", { contenu, nomPropose });
       return { resultat, nomPropose, noms: c.planning.personnes.filter((p) => !p.archivee).map((p) => p.nom) };`,
    );
    assert.equal(r.resultat, "Export de l'atelier.html");
    assert.match(r.nomPropose, /^Atelier .+ \d{4}-\d{2}-\d{2}$/);
    noms = r.noms;
    assert.ok(noms.length > 0);

    const page = await readFile(choisi, "utf8");
    const style = /<style>([\s\S]*?)<\/style>\n/.exec(page)?.[1] ?? "";
    const script = /\n<script>([\s\S]*?)<\/script>\n<\/body>\n<\/html>\n$/.exec(page)?.[1] ?? "";
    const politique = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page)?.[1] ?? "";
    assert.ok(politique.includes(`script-src '${empreinte(script)}'`), politique);
    assert.ok(politique.includes(`style-src '${empreinte(style)}'`), politique);
    fichiers.page = choisi;
    fichiers.alteree = join(s.dossier, "altérée.html");
    await writeFile(fichiers.alteree, altererScript(page));
  });

  for (const nom of NOMS_NAVIGATEURS) {
    test(`la page écrite s'ouvre dans ${nom}, et sa copie altérée n'affiche rien`, async () => {
      assert.ok(fichiers.page, "page écrite par l'application");
      const navigateur = await ouvrirNavigateur(nom);
      try {
        await verifierPage(navigateur, fichiers.page, noms);
        await verifierRefus(navigateur, fichiers.alteree);
      } finally {
        await navigateur.fermer();
      }
    });
  }
});
