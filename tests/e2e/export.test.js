// The exported page of a demonstration planning, opened from the disk in two
// real browsers: it shows the planning, navigates and searches, makes no
// network request, and a copy whose script differs by one byte runs nothing
// (the same copy without its policy does); with scripts disabled, only the
// page's notice shows.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ecrirePaquet } from "../../outils/paquet.js";
import { lirePlanning } from "../../interface/noyau/validation.js";
import { recalerDemonstration } from "../../interface/noyau/demonstration.js";
import { aujourdhui } from "../../interface/noyau/calendrier.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "./navigateurs.js";
import { copiesAlterees, verifierMouchard, verifierPage, verifierRefus, verifierSansScript } from "./pages-exportees.js";

ecrirePaquet();
const { pageExport } = await import("../../interface/export/exporter.js");

describe("une page exportée dans deux navigateurs", () => {
  let dossier = "";
  const fichiers = { page: "", alteree: "", temoin: "" };
  /** @type {string[]} */
  let noms = [];

  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), "tessel-export-"));
    const lu = lirePlanning(readFileSync(new URL("../../demonstrations/demonstration-atelier.tessel", import.meta.url), "utf8"));
    assert.ok(lu.ok);
    const planning = recalerDemonstration(lu.planning, aujourdhui());
    noms = planning.personnes.filter((/** @type {any} */ p) => !p.archivee).map((/** @type {any} */ p) => p.nom);
    const page = pageExport(planning, {});
    fichiers.page = join(dossier, "Atelier.html");
    fichiers.alteree = join(dossier, "Atelier altérée.html");
    fichiers.temoin = join(dossier, "Atelier altérée sans politique.html");
    const copies = copiesAlterees(page);
    await writeFile(fichiers.page, page);
    await writeFile(fichiers.alteree, copies.alteree);
    await writeFile(fichiers.temoin, copies.temoin);
  });
  after(() => rm(dossier, { recursive: true, force: true }));

  for (const nom of NOMS_NAVIGATEURS) {
    test(nom, async () => {
      const navigateur = await ouvrirNavigateur(nom);
      try {
        await verifierPage(navigateur, fichiers.page, noms);
        await verifierRefus(navigateur, fichiers);
        await verifierMouchard(navigateur);
      } finally {
        await navigateur.fermer();
      }
    });

    test(`${nom}, scripts désactivés`, async () => {
      const navigateur = await ouvrirNavigateur(nom, { sansScript: true });
      try {
        await verifierSansScript(navigateur, fichiers.page, "Cet export Tessel' a besoin de JavaScript pour s'afficher (aucune connexion réseau n'est faite).");
      } finally {
        await navigateur.fermer();
      }
    });
  }
});
