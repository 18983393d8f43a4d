import { test } from "node:test";
import assert from "node:assert/strict";
import {
  codeSaisi,
  dateSaisie,
  dureeSaisie,
  heuresSaisies,
  initialesSaisies,
  joursSaisis,
  ligneSaisie,
  titreEtDuree,
} from "../../interface/controleur/saisies.js";

/** @type {Array<[string, (texte: string) => unknown, string, unknown]>} reader, entry, value (undefined: invalid) */
const CAS = [
  ["ligne", ligneSaisie, "  Banc \t de\u00a0 test ", "Banc de test"],
  ["ligne", ligneSaisie, "Cafe\u0301", "Café"],
  ["heures", heuresSaisies, "7", 7],
  ["heures", heuresSaisies, "7,75", 7.75],
  ["heures", heuresSaisies, "8.25 h", 8.25],
  ["heures", heuresSaisies, "8H", 8],
  ["heures", heuresSaisies, "  ", null],
  ["heures", heuresSaisies, "0,2", undefined],
  ["heures", heuresSaisies, "0,25", 0.25],
  ["heures", heuresSaisies, "24", 24],
  ["heures", heuresSaisies, "24,5", undefined],
  ["heures", heuresSaisies, "7,755", undefined],
  ["heures", heuresSaisies, "1 000", undefined],
  ["heures", heuresSaisies, "7,5,5", undefined],
  ["durée", dureeSaisie, "1,5 h", 1.5],
  ["durée", dureeSaisie, "2", 2],
  ["durée", dureeSaisie, "", null],
  ["durée", dureeSaisie, "1,25", undefined],
  ["durée", dureeSaisie, "0", undefined],
  ["durée", dureeSaisie, "1000", 1000],
  ["durée", dureeSaisie, "1000,5", undefined],
  ["durée", dureeSaisie, "-2", undefined],
  ["durée", dureeSaisie, "2e1", undefined],
  ["date", dateSaisie, "3/2/2026", "2026-02-03"],
  ["date", dateSaisie, "03.02.2026", "2026-02-03"],
  ["date", dateSaisie, "3-2-2026", "2026-02-03"],
  ["date", dateSaisie, "2026-02-03", "2026-02-03"],
  ["date", dateSaisie, " ", null],
  ["date", dateSaisie, "31/02/2026", undefined],
  ["date", dateSaisie, "2026/02/03", undefined],
  ["date", dateSaisie, "3/2/26", undefined],
  ["date", dateSaisie, "1/1/2101", undefined],
  ["code", codeSaisi, "of-118", "OF118"],
  ["code", codeSaisi, "Éco 1", "ECO1"],
  ["code", codeSaisi, "-–", undefined],
  ["code", codeSaisi, "ABCDEFG", undefined],
  ["initiales", initialesSaisies, " a l i ", "ALI"],
  ["initiales", initialesSaisies, "abcd", undefined],
  ["initiales", initialesSaisies, " ", undefined],
  ["jours 1–365", (x) => joursSaisis(x, 1, 365), "365", 365],
  ["jours 1–365", (x) => joursSaisis(x, 1, 365), "0", undefined],
  ["jours 1–365", (x) => joursSaisis(x, 1, 365), "2,5", undefined],
  ["jours 1–365", (x) => joursSaisis(x, 1, 365), "", null],
  ["jours 0–60", (x) => joursSaisis(x, 0, 60), "61", undefined],
  ["jours 0–60", (x) => joursSaisis(x, 0, 60), " 0 ", 0],
];

test("typed values read by each reader", () => {
  for (const [nom, lire, texte, attendu] of CAS) assert.equal(lire(texte), attendu, `${nom} ‘${texte}’`);
});

test("a task typed on one line: its title and the duration typed after it", () => {
  /** @type {Array<[string, unknown]>} */
  const lignes = [
    ["Maquette 3h", { titre: "Maquette", duree: 3 }],
    ["Maquette 3,5 h", { titre: "Maquette", duree: 3.5 }],
    ["  Revue   de code\t0.5H ", { titre: "Revue de code", duree: 0.5 }],
    ["Maquette", { titre: "Maquette", duree: null }],
    // A number without its unit, or glued to the title, belongs to the title.
    ["Lot 3", { titre: "Lot 3", duree: null }],
    ["Version 2h", { titre: "Version", duree: 2 }],
    ["Étape3h", { titre: "Étape3h", duree: null }],
    ["3h", { refus: "titre" }],
    ["   ", { refus: "titre" }],
    // The duration's own rule: steps of half an hour, above 0, at most 1000.
    ["Maquette 1,25 h", { refus: "duree" }],
    ["Maquette 0h", { refus: "duree" }],
    ["Maquette 1001 h", { refus: "duree" }],
  ];
  for (const [texte, attendu] of lignes) assert.deepEqual(titreEtDuree(texte), attendu, `‘${texte}’`);
});
