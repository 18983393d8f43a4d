import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { aPropos } from "../../interface/rendu/reglages.js";
import { REGLAGES, rendrePanneau } from "../../interface/rendu/panneau.js";
import { planningEssai } from "../commun/planning.js";
import { HOSTILES, attributs, contexte, installerDom, textes, un } from "./panneau.fixture.js";

installerDom();

const FICHIER = { nom: "atelier.tessel", statut: "enregistré à 10 h 05", disponible: true, demo: false };

/** A team of two active people and a former member, two projects (one inactive) and tasks. */
function equipe() {
  return planningEssai({
    nom: "Atelier",
    personnes: {
      alice: {
        nom: "Alice Martin",
        absences: [
          { debut: "2026-03-01", fin: "2026-03-02", demi_journee: null, motif: null },
          { debut: "2026-03-11", fin: "2026-03-11", demi_journee: null, motif: null },
          { debut: "2026-04-01", fin: "2026-04-03", demi_journee: null, motif: null },
        ],
      },
      bruno: { nom: "Bruno Petit", heures_par_jour: 6.5, jours_travailles: [1, 2, 4, 5] },
      carla: { nom: "Carla Roux", archivee: true },
    },
    projets: { banc: { nom: "Banc de test", code: "BANC" }, vieux: { nom: "Ancien", code: "ANC", archive: true } },
    taches: { a: { qui: "alice" }, b: { qui: "bruno" } },
  });
}

/**
 * @param {any} planning
 * @param {Partial<import("../../interface/rendu/contexte.js").ChampsPanneau>} [panneau]
 */
const ecran = (planning, panneau = {}) => aPropos(contexte(planning, {}, { ecran: REGLAGES, fichier: FICHIER, version: "1.4.0", ...panneau }));

