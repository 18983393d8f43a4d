import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { indicateurs, chargePeriode, dansKanban, JOURS_FAIT_KANBAN } from "../../interface/noyau/indicateurs.js";
import { nouvelleTache, placementJour, placementSemaine } from "../../interface/noyau/modele.js";
import { JOUR, fixture } from "./indicateurs.fixture.js";
import { resumeTache } from "../../interface/noyau/reunions.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";

afterEach(() => choisirLangue("fr"));

describe("indicateurs", () => {
  test("totals, deadlines and late counts of the whole planning", () => {
    const { planning, alice, bruno, atelier, banc } = fixture();
    const ind = indicateurs(planning, { jour: JOUR });
    assert.deepEqual(ind.totaux, { ouvertes: 7, heuresOuvertes: 21, faites: 3, enRetard: 4, bloquees: 1, sansDate: 2 });
    assert.deepEqual(ind.echeances, { finies: 2, aTemps: 1, taux: 0.5 });
    // Bruno has more; the two projects tie and keep the order of first occurrence.
    assert.deepEqual(ind.retards.parPersonne, [{ id: bruno.id, n: 2 }, { id: alice.id, n: 1 }]);
    assert.deepEqual(ind.retards.parProjet, [{ id: atelier.id, n: 2 }, { id: banc.id, n: 2 }]);
    assert.equal(ind.retards.sansPersonne, 1);
  });

  test("a deadline is met on its day, missed the day after, and not judged without the date of completion", () => {
    const { planning, t } = fixture();
    const cas = [
      ["2026-03-06", "2026-03-06", 1],
      ["2026-03-05", "2026-03-06", 1],
      ["2026-03-07", "2026-03-06", 0],
    ];
    planning.taches = [t.aTemps, t.sansStatutDepuis];
    for (const [depuis, echeance, aTemps] of cas) {
      t.aTemps.statut_depuis = depuis;
      t.aTemps.echeance = echeance;
      assert.deepEqual(indicateurs(planning, { jour: JOUR }).echeances, { finies: 1, aTemps, taux: aTemps }, `${depuis} / ${echeance}`);
    }
    planning.taches = [t.sansStatutDepuis, t.enCours];
    assert.deepEqual(indicateurs(planning, { jour: JOUR }).echeances, { finies: 0, aTemps: 0, taux: null });
  });

  test("a task due today is not late yet", () => {
    const { planning, t } = fixture();
    planning.taches = [t.retardAlice];
    assert.equal(indicateurs(planning, { jour: "2026-03-10" }).totaux.enRetard, 0);
    assert.equal(indicateurs(planning, { jour: "2026-03-11" }).totaux.enRetard, 1);
  });

  test("per-project progress lists projects with visible tasks or active ones, in planning order", () => {
    const { planning, atelier, banc, neuf, clos } = fixture();
    const ind = indicateurs(planning, { jour: JOUR });
    assert.deepEqual(ind.projets, [
      { id: atelier.id, total: 4, faites: 0, heuresTotal: 18, heuresFaites: 0, enRetard: 2 },
      { id: banc.id, total: 5, faites: 3, heuresTotal: 6, heuresFaites: 3, enRetard: 2 },
      { id: neuf.id, total: 0, faites: 0, heuresTotal: 0, heuresFaites: 0, enRetard: 0 },
      { id: clos.id, total: 1, faites: 0, heuresTotal: 0, heuresFaites: 0, enRetard: 0 },
    ]);
  });

  test("the project filter applies to every figure", () => {
    const { planning, alice, bruno, atelier } = fixture();
    const filtre = new Set([atelier.id]);
    const ind = indicateurs(planning, { jour: JOUR, visible: (t) => filtre.has(t.projet) });
    assert.deepEqual(ind.totaux, { ouvertes: 4, heuresOuvertes: 18, faites: 0, enRetard: 2, bloquees: 1, sansDate: 0 });
    assert.deepEqual(ind.projets.map((a) => a.id), [atelier.id]);
    assert.deepEqual(ind.retards.parPersonne, [{ id: alice.id, n: 1 }, { id: bruno.id, n: 1 }]);
    assert.equal(ind.retards.sansPersonne, 0);
    assert.deepEqual(ind.echeances, { finies: 0, aTemps: 0, taux: null });
    assert.deepEqual(
      ind.charge.map((c) => [c.id, c.heures]),
      [[alice.id, 10], [bruno.id, 3]],
    );
  });

  test("hiding done tasks keeps every project that passes the project filter", () => {
    const { planning, atelier, banc, neuf, clos } = fixture();
    const ind = indicateurs(planning, { jour: JOUR, visible: (t) => t.statut !== "fait" });
    assert.deepEqual(ind.projets.map((a) => [a.id, a.total]), [[atelier.id, 4], [banc.id, 2], [neuf.id, 0], [clos.id, 1]]);
    assert.equal(ind.totaux.faites, 0);
  });

  test("per-person load over the week of today, former members left out", () => {
    const { planning, alice, bruno } = fixture();
    const ind = indicateurs(planning, { jour: JOUR });
    assert.deepEqual(ind.periode, { debut: "2026-03-09", fin: "2026-03-15" });
    assert.deepEqual(ind.charge, [
      { id: alice.id, heures: 10, capacite: 35, taux: 10 / 35, surcharge: false },
      { id: bruno.id, heures: 3, capacite: 35, taux: 3 / 35, surcharge: false },
    ]);
  });

  test("the default period follows the planning's first day of the week", () => {
    const { planning } = fixture();
    planning.reglages.premier_jour_semaine = 7;
    assert.deepEqual(indicateurs(planning, { jour: JOUR }).periode, { debut: "2026-03-08", fin: "2026-03-14" });
  });

  test("one day of 7 h with 10 h planned is an overload", () => {
    const { planning, alice } = fixture();
    const ind = indicateurs(planning, { jour: JOUR, debut: "2026-03-10", nbJours: 1 });
    assert.deepEqual(ind.charge[0], { id: alice.id, heures: 10, capacite: 7, taux: 10 / 7, surcharge: true });
  });
});

