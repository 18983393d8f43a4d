// Screenshots of the settings screen in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-reglages.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration is opened as a user opens it
// (the dialog's answer queued, Ctrl+O), then the controller shows the
// settings: from the top, the project fields and team settings with the
// holidays unfolded, a value being edited, former members and inactive
// projects listed, and the screen in English. Each PNG is written to the
// folder (a new temporary one by default) for a person to look at.
import { capturerScenes } from "./scenes.js";


// Runs with the controller `c`: shows the settings in one state, the panel
// scrolled to the element `vers` names (its top), or to its top.
const MONTRER = `
  const [scene] = args;
  const affichage = await module("controleur/affichage.js");
  const { changerLangue } = await module("controleur/langue.js");
  changerLangue(c, scene.langue ?? "fr", false);
  Object.assign(c.etat, { ecran: { type: "reglages" }, edition: null, feriesOuverts: false, voirAnciens: false, voirInactifs: false }, scene.etat);
  affichage.rendre(c);
  const contenu = c.page.panneau.querySelector(".panneau-contenu");
  const cible = scene.vers ? c.page.panneau.querySelector(scene.vers) : null;
  contenu.scrollTop = cible === null ? 0 : cible.offsetTop - contenu.offsetTop - 8;
  return c.page.panneau.querySelectorAll("*").length;`;

/** @type {Array<[string, Record<string, any>]>} */
const SCENES = [
  ["haut", {}],
  ["equipe", { etat: { voirAnciens: true, voirInactifs: true }, vers: '[data-action="ouvrir-personne"]' }],
  ["champs", { vers: ".ligne-champ-config" }],
  ["reglages-equipe", { etat: { feriesOuverts: true }, vers: '[data-editer="planning.nom"]' }],
  ["feries", { etat: { feriesOuverts: true }, vers: ".jours-feries" }],
  ["edition", { etat: { edition: "equipe.heures" }, vers: '[data-saisie="equipe.heures"]' }],
  ["bas", { vers: '[data-choix="langue"]' }],
  ["haut-en", { langue: "en" }],
  ["reglages-equipe-en", { langue: "en", etat: { feriesOuverts: true }, vers: '[data-editer="planning.nom"]' }],
];

await capturerScenes("reglages", SCENES, MONTRER, "éléments");
