import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningVide, nouvellePersonne, nouveauProjet, nouvelleTache, placementSemaine } from "../../interface/noyau/modele.js";
import {
  lirePlanning,
  validerPlanning,
  ecrirePlanning,
  validerTache,
  validerPersonne,
  ErreurValidation,
} from "../../interface/noyau/validation.js";
import { genererPlanning } from "../../outils/generateur.js";
import { planningEssai } from "../commun/planning.js";

afterEach(() => choisirLangue("fr"));

// A small planning: one person, one project, two tasks placed in the week of
// Monday 2026-03-09, one meeting whose summary mirrors the first task.
function fixture() {
  const { planning: p, projets, taches } = planningEssai({
    nom: "Équipe essais",
    personnes: { alice: { nom: "Alice Martin" } },
    projets: { banc: { nom: "Banc moteur" } },
    taches: {
      preparer: { titre: "Préparer le banc", qui: "alice", jour: "2026-03-10" },
      essai: { titre: "Essai", qui: "alice", semaine: "2026-03-09", deps: ["preparer"] },
    },
  });
  projets.banc.champs = { [p.champs_projet[0].id]: "Alice" };
  const a = taches.preparer;
  p.reunions = [
    {
      id: "r-0123456789abcdef",
      nom: "Point du lundi",
      date: "2026-03-09",
      heure: "09:30",
      taches: [{ id: a.id, titre: a.titre, projet: a.projet, personne: a.personne, placement: a.placement, statut: a.statut, duree_h: a.duree_h, echeance: a.echeance }],
    },
  ];
  return p;
}

/** @param {any} p @param {string} [langue] */
function erreurDe(p, langue = "fr") {
  choisirLangue(langue);
  const r = typeof p === "string" ? lirePlanning(p) : validerPlanning(p);
  assert.equal(r.ok, false, "planning accepted");
  return r.erreur;
}

