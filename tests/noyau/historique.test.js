import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { nouvelleTache, nouveauProjet, nouvellePersonne, nouveauChampProjet, placementSemaine } from "../../interface/noyau/modele.js";
import { ecrirePlanning, lirePlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { fixture, tache, verifierAcceptee, verifierRefusee } from "./historique-commun.js";

afterEach(() => choisirLangue("fr"));

/** @param {any} objet @param {Record<string, unknown>} champs */
const avec = (objet, champs) => ({ ...structuredClone(objet), ...champs });

describe("Historique.executer accepts a valid list as one undoable action", () => {
  /** @type {Array<[string, (p: any) => any[]]>} */
  const cas = [
    ["a new task is appended", (p) => {
      const nouvelle = nouvelleTache({ titre: "Nouvelle", projet: p.projets[0].id });
      return [{ collection: "taches", id: nouvelle.id, apres: nouvelle }];
    }],
    ["a project and tasks in it, valid as a whole", (p) => {
      const projet = nouveauProjet({ nom: "Neuf" });
      const a = nouvelleTache({ titre: "A", projet: projet.id });
      const b = nouvelleTache({ titre: "B", projet: projet.id, dependances: [a.id] });
      return [
        { collection: "taches", id: a.id, apres: a },
        { collection: "taches", id: b.id, apres: b },
        { collection: "projets", id: projet.id, apres: projet },
      ];
    }],
    ["a title changed in place", (p) => [{ collection: "taches", id: p.taches[1].id, apres: avec(p.taches[1], { titre: "Essai long" }) }]],
    ["a task in the middle deleted", (p) => [{ collection: "taches", id: p.taches[2].id, apres: null }]],
    ["a person without tasks deleted", (p) => [{ collection: "personnes", id: p.personnes[1].id, apres: null }]],
    ["a project without tasks deleted", (p) => [{ collection: "projets", id: p.projets[1].id, apres: null }]],
    ["a person added", () => {
      const personne = nouvellePersonne({ nom: "Chloé Roux" });
      return [{ collection: "personnes", id: personne.id, apres: personne }];
    }],
    ["a project field moved down", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: p.champs_projet[0], position: 1 }]],
    ["a project field moved up", (p) => [{ collection: "champs_projet", id: p.champs_projet[1].id, apres: p.champs_projet[1], position: 0 }]],
    ["a project field without values deleted", (p) => [{ collection: "champs_projet", id: p.champs_projet[1].id, apres: null }]],
    ["a project field added", () => {
      const champ = nouveauChampProjet({ nom: "Site" });
      return [{ collection: "champs_projet", id: champ.id, apres: champ }];
    }],
    ["the planning renamed", () => [{ collection: "planning", id: "nom", apres: "Équipe banc" }]],
    ["the settings changed", (p) => [{ collection: "planning", id: "reglages", apres: { ...structuredClone(p.reglages), alertes: { seuil_echeance_jours: 0, bloquee_jours: 365 } } }]],
    ["a meeting renamed", (p) => [{ collection: "reunions", id: p.reunions[0].id, apres: avec(p.reunions[0], { nom: "Point" }) }]],
    ["a meeting deleted", (p) => [{ collection: "reunions", id: p.reunions[0].id, apres: null }]],
    ["a task deleted with its dependent's link", (p) => [
      { collection: "taches", id: p.taches[1].id, apres: avec(p.taches[1], { dependances: [] }) },
      { collection: "taches", id: p.taches[0].id, apres: null },
    ]],
    ["a person deleted after her tasks moved to another", (p) => [
      ...p.taches.map((/** @type {any} */ x) => ({ collection: "taches", id: x.id, apres: avec(x, { personne: p.personnes[1].id }) })),
      { collection: "personnes", id: p.personnes[0].id, apres: null },
    ]],
    ["two tasks deleted from the start of the list, first to last", (p) => [
      { collection: "taches", id: p.taches[0].id, apres: null },
      { collection: "taches", id: p.taches[1].id, apres: null },
    ]],
    ["a field moved then the other field deleted", (p) => [
      { collection: "champs_projet", id: p.champs_projet[0].id, apres: p.champs_projet[0], position: 1 },
      { collection: "champs_projet", id: p.champs_projet[1].id, apres: null },
    ]],
    ["the same task changed twice in one list", (p) => [
      { collection: "taches", id: p.taches[2].id, apres: avec(p.taches[2], { titre: "Un" }) },
      { collection: "taches", id: p.taches[2].id, apres: avec(p.taches[2], { titre: "Deux", ordre: 5 }) },
    ]],
  ];
  for (const [nom, changements] of cas) {
    test(nom, () => {
      const p = fixture();
      verifierAcceptee(new Historique(p), "libellé", changements(p));
    });
  }

  test("several creations keep their order at the end of the list", () => {
    const p = fixture();
    const a = nouvelleTache({ titre: "A", projet: p.projets[0].id });
    const b = nouvelleTache({ titre: "B", projet: p.projets[0].id });
    new Historique(p).executer("créer", [{ collection: "taches", id: a.id, apres: a }, { collection: "taches", id: b.id, apres: b }]);
    assert.deepEqual(p.taches.map((/** @type {any} */ x) => x.titre), ["Préparer", "Essai", "Rapport", "A", "B"]);
  });

  test("undo puts a deleted or reordered object back at its former index", () => {
    const p = fixture();
    const h = new Historique(p);
    const titres = () => p.taches.map((/** @type {any} */ x) => x.titre);
    h.executer("supprimer", [{ collection: "taches", id: p.taches[2].id, apres: null }, { collection: "taches", id: p.taches[1].id, apres: avec(p.taches[1], { dependances: [] }) }, { collection: "taches", id: p.taches[0].id, apres: null }]);
    assert.deepEqual(titres(), ["Essai"]);
    h.annuler();
    assert.deepEqual(titres(), ["Préparer", "Essai", "Rapport"]);
    h.retablir();
    assert.deepEqual(titres(), ["Essai"]);

    const [c0, c1] = p.champs_projet.map((/** @type {any} */ c) => c.id);
    h.executer("réordonner", [{ collection: "champs_projet", id: c0, apres: p.champs_projet[0], position: 1 }]);
    assert.deepEqual(p.champs_projet.map((/** @type {any} */ c) => c.id), [c1, c0]);
    h.annuler();
    assert.deepEqual(p.champs_projet.map((/** @type {any} */ c) => c.id), [c0, c1]);
  });

  test("stored states share nothing with the caller's records or the live planning", () => {
    const p = fixture();
    const h = new Historique(p);
    const apres = avec(p.taches[0], { titre: "Préparer le banc" });
    h.executer("titre", [{ collection: "taches", id: apres.id, apres }]);
    apres.titre = "changé par l'appelant";
    apres.etiquettes.push("x");
    assert.equal(p.taches[0].titre, "Préparer le banc");
    p.taches[0].placement.date = "2030-01-01";
    h.annuler();
    h.retablir();
    assert.equal(p.taches[0].placement.date, "2026-03-10");
    assert.deepEqual(p.taches[0].etiquettes, []);

    // The planning's own values are stored apart from the live ones too.
    const reglages = structuredClone(p.reglages);
    reglages.alertes.bloquee_jours = 9;
    h.executer("réglages", [{ collection: "planning", id: "reglages", apres: reglages }]);
    reglages.alertes.bloquee_jours = 30;
    p.reglages.alertes.bloquee_jours = 12;
    h.annuler();
    assert.equal(p.reglages.alertes.bloquee_jours, 5);
    p.reglages.alertes.bloquee_jours = 14;
    h.retablir();
    assert.equal(p.reglages.alertes.bloquee_jours, 9);
    p.reglages.alertes.bloquee_jours = 16;
    h.annuler();
    h.retablir();
    assert.equal(p.reglages.alertes.bloquee_jours, 9);
  });
});

