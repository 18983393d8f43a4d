import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { FR } from "../../interface/i18n/fr.js";
import { EN } from "../../interface/i18n/en.js";
import { t, choisirLangue } from "../../interface/i18n/i18n.js";

const DICTIONNAIRES = { fr: FR, en: EN };
const INTERFACE = fileURLToPath(new URL("../../interface/", import.meta.url));
const FICHIERS_DICTIONNAIRES = ["i18n/fr.js", "i18n/en.js"];

/** @param {unknown} entree */
const genre = (entree) => (typeof entree === "function" ? "règle" : Array.isArray(entree) ? "liste" : typeof entree);

/** @param {string} texte @returns {string[]} the parameter names, sorted, each once */
const parametres = (texte) => [...new Set([...texte.matchAll(/\{([\p{L}\p{Nd}_]+)\}/gu)].map((m) => m[1]))].sort();

// Every parameter name a dictionary mentions, in a text, in a rule's source or
// in what a rule makes of the empty record (a rule built by `pluriel` keeps its
// texts out of its source), bound to a count above 1 so that rules take their
// longest form (plurals and optional parts included).
const RECORD_REPRESENTATIF = Object.fromEntries(
  Object.values(DICTIONNAIRES)
    .flatMap((d) => Object.values(d))
    .flatMap((entree) => parametres(typeof entree === "function" ? entree.toString() + entree({}) : String(entree)))
    .map((nom) => [nom, 2]),
);

/** Every text the dictionary can show: texts, list items, and rules applied to `p`.
 * @param {Record<string, any>} dictionnaire @param {Record<string, any>} p
 * @returns {[string, string][]} */
function textesDe(dictionnaire, p) {
  return Object.entries(dictionnaire).flatMap(([cle, entree]) => {
    /** @type {string[]} */
    const textes = typeof entree === "function" ? [entree(p)] : Array.isArray(entree) ? entree : [entree];
    return textes.map((texte) => /** @type {[string, string]} */ ([cle, texte]));
  });
}

/** @param {string} dossier @returns {string[]} */
function sourcesJs(dossier) {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((e) => {
    const chemin = join(dossier, e.name);
    if (e.isDirectory()) return sourcesJs(chemin);
    return e.name.endsWith(".js") ? [chemin] : [];
  });
}

// A call whose whole first argument is one literal: "…", '…' or `…` without ${}.
const APPEL_T = /\bt\(\s*(?:"([^"\\\n]*)"|'([^'\\\n]*)'|`([^`\\$]*)`)\s*[,)]/g;

test("both dictionaries have the same keys in the same order", () => {
  assert.deepEqual(Object.keys(EN), Object.keys(FR));
});

test("every key is a group, a dot and a name", () => {
  const malFormees = Object.keys(FR).filter((cle) => !/^[a-z]+\.[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)?$/.test(cle));
  assert.deepEqual(malFormees, []);
});

test("each entry is of the same kind in both languages, lists of the same length", () => {
  const ecarts = Object.keys(FR).filter((cle) => {
    if (genre(FR[cle]) !== genre(EN[cle])) return true;
    return Array.isArray(FR[cle]) && FR[cle].length !== /** @type {string[]} */ (EN[cle]).length;
  });
  assert.deepEqual(ecarts, []);
  for (const [cle, entree] of Object.entries(FR)) {
    assert.ok(["string", "liste", "règle"].includes(genre(entree)), `${cle} : ${genre(entree)}`);
  }
});

test("a text names the same parameters in French and in English", () => {
  const ecarts = Object.keys(FR)
    .filter((cle) => typeof FR[cle] === "string")
    .filter((cle) => parametres(String(FR[cle])).join() !== parametres(String(EN[cle])).join())
    .map((cle) => `${cle} : ${parametres(String(FR[cle]))} / ${parametres(String(EN[cle]))}`);
  assert.deepEqual(ecarts, []);
});

test("rules make a complete, non-empty text in both languages", async (ctx) => {
  const cas = [
    { nom: "representative record", p: RECORD_REPRESENTATIF },
    { nom: "counts of 1", p: Object.fromEntries(Object.keys(RECORD_REPRESENTATIF).map((n) => [n, 1])) },
    { nom: "counts of 0", p: Object.fromEntries(Object.keys(RECORD_REPRESENTATIF).map((n) => [n, 0])) },
  ];
  for (const { nom, p } of cas) {
    await ctx.test(nom, () => {
      for (const [langue, dictionnaire] of Object.entries(DICTIONNAIRES)) {
        for (const [cle, entree] of Object.entries(dictionnaire)) {
          if (typeof entree !== "function") continue;
          const texte = entree(p);
          assert.equal(typeof texte, "string", `${langue} ${cle}`);
          assert.ok(texte.length > 0, `${langue} ${cle} is empty`);
          assert.ok(!texte.includes("{"), `${langue} ${cle} leaves a placeholder: ${texte}`);
        }
      }
    });
  }
});

