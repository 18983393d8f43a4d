// Two real Syncthing daemons that keep one folder the same in two temporary
// homes, as two machines of a team would, on the loopback address alone:
// global and local discovery, relays, NAT traversal, usage and crash
// reporting and upgrades off, each peer dialled at tcp://127.0.0.1:PORT on
// ports picked free. Each daemon's keys are generated first, so that both
// configurations name both device identifiers before either starts; they
// start one after the other (started at once, two daemons may dial each
// other at the same instant and both drop the connection for half a minute).
// Every wait is bounded; the daemons are stopped by their process ids.
import { spawn, spawnSync } from "node:child_process";
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { randomBytes } from "node:crypto";
import { attendre, pause, portLibre } from "./webdriver.js";

/** The shared folder's identifier in both configurations. */
const DOSSIER = "tessel-partage";

/**
 * @typedef {object} Demon one daemon and the replica it keeps
 * @property {string} nom "a" or "b", its device name
 * @property {string} replique the synced folder on this side
 * @property {string} identifiant its device identifier
 * @property {() => number | undefined} pid
 * @property {(chemin: string, parametres?: Record<string, string>, methode?: string) => Promise<any>} rest
 *   a call of its REST interface, GET unless told
 */

/**
 * @typedef {object} Paire
 * @property {[Demon, Demon]} demons
 * @property {() => Promise<void>} synchronises has both sides scan their replica now, then waits
 *   until each has everything the other has
 * @property {() => Promise<void>} arreter stops both daemons by their pids and removes both homes
 */

/** @param {string} texte */
const xml = (texte) => texte.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;");

/**
 * Runs a short Syncthing command to its end, bounded.
 * @param {string[]} args
 * @param {NodeJS.ProcessEnv} env
 * @returns {string} its standard output
 */
function syncthing(args, env) {
  const fini = spawnSync("syncthing", args, { env, encoding: "utf8", timeout: 60000 });
  if (fini.error || fini.status !== 0) {
    throw new Error(`syncthing ${args.join(" ")} : ${fini.error?.message ?? fini.stderr}`);
  }
  return fini.stdout;
}

/**
 * The configuration of one daemon: itself and its peer, each reached on the
 * loopback only, the shared folder watched with a one-second delay.
 * @param {{ identifiant: string, nom: string, port: number }} soi
 * @param {{ identifiant: string, nom: string, port: number }} pair
 * @param {{ port: number, cle: string, replique: string }} local
 * @returns {string}
 */
function configuration(soi, pair, local) {
  const appareil = (/** @type {{ identifiant: string, nom: string, port: number }} */ d) => `
    <device id="${d.identifiant}" name="${d.nom}" compression="metadata" introducer="false" skipIntroductionRemovals="false" introducedBy="">
        <address>tcp://127.0.0.1:${d.port}</address>
        <paused>false</paused>
        <autoAcceptFolders>false</autoAcceptFolders>
    </device>`;
  return `<configuration version="36">
    <folder id="${DOSSIER}" label="${DOSSIER}" path="${xml(local.replique)}" type="sendreceive" rescanIntervalS="30" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="${soi.identifiant}" introducedBy=""></device>
        <device id="${pair.identifiant}" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <maxConflicts>10</maxConflicts>
        <markerName>.stfolder</markerName>
    </folder>${appareil(soi)}${appareil(pair)}
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:${local.port}</address>
        <apikey>${local.cle}</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${soi.port}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <reconnectionIntervalS>2</reconnectionIntervalS>
        <setLowPriority>false</setLowPriority>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
`;
}

/**
 * Stops a process by its pid and waits for its end, bounded; killed if it
 * does not end by itself.
 * @param {import("node:child_process").ChildProcess} processus
 * @param {Promise<unknown>} fin settled when it has ended
 */
async function arreterProcessus(processus, fin) {
  if (processus.exitCode !== null || processus.signalCode !== null || processus.pid === undefined) return;
  process.kill(processus.pid, "SIGTERM");
  const arrete = await Promise.race([fin.then(() => true), pause(15000).then(() => false)]);
  if (!arrete && processus.exitCode === null) {
    process.kill(processus.pid, "SIGKILL");
    await fin;
  }
}

/**
 * Starts two daemons sharing one folder, connected to each other.
 * @returns {Promise<Paire>}
 */
