// What the benchmarks of the real application share: the largest planning the
// format allows written to a file, medians, the machine's load beside every
// figure set, and the process tree of a running program.
import { spawn } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { loadavg } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { genererPlanning } from "./generateur.js";
import { busPrive } from "../tests/e2e/webdriver.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";

/**
 * The largest planning (50 people, 200 projects, 10,000 tasks) written as
 * `nom` in `dossier`.
 * @param {string} dossier
 * @param {string} jour today, "AAAA-MM-JJ": the planning's weeks are around it
 * @param {string} [nom]
 * @returns {Promise<{ chemin: string, texte: string }>}
 */
export async function ecrireGrandPlanning(dossier, jour, nom = "Grand.tessel") {
  const texte = ecrirePlanning(genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour }));
  const chemin = join(dossier, nom);
  await writeFile(chemin, texte);
  return { chemin, texte };
}

// Where the machine has no graphics processor, the application paints on
// the processor rather than through WebKit's accelerated compositing: a
// MiniBrowser that does the same is the baseline drawn the same way.
export const SANS_COMPOSITION = { WEBKIT_DISABLE_COMPOSITING_MODE: "1" };

/** @param {number[]} valeurs */
export const mediane = (valeurs) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];

/** @returns {string} the load averages, as `uptime` says them */
export const charge = () => `charge ${loadavg().map((n) => n.toFixed(2)).join(" ")}`;

/**
 * A figure beside its baseline.
 * @param {string} titre
 * @param {number} ms
 * @param {number} base
 * @param {string} note
 */
export function ligne(titre, ms, base, note) {
  console.log(`${titre.padEnd(44)} ${ms.toFixed(1).padStart(8)} ms  ${(ms / base).toFixed(2).padStart(6)}×  (${note})`);
}

/**
 * Pids of `pid` and of its living descendants, from /proc.
 * @param {number} pid
 * @returns {number[]}
 */
export function arbre(pid) {
  /** @type {number[]} */
  const pids = [pid];
  for (let i = 0; i < pids.length; i++) {
    let taches = [];
    try {
      taches = readdirSync(`/proc/${pids[i]}/task`);
    } catch {
      continue;
    }
    for (const tache of taches) {
      try {
        pids.push(...readFileSync(`/proc/${pids[i]}/task/${tache}/children`, "utf8").split(" ").filter(Boolean).map(Number));
      } catch {
        // a thread or process that ended meanwhile
      }
    }
  }
  return pids;
}

/**
 * One figure of /proc/PID/smaps_rollup summed over a process tree, in MiB.
 * @param {number[]} pids
 * @param {string} champ e.g. "Pss"
 * @returns {number}
 */
function somme(pids, champ) {
  const motif = new RegExp(`^${champ}:\\s+(\\d+) kB`, "m");
  let ko = 0;
  for (const pid of pids) {
    let texte = "";
    try {
      texte = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    } catch {
      continue;
    }
    const trouve = motif.exec(texte);
    if (trouve) ko += Number(trouve[1]);
  }
  return ko / 1024;
}

/**
 * The proportional set size of a process tree, in MiB: each page shared by n
 * processes counts 1/n to each, so the sum is what the tree costs the machine.
 * @param {number[]} pids
 * @returns {number}
 */
export const pss = (pids) => somme(pids, "Pss");

/**
 * The anonymous memory of a process tree, in MiB: its heaps, which the pages
 * of libraries shared with other processes leave out. The proportional size
 * of those pages changes with what else runs on the machine, so a growth is
 * read on this figure too.
 * @param {number[]} pids
 * @returns {number}
 */
export const anonyme = (pids) => somme(pids, "Anonymous");

const SONDE = fileURLToPath(new URL("sonde-ecran.py", import.meta.url));

/**
 * Starts `programme` on the current display and watches the screen every
 * 20 ms (outils/sonde-ecran.py) for `duree` ms; then, still running, its
 * process tree's PSS is read, and it is stopped by its pid. "Drawn" is the
 * last change of the picture seen (the message line's band left out): the
 * moment the window stopped changing, counted from the process start.
 * @param {string} programme
 * @param {string[]} args
 * @param {NodeJS.ProcessEnv} env
 * @param {number} duree ms
 * @returns {Promise<{ dessine: number, changements: number, pss: number }>}
 */
