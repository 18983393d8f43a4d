// Screenshots of the planning grid drawn by the real modules in the real web
// view, and the time of one display there:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. A demonstration planning, moved to the current week, is
// drawn in each view and scale (Post-it and calculated modes) into a board put
// in place of the page's content; each PNG is written to the folder (a new
// temporary one by default) for a person to look at. Then the Team view of
// the largest planning is drawn there a few times: the context, the drawing
// and the browser's layout of it, each timed.
import { mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { genererPlanning } from "./generateur.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");

// Runs in the page: draws one display of the planning into a board and times
// each step; the planning arrives as the file's text or as a record.
const DESSINER = `
  const [planningDonne, affichage, tours] = arguments;
  const fini = arguments[arguments.length - 1];
  const module = (chemin) => import(new URL(chemin, location.href).href);
  (async () => {
    const { lirePlanning } = await module("noyau/validation.js");
    const { recalerDemonstration } = await module("noyau/demonstration.js");
    const { ajouterJours, aujourdhui, debutSemaine } = await module("noyau/calendrier.js");
    const { construireContexte } = await module("rendu/contexte.js");
    const { rendreGrille, rendreResume } = await module("rendu/grille.js");
    const jour = aujourdhui(new Date());
    let planning = planningDonne;
    if (typeof planningDonne === "string") {
      const lu = lirePlanning(planningDonne);
      if (!lu.ok) throw new Error(String(lu.erreur?.message ?? lu.erreur));
      planning = recalerDemonstration(lu.planning, jour);
    }
    const debut = debutSemaine(jour, planning.reglages.premier_jour_semaine);
    const fin = ajouterJours(debut, 6);
    // The Person view shows whoever has the most tasks placed this week.
    const placees = (p) =>
      planning.taches.filter((x) => x.personne === p.id && x.placement !== null && (x.placement.date ?? x.placement.debut) >= debut && (x.placement.date ?? x.placement.debut) <= fin).length;
    const personne = planning.personnes.reduce((a, b) => (placees(b) > placees(a) ? b : a));
    const complet = {
      ...affichage,
      debut,
      personneVue: affichage.vue === "personne" ? personne.id : null,
      projets: null,
    };
    let plateau = document.querySelector(".plateau");
    if (plateau === null) {
      plateau = document.createElement("div");
      plateau.className = "plateau";
      plateau.style.height = "100vh";
      plateau.style.overflow = "auto";
      document.body.replaceChildren(plateau);
    }
    const temps = [];
    for (let i = 0; i < tours; i++) {
      const t0 = performance.now();
      const ctx = construireContexte(planning, complet, jour);
      const t1 = performance.now();
      const grille = rendreGrille(ctx);
      const resume = complet.vue === "personne" ? rendreResume(ctx, personne) : null;
      const t2 = performance.now();
      plateau.replaceChildren(...[resume, grille].filter((e) => e !== null));
      plateau.getBoundingClientRect();
      grille.lastElementChild.getBoundingClientRect();
      const t3 = performance.now();
      temps.push({ contexte: t1 - t0, dessin: t2 - t1, mise: t3 - t2 });
    }
    plateau.scrollTo(0, 0);
    fini({ temps, postits: plateau.querySelectorAll(".postit").length, debordeADroite: plateau.scrollWidth > plateau.clientWidth });
  })().catch((e) => fini({ erreur: String(e && e.stack || e) }));`;

/** @param {number[]} liste */
const mediane = (liste) => [...liste].sort((a, b) => a - b)[Math.floor(liste.length / 2)];

const dossier = process.argv[2] ?? (await mkdtemp(join(tmpdir(), "tessel-captures-")));
const demonstration = await readFile(join(RACINE, "demonstrations", "demonstration-atelier.tessel"), "utf8");

/** @type {[string, Record<string, any>][]} */
const VUES = [
  ["equipe-jour", { vue: "equipe", echelle: "jour", mode: "postit", couleurPar: "projet" }],
  ["equipe-semaine", { vue: "equipe", echelle: "semaine", mode: "postit", couleurPar: "projet" }],
  ["projet-jour", { vue: "projet", echelle: "jour", mode: "postit", couleurPar: "personne" }],
  ["projet-semaine", { vue: "projet", echelle: "semaine", mode: "postit", couleurPar: "personne" }],
  ["personne-jour", { vue: "personne", echelle: "jour", mode: "postit", couleurPar: "projet" }],
  ["personne-semaine", { vue: "personne", echelle: "semaine", mode: "postit", couleurPar: "projet" }],
  ["equipe-jour-calcule", { vue: "equipe", echelle: "jour", mode: "calcule", couleurPar: "projet" }],
  ["projet-semaine-calcule", { vue: "projet", echelle: "semaine", mode: "calcule", couleurPar: "personne" }],
];

const session = await ouvrirSession();
try {
  await attendre(async () => (await session.executer("return document.readyState")) === "complete", "chargement de la page");
  for (const [nom, affichage] of VUES) {
    const rendu = await session.executerAsync(DESSINER, demonstration, affichage, 1);
    if (rendu.erreur) throw new Error(`${nom} : ${rendu.erreur}`);
    const fichier = join(dossier, `${nom}.png`);
    await pause(300);
    await writeFile(fichier, await session.capture(), "base64");
    console.log(`${fichier}  (${rendu.postits} post-its)`);
    // The columns that do not fit, scrolled into view.
    if (rendu.debordeADroite) {
      await session.executer("const p = document.querySelector('.plateau'); p.scrollLeft = p.scrollWidth;");
      // The screenshot shows the last painted frame: let one be painted.
      await pause(300);
      const droite = join(dossier, `${nom}-droite.png`);
      await writeFile(droite, await session.capture(), "base64");
      console.log(droite);
    }
  }

  const jour = new Date().toISOString().slice(0, 10);
  const tours = 7;
  /** @type {[string, any][]} */
  const plannings = [
    ["le plus grand planning (50 personnes, 10 000 tâches)", genererPlanning({ graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour })],
    ["un planning courant (10 personnes, 500 tâches)", genererPlanning({ graine: 2026, personnes: 10, projets: 20, taches: 500, reunions: 2, jour })],
  ];
  console.log(`\nDans la vue web, vue Équipe, médiane de ${tours} affichages (contexte + dessin + mise en page) :`);
  for (const [titre, planning] of plannings) {
    for (const echelle of ["jour", "semaine"]) {
      const rendu = await session.executerAsync(DESSINER, planning, { vue: "equipe", echelle, mode: "postit", couleurPar: "projet" }, tours);
      if (rendu.erreur) throw new Error(rendu.erreur);
      /** @param {"contexte" | "dessin" | "mise"} cle */
      const m = (cle) => mediane(rendu.temps.map((/** @type {any} */ x) => x[cle]));
      const totalMs = mediane(rendu.temps.map((/** @type {any} */ x) => x.contexte + x.dessin + x.mise));
      console.log(
        `${titre}, échelle ${echelle} : contexte ${m("contexte").toFixed(1)} ms, dessin ${m("dessin").toFixed(1)} ms, ` +
          `mise en page ${m("mise").toFixed(1)} ms, total ${totalMs.toFixed(1)} ms (${rendu.postits} post-its)`,
      );
    }
  }
} finally {
  await session.fermer();
}
