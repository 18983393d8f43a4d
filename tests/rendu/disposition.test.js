import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { calculer } from "../../interface/noyau/calcul.js";
import {
  colonnesDe,
  indexer,
  indexerCalcule,
  indisponibiliteEquipe,
  joursAffiches,
  trierTaches,
} from "../../interface/rendu/disposition.js";
import { planningEssai } from "../commun/planning.js";

// Week of Monday 2026-03-09.
const LUN = "2026-03-09";
const MAR = "2026-03-10";
const VEN = "2026-03-13";
const LUN2 = "2026-03-16";

/** @param {readonly any[]} liste */
const titres = (liste) => liste.map((t) => t.titre);

describe("trierTaches", () => {
  /** @type {{ nom: string, taches: Record<string, any>, attendu: string[], parCle?: boolean }[]} */
  const cas = [
    {
      nom: "an ordered low-priority task before an unordered high-priority one",
      taches: { urgente: { priorite: "haute" }, rangee: { priorite: "basse", ordre: 0 } },
      attendu: ["rangee", "urgente"],
    },
    {
      nom: "manual order ascending, unordered tasks last",
      taches: { sans: {}, deux: { ordre: 2 }, un: { ordre: 1 } },
      attendu: ["un", "deux", "sans"],
    },
    {
      nom: "priority high, medium, low, then none",
      taches: { b: { priorite: "basse" }, aucune: { priorite: null }, h: { priorite: "haute" }, m: {} },
      attendu: ["h", "m", "b", "aucune"],
    },
    {
      nom: "a dated task before an undated one of the same priority, earlier deadline first",
      taches: { sans: {}, tard: { echeance: "2026-04-01" }, tot: { echeance: "2026-03-20" } },
      attendu: ["tot", "tard", "sans"],
    },
    {
      nom: "titles in the language's collation: an accented lower-case é among the e",
      taches: { z: { titre: "zinc" }, e: { titre: "Essai" }, a: { titre: "éclairage" }, b: { titre: "Banc" } },
      attendu: ["Banc", "éclairage", "Essai", "zinc"],
    },
    {
      nom: "ties keep the planning's order",
      taches: { x: { titre: "Même" }, y: { titre: "Même", description: "second" } },
      attendu: ["x", "y"],
      parCle: true,
    },
  ];
  for (const { nom, taches, attendu, parCle } of cas) {
    test(nom, () => {
      choisirLangue("fr");
      const { planning } = planningEssai({ taches });
      const avant = [...planning.taches];
      const triees = trierTaches(planning.taches);
      assert.deepEqual(parCle ? triees.map((t) => t.id.slice(2, 3)) : titres(triees), attendu);
      assert.deepEqual(planning.taches, avant, "the input is left unchanged");
    });
  }
});

describe("colonnesDe and joursAffiches", () => {
  test("day scale: the 7 days from the start", () => {
    assert.deepEqual(colonnesDe("jour", LUN), ["2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14", "2026-03-15"]);
    assert.equal(joursAffiches("jour"), 7);
  });
  test("week scale starting on 2026-12-07, across the new year", () => {
    assert.deepEqual(colonnesDe("semaine", "2026-12-07"), ["2026-12-07", "2026-12-14", "2026-12-21", "2026-12-28"]);
    assert.equal(joursAffiches("semaine"), 28);
  });
  test("any other scale is the week scale", () => {
    assert.deepEqual(colonnesDe("mois", "2026-12-07"), colonnesDe("semaine", "2026-12-07"));
    assert.equal(joursAffiches("mois"), 28);
  });
});

