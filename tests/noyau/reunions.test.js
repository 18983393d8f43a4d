import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import {
  CLES_CATEGORIES,
  nomReunionPropose,
  resumeTache,
  nouvelleReunion,
  reunionsRecentes,
  derniereReunion,
  reunionDeReference,
  rappelReunion,
  cloture,
  suppressionReunion,
  ecartOuvre,
  categories,
  changementsDepuis,
  texteEcart,
  reperes,
  planningDeReunion,
} from "../../interface/noyau/reunions.js";
import { planningVide, nouvelleTache, placementJour, placementSemaine } from "../../interface/noyau/modele.js";
import { validerPlanning, validerReunion, ecrirePlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { ajouterJours } from "../../interface/noyau/calendrier.js";
import { choisirLangue, traduire } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";

afterEach(() => choisirLangue("fr"));

// 2026-03-02 is a Monday; the first days of March 2026 hold no French holiday.
const LUNDI = "2026-03-02";

/**
 * A planning with two people (alice, bruno), two projects (banc, the first,
 * and ligne) and the tasks described for the shared builder; the
 * identifiers of the people and projects beside it.
 * @param {Record<string, any>} [taches]
 */
function fixture(taches = {}) {
  const { planning: p, personnes, projets } = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc moteur" }, ligne: { nom: "Ligne pilote" } },
    taches,
  });
  return { p, alice: personnes.alice.id, bruno: personnes.bruno.id, banc: projets.banc.id, ligne: projets.ligne.id };
}

/** @param {string} id @param {string} date @param {string} heure */
function reunion(id, date, heure) {
  return { id, nom: id, date, heure, taches: [] };
}

describe("nomReunionPropose", () => {
  const cas = [
    { langue: "fr", jour: "2026-12-11", attendu: "Réunion du 11 déc." },
    { langue: "fr", jour: "2026-03-02", attendu: "Réunion du 2 mars" },
    { langue: "en", jour: "2026-12-11", attendu: "Meeting of 11 Dec" },
    { langue: "en", jour: "2026-01-05", attendu: "Meeting of 5 Jan" },
  ];
  for (const { langue, jour, attendu } of cas) {
    test(`${jour} in ${langue}`, () => {
      choisirLangue(langue);
      assert.equal(nomReunionPropose(jour), attendu);
    });
  }
});

describe("nouvelleReunion", () => {
  test("summarises every task in planning order with its eight fields, the placement copied", () => {
    const { p } = fixture({
      cablage: { titre: "Câblage", qui: "alice", jour: LUNDI, duree_h: 3, etiquettes: ["achat"] },
      essais: { titre: "Essais", projet: "ligne", echeance: "2026-03-20", statut: "bloque" },
    });
    const r = nouvelleReunion(p, { nom: "  Point du lundi ", date: LUNDI, heure: "09:30" });
    assert.match(r.id, /^r-[a-z0-9]{16}$/);
    assert.equal(r.nom, "Point du lundi");
    assert.deepEqual(Object.keys(r), ["id", "nom", "date", "heure", "taches"]);
    assert.deepEqual(r.taches.map((s) => s.titre), ["Câblage", "Essais"]);
    assert.deepEqual(Object.keys(r.taches[0]), ["id", "titre", "projet", "personne", "placement", "statut", "duree_h", "echeance"]);
    assert.deepEqual(r.taches[1], resumeTache(p.taches[1]));
    assert.notEqual(r.taches[0].placement, p.taches[0].placement);
    assert.doesNotThrow(() => validerReunion(r));
  });
});

describe("reunionsRecentes and derniereReunion", () => {
  test("order by date, then time, most recent first; at the same minute the one closed later", () => {
    const p = planningVide();
    p.reunions.push(
      reunion("a", "2026-03-02", "08:45"),
      reunion("b", "2026-02-23", "17:00"),
      reunion("c", "2026-03-02", "09:30"),
      reunion("d", "2026-03-02", "09:30"),
      reunion("e", "2026-03-09", "07:00"),
    );
    assert.deepEqual(reunionsRecentes(p).map((r) => r.id), ["e", "d", "c", "a", "b"]);
    assert.equal(derniereReunion(p)?.id, "e");
    p.reunions.pop();
    assert.equal(derniereReunion(p)?.id, "d");
    assert.deepEqual(p.reunions.map((r) => r.id), ["a", "b", "c", "d"], "the list itself is not reordered");
  });

  test("no meeting: empty list and null", () => {
    assert.deepEqual(reunionsRecentes(planningVide()), []);
    assert.equal(derniereReunion(planningVide()), null);
  });
});