test("rules accept the empty record that t gives when no parameters are passed", () => {
  for (const [langue, dictionnaire] of Object.entries(DICTIONNAIRES)) {
    for (const [cle, entree] of Object.entries(dictionnaire)) {
      if (typeof entree === "function") assert.equal(typeof entree({}), "string", `${langue} ${cle}`);
    }
  }
});

test("typography: French spaces before : and ; and uses « », English uses “ ”", () => {
  const fautes = [
    ...textesDe(FR, RECORD_REPRESENTATIF)
      .filter(([, texte]) => /[^\s][:;](\s|$)/.test(texte) || /[“”]/.test(texte) || /«(?! )|(?<! )»/.test(texte))
      .map(([cle, texte]) => `fr ${cle} : ${texte}`),
    ...textesDe(EN, RECORD_REPRESENTATIF)
      .filter(([, texte]) => /\s[:;]/.test(texte) || /[«»]/.test(texte))
      .map(([cle, texte]) => `en ${cle} : ${texte}`),
    ...Object.entries(DICTIONNAIRES).flatMap(([langue, d]) =>
      textesDe(d, RECORD_REPRESENTATIF)
        .filter(([, texte]) => texte.includes("..."))
        .map(([cle]) => `${langue} ${cle} : "..." instead of "…"`),
    ),
  ];
  assert.deepEqual(fautes, []);
});

test("every key looked up with a literal in the interface sources exists", () => {
  const manquantes = sourcesJs(INTERFACE)
    .filter((f) => !FICHIERS_DICTIONNAIRES.includes(relative(INTERFACE, f).split("\\").join("/")))
    .flatMap((fichier) =>
      [...readFileSync(fichier, "utf8").matchAll(APPEL_T)]
        .map((m) => m[1] ?? m[2] ?? m[3])
        .filter((cle) => !Object.prototype.hasOwnProperty.call(FR, cle))
        .map((cle) => `${relative(INTERFACE, fichier)} : ${cle}`),
    );
  assert.deepEqual(manquantes, []);
});

test("the scan of lookups recognises every quoting and skips built keys", () => {
  const source = [
    't("app.ouvert", { nom })',
    "t('app.ouvert')",
    "t(`app.ouvert`)",
    "t(`pays.${code}`)",
    't("pays." + code)',
    "get(\"pas.une.cle\")",
  ].join("\n");
  assert.deepEqual(
    [...source.matchAll(APPEL_T)].map((m) => m[1] ?? m[2] ?? m[3]),
    ["app.ouvert", "app.ouvert", "app.ouvert"],
  );
});

