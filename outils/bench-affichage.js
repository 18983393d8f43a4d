// The displays of the real application on the largest planning and on a
// typical one, measured in the page against JSON.parse of the planning's text
// in the same page:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-affichage.js
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. Measured: the start to the first display (from the page's
// time origin), opening the planning (dialog answered at once: reading,
// transfer, validation, adoption and display), and one display after a change
// (the planning renamed), after a post-it moved and after "next period"
// (median of several, layout included), with the render context and the
// drawings of the grid and of the panel timed alone.
// Targets: on the largest planning a display at most 100 ms, the first
// display at most 1 s after the start; on a typical planning (10 people, 500
// tasks) a display within one frame, 16 ms.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { genererPlanning } from "./generateur.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { charge } from "./banc.js";

const TOURS = 9;

// Runs in the page (see `dansLaPage`): each display timed in three parts.
const AFFICHAGES = `
  const [tours, texte, reglage] = args;
  const { contexte, rendre } = await module("controleur/affichage.js");
  const { rendreGrille } = await module("rendu/grille.js");
  const { rendrePanneau } = await module("rendu/panneau.js");
  const { ajouterJours } = await module("noyau/calendrier.js");
  const debut = c.etat.debut;
  Object.assign(c.etat, reglage);
  rendre(c);
  const mediane = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
  const mesurer = (avant) => {
    const t0 = performance.now();
    avant();
    const t1 = performance.now();
    document.body.getBoundingClientRect();
    void document.body.offsetHeight;
    return { total: performance.now() - t0, sansMiseEnPage: t1 - t0 };
  };
  const parse = [];
  for (let i = 0; i < tours; i++) {
    const t0 = performance.now();
    JSON.parse(texte);
    parse.push(performance.now() - t0);
  }
  const parties = (liste) => ({ total: mediane(liste.map((m) => m.total)), sansMiseEnPage: mediane(liste.map((m) => m.sansMiseEnPage)) });
  const changement = [];
  for (let i = 0; i < tours; i++) {
    changement.push(mesurer(() => c.historique.executer("Renommer", historique.renommerPlanning("Mesure " + i))));
  }
  const elements = document.querySelectorAll("#plateau *").length;
  // A post-it on the board moved one day on and back, as a drag would.
  const deplacement = [];
  const tache = c.planning.taches.find((t) => t.placement?.type === "jour" && t.placement.date === c.etat.debut && !t.archivee);
  for (let i = 0; tache !== undefined && i < tours; i++) {
    const date = ajouterJours(c.etat.debut, i % 2);
    deplacement.push(mesurer(() => c.historique.executer("Déplacer", historique.deplacerTache(c.planning, tache.id, tache.personne, { type: "jour", date }))));
  }
  const periode = [];
  for (let i = 0; i < tours; i++) {
    periode.push(mesurer(() => {
      c.etat.debut = ajouterJours(c.etat.debut, 7);
      rendre(c);
    }));
  }
  const ctx = [];
  const grille = [];
  const panneau = [];
  let elementsPanneau = 0;
  for (let i = 0; i < tours; i++) {
    let t0 = performance.now();
    const x = contexte(c);
    ctx.push(performance.now() - t0);
    t0 = performance.now();
    rendreGrille(x);
    grille.push(performance.now() - t0);
    t0 = performance.now();
    elementsPanneau = rendrePanneau(x).reduce((n, e) => n + 1 + e.querySelectorAll("*").length, 0);
    panneau.push(performance.now() - t0);
  }
  c.etat.debut = debut;
  return {
    grille: mediane(grille),
    panneau: mediane(panneau),
    elementsPanneau,
    parse: mediane(parse),
    changement: parties(changement),
    deplacement: deplacement.length > 0 ? parties(deplacement) : null,
    periode: parties(periode),
    contexte: mediane(ctx),
    elements,
  };`;

const jour = aujourdhui();
const PLANNINGS = [
  { nom: "Grand", cible: 100, options: { graine: 2026, personnes: 50, projets: 200, taches: 10000, reunions: 3, jour } },
  { nom: "Courant", cible: 16, options: { graine: 2026, personnes: 10, projets: 20, taches: 500, reunions: 3, jour } },
];
// The Team view a week by days, four weeks by weeks, and a week by days in
// the calculated mode.
const REGLAGES = [
  { echelle: "jour", mode: "postit" },
  { echelle: "semaine", mode: "postit" },
  { echelle: "jour", mode: "calcule" },
];
const dossier = await mkdtemp(join(tmpdir(), "tessel-bench-"));

const lancement = performance.now();
const session = await ouvrirSession();
try {
  await pagePrete(session);
  const pret = performance.now() - lancement;
  const premier = await session.executer("return performance.getEntriesByName('premier-affichage')[0].startTime;");
  for (const { nom, cible, options } of PLANNINGS) {
    const planning = genererPlanning(options);
    const texte = ecrirePlanning(planning);
    const chemin = join(dossier, `${nom}.tessel`);
    await writeFile(chemin, texte);
    const ouvertures = [];
    for (let i = 0; i < 3; i++) {
      await mettreEnFile(session, chemin);
      ouvertures.push(
        await dansLaPage(session, "const t0 = performance.now(); await fichiers.ouvrirFichier(c); return performance.now() - t0;"),
      );
    }
    const ligne = (/** @type {string} */ titre, /** @type {number} */ ms, /** @type {number} */ base, /** @type {string} */ note) =>
      console.log(`${titre.padEnd(34)} ${ms.toFixed(1).padStart(8)} ms  ${(ms / base).toFixed(1).padStart(6)}× JSON.parse  (${note})`);
    console.log(`\nplanning ${nom.toLowerCase()} : ${(texte.length / 1024 / 1024).toFixed(1)} Mo, ${planning.personnes.length} personnes, ${planning.taches.length} tâches ; médiane de ${TOURS} tours ; ${charge()}`);
    const objectif = cible === 16 ? "cible ≤ 16 ms, une image" : `cible ≤ ${cible} ms`;
    for (const reglage of REGLAGES) {
      const mesures = await dansLaPage(session, AFFICHAGES, TOURS, texte, reglage);
      // The changes are written one second after the last one.
      await new Promise((r) => setTimeout(r, 3000));
      const base = mesures.parse;
      if (reglage === REGLAGES[0]) {
        console.log(`${"JSON.parse du texte (page)".padEnd(34)} ${base.toFixed(1).padStart(8)} ms`);
        if (nom === "Grand") {
          ligne("démarrage → premier affichage", premier, base, "depuis l'origine de la page ; cible ≤ 1000 ms");
          ligne("pilote lancé → interface démarrée", pret, base, "pilote, processus, fenêtre, page et démarrage");
        }
        ligne("ouverture (médiane de 3)", [...ouvertures].sort((x, y) => x - y)[1], base, "lecture, transfert, validation, affichage");
      }
      console.log(`-- échelle ${reglage.echelle}, mode ${reglage.mode} : ${mesures.elements} éléments au plateau, ${mesures.elementsPanneau} au panneau`);
      ligne("affichage après une modification", mesures.changement.total, base, objectif);
      ligne("  dont contexte", mesures.contexte, base, "construireContexte et champs du panneau");
      ligne("  dont dessin de la grille", mesures.grille, base, "rendreGrille, sans mise en page");
      ligne("  dont dessin du panneau", mesures.panneau, base, "rendrePanneau, sans mise en page");
      ligne("  dont contexte et dessins", mesures.changement.sansMiseEnPage, base, "jusqu'à la mise en page finale");
      if (mesures.deplacement !== null) ligne("affichage après un déplacement", mesures.deplacement.total, base, objectif);
      ligne("affichage après « période suivante »", mesures.periode.total, base, objectif);
      ligne("  dont contexte et dessins", mesures.periode.sansMiseEnPage, base, "jusqu'à la mise en page finale");
    }
  }
} finally {
  await session.fermer();
  await rm(dossier, { recursive: true, force: true });
}
