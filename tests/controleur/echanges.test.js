// The backups and export screens' commands on the real page in jsdom, driven
// by clicks and menu changes as the user makes them: what reaches the native
// host, what the screen shows, and the messages.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendre } from "../../interface/controleur/affichage.js";
import { REGLAGES } from "../../interface/rendu/panneau.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { lireCsv } from "../../interface/noyau/csv.js";
// Loaded here, so that an export's own import of it settles on the next turn.
import "../../interface/export/exporter.js";
import { planningEssai } from "../commun/planning.js";
import { afficherDepuisFichier, controleurDemarre, echecNatif, laisserRepondre, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest({ minuteries: false });

/**
 * A started controller on a team of two active people and a former member,
 * with the three export commands of the native host answering `reponses`.
 * @param {Record<string, any>} [reponses] by command, a value or an Error
 */
async function demarre(reponses = {}) {
  const essai = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" }, carla: { nom: "Carla Roux", archivee: true } },
    projets: { banc: { nom: "Banc" }, four: { nom: "Four" } },
    taches: { a: { qui: "alice", jour: "2026-03-12" }, b: { qui: "bruno", projet: "four" }, c: { qui: "carla" } },
  });
  const hote = pontEssai();
  /** @type {{ nom: string, args: any[] }[]} */
  const exports = [];
  /** @type {[string, any][]} */
  const defauts = [
    ["exporterHtml", "Atelier 2026-03-11.html"],
    ["exporterHtmlDossier", ["Pages", 2]],
    ["exporterCsv", "Atelier.csv"],
  ];
  for (const [nom, defaut] of defauts) {
    hote.pont[nom] = async (/** @type {any[]} */ ...args) => {
      exports.push({ nom: nom, args });
      const reponse = Object.hasOwn(reponses, nom) ? reponses[nom] : defaut;
      if (reponse instanceof Error) throw reponse;
      return reponse;
    };
  }
  const c = /** @type {any} */ (await controleurDemarre(hote));
  afficherDepuisFichier(c, essai.planning, "Atelier.tessel");
  return { c, hote, exports, ...essai };
}

/**
 * Clicks the one element of the panel matching a selector, then lets the
 * native answers arrive.
 * @param {any} c
 * @param {string} css
 */
async function cliquer(c, css) {
  const trouves = c.page.panneau.querySelectorAll(css);
  assert.equal(trouves.length, 1, css);
  trouves[0].click();
  await laisserRepondre();
  // An export loads its module on demand: the import settles on a later turn.
  await new Promise((r) => setImmediate(r));
  await laisserRepondre();
}

/**
 * Chooses a value in a menu of the panel.
 * @param {any} c
 * @param {string} nom
 * @param {string} valeur
 */
function choisir(c, nom, valeur) {
  const menu = c.page.panneau.querySelector(`[data-choix="${nom}"]`);
  menu.value = valeur;
  menu.dispatchEvent(new (/** @type {any} */ (page.document.defaultView).Event)("change", { bubbles: true }));
}

/**
 * The kind and person of the export screen, or null when it is not shown.
 * @param {any} c
 */
const exporter = (c) => (c.etat.ecran.type === "export" ? { sorte: c.etat.ecran.sorte, personne: c.etat.ecran.personne } : null);

/** Opens the export screen as the top bar's button does. */
async function ouvrirExport(/** @type {any} */ c) {
  c.page.document.getElementById("exporter").click();
  await laisserRepondre();
}

