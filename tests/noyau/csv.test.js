import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import {
  SEPARATEUR,
  BOM,
  CSV_LIGNES_MAX,
  CSV_TAILLE_MAX,
  colonnes,
  colonnesExport,
  cleTexte,
  cellule,
  ecrireCsv,
  lireCsv,
  lireDate,
  dateTexte,
  modeleVierge,
  exporterTaches,
  analyserCsv,
  projetDeLigne,
  bilanImport,
  changementsImport,
} from "../../interface/noyau/csv.js";
import { validerPlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { planningEssai } from "../commun/planning.js";
import { genererPlanning } from "../../outils/generateur.js";
import { verifierAcceptee } from "./historique-commun.js";

afterEach(() => choisirLangue("fr"));

const ENTETE_FR = "Réf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de";
const ENTETE_EN = "No.;Project;Title;Description;Estimated duration (h);Priority;Deadline;Tags;Depends on";

/**
 * Alice's team with two projects (one with a ";" in its name, one archived)
 * and five tasks: on a day, in a week, unplaced and blocked, done, and one
 * that the exports below leave out although another task depends on it.
 */
function equipe() {
  const essai = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" } },
    projets: { banc: { nom: "Banc moteur" }, ligne: { nom: "Ligne; pilote" }, vieux: { nom: "Banc de Test", archive: true } },
    taches: {
      cablage: {
        titre: "Câblage", qui: "alice", jour: "2026-03-10", duree_h: 2.5, priorite: "haute", echeance: "2026-03-20",
        etiquettes: ["client", "essai"], description: "Deux lignes\net un ; point-virgule",
      },
      hors: { titre: "Hors export" },
      essai: { titre: "=Essai au banc", qui: "alice", semaine: "2026-03-09", duree_h: 1, priorite: "basse", statut: "en_cours", deps: ["cablage", "hors"] },
      rapport: { titre: 'Rapport "final"', projet: "ligne", description: "- relire", priorite: null, statut: "bloque", deps: ["essai", "cablage"] },
      cloture: { titre: "Clôture", statut: "fait", duree_h: 0 },
    },
  });
  assert.equal(validerPlanning(essai.planning).ok, true);
  const { cablage, essai: banc, rapport, cloture } = essai.taches;
  return { ...essai, exportees: [cablage, banc, rapport, cloture] };
}

/** @param {string} texte @returns {any} the analysis, typed loosely for the tests */
const analyser = (texte, planning = equipe().planning) => analyserCsv(planning, texte);

/**
 * A file of the template's header and the given rows; each row starts from a
 * valid row with a deadline ("Tâche", due 05/06/2025) and replaces cells by
 * column key. Cells are quoted when they must be, never prefixed.
 * @param {Array<Record<string, string>>} lignes
 */
