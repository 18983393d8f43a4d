// Accessibility of the exported page of a demonstration planning, in both
// browsers its readers use: axe-core run in the page as it opens from the
// disk, in French and in English, on the grid and with its panel's search
// results shown, for a reader who prefers light pages and for one who
// prefers dark ones, whose page draws dark. The page's own policy stays in
// force.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { ecrirePaquet } from "../../outils/paquet.js";
import { lirePlanning } from "../../interface/noyau/validation.js";
import { recalerDemonstration } from "../../interface/noyau/demonstration.js";
import { aujourdhui } from "../../interface/noyau/calendrier.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "./navigateurs.js";
import { attendre } from "./webdriver.js";
import { auditer, decrire } from "./axe.js";

ecrirePaquet();
const { pageExport } = await import("../../interface/export/exporter.js");

describe("the exported page's accessibility", () => {
  let dossier = "";
  /** @type {Record<string, string>} the page's path by language */
  const pages = {};

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), "tessel-export-a11y-"));
    const lu = lirePlanning(readFileSync(new URL("../../demonstrations/demonstration-atelier.tessel", import.meta.url), "utf8"));
    assert.ok(lu.ok);
    const planning = recalerDemonstration(lu.planning, aujourdhui());
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      pages[langue] = join(dossier, `Atelier ${langue}.html`);
      await writeFile(pages[langue], pageExport(planning, {}));
    }
    choisirLangue("fr");
  });
  after(() => rm(dossier, { recursive: true, force: true }));

  // The page's background as drawn for each reader.
  const FONDS = { clair: "rgb(243, 241, 236)", sombre: "rgb(26, 24, 21)" };
  const CAS = /** @type {const} */ ([
    ["fr", "fr", "clair"],
    ["en", "en-GB", "clair"],
    ["fr", "fr", "sombre"],
    ["en", "en-GB", "sombre"],
  ]);

  for (const nom of NOMS_NAVIGATEURS) {
    for (const [langue, code, schema] of CAS) {
      test(`${nom}, ${langue}, ${schema === "sombre" ? "a reader who prefers dark" : "light"}: the grid, then the search results`, async () => {
        const navigateur = await ouvrirNavigateur(nom, { sombre: schema === "sombre" });
        try {
          await navigateur.aller(pathToFileURL(pages[langue]).href);
          await attendre(() => navigateur.executer("return document.querySelector('.barre') !== null;"), "dessin de la page exportée");
          assert.equal(await navigateur.executer("return document.documentElement.lang;"), code);
          assert.equal(await navigateur.executer("return getComputedStyle(document.body).backgroundColor;"), FONDS[schema], "the page drawn in the reader's scheme");
          assert.ok(await navigateur.executer("return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]') !== null;"), "the page's policy is there");
          let violations = await auditer(navigateur.executer);
          assert.deepEqual(violations, [], `${nom}, ${langue}, grid:\n${decrire(violations)}`);

          const titre = await navigateur.executer("return document.querySelector('.plateau .postit .postit-titre').textContent;");
          await navigateur.taper(await navigateur.trouver(".champ-recherche"), titre);
          await attendre(() => navigateur.executer("return document.querySelector('.panneau [data-action=\"aller-resultat\"]') !== null;"), "résultats");
          violations = await auditer(navigateur.executer);
          assert.deepEqual(violations, [], `${nom}, ${langue}, results:\n${decrire(violations)}`);
        } finally {
          await navigateur.fermer();
        }
      });
    }
  }
});
