// The backups screen and the export screen of the side panel.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { ONGLETS, REGLAGES, rendrePanneau, retourDe, ecranSauvegardes, ecranExport, libelleSauvegarde } from "../../interface/rendu/panneau.js";
import { chiffres, differences } from "../../interface/noyau/comparaison.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { planningEssai } from "../commun/planning.js";
import { HOSTILES, JOUR, attributs, contexte, installerDom, textes, un } from "./panneau.fixture.js";

installerDom();

const FICHIER = { nom: "Atelier.tessel", statut: "", disponible: true, demo: false };

/** @type {import("../../interface/stockage.js").Sauvegarde[]} */
const LISTE = [
  { nom: "Atelier 2026-03-11_14-03.avant.tessel", sorte: "avant_restauration", quand: "2026-03-11_14-03-27", taille: 1600 },
  { nom: "Atelier 2026-03-11_09.tessel", sorte: "heure", quand: "2026-03-11_09", taille: 300 },
  { nom: "Atelier 2026-03-10_17.tessel", sorte: "heure", quand: "2026-03-10_17", taille: 2100 },
  { nom: "Atelier 2026-03-09.tessel", sorte: "jour", quand: "2026-03-09", taille: 5000 },
];

function equipe() {
  return planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" }, carla: { nom: "Carla Roux", archivee: true } },
    projets: { banc: { nom: "Banc" }, four: { nom: "Four" } },
    taches: {
      a: { qui: "alice", jour: "2026-03-12" },
      b: { qui: "alice", statut: "fait" },
      c: { qui: "bruno", projet: "four" },
      d: { qui: "carla" },
    },
  });
}

/**
 * The backups screen of a planning, as the panel draws it.
 * @param {any} planning
 * @param {{ liste: any[], chargement: boolean, choix: any }} donnees
 * @param {any} [fichier]
 */
function sauvegardes(planning, donnees, fichier = FICHIER) {
  const ecran = /** @type {import("../../interface/rendu/sauvegardes.js").EcranSauvegardes} */ ({ type: "sauvegardes", ...donnees });
  return ecranSauvegardes(contexte(planning, {}, { ecran, fichier }), ecran);
}

/**
 * The backups screen with a copy chosen, its planning compared with the current one.
 * @param {any} actuel
 * @param {any} copie
 */
function avecChoix(actuel, copie) {
  const choix = { sauvegarde: LISTE[1], chiffres: chiffres(copie), differences: differences(actuel, copie) };
  return sauvegardes(actuel, { liste: LISTE, chargement: false, choix });
}

describe("backup label", () => {
  test("each kind, today or another day, in both languages", () => {
    const cas = [
      ["fr", LISTE[0], "aujourd'hui, 14 h 03 — avant restauration"],
      ["fr", LISTE[1], "aujourd'hui, état avant 9 h"],
      ["fr", LISTE[2], "mar. 10 mars, état avant 17 h"],
      ["fr", LISTE[3], "lun. 9 mars, début de journée"],
      ["en", LISTE[0], "today, 14:03 — before restore"],
      ["en", LISTE[1], "today, state before 9:00"],
      ["en", LISTE[3], "Mon 9 Mar, start of the day"],
    ];
    for (const [langue, sauvegarde, attendu] of cas) {
      choisirLangue(String(langue));
      assert.equal(libelleSauvegarde(/** @type {any} */ (sauvegarde), JOUR), attendu);
    }
  });
});

