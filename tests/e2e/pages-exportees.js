// What an exported page must do in a real browser, checked the same way for
// a page built here and for one the application wrote.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { attendre } from "./webdriver.js";

/**
 * Two copies of a page whose script has one character changed, in a comment
 * of the bundle so that the code itself still runs if the browser lets it:
 * `alteree` keeps the page's policy, `temoin` is the same without it, so that
 * what the first does not show is refused by the policy and by nothing else.
 * @param {string} page
 * @returns {{ alteree: string, temoin: string }}
 */
export function copiesAlterees(page) {
  const debut = page.indexOf("\n<script>") + "\n<script>".length;
  const i = page.indexOf("// i18n/", debut);
  assert.ok(i > debut, "repère du paquet introuvable");
  const alteree = page.slice(0, i + 3) + "I" + page.slice(i + 4);
  const politique = /\n<meta http-equiv="Content-Security-Policy" content="[^"]*">/.exec(alteree);
  assert.ok(politique, "politique de la page introuvable");
  return { alteree, temoin: alteree.replace(politique[0], "") };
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
 * @param {string[]} [absents] people who must not be on it
 */
export async function verifierPage(navigateur, fichier, noms, absents = []) {
  await navigateur.aller(pathToFileURL(fichier).href);
  await attendre(async () => (await contenuAffiche(navigateur)).barre, "dessin de la page exportée");
  // From here on, anything the viewer tries that the policy blocks (a fetch,
  // an image, a form) is noted, though it never reaches the network; so is
  // an error thrown by a handler, which would leave the page as it was.
  await navigateur.executer(
    `window.refusPolitique = [];
     document.addEventListener('securitypolicyviolation', (e) => window.refusPolitique.push(e.effectiveDirective + ' ' + e.blockedURI));
     window.erreursPage = [];
     window.addEventListener('error', (e) => window.erreursPage.push(String(e.message)));`,
  );
  const vu = await contenuAffiche(navigateur);
  for (const nom of noms) assert.ok(vu.texte.includes(nom), `${nom} est sur la page :\n${vu.texte}`);
  for (const nom of absents) assert.ok(!vu.texte.includes(nom), `${nom} n'est pas sur la page`);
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
  assert.deepEqual(await navigateur.executer("return [window.refusPolitique, window.erreursPage];"), [[], []]);
}

/**
 * The requests that are not the loading of the page itself.
 * @param {string[]} requetes
 * @param {string} fichier
 */
const horsDeLaPage = (requetes, fichier) => requetes.filter((r) => r !== pathToFileURL(fichier).href);

/**
 * A tampered page shows nothing and its body stays as written (the notice
 * and the two scripts): its only script was refused. The same copy without
 * its policy is drawn, so the policy is what refused it.
 * @param {import("./navigateurs.js").Navigateur} navigateur
 * @param {{ alteree: string, temoin: string }} fichiers paths of the copies of `copiesAlterees`
 */
export async function verifierRefus(navigateur, { alteree, temoin }) {
  await navigateur.aller(pathToFileURL(alteree).href);
  // The viewer draws within milliseconds when it runs at all.
  await new Promise((r) => setTimeout(r, 1500));
  assert.deepEqual(await contenuAffiche(navigateur), { texte: "", barre: false, postits: 0 });
  assert.deepEqual(
    await navigateur.executer("return [...document.body.children].map((e) => e.localName + (e.id ? '#' + e.id : ''));"),
    ["noscript", "script#donnees", "script"],
  );
  assert.deepEqual(horsDeLaPage(await navigateur.requetes(), alteree), []);

  await navigateur.aller(pathToFileURL(temoin).href);
  await attendre(async () => (await contenuAffiche(navigateur)).barre, "dessin de la copie sans politique");
  assert.deepEqual(horsDeLaPage(await navigateur.requetes(), temoin), []);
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