function fichier(lignes) {
  const cles = colonnes().map((c) => c.cle);
  /** @param {string} v */
  const q = (v) => (/[";\r\n]/.test(v) ? `"${v.replaceAll('"', '""')}"` : v);
  const corps = lignes.map((l) => cles.map((cle) => q({ titre: "Tâche", echeance: "05/06/2025", ...l }[cle] ?? "")).join(";"));
  return [ENTETE_FR, ...corps].join("\r\n") + "\r\n";
}

describe("colonnes and colonnesExport", () => {
  test("the template's nine columns, then person, planned date and status, in each language", () => {
    assert.deepEqual(colonnes().map((c) => c.cle), ["ref", "projet", "titre", "description", "duree", "priorite", "echeance", "etiquettes", "dependances"]);
    assert.deepEqual(colonnesExport().map((c) => c.cle), [...colonnes().map((c) => c.cle), "personne", "date", "statut"]);
    assert.equal(colonnes().map((c) => c.entete).join(";"), ENTETE_FR);
    assert.equal(colonnesExport().map((c) => c.entete).slice(9).join(";"), "Personne;Date prévue;Statut");
    choisirLangue("en");
    assert.equal(colonnes().map((c) => c.entete).join(";"), ENTETE_EN);
    assert.equal(colonnesExport().map((c) => c.entete).slice(9).join(";"), "Person;Planned date;Status");
  });
});

describe("cleTexte", () => {
  const cas = [
    ["  Durée \t Estimée  (h) ", "duree estimee (h)"],
    ["ÉCHÉANCE", "echeance"],
    ["e\u0301te\u0301", "ete"],
    ["N°", "n°"],
    ["Banc\u00a0de\u2003Test", "banc de test"],
    ["Banc-de-test", "banc-de-test"],
    ["", ""],
  ];
  for (const [texte, cle] of cas) test(JSON.stringify(texte), () => assert.equal(cleTexte(texte), cle));
});

describe("cellule", () => {
  const cas = [
    [null, ""],
    [undefined, ""],
    [0, "0"],
    [12, "12"],
    ["texte simple", "texte simple"],
    ["a,b", "a,b"],
    ["=SOMME(A1:A3)", "'=SOMME(A1:A3)"],
    ["+33 6", "'+33 6"],
    ["-1", "'-1"],
    ["@chef", "'@chef"],
    ["\tx", "'\tx"],
    ["\rx", "\"'\rx\""],
    ["a;b", '"a;b"'],
    ["deux\nlignes", '"deux\nlignes"'],
    ["fin\r\n", '"fin\r\n"'],
    ['dit "oui"', '"dit ""oui"""'],
    ['"', '""""'],
    ["=a;b", "\"'=a;b\""],
    ["a=b", "a=b"],
  ];
  for (const [valeur, ecrit] of cas) test(JSON.stringify(valeur), () => assert.equal(cellule(valeur), ecrit));
});

describe("ecrireCsv", () => {
  test("the byte-order mark, cells joined by ';', CR LF after every row", () => {
    assert.equal(SEPARATEUR, ";");
    assert.equal(BOM, "\ufeff");
    assert.equal(ecrireCsv([["a", "b;c"], ["", null, 3]]), '\ufeffa;"b;c"\r\n;;3\r\n');
    assert.equal(ecrireCsv([]), "\ufeff");
  });
});

describe("modeleVierge", () => {
  test("French: the byte-order mark, the template headings and CR LF", () => {
    assert.equal(modeleVierge(), "\ufeffRéf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de\r\n");
  });
  test("English", () => {
    choisirLangue("en");
    assert.equal(modeleVierge(), "\ufeffNo.;Project;Title;Description;Estimated duration (h);Priority;Deadline;Tags;Depends on\r\n");
  });
  test("its own headings are recognised in either language, with no row", () => {
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      const texte = modeleVierge();
      choisirLangue(langue === "fr" ? "en" : "fr");
      assert.deepEqual(analyser(texte), { lignes: [], projetsInconnus: [], colonnesIgnorees: [], sansColonneProjet: false });
    }
  });
});

describe("dateTexte", () => {
  test("JJ/MM/AAAA, empty without date", () => {
    assert.equal(dateTexte("2026-03-09"), "09/03/2026");
    assert.equal(dateTexte(null), "");
  });
});

describe("exporterTaches", () => {
  test("French, byte for byte", () => {
    const { planning, exportees } = equipe();
    assert.equal(
      exporterTaches(planning, exportees),
      "\ufeffRéf;Projet;Titre;Description;Durée estimée (h);Priorité;Échéance;Étiquettes;Dépend de;Personne;Date prévue;Statut\r\n" +
        '1;Banc moteur;Câblage;"Deux lignes\net un ; point-virgule";2,5;Haute;20/03/2026;client, essai;;Alice Martin;10/03/2026;À faire\r\n' +
        "2;Banc moteur;'=Essai au banc;;1;Basse;;;1;Alice Martin;semaine du 09/03/2026;En cours\r\n" +
        '3;"Ligne; pilote";"Rapport ""final""";\'- relire;;;;;2, 1;;;Bloqué\r\n' +
        "4;Banc moteur;Clôture;;0;Moyenne;;;;;;Fait\r\n",
    );
  });

  test("English, byte for byte", () => {
    choisirLangue("en");
    const { planning, exportees } = equipe();
    assert.equal(
      exporterTaches(planning, exportees),
      "\ufeffNo.;Project;Title;Description;Estimated duration (h);Priority;Deadline;Tags;Depends on;Person;Planned date;Status\r\n" +
        '1;Banc moteur;Câblage;"Deux lignes\net un ; point-virgule";2.5;High;20/03/2026;client, essai;;Alice Martin;10/03/2026;To do\r\n' +
        "2;Banc moteur;'=Essai au banc;;1;Low;;;1;Alice Martin;week of 09/03/2026;In progress\r\n" +
        '3;"Ligne; pilote";"Rapport ""final""";\'- relire;;;;;2, 1;;;Blocked\r\n' +
        "4;Banc moteur;Clôture;;0;Medium;;;;;;Done\r\n",
    );
  });

  test("references follow the given order; no task gives the header alone", () => {
    const { planning, taches } = equipe();
    const lignes = lireCsv(exporterTaches(planning, [taches.rapport, taches.essai])).lignes;
    assert.deepEqual(lignes.map((l) => [l[0], l[8]]), [["Réf", "Dépend de"], ["1", "2"], ["2", ""]]);
    assert.equal(exporterTaches(planning, []), ecrireCsv([colonnesExport().map((c) => c.entete)]));
  });

  test("leaves the planning and the tasks unchanged", () => {
    const { planning, exportees } = equipe();
    const avant = JSON.stringify(planning);
    exporterTaches(planning, exportees);
    assert.equal(JSON.stringify(planning), avant);
  });
});

describe("lireCsv", () => {
  describe("the separator, from the first line", () => {
    const cas = [
      ["a;b,c,d\n1,2", ";"],
      ['"a;b",c\n', ";"],
      ["a\tb\tc,d\n1\t2", "\t"],
      ["a\tb,c\n", ","],
      ["a,b\nc;d", ","],
      ["a\tb", "\t"],
      ["abc\n;", ";"],
      ["", ";"],
      ["\ufeffa,b", ","],
    ];
    for (const [texte, separateur] of cas) test(JSON.stringify(texte), () => assert.equal(lireCsv(texte).separateur, separateur));
  });

  describe("records of cells", () => {
    const cas = [
      { nom: "semicolons", texte: "Titre;Échéance\r\nA;05/06/2025\r\n", lignes: [["Titre", "Échéance"], ["A", "05/06/2025"]] },
      { nom: "commas", texte: "Titre,Échéance\nA,05/06/2025\n", lignes: [["Titre", "Échéance"], ["A", "05/06/2025"]] },
      { nom: "tabs, with a comma in a cell", texte: "Titre\tÉchéance\nA, B\t05/06/2025", lignes: [["Titre", "Échéance"], ["A, B", "05/06/2025"]] },
      { nom: "the byte-order mark is dropped", texte: "\ufeffa;b", lignes: [["a", "b"]] },
      { nom: "only a leading byte-order mark is dropped", texte: "a;\ufeffb", lignes: [["a", "\ufeffb"]] },
      { nom: "a quoted cell across lines", texte: 'a;"b\r\nc"\r\nd;e', lignes: [["a", "b\r\nc"], ["d", "e"]] },
      { nom: "separators and doubled quotes inside quotes", texte: '"x;y";"dit ""oui""";""', lignes: [["x;y", 'dit "oui"', ""]] },
      { nom: "a quote inside an unquoted cell is a character", texte: 'a"b;c"', lignes: [['a"b', 'c"']] },
      { nom: "characters after the closing quote join the cell", texte: '"ab"c;d', lignes: [["abc", "d"]] },
      { nom: "an opening quote after a space is a character", texte: ' "a;b"', lignes: [[' "a', 'b"']] },
      { nom: "an unclosed quote runs to the end", texte: 'a;"b\nc;d', lignes: [["a", "b\nc;d"]] },
      { nom: "LF, CR and CR LF end records", texte: "a\rb\nc\r\nd", lignes: [["a"], ["b"], ["c"], ["d"]] },
      { nom: "a final line end adds no record", texte: "a;b\r\n", lignes: [["a", "b"]] },
      { nom: "an empty line in the middle is one empty cell", texte: "a\n\nb\n", lignes: [["a"], [""], ["b"]] },
      { nom: "an empty line at the end", texte: "a\n\n", lignes: [["a"], [""]] },
      { nom: "a final separator gives a last empty cell", texte: "a;\nb;", lignes: [["a", ""], ["b", ""]] },
      { nom: "an empty text", texte: "", lignes: [] },
      { nom: "the byte-order mark alone", texte: "\ufeff", lignes: [] },
    ];
    for (const { nom, texte, lignes } of cas) test(nom, () => assert.deepEqual(lireCsv(texte).lignes, lignes));
  });

  test("reads back what ecrireCsv writes, formula marks kept", () => {
    const lignes = [["Titre", "Description"], ["=1+1", "a;b\r\nc"], ['"cité"', ""], ["", "fin\n"]];
    const attendu = [["Titre", "Description"], ["'=1+1", "a;b\r\nc"], ['"cité"', ""], ["", "fin\n"]];
    assert.deepEqual(lireCsv(ecrireCsv(lignes)), { separateur: ";", lignes: attendu });
  });
});

describe("lireDate", () => {
  /** @type {Array<[string, string | null]>} */
  const cas = [
    ["05/06/2025", "2025-06-05"],
    ["5.6.2025", "2025-06-05"],
    ["5-6-2025", "2025-06-05"],
    ["2025-6-5", "2025-06-05"],
    ["2025-06-05", "2025-06-05"],
    [" 05/06/2025 ", "2025-06-05"],
    ["29/02/2024", "2024-02-29"],
    ["31/12/2100", "2100-12-31"],
    ["31/04/2025", null],
    ["29/02/2025", null],
    ["0/06/2025", null],
    ["05/13/2025", null],
    ["31/12/1999", null],
    ["01/01/2101", null],
    ["05/06/25", null],
    ["05/06.2025", null],
    ["2025/06/05", null],
    ["005/06/2025", null],
    ["05/06/2025 10:00", null],
    ["", null],
    ["demain", null],
  ];
  for (const [texte, date] of cas) test(JSON.stringify(texte), () => assert.equal(lireDate(texte), date));
});

describe("analyserCsv: files that cannot be used", () => {
  const cas = [
    {
      nom: "a text of more than 2,097,152 characters",
      texte: "Titre\n" + "x".repeat(CSV_TAILLE_MAX - 5),
      fr: "fichier trop volumineux (2 Mo au plus)",
      en: "file too large (2 MB at most)",
    },
    { nom: "an empty text", texte: "", fr: "colonne « Titre » introuvable : la première ligne doit contenir les titres des colonnes (modèle Tessel')", en: "“Title” column not found: the first row must contain the column headings (Tessel' template)" },
    { nom: "no title heading", texte: "Projet;Description\nBanc;x\n", fr: "colonne « Titre » introuvable : la première ligne doit contenir les titres des colonnes (modèle Tessel')", en: "“Title” column not found: the first row must contain the column headings (Tessel' template)" },
    {
      nom: "2,001 rows",
      texte: "Titre\n" + "x\n".repeat(CSV_LIGNES_MAX + 1),
      fr: "trop de lignes (2001, 2000 au plus)",
      en: "too many rows (2001, 2000 at most)",
    },
  ];
  for (const { nom, texte, fr, en } of cas) {
    test(nom, () => {
      assert.deepEqual(analyser(texte), { erreur: fr });
      choisirLangue("en");
      assert.deepEqual(analyser(texte), { erreur: en });
    });
  }

  test("sizes are counted in characters, and blank rows do not count", () => {
    const astral = "Titre\n" + "𝄞".repeat(CSV_TAILLE_MAX - 7) + "\n";
    assert.ok(astral.length > CSV_TAILLE_MAX);
    assert.equal(analyser(astral).lignes.length, 1);
    assert.equal(analyser("Titre\n" + "x".repeat(CSV_TAILLE_MAX - 6)).lignes.length, 1);
    assert.equal(analyser("Titre\n" + "x\n ; \n".repeat(CSV_LIGNES_MAX)).lignes.length, CSV_LIGNES_MAX);
  });
});

describe("analyserCsv: headings", () => {
  test("recognised in either language and case; repeats and unknown headings ignored and listed, blank ones not", () => {
    const a = analyser("TITLE;Remarques;titre; ;Due Date;Échéance\nA;r;B;;05/06/2025;06/06/2025\n");
    assert.deepEqual(a.colonnesIgnorees, ["Remarques", "titre", "Échéance"]);
    assert.equal(a.sansColonneProjet, true);
    assert.equal(a.lignes[0].champs.titre, "A");
    assert.equal(a.lignes[0].champs.echeance, "2025-06-05");
  });

  /** @type {Array<[string, string[]]>} */
  const alias = [
    ["ref", ["Réf", "Référence", "N°", "Numéro", "No.", "NO"]],
    ["projet", ["Projet", "Project"]],
    ["titre", ["Tâche", "Intitulé", "Task"]],
    ["duree", ["Durée estimée", "Durée (h)", "Durée", "Estimated duration", "Duration (h)", "Duration"]],
    ["priorite", ["Priority"]],
    ["echeance", ["Date limite", "Deadline", "Due date"]],
    ["etiquettes", ["Étiquette", "Tags", "Tag"]],
    ["dependances", ["Dépendances", "Depends on", "Dependencies"]],
  ];
  /** @type {Record<string, string>} a cell for each column and what the row record shows of it */
  const valeurs = { ref: "7", projet: "Banc moteur", titre: "T", duree: "3", priorite: "haute", echeance: "05/06/2025", etiquettes: "x", dependances: "7" };
  for (const [colonne, entetes] of alias) {
    for (const entete of entetes) {
      test(`${entete} → ${colonne}`, () => {
        const avecTitre = colonne === "titre" ? [entete] : [entete, "Titre"];
        const cellules = colonne === "titre" ? [valeurs.titre] : [valeurs[colonne], "T"];
        const a = analyser(`${avecTitre.join(";")}\n${cellules.join(";")}\n`);
        assert.deepEqual(a.colonnesIgnorees, []);
        const l = a.lignes[0];
        const lu = { ref: l.ref, projet: l.projetNom, titre: l.champs.titre, duree: l.champs.duree_h, priorite: l.champs.priorite, echeance: l.champs.echeance, etiquettes: l.champs.etiquettes, dependances: l.avertissements };
        const attendus = { ref: "7", projet: "Banc moteur", titre: "T", duree: 3, priorite: "haute", echeance: "2025-06-05", etiquettes: ["x"], dependances: ["pas d'échéance (à compléter dans la fiche)", "dépend de la Réf « 7 », absente du fichier : ignoré"] };
        assert.deepEqual(lu[/** @type {keyof typeof lu} */ (colonne)], attendus[/** @type {keyof typeof attendus} */ (colonne)]);
      });
    }
  }
});

describe("analyserCsv: rows", () => {
  test("a file with only the header row has no rows", () => {
    assert.deepEqual(analyser(ENTETE_FR + "\r\n"), { lignes: [], projetsInconnus: [], colonnesIgnorees: [], sansColonneProjet: false });
  });

  test("blank rows are left out but keep their place in the numbering; a quoted cell across lines counts once", () => {
    const a = analyser('Titre;Description;Échéance\n\nA;"deux\r\nlignes";05/06/2025\n ; \t;\n;\nB;;05/06/2025\n');
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => [l.numero, l.champs.titre, l.champs.description]), [[3, "A", "deux\nlignes"], [6, "B", ""]]);
  });

  test("a row with text only in an ignored column is kept, with an empty title", () => {
    const a = analyser("Titre;Remarques\n;voir plus tard\n");
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => [l.numero, l.erreurs]), [[2, ["titre vide"]]]);
  });

  test("missing cells are empty; values are trimmed", () => {
    const a = analyser(`${ENTETE_FR}\n 7 ; Banc moteur ;  Titre  ;  texte  \n`);
    const l = a.lignes[0];
    assert.deepEqual([l.ref, l.projetNom, l.champs.titre, l.champs.description, l.champs.echeance], ["7", "Banc moteur", "Titre", "texte", null]);
  });

  test("a valid row: its record and no message", () => {
    const a = analyser(fichier([{ ref: "A1", projet: "banc moteur", description: "l1\r\nl2\rl3", duree: "2,5 h", priorite: "Haute", etiquettes: "x, y; x", dependances: "" }]));
    assert.deepEqual(a.lignes, [
      {
        numero: 2,
        ref: "A1",
        projetNom: "banc moteur",
        champs: { titre: "Tâche", description: "l1\nl2\nl3", duree_h: 2.5, priorite: "haute", echeance: "2025-06-05", etiquettes: ["x", "y"], dependances: [] },
        erreurs: [],
        avertissements: [],
      },
    ]);
  });

  describe("each value", () => {
    const duree = [
      ["2,5 h", 2.5], ["2.5", 2.5], ["2,5H", 2.5], [" 3 h", 3], ["0", 0], ["1000", 1000], ["", null], ["h", null], [".5", 0.5], ["4.", 4],
    ];
    for (const [cellule, attendu] of duree) {
      test(`duration ${JSON.stringify(cellule)}`, () => {
        const l = analyser(fichier([{ duree: String(cellule) }])).lignes[0];
        assert.deepEqual([l.champs.duree_h, l.erreurs, l.avertissements], [attendu, [], []]);
      });
    }
    const priorite = [
      ["URGENT", "haute"], ["1", "haute"], ["High", "haute"], ["élevée", "haute"], ["h", "haute"],
      ["", "moyenne"], ["Normale", "moyenne"], ["medium", "moyenne"], ["2", "moyenne"],
      ["Basse", "basse"], ["faible", "basse"], ["LOW", "basse"], ["3", "basse"],
    ];
    for (const [cellule, attendu] of priorite) {
      test(`priority ${JSON.stringify(cellule)}`, () => {
        const l = analyser(fichier([{ priorite: cellule }])).lignes[0];
        assert.deepEqual([l.champs.priorite, l.avertissements], [attendu, []]);
      });
    }
    test("labels: split at ',' and ';', cleaned, exact repeats dropped", () => {
      const l = analyser(fichier([{ etiquettes: " client ; Client,, client ,e\u0301te\u0301" }])).lignes[0];
      assert.deepEqual(l.champs.etiquettes, ["client", "Client", "été"]);
    });
    test("limits reached but not passed", () => {
      const l = analyser(
        fichier([{ titre: "𝄞".repeat(200), description: "d".repeat(5000), etiquettes: Array.from({ length: 20 }, (_, i) => `e${i}`).join(", "), projet: "é".repeat(80) }]),
      ).lignes[0];
      assert.deepEqual(l.erreurs, []);
      choisirLangue("en");
      const autre = analyser(fichier([{ etiquettes: "x".repeat(40) }])).lignes[0];
      assert.deepEqual(autre.erreurs, []);
    });
  });

  describe("each error and warning on a one-row file", () => {
    /** @type {Array<{ nom: string, ligne: Record<string, string>, erreurs?: string[][], avertissements?: string[][], duree?: number }>} */
    const cas = [
      { nom: "empty title", ligne: { titre: " " }, erreurs: [["titre vide", "empty title"]] },
      { nom: "title of 201 characters", ligne: { titre: "𝄞".repeat(201) }, erreurs: [["titre trop long (200 caractères au plus)", "title too long (200 characters at most)"]] },
      { nom: "description of 5,001 characters", ligne: { description: "d".repeat(5001) }, erreurs: [["description trop longue", "description too long"]] },
      { nom: "negative duration", ligne: { duree: "-1" }, erreurs: [["durée « -1 » invalide", "invalid duration “-1”"]] },
      { nom: "duration over 1,000 h", ligne: { duree: "1001" }, erreurs: [["durée « 1001 » invalide", "invalid duration “1001”"]] },
      { nom: "duration not a number", ligne: { duree: "abc" }, erreurs: [["durée « abc » invalide", "invalid duration “abc”"]] },
      { nom: "duration with a thousands space", ligne: { duree: "1 000" }, erreurs: [["durée « 1 000 » invalide", "invalid duration “1 000”"]] },
      { nom: "duration rounded down", ligne: { duree: "1.2" }, duree: 1, avertissements: [["durée 1,2 h arrondie à 1 h", "duration 1.2 h rounded to 1 h"]] },
      { nom: "duration rounded up from a quarter", ligne: { duree: "1,25" }, duree: 1.5, avertissements: [["durée 1,25 h arrondie à 1,5 h", "duration 1.25 h rounded to 1.5 h"]] },
      { nom: "duration rounded up from three quarters", ligne: { duree: "1.75 h" }, duree: 2, avertissements: [["durée 1,75 h arrondie à 2 h", "duration 1.75 h rounded to 2 h"]] },
      { nom: "unknown priority", ligne: { priorite: "maybe" }, avertissements: [["priorité « maybe » inconnue : moyenne", "unknown priority “maybe”: medium"]] },
      { nom: "no deadline", ligne: { echeance: "" }, avertissements: [["pas d'échéance (à compléter dans la fiche)", "no deadline (to be completed in the task card)"]] },
      { nom: "invalid deadline", ligne: { echeance: "31/04/2025" }, erreurs: [["échéance « 31/04/2025 » invalide (JJ/MM/AAAA)", "invalid deadline “31/04/2025” (DD/MM/YYYY)"]] },
      {
        nom: "21 labels",
        ligne: { etiquettes: Array.from({ length: 21 }, (_, i) => `e${i}`).join(", ") },
        erreurs: [["trop d'étiquettes (20 au plus)", "too many tags (20 at most)"]],
      },
      { nom: "a label of 41 characters", ligne: { etiquettes: `court, ${"x".repeat(41)}, ${"y".repeat(41)}` }, erreurs: [["étiquette trop longue (40 caractères au plus)", "tag too long (40 characters at most)"]] },
      { nom: "unknown project name of 81 characters", ligne: { projet: "p".repeat(81) }, erreurs: [["nom de projet trop long", "project name too long"]] },
      { nom: "depends on itself", ligne: { ref: "1", dependances: "1" }, avertissements: [["dépend d'elle-même : ignoré", "depends on itself: ignored"]] },
      {
        nom: "depends on a reference not in the file, named once",
        ligne: { ref: "1", dependances: "9; 9" },
        avertissements: [["dépend de la Réf « 9 », absente du fichier : ignoré", "depends on No. “9”, not in the file: ignored"]],
      },
    ];
    for (const { nom, ligne, erreurs = [], avertissements = [], duree } of cas) {
      test(nom, () => {
        for (const [k, langue] of ["fr", "en"].entries()) {
          choisirLangue(langue);
          const a = analyser(fichier([ligne]));
          assert.equal(a.lignes.length, 1);
          const l = a.lignes[0];
          assert.deepEqual(l.erreurs, erreurs.map((m) => m[k]));
          assert.deepEqual(l.avertissements, avertissements.map((m) => m[k]));
          if (duree !== undefined) assert.equal(l.champs.duree_h, duree);
          assert.deepEqual(l.champs.dependances, []);
        }
      });
    }
  });

  test("a reference given twice: the second row is in error, dependencies resolve to the first", () => {
    const texte = fichier([{ ref: "1", titre: "Premier" }, { ref: "1", titre: "Second" }, { ref: "2", dependances: "1" }]);
    const a = analyser(texte);
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.erreurs), [[], ["Réf « 1 » déjà utilisée ligne 2"], []]);
    assert.deepEqual(a.lignes[2].champs.dependances, ["1"]);
    choisirLangue("en");
    assert.deepEqual(analyser(texte).lignes[1].erreurs, ["No. “1” already used on row 2"]);
  });

  test("51 dependencies kept is an error; 50 is not", () => {
    const autres = Array.from({ length: 51 }, (_, i) => ({ ref: String(i + 2) }));
    const refs = autres.map((l) => l.ref);
    const trop = analyser(fichier([{ ref: "1", dependances: refs.join(", ") }, ...autres])).lignes[0];
    assert.deepEqual(trop.erreurs, ["trop de dépendances (50 au plus)"]);
    assert.equal(trop.champs.dependances.length, 51);
    choisirLangue("en");
    assert.deepEqual(analyser(fichier([{ ref: "1", dependances: refs.join(", ") }, ...autres])).lignes[0].erreurs, ["too many dependencies (50 at most)"]);
    assert.deepEqual(analyser(fichier([{ ref: "1", dependances: refs.slice(1).join(", ") }, ...autres])).lignes[0].erreurs, []);
  });

  test("a loop 1 → 2 → 3 → 1: the row with reference 3 loses its link to 1, the others keep theirs", () => {
    const texte = fichier([{ ref: "1", dependances: "2" }, { ref: "2", dependances: "3" }, { ref: "3", dependances: "1" }]);
    const a = analyser(texte);
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.champs.dependances), [["2"], ["3"], []]);
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.avertissements), [[], [], ["dépendance vers « 1 » ignorée : elle ferait une boucle (1 → 2 → 3 → 1)"]]);
    choisirLangue("en");
    assert.deepEqual(analyser(texte).lignes[2].avertissements, ["dependency on “1” ignored: it would create a loop (1 → 2 → 3 → 1)"]);
  });

  test("two loops through one row each lose one link, found in row order", () => {
    const a = analyser(fichier([{ ref: "a", dependances: "b, c" }, { ref: "b", dependances: "a" }, { ref: "c", dependances: "a, b" }]));
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.champs.dependances), [["b", "c"], [], ["b"]]);
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.avertissements), [
      [],
      ["dépendance vers « a » ignorée : elle ferait une boucle (a → b → a)"],
      ["dépendance vers « a » ignorée : elle ferait une boucle (a → c → a)"],
    ]);
  });

  test("errors and warnings in their order", () => {
    // Row "0" depends on the row examined, which closes the loop back to it.
    const texte = fichier([
      { ref: "0", dependances: "1" },
      {
        ref: "1", titre: "", description: "d".repeat(5001), duree: "x", echeance: "32/01/2025", priorite: "?",
        etiquettes: [...Array.from({ length: 21 }, (_, i) => `e${i}`), "z".repeat(41)].join(","), projet: "p".repeat(81),
        dependances: [...Array.from({ length: 51 }, (_, i) => String(i + 2)), "1", "absente", "0"].join(";"),
      },
      ...Array.from({ length: 51 }, (_, i) => ({ ref: String(i + 2) })),
    ]);
    const l = analyser(texte).lignes[1];
    assert.deepEqual(l.erreurs, [
      "titre vide",
      "description trop longue",
      "durée « x » invalide",
      "échéance « 32/01/2025 » invalide (JJ/MM/AAAA)",
      "trop d'étiquettes (20 au plus)",
      "étiquette trop longue (40 caractères au plus)",
      "nom de projet trop long",
      "trop de dépendances (50 au plus)",
    ]);
    assert.deepEqual(l.avertissements, [
      "priorité « ? » inconnue : moyenne",
      "dépend d'elle-même : ignoré",
      "dépend de la Réf « absente », absente du fichier : ignoré",
      "dépendance vers « 0 » ignorée : elle ferait une boucle (0 → 1 → 0)",
    ]);
    const seconde = analyser(fichier([{ ref: "1" }, { ref: "1", titre: "", duree: "1.1", echeance: "" }])).lignes[1];
    assert.deepEqual(seconde.erreurs, ["titre vide", "Réf « 1 » déjà utilisée ligne 2"]);
    assert.deepEqual(seconde.avertissements, ["durée 1,1 h arrondie à 1 h", "pas d'échéance (à compléter dans la fiche)"]);
  });
});