describe("indisponibiliteEquipe", () => {
  const { planning } = planningEssai({
    equipe: {
      feries_ajoutes: [{ date: "2026-05-15", nom: "Pont de l'Ascension" }, { date: "2026-05-16", nom: "Fermeture" }],
      feries_retires: ["2026-05-08"],
    },
    personnes: { alice: { feries_ajoutes: [{ date: "2026-03-11", nom: "Congé" }], jours_travailles: [1, 2, 3, 4, 5, 6] } },
  });
  const cas = [
    { date: "2026-05-14", attendu: { type: "ferie", nom: "Ascension" }, pourquoi: "the calendar's holiday" },
    { date: "2026-05-15", attendu: { type: "ferie", nom: "Pont de l'Ascension" }, pourquoi: "a bridge added by the team" },
    { date: "2026-05-16", attendu: { type: "ferie", nom: "Fermeture" }, pourquoi: "a holiday on a Saturday is a holiday first" },
    { date: "2026-05-08", attendu: null, pourquoi: "a holiday the team works is a working day" },
    { date: "2026-03-14", attendu: { type: "repos" }, pourquoi: "Saturday, whatever a person works" },
    { date: "2026-03-11", attendu: null, pourquoi: "a person's own day off is not the team's" },
  ];
  for (const { date, attendu, pourquoi } of cas) {
    test(`${date}: ${pourquoi}`, () => {
      choisirLangue("fr");
      assert.deepEqual(indisponibiliteEquipe(planning, date), attendu);
    });
  }
  test("the holiday is named in the current language", () => {
    choisirLangue("en");
    assert.deepEqual(indisponibiliteEquipe(planning, "2026-05-14"), { type: "ferie", nom: "Ascension Day" });
    choisirLangue("fr");
  });
});

describe("indexer", () => {
  const { planning, personnes, projets } = planningEssai({
    personnes: { alice: {}, bruno: {} },
    projets: { banc: {}, ligne: {} },
    taches: {
      lundi: { qui: "alice", jour: LUN, priorite: "basse" },
      semaine: { qui: "alice", semaine: LUN, priorite: "haute" },
      mardi: { qui: "alice", jour: MAR, projet: "ligne" },
      mardiUrgent: { qui: "alice", jour: MAR, priorite: "haute" },
      bruno: { qui: "bruno", jour: LUN2, projet: "ligne" },
      // Placed on the Sunday that ends the week of LUN.
      dimanche: { qui: "bruno", jour: "2026-03-15" },
      sansDate: { qui: "alice" },
      libre: { projet: "ligne", priorite: "haute" },
      cachee: { qui: "alice", jour: LUN, projet: "ligne", statut: "fait" },
    },
  });
  const { alice, bruno } = personnes;
  const { banc, ligne } = projets;
  const index = indexer(planning);

  const cas = [
    { nom: "day cell of a person", lire: () => index.jour(alice.id, MAR), attendu: ["mardiUrgent", "mardi"] },
    { nom: "day cell of a project", lire: () => index.jour(ligne.id, MAR), attendu: ["mardi"] },
    { nom: "day cell: a week placement is not in it", lire: () => index.jour(alice.id, LUN), attendu: ["cachee", "lundi"] },
    { nom: "band cell: the week placements of the week", lire: () => index.bande(alice.id, LUN), attendu: ["semaine"] },
    {
      nom: "week cell: by day, the high-priority week placement after the low-priority Monday task",
      lire: () => index.semaine(alice.id, LUN),
      attendu: ["cachee", "lundi", "mardiUrgent", "mardi", "semaine"],
    },
    { nom: "week cell of a project", lire: () => index.semaine(banc.id, LUN), attendu: ["lundi", "mardiUrgent", "dimanche", "semaine"] },
    { nom: "a Sunday belongs to the week that starts on the Monday before", lire: () => index.semaine(bruno.id, LUN), attendu: ["dimanche"] },
    { nom: "the next week", lire: () => index.semaine(bruno.id, LUN2), attendu: ["bruno"] },
    { nom: "to plan, all projects, with and without person", lire: () => index.afaire(), attendu: ["libre", "sansDate"] },
    { nom: "to plan, null is all projects", lire: () => index.afaire(null), attendu: ["libre", "sansDate"] },
    { nom: "to plan of one project", lire: () => index.afaire(banc.id), attendu: ["sansDate"] },
    { nom: "a task with a person but no date is not in its person's row", lire: () => index.semaine(alice.id, "2026-03-02"), attendu: [] },
    { nom: "an empty cell", lire: () => index.jour(bruno.id, MAR), attendu: [] },
    { nom: "a row key that does not exist", lire: () => index.jour("p-inconnue", MAR), attendu: [] },
    { nom: "a project that has nothing to plan", lire: () => index.afaire("j-inconnu"), attendu: [] },
  ];
  for (const { nom, lire, attendu } of cas) {
    test(nom, () => assert.deepEqual(titres(lire()), attendu));
  }

  test("the display filter keeps hidden tasks out of every cell and list", () => {
    const filtre = indexer(planning, (t) => t.projet === ligne.id && t.statut !== "fait");
    assert.deepEqual(titres(filtre.jour(alice.id, LUN)), []);
    assert.deepEqual(titres(filtre.semaine(alice.id, LUN)), ["mardi"]);
    assert.deepEqual(titres(filtre.jour(ligne.id, LUN)), []);
    assert.deepEqual(titres(filtre.afaire()), ["libre"]);
    assert.deepEqual(titres(filtre.afaire(banc.id)), []);
  });

  test("weeks follow the planning's first weekday", () => {
    const { planning: dimanches, personnes: gens } = planningEssai({
      premierJour: 7,
      personnes: { alice: {} },
      taches: { samedi: { qui: "alice", jour: "2026-03-14" }, dimanche: { qui: "alice", jour: "2026-03-15" } },
    });
    const idx = indexer(dimanches);
    assert.deepEqual(titres(idx.semaine(gens.alice.id, "2026-03-08")), ["samedi"]);
    assert.deepEqual(titres(idx.semaine(gens.alice.id, "2026-03-15")), ["dimanche"]);
  });
});

