// Screenshots of the people and project cards, the backups screen and the
// export screen in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-cartes.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration is opened as a user opens it
// (the dialog's answer queued, Ctrl+O), then the controller shows the card of
// the person with the most absences and of the project with the most tasks
// (top, bottom, a value being edited), the backups screen with a list of
// copies and one of them previewed (a copy made from the planning with a task
// removed and a meeting dropped), the export screen in each kind, and some of
// them in English. Each PNG is written to the folder (a new temporary one by
// default) for a person to look at.
import { capturerScenes } from "./scenes.js";


// Runs with the controller `c`: shows one screen, the panel scrolled to the
// element `vers` names (its top), or to its top.
const MONTRER = `
  const [scene] = args;
  const affichage = await module("controleur/affichage.js");
  const { changerLangue } = await module("controleur/langue.js");
  const { chiffres, differences } = await module("noyau/comparaison.js");
  changerLangue(c, scene.langue ?? "fr", false);
  const p = c.planning;
  const personne = [...p.personnes].sort((a, b) => b.absences.length - a.absences.length)[0];
  const nb = (j) => p.taches.filter((t) => t.projet === j.id).length;
  const projet = [...p.projets].sort((a, b) => nb(b) - nb(a))[0];
  const jour = new Date().toISOString().slice(0, 10);
  const liste = [
    { nom: "a.avant.tessel", sorte: "avant_restauration", quand: jour + "_14-03-27", taille: 41000 },
    { nom: "b.tessel", sorte: "heure", quand: jour + "_09", taille: 40200 },
    { nom: "c.tessel", sorte: "heure", quand: "2026-03-10_17", taille: 300 },
    { nom: "d.tessel", sorte: "jour", quand: "2026-03-09", taille: 39800 },
  ];
  const copie = structuredClone(p);
  copie.taches.pop();
  copie.reunions.pop();
  const choix = { sauvegarde: liste[1], planning: copie, chiffres: chiffres(copie), differences: differences(p, copie) };
  const ecrans = {
    personne: { type: "carte-personne", id: personne.id },
    projet: { type: "carte-projet", id: projet.id },
    sauvegardes: { type: "sauvegardes", liste, chargement: false, choix: null },
    choix: { type: "sauvegardes", liste, chargement: false, choix },
    export: { type: "export", sorte: scene.exporter, personne: scene.exporter === "personne" ? personne.id : null, sous: { type: "onglets" } },
  };
  Object.assign(c.etat, { ecran: ecrans[scene.ecran], edition: null, feriesOuverts: false }, scene.etat);
  affichage.rendre(c);
  const contenu = c.page.panneau.querySelector(".panneau-contenu");
  const cible = scene.vers ? c.page.panneau.querySelector(scene.vers) : null;
  contenu.scrollTop = cible === null ? 0 : cible.offsetTop - contenu.offsetTop - 8;
  return c.page.panneau.querySelectorAll("*").length;`;

/** @type {Array<[string, Record<string, any>]>} */
const SCENES = [
  ["personne", { ecran: "personne" }],
  ["personne-absences", { ecran: "personne", etat: { feriesOuverts: true }, vers: ".jours-feries" }],
  ["personne-bas", { ecran: "personne", vers: '[data-action="personne-active"]' }],
  ["personne-edition", { ecran: "personne", etat: { edition: "personne.heures" } }],
  ["projet", { ecran: "projet" }],
  ["projet-bas", { ecran: "projet", vers: '[data-action="modele-csv"]' }],
  ["projet-edition", { ecran: "projet", etat: { edition: "projet.description" } }],
  ["sauvegardes", { ecran: "sauvegardes" }],
  ["sauvegardes-choix", { ecran: "choix" }],
  ["export-equipe", { ecran: "export", exporter: "equipe" }],
  ["export-personne", { ecran: "export", exporter: "personne" }],
  ["export-chacun", { ecran: "export", exporter: "chacun" }],
  ["personne-en", { ecran: "personne", langue: "en" }],
  ["sauvegardes-choix-en", { ecran: "choix", langue: "en" }],
  ["export-personne-en", { ecran: "export", exporter: "personne", langue: "en" }],
];

await capturerScenes("cartes", SCENES, MONTRER, "éléments");