describe("analyserCsv: projects", () => {
  test("names are matched by text key, archived projects included; unknown names listed once, as first written", () => {
    const a = analyser(fichier([
      { projet: "banc  MOTEUR" }, { projet: "banc de test" }, { projet: "Banc-de-test" }, { projet: "Nouveau" },
      { projet: "nouveau" }, { projet: "NOUVEAU" }, { projet: "" }, { projet: "Autre" },
    ]));
    assert.deepEqual(a.projetsInconnus, ["Banc-de-test", "Nouveau", "Autre"]);
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.projetNom), ["banc  MOTEUR", "banc de test", "Banc-de-test", "Nouveau", "nouveau", "NOUVEAU", "", "Autre"]);
    assert.equal(a.sansColonneProjet, false);
  });

  test("a name too long is an error and not listed", () => {
    assert.deepEqual(analyser(fichier([{ projet: "p".repeat(81) }])).projetsInconnus, []);
  });
});

describe("projetDeLigne", () => {
  const { planning, projets } = equipe();
  const a = analyser(fichier([{ projet: "" }, { projet: "banc moteur" }, { projet: "BANC DE TEST" }, { projet: "Nouveau" }, { projet: "nouveau" }]), planning);
  const [sansNom, banc, archive, nouveau, minuscule] = a.lignes;
  /** @type {Array<{ nom: string, ligne: any, choix: import("../../interface/noyau/csv.js").ChoixImport, attendu: string | null }>} */
  const cas = [
    { nom: "no name: the default", ligne: sansNom, choix: { defaut: projets.ligne.id, inconnus: {} }, attendu: projets.ligne.id },
    { nom: "no name, no default", ligne: sansNom, choix: { defaut: null, inconnus: {} }, attendu: null },
    { nom: "no name, a default that no longer exists", ligne: sansNom, choix: { defaut: "j-disparu000000000", inconnus: {} }, attendu: null },
    { nom: "a known name, whatever the choices", ligne: banc, choix: { defaut: projets.ligne.id, inconnus: { "banc moteur": "creer" } }, attendu: projets.banc.id },
    { nom: "an archived project's name", ligne: archive, choix: { defaut: null, inconnus: {} }, attendu: projets.vieux.id },
    { nom: "an unknown name not chosen yet", ligne: nouveau, choix: { defaut: projets.banc.id, inconnus: { Nouveau: "" } }, attendu: null },
    { nom: "an unknown name without choice", ligne: nouveau, choix: { defaut: projets.banc.id, inconnus: {} }, attendu: null },
    { nom: "an unknown name to create", ligne: nouveau, choix: { defaut: null, inconnus: { Nouveau: "creer" } }, attendu: "creer:Nouveau" },
    { nom: "the same name in other case, as written in the row", ligne: minuscule, choix: { defaut: null, inconnus: { Nouveau: "creer" } }, attendu: "creer:nouveau" },
    { nom: "an unknown name attached to a project", ligne: minuscule, choix: { defaut: null, inconnus: { Nouveau: projets.ligne.id } }, attendu: projets.ligne.id },
    { nom: "attached to a project that no longer exists", ligne: nouveau, choix: { defaut: null, inconnus: { Nouveau: "j-disparu000000000" } }, attendu: null },
  ];
  for (const { nom, ligne, choix, attendu } of cas) test(nom, () => assert.equal(projetDeLigne(planning, ligne, choix), attendu));

  test("follows the projects and the choices when they change in place between two calls", () => {
    const { planning: p, projets: j } = equipe();
    const lignes = analyser(fichier([{ projet: "Nouveau" }, { projet: "" }]), p).lignes;
    /** @type {import("../../interface/noyau/csv.js").ChoixImport} */
    const choix = { defaut: j.banc.id, inconnus: { Nouveau: "" } };
    const voir = () => lignes.map((/** @type {any} */ l) => projetDeLigne(p, l, choix));
    assert.deepEqual(voir(), [null, j.banc.id]);
    choix.inconnus.Nouveau = "creer";
    assert.deepEqual(voir(), ["creer:Nouveau", j.banc.id]);
    choix.defaut = j.ligne.id;
    assert.deepEqual(voir(), ["creer:Nouveau", j.ligne.id]);
    p.projets[0] = { ...p.projets[0], nom: "nouveau" };
    assert.deepEqual(voir(), [j.banc.id, j.ligne.id]);
    p.projets[0].nom = "Banc moteur";
    assert.deepEqual(voir(), ["creer:Nouveau", j.ligne.id]);
    p.projets.splice(1, 1);
    assert.deepEqual(voir(), ["creer:Nouveau", null]);
    p.projets.push({ ...j.ligne, nom: "NOUVEAU" });
    assert.deepEqual(voir(), [j.ligne.id, j.ligne.id]);
  });
});

