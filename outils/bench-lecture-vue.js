// Reading and writing the largest planning in the real web view (WebKit, in
// build/tessel --automation), against the engine's own JSON of the same text
// in the same page; outils/bench-lecture.js measures the same in node:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-lecture-vue.js
// The page's clock is coarse (WebKit rounds it to the millisecond), so each
// figure is the median of many runs. Targets: lirePlanning at most 1.5× JSON.parse.
import { ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, pagePrete } from "../tests/e2e/tessel.js";
import { genererPlanning } from "./generateur.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { charge, ligne } from "./banc.js";

const TOURS = 21;

// The runs of each pair alternate, so that a machine busy for a moment slows
// both alike.
const LECTURE = `
  const [tours, texte] = args;
  const { lirePlanning, ecrirePlanning } = await module("noyau/validation.js");
  const mediane = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
  const paire = (f, g) => {
    f();
    g();
    const a = [];
    const b = [];
    for (let i = 0; i < tours; i++) {
      let t0 = performance.now();
      f();
      a.push(performance.now() - t0);
      t0 = performance.now();
      g();
      b.push(performance.now() - t0);
    }
    return [mediane(a), mediane(b)];
  };
  const lu = lirePlanning(texte);
  if (!lu.ok) throw new Error("planning refusé : " + lu.erreur);
  const planning = lu.planning;
  const [parse, lire] = paire(() => JSON.parse(texte), () => lirePlanning(texte));
  const [stringify, ecrire] = paire(() => JSON.stringify(planning, null, 2), () => ecrirePlanning(planning));
  return { parse, lire, stringify, ecrire };`;

const planning = genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour: aujourdhui() });
const texte = ecrirePlanning(planning);
const session = await ouvrirSession();
try {
  await pagePrete(session);
  const m = await dansLaPage(session, LECTURE, TOURS, texte);
  console.log(`texte : ${(texte.length / 1048576).toFixed(1)} M caractères, ${planning.taches.length} tâches, vue web, médiane de ${TOURS} tours ; ${charge()}`);
  console.log(`${"JSON.parse".padEnd(44)} ${m.parse.toFixed(1).padStart(8)} ms`);
  ligne("lirePlanning", m.lire, m.parse, "cible ≤ 1.5× JSON.parse");
  console.log(`${"JSON.stringify(p, null, 2)".padEnd(44)} ${m.stringify.toFixed(1).padStart(8)} ms`);
  ligne("ecrirePlanning", m.ecrire, m.stringify, "contre JSON.stringify");
} finally {
  await session.fermer();
}
