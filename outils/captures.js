// Screenshots of the planning grid in the real application, and the time of
// one drawing of the grid there:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. A demonstration planning is opened as a user opens it (the
// dialog's answer queued, Ctrl+O), then the controller shows each view and
// scale, in the Post-it and calculated modes, in the light colour scheme
// and in the dark one ("-sombre"); each PNG is written to the folder (a new
// temporary one by default) for a person to look at, with a second one
// scrolled to the right end when the grid is wider than the board. Then the Team view of the largest planning, and of a typical one,
// is drawn into the board a few times: the context, the drawing and the
// browser's layout of it, each timed.
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { genererPlanning } from "./generateur.js";
import { SCHEMAS, choisirSchema } from "./scenes.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const DEMONSTRATION = join(RACINE, "demonstrations", "demonstration-atelier.tessel");

// Runs with the controller `c`: shows one display state, the board scrolled
// back to its start. The Person view shows whoever has most tasks this week.
const MONTRER = `
  const affichage = await module("controleur/affichage.js");
  const { ajouterJours } = await module("noyau/calendrier.js");
  const fin = ajouterJours(c.etat.debut, 6);
  const cette = (t) => t.placement !== null && (t.placement.date ?? t.placement.debut) >= c.etat.debut && (t.placement.date ?? t.placement.debut) <= fin;
  const nombre = (p) => c.planning.taches.filter((t) => t.personne === p.id && cette(t)).length;
  const personne = c.planning.personnes.reduce((a, b) => (nombre(b) > nombre(a) ? b : a));
  Object.assign(c.etat, args[0], { personneVue: personne.id });
  c.page.plateau.scrollLeft = 0;
  c.page.plateau.scrollTop = 0;
  affichage.rendre(c);
  const p = c.page.plateau;
  return { postits: p.querySelectorAll(".postit").length, deborde: p.scrollWidth > p.clientWidth };`;

// Runs with the controller `c`: draws the Team view of the planning given
// into the board `tours` times, timing each step.
const CHRONOMETRER = `
  const { construireContexte } = await module("rendu/contexte.js");
  const { rendreGrille } = await module("rendu/grille.js");
  const [planning, echelle, tours] = args;
  const jour = c.ctx.jour;
  const affichage = { vue: "equipe", echelle, debut: c.etat.debut, mode: "postit", couleurPar: "projet" };
  const plateau = c.page.plateau;
  const temps = [];
  let grille = null;
  for (let i = 0; i < tours; i++) {
    const t0 = performance.now();
    const ctx = construireContexte(planning, affichage, jour);
    const t1 = performance.now();
    grille = rendreGrille(ctx);
    const t2 = performance.now();
    plateau.replaceChildren(grille);
    grille.lastElementChild.getBoundingClientRect();
    const t3 = performance.now();
    temps.push({ contexte: t1 - t0, dessin: t2 - t1, mise: t3 - t2 });
  }
  return { temps, postits: grille.querySelectorAll(".postit").length };`;

/** @param {number[]} liste */
const mediane = (liste) => [...liste].sort((a, b) => a - b)[Math.floor(liste.length / 2)];

/** @type {[string, Record<string, string>][]} */
const VUES = [
  ["equipe-jour", { vue: "equipe", echelle: "jour", mode: "postit" }],
  ["equipe-semaine", { vue: "equipe", echelle: "semaine", mode: "postit" }],
  ["projet-jour", { vue: "projet", echelle: "jour", mode: "postit" }],
  ["projet-semaine", { vue: "projet", echelle: "semaine", mode: "postit" }],
  ["personne-jour", { vue: "personne", echelle: "jour", mode: "postit" }],
  ["personne-semaine", { vue: "personne", echelle: "semaine", mode: "postit" }],
  ["equipe-jour-calcule", { vue: "equipe", echelle: "jour", mode: "calcule" }],
  ["projet-semaine-calcule", { vue: "projet", echelle: "semaine", mode: "calcule" }],
];

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-captures-"));
const session = await ouvrirSession();
/** @param {string} nom */
const capturer = async (nom) => {
  // The screenshot shows the last painted frame: let one be painted.
  await pause(300);
  const fichier = join(dossier, nom);
  await writeFile(fichier, await session.capture(), "base64");
  return fichier;
};
try {
  await pagePrete(session);
  await mettreEnFile(session, DEMONSTRATION);
  await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  for (const [schema, suffixe] of SCHEMAS) {
    await choisirSchema(session, schema);
    for (const [nom, etat] of VUES) {
      const { postits, deborde } = await dansLaPage(session, MONTRER, etat);
      console.log(`${await capturer(`${nom}${suffixe}.png`)}  (${postits} post-its)`);
      if (deborde) {
        await session.executer("const p = document.getElementById('plateau'); p.scrollLeft = p.scrollWidth;");
        console.log(await capturer(`${nom}-droite${suffixe}.png`));
      }
    }
  }
  await choisirSchema(session, "clair");

  const jour = await dansLaPage(session, "return c.ctx.jour;");
  const tours = 7;
  /** @type {[string, any][]} */
  const plannings = [
    ["le plus grand planning (50 personnes, 10 000 tâches)", genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour })],
    ["un planning courant (10 personnes, 500 tâches)", genererPlanning({ graine: 2026, personnes: 10, projets: 20, taches: 500, reunions: 2, jour })],
  ];
  console.log(`\nDans la vue web, vue Équipe, médiane de ${tours} dessins (contexte, grille, mise en page) :`);
  for (const [titre, planning] of plannings) {
    for (const echelle of ["jour", "semaine"]) {
      const rendu = await dansLaPage(session, CHRONOMETRER, planning, echelle, tours);
      /** @param {"contexte" | "dessin" | "mise"} cle */
      const m = (cle) => mediane(rendu.temps.map((/** @type {any} */ x) => x[cle]));
      const totalMs = mediane(rendu.temps.map((/** @type {any} */ x) => x.contexte + x.dessin + x.mise));
      console.log(
        `${titre}, échelle ${echelle} : construireContexte ${m("contexte").toFixed(1)} ms, rendreGrille ${m("dessin").toFixed(1)} ms, ` +
          `mise en page ${m("mise").toFixed(1)} ms, total ${totalMs.toFixed(1)} ms (${rendu.postits} post-its)`,
      );
    }
  }
} finally {
  await session.fermer();
}
