// Drawing of the Team view from its render context, under jsdom, beside the
// building of that context in the same run:
//   node outils/bench-grille.js
// On the largest planning the format allows, for one week (day scale) and
// for four weeks (week scale), then on a typical planning of 10 people and
// 500 tasks. jsdom builds elements more slowly than a web view does; the
// time of a display in the real web view, layout included, is printed by
// outils/captures.js.
import { JSDOM } from "jsdom";
import { genererPlanning } from "./generateur.js";
import { validerPlanning } from "../interface/noyau/validation.js";
import { debutSemaine } from "../interface/noyau/calendrier.js";
import { construireContexte } from "../interface/rendu/contexte.js";
import { rendreGrille } from "../interface/rendu/grille.js";
import { mesurer } from "./mesure.js";

const dom = new JSDOM("<!doctype html><html><body></body></html>");
globalThis.document = dom.window.document;

const JOUR = "2026-03-11";
const tours = 9;
/** @type {[string, any][]} */
const plannings = [
  ["le plus grand", genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: JOUR })],
  ["courant", genererPlanning({ graine: 2026, personnes: 10, projets: 20, taches: 500, reunions: 2, jour: JOUR })],
];

console.log(`Vue Équipe, médiane de ${tours} tours (jsdom)`);
for (const [nom, planning] of plannings) {
  const validation = validerPlanning(planning);
  if (!validation.ok) throw new Error(`generated planning refused: ${validation.erreur}`);
  for (const echelle of ["jour", "semaine"]) {
    const affichage = { vue: "equipe", echelle, debut: debutSemaine(JOUR, planning.reglages.premier_jour_semaine), mode: "postit" };
    const contexte = mesurer(() => construireContexte(planning, affichage, JOUR), tours).mediane;
    const ctx = construireContexte(planning, affichage, JOUR);
    const grille = rendreGrille(ctx);
    const dessin = mesurer(() => rendreGrille(ctx), tours).mediane;
    console.log(
      `${nom} (${planning.personnes.length} personnes, ${planning.taches.length} tâches), échelle ${echelle} : ` +
        `construireContexte ${contexte.toFixed(1)} ms, rendreGrille ${dessin.toFixed(1)} ms ` +
        `(${(dessin / contexte).toFixed(2)}× le contexte, ${grille.querySelectorAll(".postit").length} post-its)`,
    );
  }
}
dom.window.close();