describe("bilanImport", () => {
  const { planning, projets } = equipe();
  const a = analyser(fichier([{ projet: "" }, { projet: "Nouveau" }, { projet: "Banc moteur", titre: "" }, { projet: "nouveau" }, { projet: "Autre", echeance: "x" }]), planning);
  /** @type {Array<{ nom: string, choix: import("../../interface/noyau/csv.js").ChoixImport, attendu: any }>} */
  const cas = [
    { nom: "nothing settled", choix: { defaut: null, inconnus: {} }, attendu: { importables: 0, enErreur: 2, enAttente: 3, pret: false } },
    { nom: "the default only", choix: { defaut: projets.banc.id, inconnus: { Nouveau: "" } }, attendu: { importables: 1, enErreur: 2, enAttente: 2, pret: false } },
    {
      nom: "everything settled; the unknown name of a row in error does not count",
      choix: { defaut: projets.banc.id, inconnus: { Nouveau: "creer", Autre: "" } },
      attendu: { importables: 3, enErreur: 2, enAttente: 0, pret: true },
    },
  ];
  for (const { nom, choix, attendu } of cas) test(nom, () => assert.deepEqual(bilanImport(planning, a, choix), attendu));

  test("not ready when every row is in error", () => {
    const enErreur = analyser(fichier([{ titre: "" }, { duree: "x" }]), planning);
    assert.deepEqual(bilanImport(planning, enErreur, { defaut: projets.banc.id, inconnus: {} }), { importables: 0, enErreur: 2, enAttente: 0, pret: false });
  });
});

