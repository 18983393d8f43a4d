// The colour scheme on the real page in jsdom: the settings' choice against
// the desktop's preference that the host reports, the scheme put on the root
// element and handed to the host for the window, its live change, and the
// choice remembered with the display preferences.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendre } from "../../interface/controleur/affichage.js";
import { REGLAGES } from "../../interface/rendu/panneau.js";
import { DELAI_PREFERENCES } from "../../interface/controleur/preferences.js";
import { controleurDemarre, laisserRepondre, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

/** @returns {string | undefined} the scheme the root element carries */
const schema = () => page.document.documentElement.dataset.theme;

/**
 * What the window was told, in order: true for dark.
 * @param {ReturnType<typeof pontEssai>} hote
 */
const fenetre = (hote) => hote.appels.filter((a) => a.nom === "themeFenetre").map((a) => a.args[0]);

/**
 * Chooses in the settings' menu, as a person does.
 * @param {any} c
 * @param {string} valeur
 */
function choisir(c, valeur) {
  c.etat.ecran = REGLAGES;
  rendre(c);
  const menu = c.page.panneau.querySelector('[data-choix="theme"]');
  assert.ok(menu, "the theme menu of the settings");
  menu.value = valeur;
  menu.dispatchEvent(new c.page.document.defaultView.Event("change", { bubbles: true }));
}

describe("the colour scheme", () => {
  test("the stored choice against the desktop's preference: the scheme of the page and of the window", async (t) => {
    const cas = [
      { preferences: "{}", systeme: "clair", attendu: "clair" },
      { preferences: "{}", systeme: "sombre", attendu: "sombre" },
      { preferences: '{"theme":"systeme"}', systeme: "sombre", attendu: "sombre" },
      { preferences: '{"theme":"clair"}', systeme: "sombre", attendu: "clair" },
      { preferences: '{"theme":"sombre"}', systeme: "clair", attendu: "sombre" },
      { preferences: '{"theme":"nuit"}', systeme: "sombre", attendu: "sombre" },
    ];
    for (const { preferences, systeme, attendu } of cas) {
      await t.test(`${preferences}, desktop ${systeme}`, async () => {
        page.renouveler();
        const hote = pontEssai();
        hote.repondre("lirePreferences", preferences);
        hote.repondre("themeSysteme", systeme);
        await controleurDemarre(hote);
        assert.equal(schema(), attendu);
        assert.deepEqual(fenetre(hote), [attendu === "sombre"], "the window told once");
      });
    }
  });

  test("a change of the desktop's preference switches a page that follows it, and only that one", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    assert.equal(schema(), "clair");
    hote.themeSysteme("sombre");
    assert.equal(schema(), "sombre");
    hote.themeSysteme("bleu");
    hote.themeSysteme(null);
    assert.equal(schema(), "sombre", "an unknown scheme changes nothing");
    choisir(c, "clair");
    hote.themeSysteme("clair");
    hote.themeSysteme("sombre");
    assert.equal(schema(), "clair", "a fixed choice stays");
    choisir(c, "systeme");
    assert.equal(schema(), "sombre", "back to the desktop's, as last told");
    assert.deepEqual(fenetre(hote), [false, true, false, true]);
  });

  test("without an answer of the host the page keeps the engine's guess until a choice of its own", async () => {
    const hote = pontEssai();
    hote.repondre("themeSysteme", new Error("aucun bus de session"));
    const c = await controleurDemarre(hote);
    assert.equal(schema(), undefined);
    assert.deepEqual(fenetre(hote), []);
    choisir(c, "sombre");
    assert.equal(schema(), "sombre");
    assert.deepEqual(fenetre(hote), [true]);
  });

  test("the settings' choice is remembered with the display preferences, the other keys as they were", async (t) => {
    const hote = pontEssai();
    hote.repondre("lirePreferences", '{"langue":"fr","vue":"kanban"}');
    const c = await controleurDemarre(hote);
    choisir(c, "sombre");
    t.mock.timers.tick(DELAI_PREFERENCES);
    await laisserRepondre();
    const ecrites = hote.appels.filter((a) => a.nom === "ecrirePreferences").map((a) => JSON.parse(a.args[0]));
    assert.equal(ecrites.length, 1);
    assert.deepEqual(Object.keys(ecrites[0]), ["langue", "vue", "echelle", "mode", "couleurPar", "champsProjetOuverts", "theme", "panneauOuvert", "largeurPanneau"]);
    assert.deepEqual([ecrites[0].vue, ecrites[0].theme], ["kanban", "sombre"]);
    assert.equal(/** @type {HTMLSelectElement} */ (c.page.panneau.querySelector('[data-choix="theme"]')).value, "sombre");
  });
});