describe("validerPlanning", () => {
  test("accepts the fixture and returns the same value", () => {
    const p = fixture();
    const r = validerPlanning(p);
    assert.equal(r.ok, true, r.erreur);
    assert.equal(r.planning, p);
  });

  /** @type {Array<[string, (p: any) => any, string, string?]>} name, change, French message, English message */
  const cas = [
    ["a list", () => [], "fichier : objet attendu"],
    ["null", () => null, "fichier : objet attendu"],
    ["an empty object", () => ({}), "format : ce n'est pas un fichier Tessel'"],
    ["a newer version", (p) => ({ ...p, version: 4 }), "version : fichier créé par une version plus récente de Tessel' (format 4)"],
    ["a version given as text", (p) => ({ ...p, version: "3" }), "version : version de format inconnue"],
    ["an unknown field before a missing one", (p) => { const { nom, ...reste } = p; return { ...reste, autre: 1 }; }, "fichier : champ inconnu « autre »"],
    ["a missing field", (p) => { const { reunions, ...reste } = p; return reste; }, "fichier : champ manquant « reunions »"],
    ["a \"__proto__\" field", (p) => JSON.parse(JSON.stringify(p).replace('"nom"', '"__proto__":{},"nom"')), "fichier : champ inconnu « __proto__ »"],
    ["a last field inherited from a prototype", (p) => { const { dependances, ...reste } = p.taches[0]; p.taches[0] = Object.assign(Object.create({ dependances }), reste); return p; },
      "taches[0] : champ manquant « dependances »"],
    ["a field inherited from a prototype", (p) => { const { titre, ...reste } = p.taches[0]; p.taches[0] = Object.assign(Object.create({ titre }), reste); return p; },
      "taches[0] : champ manquant « titre »"],
    ["a field named like an Object method", (p) => { p.taches[0].constructor = 1; return p; }, "taches[0] : champ inconnu « constructor »"],
    ["hours off the step", (p) => { p.reglages.equipe.heures_par_jour = 7.755; return p; },
      "reglages.equipe.heures_par_jour : valeur par pas de 0,01", "reglages.equipe.heures_par_jour: value in steps of 0.01"],
    ["hours out of range", (p) => { p.reglages.equipe.heures_par_jour = 30; return p; },
      "reglages.equipe.heures_par_jour : valeur hors bornes (30, entre 0.25 et 24)", "reglages.equipe.heures_par_jour: value out of range (30, between 0.25 and 24)"],
    ["a huge number written without exponent", (p) => { p.reglages.equipe.heures_par_jour = 1e21; return p; },
      "reglages.equipe.heures_par_jour : valeur hors bornes (1000000000000000000000, entre 0.25 et 24)"],
    ["a working day twice", (p) => { p.reglages.equipe.jours_travailles = [1, 2, 2]; return p; }, "reglages.equipe.jours_travailles : jour en double"],
    ["a working day out of range", (p) => { p.reglages.equipe.jours_travailles = [1, 8]; return p; }, "reglages.equipe.jours_travailles[1] : valeur hors bornes (8, entre 1 et 7)"],
    ["an unknown holiday calendar", (p) => { p.reglages.equipe.feries = "IT"; return p; },
      'reglages.equipe.feries : valeur inattendue ("IT" ; possibles : FR, BE, CH, LU, DE)', 'reglages.equipe.feries: unexpected value ("IT"; allowed: FR, BE, CH, LU, DE)'],
    ["a title with a trailing space", (p) => { p.taches[0].titre = "Réunion "; return p; }, "taches[0].titre : espaces au début ou à la fin"],
    ["a title with a no-break space first", (p) => { p.taches[0].titre = "\u00a0Réunion"; return p; }, "taches[0].titre : espaces au début ou à la fin"],
    ["a line feed in a title", (p) => { p.taches[0].titre = "a\nb"; return p; }, "taches[0].titre : retour à la ligne ou tabulation interdit"],
    ["a carriage return in a description", (p) => { p.taches[0].description = "a\r\nb"; return p; }, "taches[0].description : caractère de contrôle ou invisible interdit"],
    ["a writing-direction character", (p) => { p.projets[0].nom = "Banc\u202emoteur"; return p; }, "projets[0].nom : caractère de contrôle ou invisible interdit"],
    ["41 decomposed é counted before NFC", (p) => { p.personnes[0].nom = "e\u0301".repeat(41); return p; }, "personnes[0].nom : texte trop long (82 caractères, 80 au maximum)"],
    ["40 decomposed é", (p) => { p.personnes[0].nom = "e\u0301".repeat(40); return p; }, "personnes[0].nom : texte non normalisé (Unicode NFC attendu)"],
    ["a letter with a single-character decomposition", (p) => { p.personnes[0].nom = "\u212bsa"; return p; }, "personnes[0].nom : texte non normalisé (Unicode NFC attendu)"],
    ["101 characters beyond the basic plane", (p) => { p.nom = "😀".repeat(101); return p; }, "nom : texte trop long (101 caractères, 100 au maximum)"],
    ["a line separator at the end of a name", (p) => { p.nom = "Atelier\u2028"; return p; }, "nom : espaces au début ou à la fin"],
    ["an empty name", (p) => { p.nom = ""; return p; }, "nom : texte vide"],
    ["a week placement on a Tuesday", (p) => { p.taches[1].placement = placementSemaine("2026-03-10"); return p; },
      "taches[1].placement.debut : ce n'est pas le premier jour d'une semaine"],
    ["a placement without type", (p) => { p.taches[0].placement = { date: "2026-03-10" }; return p; },
      "taches[0].placement.type : valeur inattendue (undefined ; possibles : jour, semaine)"],
    ["a placement without person", (p) => { p.taches[0].personne = null; return p; }, "taches[0].placement : une tâche placée doit être affectée à une personne"],
    ["a task of a missing project", (p) => { p.taches[0].projet = "j-zzzzzzzzzzzzzzzz"; return p; }, "taches[0].projet : projet inexistant"],
    ["a dependency on itself", (p) => { p.taches[1].dependances = [p.taches[1].id]; return p; }, "taches[1].dependances[0] : une tâche ne peut pas dépendre d'elle-même"],
    ["a dependency listed twice", (p) => { p.taches[1].dependances = [p.taches[0].id, p.taches[0].id]; return p; }, "taches[1].dependances[1] : dépendance en double"],
    ["a loop of two tasks", (p) => { p.taches[0].dependances = [p.taches[1].id]; return p; },
      "taches : dépendances en boucle (une tâche dépend, directement ou non, d'elle-même)"],
    ["a duplicate identifier before other faults", (p) => { p.taches[1].id = p.taches[0].id; p.taches[1].titre = ""; return p; }, "taches[1].id : identifiant en double"],
    ["null among the tasks", (p) => { p.taches = [null, p.taches[0]]; return p; }, "taches[0] : objet attendu"],
    ["two tasks with the same identifier that is no text", (p) => { p.taches[0].id = 7; p.taches[1].id = 7; return p; }, "taches[1].id : identifiant en double"],
    ["a duplicate identifier after a task without one", (p) => { p.taches.push({ ...p.taches[1] }); delete p.taches[0].id; return p; }, "taches[2].id : identifiant en double"],
    ["a status out of the list", (p) => { p.taches[0].statut = "finie"; return p; },
      'taches[0].statut : valeur inattendue ("finie" ; possibles : a_faire, en_cours, bloque, fait)'],
    ["a label twice", (p) => { p.taches[0].etiquettes = ["essai", "essai"]; return p; }, "taches[0].etiquettes[1] : étiquette en double"],
    ["a value of an unknown project field", (p) => { p.projets[0].champs = { "c-zzzzzzzzzzzzzzzz": "x" }; return p; },
      "projets[0].champs : champ de projet inconnu « c-zzzzzzzzzzzzzzzz »"],
    ["a bad project code", (p) => { p.projets[0].code = "banc"; return p; }, "projets[0].code : code de 1 à 6 lettres majuscules ou chiffres attendu"],
    ["two fields at the head of the row", (p) => { for (const c of p.champs_projet) c.entete = true; return p; }, "champs_projet : un seul champ peut être affiché en tête de ligne"],
    ["an absence ending before it starts", (p) => { p.personnes[0].absences = [{ debut: "2026-03-10", fin: "2026-03-09", demi_journee: null, motif: null }]; return p; },
      "personnes[0].absences[0] : la fin est avant le début"],
    ["a half day over two days", (p) => { p.personnes[0].absences = [{ debut: "2026-03-09", fin: "2026-03-10", demi_journee: "matin", motif: null }]; return p; },
      "personnes[0].absences[0] : une demi-journée ne porte que sur un seul jour"],
    ["a date that does not exist", (p) => { p.taches[0].echeance = "2026-02-30"; return p; }, "taches[0].echeance : date AAAA-MM-JJ attendue (entre 2000 et 2100)"],
    ["a bad meeting time", (p) => { p.reunions[0].heure = "24:00"; return p; }, "reunions[0].heure : heure HH:MM attendue"],
    ["a summary duration off its step", (p) => { p.reunions[0].taches[0].duree_h = 0.3; return p; }, "reunions[0].taches[0].duree_h : valeur par pas de 0,5"],
    ["a duplicate summary in a meeting", (p) => { p.reunions[0].taches.push({ ...p.reunions[0].taches[0] }); return p; }, "reunions[0].taches[1].id : identifiant en double"],
    ["a demonstration on a Tuesday", (p) => ({ ...p, demonstration: "2026-03-10" }),
      "demonstration : la date de référence d'une démonstration doit être un lundi"],
    ["a person identifier of the wrong type", (p) => { p.personnes[0].id = "j-0123456789abcdef"; return p; }, "personnes[0].id : identifiant de personne invalide"],
  ];
  for (const [nom, changer, francais, anglais] of cas) {
    test(`refuses ${nom}`, () => {
      assert.equal(erreurDe(changer(fixture())), francais);
      if (anglais) assert.equal(erreurDe(changer(fixture()), "en"), anglais);
    });
  }

  /** @type {Array<[string, (p: any) => void]>} */
  const acceptes = [
    ["a trailing space in a description", (p) => { p.taches[0].description = "Réunion \n\t"; }],
    ["a week placement on a Tuesday in a meeting summary", (p) => { p.reunions[0].taches[0].placement = placementSemaine("2026-03-10"); }],
    ["a summary naming a deleted project and person", (p) => { p.reunions[0].taches[0].projet = "j-zzzzzzzzzzzzzzzz"; p.reunions[0].taches[0].personne = "p-zzzzzzzzzzzzzzzz"; }],
    ["hours within 1e-9 of a step", (p) => { p.reglages.equipe.heures_par_jour = 0.1 + 0.2; }],
    ["an empty list of working days", (p) => { p.reglages.equipe.jours_travailles = []; }],
    ["100 characters beyond the basic plane in a name", (p) => { p.nom = "😀".repeat(100); }],
    ["a demonstration on a Monday", (p) => { p.demonstration = "2026-03-09"; }],
    ["a dependency on a task listed after it", (p) => { p.taches.reverse(); }],
    ["a week starting on Sunday when weeks do", (p) => { p.reglages.premier_jour_semaine = 7; p.taches[1].placement = placementSemaine("2026-03-08"); }],
  ];
  for (const [nom, changer] of acceptes) {
    test(`accepts ${nom}`, () => {
      const p = fixture();
      changer(p);
      const r = validerPlanning(p);
      assert.equal(r.ok, true, r.erreur);
    });
  }

  test("never raises, whatever JSON value it is given", () => {
    let profond = [];
    for (let i = 0; i < 100000; i++) profond = [profond];
    for (const v of [undefined, 0, "tessel", true, [], profond, { format: "tessel", version: 3, nom: profond, reglages: profond }]) {
      const r = validerPlanning(v);
      assert.equal(r.ok, false);
      assert.equal(typeof r.erreur, "string");
    }
  });
});