describe("backups screen", () => {
  test("the panel shows it, and one step back from it the settings, from a chosen copy its list", () => {
    const { planning } = equipe();
    const ecran = /** @type {import("../../interface/rendu/panneau.js").Ecran} */ ({ type: "sauvegardes", liste: [], chargement: true, choix: null });
    const ctx = contexte(planning, {}, { ecran, fichier: FICHIER });
    assert.equal(un(rendrePanneau(ctx)[0], "h2").textContent, "Sauvegardes");
    assert.deepEqual(retourDe(ecran), REGLAGES);
    const choisie = /** @type {import("../../interface/rendu/sauvegardes.js").EcranSauvegardes} */ ({ type: "sauvegardes", liste: [], chargement: false, choix: /** @type {any} */ ({}) });
    assert.deepEqual(retourDe(choisie), { ...choisie, choix: null });
  });

  test("in French: header, hint, groups in order with their lines and sizes", () => {
    const { planning } = equipe();
    const e = sauvegardes(planning, { liste: LISTE, chargement: false, choix: null });
    const retour = un(e, '[data-action="fermer-sauvegardes"]');
    assert.deepEqual([retour.textContent, retour.title, retour.getAttribute("aria-label")], ["‹", "Retour aux réglages (Échap)", "Retour aux réglages"]);
    assert.equal(un(e, '[data-action="fermer-apropos"]').getAttribute("aria-label"), "Fermer les réglages");
    assert.equal(
      textes(e, ".aide")[0],
      "Copies de « Atelier.tessel », dans le dossier « Atelier.tessel.sauvegardes » à côté du fichier. Restaurer remplace le planning actuel, qui est d'abord copié : on peut toujours revenir en arrière.",
    );
    assert.deepEqual(textes(e, "h3.section"), ["Avant une restauration", "Copies par heure (24 dernières)", "Copies par jour (30 derniers jours)"]);
    assert.deepEqual(attributs(e, '[data-action="choisir-sauvegarde"]', "data-valeur"), LISTE.map((s) => s.nom));
    assert.deepEqual(textes(e, ".ligne-config-info"), ["2 Ko", "1 Ko", "2 Ko", "5 Ko"]);
    assert.deepEqual(attributs(e, ".ligne-config", "title"), Array(4).fill("Voir ce que contient cette version"));
    assert.equal(e.querySelector(".form-decoupe"), null);
    assert.ok(!textes(e, ".aide").includes("Lecture…"));
  });

  test("reading, then an empty list, and a group without copies left out", () => {
    const { planning } = equipe();
    const ecran = (/** @type {any} */ donnees) => sauvegardes(planning, donnees);
    const lecture = ecran({ liste: [], chargement: true, choix: null });
    assert.deepEqual(textes(lecture, ".aide").slice(1), ["Lecture…"]);
    const vide = ecran({ liste: [], chargement: false, choix: null });
    assert.deepEqual(textes(vide, ".aide").slice(1), ["Aucune sauvegarde pour l'instant : la première copie est faite à la première modification de chaque heure."]);
    assert.deepEqual(textes(ecran({ liste: [LISTE[3]], chargement: false, choix: null }), "h3.section"), ["Copies par jour (30 derniers jours)"]);
  });

  test("a copy identical to the planning: the chosen line marked, nothing would change, restore disabled", () => {
    const { planning } = equipe();
    const e = avecChoix(planning, structuredClone(planning));
    const boite = un(e, ".form-decoupe");
    assert.equal(un(boite, "strong").textContent, "aujourd'hui, état avant 9 h");
    assert.deepEqual(textes(boite, ".aide"), ["4 tâches (1 terminée), 2 personnes, 2 projets.", "Identique au planning actuel : rien ne changerait."]);
    assert.equal(/** @type {HTMLButtonElement} */ (un(boite, '[data-action="restaurer-sauvegarde"]')).disabled, true);
    assert.equal(un(boite, '[data-action="annuler-choix-sauvegarde"]').textContent, "Annuler");
    assert.deepEqual(attributs(e, ".ligne-config.actif", "data-valeur"), [LISTE[1].nom]);
  });

  test("the differences, in order, only the parts that differ; meetings included", () => {
    const cas = [
      {
        nom: "only the name",
        changer: (/** @type {any} */ p) => (p.nom = "Autre"),
        fr: "Par rapport au planning actuel : réglages différents.",
        en: "Compared with the current schedule: different settings.",
      },
      {
        nom: "only a meeting",
        changer: (/** @type {any} */ p) => p.reunions.push(nouvelleReunion(p, { nom: "Réunion du 9 mars", date: "2026-03-09", heure: "10:00" })),
        fr: "Par rapport au planning actuel : réunions : 1 en plus.",
        en: "Compared with the current schedule: meetings: 1 more.",
      },
      {
        nom: "tasks, people, projects and settings",
        changer: (/** @type {any} */ p) => {
          p.taches.splice(0, 2);
          p.taches[0].titre = "Changée";
          p.taches[1].titre = "Changée aussi";
          p.personnes[0].nom = "Alice M.";
          p.projets.pop();
          p.reglages.equipe.heures_par_jour = 8;
        },
        fr: "Par rapport au planning actuel : tâches : 2 en moins, 2 modifiées ; personnes : 1 modifiée ; projets : 1 en moins ; réglages différents.",
        en: "Compared with the current schedule: tasks: 2 fewer, 2 changed ; people: 1 changed ; projects: 1 fewer ; different settings.",
      },
    ];
    for (const { nom, changer, fr, en } of cas) {
      for (const [langue, attendu] of [["fr", fr], ["en", en]]) {
        choisirLangue(langue);
        const { planning } = equipe();
        const copie = structuredClone(planning);
        changer(copie);
        const boite = un(avecChoix(planning, copie), ".form-decoupe");
        assert.equal(textes(boite, ".aide")[1], attendu, `${nom} (${langue})`);
        assert.equal(/** @type {HTMLButtonElement} */ (un(boite, '[data-action="restaurer-sauvegarde"]')).disabled, false);
      }
    }
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning } = equipe();
    const e = avecChoix(planning, structuredClone(planning));
    assert.deepEqual(textes(e, "h3.section"), ["Before a restore", "Hourly copies (last 24)", "Daily copies (last 30 days)"]);
    assert.deepEqual(textes(e, ".ligne-config-info"), ["2 KB", "1 KB", "2 KB", "5 KB"]);
    assert.deepEqual(textes(un(e, ".form-decoupe"), ".aide"), ["4 tasks (1 completed), 2 people, 2 projects.", "Same as the current schedule: nothing would change."]);
    assert.equal(un(e, '[data-action="restaurer-sauvegarde"]').textContent, "Restore this version");
  });
});

