// What the end-to-end tests share about Tessel' itself, on top of the
// WebDriver client: calling a command from the page, waiting for the page, and
// a session that records the application's exit status.
import { readFile } from "node:fs/promises";
import { existsSync, readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { hostname, userInfo } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";

/** @typedef {import("./webdriver.js").Session & { dossier: string }} SessionTessel */

/** @param {string} texte @returns {string} the text as a regular expression matching it literally */
const motif = (texte) => texte.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/**
 * The start of our lock identity, as a regular expression's source: the
 * system's user and host names, which the host reads whatever the
 * environment says.
 */
export const NOMS_DU_SYSTEME = `${motif(userInfo().username)}@${motif(hostname())}`;

/**
 * The version the binary under test was built with: its build folder's
 * project version, the one place the version is written.
 * @returns {string}
 */
export function versionProjet() {
  const cache = readFileSync(join(dirname(binaire()), "CMakeCache.txt"), "utf8");
  const version = /^CMAKE_PROJECT_VERSION:STATIC=(.+)$/m.exec(cache)?.[1];
  if (!version) throw new Error(`version du projet absente de ${join(dirname(binaire()), "CMakeCache.txt")}`);
  return version;
}

const FERMER = join(dirname(fileURLToPath(import.meta.url)), "fermer_fenetre.py");
const VARIANTE = join(dirname(fileURLToPath(import.meta.url)), "variante_fenetre.py");
const FENETRES = join(dirname(fileURLToPath(import.meta.url)), "fenetres.py");
const DEPOSER = join(dirname(fileURLToPath(import.meta.url)), "deposer.py");
const REDIMENSIONNER = join(dirname(fileURLToPath(import.meta.url)), "redimensionner.py");

/**
 * Runs one of the tests' window-system helpers with the system's python3
 * (Debian's python3-xlib and python3-gi belong to it), bounded in time.
 * @param {string} script
 * @param {string[]} args
 */
function aide(script, args) {
  const sortie = spawnSync("/usr/bin/python3", [script, ...args], { encoding: "utf8", timeout: 30000 });
  if (sortie.status !== 0) throw new Error(`${script} : ${sortie.error ?? ""}${sortie.stderr}`);
}

/**
 * Drops files on the window of the process `pid` from another program, a
 * GTK drag source driven by the pointer as a file manager's would be.
 * @param {number} pid
 * @param {string[]} fichiers
 */
export const deposer = (pid, fichiers) => aide(DEPOSER, ["--pid", String(pid), ...fichiers]);

/**
 * Gives the windows of the process `pid` a new size, as a window manager would.
 * @param {number} pid
 * @param {number} largeur
 * @param {number} hauteur
 */
export const redimensionner = (pid, largeur, hauteur) =>
  aide(REDIMENSIONNER, ["--pid", String(pid), "--largeur", String(largeur), "--hauteur", String(hauteur)]);

/**
 * The windows shown on the display by these processes, as the window system
 * sees them.
 * @param {number[]} pids
 * @returns {{ titre: string, pid: number, largeur: number, hauteur: number, maximisee: boolean }[]}
 */
export function fenetresAffichees(pids) {
  const sortie = spawnSync("/usr/bin/python3", [FENETRES, ...pids.flatMap((p) => ["--pid", String(p)])], {
    encoding: "utf8",
  });
  if (sortie.status !== 0) throw new Error(`fenetres.py : ${sortie.stderr}`);
  return JSON.parse(sortie.stdout);
}

/**
 * Asks the window to close as a window manager does. Debian's python3-xlib
 * belongs to the system's interpreter, not to another python3 that may come
 * first in PATH.
 * @param {number[]} pids the window's process is one of them
 * @param {number} [fois] requests sent one after the other
 */
export function demanderFermeture(pids, fois = 1) {
  const args = [FERMER, "--fois", String(fois), ...pids.flatMap((p) => ["--pid", String(p)])];
  const sortie = spawnSync("/usr/bin/python3", args, { encoding: "utf8" });
  if (sortie.status !== 0) throw new Error(`fermer_fenetre.py : ${sortie.stderr}`);
}

/**
 * The variant of its decorations that the window has, as window managers read it.
 * @param {number[]} pids the window's process is one of them
 * @returns {string} "dark", or "" for the default, light one
 */
export function varianteFenetre(pids) {
  const sortie = spawnSync("/usr/bin/python3", [VARIANTE, ...pids.flatMap((p) => ["--pid", String(p)])], { encoding: "utf8" });
  if (sortie.status !== 0) throw new Error(`variante_fenetre.py : ${sortie.stderr}`);
  return sortie.stdout.trim();
}

// The driver does not keep the order of an object's keys: `enJson` has the
// result written as JSON text in the page, where that order is still known.
// A failure of the host is the JSON text of {code, details}: read back as
// that record; any other failure is its message.
const APPELER = `
  const [commande, args, enJson] = arguments;
  const fini = arguments[arguments.length - 1];
  const echec = (erreur) => {
    const texte = erreur instanceof Error ? erreur.message : String(erreur);
    try {
      return JSON.parse(texte);
    } catch {
      return texte;
    }
  };
  window.tessel.appeler(commande, args).then(
    (resultat) => fini({ resultat: enJson === true ? JSON.stringify(resultat) : resultat }),
    (erreur) => fini({ erreur: echec(erreur) }));`;

/**
 * @typedef {{ code: string, details: Record<string, any> }} Echec a failure of the host, as the bridge carries it
 */

/**
 * Real keys through the driver: each entry a text whose characters are
 * pressed and released one after the other, or keys held together (a
 * shortcut), released in the reverse order.
 * @param {import("./webdriver.js").Session} session
 * @param {(string | string[])[]} frappes
 */
export const taper = (session, frappes) =>
  session.actions([
    {
      type: "key",
      id: "clavier",
      actions: frappes.flatMap((f) =>
        Array.isArray(f)
          ? [...f.map((value) => ({ type: "keyDown", value })), ...[...f].reverse().map((value) => ({ type: "keyUp", value }))]
          : Array.from(f).flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]),
      ),
    },
  ]);