export async function observerDemarrage(programme, args, env, duree) {
  const sonde = spawn("/usr/bin/python3", [SONDE, String(duree), "120"], { stdio: ["ignore", "pipe", "inherit"] });
  /** @type {number[]} */
  const changements = [];
  let tampon = "";
  /** @type {() => void} */
  let surPret = () => {};
  const pret = new Promise((r) => {
    surPret = () => r(undefined);
  });
  const fin = new Promise((r) => sonde.once("exit", r));
  sonde.stdout.on("data", (morceau) => {
    tampon += morceau;
    const lignes = tampon.split("\n");
    tampon = lignes.pop() ?? "";
    for (const l of lignes) {
      if (l === "pret") surPret();
      else if (l !== "fin") changements.push(Number(l.split(" ")[0]));
    }
  });
  await Promise.race([pret, fin]);
  const depart = performance.timeOrigin + performance.now();
  const enfant = spawn(programme, args, { env, stdio: "ignore" });
  /** @type {number | null} */
  let sortie = null;
  const arret = new Promise((r) => enfant.once("exit", (code, signal) => r((sortie = code ?? (signal === null ? -1 : 128)))));
  await fin;
  if (sortie !== null) throw new Error(`${programme} s'est arrêté de lui-même (statut ${sortie})`);
  const memoire = pss(arbre(enfant.pid ?? 0));
  enfant.kill("SIGTERM");
  const tue = setTimeout(() => enfant.kill("SIGKILL"), 3000);
  await arret;
  clearTimeout(tue);
  if (changements.length < 2) throw new Error(`${programme} : rien n'a été dessiné`);
  return { dessine: changements[changements.length - 1] - depart, changements: changements.length - 1, pss: memoire };
}

/**
 * `tours` starts of `programme` observed as `observerDemarrage` does, each in
 * a fresh temporary home made in `dossier` (see `maison`) and with a private
 * session bus of its own, as a desktop session has one (without a bus, an
 * application's registration on it waits for its own failure).
 * @param {number} tours
 * @param {string} dossier
 * @param {string} programme
 * @param {string[]} args
 * @param {string | null} dernier
 * @param {number} duree ms
 * @param {NodeJS.ProcessEnv} [plus] added to the environment
 * @returns {Promise<Array<{ dessine: number, changements: number, pss: number }>>}
 */
export async function demarrages(tours, dossier, programme, args, dernier, duree, plus = {}) {
  const observations = [];
  for (let i = 0; i < tours; i++) {
    const home = await mkdtemp(join(dossier, "maison-"));
    const bus = await busPrive(home);
    try {
      const env = { ...(await maison(home, dernier)), DBUS_SESSION_BUS_ADDRESS: bus.adresse, ...plus };
      observations.push(await observerDemarrage(programme, args, env, duree));
    } finally {
      await bus.arreter();
    }
    await rm(home, { recursive: true, force: true });
    // Xvfb resets when its last client leaves: the next start waits for it.
    await new Promise((r) => setTimeout(r, 300));
  }
  return observations;
}

/**
 * A temporary HOME and XDG_CONFIG_HOME for a program started without the
 * driver, without overlay scroll bars; `dernier`, when given, is the planning it reopens at start-up.
 * @param {string} dossier an empty folder, removed by the caller
 * @param {string | null} dernier
 * @returns {Promise<NodeJS.ProcessEnv>}
 */
export async function maison(dossier, dernier) {
  const config = join(dossier, ".config");
  await mkdir(join(config, "fr.velmora.tessel"), { recursive: true });
  if (dernier !== null) await writeFile(join(config, "fr.velmora.tessel", "dernier_fichier.txt"), dernier);
  // Overlay scroll bars appear and fade on their own timers after a drawing:
  // classic ones keep the picture still once the page is drawn.
  return { ...process.env, HOME: dossier, XDG_CONFIG_HOME: config, GSETTINGS_BACKEND: "memory", GTK_OVERLAY_SCROLLING: "0" };
}