describe("export screen", () => {
  test("the kind and the person follow the screen's buttons and menu; an unknown kind is ignored", async () => {
    const { c, personnes } = await demarre();
    await ouvrirExport(c);
    assert.deepEqual(exporter(c), { sorte: "equipe", personne: null });
    await cliquer(c, '[data-action="export-sorte"][data-valeur="personne"]');
    choisir(c, "export.personne", personnes.bruno.id);
    assert.deepEqual(exporter(c), { sorte: "personne", personne: personnes.bruno.id });
    assert.equal(c.page.panneau.querySelector('[data-choix="export.personne"]').value, personnes.bruno.id);
    choisir(c, "export.personne", "");
    assert.equal(exporter(c)?.personne, null);
    c.page.panneau.querySelector('[data-action="export-sorte"]').setAttribute("data-valeur", "tout");
    await cliquer(c, '[data-action="export-sorte"][data-valeur="tout"]');
    assert.equal(exporter(c)?.sorte, "personne");
    await cliquer(c, '[data-action="fermer-export"]');
    assert.equal(exporter(c), null);
    assert.equal(c.page.panneau.querySelector(".export"), null);
  });

  test("the whole team: one page of the planning in the current view, its name, the message", async () => {
    const { c, exports } = await demarre();
    c.etat.vue = "projet";
    await ouvrirExport(c);
    await cliquer(c, '[data-action="lancer-export"]');
    assert.equal(exports.length, 1);
    const [contenu, nom] = exports[0].args;
    assert.equal(exports[0].nom, "exporterHtml");
    assert.equal(nom, "Atelier 2026-03-11");
    assert.ok(contenu.startsWith("<!DOCTYPE html>"));
    const donnees = JSON.parse(/<script type="application\/json" id="donnees">(.*)<\/script>/.exec(contenu)?.[1] ?? "");
    assert.deepEqual([donnees.export.vue, donnees.export.pour, donnees.planning.personnes.length], ["projet", null, 3]);
    assert.equal(c.page.message.textContent, "Export enregistré : « Atelier 2026-03-11.html ». Il s'ouvre dans n'importe quel navigateur, sans connexion.");
  });

  test("one person: her page only, in the Person view; a former member is refused", async () => {
    const { c, exports, personnes } = await demarre();
    await ouvrirExport(c);
    await cliquer(c, '[data-action="export-sorte"][data-valeur="personne"]');
    choisir(c, "export.personne", personnes.alice.id);
    await cliquer(c, '[data-action="lancer-export"]');
    const [contenu, nom] = exports[0].args;
    assert.equal(nom, "Atelier - Alice Martin 2026-03-11");
    const donnees = JSON.parse(/id="donnees">(.*)<\/script>/.exec(contenu)?.[1] ?? "");
    assert.deepEqual([donnees.export.vue, donnees.export.pour], ["personne", "Alice Martin"]);
    assert.deepEqual(donnees.planning.personnes.map((/** @type {any} */ p) => p.nom), ["Alice Martin"]);

    c.etat.ecran = { ...c.etat.ecran, personne: personnes.carla.id };
    c.page.message.textContent = "";
    // The button is disabled on the screen; the command refuses as well.
    const { lancerExport } = await import("../../interface/controleur/echanges.js");
    await lancerExport(c);
    assert.equal(exports.length, 1);
    assert.equal(c.page.message.textContent, "Choisissez d'abord la personne.");
  });

  for (const [cas, reponse, attendu] of [
    ["the active members' pages, in order", ["Pages", 2], "2 pages écrites dans le dossier « Pages », une par personne."],
    ["a cancelled folder dialog shows nothing", null, ""],
  ]) {
    test(`one page per person: ${cas}`, async () => {
      const { c, exports } = await demarre({ exporterHtmlDossier: reponse });
      await ouvrirExport(c);
      await cliquer(c, '[data-action="export-sorte"][data-valeur="chacun"]');
      await cliquer(c, '[data-action="lancer-export"]');
      assert.equal(exports.length, 1);
      assert.equal(exports[0].nom, "exporterHtmlDossier");
      assert.deepEqual(exports[0].args[0].map((/** @type {any} */ p) => p.nom), ["Atelier - Alice Martin 2026-03-11", "Atelier - Bruno Petit 2026-03-11"]);
      assert.equal(c.page.message.textContent, attendu);
    });
  }

  test("a failure of the native host is shown once, with its path and the system's error", async () => {
    const { c } = await demarre({ exporterHtml: echecNatif("ecriture_impossible", { chemin: "/e/Atelier.html", erreur: "No space left on device" }) });
    await ouvrirExport(c);
    await cliquer(c, '[data-action="lancer-export"]');
    assert.equal(c.page.message.textContent, "Export impossible : « /e/Atelier.html » ne peut pas être écrit (No space left on device)");
  });

  test("CSV: the filtered projects' tasks, the proposed name, the count in the message", async () => {
    const { c, exports, projets } = await demarre();
    c.etat.projets = new Set([projets.four.id]);
    await ouvrirExport(c);
    await cliquer(c, '[data-action="export-csv"]');
    const [texte, nom] = exports[0].args;
    assert.equal(nom, "Atelier - tâches 2026-03-11");
    const lignes = lireCsv(texte).lignes.slice(1);
    assert.equal(lignes.length, 1);
    assert.ok(lignes[0].includes("b") && lignes[0].includes("Four"));
    assert.equal(c.page.message.textContent, "1 tâche exportée dans « Atelier.csv » (s'ouvre dans Excel ou LibreOffice).");
  });
});