/**
 * Calls a native command from the page, through the bridge.
 * @param {import("./webdriver.js").Session} session
 * @param {string} commande
 * @param {any} [args] passed as they are, so that mistyped arguments can be sent
 * @returns {Promise<{ resultat?: any, erreur?: Echec | string }>} exactly one of the two keys
 */
export const appeler = (session, commande, args) => session.executerAsync(APPELER, commande, args);

// Words a failure as the page does, in each interface language, then gives
// the page its language back.
const MOTS = `
  const [code, details] = arguments;
  const fini = arguments[arguments.length - 1];
  const module = (chemin) => import(new URL(chemin, location.href).href);
  Promise.all([module("i18n/i18n.js"), module("controleur/echecs.js"), module("stockage.js")]).then(
    ([i18n, echecs, stockage]) => {
      const avant = i18n.langue();
      const mots = {};
      for (const l of i18n.LANGUES) {
        i18n.choisirLangue(l);
        mots[l] = echecs.texteEchec(new stockage.ErreurNative(code, details));
      }
      i18n.choisirLangue(avant);
      fini(mots);
    },
    (e) => fini({ erreur: String(e) }));`;

/**
 * The words the page gives a failure of the host, in French and in English.
 * @param {import("./webdriver.js").Session} session
 * @param {Echec} echec
 * @returns {Promise<{ fr: string, en: string }>}
 */
export const motsDeLEchec = (session, { code, details }) => session.executerAsync(MOTS, code, details);

/**
 * As `appeler`, with the result as the page's JSON text of it, which shows the
 * order of its keys.
 * @param {import("./webdriver.js").Session} session
 * @param {string} commande
 * @param {object} args
 * @returns {Promise<{ resultat?: string, erreur?: string }>}
 */
export const appelerEnJson = (session, commande, args) => session.executerAsync(APPELER, commande, args, true);

/**
 * Queues the answer of the next file dialog (under --automation).
 * @param {import("./webdriver.js").Session} session
 * @param {string} chemin the path the dialog answers; "" cancels it
 * @returns {Promise<void>}
 */
export async function mettreEnFile(session, chemin) {
  const file = await appeler(session, "automatisation_dialogue", { chemin });
  if ("erreur" in file) throw new Error(`automatisation_dialogue : ${JSON.stringify(file.erreur)}`);
}

/**
 * Calls a command that shows a file dialog, with the dialog's answer queued first.
 * @param {import("./webdriver.js").Session} session
 * @param {string} chemin the path the dialog answers; "" cancels it
 * @param {string} commande
 * @param {object} [args]
 * @returns {Promise<{ resultat?: any, erreur?: Echec | string }>} as `appeler`
 */
export async function appelerAvecDialogue(session, chemin, commande, args = {}) {
  await mettreEnFile(session, chemin);
  return appeler(session, commande, args);
}

/**
 * Calls `quitter` from the page. The process may end before the driver has
 * answered the script, so its answer proves nothing: the exit status does.
 * @param {import("./webdriver.js").Session} session
 * @returns {Promise<void>}
 */
