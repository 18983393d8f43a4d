// Screenshots of the side panel drawn by the real modules in the real web view:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-panneau.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. The workshop demonstration, moved to the current week, is
// drawn into a side panel put in place of the page's content: each list, the
// sheet of a task (editable, being edited, with its split form scrolled into
// view, read-only, in the calculated mode) and the changes and sheet in English. Each PNG is written to the
// folder (a new temporary one by default) for a person to look at.
import { mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession } from "../tests/e2e/webdriver.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");

// Runs in the page: draws the panel of one display of the planning, with the
// panel fields the controller would add. `scene` names the task whose sheet
// is shown ("fiche": the task with the most links and labels), the tab, the
// search, and the fields to override.
const DESSINER = `
  const [texte, scene] = arguments;
  const fini = arguments[arguments.length - 1];
  const module = (chemin) => import(new URL(chemin, location.href).href);
  (async () => {
    const { lirePlanning } = await module("noyau/validation.js");
    const { recalerDemonstration } = await module("noyau/demonstration.js");
    const { aujourdhui, debutSemaine } = await module("noyau/calendrier.js");
    const { reunionsRecentes, derniereReunion, rappelReunion } = await module("noyau/reunions.js");
    const { toutesLesEtiquettes } = await module("noyau/etiquettes.js");
    const { choisirLangue } = await module("i18n/i18n.js");
    const { construireContexte } = await module("rendu/contexte.js");
    const { rendrePanneau } = await module("rendu/panneau.js");
    choisirLangue(scene.langue ?? "fr");
    const jour = aujourdhui(new Date());
    const lu = lirePlanning(texte);
    if (!lu.ok) throw new Error(String(lu.erreur?.message ?? lu.erreur));
    const planning = recalerDemonstration(lu.planning, jour);
    const poids = (t) => t.dependances.length + t.etiquettes.length + planning.taches.filter((x) => x.dependances.includes(t.id)).length;
    const riche = [...planning.taches].sort((a, b) => poids(b) - poids(a))[0];
    const ctxBase = construireContexte(
      planning,
      {
        vue: "equipe",
        echelle: "jour",
        debut: debutSemaine(jour, planning.reglages.premier_jour_semaine),
        mode: scene.mode ?? "postit",
        recherche: scene.recherche ?? "",
        reunion: derniereReunion(planning),
        reperes: true,
        selection: scene.fiche ? riche.id : null,
      },
      jour,
    );
    const premiere = ctxBase.alertes[0];
    const ctx = {
      ...ctxBase,
      evidence: scene.evidence && premiere ? { cle: premiere.cle, titre: premiere.titre, texte: premiere.texte } : null,
      lectureSeule: false,
      onglet: scene.onglet ?? "afaire",
      ongletChangements: true,
      champsProjetOuverts: true,
      reunions: reunionsRecentes(planning),
      rappelReunion: rappelReunion(planning, jour),
      revue: null,
      apropos: false,
      edition: null,
      decoupe: false,
      etiquettes: toutesLesEtiquettes(planning),
      ...scene.champs,
    };
    const corps = document.createElement("div");
    corps.className = "corps";
    corps.style.height = "100vh";
    const plateau = document.createElement("div");
    plateau.className = "plateau";
    const panneau = document.createElement("aside");
    panneau.className = "panneau";
    panneau.append(...rendrePanneau(ctx));
    corps.append(plateau, panneau);
    document.body.replaceChildren(corps);
    if (scene.bas) panneau.querySelector(".panneau-contenu").scrollTop = 1e6;
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return { elements: panneau.querySelectorAll("*").length };
  })().then(fini, (erreur) => fini({ erreur: String(erreur?.stack ?? erreur) }));`;

/** @type {Array<[string, Record<string, any>]>} */
const SCENES = [
  ["afaire", { onglet: "afaire" }],
  ["afaire-lecture", { onglet: "afaire", champs: { lectureSeule: true } }],
  ["alertes", { onglet: "alertes", evidence: true }],
  ["changements", { onglet: "changements" }],
  ["resultats", { onglet: "resultats", recherche: "essai" }],
  ["fiche", { fiche: true }],
  ["fiche-edition", { fiche: true, champs: { edition: "etiquette", decoupe: true } }],
  ["fiche-decoupe", { fiche: true, champs: { edition: "description", decoupe: true }, bas: true }],
  ["fiche-titre", { fiche: true, champs: { edition: "titre" } }],
  ["fiche-lecture", { fiche: true, champs: { lectureSeule: true } }],
  ["fiche-calcul", { fiche: true, mode: "calcule" }],
  ["changements-en", { onglet: "changements", langue: "en" }],
  ["fiche-en", { fiche: true, langue: "en" }],
];

const dossier = process.argv[2] ?? (await mkdtemp(join(tmpdir(), "tessel-panneau-")));
const texte = await readFile(join(RACINE, "demonstrations", "demonstration-atelier.tessel"), "utf8");
const session = await ouvrirSession();
try {
  await attendre(async () => (await session.executer("return document.readyState")) === "complete", "chargement de la page");
  for (const [nom, scene] of SCENES) {
    const resultat = await session.executerAsync(DESSINER, texte, scene);
    if (resultat?.erreur) throw new Error(`${nom} : ${resultat.erreur}`);
    const fichier = join(dossier, `panneau-${nom}.png`);
    await writeFile(fichier, await session.capture(), "base64");
    console.log(`${fichier} (${resultat.elements} éléments)`);
  }
} finally {
  await session.fermer();
}