describe("reunionDeReference", () => {
  const p = planningVide();
  p.reunions.push(reunion("ancienne", "2026-02-02", "10:00"), reunion("recente", "2026-03-02", "10:00"));
  const cas = [
    { choisie: "ancienne", attendu: "ancienne" },
    { choisie: null, attendu: "recente" },
    { choisie: "supprimee-depuis", attendu: "recente" },
  ];
  for (const { choisie, attendu } of cas) {
    test(`chosen ${choisie}`, () => assert.equal(reunionDeReference(p, choisie)?.id, attendu));
  }
  test("no meeting gives null", () => assert.equal(reunionDeReference(planningVide(), "x"), null));
});

describe("rappelReunion", () => {
  const p = planningVide();
  p.reunions.push(reunion("recente", "2026-03-02", "10:00"), reunion("ancienne", "2026-01-05", "10:00"));
  const cas = [
    { jour: "2026-03-09", rappel: false, pourquoi: "7 days after the most recent" },
    { jour: "2026-03-10", rappel: true, pourquoi: "8 days after" },
    { jour: "2026-03-01", rappel: false, pourquoi: "before the meeting" },
  ];
  for (const { jour, rappel, pourquoi } of cas) test(pourquoi, () => assert.equal(rappelReunion(p, jour), rappel));
  test("never without meetings", () => assert.equal(rappelReunion(planningVide(), "2026-03-10"), false));
});

describe("cloture", () => {
  test("names the second meeting of a day with its time, and a third at that time the same again", () => {
    const { p } = fixture({ cablage: { titre: "Câblage" } });
    const h = new Historique(p);
    const noms = [];
    for (const heure of ["09:00", "14:05", "14:05"]) {
      const { reunion: r, libelle, changements } = cloture(p, "2026-12-11", heure);
      assert.equal(traduire(libelle), `clore la réunion « ${r.nom} »`);
      assert.equal(h.executer(libelle, changements), true);
      noms.push(r.nom);
    }
    assert.deepEqual(noms, ["Réunion du 11 déc.", "Réunion du 11 déc. (14 h 05)", "Réunion du 11 déc. (14 h 05)"]);
    assert.equal(derniereReunion(p)?.id, p.reunions[2].id, "the meeting just closed is the most recent");
  });

  test("in English the time is written 14:05", () => {
    choisirLangue("en");
    const p = planningVide();
    p.reunions.push({ ...reunion("r-aaaaaaaaaaaaaaaa", "2026-12-11", "09:00"), nom: "Meeting of 11 Dec" });
    const { reunion: r, libelle } = cloture(p, "2026-12-11", "14:05");
    assert.equal(r.nom, "Meeting of 11 Dec (14:05)");
    assert.equal(traduire(libelle), "close the meeting “Meeting of 11 Dec (14:05)”");
  });

  test("through the history: undo restores the exact text, redo the snapshot", () => {
    const { p } = fixture({
      cablage: { titre: "Câblage", qui: "alice", semaine: LUNDI },
      essais: { titre: "Essais" },
    });
    const avant = ecrirePlanning(p);
    const h = new Historique(p);
    const { reunion: r, libelle, changements } = cloture(p, LUNDI, "16:30");
    assert.equal(h.executer(libelle, changements), true);
    const apres = ecrirePlanning(p);
    assert.deepEqual(p.reunions.map((x) => x.id), [r.id]);
    assert.equal(p.reunions[0].taches.length, 2);
    assert.equal(h.annuler(), traduire(libelle));
    assert.equal(ecrirePlanning(p), avant);
    assert.equal(h.retablir(), traduire(libelle));
    assert.equal(ecrirePlanning(p), apres);
  });
});