export const quitter = (session) =>
  session.executer("window.tessel.appeler('quitter', {});").then(
    () => {},
    () => {},
  );

// The page's modules are evaluated once: importing the entry point again
// gives the running controller and its start-up.
const DEMARRAGE = `
  const fini = arguments[arguments.length - 1];
  import(new URL("app.js", location.href).href)
    .then((app) => app.demarrage)
    .then(() => fini(true), (erreur) => fini(String(erreur)));`;

// Runs a function body in the page with the running controller `c`, the
// module namespaces `fichiers` and `enregistrement` (the file workflow and
// the save) and `historique`, and the arguments `args`; what it returns must
// be JSON.
const AVEC_CONTROLEUR = (/** @type {string} */ corps) => `
  const fini = arguments[arguments.length - 1];
  const args = Array.from(arguments).slice(0, -1);
  const module = (chemin) => import(new URL(chemin, location.href).href);
  (async () => {
    const { controleur: c } = await module("app.js");
    const fichiers = await module("controleur/fichiers.js");
    const enregistrement = await module("controleur/enregistrement.js");
    const historique = await module("noyau/historique.js");
    ${corps}
  })().then((r) => fini({ r: r === undefined ? null : r }), (e) => fini({ erreur: String(e) + (e && e.stack ? " " + e.stack : "") }));`;

/**
 * Runs `corps` in the page against the running controller (see above).
 * @param {import("./webdriver.js").Session} session
 * @param {string} corps the body of an async function
 * @param {...any} args
 * @returns {Promise<any>} what the body returns
 */
export async function dansLaPage(session, corps, ...args) {
  const { r, erreur } = await session.executerAsync(AVEC_CONTROLEUR(corps), ...args);
  if (erreur !== undefined) throw new Error(`dans la page : ${erreur}`);
  return r;
}

/**
 * A change to one task through the history, as any edit goes; saved one
 * second later by the application itself.
 * @param {import("./webdriver.js").Session} session
 * @param {string} id
 * @param {object} champs
 * @returns {Promise<void>}
 */
export const modifierTache = (session, id, champs) =>
  dansLaPage(session, "c.historique.executer('Modifier', historique.modifierTache(c.planning, args[0], args[1]));", id, champs);

/**
 * Clicks the element a selector finds in the page; fails when there is none.
 * @param {import("./webdriver.js").Session} session
 * @param {string} selecteur
 * @returns {Promise<void>}
 */
export async function cliquerDans(session, selecteur) {
  const trouve = await session.executer(
    "const e = document.querySelector(arguments[0]); if (e === null) return false; e.click(); return true;",
    selecteur,
  );
  if (!trouve) throw new Error(`${selecteur} n'est pas affiché`);
}

/**
 * Waits until the interface has started: its first display is done and the
 * last planning reopened (or not).
 * @param {import("./webdriver.js").Session} session
 * @returns {Promise<void>}
 */
export async function pagePrete(session) {
  // The page may still be loading when the session starts.
  await attendre(
    async () => (await session.executer("return document.readyState")) === "complete",
    "chargement de la page",
  );
  const pret = await session.executerAsync(DEMARRAGE);
  if (pret !== true) throw new Error(`démarrage de l'interface : ${pret}`);
}

/**
 * A ready session whose application's exit status is written to a file: the
 * driver starts a shell that starts the binary and records its status.
 * @param {{ env?: NodeJS.ProcessEnv, maison?: import("./webdriver.js").Maison }} [options]
 *   passed to `ouvrirSession`
 * @returns {Promise<{ session: SessionTessel, statut: () => Promise<string>, fermer: () => Promise<void> }>}
 *   `statut` waits for the application's end and gives its status
 */
export async function sessionAvecStatut(options = {}) {
  const { dossier, effacer } = await dossierTemporaire();
  const fichierStatut = join(dossier, "statut");
  /** @type {SessionTessel | undefined} */
  let session;
  try {
    session = await ouvrirSession({
      ...options,
      binaire: "/bin/sh",
      args: ["-c", '"$0" "$@"; echo $? > "$TESSEL_STATUT"', binaire(), "--automation"],
      env: { ...options.env, TESSEL_STATUT: fichierStatut },
    });
    await pagePrete(session);
  } catch (erreur) {
    await session?.fermer();
    await effacer();
    throw erreur;
  }
  const statut = async () => {
    await attendre(() => existsSync(fichierStatut), "fin de l'application");
    return (await readFile(fichierStatut, "utf8")).trim();
  };
  const ouverte = session;
  return {
    session: ouverte,
    statut,
    fermer: async () => {
      await ouverte.fermer();
      await effacer();
    },
  };
}