describe("export screen", () => {
  /**
   * @param {any} planning
   * @param {{ sorte: string, personne: string | null }} exporter
   * @param {Set<string> | null} [projets]
   */
  const ecran = (planning, exporter, projets = null) => {
    const nbTachesCsv = planning.taches.filter((/** @type {any} */ t) => projets === null || projets.has(t.projet)).length;
    const ecran = /** @type {import("../../interface/rendu/ecranexport.js").EcranExport} */ ({ type: "export", ...exporter, sous: ONGLETS });
    return ecranExport(contexte(planning, { projets }, { ecran, nbTachesCsv }), ecran);
  };

  test("the panel shows it, and one step back from it the screen it was opened over", () => {
    const { planning, taches } = equipe();
    /** @type {import("../../interface/rendu/panneau.js").Ecran} */
    const ecran = { type: "export", sorte: "equipe", personne: null, sous: REGLAGES };
    const ctx = contexte(planning, { selection: taches.a.id }, { ecran });
    assert.equal(un(rendrePanneau(ctx)[0], "h2").textContent, "Exporter en page HTML");
    assert.equal(retourDe(ecran), REGLAGES);
  });

  test("the whole team, in French: header, kinds, hint, button, the CSV section", () => {
    const { planning } = equipe();
    const e = ecran(planning, { sorte: "equipe", personne: null });
    const fermer = un(e, '[data-action="fermer-export"]');
    assert.deepEqual([fermer.textContent, fermer.title, fermer.getAttribute("aria-label")], ["✕", "Fermer (Échap)", "Fermer"]);
    assert.ok(textes(e, ".aide")[0].startsWith("Une page autonome, en lecture seule"));
    const sortes = [...e.querySelectorAll('.choix.choix-export [data-action="export-sorte"]')];
    assert.deepEqual(sortes.map((b) => [b.textContent, b.getAttribute("data-valeur"), b.getAttribute("aria-pressed")]), [
      ["Toute l'équipe", "equipe", "true"],
      ["Une personne", "personne", "false"],
      ["Une page par personne", "chacun", "false"],
    ]);
    assert.ok(textes(e, ".aide").includes("Tout le planning : 2 personnes, 4 tâches, y compris les tâches à planifier."));
    const bouton = /** @type {HTMLButtonElement} */ (un(e, '[data-action="lancer-export"]'));
    assert.deepEqual([bouton.textContent, bouton.disabled, bouton.className], ["Exporter…", false, "bouton principal"]);
    assert.deepEqual(textes(e, "h3.section"), ["Tableau des tâches (CSV)", "Imprimer ou PDF"]);
    assert.ok(textes(e, ".aide").at(-2)?.startsWith("Toutes les tâches (4), une par ligne"));
    assert.equal(un(e, '[data-action="export-csv"]').textContent, "Exporter en CSV…");
    assert.ok(textes(e, ".aide").at(-1)?.startsWith("L'affichage en cours (vue, période, filtres) mis en page pour le papier"));
    assert.deepEqual(
      [...e.querySelectorAll(".boutons-impression button")].map((b) => [b.getAttribute("data-action"), b.textContent]),
      [["imprimer", "Imprimer…"], ["exporter-pdf", "Exporter en PDF…"]],
    );
    assert.equal(e.querySelector('[data-choix="export.personne"]'), null);
  });

  test("one person: the menu of active people, the hint by the chosen one, the button disabled without one", () => {
    const { planning, personnes } = equipe();
    const sans = ecran(planning, { sorte: "personne", personne: null });
    const menu = /** @type {HTMLSelectElement} */ (un(sans, 'select[data-choix="export.personne"]'));
    assert.equal(menu.getAttribute("aria-label"), "Personne à exporter");
    assert.deepEqual(attributs(menu, "option", "value"), ["", personnes.alice.id, personnes.bruno.id]);
    assert.deepEqual([menu.options[0].textContent, menu.value], ["Choisir…", ""]);
    assert.ok(textes(sans, ".aide").includes("Choisissez la personne."));
    assert.equal(/** @type {HTMLButtonElement} */ (un(sans, '[data-action="lancer-export"]')).disabled, true);

    const ancienne = ecran(planning, { sorte: "personne", personne: personnes.carla.id });
    assert.equal(/** @type {HTMLButtonElement} */ (un(ancienne, '[data-action="lancer-export"]')).disabled, true, "a former member cannot be exported");

    const alice = ecran(planning, { sorte: "personne", personne: personnes.alice.id });
    assert.equal(/** @type {HTMLSelectElement} */ (un(alice, "select")).value, personnes.alice.id);
    assert.ok(textes(alice, ".aide").includes(
      "Seulement les 2 tâches de Alice Martin (placées ou à planifier), ses absences et les projets concernés ; ni les autres membres, ni leurs tâches.",
    ));
    assert.equal(/** @type {HTMLButtonElement} */ (un(alice, '[data-action="lancer-export"]')).disabled, false);
    const bruno = ecran(planning, { sorte: "personne", personne: personnes.bruno.id });
    assert.ok(textes(bruno, ".aide").some((a) => a.startsWith("Seulement 1 tâche de Bruno Petit")));
  });

  test("one page per person: the count of active people, the folder button; disabled without active member", () => {
    const { planning } = equipe();
    const e = ecran(planning, { sorte: "chacun", personne: null });
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("2 pages, une par membre de l'équipe")));
    const bouton = /** @type {HTMLButtonElement} */ (un(e, '[data-action="lancer-export"]'));
    assert.deepEqual([bouton.textContent, bouton.disabled], ["Choisir le dossier et exporter…", false]);
    for (const p of planning.personnes) p.archivee = true;
    assert.equal(/** @type {HTMLButtonElement} */ (un(ecran(planning, { sorte: "chacun", personne: null }), '[data-action="lancer-export"]')).disabled, true);
  });

  test("the CSV hint counts the filtered projects' tasks and says so", () => {
    const { planning, projets } = equipe();
    const e = ecran(planning, { sorte: "equipe", personne: null }, new Set([projets.four.id]));
    assert.ok(textes(e, ".aide").at(-2)?.startsWith("Toutes les tâches des projets filtrés (1), une par ligne"));
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning, personnes } = equipe();
    const e = ecran(planning, { sorte: "personne", personne: personnes.alice.id });
    assert.deepEqual(textes(e, '[data-action="export-sorte"]'), ["The whole team", "One person", "One page per person"]);
    assert.ok(textes(e, ".aide").includes(
      "Only Alice Martin's 2 tasks (scheduled or to schedule), their absences and the projects concerned; neither the other members nor their tasks.",
    ));
    assert.equal(un(e, '[data-action="lancer-export"]').textContent, "Export…");
    assert.deepEqual(textes(e, "h3.section"), ["Task table (CSV)", "Print or PDF"]);
    assert.deepEqual(textes(e, ".boutons-impression button"), ["Print…", "Export as PDF…"]);
    const equipeEn = ecran(planning, { sorte: "equipe", personne: null });
    assert.ok(textes(equipeEn, ".aide").includes("The whole schedule: 2 people, 4 tasks, including tasks to schedule."));
  });
});

test("both screens show the planning's texts as text", () => {
  const { planning, personnes } = planningEssai({ personnes: { x: { nom: HOSTILES[0] } }, projets: { y: { nom: HOSTILES[2] } } });
  /** @type {import("../../interface/rendu/ecranexport.js").EcranExport} */
  const ecran = { type: "export", sorte: "personne", personne: personnes.x.id, sous: ONGLETS };
  const exporter = ecranExport(contexte(planning, {}, { ecran, nbTachesCsv: 0 }), ecran);
  assert.ok((exporter.textContent ?? "").includes(HOSTILES[0]));
  const copies = sauvegardes(planning, { liste: [], chargement: false, choix: null }, { ...FICHIER, nom: HOSTILES[1] });
  assert.ok((copies.textContent ?? "").includes(HOSTILES[1]));
  for (const e of [exporter, copies]) assert.equal(e.querySelectorAll("img, script, b").length, 0);
});