describe("suppressionReunion", () => {
  test("one deletion record with its label; undone, the meeting is back in its place", () => {
    const p = planningVide();
    p.reunions.push(
      { ...reunion("r-aaaaaaaaaaaaaaaa", "2026-02-02", "10:00"), nom: "Lancement" },
      { ...reunion("r-bbbbbbbbbbbbbbbb", "2026-03-02", "10:00"), nom: "Revue" },
    );
    const avant = ecrirePlanning(p);
    const suppression = suppressionReunion(p, "r-bbbbbbbbbbbbbbbb");
    assert.ok(suppression);
    assert.deepEqual({ ...suppression, libelle: traduire(suppression.libelle) }, {
      libelle: "supprimer la réunion « Revue »",
      changements: [{ collection: "reunions", id: "r-bbbbbbbbbbbbbbbb", apres: null }],
    });
    const h = new Historique(p);
    assert.equal(h.executer(suppression.libelle, suppression.changements), true);
    assert.equal(reunionDeReference(p, "r-bbbbbbbbbbbbbbbb")?.id, "r-aaaaaaaaaaaaaaaa");
    h.annuler();
    assert.equal(ecrirePlanning(p), avant);
  });

  test("an unknown meeting gives null", () => assert.equal(suppressionReunion(planningVide(), "r-x"), null));
});

describe("ecartOuvre and texteEcart", () => {
  const p = planningVide();
  const cas = [
    { de: LUNDI, a: "2026-03-09", ecart: 5, fr: "+5 j", en: "+5 d", pourquoi: "Monday to next Monday" },
    { de: "2026-03-07", a: "2026-03-08", ecart: 0, fr: "déplacée", en: "moved", pourquoi: "Saturday to next Sunday" },
    { de: "2026-03-08", a: "2026-03-07", ecart: 0, fr: "déplacée", en: "moved", pourquoi: "Sunday back to Saturday" },
    { de: "2026-03-03", a: LUNDI, ecart: -1, fr: "−1 j", en: "−1 d", pourquoi: "back one working day" },
    { de: LUNDI, a: "2026-02-27", ecart: -1, fr: "−1 j", en: "−1 d", pourquoi: "Monday back to Friday" },
    { de: "2026-04-27", a: "2026-05-04", ecart: 4, fr: "+4 j", en: "+4 d", pourquoi: "over the 1st of May" },
    { de: LUNDI, a: LUNDI, ecart: 0, fr: "déplacée", en: "moved", pourquoi: "same day" },
  ];
  for (const c of cas) {
    test(`${c.pourquoi}: ${c.ecart}`, () => {
      assert.equal(ecartOuvre(p, c.de, c.a), c.ecart);
      assert.equal(texteEcart(c.ecart), c.fr);
      choisirLangue("en");
      assert.equal(texteEcart(c.ecart), c.en);
    });
  }
});

describe("categories", () => {
  test("in display order with the labels of the current language", () => {
    assert.deepEqual(categories().map((c) => c.cle), CLES_CATEGORIES);
    assert.deepEqual(
      categories().map((c) => c.libelle),
      ["Nouvelles", "Terminées", "Décalées", "Planifiées", "Retirées du planning", "Réaffectées", "Bloquées", "Supprimées"],
    );
    choisirLangue("en");
    assert.deepEqual(
      categories().map((c) => c.libelle),
      ["New", "Completed", "Moved", "Scheduled", "Removed from the schedule", "Reassigned", "Blocked", "Deleted"],
    );
  });
});

