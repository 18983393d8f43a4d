// The contrast of the post-its' text, which the audits cannot see (their
// paper is a background image, so axe-core leaves it "incomplete"): in the
// real web view, in both schemes, every text of every post-it drawn, on every
// paper of the palettes, by project and by person, in every status, is at
// 4.5:1 at least, computed from the colours as drawn (the text's colour, the
// layers under it down to the paper, and the opacity of the whole post-it
// over what lies behind it).
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { PALETTE_PERSONNES, PALETTE_PROJETS } from "../../interface/noyau/modele.js";
import { aujourdhui, ajouterJours, debutSemaine } from "../../interface/noyau/calendrier.js";

/** WCAG AA for text of ordinary size, which every text of a post-it is. */
const SEUIL = 4.5;

/**
 * Each text of the post-its and continuation strips drawn, under 4.5:1.
 * Colours are read as the engine computes them (rgb(), or color(srgb …) for a
 * mixed one); what lies behind a post-it is its nearest opaque background, or
 * each colour of a striped one. Colour glyphs (emoji) are not text in a colour.
 */
const SOUS_LE_SEUIL = `
  const [seuil] = arguments;
  const lire = (texte) => {
    const m = /^(rgba?|color)\\((.*)\\)$/.exec(texte.trim());
    if (m === null) throw new Error("couleur illisible : " + texte);
    if (m[1] === "color") {
      const [espace, ...reste] = m[2].trim().split(/\\s+/);
      if (espace !== "srgb") throw new Error("espace de couleur inattendu : " + texte);
      const [canaux, alpha] = reste.join(" ").split("/");
      return [...canaux.trim().split(/\\s+/).map((x) => Number(x) * 255), alpha === undefined ? 1 : Number(alpha)];
    }
    const n = m[2].split(/[\\s,/]+/).filter(Boolean).map(Number);
    return [n[0], n[1], n[2], n[3] ?? 1];
  };
  const sur = (haut, bas, a = haut[3]) => [0, 1, 2].map((i) => haut[i] * a + bas[i] * (1 - a)).concat(1);
  const lin = (c) => ((c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  const lum = (c) => 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
  const rapport = (x, y) => { const [h, b] = [lum(x), lum(y)].sort((p, q) => q - p); return (h + 0.05) / (b + 0.05); };
  const COULEUR = /(?:rgba?|color)\\([^)]*\\)/g;
  const derriere = (element) => {
    for (let e = element.parentElement; e !== null; e = e.parentElement) {
      const style = getComputedStyle(e);
      const rayures = style.backgroundImage === "none" ? [] : (style.backgroundImage.match(COULEUR) ?? []).map(lire).filter((c) => c[3] === 1);
      if (rayures.length > 0) return rayures;
      const fond = lire(style.backgroundColor);
      if (fond[3] === 1) return [fond];
    }
    return [[255, 255, 255, 1]];
  };
  const opacite = (element) => {
    let a = 1;
    for (let e = element; e !== null; e = e.parentElement) a *= Number(getComputedStyle(e).opacity);
    return a;
  };
  const texteDirect = (e) => [...e.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join("");
  const LISIBLE = /[^\\s\\p{Extended_Pictographic}\\uFE0F]/u;
  const hors = [];
  for (const postit of document.querySelectorAll(".postit:not(.fantome), .morceau")) {
    const papier = lire(getComputedStyle(postit).backgroundColor);
    if (papier[3] !== 1) hors.push({ texte: postit.textContent, rapport: 0, classe: "papier transparent" });
    const fonds = derriere(postit);
    const a = opacite(postit);
    for (const e of [postit, ...postit.querySelectorAll("*")]) {
      if (!LISIBLE.test(texteDirect(e))) continue;
      let local = papier;
      const couches = [];
      for (let x = e; x !== postit; x = x.parentElement) couches.unshift(x);
      for (const x of couches) local = sur(lire(getComputedStyle(x).backgroundColor), local);
      const encre = sur(lire(getComputedStyle(e).color), local);
      const pire = Math.min(...fonds.map((b) => rapport(sur(encre, b, a), sur(local, b, a))));
      if (pire < seuil) hors.push({ texte: texteDirect(e).trim(), rapport: Math.round(pire * 100) / 100, classe: e.className || e.localName });
    }
  }
  return { postits: document.querySelectorAll(".postit:not(.fantome), .morceau").length, hors };`;

/**
 * Every display that draws post-its of another kind or on another background.
 * @type {[string, Record<string, any>][]}
 */
