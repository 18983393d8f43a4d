// A private session bus for one test, on a socket in a temporary folder, and
// on it, when asked, a stand-in for the desktop's settings portal
// (portail_factice.py) whose colour scheme the test sets and changes. The bus
// activates nothing; both processes are stopped by their ids and the folder
// removed, so that parallel tests never share a bus.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, busPrive } from "./webdriver.js";

const PORTAIL = join(dirname(fileURLToPath(import.meta.url)), "portail_factice.py");

/**
 * A child process whose standard output is kept, line by line.
 * @param {string} programme
 * @param {string[]} args
 * @param {NodeJS.ProcessEnv} env
 */
function lancer(programme, args, env) {
  const processus = spawn(programme, args, { env, stdio: ["pipe", "pipe", "pipe"] });
  /** @type {string[]} */
  const lignes = [];
  let reste = "";
  let erreurs = "";
  processus.stdout.on("data", (morceau) => {
    const parties = (reste + morceau).split("\n");
    reste = parties.pop() ?? "";
    lignes.push(...parties);
  });
  processus.stderr.on("data", (morceau) => (erreurs += morceau));
  const fin = new Promise((r) => processus.once("exit", r));
  return {
    processus,
    lignes,
    erreurs: () => erreurs,
    /** Stops it by its id, if it still runs, and waits for its end. */
    arreter: async () => {
      if (processus.exitCode === null && processus.signalCode === null) processus.kill("SIGTERM");
      await fin;
    },
  };
}

/**
 * @typedef {object} BusPrive
 * @property {NodeJS.ProcessEnv} env what the application needs in its environment to use the bus
 * @property {(valeur: number) => Promise<void>} changer sets the portal's color-scheme and signals the change
 * @property {() => Promise<void>} fermer stops the portal and the bus, removes their folder
 */

/**
 * Starts a private session bus, and the portal stand-in unless `valeur` is null.
 * @param {number | null} valeur the portal's color-scheme: 0 no preference, 1 dark, 2 light
 * @param {{ ancien?: boolean }} [options] `ancien`: a portal that has only the older Read
 * @returns {Promise<BusPrive>}
 */
export async function busAvecPortail(valeur, { ancien = false } = {}) {
  const dossier = await mkdtemp(join(tmpdir(), "tessel-bus-"));
  /** @type {Awaited<ReturnType<typeof busPrive>> | null} */
  let bus = null;
  /** @type {ReturnType<typeof lancer> | null} */
  let portail = null;
  const fermer = async () => {
    portail?.processus.stdin.end();
    await portail?.arreter();
    await bus?.arreter();
    await rm(dossier, { recursive: true, force: true });
  };
  try {
    bus = await busPrive(dossier);
    const env = { DBUS_SESSION_BUS_ADDRESS: bus.adresse };
    if (valeur !== null) {
      const lance = lancer("/usr/bin/python3", [PORTAIL, String(valeur), ...(ancien ? ["--ancien"] : [])], { ...process.env, ...env });
      portail = lance;
      await attendre(() => lance.lignes.includes("pret") || lance.processus.exitCode !== null, "portail factice", 10000);
      if (!lance.lignes.includes("pret")) throw new Error(`portail_factice.py : ${lance.erreurs()}`);
    }
    return {
      env,
      changer: async (nouvelle) => {
        const lance = portail;
        if (lance === null) throw new Error("aucun portail sur ce bus");
        const avant = lance.lignes.filter((l) => l === "change").length;
        lance.processus.stdin.write(`${nouvelle}\n`);
        await attendre(() => lance.lignes.filter((l) => l === "change").length > avant, "changement signalé par le portail", 10000);
      },
      fermer,
    };
  } catch (erreur) {
    await fermer();
    throw erreur;
  }
}
