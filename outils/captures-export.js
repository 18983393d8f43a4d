// Screenshots of the exported page of a demonstration planning, moved to this
// week, in each browser of the end-to-end tests, in a window of the
// application's size: the Team view by day and by week, the Project and
// Person views, a highlighted alert with its task's sheet, search results,
// the Kanban view, the dashboard and presentation mode, for a reader who
// prefers light pages and for one who prefers dark ones ("-sombre"):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-export.js [dossier]
// Each PNG is written to the folder (a new temporary one by default) for a
// person to look at.
import { mkdtemp, writeFile } from "node:fs/promises";
import { readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { ecrirePaquet } from "./paquet.js";
import { lirePlanning } from "../interface/noyau/validation.js";
import { recalerDemonstration } from "../interface/noyau/demonstration.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { NOMS_NAVIGATEURS, ouvrirNavigateur } from "../tests/e2e/navigateurs.js";

ecrirePaquet();
const { pageExport } = await import("../interface/export/exporter.js");

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-captures-export-"));
const lu = lirePlanning(readFileSync(new URL("../demonstrations/demonstration-atelier.tessel", import.meta.url), "utf8"));
if (!lu.ok) throw new Error(`démonstration illisible : ${lu.erreur}`);
const page = join(dossier, "Atelier.html");
await writeFile(page, pageExport(recalerDemonstration(lu.planning, aujourdhui()), {}));

/**
 * Each screen: its name and the steps that lead to it from the opened page,
 * a selector to click or a selector and the text typed into it.
 * @type {[string, (string | [string, string])[]][]}
 */
const ECRANS = [
  ["equipe", []],
  ["semaine", ['[data-action="echelle"][data-valeur="semaine"]']],
  ["projet", ['[data-action="vue"][data-valeur="projet"]']],
  ["personne", ['[data-action="vue"][data-valeur="personne"]']],
  ["alerte", ['[data-action="aller-alerte"][data-valeur="0"]']],
  ["recherche", [[".champ-recherche", "capteurs"]]],
  ["kanban", ['[data-action="vue"][data-valeur="kanban"]']],
  ["tableau", ['[data-action="tableau"]']],
  ["presentation", ['[data-action="presentation"]']],
];

for (const nom of NOMS_NAVIGATEURS) {
  // A reader who prefers light pages, then one who prefers dark ones.
  for (const [sombre, suffixe] of /** @type {const} */ ([[false, ""], [true, "-sombre"]])) {
    const navigateur = await ouvrirNavigateur(nom, { sombre });
    try {
      await navigateur.executer("return 0;");
      for (const [ecran, etapes] of ECRANS) {
        await navigateur.aller(pathToFileURL(page).href);
        for (const etape of etapes) {
          if (typeof etape === "string") await navigateur.cliquer(await navigateur.trouver(etape));
          else await navigateur.taper(await navigateur.trouver(etape[0]), etape[1]);
        }
        await new Promise((r) => setTimeout(r, 700));
        const fichier = join(dossier, `${nom.toLowerCase()}-${ecran}${suffixe}.png`);
        await writeFile(fichier, await navigateur.capture(), "base64");
        console.log(fichier);
      }
    } finally {
      await navigateur.fermer();
    }
  }
}
