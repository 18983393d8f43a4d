// The board printed to PDF in the real application, and each PDF's pages
// rendered as pictures for a person to look at:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-impression.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The French demonstration is printed in each view (Team,
// Person and Project weeks, the Team's four weeks, the Kanban, the
// dashboard), the English one's Team week, and the Team week of the largest
// planning (50 people); the print dialog is answered with the PDF's path, as
// the file dialogs are. Each PDF and its pages as PNG files (pdftoppm) are
// written to the folder (a new temporary one by default).
import { execFileSync } from "node:child_process";
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { genererPlanning } from "./generateur.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");

// Runs with the controller `c`: shows a display state, then prints it, the
// print dialog answered with the path queued before.
const IMPRIMER = `
  const affichage = await module("controleur/affichage.js");
  const { imprimer } = await module("controleur/impression.js");
  Object.assign(c.etat, args[0]);
  if (c.etat.vue === "personne") {
    const nombre = (p) => c.planning.taches.filter((t) => t.personne === p.id && t.placement !== null).length;
    c.etat.personneVue = c.planning.personnes.filter((p) => !p.archivee).reduce((a, b) => (nombre(b) > nombre(a) ? b : a)).id;
  }
  affichage.rendre(c);
  await imprimer(c, false);
  return c.page.message.textContent;`;

/** @type {[string, string, Record<string, any>][]} */
const IMPRESSIONS = [
  ["demonstration-atelier", "equipe-semaine", { vue: "equipe", echelle: "jour", tableau: false }],
  ["demonstration-atelier", "personne-semaine", { vue: "personne", echelle: "jour", tableau: false }],
  ["demonstration-atelier", "projet-semaine", { vue: "projet", echelle: "jour", tableau: false }],
  ["demonstration-atelier", "equipe-quatre-semaines", { vue: "equipe", echelle: "semaine", tableau: false }],
  ["demonstration-atelier", "kanban", { vue: "kanban", echelle: "jour", tableau: false }],
  ["demonstration-atelier", "tableau-de-bord", { vue: "equipe", echelle: "jour", tableau: true }],
  ["demonstration-studio", "anglais-equipe-semaine", { vue: "equipe", echelle: "jour", tableau: false }],
  ["grand", "grand-equipe-semaine", { vue: "equipe", echelle: "jour", tableau: false }],
];

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-impressions-"));
const session = await ouvrirSession();
try {
  await pagePrete(session);
  const grand = join(session.dossier, "Grande équipe.tessel");
  await writeFile(grand, ecrirePlanning(genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: aujourdhui() })));
  let ouvert = "";
  for (const [planning, nom, etat] of IMPRESSIONS) {
    if (planning !== ouvert) {
      await mettreEnFile(session, planning === "grand" ? grand : join(RACINE, "build", `${planning}.tessel`));
      await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
      if (planning === "demonstration-studio") await dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, 'en', false);");
      ouvert = planning;
    }
    const pdf = join(dossier, `${nom}.pdf`);
    await mettreEnFile(session, pdf);
    const message = await dansLaPage(session, IMPRIMER, etat);
    const pages = /Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }))?.[1];
    execFileSync("pdftoppm", ["-r", "70", "-png", pdf, join(dossier, nom)]);
    console.log(`${pdf}  (${pages} page(s)) — ${message}`);
  }
} finally {
  await session.fermer();
}