describe("changementsDepuis", () => {
  // One task as it was at the meeting, then what it became; `attendu` lists
  // the categories it must appear in, with their items (the id is added).
  const cas = [
    { nom: "unchanged", avant: {}, apres: {}, attendu: {} },
    { nom: "completed", avant: { statut: "en_cours" }, apres: { statut: "fait" }, attendu: { terminees: {} } },
    { nom: "already done", avant: { statut: "fait" }, apres: { statut: "fait" }, attendu: {} },
    { nom: "blocked", avant: {}, apres: { statut: "bloque" }, attendu: { bloquees: {} } },
    {
      nom: "moved a week later",
      avant: { personne: "alice", placement: placementJour(LUNDI) },
      apres: { personne: "alice", placement: placementJour("2026-03-09") },
      attendu: { decalees: { de: LUNDI, a: "2026-03-09", ecart: 5 } },
    },
    {
      nom: "from its week to the week's first day",
      avant: { personne: "alice", placement: placementSemaine(LUNDI) },
      apres: { personne: "alice", placement: placementJour(LUNDI) },
      attendu: {},
    },
    {
      nom: "scheduled",
      avant: { personne: "alice" },
      apres: { personne: "alice", placement: placementSemaine("2026-03-09") },
      attendu: { planifiees: { a: "2026-03-09" } },
    },
    {
      nom: "removed from the schedule",
      avant: { personne: "alice", placement: placementJour("2026-03-04") },
      apres: { personne: "alice" },
      attendu: { retirees: { de: "2026-03-04" } },
    },
    {
      nom: "reassigned, same day",
      avant: { personne: "alice", placement: placementJour(LUNDI) },
      apres: { personne: "bruno", placement: placementJour(LUNDI) },
      attendu: { reaffectees: { de: "alice", a: "bruno" } },
    },
    {
      nom: "given a person",
      avant: {},
      apres: { personne: "bruno" },
      attendu: { reaffectees: { de: null, a: "bruno" } },
    },
    {
      nom: "lost its date and its person",
      avant: { personne: "alice", placement: placementJour(LUNDI) },
      apres: {},
      attendu: { retirees: { de: LUNDI }, reaffectees: { de: "alice", a: null } },
    },
    {
      nom: "completed, moved and reassigned",
      avant: { personne: "alice", placement: placementJour(LUNDI) },
      apres: { statut: "fait", personne: "bruno", placement: placementJour("2026-03-03") },
      attendu: { terminees: {}, decalees: { de: LUNDI, a: "2026-03-03", ecart: 1 }, reaffectees: { de: "alice", a: "bruno" } },
    },
  ];
  for (const c of cas) {
    test(c.nom, () => {
      const f = fixture();
      /** @param {string | null | undefined} nom */
      const id = (nom) => (nom ? f[/** @type {"alice" | "bruno"} */ (nom)] : null);
      /** @param {Record<string, any>} champs */
      const etat = (champs) => ({ statut: "a_faire", placement: null, ...champs, personne: id(champs.personne) });
      const tache = nouvelleTache({ titre: "Câblage", projet: f.banc, ...etat(c.avant) });
      f.p.taches.push(tache);
      const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
      f.p.taches[0] = { ...tache, ...etat(c.apres) };
      /** @type {Record<string, any>} */
      const attendu = { nombre: Object.keys(c.attendu).length === 0 ? 0 : 1 };
      for (const cle of CLES_CATEGORIES) {
        const item = /** @type {Record<string, any>} */ (c.attendu)[cle];
        if (item === undefined) attendu[cle] = [];
        else if (cle === "reaffectees") attendu[cle] = [{ id: tache.id, de: id(item.de), a: id(item.a) }];
        else attendu[cle] = [{ id: tache.id, ...item }];
      }
      assert.deepEqual(changementsDepuis(f.p, r), attendu);
    });
  }

  test("a task created after the meeting is only new, even done and placed", () => {
    const f = fixture();
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    const nouvelle = nouvelleTache({ titre: "Imprévu", projet: f.banc, statut: "fait", personne: f.alice, placement: placementJour(LUNDI) });
    f.p.taches.push(nouvelle);
    const c = changementsDepuis(f.p, r);
    assert.deepEqual(c.ajoutees, [{ id: nouvelle.id }]);
    assert.equal(c.nombre, 1);
    for (const cle of CLES_CATEGORIES.filter((k) => k !== "ajoutees")) assert.deepEqual(c[cle], [], cle);
  });

  test("deleted tasks keep the snapshot's title and project, even of a project deleted since", () => {
    const f = fixture({
      gardee: { titre: "Gardée" },
      a: { titre: "Supprimée A", projet: "ligne" },
      b: { titre: "Supprimée B" },
    });
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    const [gardee, a, b] = f.p.taches;
    f.p.taches = [gardee];
    f.p.projets = f.p.projets.filter((j) => j.id !== f.ligne);
    const c = changementsDepuis(f.p, r);
    assert.deepEqual(c.supprimees, [
      { id: a.id, titre: "Supprimée A", projet: f.ligne },
      { id: b.id, titre: "Supprimée B", projet: f.banc },
    ]);
    assert.equal(c.nombre, 2);
  });

  test("lists follow planning order and nombre counts each task once", () => {
    const f = fixture({
      un: { titre: "Un", qui: "alice", jour: LUNDI },
      deux: { titre: "Deux", qui: "alice", jour: LUNDI },
    });
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    const [un, deux] = f.p.taches;
    f.p.taches = [{ ...deux, statut: "fait", placement: null }, { ...un, statut: "fait" }];
    const c = changementsDepuis(f.p, r);
    assert.deepEqual(c.terminees, [{ id: deux.id }, { id: un.id }]);
    assert.equal(c.nombre, 2);
  });
});

