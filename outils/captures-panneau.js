// Screenshots of the side panel in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-panneau.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration is opened as a user opens it
// (the dialog's answer queued, Ctrl+O), then the controller shows each list,
// the sheet of a task (editable, being edited, with its split form scrolled
// into view, read-only while a meeting is reviewed, in the calculated mode)
// and the changes and the sheet in English. Each PNG is written to the
// folder (a new temporary one by default) for a person to look at.
import { capturerScenes } from "./scenes.js";


// Runs with the controller `c`: shows one display state. `fiche` selects the
// task with the most links and labels; `revue` reviews the latest meeting;
// `alerte` highlights the first alert; `bas` scrolls the panel to its end.
const MONTRER = `
  const [scene] = args;
  const affichage = await module("controleur/affichage.js");
  const { choisirLangue } = await module("i18n/i18n.js");
  const { derniereReunion, planningDeReunion } = await module("noyau/reunions.js");
  choisirLangue(scene.langue ?? "fr");
  const poids = (t) => t.dependances.length + t.etiquettes.length + c.planning.taches.filter((x) => x.dependances.includes(t.id)).length;
  const riche = [...c.planning.taches].sort((a, b) => poids(b) - poids(a))[0];
  const reunion = derniereReunion(c.planning);
  c.revue = scene.revue ? { reunion, planning: planningDeReunion(c.planning, reunion) } : null;
  const { decoupe = false, ...etat } = scene.etat ?? {};
  Object.assign(
    c.etat,
    { onglet: "afaire", edition: null, recherche: "", mode: "postit", evidence: null },
    etat,
    { ecran: scene.fiche ? { type: "fiche", id: riche.id, decoupe } : { type: "onglets" } },
  );
  if (scene.alerte) {
    affichage.rendre(c);
    const { cle, titre, texte } = c.ctx.alertes[0];
    c.etat.evidence = { cle, titre, texte };
  }
  affichage.rendre(c);
  const contenu = c.page.panneau.querySelector(".panneau-contenu");
  contenu.scrollTop = scene.bas ? contenu.scrollHeight : 0;
  return c.page.panneau.querySelectorAll("*").length;`;

/** @type {Array<[string, Record<string, any>]>} */
const SCENES = [
  ["afaire", { etat: { onglet: "afaire" } }],
  ["alertes", { etat: { onglet: "alertes" }, alerte: true }],
  ["changements", { etat: { onglet: "changements" } }],
  ["resultats", { etat: { onglet: "resultats", recherche: "essai" } }],
  ["fiche", { fiche: true }],
  ["fiche-edition", { fiche: true, etat: { edition: "etiquette" } }],
  ["fiche-titre", { fiche: true, etat: { edition: "titre" } }],
  ["fiche-decoupe", { fiche: true, etat: { edition: "description", decoupe: true }, bas: true }],
  ["fiche-calcul", { fiche: true, etat: { mode: "calcule" } }],
  ["revue-afaire", { revue: true, etat: { onglet: "afaire" } }],
  ["revue-changements", { revue: true, etat: { onglet: "changements" } }],
  ["revue-fiche", { revue: true, fiche: true }],
  ["changements-en", { etat: { onglet: "changements" }, langue: "en" }],
  ["fiche-en", { fiche: true, langue: "en" }],
];

await capturerScenes("panneau", SCENES, MONTRER, "éléments");