describe("settings screen", () => {
  test("the panel shows it while the settings are open, over a selected task", () => {
    const { planning, taches } = equipe();
    const panneau = rendrePanneau(contexte(planning, { selection: taches.a.id }, { ecran: REGLAGES, fichier: FICHIER }));
    assert.equal(panneau.length, 1);
    assert.equal(un(panneau[0], "h2").textContent, "Réglages et À propos");
  });

  test("in French: sections, file, people and projects lines, fields, team settings, language, appearance and About", () => {
    const { planning, personnes, projets } = equipe();
    const e = ecran(planning);
    assert.deepEqual(textes(e, "h3.section"), [
      "Fichier",
      "Équipe",
      "Projets",
      "Champs des projets",
      "Réglages de l'équipe",
      "Langue",
      "Apparence",
      "À propos",
    ]);
    const fermer = un(e, '[data-action="fermer-apropos"]');
    assert.deepEqual([fermer.textContent, fermer.title, fermer.getAttribute("aria-label")], ["✕", "Fermer (Échap)", "Fermer"]);
    assert.deepEqual(textes(e, ".champ-nom").slice(0, 2), ["Planning", "État"]);
    assert.deepEqual(textes(e, ".champ-valeur").slice(0, 2), ["atelier.tessel", "enregistré à 10 h 05"]);
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("Enregistrement automatique 1 s")));
    assert.deepEqual(textes(e, ".boutons-fichier button"), [
      "Nouveau…",
      "Nouveau à partir de celui-ci…",
      "Sauvegardes…",
      "Ouvrir…",
      "Enregistrer sous…",
      "Importer des tâches (CSV)…",
    ]);
    assert.deepEqual(attributs(e, ".boutons-fichier button", "title").slice(3, 5), ["Ctrl+O", "Ctrl+Maj+S"]);
    assert.equal(e.querySelectorAll(".boutons-fichier button[disabled]").length, 0);

    const lignes = [...e.querySelectorAll('[data-action="ouvrir-personne"]')];
    assert.deepEqual(
      lignes.map((l) => l.getAttribute("data-valeur")),
      [personnes.alice.id, personnes.bruno.id],
    );
    assert.deepEqual(textes(e, '[data-action="ouvrir-personne"] .ligne-config-info'), ["7 h/j · lun.–ven. · 2 abs.", "6,5 h/j · sauf mer."]);
    assert.equal(un(lignes[0], ".puce-avatar").textContent, "AM");
    assert.equal(un(lignes[0], ".chevron").textContent, "›");
    assert.equal(un(e, '[data-action="voir-anciens"]').closest("label")?.textContent, " Afficher les anciens membres (1)");
    assert.equal(un(e, '[data-action="nouvelle-personne"]').textContent, "+ Nouvelle personne");

    assert.deepEqual(attributs(e, '[data-action="ouvrir-projet"]', "data-valeur"), [projets.banc.id]);
    assert.deepEqual(textes(e, '[data-action="ouvrir-projet"] .ligne-config-info'), ["2 tâches"]);
    assert.equal(un(e, '[data-action="voir-inactifs"]').closest("label")?.textContent, " Afficher les projets inactifs (1)");

    const champs = planning.champs_projet;
    assert.deepEqual(attributs(e, ".ligne-champ-config [data-editer]", "data-editer"), champs.map((/** @type {any} */ c) => `champ.nom.${c.id}`));
    assert.deepEqual(attributs(e, '[data-action="champ-monter"]', "disabled"), ["", null]);
    assert.deepEqual(attributs(e, '[data-action="champ-descendre"]', "disabled"), [null, ""]);

    assert.equal(un(e, '[data-editer="planning.nom"]').textContent, "Atelier");
    assert.equal(un(e, '[data-editer="equipe.heures"]').textContent, "7 h");
    assert.deepEqual(textes(e, '[data-action="equipe-jour"].actif'), ["lun", "mar", "mer", "jeu", "ven"]);
    const feries = /** @type {HTMLSelectElement} */ (un(e, '[data-choix="equipe.feries"]'));
    assert.deepEqual([feries.value, feries.getAttribute("aria-label")], ["FR", "Jours fériés de l'équipe"]);
    const semaine = /** @type {HTMLSelectElement} */ (un(e, '[data-choix="semaine.premier"]'));
    assert.equal(semaine.value, "1");
    assert.equal(semaine.options[6].textContent, "dimanche");
    assert.equal(un(e, '[data-editer="alertes.seuil"]').parentElement?.textContent, "5 jours ouvrés avant");
    assert.equal(un(e, '[data-editer="alertes.bloquee"]').parentElement?.textContent, "5 jours après le passage en « Bloqué »");
    assert.equal(/** @type {HTMLSelectElement} */ (un(e, '[data-choix="langue"]')).value, "fr");
    assert.deepEqual(textes(e, '[data-choix="langue"] option'), ["Français", "English"]);
    const theme = /** @type {HTMLSelectElement} */ (un(e, '[data-choix="theme"]'));
    assert.deepEqual([theme.value, theme.getAttribute("aria-label")], ["systeme", "Thème"]);
    assert.deepEqual(textes(e, '[data-choix="theme"] option'), ["Comme le système", "Clair", "Sombre"]);
    assert.ok(textes(e, ".champ").includes("ApplicationTessel' 1.4.0"));
    assert.equal(un(e, '[data-action="licences"]').title, "Licence d'utilisation de Tessel' et licences des composants");
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning } = equipe();
    const e = ecran(planning, { voirAnciens: true, voirInactifs: true, theme: "sombre" });
    assert.deepEqual(textes(e, "h3.section"), ["File", "Team", "Projects", "Project fields", "Team settings", "Language", "Appearance", "About"]);
    assert.equal(un(e, "h2").textContent, "Settings and About");
    assert.deepEqual(textes(e, '[data-action="ouvrir-personne"] .ligne-config-info'), [
      "7 h/day · Mon–Fri · 2 abs.",
      "6.5 h/day · except Wed",
      "former member",
    ]);
    assert.deepEqual(textes(e, '[data-action="ouvrir-projet"] .ligne-config-info'), ["2 tasks", "inactive"]);
    assert.deepEqual(textes(e, '[data-action="equipe-jour"]'), ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    assert.equal(un(e, '[data-choix="equipe.feries"] option[value="BE"]').textContent, "Belgium");
    assert.equal(/** @type {HTMLSelectElement} */ (un(e, '[data-choix="langue"]')).value, "en");
    assert.equal(/** @type {HTMLSelectElement} */ (un(e, '[data-choix="theme"]')).value, "sombre");
    assert.deepEqual(textes(e, '[data-choix="theme"] option'), ["Follow the system", "Light", "Dark"]);
    assert.deepEqual(textes(e, ".boutons-fichier button").slice(0, 2), ["New…", "New from this one…"]);
  });

  test("former members and inactive projects listed when asked, marked inactive", () => {
    const { planning, personnes, projets } = equipe();
    const e = ecran(planning, { voirAnciens: true, voirInactifs: true });
    const ancien = un(e, `[data-action="ouvrir-personne"][data-valeur="${personnes.carla.id}"]`);
    assert.equal(ancien.className, "ligne-config inactif");
    assert.equal(un(ancien, ".ligne-config-info").textContent, "ancien membre");
    assert.equal(un(e, `[data-action="ouvrir-projet"][data-valeur="${projets.vieux.id}"]`).className, "ligne-config inactif");
    assert.equal(/** @type {HTMLInputElement} */ (un(e, '[data-action="voir-anciens"]')).checked, true);
  });

  test("an empty team, no former members nor inactive projects: the hint and no check boxes", () => {
    const { planning } = planningEssai();
    const e = ecran(planning);
    assert.ok(textes(e, ".aide").includes("Aucune personne : ajoutez les membres de l'équipe."));
    assert.equal(e.querySelector('[data-action="voir-anciens"], [data-action="voir-inactifs"]'), null);
  });

  test("file states: demonstration, no file, no native host", () => {
    const { planning } = planningEssai();
    const valeurs = (/** @type {any} */ fichier) => {
      const e = ecran(planning, { fichier });
      return [e.querySelector(".champ-valeur")?.textContent, attributs(e, ".boutons-fichier [disabled]", "data-action")];
    };
    assert.deepEqual(valeurs({ ...FICHIER, demo: true, nom: null }), ["démonstration (pas de fichier)", ["sauvegardes"]]);
    assert.deepEqual(valeurs({ ...FICHIER, nom: null }), ["pas encore de fichier", ["sauvegardes"]]);
    assert.deepEqual(valeurs({ ...FICHIER, disponible: false }), ["atelier.tessel", ["sauvegardes", "ouvrir", "enregistrer-sous"]]);
    const e = ecran(planning, { fichier: { ...FICHIER, disponible: false } });
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("Page ouverte dans un navigateur")));
  });

  test("edited values become their inputs with their limits", () => {
    const { planning } = equipe();
    const nom = /** @type {HTMLInputElement} */ (un(ecran(planning, { edition: "planning.nom" }), '[data-saisie="planning.nom"]'));
    assert.deepEqual([nom.value, nom.maxLength], ["Atelier", 100]);
    const heures = /** @type {HTMLInputElement} */ (un(ecran(planning, { edition: "equipe.heures" }), '[data-saisie="equipe.heures"]'));
    assert.deepEqual([heures.value, heures.maxLength], ["7 h", 200]);
    const id = planning.champs_projet[0].id;
    const champ = /** @type {HTMLInputElement} */ (un(ecran(planning, { edition: `champ.nom.${id}` }), `[data-saisie="champ.nom.${id}"]`));
    assert.equal(champ.maxLength, 40);
  });

  test("read-only leaves the language and the theme out; planning texts stay text", () => {
    const { planning } = planningEssai({ nom: HOSTILES[0], personnes: { x: { nom: HOSTILES[1] } }, projets: { y: { nom: HOSTILES[2] } } });
    const e = ecran(planning, { lectureSeule: true });
    assert.equal(e.querySelector('[data-choix="langue"], [data-choix="theme"]'), null);
    assert.ok(!textes(e, "h3.section").includes("Langue"));
    assert.ok(!textes(e, "h3.section").includes("Apparence"));
    for (const hostile of HOSTILES) assert.ok((e.textContent ?? "").includes(hostile));
    assert.equal(e.querySelectorAll("img, script, b").length, 0);
  });
});