const VUES = [
  ["Team view by day, by project", { vue: "equipe", echelle: "jour", mode: "postit", tableau: false, couleurPar: { equipe: "projet" } }],
  ["Team view by day, by person", { vue: "equipe", echelle: "jour", mode: "postit", couleurPar: { equipe: "personne" } }],
  ["Team view by week", { vue: "equipe", echelle: "semaine", mode: "postit", couleurPar: { equipe: "projet" } }],
  ["calculated mode", { vue: "equipe", echelle: "jour", mode: "calcule" }],
  ["Project view, one-line post-its to plan", { vue: "projet", echelle: "jour", mode: "postit", couleurPar: { projet: "personne" } }],
  ["Kanban by project", { vue: "kanban", couleurPar: { kanban: "projet" } }],
  ["Kanban by person", { vue: "kanban", couleurPar: { kanban: "personne" } }],
];

/** Shows a display state, the panel on the tasks to plan, the board at its top. */
const MONTRER = `
  const { rendre } = await module("controleur/affichage.js");
  const { couleurPar, ...etat } = args[0];
  Object.assign(c.etat, { panneauOuvert: true, onglet: "afaire", ecran: { type: "onglets" } }, etat);
  Object.assign(c.etat.couleurPar, couleurPar ?? {});
  c.page.plateau.scrollTop = 0;
  rendre(c);`;

describe("the contrast of the post-its' text, in both schemes", () => {
  /** @type {import("./webdriver.js").Session & { dossier: string }} */
  let session;

  before(async () => {
    const lundi = debutSemaine(aujourdhui(), 1);
    // One project per colour of the palette and one person per colour of the
    // other, each task of them in one status, one priority, with labels, a
    // deadline and a dependency here and there; some on a day, some in the
    // week, some to plan; the done ones done today, so that the Kanban shows them.
    const statuts = ["a_faire", "en_cours", "bloque", "fait"];
    const priorites = ["haute", "moyenne", "basse"];
    /** @type {Record<string, any>} */
    const taches = {};
    PALETTE_PROJETS.forEach((_, i) => {
      statuts.forEach((statut, s) => {
        const nom = `t${String(i).padStart(2, "0")}${s}`;
        const place = s === 0 ? { semaine: lundi } : s === 3 && i % 2 === 0 ? {} : { jour: ajouterJours(lundi, (i + s) % 5) };
        taches[nom] = {
          titre: `Tâche ${i + 1}.${s + 1}`,
          projet: `j${String(i).padStart(2, "0")}`,
          qui: `p${String((i + s) % PALETTE_PERSONNES.length).padStart(2, "0")}`,
          statut,
          ...(statut === "fait" || statut === "bloque" ? { statut_depuis: aujourdhui() } : {}),
          priorite: priorites[(i + s) % 3],
          duree_h: s === 2 ? null : 1 + s,
          echeance: ajouterJours(lundi, 10 + i),
          etiquettes: s === 1 ? ["revue", "urgent"] : [],
          ...(s === 1 && i > 0 ? { deps: [`t${String(i - 1).padStart(2, "0")}0`] } : {}),
          ...place,
        };
      });
    });
    const { planning } = planningEssai({
      personnes: Object.fromEntries(PALETTE_PERSONNES.map((couleur, i) => [`p${String(i).padStart(2, "0")}`, { nom: `Personne ${i + 1}`, couleur }])),
      projets: Object.fromEntries(PALETTE_PROJETS.map((couleur, i) => [`j${String(i).padStart(2, "0")}`, { nom: `Projet ${i + 1}`, code: `P${i + 1}`, couleur }])),
      taches,
    });
    session = await ouvrirSession();
    await pagePrete(session);
    const chemin = join(session.dossier, "Palettes.tessel");
    await writeFile(chemin, ecrirePlanning(planning));
    await mettreEnFile(session, chemin);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
    await attendre(async () => (await dansLaPage(session, "return c.planning.nom;")) === "Essai", "planning ouvert");
  });
  after(() => session?.fermer());

  for (const schema of ["clair", "sombre"]) {
    test(`${schema === "sombre" ? "dark" : "light"} scheme`, async (t) => {
      await dansLaPage(session, `const { choisirTheme } = await module("controleur/theme.js"); choisirTheme(c, args[0]);`, schema);
      assert.equal(await session.executer("return getComputedStyle(document.body).colorScheme;"), schema === "sombre" ? "dark" : "light");
      for (const [nom, etat] of VUES) {
        await t.test(nom, async () => {
          await dansLaPage(session, MONTRER, etat);
          const { postits, hors } = await session.executer(SOUS_LE_SEUIL, SEUIL);
          assert.ok(postits > 10, `${nom}: post-its drawn (${postits})`);
          assert.deepEqual(hors, [], `${nom}: texts under ${SEUIL}:1`);
        });
      }
    });
  }
});
