// The side panel's screens as a table: from each screen, each command that
// moves the panel gives the next screen (and opens or closes the panel); the
// windows of the board likewise; and Escape closes one thing at a time in its
// order.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { etatInitial } from "../../interface/controleur/afficheur.js";
import {
  RACCOURCIS,
  VUE,
  basculerExport,
  basculerFiche,
  basculerOnglet,
  basculerRaccourcis,
  basculerReglages,
  fermer,
  fermetureDe,
  montrerSurPlateau,
  reculer,
} from "../../interface/controleur/ecrans.js";
import { ONGLETS, REGLAGES } from "../../interface/rendu/panneau.js";

/** @typedef {import("../../interface/rendu/panneau.js").Ecran} Ecran */

const A = "t-a00000000000000";
const B = "t-b00000000000000";
const fiche = (/** @type {string} */ id, decoupe = false) => /** @type {Ecran} */ ({ type: "fiche", id, decoupe });
const projet = /** @type {Ecran} */ ({ type: "carte-projet", id: "j-banc000000000000" });
const personne = /** @type {Ecran} */ ({ type: "carte-personne", id: "p-alice00000000000" });
const personneDeSaLigne = /** @type {Ecran} */ ({ type: "carte-personne", id: "p-alice00000000000", depuisLigne: true });
const liste = /** @type {Ecran} */ ({ type: "sauvegardes", liste: [], choix: null, chargement: false });
const copie = /** @type {Ecran} */ ({ type: "sauvegardes", liste: [], choix: /** @type {any} */ ({ sauvegarde: { nom: "x" } }), chargement: false });
const exporterSur = (/** @type {Ecran} */ sous) => /** @type {Ecran} */ ({ type: "export", sorte: "equipe", personne: null, sous });

/**
 * The screen a command leads to; "fermé" when it closes the panel on the tabs.
 * @param {import("../../interface/controleur/ecrans.js").Changement} changement
 */
const arrivee = (changement) => (changement.panneauOuvert === false ? "fermé" : changement.ecran);

/**
 * The commands that move the panel, each from a display state.
 * @type {Record<string, (etat: import("../../interface/controleur/afficheur.js").EtatAffichage) => import("../../interface/controleur/ecrans.js").Changement>}
 */
const COMMANDES = {
  "à planifier": (e) => basculerOnglet(e, "afaire"),
  réglages: basculerReglages,
  exporter: basculerExport,
  "post-it A": (e) => basculerFiche(e, A),
  "post-it B": (e) => basculerFiche(e, B),
  "Échap": reculer,
};