describe("chargePeriode", () => {
  // [first day, number of days, Bruno's planned hours]: his week task (3 h,
  // week of 2026-03-09), a day task on 2026-03-16 (5 h), one on 2026-03-02 (1 h).
  const cas = [
    ["2026-03-09", 7, 3, "day scale: the displayed week holds the week placement"],
    ["2026-03-10", 7, 5, "a week placement straddling the start does not count, the day inside does"],
    ["2026-03-03", 7, 0, "nor one straddling the end"],
    ["2026-03-02", 28, 9, "week scale: every placement inside the 28 days"],
    ["2026-03-09", 6, 0, "a period shorter than a week holds no week placement"],
  ];
  for (const [debut, nbJours, heures, quoi] of cas) {
    test(String(quoi), () => {
      const { planning, bruno } = fixture();
      assert.equal(chargePeriode(planning, bruno, String(debut), Number(nbJours)).heures, heures);
    });
  }

  test("capacity is the sum of the day capacities: weekends, holidays and half-day absences", () => {
    const { planning, alice } = fixture();
    alice.absences.push({ debut: "2026-03-11", fin: "2026-03-11", demi_journee: "matin", motif: "" });
    // 2026-04-06 is Easter Monday (FR).
    assert.equal(chargePeriode(planning, alice, "2026-03-09", 7).capacite, 31.5);
    assert.equal(chargePeriode(planning, alice, "2026-04-06", 7).capacite, 28);
  });

  test("hours on a day without capacity are an overload", () => {
    const { planning, alice } = fixture();
    planning.taches.push(nouvelleTache({ titre: "samedi", projet: planning.projets[0].id, personne: alice.id, placement: placementJour("2026-03-14"), duree_h: 2 }));
    assert.deepEqual(chargePeriode(planning, alice, "2026-03-14", 1), { heures: 2, capacite: 0, taux: null, surcharge: true });
    assert.deepEqual(chargePeriode(planning, alice, "2026-03-15", 1), { heures: 0, capacite: 0, taux: null, surcharge: false });
  });

  test("done tasks count, hidden tasks do not", () => {
    const { planning, alice, t } = fixture();
    t.enCours.statut = "fait";
    assert.equal(chargePeriode(planning, alice, "2026-03-09", 7).heures, 10);
    assert.equal(chargePeriode(planning, alice, "2026-03-09", 7, (x) => x.statut !== "fait").heures, 4);
  });
});

