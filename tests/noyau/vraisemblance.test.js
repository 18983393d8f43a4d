import { test } from "node:test";
import assert from "node:assert/strict";
import { doutePeriode } from "../../interface/noyau/vraisemblance.js";
import { planningEssai } from "../commun/planning.js";

// Today is Monday 2027-01-04; the team works Monday to Friday on the French
// calendar, with a day added as not worked on Friday 2027-01-08. Bea works
// Monday to Thursday and has her own day off on Monday 2027-01-11.
const JOUR = "2027-01-04";

function essai() {
  const { planning, personnes } = planningEssai({
    equipe: { feries_ajoutes: [{ date: "2027-01-08", nom: "Pont" }] },
    personnes: {
      alice: {},
      bea: { jours_travailles: [1, 2, 3, 4], feries_ajoutes: [{ date: "2027-01-11", nom: "Récupération" }], absences: [{ debut: "2027-01-06", fin: "2027-01-06", demi_journee: null, motif: null }] },
    },
  });
  return { planning, personnes };
}

test("the days typed for an absence or a day off, when they look mistyped", () => {
  /** @type {Array<[string, string | null, string, string, "loin" | "chome" | null]>} who ("" the team), from, to, doubt */
  const cas = [
    ["a working week", "alice", "2027-01-04", "2027-01-08", null],
    ["a Saturday", "alice", "2027-01-09", "2027-01-09", "chome"],
    ["a weekend", "alice", "2027-01-09", "2027-01-10", "chome"],
    ["a weekend and the Monday after", "alice", "2027-01-09", "2027-01-11", null],
    ["the team's day off, then the weekend", "alice", "2027-01-08", "2027-01-10", "chome"],
    ["a holiday", "alice", "2027-01-01", "2027-01-01", "chome"],
    ["her own rest day", "bea", "2027-01-07", "2027-01-07", null],
    ["her own rest day, a Friday", "bea", "2027-01-15", "2027-01-15", "chome"],
    ["her own day off", "bea", "2027-01-11", "2027-01-11", "chome"],
    // An absence is no day off: another one over it is not in doubt.
    ["a day she is already absent", "bea", "2027-01-06", "2027-01-06", null],
    ["a Friday for the team", "", "2027-01-15", "2027-01-15", null],
    ["the team's own day off, again", "", "2027-01-08", "2027-01-08", "chome"],
    ["Bea's day off, for the team", "", "2027-01-11", "2027-01-11", null],
    // 4 December 2027, typed month first: eleven months away, only off days.
    ["a Saturday in eleven months", "alice", "2027-12-04", "2027-12-04", "chome"],
    ["a year away, to the day", "alice", "2028-01-04", "2028-01-04", null],
    ["a year and a day away", "alice", "2028-01-05", "2028-01-05", "loin"],
    ["ending more than a year away", "alice", "2027-12-20", "2028-01-14", "loin"],
    ["a year ago and a day less, a Monday", "alice", "2026-01-05", "2026-01-05", null],
    ["more than a year ago", "", "2026-01-01", "2026-01-01", "loin"],
  ];
  for (const [nom, qui, debut, fin, attendu] of cas) {
    const { planning, personnes } = essai();
    assert.equal(doutePeriode(planning, qui === "" ? null : personnes[/** @type {string} */ (qui)], debut, fin, JOUR), attendu, nom);
  }
});

test("a leap day: a year after 29 February is the last day of February", () => {
  const { planning, personnes } = essai();
  assert.equal(doutePeriode(planning, personnes.alice, "2029-02-28", "2029-02-28", "2028-02-29"), null);
  assert.equal(doutePeriode(planning, personnes.alice, "2029-03-01", "2029-03-01", "2028-02-29"), "loin");
});