// From each screen (the panel open on the tab "afaire"), what each command gives.
/** @type {[string, Ecran, Record<string, Ecran | "fermé">][]} */
const TRANSITIONS = [
  ["the tabs", ONGLETS, { "à planifier": "fermé", réglages: REGLAGES, exporter: exporterSur(ONGLETS), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": ONGLETS }],
  ["a sheet", fiche(A), { "à planifier": ONGLETS, réglages: REGLAGES, exporter: exporterSur(ONGLETS), "post-it A": ONGLETS, "post-it B": fiche(B), "Échap": ONGLETS }],
  ["a sheet, split form open", fiche(A, true), { "à planifier": ONGLETS, réglages: REGLAGES, exporter: exporterSur(ONGLETS), "post-it A": ONGLETS, "post-it B": fiche(B), "Échap": fiche(A) }],
  ["the settings", REGLAGES, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(REGLAGES), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": ONGLETS }],
  ["a project's card", projet, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(projet), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": REGLAGES }],
  ["a person's card", personne, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(personne), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": REGLAGES }],
  ["a person's card opened from her row", personneDeSaLigne, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(personneDeSaLigne), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": ONGLETS }],
  ["the backups", liste, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(liste), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": REGLAGES }],
  ["a chosen copy", copie, { "à planifier": ONGLETS, réglages: "fermé", exporter: exporterSur(copie), "post-it A": fiche(A), "post-it B": fiche(B), "Échap": liste }],
  ["the export over the tabs", exporterSur(ONGLETS), { "à planifier": ONGLETS, réglages: REGLAGES, exporter: ONGLETS, "post-it A": fiche(A), "post-it B": fiche(B), "Échap": ONGLETS }],
  ["the export over the settings", exporterSur(REGLAGES), { "à planifier": ONGLETS, réglages: REGLAGES, exporter: REGLAGES, "post-it A": fiche(A), "post-it B": fiche(B), "Échap": REGLAGES }],
];

describe("panel screens", () => {
  for (const [nom, ecran, suites] of TRANSITIONS) {
    test(`from ${nom}`, () => {
      const etat = { ...etatInitial(), ecran, onglet: "afaire" };
      assert.deepEqual(Object.keys(suites), Object.keys(COMMANDES), "every command has its next screen");
      for (const [commande, attendu] of Object.entries(suites)) {
        const changement = COMMANDES[commande](etat);
        assert.deepEqual(arrivee(changement), attendu, commande);
        assert.equal(changement.edition, null, `${commande} ends any edit in place`);
      }
    });
  }

  test("with the panel closed, each toggle opens the panel on its screen", () => {
    for (const ecran of [ONGLETS, REGLAGES, exporterSur(ONGLETS)]) {
      const etat = { ...etatInitial(), ecran, panneauOuvert: false, onglet: "afaire" };
      assert.deepEqual(basculerOnglet(etat, "afaire"), { ecran: ONGLETS, panneauOuvert: true, onglet: "afaire", edition: null });
      assert.deepEqual(basculerReglages(etat), { ecran: REGLAGES, panneauOuvert: true, edition: null });
      const sous = ecran.type === "export" ? ecran.sous : ecran;
      assert.deepEqual(basculerExport(etat).ecran, { ...exporterSur(sous), personne: null });
    }
  });

  test("the export screen proposes the person the Person view shows", () => {
    const etat = { ...etatInitial(), vue: /** @type {const} */ ("personne"), personneVue: "p-alice00000000000" };
    assert.deepEqual(basculerExport(etat).ecran, { type: "export", sorte: "equipe", personne: "p-alice00000000000", sous: ONGLETS });
  });

  // A close button leaves its whole screen; one of another screen changes nothing.
  /** @type {[Ecran, Ecran["type"], Ecran | null][]} */
  const FERMER = [
    [fiche(A, true), "fiche", ONGLETS],
    [copie, "sauvegardes", REGLAGES],
    [projet, "carte-projet", REGLAGES],
    [personne, "reglages", ONGLETS],
    [liste, "reglages", ONGLETS],
    [exporterSur(projet), "export", projet],
    [REGLAGES, "fiche", null],
    [ONGLETS, "reglages", null],
  ];
  for (const [ecran, type, attendu] of FERMER) {
    test(`the close button of ${type} on ${ecran.type}`, () => {
      const changement = fermer({ ...etatInitial(), ecran }, type);
      assert.deepEqual(changement.ecran ?? null, attendu);
    });
  }
});

describe("Escape's order", () => {
  test("the licences window, the export screen, the highlighted alert, the panel step by step, the import preview, the dashboard", () => {
    /** @type {any} */
    let etat = {
      ...etatInitial(),
      ecranPlateau: { type: "licences", onglet: "tessel" },
      ecran: exporterSur(copie),
      evidence: { cle: "k", titre: "t", texte: "x" },
      tableau: true,
    };
    const fermes = [];
    for (let changement = fermetureDe(etat); changement !== null; changement = fermetureDe(etat)) {
      etat = { ...etat, ...changement };
      fermes.push(JSON.stringify(changement, (cle, valeur) => (cle === "edition" ? undefined : valeur)));
    }
    assert.deepEqual(fermes, [
      JSON.stringify({ ecranPlateau: { type: "vue" } }),
      JSON.stringify({ ecran: copie }),
      JSON.stringify({ evidence: null }),
      JSON.stringify({ ecran: liste }),
      JSON.stringify({ ecran: REGLAGES }),
      JSON.stringify({ ecran: ONGLETS }),
      JSON.stringify({ tableau: false }),
    ]);
    etat = { ...etatInitial(), ecranPlateau: { type: "import", nom: "x.csv", analyse: /** @type {any} */ ({}), choix: /** @type {any} */ ({}) }, tableau: true };
    assert.deepEqual(fermetureDe(etat), { ecranPlateau: { type: "vue" } }, "the import preview before the dashboard");
  });
});

describe("the windows of the board", () => {
  const LICENCES = { type: "licences", onglet: "composants" };
  const IMPORT = { type: "import", nom: "x.csv", analyse: /** @type {any} */ ({}), choix: /** @type {any} */ ({}) };
  /** From what the board shows: what F1 makes of it, and what opening the licences does. */
  const CAS = [
    ["the view", VUE, RACCOURCIS, LICENCES],
    ["the licences window", LICENCES, RACCOURCIS, LICENCES],
    ["the shortcuts window", RACCOURCIS, VUE, LICENCES],
    // The preview keeps the board until it is validated or cancelled: no window over it.
    ["a CSV import's preview", IMPORT, IMPORT, IMPORT],
  ];
  for (const [nom, avant, apresF1, apresLicences] of CAS) {
    test(`from ${nom}`, () => {
      const etat = /** @type {any} */ ({ ...etatInitial(), ecranPlateau: avant });
      assert.deepEqual({ ...etat, ...basculerRaccourcis(etat) }.ecranPlateau, apresF1, "F1");
      assert.deepEqual({ ...etat, ...montrerSurPlateau(etat, /** @type {any} */ (LICENCES)) }.ecranPlateau, apresLicences, "the licences");
    });
  }

  test("Escape closes the shortcuts window before anything else", () => {
    const etat = /** @type {any} */ ({ ...etatInitial(), ecranPlateau: RACCOURCIS, ecran: exporterSur(REGLAGES), evidence: { cle: "k", titre: "t", texte: "x" } });
    assert.deepEqual(fermetureDe(etat), { ecranPlateau: VUE });
  });
});
