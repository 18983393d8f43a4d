// The people's cards, the backups screen and the export screen in the real
// application, a planning opened from its file: an absence added and removed
// from a person's card with the grid following; the person renamed, then a
// backup previewed and restored from the backups screen, the state it
// replaced kept as a copy; the export screen opened from the top bar and
// each kind of export written where the (scripted) dialog answers.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { writeFile, mkdir } from "node:fs/promises";
import { join } from "node:path";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui, ajouterJours, debutSemaine } from "../../interface/noyau/calendrier.js";

/** Shows the settings screen alone, as the gear button leaves it. */
const MONTRER_REGLAGES = `
  const { rendre } = await module("controleur/affichage.js");
  Object.assign(c.etat, { ecran: { type: "reglages" }, edition: null });
  rendre(c);`;

/** The data embedded in an exported page. */
const donneesDe = (/** @type {string} */ page) => JSON.parse(/<script type="application\/json" id="donnees">(.*)<\/script>/.exec(page)?.[1] ?? "null");

describe("cards, backups and export screens", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  let chemin = "";
  let original = "";
  /** @type {import("./tessel.js").SessionTessel} */
  let session;
  /** @type {Record<string, any>} */
  let personnes;

  /** @returns {any} the planning as the file holds it */
  const surDisque = () => JSON.parse(readFileSync(chemin, "utf8"));

  /**
   * Clicks the one element matching a selector.
   * @param {string} css
   */
  const cliquer = async (css) => {
    const n = await session.executer(
      "const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;",
      css,
    );
    assert.equal(n, 1, css);
  };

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

  /** @param {string} css @returns {Promise<string[]>} */
  const textes = (css) => session.executer("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent);", css);

  /**
   * Types a text on the keyboard into the element that has the focus.
   * @param {string} frappe "\uE007" is Enter
   */
  const taper = (frappe) =>
    session.actions([
      { type: "key", id: "clavier", actions: Array.from(frappe).flatMap((k) => [{ type: "keyDown", value: k }, { type: "keyUp", value: k }]) },
    ]);

  /** @param {string} date @returns {Promise<string | null>} the unavailability label of Alice's cell that day */
  const etiquetteAlice = (date) =>
    session.executer(
      "return document.querySelector(`#plateau [data-ligne=\"${arguments[0]}\"][data-date=\"${arguments[1]}\"] .etiquette-indispo`)?.textContent ?? null;",
      personnes.alice.id,
      date,
    );

  before(async () => {
    maison = await dossierTemporaire();
    chemin = join(maison.dossier, "Atelier.tessel");
    const essai = planningEssai({
      nom: "Atelier",
      personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
      taches: { a: { qui: "alice", jour: aujourdhui() }, b: { qui: "bruno" } },
    });
    personnes = essai.personnes;
    original = ecrirePlanning(essai.planning);
    await writeFile(chemin, original);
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

  test("an absence added from the person's card shows on the grid and on disk; removed, the grid follows again", async () => {
    // A day of the displayed week that Alice works.
    const lundi = debutSemaine(aujourdhui(), 1);
    const jours = Array.from({ length: 7 }, (_, i) => ajouterJours(lundi, i));
    /** @type {string[]} */
    const libres = await session.executer(
      "return arguments[1].filter((d) => { const cell = document.querySelector(`#plateau [data-ligne=\"${arguments[0]}\"][data-date=\"${d}\"]`); return cell !== null && cell.querySelector('.etiquette-indispo') === null; });",
      personnes.alice.id,
      jours,
    );
    const jour = libres[0];
    assert.ok(jour, "a working day of Alice in the week shown");

    await cliquer(`#panneau [data-action="ouvrir-personne"][data-valeur="${personnes.alice.id}"]`);
    assert.equal(await texte('#panneau h2 [data-editer="personne.nom"]'), "Alice Martin");
    assert.deepEqual(await textes("#panneau .fiche-personne .aide"), [
      "Vide ou « comme l'équipe » : la personne suit les réglages de l'équipe.",
      "Aucune absence.",
      "1 tâche affectée, dont 1 non terminée. Une personne qui a des tâches ne peut pas être supprimée : passez-la en « ancien membre », elle disparaît du planning et l'historique est gardé.",
    ]);
    await session.executer(
      "for (const id of ['absence-debut', 'absence-fin']) document.getElementById(id).value = arguments[0]; document.getElementById('absence-motif').value = 'Formation';",
      jour,
    );
    await cliquer('#panneau [data-action="ajouter-absence"]');
    assert.equal(await etiquetteAlice(jour), "Absent");
    assert.deepEqual(await textes("#panneau .ligne-absence-statut"), ["Formation"]);
    await attendre(() => surDisque().personnes[0].absences.length === 1, "absence enregistrée", 5000);
    assert.deepEqual(surDisque().personnes[0].absences, [{ debut: jour, fin: jour, demi_journee: null, motif: "Formation" }]);

    await cliquer('#panneau [data-action="supprimer-absence"]');
    assert.equal(await etiquetteAlice(jour), null);
    assert.ok((await textes("#panneau .fiche-personne .aide")).includes("Aucune absence."));
    await attendre(() => surDisque().personnes[0].absences.length === 0, "absence retirée du fichier", 5000);
  });

  test("a backup previewed then restored from the backups screen, the replaced state kept as a copy", async () => {
    await cliquer('#panneau [data-editer="personne.nom"]');
    await taper("Alice Durand\uE007");
    await attendre(() => surDisque().personnes[0].nom === "Alice Durand", "nom enregistré", 5000);
    const renomme = readFileSync(chemin, "utf8");

    await dansLaPage(session, MONTRER_REGLAGES);
    await cliquer('#panneau [data-action="sauvegardes"]');
    await attendre(async () => (await textes("#panneau .ligne-config")).length > 0, "liste des copies");
    assert.equal(await texte("#panneau h2"), "Sauvegardes");
    assert.deepEqual(await textes("#panneau h3.section"), ["Copies par heure (24 dernières)", "Copies par jour (30 derniers jours)"]);
    await cliquer('#panneau [data-action="choisir-sauvegarde"][data-valeur^="Atelier_jour_"]');
    await attendre(async () => (await texte("#panneau .form-decoupe")) !== null, "aperçu de la copie");
    assert.equal(await texte("#panneau .form-decoupe strong"), "aujourd'hui, début de journée");
    assert.deepEqual(await textes("#panneau .form-decoupe .aide"), [
      "2 tâches (0 terminée), 2 personnes, 1 projet.",
      "Par rapport au planning actuel : personnes : 1 modifiée.",
    ]);

    await cliquer('#panneau [data-action="restaurer-sauvegarde"]');
    await attendre(() => readFileSync(chemin, "utf8") === original, "copie restaurée dans le fichier", 5000);
    await attendre(async () => (await texte("#panneau .form-decoupe")) === null && (await textes("#panneau h3.section")).length === 3, "liste relue");
    assert.ok((await texte("#message"))?.startsWith("Planning restauré : aujourd'hui, début de journée."));
    assert.ok((await texte("#plateau"))?.includes("Alice Martin"), "the grid shows the restored name");
    const copies = readdirSync(`${chemin}.sauvegardes`).filter((nom) => nom.startsWith("Atelier_avant-restauration_"));
    assert.equal(copies.length, 1);
    assert.equal(readFileSync(join(`${chemin}.sauvegardes`, copies[0]), "utf8"), renomme);
    assert.equal((await textes("#panneau h3.section"))[0], "Avant une restauration");
  });

  test("each export of the export screen, written where the dialog answers", async () => {
    const exports = join(maison.dossier, "exports");
    await mkdir(exports);
    const jour = aujourdhui();
    await cliquer("#exporter");
    assert.equal(await texte("#panneau h2"), "Exporter en page HTML");

    const equipe = join(exports, "equipe.html");
    await mettreEnFile(session, equipe);
    await cliquer('#panneau [data-action="lancer-export"]');
    await attendre(() => existsSync(equipe), "page de l'équipe", 10000);
    assert.deepEqual(donneesDe(readFileSync(equipe, "utf8")).planning.personnes.map((/** @type {any} */ p) => p.nom), ["Alice Martin", "Bruno Petit"]);
    await attendre(async () => (await texte("#message")) === "Export enregistré : « equipe.html ». Il s'ouvre dans n'importe quel navigateur, sans connexion.", "message");

    await cliquer('#panneau [data-action="export-sorte"][data-valeur="personne"]');
    assert.equal(await session.executer("return document.querySelector('#panneau [data-action=\"lancer-export\"]').disabled;"), true);
    await choisir("export.personne", personnes.bruno.id);
    const bruno = join(exports, "bruno.html");
    await mettreEnFile(session, bruno);
    await cliquer('#panneau [data-action="lancer-export"]');
    await attendre(() => existsSync(bruno), "page de Bruno", 10000);
    const donnees = donneesDe(readFileSync(bruno, "utf8"));
    assert.deepEqual([donnees.export.vue, donnees.export.pour, donnees.planning.personnes.length, donnees.planning.taches.length], ["personne", "Bruno Petit", 1, 1]);

    await cliquer('#panneau [data-action="export-sorte"][data-valeur="chacun"]');
    const pages = join(exports, "pages");
    await mkdir(pages);
    await mettreEnFile(session, pages);
    await cliquer('#panneau [data-action="lancer-export"]');
    await attendre(() => readdirSync(pages).length === 2, "une page par personne", 10000);
    assert.deepEqual(readdirSync(pages).sort(), [`Atelier - Alice Martin ${jour}.html`, `Atelier - Bruno Petit ${jour}.html`]);
    await attendre(async () => (await texte("#message")) === "2 pages écrites dans le dossier « pages », une par personne.", "message des pages");

    const csv = join(exports, "taches.csv");
    await mettreEnFile(session, csv);
    await cliquer('#panneau [data-action="export-csv"]');
    await attendre(() => existsSync(csv), "tableau CSV", 10000);
    const lignes = readFileSync(csv, "utf8").split("\r\n");
    assert.ok(lignes[0].startsWith("\uFEFF"));
    assert.equal(lignes.filter((l) => l !== "").length, 3, "the heading row and the two tasks");
    await attendre(async () => (await texte("#message"))?.startsWith("2 tâches exportées dans « taches.csv »") === true, "message du CSV");
  });
});