test("telling entries read as quoted", async (ctx) => {
  const cas = [
    { cle: "date.jours", fr: ["lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."], en: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] },
    {
      cle: "date.mois",
      fr: ["janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."],
      en: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"],
    },
    { cle: "date.longue", p: { js: "mar.", j: 8, m: "déc." }, fr: "mar. 8 déc.", en: "mar. 8 déc." },
    { cle: "date.heureMinute", p: { h: "09", m: "05" }, fr: "09 h 05", en: "09:05" },
    { cle: "date.lunVen", fr: "lun.–ven.", en: "Mon–Fri" },
    { cle: "ponct.deuxPoints", fr: " : ", en: ": " },
    { cle: "langue.code", fr: "fr", en: "en-GB" },
    { cle: "langue.fr", fr: "Français", en: "Français" },
    { cle: "langue.en", fr: "English", en: "English" },
    { cle: "cfg.raccourciEnregistrerSous", fr: "Ctrl+Maj+S", en: "Ctrl+Shift+S" },
    { cle: "tab.nTaches", p: { n: 0 }, fr: "0 tâche", en: "0 task" },
    { cle: "tab.nTaches", p: { n: 1 }, fr: "1 tâche", en: "1 task" },
    { cle: "tab.nTaches", p: { n: 2 }, fr: "2 tâches", en: "2 tasks" },
    {
      cle: "app.nouveauDepuisModele",
      p: { nom: "Atelier", p: 1, j: 3 },
      fr: "Nouveau planning « Atelier » : même équipe (1 personne), mêmes projets (3) et réglages, sans tâches ni réunions.",
      en: "New schedule “Atelier”: same team (1 person), same projects (3) and settings, without tasks or meetings.",
    },
    {
      cle: "app.nouveauDepuisModele",
      p: { nom: "Atelier", p: 2, j: 1 },
      fr: "Nouveau planning « Atelier » : même équipe (2 personnes), mêmes projets (1) et réglages, sans tâches ni réunions.",
      en: "New schedule “Atelier”: same team (2 people), same projects (1) and settings, without tasks or meetings.",
    },
    {
      cle: "exp.aidePersonne",
      p: { n: 1, nom: "Léa" },
      fr: "Seulement 1 tâche de Léa (placées ou à planifier), ses absences et les projets concernés ; ni les autres membres, ni leurs tâches.",
      en: "Only Léa's 1 task (scheduled or to schedule), their absences and the projects concerned; neither the other members nor their tasks.",
    },
    {
      cle: "exp.aidePersonne",
      p: { n: 2, nom: "Léa" },
      fr: "Seulement les 2 tâches de Léa (placées ou à planifier), ses absences et les projets concernés ; ni les autres membres, ni leurs tâches.",
      en: "Only Léa's 2 tasks (scheduled or to schedule), their absences and the projects concerned; neither the other members nor their tasks.",
    },
    // Texts with two counts: each noun follows its own count.
    {
      cle: "exp.aideEquipe",
      p: { p: 1, t: 2 },
      fr: "Tout le planning : 1 personne, 2 tâches, y compris les tâches à planifier.",
      en: "The whole schedule: 1 person, 2 tasks, including tasks to schedule.",
    },
    {
      cle: "exp.aideEquipe",
      p: { p: 3, t: 0 },
      fr: "Tout le planning : 3 personnes, 0 tâche, y compris les tâches à planifier.",
      en: "The whole schedule: 3 people, 0 task, including tasks to schedule.",
    },
    {
      cle: "cfg.tachesPersonne",
      p: { n: 1, o: 1 },
      fr: "1 tâche affectée, dont 1 non terminée. Une personne qui a des tâches ne peut pas être supprimée : passez-la en « ancien membre », elle disparaît du planning et l'historique est gardé.",
      en: "1 task assigned, 1 not completed. A person with tasks cannot be deleted: make them a “former member”; they disappear from the schedule and the history is kept.",
    },
    {
      cle: "cfg.tachesProjet",
      p: { n: 4, o: 0 },
      fr: "4 tâches dans ce projet, dont 0 non terminée. Un projet qui a des tâches ne peut pas être supprimé : rendez-le inactif pour le retirer des filtres et du menu des tâches, en gardant son historique.",
      en: "4 tasks in this project, 0 not completed. A project with tasks cannot be deleted: make it inactive to remove it from the filters and the task menu, keeping its history.",
    },
    {
      cle: "app.reunionEnregistree",
      p: { nom: "Point", n: 1 },
      fr: "« Point » enregistrée : 1 tâche photographiée. Les changements sont comptés à partir de maintenant. Cliquez sur le nom pour le modifier (Ctrl+Z pour annuler).",
      en: "“Point” saved: snapshot of 1 task. Changes are counted from now on. Click the name to edit it (Ctrl+Z to undo).",
    },
    // Figures of a backup: four counts, each noun following its own.
    {
      cle: "sauv.chiffres",
      p: { taches: 1, faites: 0, personnes: 1, projets: 1 },
      fr: "1 tâche (0 terminée), 1 personne, 1 projet.",
      en: "1 task (0 completed), 1 person, 1 project.",
    },
    {
      cle: "sauv.chiffres",
      p: { taches: 12, faites: 2, personnes: 1, projets: 3 },
      fr: "12 tâches (2 terminées), 1 personne, 3 projets.",
      en: "12 tasks (2 completed), 1 person, 3 projects.",
    },
    // A team of one exports one page.
    {
      cle: "exp.aideChacun",
      p: { n: 1 },
      fr: "1 page, une par membre de l'équipe, écrite dans le dossier que vous choisirez. Chaque page ne contient que les tâches de la personne.",
      en: "1 page, one per team member, written to the folder you choose. Each page only contains that person's tasks.",
    },
    {
      cle: "app.pagesEcrites",
      p: { n: 1, dossier: "Exports" },
      fr: "1 page écrite dans le dossier « Exports », une par personne.",
      en: "1 page written to the folder “Exports”, one per person.",
    },
    {
      cle: "app.pagesEcrites",
      p: { n: 4, dossier: "Exports" },
      fr: "4 pages écrites dans le dossier « Exports », une par personne.",
      en: "4 pages written to the folder “Exports”, one per person.",
    },
  ];
  try {
    for (const { cle, p, fr, en } of cas) {
      await ctx.test(`${cle} ${JSON.stringify(p ?? {})}`, () => {
        choisirLangue("fr");
        assert.deepEqual(t(cle, p), fr);
        choisirLangue("en");
        assert.deepEqual(t(cle, p), en === undefined ? fr : en);
      });
    }
  } finally {
    choisirLangue("fr");
  }
});

