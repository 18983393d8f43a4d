// Shared by the export tests: the bundle generated from the current sources
// before the page builder is imported, and a page opened under jsdom.
import { JSDOM, VirtualConsole } from "jsdom";
import { ecrirePaquet } from "../../outils/paquet.js";

ecrirePaquet();

export const paquet = await import("../../interface/export/paquet.js");
export const exporter = await import("../../interface/export/exporter.js");

/**
 * A page cut into its stylesheet, its script, and its lines with those two
 * replaced by "STYLE" and "SCRIPT" (they hold line feeds of their own).
 * @param {string} page
 */
export function decouper(page) {
  const style = /<style>([\s\S]*?)<\/style>\n/.exec(page)?.[1];
  const script = /\n<script>([\s\S]*?)<\/script>\n<\/body>\n<\/html>\n$/.exec(page)?.[1];
  if (style === undefined || script === undefined) throw new Error("page sans feuille de style ou sans script");
  if (!page.endsWith("\n")) throw new Error("la page ne finit pas par un saut de ligne");
  const reste = page.replace(`<style>${style}</style>`, "<style>STYLE</style>").replace(`<script>${script}</script>`, "<script>SCRIPT</script>");
  return { style, script, lignes: reste.slice(0, -1).split("\n") };
}

/**
 * The text between a line's opening tag and its closing tag.
 * @param {string} ligne
 * @param {string} ouverture
 * @param {string} fermeture
 */
export function contenu(ligne, ouverture, fermeture) {
  if (!ligne.startsWith(ouverture) || !ligne.endsWith(fermeture)) throw new Error(`ligne inattendue : ${ligne.slice(0, 80)}`);
  return ligne.slice(ouverture.length, ligne.length - fermeture.length);
}

/** @type {WeakMap<object, string[]>} */
const ERREURS = new WeakMap();

/**
 * A page opened under jsdom with its script run (jsdom does not enforce the
 * policy; the browser tests do).
 * @param {string} page
 * @param {(fenetre: Window & typeof globalThis) => void} [avant] run on the window before the page's script, to lay it out
 * @returns {Promise<Window & typeof globalThis>}
 */
export async function ouvrir(page, avant) {
  /** @type {string[]} */
  const erreurs = [];
  const console = new VirtualConsole();
  console.on("jsdomError", (e) => erreurs.push(e.message));
  const dom = new JSDOM(page, { runScripts: "dangerously", pretendToBeVisual: true, virtualConsole: console, beforeParse: (w) => avant?.(/** @type {any} */ (w)) });
  await new Promise((r) => dom.window.addEventListener("load", r));
  if (erreurs.length > 0) throw new Error(`erreurs de la page : ${erreurs.join(" ; ")}`);
  ERREURS.set(dom.window, erreurs);
  return /** @type {any} */ (dom.window);
}

/**
 * The errors a page opened by `ouvrir` has thrown since it was opened: a
 * failure in a click or key handler leaves the page as it was, so an
 * action's test could not tell it from an action that changes nothing.
 * @param {Window} w
 * @returns {string[]}
 */
export const erreursDe = (w) => [...(ERREURS.get(w) ?? [])];
