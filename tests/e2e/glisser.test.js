// Dragging post-its in the real application: a mouse drag to another day and
// a pen drag to another person through W3C Actions, drags cancelled by Escape
// and by a release over the header, a finger through synthetic touch Pointer
// Events (the driver's touch actions reach the page as a mouse): a long press
// that drags, a quick slide that does not; a post-it held in hand placed by a
// click, a drop before another post-it of a cell, and a Kanban card dragged
// to another column. Each is checked in the page and in the file on disk.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, pause } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

const LUNDI = debutSemaine(aujourdhui(), 1);
const MARDI = ajouterJours(LUNDI, 1);
const MERCREDI = ajouterJours(LUNDI, 2);

const { planning, personnes, taches } = planningEssai({
  nom: "Gestes",
  personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
  taches: {
    souris: { titre: "Souris", qui: "alice", jour: LUNDI },
    stylet: { titre: "Stylet", qui: "alice", jour: LUNDI },
    doigt: { titre: "Doigt", qui: "alice", jour: MARDI },
    reste: { titre: "Reste", qui: "bruno", jour: MERCREDI },
  },
});
const ALICE = personnes.alice.id;
const BRUNO = personnes.bruno.id;

/** @typedef {{ x: number, y: number }} Point */

describe("glisser des post-its", () => {
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  let chemin = "";
  const session = () => tessel.session;

  before(async () => {
    tessel = await sessionAvecStatut();
    chemin = join(session().dossier, "Gestes.tessel");
    await writeFile(chemin, ecrirePlanning(planning));
    await mettreEnFile(session(), chemin);
    await dansLaPage(session(), "await fichiers.ouvrirFichier(c);");
    await attendre(async () => (await dansLaPage(session(), "return c.fichier.nom;")) === "Gestes.tessel", "planning ouvert");
  });
  after(() => tessel?.fermer());

  /**
   * The centre of an element of the page, in viewport coordinates.
   * @param {string} css
   * @returns {Promise<Point>}
   */
  const centre = async (css) => {
    const point = await session().executer(
      `const e = document.querySelector(arguments[0]);
       if (e === null) return null;
       const b = e.getBoundingClientRect();
       return { x: Math.round(b.left + b.width / 2), y: Math.round(b.top + b.height / 2) };`,
      css,
    );
    assert.ok(point !== null, `${css} est affiché`);
    return point;
  };
  /** @param {string} id */
  const postit = (id) => centre(`#plateau .postit[data-id="${id}"]`);
  /** @param {string} ligne @param {string} date */
  const jour = (ligne, date) => centre(`[data-cible="jour"][data-ligne="${ligne}"][data-date="${date}"]`);

  /** @param {string} id @returns {Promise<{ personne: string, placement: any }>} */
  const dansLePlanning = (id) =>
    dansLaPage(session(), "const t = c.planning.taches.find((x) => x.id === args[0]); return { personne: t.personne, placement: t.placement };", id);
  /** @param {string} id */
  const surLeDisque = (id) => {
    const t = JSON.parse(readFileSync(chemin, "utf8")).taches.find((/** @type {any} */ x) => x.id === id);
    return { personne: t.personne, placement: t.placement };
  };
  /** @param {string} id @param {{ personne: string, placement: any }} attendu */
  const attendreSurLeDisque = (id, attendu) =>
    attendre(() => JSON.stringify(surLeDisque(id)) === JSON.stringify(attendu), `« ${id} » enregistré`, 10000);
  /** What a gesture leaves on the page. */
  const traces = () =>
    session().executer("return [...document.querySelectorAll('.fantome, .deplace, .survol, .inserer-avant, .inserer-fin')].length + document.body.className;");

  /**
   * A W3C Actions drag with a pointer of that type: press, move past the
   * threshold, go to the end point, release.
   * @param {"mouse" | "pen"} type
   * @param {Point} de
   * @param {Point} a
   * @param {any[]} [touches] key actions, one per pointer action, played alongside
   */
  const glisser = (type, de, a, touches) =>
    session().actions([
      {
        type: "pointer",
        id: type,
        parameters: { pointerType: type },
        actions: [
          { type: "pointerMove", x: de.x, y: de.y, duration: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: de.x + 8, y: de.y + 4, duration: 60 },
          { type: "pointerMove", x: a.x, y: a.y, duration: 250 },
          { type: "pause", duration: 50 },
          { type: "pointerUp", button: 0 },
        ],
      },
      ...(touches === undefined ? [] : [{ type: "key", id: "clavier", actions: touches }]),
    ]);

  /**
   * A finger as the page sees one: synthetic touch Pointer Events sent to the
   * element under each point, held `tenue` ms before moving to `a` in
   * `duree` ms. A touch move sent at the end tells whether the page stops
   * the browser's scroll.
   * @param {Point} de
   * @param {Point} a
   * @param {{ tenue: number, duree: number }} temps
   * @returns {Promise<{ fantome: boolean, occupe: boolean, defilementEmpeche: boolean }>}
   */
  const doigt = (de, a, { tenue, duree }) =>
    session().executerAsync(
      `const [de, a, tenue, duree] = arguments;
       const fini = arguments[arguments.length - 1];
       const envoyer = (type, x, y) => {
         const e = new PointerEvent(type, {
           pointerType: "touch", pointerId: 7, isPrimary: true, clientX: x, clientY: y,
           button: type === "pointermove" ? -1 : 0, buttons: type === "pointerup" ? 0 : 1,
           bubbles: true, cancelable: true, composed: true,
         });
         (document.elementFromPoint(x, y) ?? document.body).dispatchEvent(e);
       };
       const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
       (async () => {
         const { controleur } = await import(new URL("app.js", location.href).href);
         envoyer("pointerdown", de.x, de.y);
         await dormir(tenue);
         for (let i = 1; i <= 10; i++) {
           envoyer("pointermove", de.x + ((a.x - de.x) * i) / 10, de.y + ((a.y - de.y) * i) / 10);
           await dormir(duree / 10);
         }
         const glissement = new Event("touchmove", { bubbles: true, cancelable: true });
         document.elementFromPoint(a.x, a.y).dispatchEvent(glissement);
         const vu = {
           fantome: document.querySelector(".fantome") !== null,
           occupe: controleur.gestes.occupe,
           defilementEmpeche: glissement.defaultPrevented,
         };
         envoyer("pointerup", a.x, a.y);
         return vu;
       })().then(fini, (e) => fini({ erreur: String(e) }));`,
      de,
      a,
      tenue,
      duree,
    );

  /** Nothing changes, in the page or on disk, for a while after a gesture. */
  const rienNeChange = async (/** @type {string} */ id, /** @type {any} */ avant, /** @type {string} */ texte) => {
    await pause(1500);
    assert.deepEqual(await dansLePlanning(id), avant);
    assert.equal(readFileSync(chemin, "utf8"), texte, "le fichier n'est pas réécrit");
    assert.equal(await traces(), "0");
  };

  test("la souris emmène un post-it à un autre jour de la même personne", async () => {
    const id = taches.souris.id;
    await glisser("mouse", await postit(id), await jour(ALICE, MERCREDI));
    const attendu = { personne: ALICE, placement: { type: "jour", date: MERCREDI } };
    assert.deepEqual(await dansLePlanning(id), attendu);
    const { libelle, texte } = await dansLaPage(session(), "return { libelle: c.historique.dernierLibelle, texte: c.page.message.textContent };");
    assert.equal(libelle, "placer « Souris »");
    assert.match(texte, /^« Souris » → Alice, mer\. \d+ /);
    assert.equal(await traces(), "0");
    await attendreSurLeDisque(id, attendu);
    const vu = await session().executer(`return document.querySelector('#plateau .postit[data-id="${id}"]').closest('[data-cible]').dataset.date;`);
    assert.equal(vu, MERCREDI, "redessiné à sa nouvelle place");
  });

  test("le stylet emmène un post-it chez une autre personne, le même jour", async () => {
    const id = taches.stylet.id;
    await glisser("pen", await postit(id), await jour(BRUNO, LUNDI));
    const attendu = { personne: BRUNO, placement: { type: "jour", date: LUNDI } };
    assert.deepEqual(await dansLePlanning(id), attendu);
    await attendreSurLeDisque(id, attendu);
  });

  test("Échap pendant un glisser l'annule : rien ne bouge, « Placement annulé. »", async () => {
    const id = taches.reste.id;
    const avant = await dansLePlanning(id);
    const texte = readFileSync(chemin, "utf8");
    const pauses = Array.from({ length: 4 }, () => ({ type: "pause", duration: 0 }));
    await glisser("mouse", await postit(id), await jour(ALICE, LUNDI), [
      ...pauses,
      { type: "keyDown", value: "\uE00C" },
      { type: "keyUp", value: "\uE00C" },
    ]);
    assert.equal(await dansLaPage(session(), "return c.page.message.textContent;"), "Placement annulé.");
    await rienNeChange(id, avant, texte);
  });

  test("lâché sur l'en-tête, hors de toute case, le post-it reste où il était", async () => {
    const id = taches.reste.id;
    const avant = await dansLePlanning(id);
    const texte = readFileSync(chemin, "utf8");
    const entete = await centre(".grille > :first-child");
    await glisser("mouse", await postit(id), entete);
    await rienNeChange(id, avant, texte);
  });

  test("un doigt tenu 0,35 s glisse le post-it chez une autre personne", async () => {
    const id = taches.doigt.id;
    const vu = await doigt(await postit(id), await jour(BRUNO, MARDI), { tenue: 500, duree: 300 });
    assert.deepEqual(vu, { fantome: true, occupe: true, defilementEmpeche: true });
    const attendu = { personne: BRUNO, placement: { type: "jour", date: MARDI } };
    assert.deepEqual(await dansLePlanning(id), attendu);
    await attendreSurLeDisque(id, attendu);
    assert.equal(await traces(), "0");
  });

  test("un doigt qui glisse vite fait défiler : ni glisser ni sélection", async () => {
    const id = taches.doigt.id;
    const avant = await dansLePlanning(id);
    const texte = readFileSync(chemin, "utf8");
    const de = await postit(id);
    const vu = await doigt(de, { x: de.x, y: de.y - 30 }, { tenue: 0, duree: 150 });
    assert.deepEqual(vu, { fantome: false, occupe: false, defilementEmpeche: false });
    assert.equal(await dansLaPage(session(), "return c.etat.ecran.type === 'fiche' ? c.etat.ecran.id : null;"), null);
    await rienNeChange(id, avant, texte);
  });

  test("un post-it pris en main suit le pointeur et se pose sur la case cliquée", async () => {
    const id = taches.reste.id;
    await dansLaPage(
      session(),
      `const { postit } = await module("rendu/postit.js");
       c.gestes.prendreEnMain(args[0], postit(c.ctx, c.ctx.taches.get(args[0]), { compact: true }));`,
      id,
    );
    const a = await jour(ALICE, MARDI);
    await session().actions([
      {
        type: "pointer",
        id: "souris",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: a.x - 40, y: a.y - 20, duration: 0 },
          { type: "pointerMove", x: a.x, y: a.y, duration: 100 },
        ],
      },
    ]);
    const suivi = await session().executer(
      "const f = document.querySelector('.fantome.en-main'); return [f.hidden, f.style.left, f.style.top, document.querySelector('.survol')?.dataset.date];",
    );
    assert.deepEqual(suivi, [false, `${a.x + 14}px`, `${a.y + 14}px`, MARDI], "montré à 14 px du pointeur, la case sous lui éclairée");
    await session().actions([
      {
        type: "pointer",
        id: "souris",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: a.x, y: a.y, duration: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    const attendu = { personne: ALICE, placement: { type: "jour", date: MARDI } };
    assert.deepEqual(await dansLePlanning(id), attendu);
    assert.equal(await dansLaPage(session(), "return c.gestes.idEnMain;"), null);
    assert.equal(await traces(), "0");
    await attendreSurLeDisque(id, attendu);
  });

  test("lâché sur le haut d'un post-it d'une autre case, il se range juste avant lui", async () => {
    const id = taches.reste.id;
    const souris = taches.souris.id;
    const haut = await session().executer(
      `const b = document.querySelector('#plateau .postit[data-id="${souris}"]').getBoundingClientRect();
       return { x: Math.round(b.left + b.width / 2), y: Math.round(b.top + 6) };`,
    );
    await glisser("mouse", await postit(id), haut);
    const ordre = `return c.planning.taches.filter((x) => x.placement?.date === args[0] && x.personne === args[1])
      .sort((x, y) => x.ordre - y.ordre).map((x) => [x.id, x.ordre]);`;
    const attendu = [[id, 0], [souris, 1]];
    assert.deepEqual(await dansLaPage(session(), ordre, MERCREDI, ALICE), attendu);
    const rangees = await session().executer(
      `return [...document.querySelector('[data-cible="jour"][data-ligne="${ALICE}"][data-date="${MERCREDI}"]').querySelectorAll('.postit[data-id]')].map((p) => p.dataset.id);`,
    );
    assert.deepEqual(rangees, [id, souris], "dessinés dans ce nouvel ordre");
    await attendre(() => {
      const ecrites = JSON.parse(readFileSync(chemin, "utf8")).taches;
      return attendu.every(([x, rang]) => ecrites.find((/** @type {any} */ t) => t.id === x).ordre === rang);
    }, "ordre enregistré", 10000);
  });

  test("dans le Kanban, une carte glissée dans une autre colonne change de statut", async () => {
    const id = taches.souris.id;
    await dansLaPage(session(), "c.etat.vue = 'kanban'; (await module('controleur/affichage.js')).rendre(c);");
    await glisser("mouse", await postit(id), await centre('[data-cible="kanban"][data-statut="en_cours"]'));
    assert.equal(await dansLaPage(session(), "return c.planning.taches.find((x) => x.id === args[0]).statut;", id), "en_cours");
    await attendre(
      () => JSON.parse(readFileSync(chemin, "utf8")).taches.find((/** @type {any} */ x) => x.id === id).statut === "en_cours",
      "statut enregistré",
      10000,
    );
  });
});
