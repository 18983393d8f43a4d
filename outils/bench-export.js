// The exported page of the largest planning the format allows: its size, the
// time to build it, and the time to open it in two browsers, beside opening
// the same planning in the application (read, validated, first display):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-export.js
// The browsers are driven as in the end-to-end tests (WebKit's MiniBrowser and
// Chromium); the application is build/tessel --automation.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { genererPlanning } from "./generateur.js";
import { ecrirePaquet } from "./paquet.js";
import { mesurer } from "./mesure.js";
import { charge } from "./banc.js";
import { aujourdhui, debutSemaine } from "../interface/noyau/calendrier.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "../tests/e2e/navigateurs.js";

ecrirePaquet();
const { pageExport } = await import("../interface/export/exporter.js");
const { SCRIPT, STYLE } = await import("../interface/export/paquet.js");

const JOUR = aujourdhui();
const TOURS = 5;
const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: JOUR });
const options = { debut: debutSemaine(JOUR, 1) };
const dossier = await mkdtemp(join(tmpdir(), "tessel-bench-export-"));

/** @param {number} octets */
const ko = (octets) => `${(octets / 1024).toFixed(0)} Ko`;
/** @param {number[]} temps */
const mediane = (temps) => [...temps].sort((a, b) => a - b)[Math.floor(temps.length / 2)];
/** @param {number} ms */
const ms = (ms) => `${ms.toFixed(0).padStart(6)} ms`;

try {
  const page = pageExport(planning, options);
  const fichierPage = join(dossier, "page.html");
  const fichierPlanning = join(dossier, "Grand.tessel");
  await writeFile(fichierPage, page);
  await writeFile(fichierPlanning, ecrirePlanning(planning));
  const taille = Buffer.byteLength(page);
  console.log(`Plus grand planning (50 personnes, 200 projets, 10 000 tâches), médianes de ${TOURS} tours ; ${charge()}`);
  console.log(`  page             ${ko(taille).padStart(9)}  (limite d'écriture ${ko(20971520)})`);
  console.log(`    script         ${ko(Buffer.byteLength(SCRIPT)).padStart(9)}`);
  console.log(`    feuille        ${ko(Buffer.byteLength(STYLE)).padStart(9)}  (polices comprises)`);
  console.log(`    données        ${ko(taille - Buffer.byteLength(SCRIPT) - Buffer.byteLength(STYLE)).padStart(9)}`);
  console.log(`  fichier .tessel  ${ko(Buffer.byteLength(ecrirePlanning(planning))).padStart(9)}  (base : le planning tel qu'enregistré)`);
  const construction = mesurer(() => pageExport(planning, options), TOURS);
  const serialisation = mesurer(() => ecrirePlanning(planning), TOURS);
  console.log(`  construire la page (node)            ${ms(construction.mediane)}   base : ecrirePlanning ${ms(serialisation.mediane)}`);

  // Opening the page: the navigation returns at the load event, after the
  // viewer has drawn (it draws when the document is parsed).
  for (const nom of NOMS_NAVIGATEURS) {
    const navigateur = await ouvrirNavigateur(nom);
    try {
      const total = [];
      const dessin = [];
      for (let i = 0; i < TOURS; i++) {
        await navigateur.aller("about:blank");
        const debut = performance.now();
        await navigateur.aller(pathToFileURL(fichierPage).href);
        total.push(performance.now() - debut);
        const n = await navigateur.executer(
          "const e = performance.getEntriesByType('navigation')[0]; if (!document.querySelector('.barre')) throw new Error('page non dessinée'); return e.domContentLoadedEventEnd - e.domContentLoadedEventStart;",
        );
        dessin.push(n);
      }
      console.log(`  ouvrir la page dans ${nom.padEnd(9)}        ${ms(mediane(total))}   dont lecture, validation et dessin ${ms(mediane(dessin))}`);
    } finally {
      await navigateur.fermer();
    }
  }

  // Baseline: the application opening the same planning from its file.
  const session = await ouvrirSession();
  try {
    await pagePrete(session);
    const temps = [];
    for (let i = 0; i < TOURS; i++) {
      await mettreEnFile(session, fichierPlanning);
      temps.push(
        await dansLaPage(
          session,
          `const debut = performance.now();
           await fichiers.ouvrirFichier(c);
           if (c.planning.taches.length !== 10000) throw new Error("planning non ouvert");
           await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
           return performance.now() - debut;`,
        ),
      );
    }
    console.log(`  base : ouvrir le planning dans l'application ${ms(mediane(temps))}   (lecture par le pont, validation, premier affichage)`);
  } finally {
    await session.fermer();
  }
} finally {
  await rm(dossier, { recursive: true, force: true });
}