describe("Historique.executer refuses a faulty list and leaves the planning as it was", () => {
  /** @type {Array<[string, (p: any) => any[], string | RegExp]>} */
  const cas = [
    ["an unknown collection", () => [{ collection: "taches2", id: "x", apres: null }], "collection inconnue : taches2"],
    ["a planning value other than name or settings", () => [{ collection: "planning", id: "format", apres: "x" }], "valeur du planning invalide : format"],
    ["a planning value deleted", () => [{ collection: "planning", id: "nom", apres: null }], "valeur du planning invalide : nom"],
    ["a planning value with a position", () => [{ collection: "planning", id: "nom", apres: "N", position: 0 }], "valeur du planning invalide : nom"],
    ["an identifier changed", (p) => [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { id: "t-aaaaaaaaaaaaaaaa" }) }], "l'identifiant d'un objet ne peut pas changer"],
    ["a position on a deletion", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: null, position: 1 }], "position invalide"],
    ["a position for an absent object", (p) => [{ collection: "champs_projet", id: "c-aaaaaaaaaaaaaaaa", apres: { ...p.champs_projet[0], id: "c-aaaaaaaaaaaaaaaa" }, position: 0 }], "position invalide"],
    ["a fractional position", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: p.champs_projet[0], position: 0.5 }], "position invalide"],
    ["a negative position", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: p.champs_projet[0], position: -1 }], "position invalide"],
    ["a position past the end", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: p.champs_projet[0], position: 2 }], "position invalide"],
    ["a fault after two deletions from the start of a list", (p) => [
      { collection: "taches", id: p.taches[0].id, apres: null },
      { collection: "taches", id: p.taches[1].id, apres: null },
      { collection: "taches", id: p.taches[2].id, apres: avec(p.taches[2], { titre: "" }) },
    ], "créer une tâche [2].titre : texte vide"],
    ["a preparation fault after a valid record", (p) => [
      { collection: "taches", id: p.taches[2].id, apres: null },
      { collection: "inconnue", id: "x", apres: null },
    ], "collection inconnue : inconnue"],
    ["a task with an empty title", (p) => [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { titre: "" }) }], "créer une tâche [0].titre : texte vide"],
    ["tasks of a project that is not created", () => {
      const projet = nouveauProjet({ nom: "Neuf" });
      const a = nouvelleTache({ titre: "A", projet: projet.id });
      return [{ collection: "taches", id: a.id, apres: a }];
    }, "créer une tâche [0].projet : projet inexistant"],
    ["the path names the faulty record's position", (p) => [
      { collection: "taches", id: p.taches[2].id, apres: null },
      { collection: "personnes", id: p.personnes[1].id, apres: avec(p.personnes[1], { couleur: "rouge" }) },
    ], "créer une tâche [1].couleur : couleur #rrggbb attendue"],
    ["a project value for an unknown field", (p) => [{ collection: "projets", id: p.projets[1].id, apres: avec(p.projets[1], { champs: { "c-aaaaaaaaaaaaaaaa": "x" } }) }], "créer une tâche [0].champs : champ de projet inconnu « c-aaaaaaaaaaaaaaaa »"],
    ["two fields at the start of the row", (p) => p.champs_projet.map((/** @type {any} */ c) => ({ collection: "champs_projet", id: c.id, apres: avec(c, { entete: true }) })), "créer une tâche [0] : un seul champ peut être affiché en tête de ligne"],
    ["a meeting with a bad time", (p) => [{ collection: "reunions", id: p.reunions[0].id, apres: avec(p.reunions[0], { heure: "25:00" }) }], "créer une tâche [0].heure : heure HH:MM attendue"],
    ["an invalid planning name", () => [{ collection: "planning", id: "nom", apres: " x" }], "créer une tâche [0] : espaces au début ou à la fin"],
    ["invalid settings", (p) => [{ collection: "planning", id: "reglages", apres: { ...structuredClone(p.reglages), premier_jour_semaine: 8 } }], /^créer une tâche \[0\]\.premier_jour_semaine : valeur hors bornes/],
    ["a new first weekday that breaks a week placement", (p) => [{ collection: "planning", id: "reglages", apres: { ...structuredClone(p.reglages), premier_jour_semaine: 2 } }], "taches[1].placement.debut : ce n'est pas le premier jour d'une semaine"],
    ["a person who still has a task", (p) => [{ collection: "personnes", id: p.personnes[0].id, apres: null }], "suppression impossible : la tâche « Préparer » y fait référence"],
    ["a project that still has a task", (p) => [{ collection: "projets", id: p.projets[0].id, apres: null }], "suppression impossible : la tâche « Préparer » y fait référence"],
    ["a field for which a project has a value", (p) => [{ collection: "champs_projet", id: p.champs_projet[0].id, apres: null }], "suppression impossible : le projet « Banc moteur » a une valeur pour ce champ"],
    ["a task another depends on", (p) => [{ collection: "taches", id: p.taches[0].id, apres: null }], "suppression impossible : la tâche « Essai » en dépend"],
    ["a dependency on a missing task", (p) => [{ collection: "taches", id: p.taches[2].id, apres: avec(p.taches[2], { dependances: ["t-aaaaaaaaaaaaaaaa"] }) }], "créer une tâche [0].dependances[0] : tâche inexistante"],
    ["A on B while B depends on A", (p) => [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { dependances: [p.taches[1].id] }) }], "dépendances en boucle : « Préparer » → « Essai »"],
    ["a loop of three closed by two records", (p) => [
      { collection: "taches", id: p.taches[2].id, apres: avec(p.taches[2], { dependances: [p.taches[1].id] }) },
      { collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { dependances: [p.taches[2].id] }) },
    ], "dépendances en boucle : « Préparer » → « Rapport » → « Essai »"],
  ];
  for (const [nom, changements, message] of cas) {
    test(nom, () => {
      const p = fixture();
      const h = new Historique(p);
      let appels = 0;
      h.surChangement = () => appels++;
      verifierRefusee(h, "créer une tâche", changements(p), message);
      assert.equal(appels, 0);
    });
  }

  test("a refusal after a deletion, a reorder and a change restores every list; changed records are checked before deletions", () => {
    const p = fixture();
    const h = new Historique(p);
    verifierRefusee(h, "mélange", [
      { collection: "taches", id: p.taches[2].id, apres: null },
      { collection: "champs_projet", id: p.champs_projet[1].id, apres: p.champs_projet[1], position: 0 },
      { collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { titre: "Nouveau titre" }) },
      { collection: "personnes", id: p.personnes[0].id, apres: null },
    ], "mélange [2].personne : personne inexistante");
  });

  test("localised refusals follow the interface language", () => {
    choisirLangue("en");
    const p = fixture();
    const h = new Historique(p);
    verifierRefusee(h, "delete", [{ collection: "personnes", id: p.personnes[0].id, apres: null }], "cannot delete: task “Préparer” refers to it");
    verifierRefusee(h, "edit", [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { titre: "" }) }], "edit [0].titre: empty text");
    verifierRefusee(h, "link", [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { dependances: [p.taches[1].id] }) }], "circular dependencies: « Préparer » → « Essai »");
  });
});