describe("evolution across meetings", () => {
  /**
   * A planning with 12 meetings, one a week from 2026-01-05 listed in a
   * shuffled order; each snapshot holds a task of Atelier due 2026-02-01
   * (open) and a done task of Banc. Two meetings share a date and differ by
   * their time.
   */
  function avecReunions() {
    const f = fixture();
    const aFaire = resumeTache(nouvelleTache({ titre: "x", projet: f.atelier.id, echeance: "2026-02-01" }));
    const faite = resumeTache(nouvelleTache({ titre: "y", projet: f.banc.id, statut: "fait" }));
    const ordre = [3, 0, 11, 7, 1, 9, 4, 10, 2, 6, 8, 5];
    f.planning.reunions = ordre.map((k) => ({
      id: `r-${String(k).padStart(16, "0")}`,
      nom: `Réunion ${k}`,
      date: k === 11 ? "2026-03-19" : `2026-${k < 4 ? "01" : k < 8 ? "02" : "03"}-${String(5 + 7 * (k % 4)).padStart(2, "0")}`,
      heure: k === 11 ? "08:45" : "09:30",
      taches: [aFaire, faite],
    }));
    return f;
  }

  test("the 8 most recent meetings, oldest first, then today", () => {
    const { planning } = avecReunions();
    const ind = indicateurs(planning, { jour: JOUR });
    assert.deepEqual(
      ind.evolution.map((l) => [l.nom, l.date]),
      [
        ["Réunion 4", "2026-02-05"],
        ["Réunion 5", "2026-02-12"],
        ["Réunion 6", "2026-02-19"],
        ["Réunion 7", "2026-02-26"],
        ["Réunion 8", "2026-03-05"],
        ["Réunion 9", "2026-03-12"],
        ["Réunion 11", "2026-03-19"],
        ["Réunion 10", "2026-03-19"],
        ["Aujourd'hui", JOUR],
      ],
    );
    assert.equal(ind.evolution.at(-1)?.id, null);
    assert.deepEqual(ind.evolution.at(-1), { id: null, nom: "Aujourd'hui", date: JOUR, ouvertes: 7, faites: 3, enRetard: 4 });
  });

  test("lateness is judged on each meeting's date", () => {
    const { planning } = avecReunions();
    planning.reunions = planning.reunions.filter((r) => r.date <= "2026-02-05");
    const ind = indicateurs(planning, { jour: JOUR });
    assert.deepEqual(
      ind.evolution.slice(0, -1).map((l) => [l.date, l.ouvertes, l.faites, l.enRetard]),
      [
        ["2026-01-05", 1, 1, 0],
        ["2026-01-12", 1, 1, 0],
        ["2026-01-19", 1, 1, 0],
        ["2026-01-26", 1, 1, 0],
        ["2026-02-05", 1, 1, 1],
      ],
    );
  });

  test("with a project filter, meetings count only the filtered projects' tasks", () => {
    const { planning, atelier } = avecReunions();
    const ind = indicateurs(planning, { jour: JOUR, visible: (t) => t.projet === atelier.id });
    for (const ligne of ind.evolution.slice(0, -1)) assert.deepEqual([ligne.ouvertes, ligne.faites], [1, 0]);
  });

  test("today's row is named in the current language; no meeting leaves only today", () => {
    const { planning } = fixture();
    choisirLangue("en");
    assert.deepEqual(indicateurs(planning, { jour: JOUR }).evolution.map((l) => l.nom), ["Today"]);
  });
});

describe("dansKanban", () => {
  const jour = "2026-03-20";
  /** @param {Record<string, any>} champs */
  const tache = (champs) => nouvelleTache({ titre: "k", projet: "j-0000000000000000", ...champs });
  /** @type {[import("../../interface/noyau/types.js").Tache, boolean, string][]} */
  const cas = [
    [tache({}), true, "open, without dates"],
    [tache({ statut: "bloque", placement: placementJour("2025-01-06") }), true, "open, placed long ago"],
    [tache({ statut: "fait", statut_depuis: "2026-03-06" }), true, "done 14 days ago"],
    [tache({ statut: "fait", statut_depuis: "2026-03-05" }), false, "done 15 days ago"],
    [tache({ statut: "fait", placement: placementJour("2026-03-06") }), true, "done, no completion date, placed 14 days ago"],
    [tache({ statut: "fait", placement: placementSemaine("2026-03-02") }), false, "done, no completion date, its week started 18 days ago"],
    [tache({ statut: "fait", statut_depuis: "2026-03-19", placement: placementJour("2026-01-05") }), true, "the completion date comes before the placement"],
    [tache({ statut: "fait", statut_depuis: "2026-01-05", placement: placementJour("2026-03-19") }), false, "an old completion date wins over a recent placement"],
    [tache({ statut: "fait" }), false, "done, without any date"],
  ];
  for (const [t, attendu, quoi] of cas) test(String(quoi), () => assert.equal(dansKanban(t, jour), attendu));

  test("a completed task stays two weeks", () => assert.equal(JOURS_FAIT_KANBAN, 14));
});
