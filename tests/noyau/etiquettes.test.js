import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { toutesLesEtiquettes, nettoyerEtiquette, ajouterEtiquettes } from "../../interface/noyau/etiquettes.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";

afterEach(() => choisirLangue("fr"));

/** A planning whose tasks carry these lists of labels. @param {string[][]} listes */
function planning(listes) {
  return planningEssai({ nom: "Atelier", taches: Object.fromEntries(listes.map((etiquettes, i) => [`Tâche ${i}`, { etiquettes }])) }).planning;
}

describe("toutesLesEtiquettes", () => {
  test("most used first, then in the alphabetical order of the language", () => {
    const p = planning([["zèbre", "élan", "achat"], ["zèbre", "élan"], ["élan", "zèbre"]]);
    assert.deepEqual(toutesLesEtiquettes(p), ["élan", "zèbre", "achat"]);
    choisirLangue("en");
    assert.deepEqual(toutesLesEtiquettes(p), ["élan", "zèbre", "achat"]);
  });

  test("each label once; none in a planning without labels", () => {
    assert.deepEqual(toutesLesEtiquettes(planning([["b", "a"], ["a"], []])), ["a", "b"]);
    assert.deepEqual(toutesLesEtiquettes(planning([[], []])), []);
  });
});

describe("nettoyerEtiquette", () => {
  const cas = [
    ["  #urgent ", "urgent"],
    ["## deux  dièses", "deux dièses"],
    ["Client\u00a0\u2003 X", "Client X"],
    ["ach\u200bat\u202e", "achat"],
    ["sur\tdeux\nlignes", "surdeuxlignes"],
    ["e\u0301te\u0301", "été"],
    ["e\u200b\u0301te", "\u00e9te"],
    ["C#", "C#"],
    ["#", ""],
    ["   ", ""],
  ];
  for (const [saisie, attendu] of cas) test(JSON.stringify(saisie), () => assert.equal(nettoyerEtiquette(saisie), attendu));
});

describe("ajouterEtiquettes", () => {
  const cas = [
    { nom: "pieces cleaned, empty ones skipped", existantes: [], saisie: "  #urgent, Client X ; ; achat ", attendu: ["urgent", "Client X", "achat"] },
    { nom: "the planning's spelling is reused", existantes: [], autres: [["achat"], ["Été 2026"]], saisie: "Achat; ete 2026", attendu: ["achat", "Été 2026"] },
    { nom: "after the task's own labels, in typed order", existantes: ["b"], saisie: "c, a", attendu: ["b", "c", "a"] },
    { nom: "a label the task has, in other case and accents", existantes: ["Été"], saisie: "ete; ÉTÉ", attendu: ["Été"] },
    { nom: "twice in the same input", existantes: [], saisie: "achat, Achat, ACHAT", attendu: ["achat"] },
    { nom: "of two spellings in use, the less used", existantes: [], autres: [["Achat"], ["Achat"], ["achat"]], saisie: "ACHAT", attendu: ["achat"] },
    { nom: "nothing typed", existantes: ["a"], saisie: " ; , ", attendu: ["a"] },
    { nom: "40 characters", existantes: [], saisie: "x".repeat(40), attendu: ["x".repeat(40)] },
    { nom: "19 labels and one more", existantes: Array.from({ length: 19 }, (_, i) => `e${i}`), saisie: "neuve", attendu: [...Array.from({ length: 19 }, (_, i) => `e${i}`), "neuve"] },
    { nom: "20 labels and one already there", existantes: Array.from({ length: 20 }, (_, i) => `e${i}`), saisie: "E3", attendu: Array.from({ length: 20 }, (_, i) => `e${i}`) },
  ];
  for (const { nom, existantes, autres = [], saisie, attendu } of cas) {
    test(nom, () => {
      const p = planning([existantes, ...autres]);
      const tache = p.taches[0];
      const avant = JSON.stringify(p);
      assert.deepEqual(ajouterEtiquettes(p, tache, saisie), { etiquettes: attendu });
      assert.equal(JSON.stringify(p), avant, "the planning and the task are left unchanged");
    });
  }

  const refus = [
    {
      nom: "a piece of 41 characters refuses the whole input",
      existantes: [],
      saisie: `valide, ${"é".repeat(41)}, autre`,
      fr: `Étiquette trop longue (40 caractères au maximum) : « ${"é".repeat(20)}… ».`,
      en: `Tag too long (40 characters at most): “${"é".repeat(20)}…”.`,
    },
    {
      nom: "19 labels and two more",
      existantes: Array.from({ length: 19 }, (_, i) => `e${i}`),
      saisie: "un, deux",
      fr: "20 étiquettes au maximum par tâche.",
      en: "At most 20 tags per task.",
    },
  ];
  for (const { nom, existantes, saisie, fr, en } of refus) {
    test(nom, () => {
      const p = planning([existantes]);
      assert.deepEqual(ajouterEtiquettes(p, p.taches[0], saisie), { erreur: fr });
      choisirLangue("en");
      assert.deepEqual(ajouterEtiquettes(p, p.taches[0], saisie), { erreur: en });
      assert.deepEqual(p.taches[0].etiquettes, existantes);
    });
  }

  test("length is counted in characters, not UTF-16 units", () => {
    const p = planning([[]]);
    const emoji = "🔧".repeat(40);
    assert.deepEqual(ajouterEtiquettes(p, p.taches[0], emoji), { etiquettes: [emoji] });
  });
});