describe("project card's CSV template", () => {
  /**
   * The open project's card, its template button clicked.
   * @param {Record<string, any>} [reponses]
   */
  async function modele(reponses) {
    const essai = await demarre(reponses);
    essai.c.etat.ecran = { type: "carte-projet", id: essai.projets.banc.id };
    rendre(essai.c);
    await cliquer(essai.c, '[data-action="modele-csv"]');
    return essai;
  }

  test("the blank template named after the project", async () => {
    const { c, exports } = await modele();
    const [texte, nom] = exports[0].args;
    assert.equal(nom, "Modèle import - Banc");
    assert.equal(lireCsv(texte).lignes.length, 1);
    assert.equal(c.page.message.textContent, "Modèle enregistré : « Atelier.csv ». Remplissez une ligne par tâche (Titre et Échéance), puis « Importer des tâches… ».");
  });

  test("a failure is shown as an error of saving", async () => {
    const { c } = await modele({ exporterCsv: echecNatif("ecriture_impossible", { chemin: "/e/Banc.csv", erreur: "Permission denied" }) });
    assert.equal(c.page.message.textContent, "Enregistrement impossible : « /e/Banc.csv » ne peut pas être écrit (Permission denied)");
  });
});

describe("backups screen", () => {
  test("from the settings: the list read, a copy previewed, cancelled, restored with its label, closed", async () => {
    const { c, hote, planning } = await demarre();
    const copie = structuredClone(planning);
    copie.nom = "Atelier d'avant";
    const sauvegarde = { nom: "Atelier 2026-03-11_09.tessel", sorte: "heure", quand: "2026-03-11_09", taille: 2048 };
    hote.repondre("listerSauvegardes", [sauvegarde], [sauvegarde]);
    hote.repondre("lireSauvegarde", ecrirePlanning(copie), ecrirePlanning(copie));
    c.etat.ecran = REGLAGES;
    rendre(c);
    await cliquer(c, '[data-action="sauvegardes"]');
    assert.equal(c.page.panneau.querySelector("h2").textContent, "Sauvegardes");
    await cliquer(c, '[data-action="choisir-sauvegarde"]');
    const apercu = () => c.page.panneau.querySelector(".form-decoupe");
    assert.equal(apercu().querySelector("strong").textContent, "aujourd'hui, état avant 9 h");
    assert.equal(apercu().querySelectorAll(".aide")[1].textContent, "Par rapport au planning actuel : réglages différents.");
    await cliquer(c, '[data-action="annuler-choix-sauvegarde"]');
    assert.equal(apercu(), null);
    await cliquer(c, '[data-action="choisir-sauvegarde"]');
    await cliquer(c, '[data-action="restaurer-sauvegarde"]');
    assert.equal(c.planning.nom, "Atelier d'avant");
    assert.ok(hote.noms().includes("copieAvantRestauration"));
    assert.ok(c.page.message.textContent.startsWith("Planning restauré : aujourd'hui, état avant 9 h."));
    await cliquer(c, '[data-action="fermer-sauvegardes"]');
    assert.equal(c.etat.ecran, REGLAGES);
    assert.equal(c.page.panneau.querySelector("h2").textContent, "Réglages et À propos");
  });
});
