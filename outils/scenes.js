// What the screenshot scripts share: the real application (build/tessel
// --automation, started by WebKitWebDriver with a temporary HOME) on the
// workshop demonstration, opened as a user opens it (the dialog's answer
// queued, Ctrl+O), and one PNG per scene and colour scheme written to the
// folder given on the command line (a new temporary one by default) for a
// person to look at: the light one, then the dark one ("-sombre" added).
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");

/** The demonstration the screenshots show. */
export const DEMONSTRATION = join(RACINE, "demonstrations", "demonstration-atelier.tessel");

/** The colour schemes shot, each with what its pictures' names end with. */
export const SCHEMAS = /** @type {const} */ ([
  ["clair", ""],
  ["sombre", "-sombre"],
]);

/**
 * Writes the window's screenshot, as PNG, to `{dossier}/{nom}`.
 * @param {import("../tests/e2e/webdriver.js").Session} session
 * @param {string} dossier
 * @param {string} nom
 * @returns {Promise<string>} the file's path
 */
export async function ecrireCapture(session, dossier, nom) {
  const fichier = join(dossier, nom);
  await writeFile(fichier, await session.capture(), "base64");
  return fichier;
}

/**
 * Puts the page in a colour scheme as the settings' choice does; the message
 * line hidden unless asked otherwise, so that it covers nothing.
 * @param {import("../tests/e2e/webdriver.js").Session} session
 * @param {string} schema "clair" or "sombre"
 * @param {{ garderMessage?: boolean }} [options]
 */
export async function choisirSchema(session, schema, { garderMessage = false } = {}) {
  await dansLaPage(
    session,
    `const { choisirTheme } = await module("controleur/theme.js");
     choisirTheme(c, args[0]);
     if (!args[1]) {
       clearTimeout(c.minuterieMessage ?? undefined);
       c.page.message.classList.remove("visible");
     }`,
    schema,
    garderMessage,
  );
  // The screenshot shows the last painted frame: let one be painted.
  await session.executerAsync("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));");
}

/**
 * Shows each scene in the page and takes its screenshot in each scheme,
 * named `{prefixe}-{scene}.png` and `{prefixe}-{scene}-sombre.png`; prints
 * each file with what `montrer` answered.
 * @param {string} prefixe
 * @param {ReadonlyArray<readonly [string, any]>} scenes name and argument of each scene
 * @param {string} montrer a body run with the controller `c` (see `dansLaPage`): shows `args[0]`, the scene, and answers a count
 * @param {string} unite what that count counts, for the printed line
 * @param {...any} autres further arguments of `montrer`
 */
export async function capturerScenes(prefixe, scenes, montrer, unite, ...autres) {
  const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), `tessel-${prefixe}-`));
  await capturerSur({ demonstration: DEMONSTRATION, dossier, prefixe }, scenes, montrer, unite, ...autres);
}

/**
 * As `capturerScenes`, on the demonstration and into the folder given, in
 * the colour schemes given (both by default).
 * @param {{ demonstration: string, dossier: string, prefixe: string, schemas?: ReadonlyArray<readonly [string, string]> }} ou
 * @param {ReadonlyArray<readonly [string, any]>} scenes
 * @param {string} montrer
 * @param {string} unite
 * @param {...any} autres
 * @returns {Promise<string[]>} the files written, scheme by scheme in the order of the scenes
 */
export async function capturerSur({ demonstration, dossier, prefixe, schemas = SCHEMAS }, scenes, montrer, unite, ...autres) {
  const session = await ouvrirSession();
  /** @type {string[]} */
  const fichiers = [];
  try {
    await pagePrete(session);
    await mettreEnFile(session, demonstration);
    await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
    for (const [schema, suffixe] of schemas) {
      await choisirSchema(session, schema);
      for (const [nom, scene] of scenes) {
        const nombre = await dansLaPage(session, montrer, scene, ...autres);
        // The screenshot shows the last painted frame: let one be painted.
        await pause(300);
        const fichier = join(dossier, `${prefixe}-${nom}${suffixe}.png`);
        await writeFile(fichier, await session.capture(), "base64");
        console.log(`${fichier} (${nombre} ${unite})`);
        fichiers.push(fichier);
      }
    }
  } finally {
    await session.fermer();
  }
  return fichiers;
}