describe("lirePlanning", () => {
  const texteValide = () => ecrirePlanning(fixture());

  test("reports the path of a validation fault", () => {
    const texte = texteValide().replace('"heure": "09:30"', '"heure": "9:30"');
    assert.deepEqual(lirePlanning(texte), { ok: false, erreur: "reunions[0].heure : heure HH:MM attendue", chemin: "reunions[0].heure" });
  });

  /** @type {Array<[string, () => unknown, string]>} */
  const refus = [
    ["a value that is not text", () => 42, "fichier : contenu texte attendu"],
    ["a byte-order mark", () => "\ufeff" + texteValide(), "fichier : contenu illisible (JSON invalide ou tronqué)"],
    ["a form feed before the value", () => "\f" + texteValide(), "fichier : contenu illisible (JSON invalide ou tronqué)"],
    ["a second value after the first", () => texteValide() + "{}", "fichier : contenu illisible (JSON invalide ou tronqué)"],
    ["a truncated text", () => texteValide().slice(0, 200), "fichier : contenu illisible (JSON invalide ou tronqué)"],
    ["the text of a list", () => "[]", "fichier : objet attendu"],
    ["the text of an empty object", () => "{}", "format : ce n'est pas un fichier Tessel'"],
  ];
  for (const [nom, contenu, erreur] of refus) {
    test(`refuses ${nom}`, () => assert.equal(lirePlanning(contenu()).erreur, erreur));
  }

  test("accepts white space around the value", () => {
    assert.equal(lirePlanning(" \t\r\n" + texteValide() + "\r\n").ok, true);
  });

  test("decodes a text of exactly the size limit, refuses one unit more", () => {
    const texte = texteValide();
    const juste = texte + " ".repeat(20 * 1024 * 1024 - texte.length);
    assert.equal(lirePlanning(juste).ok, true);
    assert.deepEqual(lirePlanning(juste + " "), { ok: false, erreur: "fichier : trop volumineux (plus de 20 Mo)" });
  });

  test("a field given twice keeps its first position and its last value", () => {
    const r = lirePlanning(texteValide().replace(/\n}\n$/, ',\n  "nom": "Dernier"\n}\n'));
    assert.equal(r.ok, true, r.erreur);
    assert.deepEqual(Object.keys(r.planning).slice(0, 4), ["format", "version", "nom", "reglages"]);
    assert.equal(r.planning.nom, "Dernier");
  });

  test("reports the first unknown field in the order of the file, integer-like keys included", () => {
    for (const [ajout, cle] of [['"zz": 1, "7": 2', "zz"], ['"7": 2, "zz": 1', "7"], ['"\\u0037": 2, "zz": 1', "7"]]) {
      const texte = texteValide().replace('"version": 3,', `"version": 3, ${ajout},`);
      assert.equal(lirePlanning(texte).erreur, `fichier : champ inconnu « ${cle} »`);
    }
  });

  test("a \"__proto__\" field is data, never a prototype", () => {
    const texte = texteValide().replace('"titre":', '"__proto__": { "statut": "fait" }, "titre":');
    assert.equal(lirePlanning(texte).erreur, "taches[0] : champ inconnu « __proto__ »");
    assert.equal(Object.prototype.hasOwnProperty.call(Object.prototype, "statut"), false);
  });
});

