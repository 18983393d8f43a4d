// The settings screen in the real application: a planning opened from its
// file, then renamed, its team hours and holiday calendar changed (the
// grid's holidays follow), a person and a project added and the language
// switched, each through the screen's own controls and the keyboard, each
// change on disk by the automatic save.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui } from "../../interface/noyau/calendrier.js";

/** Shows the settings screen alone, as the gear button leaves it. */
const MONTRER_REGLAGES = `
  const { rendre } = await module("controleur/affichage.js");
  Object.assign(c.etat, { ecran: { type: "reglages" }, edition: null });
  rendre(c);`;

describe("the settings screen", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  let chemin = "";
  /** @type {import("./tessel.js").SessionTessel} */
  let session;

  /** @returns {any} the planning as the file holds it */
  const surDisque = () => JSON.parse(readFileSync(chemin, "utf8"));

  /**
   * Clicks the one element of the panel matching a selector.
   * @param {string} css
   */
  const cliquer = async (css) => {
    const n = await session.executer(
      "const t = document.querySelectorAll('#panneau ' + arguments[0]); if (t.length === 1) t[0].click(); return t.length;",
      css,
    );
    assert.equal(n, 1, css);
  };

  /**
   * Types a text on the keyboard into the element that has the focus.
   * @param {string} texte "\uE007" is Enter, "\uE00C" Escape
   */
  const taper = (texte) =>
    session.actions([
      { type: "key", id: "clavier", actions: Array.from(texte).flatMap((k) => [{ type: "keyDown", value: k }, { type: "keyUp", value: k }]) },
    ]);

  /**
   * Chooses a value in the panel's menu of that choice name.
   * @param {string} nom
   * @param {string} valeur
   */
  const choisir = (nom, valeur) =>
    session.executer(
      "const m = document.querySelector(`#panneau [data-choix=\"${arguments[0]}\"]`); m.value = arguments[1]; m.dispatchEvent(new Event('change', { bubbles: true }));",
      nom,
      valeur,
    );

  /** @param {string} css @returns {Promise<string | null>} */
  const texte = (css) => session.executer("return document.querySelector(arguments[0])?.textContent ?? null;", css);

  /** @returns {Promise<string | null>} the edit key of the focused input */
  const saisieActive = () => session.executer("return document.activeElement?.getAttribute('data-saisie') ?? null;");

  before(async () => {
    maison = await dossierTemporaire();
    chemin = join(maison.dossier, "Atelier.tessel");
    const { planning } = planningEssai({ nom: "Atelier", personnes: { alice: { nom: "Alice Martin" } }, taches: { a: { qui: "alice", jour: aujourdhui() } } });
    await writeFile(chemin, ecrirePlanning(planning));
    tessel = await sessionAvecStatut({ maison });
    session = tessel.session;
    await mettreEnFile(session, chemin);
    await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "enregistre", "planning ouvert");
    await dansLaPage(session, MONTRER_REGLAGES);
  });
  after(async () => {
    await tessel?.fermer();
    await maison?.effacer();
  });

  test("the name typed in place renames the planning, on disk too", async () => {
    await cliquer('[data-editer="planning.nom"]');
    assert.equal(await saisieActive(), "planning.nom");
    await taper("Atelier Nord\uE007");
    assert.equal(await texte("#nom-planning"), "Atelier Nord");
    assert.equal(await texte('#panneau [data-editer="planning.nom"]'), "Atelier Nord");
    assert.equal(await dansLaPage(session, "return c.historique.dernierLibelle;"), "modifier les réglages");
    await attendre(() => surDisque().nom === "Atelier Nord", "nom enregistré", 5000);
  });

  test("hours per day: an invalid entry is refused and kept open, Escape gives up, a valid one applies", async () => {
    await cliquer('[data-editer="equipe.heures"]');
    await taper("7,755\uE007");
    assert.equal(await texte("#message"), "Heures par jour de 0,25 à 24, au centième (ex. 7, 7,75 ou 8,25).");
    assert.equal(await saisieActive(), "equipe.heures");
    await taper("\uE00C");
    assert.equal(await texte('#panneau [data-editer="equipe.heures"]'), "7 h");
    await cliquer('[data-editer="equipe.heures"]');
    await taper("6,5\uE007");
    assert.equal(await texte('#panneau [data-editer="equipe.heures"]'), "6,5 h");
    await attendre(() => surDisque().reglages.equipe.heures_par_jour === 6.5, "heures enregistrées", 5000);
  });

  test("the team's holiday calendar: the grid's holidays follow", async () => {
    // The label of a day in the grid, the week that holds it shown.
    const etiquette = async (/** @type {string} */ lundi, /** @type {string} */ date) => {
      await dansLaPage(session, `c.etat.debut = args[0]; ${MONTRER_REGLAGES}`, lundi);
      return texte(`#plateau [data-date="${date}"] .etiquette-indispo`);
    };
    assert.equal(await etiquette("2026-03-30", "2026-04-03"), null, "Good Friday is worked in France");
    assert.equal(await etiquette("2026-05-04", "2026-05-08"), "Férié · Victoire 1945");
    await choisir("equipe.feries", "DE");
    assert.equal(await etiquette("2026-05-04", "2026-05-08"), null, "8 May is worked in Germany");
    assert.equal(await etiquette("2026-03-30", "2026-04-03"), "Férié · Vendredi saint");
    assert.equal(await dansLaPage(session, "return c.historique.dernierLibelle;"), "jours fériés de l'équipe");
    await attendre(() => surDisque().reglages.equipe.feries === "DE", "calendrier enregistré", 5000);
  });

  test("a person and a project added from the settings", async () => {
    await cliquer('[data-action="nouvelle-personne"]');
    assert.equal(await dansLaPage(session, "return c.historique.dernierLibelle;"), "ajouter une personne");
    assert.ok((await texte("#plateau"))?.includes("Nouvelle personne"), "the new person's row in the grid");
    await dansLaPage(session, MONTRER_REGLAGES);
    await cliquer('[data-action="nouveau-projet"]');
    assert.equal(await dansLaPage(session, "return c.historique.dernierLibelle;"), "créer un projet");
    await attendre(
      () => {
        const p = surDisque();
        return p.personnes.at(-1)?.nom === "Nouvelle personne" && p.projets.at(-1)?.code === "NOUV";
      },
      "personne et projet enregistrés",
      5000,
    );
  });

  test("the language: every visible text changes, the licence texts are read again, the preference is written", async () => {
    await dansLaPage(session, `c.infos.textesLicences = { tessel: "lu" }; ${MONTRER_REGLAGES}`);
    const VISIBLES = `return [
      document.querySelector("#panneau h2").textContent,
      ...[...document.querySelectorAll("#panneau h3.section")].map((e) => e.textContent),
      ...[...document.querySelectorAll("#panneau .champ-nom")].slice(0, 2).map((e) => e.textContent),
      document.querySelector("#etat-fichier").textContent,
      document.querySelector("#plateau .entete")?.textContent,
    ];`;
    const avant = await session.executer(VISIBLES);
    await choisir("langue", "en");
    const apres = await session.executer(VISIBLES);
    assert.equal(apres[0], "Settings and About");
    assert.equal(apres.length, avant.length);
    for (let i = 0; i < avant.length; i += 1) assert.notEqual(apres[i], avant[i], `${avant[i]} translated`);
    assert.match(await session.executer("return document.documentElement.lang;"), /^en/);
    assert.equal(await dansLaPage(session, "return c.infos.textesLicences;"), null);
    // Still the last action, now named in the new language.
    assert.equal(await dansLaPage(session, "return c.historique.dernierLibelle;"), "create a project", "not a change of the planning");
    const preferences = join(maison.env.XDG_CONFIG_HOME ?? "", "fr.velmora.tessel", "affichage.json");
    await attendre(() => existsSync(preferences) && JSON.parse(readFileSync(preferences, "utf8")).langue === "en", "langue mémorisée", 5000);
  });
});
