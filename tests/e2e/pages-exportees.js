// What an exported page must do in a real browser, checked the same way for
// a page built here and for one the application wrote.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { attendre } from "./webdriver.js";

/**
 * A page's script with one character changed, in a comment of the bundle so
 * that the code itself would still run if the browser let it.
 * @param {string} page
 */
export function altererScript(page) {
  const debut = page.indexOf("\n<script>") + "\n<script>".length;
  const i = page.indexOf("// i18n/", debut);
  assert.ok(i > debut, "repère du paquet introuvable");
  return page.slice(0, i + 3) + "I" + page.slice(i + 4);
}

/**
 * What a page shows once its viewer has drawn, or after a while if it never
 * does: the visible text, and whether the viewer's bar is there.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 */
async function contenuAffiche(navigateur) {
  return navigateur.executer(
    "return { texte: document.body.innerText.trim(), barre: document.querySelector('.barre') !== null, postits: document.querySelectorAll('.plateau .postit').length };",
  );
}

/**
 * The checks of a page in a browser, shared with the application's own export.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 * @param {string} fichier path of the page
 * @param {string[]} noms people expected on the page
 */
export async function verifierPage(navigateur, fichier, noms) {
  await navigateur.aller(pathToFileURL(fichier).href);
  await attendre(async () => (await contenuAffiche(navigateur)).barre, "dessin de la page exportée");
  const vu = await contenuAffiche(navigateur);
  for (const nom of noms) assert.ok(vu.texte.includes(nom), `${nom} est sur la page`);
  assert.ok(vu.postits > 0, "des post-its sont dessinés");

  // Navigation: the next period, then back to today's.
  const periode = () => navigateur.executer("return document.querySelector('.periode').textContent;");
  const avant = await periode();
  await navigateur.cliquer(await navigateur.trouver('[data-action="decaler"][data-valeur="1"]'));
  assert.notEqual(await periode(), avant);
  await navigateur.cliquer(await navigateur.trouver('[data-action="aujourdhui"]'));
  assert.equal(await periode(), avant);

  // Search: typed in the field, the results tab opens on the found task.
  const titre = await navigateur.executer("return document.querySelector('.plateau .postit .postit-titre').textContent;");
  await navigateur.taper(await navigateur.trouver(".champ-recherche"), titre);
  await attendre(() => navigateur.executer("return document.querySelector('.plateau').classList.contains('avec-recherche');"), "recherche");
  const resultats = await navigateur.executer("return [...document.querySelectorAll('.panneau [data-action=\"aller-resultat\"]')].map((e) => e.textContent);");
  assert.ok(resultats.some((/** @type {string} */ r) => r.includes(titre)), `« ${titre} » est dans les résultats`);

  // Nothing was fetched: no resource but the page itself, no request out.
  const ressources = await navigateur.executer("return performance.getEntriesByType('resource').map((e) => e.name).filter((n) => !n.startsWith('data:'));");
  assert.deepEqual(ressources, []);
  assert.deepEqual(horsDeLaPage(await navigateur.requetes(), fichier), []);
}

/**
 * The requests that are not the loading of the page itself.
 * @param {string[]} requetes
 * @param {string} fichier
 */
const horsDeLaPage = (requetes, fichier) => requetes.filter((r) => r !== pathToFileURL(fichier).href);

/**
 * A tampered page shows nothing: its only script is refused by the policy.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 * @param {string} fichier
 */
export async function verifierRefus(navigateur, fichier) {
  await navigateur.aller(pathToFileURL(fichier).href);
  // The viewer draws within milliseconds when it runs at all.
  await new Promise((r) => setTimeout(r, 1500));
  assert.deepEqual(await contenuAffiche(navigateur), { texte: "", barre: false, postits: 0 });
  assert.deepEqual(horsDeLaPage(await navigateur.requetes(), fichier), []);
}

/**
 * With the browser's scripts disabled, the page shows only its notice.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 * @param {string} fichier
 * @param {string} avis the expected text of the notice
 */
export async function verifierSansScript(navigateur, fichier, avis) {
  await navigateur.aller(pathToFileURL(fichier).href);
  assert.deepEqual(await contenuAffiche(navigateur), { texte: avis, barre: false, postits: 0 });
}

/**
 * The proxy does see a request when one is made, so that its zero means
 * something.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 */
export async function verifierMouchard(navigateur) {
  await navigateur.aller("http://export.invalid/").catch(() => {});
  /** @type {string[]} */
  const vues = [];
  await attendre(async () => {
    vues.push(...(await navigateur.requetes()));
    return vues.some((r) => r.includes("export.invalid"));
  }, "requête vue", 10000);
}
