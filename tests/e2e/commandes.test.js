// The top bar, the keyboard and the licences window in the real application:
// real clicks and real keys through the driver's actions, on a planning
// opened from a file.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { writeFile } from "node:fs/promises";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

// The C locale names no language, which the interface takes as French.
const LOCALE_C = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// The driver's codes of the keys used here.
const CTRL = "\uE009";
const MAJ = "\uE008";
const TOUCHES = { Enter: "\uE007", Escape: "\uE00C", PageDown: "\uE00F", Home: "\uE011", F11: "\uE03B" };

const SEMAINE = debutSemaine(aujourdhui(), 1);
const PLUS_TARD = ajouterJours(SEMAINE, 21);

/** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
let tessel;
/** @type {{ dossier: string, effacer: () => Promise<void> }} */
let dossier;

/** @returns {import("./tessel.js").SessionTessel} */
const session = () => tessel.session;

/** What the tests read of the display. */
const ETAT = `return {
  vue: c.etat.vue,
  debut: c.etat.debut,
  selection: c.etat.ecran.type === "fiche" ? c.etat.ecran.id : null,
  onglet: c.etat.onglet,
  panneauOuvert: c.etat.panneauOuvert,
  licences: c.etat.ecranPlateau.type === "licences" ? c.etat.ecranPlateau.onglet : null,
  message: c.page.message.textContent,
  periode: document.getElementById("periode").textContent,
  presentation: document.body.classList.contains("presentation"),
  annuler: document.getElementById("annuler").title,
  nom: c.planning.nom,
  texteLicences: document.querySelector(".licences-texte")?.textContent ?? null,
  licencesChargees: c.infos.textesLicences !== null,
  ongletsLicences: [...document.querySelectorAll('[data-action="onglet-licences"]')].map((b) => b.textContent),
};`;

/** @returns {Promise<any>} */
const etat = () => dansLaPage(session(), ETAT);

/**
 * Waits until the display matches.
 * @param {(e: any) => boolean} condition
 * @param {string} quoi
 */
async function attendreEtat(condition, quoi) {
  /** @type {any} */
  let dernier;
  await attendre(async () => condition((dernier = await etat())), quoi, 10000).catch((erreur) => {
    throw new Error(`${erreur.message} : ${JSON.stringify(dernier)?.slice(0, 400)}`);
  });
  return dernier;
}

/**
 * A real click in the middle of an element.
 * @param {string} css
 */