describe("changementsImport", () => {
  test("projects created once per name, then the tasks to schedule in file order, as one valid action", () => {
    const { planning, projets } = equipe();
    const texte = fichier([
      { ref: "1", projet: "Nouveau", titre: "Un", duree: "2", priorite: "basse", etiquettes: "a, b", description: "texte" },
      { ref: "2", projet: "nouveau", titre: "Deux", dependances: "1, 4" },
      { ref: "3", projet: "", titre: "Trois", dependances: "2" },
      { ref: "4", projet: "Banc moteur", titre: "" },
      { ref: "5", projet: "Nouveau projet", titre: "Cinq", echeance: "", dependances: "3" },
      { ref: "6", projet: "Attaché", titre: "Six" },
    ]);
    const a = analyser(texte, planning);
    assert.deepEqual(a.projetsInconnus, ["Nouveau", "Nouveau projet", "Attaché"]);
    const choix = { defaut: projets.ligne.id, inconnus: { Nouveau: "creer", "Nouveau projet": "creer", Attaché: projets.banc.id } };
    const { changements, nbTaches, nbProjets } = changementsImport(planning, a, choix);
    assert.equal(nbProjets, 2);
    assert.equal(nbTaches, 5);
    assert.deepEqual(changements.map((c) => [c.collection, c.apres.titre ?? c.apres.nom]), [
      ["projets", "Nouveau"], ["projets", "Nouveau projet"],
      ["taches", "Un"], ["taches", "Deux"], ["taches", "Trois"], ["taches", "Cinq"], ["taches", "Six"],
    ]);
    const [nouveau, nouveauProjet, un, deux, trois, cinq, six] = changements.map((c) => c.apres);
    // Codes and colours take the planning's projects and those created before into account.
    assert.deepEqual([nouveau.code, nouveau.couleur, nouveauProjet.code, nouveauProjet.couleur], ["NOUV", "#bfe0f5", "NOUV2", "#f8cad5"]);
    assert.deepEqual([un.projet, deux.projet, trois.projet, cinq.projet, six.projet], [nouveau.id, nouveau.id, projets.ligne.id, nouveauProjet.id, projets.banc.id]);
    assert.deepEqual(Object.keys(un), ["id", "titre", "projet", "description", "duree_h", "echeance", "priorite", "ordre", "statut", "statut_depuis", "etiquettes", "personne", "placement", "dependances"]);
    assert.deepEqual(
      { ...un, id: "", projet: "" },
      { id: "", titre: "Un", projet: "", description: "texte", duree_h: 2, echeance: "2025-06-05", priorite: "basse", ordre: null, statut: "a_faire", statut_depuis: null, etiquettes: ["a", "b"], personne: null, placement: null, dependances: [] },
    );
    // The link to the row in error is dropped.
    assert.deepEqual([deux.dependances, trois.dependances, cinq.dependances, six.dependances], [[un.id], [deux.id], [trois.id], []]);
    assert.equal(cinq.echeance, null);
    verifierAcceptee(new Historique(planning), "import de 5 tâches", changements);
  });

  test("changes nothing given, and gives new identifiers at every call", () => {
    const { planning, projets } = equipe();
    const a = analyser(fichier([{ ref: "1" }, { dependances: "1" }]), planning);
    const avant = JSON.stringify([planning, a]);
    const choix = { defaut: projets.banc.id, inconnus: {} };
    const premier = changementsImport(planning, a, choix);
    const second = changementsImport(planning, a, choix);
    assert.equal(JSON.stringify([planning, a]), avant);
    assert.notEqual(premier.changements[0].id, second.changements[0].id);
    assert.deepEqual(premier.changements[1].apres.dependances, [premier.changements[0].id]);
  });

  test("a row whose project is not settled raises its message", () => {
    const { planning, projets } = equipe();
    const a = analyser(fichier([{ projet: "Banc moteur" }, { projet: "Inconnu" }, { projet: "" }]), planning);
    assert.throws(() => changementsImport(planning, a, { defaut: projets.banc.id, inconnus: { Inconnu: "" } }), { message: "ligne 3 : projet « Inconnu » à choisir" });
    choisirLangue("en");
    assert.throws(() => changementsImport(planning, a, { defaut: null, inconnus: { Inconnu: "creer" } }), { message: "row 4: project “” to be chosen" });
  });

  test("rows in error create nothing", () => {
    const { planning } = equipe();
    const a = analyser(fichier([{ titre: "" }]), planning);
    assert.deepEqual(changementsImport(planning, a, { defaut: null, inconnus: {} }), { changements: [], nbTaches: 0, nbProjets: 0 });
  });
});

