// A small WebDriver client over node's fetch, enough to drive Tessel' through
// WebKitWebDriver: sessions, scripts, elements, title. Each driver runs on a
// free port with a temporary HOME and XDG_CONFIG_HOME, removed at the end.
import { spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { mkdtemp, mkdir, rm, writeFile } from "node:fs/promises";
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

/** @returns {Promise<number>} a port of the loopback address nobody listens on */
export function portLibre() {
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
 * The exit of a child process, waited for at most `limite` ms; a shutdown
 * wait, not a measure.
 * @param {import("node:child_process").ChildProcess} enfant
 * @param {string} quoi what is waited for, for the error
 * @param {number} [limite] ms
 * @returns {Promise<{ code: number | null, signal: NodeJS.Signals | null }>}
 */
export function finDuProcessus(enfant, quoi, limite = 20000) {
  if (enfant.exitCode !== null || enfant.signalCode !== null) {
    return Promise.resolve({ code: enfant.exitCode, signal: enfant.signalCode });
  }
  return new Promise((resoudre, rejeter) => {
    const minuterie = setTimeout(() => rejeter(new Error(`attente trop longue : ${quoi}`)), limite);
    enfant.once("exit", (code, signal) => {
      clearTimeout(minuterie);
      resoudre({ code, signal });
    });
  });
}

/**
 * @typedef {object} Maison
 * @property {string} dossier the temporary HOME
 * @property {NodeJS.ProcessEnv} env this environment with HOME and XDG_CONFIG_HOME inside it
 * @property {() => Promise<void>} effacer removes the folder and everything in it
 */

/**
 * A temporary home for one run of the application. Its session bus address
 * names a socket nobody listens on, so that the application never reaches
 * the desktop session of whoever runs the tests (its settings portal would
 * choose the colour scheme); a test that wants a bus starts its own.
 * @returns {Promise<Maison>}
 */
export async function dossierTemporaire() {
  const dossier = await mkdtemp(join(tmpdir(), "tessel-e2e-"));
  const config = join(dossier, ".config");
  await mkdir(config);
  return {
    dossier,
    env: {
      ...process.env,
      HOME: dossier,
      XDG_CONFIG_HOME: config,
      // The desktop's data (GTK's recent files) in it too, whatever the machine's own setting.
      XDG_DATA_HOME: join(dossier, ".local", "share"),
      GSETTINGS_BACKEND: "memory",
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(dossier, "aucun-bus")}`,
    },
    effacer: () => rm(dossier, { recursive: true, force: true }),
  };
}

/**
 * @typedef {object} Bus
 * @property {string} adresse the value of DBUS_SESSION_BUS_ADDRESS that names it
 * @property {() => Promise<void>} arreter stops the daemon, by its pid
 */

/**
 * A private session bus: its socket in `dossier`, no service it could start
 * by itself, nothing else listening. One per run of the application, so that
 * an instance registered on it is never reached by another test's, even when
 * several test files run at once.
 * @param {string} dossier
 * @returns {Promise<Bus>}
 */
export async function busPrive(dossier) {
  const socket = join(dossier, "bus");
  const configuration = join(dossier, "bus.conf");
  await writeFile(
    configuration,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=${socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  const demon = spawn("dbus-daemon", [`--config-file=${configuration}`, "--nofork", "--nopidfile", "--print-address=1"], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const fini = new Promise((r) => demon.once("exit", r));
  let sortie = "";
  let erreurs = "";
  demon.stdout?.on("data", (morceau) => {
    sortie += morceau;
  });
  demon.stderr?.on("data", (morceau) => {
    erreurs += morceau;
  });
  const arreter = async () => {
    if (demon.exitCode === null && demon.signalCode === null) demon.kill("SIGTERM");
    await fini;
  };
  try {
    await attendre(() => sortie.includes("\n") || demon.exitCode !== null, "démarrage du bus de session", 10000);
    if (!sortie.includes("\n")) throw new Error(`dbus-daemon : ${erreurs}`);
  } catch (erreur) {
    await arreter();
    throw erreur;
  }
  return { adresse: sortie.trim(), arreter };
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
 * @property {() => Promise<string[]>} fenetres the handles of the windows the driver sees
 * @property {(fenetre: string) => Promise<void>} allerA drives the window of that handle from now on
 * @property {() => number[]} processus pids of the processes the driver started
 * @property {string} bus the address of the session's own bus, for a second launch that should reach it
 * @property {(() => Promise<void>)} fermer ends the session and the driver, removes the temporary home
 *   unless it was given by the caller
 */

/**
 * Starts WebKitWebDriver and a session on the application.
 * @param {{ binaire?: string, args?: string[], env?: NodeJS.ProcessEnv, maison?: Maison, pilote?: string[] }} [options]
 *   `binaire` and `args` as the driver should start them (default: the
 *   binary under test with --automation); `env` is added to the driver's;
 *   `maison`, a home shared by successive sessions, which its owner removes;
 *   `pilote`, the command that starts the driver, its port option added
 *   (default: WebKitWebDriver, found in PATH).
 * @returns {Promise<Session & { dossier: string }>}
 */
export async function ouvrirSession(options = {}) {
  const maison = options.maison ?? (await dossierTemporaire());
  // A bus of the session's own, in a folder of its own (a shared home may see
  // several sessions, one after the other or at once).
  const dossierBus = await mkdtemp(join(tmpdir(), "tessel-bus-"));
  /** @type {Bus} */
  let bus;
  try {
    bus = await busPrive(dossierBus);
  } catch (erreur) {
    await rm(dossierBus, { recursive: true, force: true });
    if (!options.maison) await maison.effacer();
    throw erreur;
  }
  const port = await portLibre();
  const [commande, ...avant] = options.pilote ?? ["WebKitWebDriver"];
  const pilote = spawn(commande, [...avant, `--port=${port}`], {
    env: { ...maison.env, DBUS_SESSION_BUS_ADDRESS: bus.adresse, ...options.env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let journal = "";
  pilote.stderr?.on("data", (morceau) => {
    journal += morceau;
  });
  const fini = new Promise((r) => pilote.once("exit", r));
  const base = `http://127.0.0.1:${port}`;

  /** @param {string} methode @param {string} chemin @param {any} [corps] @param {number} [limite] ms */
  const requete = async (methode, chemin, corps, limite) => {
    const reponse = await fetch(base + chemin, {
      method: methode,
      headers: { "content-type": "application/json" },
      body: corps === undefined ? undefined : JSON.stringify(corps),
      signal: limite === undefined ? undefined : AbortSignal.timeout(limite),
    });
    const lu = await reponse.json();
    if (!reponse.ok) throw new Error(`WebDriver ${methode} ${chemin} : ${lu.value?.error} : ${lu.value?.message}`);
    return lu.value;
  };

  let id = "";
  const fermer = async () => {
    // The application and WebKit's processes outlive the driver for a while,
    // still writing in the home (preferences, caches): the home is removed
    // once they are gone.
    const lances = descendants(pilote.pid ?? 0);
    if (id) await requete("DELETE", `/session/${id}`).catch(() => {});
    id = "";
    if (pilote.exitCode === null) pilote.kill("SIGTERM");
    await fini;
    try {
      await finDesProcessus(lances);
    } finally {
      await bus.arreter();
      await rm(dossierBus, { recursive: true, force: true });
      if (!options.maison) await maison.effacer();
    }
  };

  try {
    await attendre(
      () => fetch(`${base}/status`).then((r) => r.ok, () => false),
      "démarrage de WebKitWebDriver",
    );
    // Bounded: the driver waits for ever for a program that died at start.
    const session = await requete(
      "POST",
      "/session",
      {
        capabilities: {
          alwaysMatch: {
            browserName: NOM_APPLICATION,
            "webkitgtk:browserOptions": {
              binary: options.binaire ?? binaire(),
              args: options.args ?? ["--automation"],
            },
          },
        },
      },
      60000,
    );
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
    fenetres: () => requete("GET", `/session/${id}/window/handles`),
    allerA: async (fenetre) => {
      await requete("POST", `/session/${id}/window`, { handle: fenetre });
    },
    processus: () => descendants(pilote.pid ?? 0),
    bus: bus.adresse,
    fermer,
  };
}

/**
 * @param {number} pid
 * @returns {boolean} whether the process runs still (a zombie has ended)
 */
function vivant(pid) {
  try {
    // The state follows the command's name, which may hold spaces and parentheses.
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) !== "Z";
  } catch {
    return false;
  }
}

/**
 * Waits for the end of the processes `pids`, at most `limite` ms; those still
 * running then are killed, by their pid, and named in the error.
 * @param {number[]} pids
 * @param {number} [limite] ms
 */
export async function finDesProcessus(pids, limite = 20000) {
  const fin = Date.now() + limite;
  while (pids.some(vivant)) {
    if (Date.now() > fin) {
      const restants = pids.filter(vivant);
      for (const pid of restants) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // Ended meanwhile.
        }
      }
      throw new Error(`processus encore en vie après la fin de la session : ${restants.join(", ")}`);
    }
    await pause(50);
  }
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