describe("Historique.executer treats a list that changes nothing as a no-op", () => {
  /** @type {Array<[string, (p: any) => any[]]>} */
  const cas = [
    ["an empty list", () => []],
    ["a title set to the title it has", (p) => [{ collection: "taches", id: p.taches[0].id, apres: structuredClone(p.taches[0]) }]],
    ["the deletion of an object that does not exist", () => [{ collection: "taches", id: "t-aaaaaaaaaaaaaaaa", apres: null }]],
    ["a project field moved to its own index", (p) => [{ collection: "champs_projet", id: p.champs_projet[1].id, apres: p.champs_projet[1], position: 1 }]],
    ["the planning's own name", (p) => [{ collection: "planning", id: "nom", apres: p.nom }]],
  ];
  for (const [nom, changements] of cas) {
    test(`${nom}: false, nothing recorded or notified, the redo kept`, () => {
      const p = fixture();
      const evenements = [];
      const h = new Historique(p, { surChangement: (e) => evenements.push(e) });
      h.executer("titre", [{ collection: "taches", id: p.taches[0].id, apres: avec(p.taches[0], { titre: "Autre" }) }]);
      h.annuler();
      const texte = ecrirePlanning(p);
      assert.equal(h.executer("rien", changements(p)), false);
      assert.equal(ecrirePlanning(p), texte);
      assert.equal(evenements.length, 2);
      assert.equal(h.peutAnnuler, false);
      assert.equal(h.peutRetablir, true);
      assert.equal(h.retablir(), "titre");
    });
  }

  test("a field reordered to the same state but with another key order is a change", () => {
    const p = fixture();
    const h = new Historique(p);
    const { id, nom, visible, entete } = p.champs_projet[0];
    assert.equal(h.executer("ordre", [{ collection: "champs_projet", id, apres: { nom, id, visible, entete } }]), true);
  });
});