describe("an exported file read back", () => {
  /**
   * Checks that the analysis of the export of `taches` gives back each
   * task's fields, reference, project and links, without error.
   * @param {any} planning
   * @param {any[]} taches
   */
  function verifierRelu(planning, taches) {
    const a = analyser(exporterTaches(planning, taches), planning);
    assert.deepEqual(a.colonnesIgnorees, colonnesExport().slice(9).map((c) => c.entete));
    assert.deepEqual(a.projetsInconnus, []);
    const references = new Map(taches.map((tache, i) => [tache.id, String(i + 1)]));
    const noms = new Map(planning.projets.map((/** @type {any} */ p) => [p.id, p.nom]));
    assert.deepEqual(
      a.lignes.map((/** @type {any} */ l) => ({ ...l.champs, ref: l.ref, projet: l.projetNom, erreurs: l.erreurs })),
      taches.map((tache, i) => ({
        // A text written with a "'" in front keeps it; cells are read trimmed.
        titre: tache.titre.startsWith("=") ? "'" + tache.titre : tache.titre,
        description: tache.description.startsWith("-") ? "'" + tache.description : tache.description.trim(),
        duree_h: tache.duree_h,
        priorite: tache.priorite ?? "moyenne",
        echeance: tache.echeance,
        etiquettes: tache.etiquettes,
        dependances: tache.dependances.flatMap((/** @type {string} */ d) => references.get(d) ?? []),
        ref: String(i + 1),
        projet: noms.get(tache.projet),
        erreurs: [],
      })),
    );
  }

  for (const langue of ["fr", "en"]) {
    test(`gives back the same tasks (${langue})`, () => {
      choisirLangue(langue);
      const { planning, exportees } = equipe();
      verifierRelu(planning, exportees);
    });
  }

  test("2,000 generated tasks come back the same", () => {
    const planning = genererPlanning({ graine: 22, personnes: 12, projets: 30, taches: CSV_LIGNES_MAX, reunions: 0, jour: "2026-03-11" });
    verifierRelu(planning, planning.taches);
  });

  test("and imported creates the same tasks to schedule, with the same links among them", () => {
    const { planning, exportees } = equipe();
    const a = analyser(exporterTaches(planning, exportees), planning);
    const { changements, nbProjets } = changementsImport(planning, a, { defaut: null, inconnus: {} });
    assert.equal(nbProjets, 0);
    const nouvelles = changements.map((c) => c.apres);
    const position = new Map(exportees.map((tache, i) => [tache.id, i]));
    const nouvellePosition = new Map(nouvelles.map((tache, i) => [tache.id, i]));
    for (const [i, tache] of exportees.entries()) {
      const nouvelle = nouvelles[i];
      assert.equal(nouvelle.projet, tache.projet);
      assert.deepEqual([nouvelle.personne, nouvelle.placement, nouvelle.statut, nouvelle.ordre], [null, null, "a_faire", null]);
      assert.deepEqual(
        nouvelle.dependances.map((/** @type {string} */ d) => nouvellePosition.get(d)),
        tache.dependances.flatMap((/** @type {string} */ d) => position.get(d) ?? []),
      );
    }
    verifierAcceptee(new Historique(planning), "import", changements);
  });
});
