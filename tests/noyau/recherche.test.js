import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { normaliser, termes, rechercher } from "../../interface/noyau/recherche.js";
import { planningVide, nouvellePersonne, nouveauProjet, nouvelleTache } from "../../interface/noyau/modele.js";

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
  const p = planningVide("Atelier");
  const [responsable, of] = p.champs_projet;
  const eleonore = nouvellePersonne({ nom: "Éléonore Martin", initiales: "EMA" });
  const paul = nouvellePersonne({ nom: "Paul Durand" });
  const banc = { ...nouveauProjet({ nom: "Banc moteur", code: "BANC" }), champs: { [of.id]: "OF-118", [responsable.id]: "Gérard" } };
  const ligne = nouveauProjet({ nom: "Ligne pilote", code: "LGN" });
  p.personnes.push(eleonore, paul);
  p.projets.push(banc, ligne);
  const taches = {
    ete: nouvelleTache({ titre: "Préparer l'Été", projet: ligne.id }),
    cablage: nouvelleTache({ titre: "Câblage", projet: banc.id, personne: eleonore.id }),
    essais: nouvelleTache({ titre: "Essais", projet: ligne.id, personne: paul.id, description: "Voir avec\nle fournisseur" }),
    achat: nouvelleTache({ titre: "Commande", projet: ligne.id, etiquettes: ["Achat urgent", "client X"] }),
  };
  p.taches.push(...Object.values(taches));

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
      assert.deepEqual(rechercher(p, texte), new Set(trouvees.map((nom) => taches[/** @type {keyof typeof taches} */ (nom)].id)));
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
