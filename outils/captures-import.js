// Screenshots of the CSV import preview in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-import.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration is opened as a user opens it
// (the dialog's answer queued, Ctrl+O), then the controller opens the preview
// of a small CSV text whose rows show every state: ready, with warnings,
// waiting for an unknown project, in error (among them a title across two
// lines, which the planning refuses), before and after the unknown project
// is settled, in French and in English. Each PNG is written to the folder (a
// new temporary one by default) for a person to look at.
import { capturerScenes } from "./scenes.js";


const CSV = [
  "Réf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de;Couleur",
  "1;;Étagère à souder;Deux montants et une tablette, à reprendre après le contrôle de la cote d'entraxe;2,5;Haute;15/04/2026;atelier, soudure;;rouge",
  "2;Nouvelle ligne;Cuve;;4;Basse;;;1;",
  "3;Nouvelle ligne;Porte vitrée;;;Urgent;30/04/2026;;9;",
  '4;;"Titre sur\ndeux lignes";;1;;01/05/2026;;;',
  "5;;;;abc;;31/02/2026;;;",
  "",
].join("\n");

// Runs with the controller `c`: opens the preview of the text, the unknown
// project chosen or not, in the scene's language.
const MONTRER = `
  const [scene, texte] = args;
  const { rendre } = await module("controleur/affichage.js");
  const { changerLangue } = await module("controleur/langue.js");
  const { analyserCsv } = await module("noyau/csv.js");
  const { verifierLignes, projetParDefautImport } = await module("controleur/importcsv.js");
  changerLangue(c, scene.langue ?? "fr", false);
  const analyse = verifierLignes(c.planning, analyserCsv(c.planning, texte));
  const inconnus = Object.fromEntries(analyse.projetsInconnus.map((nom) => [nom, scene.creer ? "creer" : ""]));
  c.etat.ecranPlateau = { type: "import", nom: "taches-atelier.csv", analyse, choix: { defaut: projetParDefautImport(c, "taches-atelier.csv", null), inconnus } };
  rendre(c);
  return c.page.plateau.querySelectorAll("tbody tr").length;`;

/** @type {Array<[string, Record<string, any>]>} */
const SCENES = [
  ["a-choisir", {}],
  ["pret", { creer: true }],
  ["a-choisir-en", { langue: "en" }],
];

await capturerScenes("import", SCENES, MONTRER, "lignes", CSV);
