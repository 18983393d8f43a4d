// A small WebDriver client over node's fetch, enough to drive Tessel' through
// WebKitWebDriver: sessions, scripts, elements, title. Each driver runs on a
// free port with a temporary HOME and XDG_CONFIG_HOME, removed at the end.
import { spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { mkdtemp, mkdir, rm } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

/** The application's name as it presents itself to the driver. */
export const NOM_APPLICATION = "Tessel";

/** @returns {string} absolute path of the binary under test */
export function binaire() {
  return resolve(process.env.TESSEL_BINAIRE ?? join(RACINE, "build", "tessel"));
}

/** @returns {Promise<number>} a port nobody listens on */
function portLibre() {
  return new Promise((resoudre, rejeter) => {
    const serveur = createServer();
    serveur.once("error", rejeter);
    serveur.listen(0, "127.0.0.1", () => {
      const adresse = serveur.address();
      const port = typeof adresse === "object" && adresse ? adresse.port : 0;
      serveur.close(() => resoudre(port));
    });
  });
}

/** @param {number} ms */
export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Waits until `condition` holds; a start-up or shutdown wait, not a measure.
 * @param {() => Promise<boolean> | boolean} condition
 * @param {string} quoi what is waited for, for the error
 * @param {number} [limite] ms
 */
export async function attendre(condition, quoi, limite = 20000) {
  const fin = Date.now() + limite;
  while (!(await condition())) {
    if (Date.now() > fin) throw new Error(`attente trop longue : ${quoi}`);
    await pause(50);
  }
}

/**
 * @typedef {object} Maison
 * @property {string} dossier the temporary HOME
 * @property {NodeJS.ProcessEnv} env this environment with HOME and XDG_CONFIG_HOME inside it
 * @property {() => Promise<void>} effacer removes the folder and everything in it
 */

/**
 * A temporary home for one run of the application.
 * @returns {Promise<Maison>}
 */
export async function dossierTemporaire() {
  const dossier = await mkdtemp(join(tmpdir(), "tessel-e2e-"));
  const config = join(dossier, ".config");
  await mkdir(config);
  return {
    dossier,
    env: { ...process.env, HOME: dossier, XDG_CONFIG_HOME: config, GSETTINGS_BACKEND: "memory" },
    effacer: () => rm(dossier, { recursive: true, force: true }),
  };
}

/**
 * @typedef {object} Session
 * @property {(script: string, ...args: any[]) => Promise<any>} executer runs a function body, returns its value
 * @property {(script: string, ...args: any[]) => Promise<any>} executerAsync the body's last argument is the callback
 * @property {() => Promise<string>} titre
 * @property {(css: string) => Promise<string>} trouver an element's reference
 * @property {(element: string) => Promise<string>} texte
 * @property {() => Promise<string>} capture a screenshot of the window, PNG in Base64
 * @property {(largeur: number, hauteur: number) => Promise<{ width: number, height: number }>} fenetre
 *   resizes the window to that outer size, and gives the size it took
 * @property {(sources: any[]) => Promise<void>} actions performs W3C input sources' actions, tick by tick,
 *   then releases every key and button still held
 * @property {() => number[]} processus pids of the processes the driver started
 * @property {(() => Promise<void>)} fermer ends the session and the driver, removes the temporary home
 *   unless it was given by the caller
 */

/**
 * Starts WebKitWebDriver and a session on the application.
 * @param {{ binaire?: string, args?: string[], env?: NodeJS.ProcessEnv, maison?: Maison }} [options]
 *   `binaire` and `args` as the driver should start them (default: the
 *   binary under test with --automation); `env` is added to the driver's;
 *   `maison`, a home shared by successive sessions, which its owner removes.
 * @returns {Promise<Session & { dossier: string }>}
 */
export async function ouvrirSession(options = {}) {
  const maison = options.maison ?? (await dossierTemporaire());
  const port = await portLibre();
  const pilote = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...maison.env, ...options.env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let journal = "";
  pilote.stderr?.on("data", (morceau) => {
    journal += morceau;
  });
  const fini = new Promise((r) => pilote.once("exit", r));
  const base = `http://127.0.0.1:${port}`;

  /** @param {string} methode @param {string} chemin @param {any} [corps] */
  const requete = async (methode, chemin, corps) => {
    const reponse = await fetch(base + chemin, {
      method: methode,
      headers: { "content-type": "application/json" },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    const lu = await reponse.json();
    if (!reponse.ok) throw new Error(`WebDriver ${methode} ${chemin} : ${lu.value?.error} : ${lu.value?.message}`);
    return lu.value;
  };

  let id = "";
  const fermer = async () => {
    if (id) await requete("DELETE", `/session/${id}`).catch(() => {});
    id = "";
    if (pilote.exitCode === null) pilote.kill("SIGTERM");
    await fini;
    if (!options.maison) await maison.effacer();
  };

  try {
    await attendre(
      () => fetch(`${base}/status`).then((r) => r.ok, () => false),
      "démarrage de WebKitWebDriver",
    );
    const session = await requete("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          browserName: NOM_APPLICATION,
          "webkitgtk:browserOptions": {
            binary: options.binaire ?? binaire(),
            args: options.args ?? ["--automation"],
          },
        },
      },
    });
    id = session.sessionId;
  } catch (erreur) {
    await fermer();
    throw new Error(`${/** @type {Error} */ (erreur).message}\n${journal}`);
  }

  return {
    dossier: maison.dossier,
    executer: (script, ...args) => requete("POST", `/session/${id}/execute/sync`, { script, args }),
    executerAsync: (script, ...args) => requete("POST", `/session/${id}/execute/async`, { script, args }),
    titre: () => requete("GET", `/session/${id}/title`),
    trouver: async (css) => (await requete("POST", `/session/${id}/element`, { using: "css selector", value: css }))[ELEMENT],
    texte: (element) => requete("GET", `/session/${id}/element/${element}/text`),
    capture: () => requete("GET", `/session/${id}/screenshot`),
    fenetre: (largeur, hauteur) => requete("POST", `/session/${id}/window/rect`, { width: largeur, height: hauteur }),
    actions: async (sources) => {
      await requete("POST", `/session/${id}/actions`, { actions: sources });
      await requete("DELETE", `/session/${id}/actions`);
    },
    processus: () => descendants(pilote.pid ?? 0),
    fermer,
  };
}

/**
 * Pids of the living descendants of `pid`, from /proc.
 * @param {number} pid
 * @returns {number[]}
 */
export function descendants(pid) {
  /** @type {number[]} */
  const trouves = [];
  /** @param {number} parent */
  const parcourir = (parent) => {
    let taches = [];
    try {
      taches = readdirSync(`/proc/${parent}/task`);
    } catch {
      return;
    }
    for (const tache of taches) {
      let enfants = "";
      try {
        enfants = readFileSync(`/proc/${parent}/task/${tache}/children`, "utf8");
      } catch {
        continue;
      }
      for (const enfant of enfants.split(" ").filter(Boolean).map(Number)) {
        trouves.push(enfant);
        parcourir(enfant);
      }
    }
  };
  parcourir(pid);
  return trouves;
}