describe("ecrirePlanning", () => {
  test("writes a new empty planning in 43 lines that read back to the same text", () => {
    const texte = ecrirePlanning(planningVide());
    const lignes = texte.split("\n");
    assert.equal(lignes.pop(), "", "the text ends with a line feed");
    assert.equal(lignes.length, 43);
    assert.equal(lignes[0], "{");
    assert.equal(lignes[1], '  "format": "tessel",');
    assert.equal(lignes.at(-1), "}");
    const debut = lignes.indexOf('      "jours_travailles": [');
    assert.deepEqual(lignes.slice(debut + 1, debut + 7), ["        1,", "        2,", "        3,", "        4,", "        5", "      ],"]);
    assert.equal(texte.includes("\r"), false);
    const r = lirePlanning(texte);
    assert.equal(r.ok, true, r.erreur);
    assert.equal(ecrirePlanning(r.planning), texte);
  });

  test("writes texts with the escapes of the file and the rest as is", () => {
    const texte = ecrirePlanning({ a: 'q"b\\s/\u007f\u2028é\ud800', b: "\b\f\n\r\t\u0001", c: [], d: {} });
    assert.equal(texte, '{\n  "a": "q\\"b\\\\s/\u007f\u2028é\\ud800",\n  "b": "\\b\\f\\n\\r\\t\\u0001",\n  "c": [],\n  "d": {}\n}\n');
  });

  test("writes numbers in their shortest form without exponent", () => {
    /** @type {Array<[number, string]>} */
    const nombres = [[7, "7"], [7.75, "7.75"], [0.5, "0.5"], [1000000, "1000000"], [1e-10, "0.0000000001"], [-2.5e-7, "-0.00000025"], [1.5e21, "1500000000000000000000"], [1.2345e-7, "0.00000012345"]];
    for (const [n, ecrit] of nombres) {
      assert.equal(ecrirePlanning({ n, l: [n] }), `{\n  "n": ${ecrit},\n  "l": [\n    ${ecrit}\n  ]\n}\n`);
      assert.equal(Number(ecrit), n);
    }
  });

  test("a tiny valid duration survives a round trip", () => {
    const p = fixture();
    p.taches[0].duree_h = 1e-10;
    const texte = ecrirePlanning(p);
    assert.match(texte, /"duree_h": 0\.0000000001,/);
    assert.equal(ecrirePlanning(lirePlanning(texte).planning), texte);
  });

  test("writes back fields in the order of the file", () => {
    const p = fixture();
    const { format, version, ...reste } = p;
    const inverse = (/** @type {object} */ o) => Object.fromEntries(Object.entries(o).reverse());
    const texte = JSON.stringify({ version, format, ...reste, taches: p.taches.map(inverse) }, null, 2) + "\n";
    assert.match(texte, /^\{\n  "version": 3,\n  "format": "tessel",\n/);
    const r = lirePlanning(texte);
    assert.equal(r.ok, true, r.erreur);
    assert.deepEqual(Object.keys(r.planning.taches[0]).slice(0, 2), ["dependances", "placement"]);
    assert.equal(ecrirePlanning(r.planning), texte);
  });

  test("round trip of generated plannings of several sizes", () => {
    for (const [graine, personnes, projets, taches, reunions] of [[1, 0, 0, 0, 0], [2, 3, 2, 40, 1], [3, 50, 200, 3000, 2]]) {
      const p = genererPlanning({ graine, personnes, projets, taches, reunions, jour: "2026-03-11" });
      const texte = ecrirePlanning(p);
      const r = lirePlanning(texte);
      assert.equal(r.ok, true, `graine ${graine}: ${r.erreur}`);
      assert.equal(ecrirePlanning(r.planning), texte);
    }
  });
});

describe("record validators", () => {
  test("raise an ErreurValidation under the caller's path", () => {
    const p = fixture();
    const tache = { ...p.taches[0], titre: "" };
    assert.throws(() => validerTache(p, tache, "créer une tâche [0]"), (e) => {
      assert.ok(e instanceof ErreurValidation);
      assert.equal(e.name, "ErreurValidation");
      assert.equal(e.chemin, "créer une tâche [0].titre");
      assert.equal(e.message, "créer une tâche [0].titre : texte vide");
      return true;
    });
  });

  test("check a task's references against the planning as it is", () => {
    const p = fixture();
    const orpheline = { ...p.taches[1], dependances: ["t-zzzzzzzzzzzzzzzz"] };
    assert.throws(() => validerTache(p, orpheline), { message: "tache.dependances[0] : tâche inexistante" });
    assert.doesNotThrow(() => validerTache(p, p.taches[1]));
  });

  test("follow lists changed in place between calls", () => {
    const p = fixture();
    const [a, b] = p.taches;
    assert.doesNotThrow(() => validerTache(p, b));
    // The task depended on is replaced, at the same place, by another one.
    p.taches[0] = nouvelleTache({ titre: "Autre", projet: a.projet });
    assert.throws(() => validerTache(p, b), { message: "tache.dependances[0] : tâche inexistante" });
    p.taches = [];
    p.taches.push(b, a);
    assert.doesNotThrow(() => validerTache(p, b));
    p.projets.splice(0, 1, nouveauProjet({ nom: "Autre" }));
    assert.throws(() => validerTache(p, b), { message: "tache.projet : projet inexistant" });
  });

  test("default to the record's own path", () => {
    assert.throws(() => validerPersonne({ ...nouvellePersonne({ nom: "Zoé" }), couleur: "#12345" }), { message: "personne.couleur : couleur #rrggbb attendue" });
  });
});
