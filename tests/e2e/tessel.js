// What the end-to-end tests share about Tessel' itself, on top of the
// WebDriver client: calling a command from the page, waiting for the page, and
// a session that records the application's exit status.
import { readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { attendre, binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";

/** @typedef {import("./webdriver.js").Session & { dossier: string }} SessionTessel */

// The driver does not keep the order of an object's keys: `enJson` has the
// result written as JSON text in the page, where that order is still known.
const APPELER = `
  const [commande, args, enJson] = arguments;
  const fini = arguments[arguments.length - 1];
  window.tessel.appeler(commande, args).then(
    (resultat) => fini({ resultat: enJson === true ? JSON.stringify(resultat) : resultat }),
    (erreur) => fini({ erreur: erreur instanceof Error ? erreur.message : String(erreur) }));`;

/**
 * Calls a native command from the page, through the bridge.
 * @param {import("./webdriver.js").Session} session
 * @param {string} commande
 * @param {any} [args] passed as they are, so that mistyped arguments can be sent
 * @returns {Promise<{ resultat?: any, erreur?: string }>} exactly one of the two keys
 */
export const appeler = (session, commande, args) => session.executerAsync(APPELER, commande, args);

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
  if ("erreur" in file) throw new Error(`automatisation_dialogue : ${file.erreur}`);
}

/**
 * Calls a command that shows a file dialog, with the dialog's answer queued first.
 * @param {import("./webdriver.js").Session} session
 * @param {string} chemin the path the dialog answers; "" cancels it
 * @param {string} commande
 * @param {object} [args]
 * @returns {Promise<{ resultat?: any, erreur?: string }>} as `appeler`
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

/**
 * Waits until the interface has shown the version, i.e. its modules have run.
 * @param {import("./webdriver.js").Session} session
 * @returns {Promise<void>}
 */
export const pagePrete = (session) =>
  attendre(
    async () => (await session.executer("return document.getElementById('version').textContent")) !== "",
    "affichage de la version",
  );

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
