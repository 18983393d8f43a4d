// Start-up and opening of the real application, from the process start:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-demarrage.js
// 1. On screen, same method for all (outils/sonde-ecran.py polls the screen
//    every 20 ms): the time from the process start to the window's last
//    change, for WebKit's MiniBrowser showing a small page (the baseline;
//    also painting on the processor, as the application does where the
//    machine has no graphics processor),
//    build/tessel showing its empty planning, and build/tessel reopening the
//    largest planning the format allows. Started without the driver, each
//    with a temporary HOME.
// 2. Where the time goes, in build/tessel --automation (WebKitWebDriver; the
//    driver starts it through a shell that notes the process start): the
//    page's navigation start, its document, its modules from the tessel://
//    scheme, the first display; then the largest planning opened by Ctrl+O
//    until it is displayed, against JSON.parse of its text in the page.
// Targets: first display at most 250 ms, the largest drawn at most 500 ms,
// after Ctrl+O at most 250 ms.
import { chmod, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { binaire, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { SANS_COMPOSITION, charge, demarrages, ecrireGrandPlanning, ligne, mediane } from "./banc.js";

const TOURS = Number(process.env.TOURS ?? 5);
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// Installed in the page before Ctrl+O: notes the key, then the first frame
// after the largest planning is the controller's.
const GUETTER_OUVERTURE = `
  window.__ouverture = { touche: null, affiche: null };
  const guetteur = (e) => {
    if (e.key !== "o" || !e.ctrlKey) return;
    document.removeEventListener("keydown", guetteur, { capture: true });
    window.__ouverture.touche = performance.now();
    const voir = () => {
      if (c.planning.taches.length !== 10000) return requestAnimationFrame(voir);
      requestAnimationFrame(() => setTimeout(() => { window.__ouverture.affiche = performance.now(); }, 0));
    };
    requestAnimationFrame(voir);
  };
  document.addEventListener("keydown", guetteur, { capture: true });
  const lu = await (await module("noyau/validation.js")).lirePlanning(args[0]);
  const parse = [];
  for (let i = 0; i < 7; i++) {
    const t0 = performance.now();
    JSON.parse(args[0]);
    parse.push(performance.now() - t0);
  }
  return [...parse].sort((a, b) => a - b)[3] + (lu.ok ? 0 : NaN);`;

const TEMPS_PAGE = `
  const nav = performance.getEntriesByType("navigation")[0];
  return {
    origine: performance.timeOrigin,
    document: nav.responseEnd,
    analyse: nav.domInteractive,
    premier: performance.getEntriesByName("premier-affichage")[0].startTime,
    contenu: nav.domContentLoadedEventEnd,
  };`;

const dossier = await mkdtemp(join(tmpdir(), "tessel-bench-demarrage-"));
try {
  const { chemin, texte } = await ecrireGrandPlanning(dossier, aujourdhui());
  const page = join(dossier, "page.html");
  await writeFile(page, "<!doctype html><meta charset=utf-8><title>Page</title><h1>Une petite page</h1><p>Du texte.</p>");

  /** @param {string} programme @param {string[]} args @param {string | null} dernier @param {number} duree @param {NodeJS.ProcessEnv} [plus] */
  const tours = async (programme, args, dernier, duree, plus) =>
    mediane((await demarrages(TOURS, dossier, programme, args, dernier, duree, plus)).map((o) => o.dessine));
  console.log(`démarrage, à l'écran (sondé toutes les 20 ms), médianes de ${TOURS} tours ; ${charge()}`);
  const base = await tours(MINIBROWSER, [pathToFileURL(page).href], null, 3000);
  console.log(`${"base : MiniBrowser, petite page dessinée".padEnd(44)} ${base.toFixed(1).padStart(8)} ms`);
  const baseProcesseur = await tours(MINIBROWSER, [pathToFileURL(page).href], null, 3000, SANS_COMPOSITION);
  console.log(`${"  la même, peinte sur le processeur".padEnd(44)} ${baseProcesseur.toFixed(1).padStart(8)} ms  (comme l'application sans processeur graphique)`);
  ligne("Tessel', planning vide dessiné", await tours(binaire(), [], null, 3500), base, "cible ≤ 250 ms depuis le départ du processus");
  ligne("Tessel', plus grand planning dessiné", await tours(binaire(), [], chemin, 5000), base, "rouvert au démarrage ; cible ≤ 500 ms");
  console.log(`(${charge()})`);

  // Where the time goes, and Ctrl+O.
  const journal = join(dossier, "depart.txt");
  const lanceur = join(dossier, "lancer.sh");
  await writeFile(lanceur, `#!/bin/sh\ndate +%s%N > '${journal}'\nexec '${binaire()}' "$@"\n`);
  await chmod(lanceur, 0o755);
  const etapes = [];
  const ouvertures = [];
  let parse = 0;
  for (let i = 0; i < TOURS; i++) {
    const session = await ouvrirSession({ binaire: lanceur });
    try {
      await pagePrete(session);
      const depart = Number(BigInt((await readFile(journal, "utf8")).trim()) / 1000000n);
      const t = await session.executer(TEMPS_PAGE);
      etapes.push({ ...t, navigation: t.origine - depart });
      await mettreEnFile(session, chemin);
      parse = await dansLaPage(session, GUETTER_OUVERTURE, texte);
      await session.actions([{ type: "key", id: "clavier", actions: [
        { type: "keyDown", value: "\uE009" }, { type: "keyDown", value: "o" }, { type: "keyUp", value: "o" }, { type: "keyUp", value: "\uE009" }] }]);
      const limite = Date.now() + 20000;
      let o = null;
      while (o === null || o.affiche === null) {
        if (Date.now() > limite) throw new Error("le plus grand planning n'a pas été affiché après Ctrl+O");
        await pause(20);
        o = await session.executer("return window.__ouverture;");
      }
      ouvertures.push(o.affiche - o.touche);
    } finally {
      await session.fermer();
    }
  }
  const m = (/** @type {(e: any) => number} */ f) => mediane(etapes.map(f));
  console.log(`\noù va le temps du démarrage (pilote, --automation), médianes de ${TOURS} tours ; ${charge()}`);
  const navigation = m((e) => e.navigation);
  console.log(`${"départ du processus → début de la navigation".padEnd(44)} ${navigation.toFixed(1).padStart(8)} ms  (GTK, WebKit, processus web, session du pilote)`);
  console.log(`${"  → index.html reçu".padEnd(44)} ${(navigation + m((e) => e.document)).toFixed(1).padStart(8)} ms`);
  console.log(`${"  → document analysé".padEnd(44)} ${(navigation + m((e) => e.analyse)).toFixed(1).padStart(8)} ms`);
  console.log(`${"  → premier affichage (marque de la page)".padEnd(44)} ${(navigation + m((e) => e.premier)).toFixed(1).padStart(8)} ms  (modules chargés et évalués, premier rendu)`);
  console.log(`${"  → fin de DOMContentLoaded".padEnd(44)} ${(navigation + m((e) => e.contenu)).toFixed(1).padStart(8)} ms`);
  console.log(`${"JSON.parse du plus grand planning (page)".padEnd(44)} ${parse.toFixed(1).padStart(8)} ms`);
  ligne("Ctrl+O → plus grand planning affiché", mediane(ouvertures), parse, "dialogue répondu aussitôt ; cible ≤ 250 ms");
} finally {
  await rm(dossier, { recursive: true, force: true });
}
