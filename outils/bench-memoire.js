// Memory of the real application: the proportional set size (PSS) of its
// whole process tree (the program, its web and network processes), above
// that of WebKit's MiniBrowser on about:blank measured the same way in the
// same run:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-memoire.js
// MiniBrowser (also painting on the processor, as the application does on a
// machine without a graphics processor), build/tessel on its empty planning
// and build/tessel reopening the largest planning the format allows are
// started without the driver and read once their window has stopped changing. Then a seeded random session
// (the walk of outils/session-aleatoire.js, PAS steps, 1,000 by default, no
// drawn restart) is read after its planning is in place and after its last
// step, each time after 10 s idle: the page cannot force a collection, and
// JavaScriptCore collects on its own when the page is idle. The session is
// read as anonymous memory too: the proportional share of the libraries'
// pages moves with the other processes the machine runs meanwhile.
// Targets: at most 200 MiB above the blank view with the largest planning,
// 50 MiB with the empty one; no growth over the session.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { binaire, pause } from "../tests/e2e/webdriver.js";
import { marcher } from "../tests/e2e/marche.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { SANS_COMPOSITION, anonyme, charge, demarrages, ecrireGrandPlanning, mediane, pss } from "./banc.js";

const TOURS = Number(process.env.TOURS ?? 3);
const PAS = Number(process.env.PAS ?? 1000);
const GRAINE = Number(process.env.GRAINE ?? 43);
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

/** @param {number} mio */
const mio = (mio) => `${mio.toFixed(0).padStart(5)} Mio`;

const dossier = await mkdtemp(join(tmpdir(), "tessel-bench-memoire-"));
try {
  const { chemin } = await ecrireGrandPlanning(dossier, aujourdhui());
  /** @param {string} programme @param {string[]} args @param {string | null} dernier @param {number} duree @param {NodeJS.ProcessEnv} [plus] */
  const tours = async (programme, args, dernier, duree, plus) =>
    mediane((await demarrages(TOURS, dossier, programme, args, dernier, duree, plus)).map((o) => o.pss));
  console.log(`PSS de l'arbre de processus, médianes de ${TOURS} tours ; ${charge()}`);
  const base = await tours(MINIBROWSER, ["about:blank"], null, 4000);
  console.log(`  base : MiniBrowser sur about:blank          ${mio(base)}`);
  const baseProcesseur = await tours(MINIBROWSER, ["about:blank"], null, 4000, SANS_COMPOSITION);
  console.log(`  MiniBrowser, peint sur le processeur        ${mio(baseProcesseur)}   (comme l'application sans processeur graphique)`);
  const vide = await tours(binaire(), [], null, 4000);
  console.log(`  Tessel', planning vide                      ${mio(vide)}   ${mio(vide - base)} au-dessus de la base (cible ≤ 50)`);
  const grand = await tours(binaire(), [], chemin, 6000);
  console.log(`  Tessel', plus grand planning                ${mio(grand)}   ${mio(grand - base)} au-dessus de la base (cible ≤ 200)`);

  /** @type {Record<string, number>} */
  const releves = {};
  const debut = Date.now();
  await marcher({
    graine: GRAINE,
    pas: PAS,
    redemarrerAuHasard: false,
    observer: async (moment, session) => {
      await pause(10000);
      releves[moment] = pss(session.processus());
      releves[`${moment}Anonyme`] = anonyme(session.processus());
    },
  });
  console.log(`session aléatoire (graine ${GRAINE}, ${PAS} pas, ${Math.round((Date.now() - debut) / 1000)} s) ; ${charge()}`);
  console.log(`  au départ (pilote, démonstration ouverte)   ${mio(releves.depart)}   ${mio(releves.depart - base)} au-dessus de la base`);
  console.log(`  après le dernier pas                        ${mio(releves.fin)}   ${mio(releves.fin - releves.depart)} de plus qu'au départ (cible : 0)`);
  console.log(
    `  mémoire anonyme (tas, sans les bibliothèques partagées) : ${mio(releves.departAnonyme)} au départ, ${mio(releves.finAnonyme)} à la fin, ${mio(releves.finAnonyme - releves.departAnonyme)} de plus`,
  );
} finally {
  await rm(dossier, { recursive: true, force: true });
}
