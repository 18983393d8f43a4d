// The display of a large team in the real web view: the grid draws the cells
// of the rows in view only, draws the others as the board scrolls to them
// with the reader's row kept in place, and a display after a change keeps
// what did not change on screen, the focused control included. Then the
// one-line post-its of the week's band, whose title has the room first.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";
import { genererPlanning } from "../../outils/generateur.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui, ajouterJours, debutSemaine } from "../../interface/noyau/calendrier.js";
import { planningEssai } from "../commun/planning.js";

/** Per row head of the grid: whether it is in the board's visible part, and whether its cells are drawn. */
const LIGNES = `
  const plateau = document.getElementById("plateau");
  const vue = plateau.getBoundingClientRect();
  return [...plateau.querySelectorAll(".grille > .ligne-tete")].map((tete) => {
    const b = tete.getBoundingClientRect();
    return { enVue: b.bottom > vue.top && b.top < vue.bottom, dessinee: !tete.nextElementSibling.classList.contains("ligne-attente") };
  });`;

/** @param {any} session */
const lignes = (session) => session.executer(LIGNES);

/** @param {any} session @param {string} nom */
const renommer = (session, nom) =>
  dansLaPage(session, "c.historique.executer('Renommer', historique.renommerPlanning(args[0]));", nom);

describe("une équipe de cinquante personnes", () => {
  /** @type {any} */
  let session;
  let actives = 0;
  before(async () => {
    session = await ouvrirSession();
    await pagePrete(session);
    const planning = genererPlanning({ graine: 7, personnes: 50, projets: 40, taches: 3000, reunions: 1, jour: aujourdhui() });
    actives = planning.personnes.filter((/** @type {any} */ p) => !p.archivee).length;
    const chemin = join(session.dossier, "Grande équipe.tessel");
    await writeFile(chemin, ecrirePlanning(planning));
    await mettreEnFile(session, chemin);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  });
  after(() => session?.fermer());

  test("seules les lignes en vue ou proches ont leurs cases ; les autres viennent quand le plateau y défile", async () => {
    const debut = await lignes(session);
    assert.equal(debut.length, actives);
    assert.ok(debut.filter((l) => l.enVue).every((l) => l.dessinee), "every row in view is drawn");
    assert.ok(debut.slice(-10).every((l) => !l.dessinee), "the last rows wait for the reader");

    await session.executer("const p = document.getElementById('plateau'); p.scrollTop = p.scrollHeight;");
    await attendre(async () => (await lignes(session)).filter((l) => l.enVue).every((l) => l.dessinee), "lignes du bas dessinées");
    const bas = await lignes(session);
    assert.ok(bas.at(-1).enVue, "the board reached its last row");
  });

  test("après une modification, la ligne en haut du plateau reste à sa place", async () => {
    await session.executer("const p = document.getElementById('plateau'); p.scrollTop = p.scrollHeight / 2;");
    await attendre(async () => (await lignes(session)).filter((l) => l.enVue).every((l) => l.dessinee), "lignes du milieu dessinées");
    const PLACE = `
      const plateau = document.getElementById("plateau");
      const haut = plateau.getBoundingClientRect().top;
      const tetes = [...plateau.querySelectorAll(".grille > .ligne-tete")];
      const rang = tetes.findIndex((t) => t.getBoundingClientRect().bottom > haut);
      return { rang, decalage: Math.round(tetes[rang].getBoundingClientRect().top - haut) };`;
    const avant = await session.executer(PLACE);
    await renommer(session, "Grande équipe, renommée");
    assert.deepEqual(await session.executer(PLACE), avant);
  });

  test("une modification garde les éléments inchangés, et le focus du clavier", async () => {
    const garde = await session.executer(`
      const onglet = document.querySelector('#panneau [data-action="onglet"]');
      onglet.focus();
      window.marques = { onglet, grille: document.querySelector("#plateau .grille") };
      return onglet !== null;`);
    assert.ok(garde, "a tab of the panel to focus");
    await renommer(session, "Grande équipe, encore");
    const apres = await session.executer(`
      return {
        focus: document.activeElement === window.marques.onglet,
        ongletAffiche: document.body.contains(window.marques.onglet),
        grille: document.querySelector("#plateau .grille") === window.marques.grille,
      };`);
    assert.deepEqual(apres, { focus: true, ongletAffiche: true, grille: true });
  });
});

describe("la bande « Dans la semaine »", () => {
  test("un titre court se lit en entier à 1280 px, même avec un pied plein ; un long prend toute sa ligne", async () => {
    const lundi = debutSemaine(aujourdhui(), 1);
    const { planning } = planningEssai({
      personnes: { alice: { nom: "Alice Martin" } },
      projets: { banc: { nom: "Banc de Test", code: "BANC" } },
      taches: {
        court: { titre: "Semaine ok", qui: "alice", semaine: lundi, duree_h: 2, statut: "en_cours", echeance: ajouterJours(lundi, 2), deps: ["avant"] },
        long: { titre: "Un titre bien plus long que la place d'un post-it", qui: "alice", semaine: lundi, duree_h: 3, priorite: "haute", echeance: ajouterJours(lundi, 4) },
        avant: { titre: "Avant", qui: "alice", jour: lundi },
      },
    });
    const session = await ouvrirSession();
    try {
      await pagePrete(session);
      const chemin = join(session.dossier, "Bande.tessel");
      await writeFile(chemin, ecrirePlanning(planning));
      await mettreEnFile(session, chemin);
      await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
      await attendre(() => session.executer("return document.querySelectorAll('#plateau .bande .postit').length === 2;"), "post-its de la bande");
      // Whole: no line of the title clamped away, no letter cut at its end.
      const titres = await session.executer(`
        return Object.fromEntries([...document.querySelectorAll("#plateau .bande .postit")].map((p) => {
          const titre = p.querySelector(".postit-titre");
          const style = getComputedStyle(p);
          const ligne = p.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
          const entier = titre.scrollHeight <= titre.clientHeight && titre.scrollWidth <= titre.clientWidth;
          return [titre.textContent, { entier, touteLaLigne: titre.getBoundingClientRect().width >= ligne - 1 }];
        }));`);
      assert.equal(titres["Semaine ok"].entier, true, "the short title whole beside or above its footer");
      assert.deepEqual(titres["Un titre bien plus long que la place d'un post-it"], { entier: false, touteLaLigne: true }, "the long one on a line of its own");
    } finally {
      await session.fermer();
    }
  });
});