test("rules with optional parts add them only when their count is not 0 or their flag is set", async (ctx) => {
  const cas = [
    {
      cle: "app.absenceAjoutee",
      sans: { nom: "Léa", n: 0 },
      avec: { nom: "Léa", n: 1 },
      fr: ["Absence ajoutée pour Léa (Ctrl+Z pour annuler).", "Absence ajoutée pour Léa : 1 tâche déjà placée sur ces jours, signalée en alerte (Ctrl+Z pour annuler)."],
      en: ["Absence added for Léa (Ctrl+Z to undo).", "Absence added for Léa: 1 task already placed on these days, flagged with an alert (Ctrl+Z to undo)."],
    },
    {
      cle: "app.ancienMembre",
      sans: { nom: "Léa", n: 0 },
      avec: { nom: "Léa", n: 2 },
      fr: [
        "Léa n'apparaît plus dans le planning ni dans les menus.",
        "Léa n'apparaît plus dans le planning ni dans les menus. Attention : 2 tâches non terminées lui sont encore affectées : réaffectez-les.",
      ],
      en: [
        "Léa no longer appears in the schedule or the menus.",
        "Léa no longer appears in the schedule or the menus. Warning: 2 unfinished tasks are still assigned to them: reassign them.",
      ],
    },
    {
      cle: "app.importees",
      sans: { n: 1, j: 0 },
      avec: { n: 3, j: 2 },
      fr: [
        "1 tâche importée : elles sont dans « À planifier » (Ctrl+Z pour tout annuler).",
        "3 tâches importées, 2 projets créés : elles sont dans « À planifier » (Ctrl+Z pour tout annuler).",
      ],
      en: [
        "1 task imported: they are in “To schedule” (Ctrl+Z to undo everything).",
        "3 tasks imported, 2 projects created: they are in “To schedule” (Ctrl+Z to undo everything).",
      ],
    },
    { cle: "imp.bouton", sans: { n: 1, c: 0 }, avec: { n: 3, c: 1 }, fr: ["Importer 1 tâche", "Importer 3 tâches et créer 1 projet"], en: ["Import 1 task", "Import 3 tasks and create 1 project"] },
    {
      cle: "exp.csvAide",
      sans: { n: 5, filtre: false },
      avec: { n: 5, filtre: true },
      fr: [
        "Toutes les tâches (5), une par ligne, pour Excel ou LibreOffice : projet, titre, description, durée estimée, priorité, échéance, étiquettes, dépendances, personne, date prévue, statut. Le fichier peut être réimporté (les colonnes Personne, Date prévue et Statut sont alors ignorées).",
        "Toutes les tâches des projets filtrés (5), une par ligne, pour Excel ou LibreOffice : projet, titre, description, durée estimée, priorité, échéance, étiquettes, dépendances, personne, date prévue, statut. Le fichier peut être réimporté (les colonnes Personne, Date prévue et Statut sont alors ignorées).",
      ],
      en: [
        "All tasks (5), one per row, for Excel or LibreOffice: project, title, description, estimated duration, priority, deadline, tags, dependencies, person, planned date, status. The file can be re-imported (the Person, Planned date and Status columns are then ignored).",
        "All tasks of the filtered projects (5), one per row, for Excel or LibreOffice: project, title, description, estimated duration, priority, deadline, tags, dependencies, person, planned date, status. The file can be re-imported (the Person, Planned date and Status columns are then ignored).",
      ],
    },
    { cle: "cfg.infoPersonne", sans: { h: "7 h", jours: "lun.–ven.", abs: 0 }, avec: { h: "7 h", jours: "lun.–ven.", abs: 2 }, fr: ["7 h/j · lun.–ven.", "7 h/j · lun.–ven. · 2 abs."], en: ["7 h/day · lun.–ven.", "7 h/day · lun.–ven. · 2 abs."] },
  ];
  for (const { cle, sans, avec, fr, en } of cas) {
    await ctx.test(cle, () => {
      for (const [dictionnaire, attendus] of [[FR, fr], [EN, en]]) {
        const regle = /** @type {Function} */ (dictionnaire[cle]);
        assert.deepEqual([regle(sans), regle(avec)], attendus);
      }
    });
  }
});

test("the shift of a moved task is signed with the minus sign", () => {
  const francais = /** @type {Function} */ (FR["reunion.ecart"]);
  const anglais = /** @type {Function} */ (EN["reunion.ecart"]);
  assert.deepEqual([francais({ n: 3 }), francais({ n: -2 }), anglais({ n: 3 }), anglais({ n: -2 })], ["+3 j", "−2 j", "+3 d", "−2 d"]);
});