describe("Historique keeps the actions for undo and redo", () => {
  /** @param {any} p @param {number} i */
  const renommer = (p, i) => [{ collection: "planning", id: "nom", apres: `Nom ${i}` }];

  test("after 201 actions, 200 can be undone and the first one is gone", () => {
    const p = fixture();
    const h = new Historique(p);
    const textes = [ecrirePlanning(p)];
    for (let i = 1; i <= 201; i++) {
      h.executer(`action ${i}`, renommer(p, i));
      textes.push(ecrirePlanning(p));
    }
    let annulees = 0;
    while (h.annuler() !== null) annulees++;
    assert.equal(annulees, 200);
    assert.equal(ecrirePlanning(p), textes[1]);
    assert.equal(h.dernierLibelle, null);
  });

  test("a smaller limit given by the owner is kept", () => {
    const p = fixture();
    const h = new Historique(p, { limite: 3 });
    for (let i = 1; i <= 5; i++) h.executer(`action ${i}`, renommer(p, i));
    assert.deepEqual(h.passe.map((a) => a.libelle), ["action 3", "action 4", "action 5"]);
  });

  test("an invalid limit is refused", () => {
    for (const limite of [0, -1, 1.5, NaN]) assert.throws(() => new Historique(fixture(), { limite }), RangeError);
  });

  test("undo and redo report and notify their label; nothing to do gives null without notice", () => {
    const p = fixture();
    /** @type {any[]} */
    const evenements = [];
    const h = new Historique(p, { surChangement: (e) => evenements.push(e) });
    assert.equal(h.annuler(), null);
    assert.equal(h.retablir(), null);
    assert.equal(h.dernierLibelle, null);
    h.executer("un", renommer(p, 1));
    h.executer("deux", renommer(p, 2));
    assert.equal(h.dernierLibelle, "deux");
    assert.equal(h.annuler(), "deux");
    assert.equal(h.dernierLibelle, "un");
    assert.equal(h.retablir(), "deux");
    assert.equal(h.retablir(), null);
    assert.deepEqual(evenements, [
      { type: "executer", libelle: "un" },
      { type: "executer", libelle: "deux" },
      { type: "annuler", libelle: "deux" },
      { type: "retablir", libelle: "deux" },
    ]);
  });

  test("a new action after an undo empties the redo list", () => {
    const p = fixture();
    const h = new Historique(p);
    h.executer("un", renommer(p, 1));
    h.executer("deux", renommer(p, 2));
    h.annuler();
    assert.equal(h.peutRetablir, true);
    h.executer("trois", renommer(p, 3));
    assert.equal(h.peutRetablir, false);
    assert.equal(h.retablir(), null);
    assert.equal(p.nom, "Nom 3");
  });
});

