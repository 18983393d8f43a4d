// Screenshots of the side panel in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-panneau.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration is opened as a user opens it
// (the dialog's answer queued, Ctrl+O), then the controller shows each list,
// the sheet of a task (editable, being edited, with its split form scrolled
// into view, read-only while a meeting is reviewed, in the calculated mode)
// and the changes and the sheet in English. Each PNG is written to the
// folder (a new temporary one by default) for a person to look at.
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const DEMONSTRATION = join(RACINE, "demonstrations", "demonstration-atelier.tessel");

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
  Object.assign(
    c.etat,
    { onglet: "afaire", selection: null, edition: null, decoupe: false, recherche: "", mode: "postit", evidence: null },
    scene.etat,
    { selection: scene.fiche ? riche.id : null },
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

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-panneau-"));
const session = await ouvrirSession();
try {
  await pagePrete(session);
  await mettreEnFile(session, DEMONSTRATION);
  await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  for (const [nom, scene] of SCENES) {
    const elements = await dansLaPage(session, MONTRER, scene);
    // The screenshot shows the last painted frame: let one be painted.
    await pause(300);
    const fichier = join(dossier, `panneau-${nom}.png`);
    await writeFile(fichier, await session.capture(), "base64");
    console.log(`${fichier} (${elements} éléments)`);
  }
} finally {
  await session.fermer();
}