export async function paireSyncthing() {
  const racine = await mkdtemp(join(tmpdir(), "tessel-syncthing-"));
  /** @type {{ processus: import("node:child_process").ChildProcess, fin: Promise<unknown> }[]} */
  const lances = [];
  const arreter = async () => {
    for (const { processus, fin } of lances) await arreterProcessus(processus, fin);
    await rm(racine, { recursive: true, force: true });
  };
  try {
    const cotes = [];
    for (const nom of ["a", "b"]) {
      const maison = join(racine, nom);
      const config = join(maison, "syncthing");
      const replique = join(maison, "Plannings");
      await mkdir(join(replique, ".stfolder"), { recursive: true });
      const env = { ...process.env, HOME: maison, XDG_CONFIG_HOME: join(maison, ".config"), STNOUPGRADE: "1", STNORESTART: "1" };
      syncthing(["generate", "--home", config, "--no-default-folder", "--skip-port-probing"], env);
      const identifiant = syncthing(["serve", "--home", config, "--device-id"], env).trim();
      cotes.push({ nom, config, replique, env, identifiant, port: await portLibre(), gui: await portLibre(), cle: randomBytes(16).toString("hex") });
    }
    for (const [soi, pair] of [[cotes[0], cotes[1]], [cotes[1], cotes[0]]]) {
      await writeFile(join(soi.config, "config.xml"), configuration(soi, pair, { port: soi.gui, cle: soi.cle, replique: soi.replique }));
    }

    /** @type {Demon[]} */
    const demons = [];
    for (const cote of cotes) {
      const processus = spawn(
        "syncthing",
        ["serve", "--home", cote.config, "--no-browser", "--no-restart", "--no-upgrade", "--logflags=0", `--logfile=${join(cote.config, "journal.txt")}`],
        { env: cote.env, stdio: "ignore" },
      );
      const fin = new Promise((r) => processus.once("exit", r));
      lances.push({ processus, fin });
      /** @type {Demon["rest"]} */
      const rest = async (chemin, parametres = {}, methode = "GET") => {
        const adresse = `http://127.0.0.1:${cote.gui}${chemin}?${new URLSearchParams(parametres)}`;
        const reponse = await fetch(adresse, { method: methode, headers: { "X-API-Key": cote.cle }, signal: AbortSignal.timeout(30000) });
        if (!reponse.ok) throw new Error(`syncthing ${cote.nom} ${chemin} : ${reponse.status} ${await reponse.text()}`);
        const texte = await reponse.text();
        return texte === "" ? null : JSON.parse(texte);
      };
      const demon = { nom: cote.nom, replique: cote.replique, identifiant: cote.identifiant, pid: () => processus.pid, rest };
      await attendre(
        () => rest("/rest/system/ping").then((r) => r.ping === "pong", () => false),
        `démarrage de syncthing ${cote.nom}`,
        60000,
      );
      demons.push(demon);
    }
    const [a, b] = demons;
    await attendre(
      async () => {
        const connexions = await a.rest("/rest/system/connections").catch(() => null);
        return connexions?.connections?.[b.identifiant]?.connected === true;
      },
      "connexion des deux démons syncthing",
      90000,
    );

    /** Whether `soi` has all that `pair` has and neither has a scan pending. @param {Demon} soi @param {Demon} pair */
    const aJour = async (soi, pair) => {
      const [etat, achevement] = await Promise.all([
        soi.rest("/rest/db/status", { folder: DOSSIER }),
        pair.rest("/rest/db/completion", { folder: DOSSIER, device: soi.identifiant }),
      ]);
      return etat.state === "idle" && etat.needTotalItems === 0 && achevement.completion === 100 && achevement.needItems === 0;
    };
    // A change waits for the folder watcher's delay before its side even
    // knows it: each side scans first (the call ends with the scan).
    const synchronises = async () => {
      await Promise.all(demons.map((d) => d.rest("/rest/db/scan", { folder: DOSSIER }, "POST")));
      await attendre(
        async () => (await aJour(a, b).catch(() => false)) && (await aJour(b, a).catch(() => false)),
        "synchronisation des deux répliques",
        60000,
      );
    };
    return { demons: [a, b], synchronises, arreter };
  } catch (erreur) {
    await arreter();
    throw erreur;
  }
}