describe("indexerCalcule", () => {
  // Alice works 7 h a day, Monday to Friday; today is Wednesday 2026-03-11.
  const JOUR = "2026-03-11";
  const { planning, personnes, projets } = planningEssai({
    personnes: { alice: {} },
    taches: {
      longue: { qui: "alice", jour: VEN, duree_h: 10 },
      sansDuree: { qui: "alice", jour: "2026-03-12" },
      troisSemaines: { qui: "alice", jour: "2026-03-20", duree_h: 0.5, projet: "banc" },
      afaire: {},
    },
  });
  const { alice } = personnes;
  const { banc } = projets;

  test("10 h on a Friday: the post-it on Friday, one continuation 2/2 of 3 h on Monday", () => {
    const index = indexerCalcule(planning, () => true, calculer(planning, JOUR));
    assert.deepEqual(titres(index.jour(alice.id, VEN)), ["longue"]);
    assert.deepEqual(index.suites(alice.id, LUN2).map(({ t, rang, nb, heures }) => [t.titre, rang, nb, heures]), [["longue", 2, 2, 3]]);
    assert.deepEqual(titres(index.jour(alice.id, LUN2)), []);
    // Week scale, weeks from Monday: the post-it in its week, the continuation in the next.
    assert.deepEqual(titres(index.semaine(alice.id, LUN)), ["sansDuree", "longue"]);
    assert.deepEqual(index.suitesSemaine(alice.id, LUN2).map(({ t, rang, heures }) => [t.titre, rang, heures]), [["longue", 2, 3]]);
    assert.deepEqual(index.suitesSemaine(alice.id, LUN), []);
    // The project row gets the same.
    assert.deepEqual(index.suites(banc.id, LUN2).map((s) => s.t.titre), ["longue"]);
  });

  test("a task without duration shows only its post-it, on its start day", () => {
    const index = indexerCalcule(planning, () => true, calculer(planning, JOUR));
    assert.deepEqual(titres(index.jour(alice.id, "2026-03-12")), ["sansDuree"]);
    assert.deepEqual(index.suites(alice.id, "2026-03-12"), []);
  });

  test("no band, and the to-plan lists of the Post-it index", () => {
    const index = indexerCalcule(planning, () => true, calculer(planning, JOUR));
    assert.deepEqual(index.bande(alice.id, LUN), []);
    assert.deepEqual(titres(index.afaire()), ["afaire"]);
  });

  test("a task spread over three weeks: its post-it in the first week, one continuation in each later one", () => {
    const { planning: p, personnes: gens } = planningEssai({
      personnes: { alice: { heures_par_jour: 2 } },
      taches: { lente: { qui: "alice", jour: "2026-03-19", duree_h: 18 } },
    });
    const index = indexerCalcule(p, () => true, calculer(p, JOUR));
    const a = gens.alice.id;
    // 2 h a day from Thursday 19: Thu, Fri | Mon–Fri | Mon, Tue.
    assert.deepEqual(titres(index.semaine(a, LUN2)), ["lente"]);
    assert.deepEqual(index.suitesSemaine(a, "2026-03-23").map((s) => [s.rang, s.nb, s.heures]), [[3, 9, 2]]);
    assert.deepEqual(index.suitesSemaine(a, "2026-03-30").map((s) => [s.rang, s.nb, s.heures]), [[8, 9, 2]]);
    assert.equal(index.suites(a, "2026-03-24").length, 1);
  });

  test("week cells by calculated start, ties in planning order; hidden tasks are left out", () => {
    const { planning: p, personnes: gens, projets: lesProjets } = planningEssai({
      personnes: { alice: {}, bruno: {} },
      taches: {
        tard: { qui: "alice", jour: "2026-03-13", duree_h: 1 },
        tot: { qui: "bruno", jour: "2026-03-12", duree_h: 1 },
        memeJour: { qui: "alice", jour: "2026-03-12", duree_h: 1 },
        cachee: { qui: "alice", jour: "2026-03-12", duree_h: 1, statut: "bloque" },
      },
    });
    const index = indexerCalcule(p, (t) => t.statut !== "bloque", calculer(p, JOUR));
    assert.deepEqual(titres(index.semaine(lesProjets.banc.id, LUN)), ["tot", "memeJour", "tard"]);
    assert.deepEqual(titres(index.jour(gens.alice.id, "2026-03-12")), ["memeJour"]);
  });
});