describe("changementsDepuis gaps", () => {
  test("the gaps of many moves, each way, over holidays and settings, are those of ecartOuvre", () => {
    // Start and end days spread over the year, so that every move goes
    // a different way and some start before every other day.
    const moves = Array.from({ length: 40 }, (_, i) => ({
      de: ajouterJours("2026-03-02", (i * 37) % 101),
      a: ajouterJours("2026-03-02", ((i * 53) % 160) - 60),
    })).filter(({ de, a }) => de !== a);
    const f = fixture(Object.fromEntries(moves.map(({ de }, i) => [`t${String(i).padStart(2, "0")}`, { titre: "T", qui: "alice", jour: de }])));
    f.p.reglages.equipe.jours_travailles = [1, 2, 3, 4, 6];
    f.p.reglages.equipe.feries_ajoutes.push({ date: "2026-04-22", nom: "Fermeture" });
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    f.p.taches = f.p.taches.map((tache, i) => ({ ...tache, placement: placementJour(moves[i].a) }));
    const c = changementsDepuis(f.p, r);
    assert.deepEqual(
      c.decalees.map((d) => d.ecart),
      moves.map(({ de, a }) => ecartOuvre(f.p, de, a)),
    );
    assert.ok(c.decalees.some((d) => d.ecart < 0) && c.decalees.some((d) => d.ecart > 0));
  });
});

describe("reperes", () => {
  test("words per task in category order; deleted tasks get none", () => {
    const f = fixture({
      decalee: { titre: "Décalée", qui: "alice", jour: LUNDI },
      lachee: { titre: "Lâchée", qui: "alice", jour: LUNDI },
      supprimee: { titre: "Supprimée" },
      confiee: { titre: "Confiée" },
      calee: { titre: "Calée", qui: "alice" },
    });
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    const [decalee, lachee, supprimee, confiee, calee] = f.p.taches;
    const nouvelle = nouvelleTache({ titre: "Nouvelle", projet: f.banc });
    f.p.taches = [
      { ...decalee, statut: "bloque", placement: placementJour("2026-02-27"), personne: f.bruno },
      { ...lachee, statut: "fait", personne: null, placement: null },
      { ...confiee, personne: f.bruno },
      { ...calee, placement: placementJour("2026-03-05") },
      nouvelle,
    ];
    const c = changementsDepuis(f.p, r);
    const attendus = new Map([
      [decalee.id, ["−1 j", "réaffectée", "bloquée"]],
      [lachee.id, ["fait", "sans date", "non affectée"]],
      [confiee.id, ["réaffectée"]],
      [calee.id, ["planifiée"]],
      [nouvelle.id, ["nouveau"]],
    ]);
    const obtenus = reperes(c);
    assert.equal(obtenus.has(supprimee.id), false);
    assert.deepEqual(new Map([...obtenus].sort()), new Map([...attendus].sort()));
    choisirLangue("en");
    assert.deepEqual(reperes(c).get(lachee.id), ["done", "no date", "unassigned"]);
  });
});

