import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { normaliser, termes, rechercher } from "../../interface/noyau/recherche.js";
import { planningEssai } from "../commun/planning.js";

describe("normaliser", () => {
  const cas = [
    ["Éléonore", "eleonore"],
    ["ÉTÉ", "ete"],
    ["Noël à l'Œil", "noel a l'œil"],
    ["e\u0301te\u0301", "ete"],
    ["Straße", "straße"],
    ["", ""],
    [null, ""],
    [undefined, ""],
  ];
  for (const [texte, attendu] of cas) test(JSON.stringify(texte), () => assert.equal(normaliser(texte), attendu));
});

describe("termes", () => {
  const cas = [
    ["  ELEO   mart ", ["eleo", "mart"]],
    ["Été\u00a02026\tOF-118", ["ete", "2026", "of-118"]],
    ["   ", []],
    ["\n\u3000\u2003", []],
    ["", []],
  ];
  for (const [texte, attendu] of cas) test(JSON.stringify(texte), () => assert.deepEqual(termes(texte), attendu));
});

describe("rechercher", () => {
  const { planning: p, projets, taches } = planningEssai({
    nom: "Atelier",
    personnes: { eleonore: { nom: "Éléonore Martin", initiales: "EMA" }, paul: { nom: "Paul Durand" } },
    projets: { banc: { nom: "Banc moteur", code: "BANC" }, ligne: { nom: "Ligne pilote", code: "LGN" } },
    taches: {
      ete: { titre: "Préparer l'Été", projet: "ligne" },
      cablage: { titre: "Câblage", qui: "eleonore" },
      essais: { titre: "Essais", projet: "ligne", qui: "paul", description: "Voir avec\nle fournisseur" },
      achat: { titre: "Commande", projet: "ligne", etiquettes: ["Achat urgent", "client X"] },
    },
  });
  const [responsable, of] = p.champs_projet;
  projets.banc.champs = { [of.id]: "OF-118", [responsable.id]: "Gérard" };

  const cas = [
    { texte: "ete", trouvees: ["ete"], pourquoi: "accents and case ignored" },
    { texte: "ÉTÉ", trouvees: ["ete"], pourquoi: "accents typed" },
    { texte: "ELEO mart", trouvees: ["cablage"], pourquoi: "two words on the person's name" },
    { texte: "eleo xyz", trouvees: [], pourquoi: "every word must match" },
    { texte: "mart ELEO", trouvees: ["cablage"], pourquoi: "in any order" },
    { texte: "ema", trouvees: ["cablage"], pourquoi: "the person's initials" },
    { texte: "of-118", trouvees: ["cablage"], pourquoi: "a project field value" },
    { texte: "gerard cablage", trouvees: ["cablage"], pourquoi: "a field value and the title" },
    { texte: "banc", trouvees: ["cablage"], pourquoi: "the project's code and name" },
    { texte: "lgn", trouvees: ["ete", "essais", "achat"], pourquoi: "the project's code" },
    { texte: "fournisseur", trouvees: ["essais"], pourquoi: "the description" },
    { texte: "urgent", trouvees: ["achat"], pourquoi: "a label" },
    { texte: "achat x", trouvees: ["achat"], pourquoi: "words of two labels" },
    { texte: "avec fournisseur", trouvees: ["essais"], pourquoi: "words on two lines of the description" },
    { texte: "paul essais", trouvees: ["essais"], pourquoi: "person and title" },
    { texte: "paul ete", trouvees: [], pourquoi: "a task without person is not found by a name" },
    { texte: "abl", trouvees: ["cablage"], pourquoi: "inside a word" },
  ];
  for (const { texte, trouvees, pourquoi } of cas) {
    test(`${texte}: ${pourquoi}`, () => {
      assert.deepEqual(rechercher(p, texte), new Set(trouvees.map((nom) => taches[nom].id)));
    });
  }

  test("no term is no search", () => {
    for (const texte of ["", "   ", "\t"]) assert.equal(rechercher(p, texte), null);
  });

  test("found in planning order, the planning left unchanged", () => {
    const avant = JSON.stringify(p);
    assert.deepEqual([...(rechercher(p, "e") ?? [])], p.taches.map((tache) => tache.id));
    assert.equal(JSON.stringify(p), avant);
  });
});