describe("indexer and indexerCalcule restricted to the displayed days", () => {
  // Alice works 2 h a day, so that calculated tasks run across weeks and
  // across the edges of the periods below.
  const JOUR = "2026-03-11";
  const { planning, personnes, projets } = planningEssai({
    personnes: { alice: { heures_par_jour: 2 }, bruno: {} },
    projets: { banc: {}, ligne: {} },
    taches: {
      avant: { qui: "alice", jour: "2026-03-04", duree_h: 1 },
      acheval: { qui: "alice", jour: VEN, duree_h: 9, projet: "ligne" },
      semaine: { qui: "bruno", semaine: LUN2 },
      dimanche: { qui: "bruno", jour: "2026-03-15" },
      lente: { qui: "alice", jour: "2026-03-19", duree_h: 18 },
      loin: { qui: "bruno", jour: "2026-04-20", duree_h: 3 },
      libre: { projet: "ligne" },
    },
  });
  const calcul = calculer(planning, JOUR);
  const lignes = [...Object.values(personnes), ...Object.values(projets)].map((x) => x.id);
  /** @param {string} date @param {number} n */
  const jours = (date, n) => Array.from({ length: n }, (_, i) => new Date(Date.parse(`${date}T00:00:00Z`) + i * 86400000).toISOString().slice(0, 10));
  /** @param {any} index @param {string[]} dates @param {string[]} semaines */
  const lu = (index, dates, semaines) =>
    lignes.map((l) => ({
      jours: dates.map((d) => [titres(index.jour(l, d)), (index.suites?.(l, d) ?? []).map((/** @type {any} */ s) => [s.t.titre, s.rang])]),
      semaines: semaines.map((d) => [titres(index.semaine(l, d)), titres(index.bande(l, d)), (index.suitesSemaine?.(l, d) ?? []).map((/** @type {any} */ s) => [s.t.titre, s.rang])]),
      afaire: titres(index.afaire(l)),
    }));
  const periodes = [
    { nom: "a week by days", de: LUN, n: 7 },
    { nom: "the next week by days", de: LUN2, n: 7 },
    { nom: "four weeks by weeks", de: LUN, n: 28 },
  ];
  for (const { nom, de, n } of periodes) {
    test(`${nom}: the cells of the period as the whole index files them`, () => {
      const fenetre = { de, a: jours(de, n + 1)[n] };
      const dates = jours(de, n);
      const semaines = dates.filter((_, i) => i % 7 === 0);
      assert.deepEqual(lu(indexer(planning, () => true, { fenetre }), dates, semaines), lu(indexer(planning), dates, semaines));
      assert.deepEqual(
        lu(indexerCalcule(planning, () => true, calcul, { fenetre }), dates, semaines),
        lu(indexerCalcule(planning, () => true, calcul), dates, semaines),
      );
    });
  }
});