describe("planningDeReunion", () => {
  /** A meeting, then a planning that has moved on: each situation the view must handle. */
  function evolue() {
    const f = fixture({
      semaine: { titre: "Semaine", qui: "alice", semaine: LUNDI, statut: "en_cours", ordre: 3 },
      deBruno: { titre: "De Bruno", qui: "bruno", jour: "2026-03-04", duree_h: 2, deps: ["semaine"] },
      ligne: { titre: "Sur la ligne", projet: "ligne", qui: "alice" },
      disparue: { titre: "Disparue", echeance: "2026-03-20", priorite: "haute" },
    });
    const [semaine, deBruno, , disparue] = f.p.taches;
    const r = nouvelleReunion(f.p, { nom: "Point", date: LUNDI, heure: "10:00" });
    // Since then: Bruno left, the line project was deleted, a task was
    // deleted, another renamed and labelled, and weeks now start on Sunday.
    f.p.taches = [
      { ...semaine, titre: "Semaine (renommée)", description: "Détails", priorite: "basse", etiquettes: ["achat"], personne: f.alice, placement: null, statut: "fait", statut_depuis: "2026-03-05" },
      { ...deBruno, personne: f.alice, placement: null, dependances: [semaine.id] },
    ];
    f.p.personnes = f.p.personnes.filter((x) => x.id !== f.bruno);
    f.p.projets = f.p.projets.filter((j) => j.id !== f.ligne);
    f.p.reglages.premier_jour_semaine = 7;
    assert.equal(validerPlanning(f.p).ok, true);
    return { ...f, r, semaine, deBruno, disparue };
  }

  test("tasks as they were, completed from the current ones; a valid planning", () => {
    const { p, r, semaine, deBruno, disparue, alice } = evolue();
    const vue = planningDeReunion(p, r);
    assert.deepEqual(validerPlanning(vue).ok, true);
    assert.deepEqual(vue.reunions, []);
    assert.deepEqual(vue.taches.map((x) => x.titre), ["Semaine", "De Bruno", "Disparue"], "the task of the deleted project is left out");
    const [s, b, d] = vue.taches;
    assert.deepEqual(s, {
      id: semaine.id, titre: "Semaine", projet: semaine.projet, description: "Détails", duree_h: null, echeance: null,
      priorite: "basse", ordre: null, statut: "en_cours", statut_depuis: null, etiquettes: ["achat"], personne: alice,
      placement: { type: "semaine", debut: "2026-03-01" }, dependances: [],
    });
    assert.equal(b.personne, null, "its person was deleted since");
    assert.equal(b.placement, null, "no date without a person");
    assert.equal(b.duree_h, 2);
    assert.deepEqual(b.dependances, []);
    assert.deepEqual(
      { description: d.description, priorite: d.priorite, etiquettes: d.etiquettes, echeance: d.echeance, id: d.id },
      { description: "", priorite: "moyenne", etiquettes: [], echeance: "2026-03-20", id: disparue.id },
    );
    assert.deepEqual(vue.personnes, p.personnes);
    assert.deepEqual(vue.reglages, p.reglages);
    assert.deepEqual(Object.keys(vue), Object.keys(p));
  });

  test("read-only, and the current planning is left untouched", () => {
    const { p, r } = evolue();
    const texte = ecrirePlanning(p);
    const vue = planningDeReunion(p, r);
    assert.throws(() => { vue.taches[0].titre = "x"; }, TypeError);
    assert.throws(() => { vue.taches.push(vue.taches[0]); }, TypeError);
    assert.throws(() => { vue.reglages.equipe.jours_travailles.push(6); }, TypeError);
    assert.throws(() => { vue.projets[0].champs.x = "y"; }, TypeError);
    assert.equal(ecrirePlanning(p), texte);
    assert.equal(Object.isFrozen(p.taches[0]), false);
    assert.equal(Object.isFrozen(r.taches[0]), false);
  });
});