describe("Historique keeps the field order of records read from a file", () => {
  // The file lists the task's fields in reverse order and the settings with
  // `alertes` first; the history must write them back in that order.
  function planningLu() {
    const p = fixture();
    p.taches = p.taches.map((/** @type {any} */ x) => Object.fromEntries(Object.entries(x).reverse()));
    const { premier_jour_semaine, equipe, alertes } = p.reglages;
    p.reglages = { alertes, equipe, premier_jour_semaine };
    const lecture = lirePlanning(ecrirePlanning(p));
    assert.equal(lecture.ok, true, lecture.erreur);
    return lecture.planning;
  }

  test("a changed value stays where it was, and undo and refusals keep the order", () => {
    const p = planningLu();
    const h = new Historique(p);
    const ordre = Object.keys(p.taches[0]);
    const apres = structuredClone(p.taches[0]);
    apres.titre = "Préparer le banc";
    verifierAcceptee(h, "titre", [{ collection: "taches", id: apres.id, apres }]);
    assert.deepEqual(Object.keys(p.taches[0]), ordre);
    const reglages = structuredClone(p.reglages);
    reglages.alertes.bloquee_jours = 9;
    verifierAcceptee(h, "réglages", [{ collection: "planning", id: "reglages", apres: reglages }]);
    assert.deepEqual(Object.keys(p.reglages), ["alertes", "equipe", "premier_jour_semaine"]);
    const faux = structuredClone(p.taches[0]);
    faux.duree_h = 0.3;
    verifierRefusee(h, "durée", [{ collection: "taches", id: faux.id, apres: faux }], "durée [0].duree_h : valeur par pas de 0,5");
    assert.deepEqual(Object.keys(p.taches[0]), ordre);
  });

  test("a week placement moved with the first weekday in one list is accepted", () => {
    const p = planningLu();
    const h = new Historique(p);
    const essai = tache(p, "Essai");
    const reglages = structuredClone(p.reglages);
    reglages.premier_jour_semaine = 2;
    verifierAcceptee(h, "semaine", [
      { collection: "planning", id: "reglages", apres: reglages },
      { collection: "taches", id: essai.id, apres: { ...structuredClone(essai), placement: placementSemaine("2026-03-10") } },
    ]);
  });
});

describe("Historique: the version of the planning's state", () => {
  test("every change, undo, redo and change taken in gives a version never seen; a new history too", async () => {
    const { renommerPlanning } = await import("../../interface/noyau/historique.js");
    const p = fixture();
    const h = new Historique(p);
    const vues = [h.version];
    /** @type {[string, () => unknown][]} */
    const pas = [
      ["executer", () => h.executer("Renommer", renommerPlanning("Autre"))],
      ["annuler", () => h.annuler()],
      ["retablir", () => h.retablir()],
      ["integrer", () => h.integrer("Venu d'ailleurs", renommerPlanning("Leur nom"))],
    ];
    for (const [nom, agir] of pas) {
      agir();
      assert.ok(!vues.includes(h.version), nom);
      vues.push(h.version);
    }
    assert.ok(!vues.includes(new Historique(p).version), "a new history of the same planning");
  });
});