async function cliquer(css) {
  // A button low in the settings screen is first scrolled into view, as a user would.
  await session().executer("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })", css);
  const element = await session().trouver(css);
  await session().actions([
    {
      type: "pointer",
      id: "souris",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: { [ELEMENT]: element }, x: 0, y: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

/**
 * Real keys: the modifiers held, the key pressed and released, all released.
 * @param {string} touche a character or a driver key code
 * @param {string[]} [modificateurs]
 */
async function taper(touche, modificateurs = []) {
  await session().actions([
    {
      type: "key",
      id: "clavier",
      actions: [
        ...modificateurs.map((value) => ({ type: "keyDown", value })),
        { type: "keyDown", value: touche },
        { type: "keyUp", value: touche },
        ...modificateurs.reverse().map((value) => ({ type: "keyUp", value })),
      ],
    },
  ]);
}

/** @param {string} texte */
const ecrire = (texte) =>
  session().actions([{ type: "key", id: "clavier", actions: [...texte].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }]);

before(async () => {
  dossier = await dossierTemporaire();
  tessel = await sessionAvecStatut({ env: LOCALE_C });
  const { planning } = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" } },
    projets: { banc: { nom: "Banc" } },
    taches: { a: { qui: "alice", jour: ajouterJours(PLUS_TARD, 2), titre: "Devis du banc" }, b: { qui: "alice", jour: SEMAINE, titre: "Câblage" } },
  });
  const chemin = join(dossier.dossier, "Atelier.tessel");
  await writeFile(chemin, ecrirePlanning(planning));
  await mettreEnFile(session(), chemin);
  await taper("o", [CTRL]);
  await attendreEtat((e) => e.nom === "Atelier", "planning ouvert");
});
after(async () => {
  await tessel?.fermer();
  await dossier?.effacer();
});

describe("la barre du haut et le clavier", () => {
  test("les périodes et les vues depuis la barre", async () => {
    await cliquer("#suivant");
    await attendreEtat((e) => e.debut === ajouterJours(SEMAINE, 7), "semaine suivante");
    await cliquer('[data-action="echelle"][data-valeur="semaine"]');
    await cliquer("#precedent");
    await attendreEtat((e) => e.debut === ajouterJours(SEMAINE, -21), "28 jours plus tôt");
    await cliquer("#aujourdhui");
    await attendreEtat((e) => e.debut === SEMAINE, "aujourd'hui");
    await cliquer('[data-action="echelle"][data-valeur="jour"]');
    await cliquer('[data-action="vue"][data-valeur="kanban"]');
    const kanban = await attendreEtat((e) => e.vue === "kanban", "vue Kanban");
    assert.equal(kanban.periode, "Tâches ouvertes et faites récemment");
    const desactives = await session().executer("return ['#suivant', '[data-action=\"mode\"][data-valeur=\"calcule\"]'].map((s) => document.querySelector(s).disabled)");
    assert.deepEqual(desactives, [true, true]);
    await cliquer('[data-action="vue"][data-valeur="personne"]');
    await attendreEtat((e) => e.vue === "personne", "vue Personne");
    await cliquer('[data-action="vue"][data-valeur="equipe"]');
    await attendreEtat((e) => e.vue === "equipe" && /^Semaine /.test(e.periode), "vue Équipe");
  });

  test("chercher au clavier, puis aller au premier résultat avec Entrée", async () => {
    await taper("f", [CTRL]);
    await ecrire("devis");
    await attendreEtat((e) => e.onglet === "resultats" && e.panneauOuvert, "résultats ouverts");
    await taper(TOUCHES.Enter);
    const e = await attendreEtat((x) => x.selection !== null, "résultat ouvert");
    assert.equal(e.debut, PLUS_TARD, "la semaine de la tâche trouvée");
    await taper(TOUCHES.Escape);
    await attendreEtat((x) => x.onglet !== "resultats", "recherche vidée");
    assert.equal(await session().executer("return document.getElementById('recherche').value"), "");
  });

  test("annuler avec Ctrl+Z, rétablir avec Ctrl+Y et Ctrl+Maj+Z", async () => {
    await dansLaPage(session(), "c.historique.executer('renommer le planning', historique.renommerPlanning('Atelier 2'));");
    const avant = await attendreEtat((e) => e.nom === "Atelier 2", "renommé");
    assert.equal(avant.annuler, "Annuler : renommer le planning (Ctrl+Z)");
    await taper(TOUCHES.Escape);
    await taper("z", [CTRL]);
    let e = await attendreEtat((x) => x.nom === "Atelier", "annulé");
    assert.equal(e.message, "Annulé : renommer le planning.");
    assert.equal(e.annuler, "Rien à annuler");
    await taper("y", [CTRL]);
    e = await attendreEtat((x) => x.nom === "Atelier 2", "rétabli par Ctrl+Y");
    assert.equal(e.message, "Rétabli : renommer le planning.");
    await taper("z", [CTRL]);
    await attendreEtat((x) => x.nom === "Atelier", "annulé encore");
    await taper("Z", [CTRL, MAJ]);
    await attendreEtat((x) => x.nom === "Atelier 2", "rétabli par Ctrl+Maj+Z");
  });

  test("le mode présentation : F11, Page suivante et Origine, puis Échap", async () => {
    await taper(TOUCHES.F11);
    let e = await attendreEtat((x) => x.presentation, "présentation");
    assert.equal(e.panneauOuvert, false);
    await taper(TOUCHES.PageDown);
    e = await attendreEtat((x) => x.debut === ajouterJours(PLUS_TARD, 7), "période suivante");
    await taper(TOUCHES.PageDown, [CTRL]);
    await taper(TOUCHES.Home);
    await attendreEtat((x) => x.debut === SEMAINE, "retour à la semaine courante");
    await taper(TOUCHES.Escape);
    await taper(TOUCHES.Escape);
    e = await attendreEtat((x) => !x.presentation, "fin de la présentation");
    assert.equal(e.panneauOuvert, true);
    await cliquer("#presentation");
    await attendreEtat((x) => x.presentation, "présentation par le bouton");
    await cliquer("#presentation");
    await attendreEtat((x) => !x.presentation, "fin par le bouton");
  });
});

describe("le double clic sur le plateau", () => {
  test("un double clic sur une case de jour y ouvre la saisie rapide : chaque titre tapé, Entrée, est une tâche de ce jour", async () => {
    const jour = ajouterJours(SEMAINE, 1);
    const css = `.grille [data-cible="jour"][data-date="${jour}"]`;
    await session().executer("document.querySelector(arguments[0]).scrollIntoView({ block: 'center', inline: 'center' })", css);
    const cellule = await session().trouver(css);
    const clic = [
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ];
    await session().actions([
      {
        type: "pointer",
        id: "souris",
        parameters: { pointerType: "mouse" },
        // Near the cell's bottom edge, below any post-it it holds.
        actions: [{ type: "pointerMove", origin: { [ELEMENT]: cellule }, x: 0, y: 30 }, ...clic, ...clic],
      },
    ]);
    await attendre(async () => (await session().executer("return document.activeElement?.getAttribute('data-rapide')")) === "titre", "saisie rapide ouverte", 10000);
    assert.equal(await session().executer("return document.activeElement.closest('[data-cible]').getAttribute('data-date')"), jour);
    for (const touche of [..."Essai 2h", TOUCHES.Enter]) await taper(touche);
    const lire = () => dansLaPage(session(), "const t = c.planning.taches.find((x) => x.titre === 'Essai'); return t && { placement: t.placement, duree: t.duree_h };");
    await attendre(lire, "tâche créée", 10000);
    assert.deepEqual(await lire(), { placement: { type: "jour", date: jour }, duree: 2 });
    assert.equal(await session().executer("return document.activeElement?.getAttribute('data-rapide')"), "titre", "ouverte pour la suivante");
    await taper(TOUCHES.Escape);
    await taper("z", [CTRL]);
    await attendre(() => dansLaPage(session(), "return !c.planning.taches.some((x) => x.titre === 'Essai');"), "création annulée");
  });
});

describe("la fenêtre des licences", () => {
  /**
   * Opens the licences window from the settings and reads both tabs, once
   * their texts are loaded (the loading line is in the interface language).
   * @returns {Promise<{ tessel: string, composants: string, onglets: string[] }>}
   */
  async function lireLicences() {
    await cliquer("#reglages");
    await cliquer('[data-action="licences"]');
    const premier = await attendreEtat((e) => e.licences === "tessel" && e.licencesChargees && e.texteLicences !== null, "conditions");
    await cliquer('[data-action="onglet-licences"][data-valeur="composants"]');
    const second = await attendreEtat((e) => e.licences === "composants", "composants");
    await taper(TOUCHES.Escape);
    await attendreEtat((e) => e.licences === null, "fenêtre fermée");
    return { tessel: premier.texteLicences, composants: second.texteLicences, onglets: second.ongletsLicences };
  }

  test("les deux onglets en français, puis en anglais", async () => {
    const fr = await lireLicences();
    assert.match(fr.tessel, /^Conditions d'utilisation de Tessel'/);
    assert.deepEqual(fr.onglets, ["Tessel'", "Composants"]);
    for (const composant of ["@fontsource/atkinson-hyperlegible", "SIL OPEN FONT LICENSE", "libgtk-3-0 ", "libglib2.0-0 ", "libwebkit2gtk-4.1-0 ", "libbrotli1 ", "nlohmann-json3-dev "]) {
      assert.ok(fr.composants.includes(composant), composant);
    }

    await session().executer(
      "const menu = document.querySelector('[data-choix=\"langue\"]'); menu.value = 'en'; menu.dispatchEvent(new Event('change', { bubbles: true }));",
    );
    await cliquer("#reglages");
    const en = await lireLicences();
    assert.match(en.tessel, /^Tessel' terms of use/);
    assert.deepEqual(en.onglets, ["Tessel'", "Components"]);
    assert.equal(en.composants, fr.composants);
  });
});
