import { test, describe, before, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { LANGUES, choisirLangue, langue, langueSysteme, t, nombre, remplir, pluriel, estPluriel, aTraduire, traduire } from "../../interface/i18n/i18n.js";
import { FR } from "../../interface/i18n/fr.js";
import { EN } from "../../interface/i18n/en.js";

// Entries lent to the dictionaries for the lookup mechanics, so that these
// tests do not depend on the wording of real messages. "essai.seulementFr"
// exists in French only, to show the fallback.
/** @type {Record<string, any>} */
const ESSAI_FR = {
  "essai.texte": "{nom} a {n_2} tâches le {jour}",
  "essai.seulementFr": "seulement en français",
  "essai.liste": ["un", "deux"],
  "essai.regle": pluriel("{n} carte", "{n} cartes"),
  "essai.regleAutre": pluriel("({p} personne)", "({p} personnes)", "p"),
};
/** @type {Record<string, any>} */
const ESSAI_EN = {
  "essai.texte": "{nom} has {n_2} tasks on {jour}",
  "essai.liste": ["one", "two"],
  "essai.regle": pluriel("{n} card", "{n} cards"),
  "essai.regleAutre": pluriel("({p} person)", "({p} people)", "p"),
};

before(() => {
  Object.assign(FR, ESSAI_FR);
  Object.assign(EN, ESSAI_EN);
});
after(() => {
  for (const cle of Object.keys(ESSAI_FR)) delete FR[cle];
  for (const cle of Object.keys(ESSAI_EN)) delete EN[cle];
  choisirLangue("fr");
});
beforeEach(() => choisirLangue("fr"));

describe("choisirLangue and langue", () => {
  test("the languages are French then English, French current at start", () => {
    assert.deepEqual([...LANGUES], ["fr", "en"]);
    assert.equal(langue(), "fr");
  });

  const cas = [
    ["en", "en"],
    ["fr", "fr"],
    ["de", "fr"],
    ["EN", "fr"],
    ["en-GB", "fr"],
    ["", "fr"],
    [undefined, "fr"],
    [null, "fr"],
  ];
  for (const [demandee, obtenue] of cas) {
    test(`choosing ${JSON.stringify(demandee)} makes ${obtenue} current`, () => {
      choisirLangue("en");
      assert.equal(choisirLangue(demandee), obtenue);
      assert.equal(langue(), obtenue);
    });
  }
});

describe("langueSysteme", () => {
  const cas = [
    ["en", "en"],
    ["EN", "en"],
    ["En", "en"],
    ["en-US", "en"],
    ["en-GB", "en"],
    ["en.UTF-8", "en"],
    ["en@euro", "en"],
    ["en_GB", "fr"],
    ["english", "fr"],
    ["en1", "fr"],
    ["ené", "fr"],
    ["fr-CA", "fr"],
    ["fr-FR", "fr"],
    ["de-DE", "fr"],
    [" en", "fr"],
    ["", "fr"],
    [undefined, "fr"],
    [null, "fr"],
    [42, "fr"],
  ];
  for (const [tag, code] of cas) {
    test(`${JSON.stringify(tag)} proposes ${code}`, () => {
      assert.equal(langueSysteme(tag), code);
      assert.equal(langue(), "fr", "proposing a language does not change the current one");
    });
  }
});

describe("nombre", () => {
  /** @type {Array<[number, string, string]>} */
  const cas = [
    [7.75, "7,75", "7.75"],
    [1 / 3, "0,33", "0.33"],
    [2 / 3, "0,67", "0.67"],
    // Halves whose binary value lies just below the half still go up.
    [2.345, "2,35", "2.35"],
    [1.005, "1,01", "1.01"],
    [0.125, "0,13", "0.13"],
    [0.5, "0,5", "0.5"],
    [1000, "1000", "1000"],
    [1234567.891, "1234567,89", "1234567.89"],
    [8, "8", "8"],
    [7.999, "8", "8"],
    [0.1 + 0.2, "0,3", "0.3"],
    [0, "0", "0"],
    [-0, "0", "0"],
    [-0.004, "0", "0"],
    [-1.5, "-1,5", "-1.5"],
    [1e-7, "0", "0"],
  ];
  for (const [n, francais, anglais] of cas) {
    test(`${n} is written ${francais} and ${anglais}`, () => {
      assert.equal(nombre(n), francais);
      choisirLangue("en");
      assert.equal(nombre(n), anglais);
    });
  }
});

describe("t", () => {
  test("a text has its placeholders filled in the current language", () => {
    const p = { nom: "Alice", n_2: 3, jour: "lundi" };
    assert.equal(t("essai.texte", p), "Alice a 3 tâches le lundi");
    choisirLangue("en");
    assert.equal(t("essai.texte", p), "Alice has 3 tasks on lundi");
  });

  test("a placeholder without parameter stays as written", () => {
    assert.equal(t("essai.texte", { nom: "Alice" }), "Alice a {n_2} tâches le {jour}");
    assert.equal(t("essai.texte"), "{nom} a {n_2} tâches le {jour}");
    assert.equal(t("essai.texte", null), "{nom} a {n_2} tâches le {jour}");
    assert.equal(t("essai.texte", { nom: undefined, jour: "" }), "{nom} a {n_2} tâches le ");
  });

  test("parameters are inserted as text, never as a further pattern", () => {
    assert.equal(t("essai.texte", { nom: "{jour}", n_2: 0, jour: "$&" }), "{jour} a 0 tâches le $&");
  });

  test("only the parameter record's own fields fill placeholders", () => {
    assert.equal(remplir("{constructor} {toString}", {}), "{constructor} {toString}");
  });

  test("a list is returned as is", () => {
    assert.deepEqual(t("essai.liste"), ["un", "deux"]);
    choisirLangue("en");
    assert.deepEqual(t("essai.liste"), ["one", "two"]);
  });

  test("a key missing in English falls back to French, then to the key itself", () => {
    choisirLangue("en");
    assert.equal(t("essai.seulementFr"), "seulement en français");
    assert.equal(t("essai.absente", { n: 1 }), "essai.absente");
    for (const cle of ["constructor", "toString", "__proto__", "hasOwnProperty"]) {
      assert.equal(t(cle), cle, "an inherited member is no entry");
    }
  });

  describe("plural rules: plural above 1, so 0 takes the singular", () => {
    const cas = [
      [0, "0 carte", "0 card", "(0 personne)", "(0 person)"],
      [1, "1 carte", "1 card", "(1 personne)", "(1 person)"],
      [1.5, "1.5 cartes", "1.5 cards", "(1.5 personnes)", "(1.5 people)"],
      [2, "2 cartes", "2 cards", "(2 personnes)", "(2 people)"],
    ];
    for (const [n, fr, en, frP, enP] of cas) {
      test(`count ${n}`, () => {
        assert.equal(t("essai.regle", { n }), fr);
        assert.equal(t("essai.regleAutre", { p: n }), frP);
        choisirLangue("en");
        assert.equal(t("essai.regle", { n }), en);
        assert.equal(t("essai.regleAutre", { p: n }), enP);
      });
    }

    test("a count already written as text decides as its number", () => {
      const cas = [
        ["1", "1 carte"],
        ["1,5", "1,5 cartes"],
        ["0,5", "0,5 carte"],
        ["2", "2 cartes"],
      ];
      for (const [n, texte] of cas) assert.equal(t("essai.regle", { n }), texte);
    });

    test("a rule without its count takes the singular", () => {
      assert.equal(t("essai.regle"), "{n} carte");
      assert.equal(estPluriel(undefined), false);
    });
  });
});

describe("aTraduire and traduire", () => {
  beforeEach(() => choisirLangue("fr"));

  test("a kept text is written in the language current when it is read, its kept parameters too", () => {
    const plat = aTraduire("essai.texte", { nom: "Léa", n_2: 3, jour: aTraduire("essai.seulementFr") });
    const regle = aTraduire("essai.regle", { n: 2 });
    const cas = [
      ["fr", plat, "Léa a 3 tâches le seulement en français"],
      ["en", plat, "Léa has 3 tasks on seulement en français"],
      ["fr", regle, "2 cartes"],
      ["en", regle, "2 cards"],
      ["en", aTraduire("essai.liste"), "one,two"],
      ["en", "un texte déjà écrit", "un texte déjà écrit"],
    ];
    for (const [l, texte, attendu] of cas) {
      choisirLangue(l);
      assert.equal(traduire(/** @type {any} */ (texte)), attendu, `${l} ${JSON.stringify(texte)}`);
    }
  });

  test("the parameters are kept as they were given: a record changed afterwards does not change the text", () => {
    const parametres = { nom: "Léa", n_2: 3, jour: "lundi" };
    const garde = aTraduire("essai.texte", parametres);
    parametres.nom = "Marc";
    assert.equal(traduire(garde), "Léa a 3 tâches le lundi");
    assert.ok(Object.isFrozen(garde) && Object.isFrozen(garde.p));
  });
});

describe("entries of the real dictionaries", () => {
  test("hours and minutes in both languages", () => {
    assert.equal(t("date.heureMinute", { h: "09", m: "05" }), "09 h 05");
    choisirLangue("en");
    assert.equal(t("date.heureMinute", { h: "09", m: "05" }), "09:05");
  });

  test("day names are lists", () => {
    assert.equal(t("date.jours")[1], "mar.");
    choisirLangue("en");
    assert.equal(t("date.jours")[1], "Tue");
  });

  test("the task count rule at 0, 1 and 2", () => {
    assert.deepEqual([0, 1, 2].map((n) => t("tab.nTaches", { n })), ["0 tâche", "1 tâche", "2 tâches"]);
    choisirLangue("en");
    assert.deepEqual([0, 1, 2].map((n) => t("tab.nTaches", { n })), ["0 task", "1 task", "2 tasks"]);
  });
});
