import { describe, test, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue, traduire } from "../../interface/i18n/i18n.js";
import { Historique } from "../../interface/noyau/historique.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { calculer } from "../../interface/noyau/calcul.js";
import { indexerCalcule } from "../../interface/rendu/disposition.js";
import {
  actionDeDepot,
  calculerDepot,
  caseOrdonnable,
  cibleAcceptee,
  nouvelleTacheSur,
  nouvelOrdre,
} from "../../interface/interactions/depot.js";
import { planningEssai } from "../commun/planning.js";

// Week 50 of 2026 starts on Monday 7 December, week 51 on the 14th.
const S50 = "2026-12-07";
const MARDI = "2026-12-08";
const S51 = "2026-12-14";
const NOEL = "2026-12-25";
const AUJOURDHUI = "2026-12-02";

function fixture() {
  return planningEssai({
    personnes: {
      alice: { nom: "Alice Martin", absences: [
        { debut: "2026-12-09", fin: "2026-12-09", demi_journee: null, motif: null },
        { debut: "2026-12-10", fin: "2026-12-10", demi_journee: "matin", motif: null },
      ] },
      bob: { nom: "Bob Stone" },
    },
    projets: { banc: {}, ligne: {} },
    taches: {
      mardi: { titre: "Essai", qui: "alice", jour: MARDI, ordre: 0 },
      voisine: { titre: "Voisine", qui: "alice", jour: MARDI, ordre: 1 },
      troisieme: { titre: "Troisième", qui: "alice", jour: MARDI, ordre: 2 },
      semaine: { titre: "Rapport", qui: "bob", semaine: S50 },
      libre: { titre: "Commande", projet: "ligne" },
      sansDate: { titre: "Câblage", qui: "bob" },
    },
  });
}

beforeEach(() => choisirLangue("fr"));

/**
 * @param {string} cible
 * @param {Record<string, any>} [champs]
 * @returns {import("../../interface/interactions/depot.js").Cible}
 */
const cible = (cible, champs = {}) => ({ cible, ligne: null, date: null, debut: null, statut: null, ...champs });

describe("calculerDepot", () => {
  const { planning, personnes: p, projets: j, taches: t } = fixture();
  const equipe = { vue: "equipe", echelle: "jour" };
  const semaines = { vue: "equipe", echelle: "semaine" };
  const projet = { vue: "projet", echelle: "jour" };
  const cas = [
    { nom: "no target", tache: t.mardi, cible: null, vue: equipe, attendu: { refus: "Pas de case à cet endroit." } },
    { nom: "another person's day", tache: t.mardi, cible: cible("jour", { ligne: p.bob.id, date: "2026-12-09" }), vue: equipe, attendu: { personne: p.bob.id, placement: { type: "jour", date: "2026-12-09" } } },
    { nom: "its own day cell", tache: t.mardi, cible: cible("jour", { ligne: p.alice.id, date: MARDI }), vue: equipe, attendu: { inchange: true } },
    { nom: "the band of the day scale gives a week placement", tache: t.mardi, cible: cible("bande", { ligne: p.alice.id, debut: S50 }), vue: equipe, attendu: { personne: p.alice.id, placement: { type: "semaine", debut: S50 } } },
    { nom: "week scale: another person's cell of the same week keeps the day", tache: t.mardi, cible: cible("semaine", { ligne: p.bob.id, debut: S50 }), vue: semaines, attendu: { personne: p.bob.id, placement: { type: "jour", date: MARDI } } },
    { nom: "week scale: the next week gives a week placement", tache: t.mardi, cible: cible("semaine", { ligne: p.bob.id, debut: S51 }), vue: semaines, attendu: { personne: p.bob.id, placement: { type: "semaine", debut: S51 } } },
    { nom: "week scale: its own week cell changes nothing", tache: t.mardi, cible: cible("semaine", { ligne: p.alice.id, debut: S50 }), vue: semaines, attendu: { inchange: true } },
    { nom: "Team view: the to-plan column is unknown there", tache: t.mardi, cible: cible("afaire", { ligne: j.banc.id }), vue: equipe, attendu: { refus: "Case inconnue." } },
    { nom: "the side panel's list keeps the person, removes the date", tache: t.mardi, cible: cible("panneau"), vue: projet, attendu: { personne: p.alice.id, placement: null } },
    { nom: "Project view: another project's row is refused", tache: t.mardi, cible: cible("jour", { ligne: j.ligne.id, date: MARDI }), vue: projet, attendu: { refus: "Dans la vue Projet, le post-it reste sur la ligne de son projet : pour en changer, passez par la fiche." } },
    { nom: "Project view: a task without person cannot take a date", tache: t.libre, cible: cible("jour", { ligne: j.ligne.id, date: MARDI }), vue: projet, attendu: { refus: "Cette tâche n'a pas encore de personne : choisissez-la dans la fiche (menu « Personne »), puis placez-la sur une date." } },
    { nom: "Project view: its project's to-plan column keeps the person", tache: t.mardi, cible: cible("afaire", { ligne: j.banc.id }), vue: projet, attendu: { personne: p.alice.id, placement: null } },
    { nom: "Project view: a day of its row changes only the date", tache: t.semaine, cible: cible("jour", { ligne: j.banc.id, date: NOEL }), vue: projet, attendu: { personne: p.bob.id, placement: { type: "jour", date: NOEL } } },
  ];
  for (const c of cas) {
    test(c.nom, () => assert.deepEqual(calculerDepot(planning, c.tache, c.cible, c.vue), c.attendu));
  }
});

describe("cibleAcceptee", () => {
  const { projets: j, taches: t } = fixture();
  const cas = [
    { tache: t.mardi, cible: null, vue: "equipe", attendu: false },
    { tache: t.mardi, cible: cible("kanban", { statut: "en_cours" }), vue: "kanban", attendu: true },
    { tache: t.mardi, cible: cible("kanban", { statut: "a_faire" }), vue: "kanban", attendu: false },
    { tache: t.mardi, cible: cible("jour", { date: MARDI }), vue: "kanban", attendu: false },
    { tache: t.mardi, cible: cible("kanban", { statut: "fait" }), vue: "equipe", attendu: false },
    { tache: t.mardi, cible: cible("panneau"), vue: "projet", attendu: true },
    { tache: t.mardi, cible: cible("jour", { ligne: j.banc.id }), vue: "projet", attendu: true },
    { tache: t.mardi, cible: cible("jour", { ligne: j.ligne.id }), vue: "projet", attendu: false },
    { tache: t.libre, cible: cible("jour", { ligne: j.ligne.id }), vue: "projet", attendu: false },
    { tache: t.libre, cible: cible("afaire", { ligne: j.ligne.id }), vue: "projet", attendu: true },
    { tache: t.mardi, cible: cible("afaire", { ligne: j.banc.id }), vue: "equipe", attendu: false },
    { tache: t.mardi, cible: cible("semaine"), vue: "personne", attendu: true },
  ];
  cas.forEach((c, i) => {
    test(`case ${i + 1}: ${c.cible?.cible ?? "none"} in the ${c.vue} view`, () => assert.equal(cibleAcceptee(c.tache, c.cible, c.vue), c.attendu));
  });
});

describe("nouvelleTacheSur", () => {
  const { planning, personnes: p, projets: j } = fixture();
  const options = (vue) => ({ vue, echelle: "jour", projetParDefaut: j.banc.id });
  const cas = [
    { nom: "nothing double-clicked", cible: null, vue: "equipe", attendu: { projet: j.banc.id, personne: null, placement: null } },
    { nom: "the panel", cible: cible("panneau"), vue: "equipe", attendu: { projet: j.banc.id, personne: null, placement: null } },
    { nom: "Project view: a day cell gives that project, no person, no date", cible: cible("jour", { ligne: j.ligne.id, date: MARDI }), vue: "projet", attendu: { projet: j.ligne.id, personne: null, placement: null } },
    { nom: "Project view: an unknown row", cible: cible("jour", { ligne: "j-inconnu", date: MARDI }), vue: "projet", attendu: { refus: "Case inconnue." } },
    { nom: "Team view: a day cell", cible: cible("jour", { ligne: p.bob.id, date: MARDI }), vue: "equipe", attendu: { projet: j.banc.id, personne: p.bob.id, placement: { type: "jour", date: MARDI } } },
    { nom: "Team view: a band", cible: cible("bande", { ligne: p.bob.id, debut: S50 }), vue: "equipe", attendu: { projet: j.banc.id, personne: p.bob.id, placement: { type: "semaine", debut: S50 } } },
    { nom: "Person view: a week cell", cible: cible("semaine", { ligne: p.bob.id, debut: S51 }), vue: "personne", attendu: { projet: j.banc.id, personne: p.bob.id, placement: { type: "semaine", debut: S51 } } },
    { nom: "Team view: the to-plan column", cible: cible("afaire", { ligne: j.banc.id }), vue: "equipe", attendu: { refus: "Case inconnue." } },
    { nom: "Team view: a row that is no person", cible: cible("jour", { ligne: j.banc.id, date: MARDI }), vue: "equipe", attendu: { refus: "Case inconnue." } },
  ];
  for (const c of cas) {
    test(c.nom, () => assert.deepEqual(nouvelleTacheSur(planning, c.cible, options(c.vue)), c.attendu));
  }
});

describe("nouvelOrdre and caseOrdonnable", () => {
  const cas = [
    { ids: ["a", "b", "c"], id: "c", avant: "a", attendu: ["c", "a", "b"] },
    { ids: ["a", "b", "c"], id: "d", avant: null, attendu: ["a", "b", "c", "d"] },
    { ids: ["a", "b", "c"], id: "a", avant: undefined, attendu: ["b", "c", "a"] },
    { ids: ["a", "b", "c"], id: "b", avant: "b", attendu: ["a", "c", "b"] },
    { ids: ["a", "b"], id: "d", avant: "z", attendu: ["a", "b", "d"] },
    { ids: [], id: "d", avant: null, attendu: ["d"] },
  ];
  for (const { ids, id, avant, attendu } of cas) {
    test(`${id} before ${avant} in [${ids}]`, () => {
      assert.deepEqual(nouvelOrdre(ids, id, avant), attendu);
    });
  }
  test("orderable targets", () => {
    assert.deepEqual(
      ["jour", "bande", "afaire", "panneau", "semaine", "kanban"].map((c) => caseOrdonnable(cible(c))),
      [true, true, true, true, false, false],
    );
    assert.equal(caseOrdonnable(null), false);
  });
});

/**
 * Applies a drop as the controller does and checks the undo invariant.
 * @param {any} planning
 * @param {string} id
 * @param {any} c
 * @param {{ vue: string, echelle: string }} vue
 */
function deposer(planning, id, c, vue) {
  const h = new Historique(planning);
  const avant = ecrirePlanning(h.planning);
  const action = actionDeDepot(h.planning, id, c, { ...vue, jour: AUJOURDHUI });
  let execute = false;
  if (action !== null && "changements" in action) {
    execute = h.executer(action.libelle, action.changements);
    if (execute) {
      const apres = ecrirePlanning(h.planning);
      h.annuler();
      assert.equal(ecrirePlanning(h.planning), avant, "undo restores the exact text");
      h.retablir();
      assert.equal(ecrirePlanning(h.planning), apres);
    }
  } else {
    assert.equal(ecrirePlanning(h.planning), avant);
  }
  /** @param {string} x */
  const tache = (x) => {
    const trouvee = h.planning.taches.find((y) => y.id === x);
    assert.ok(trouvee, `tâche ${x}`);
    return trouvee;
  };
  return { action, h, tache, execute };
}

describe("actionDeDepot, carried out through the history", () => {
  test("back at its own position in an ordered cell: nothing recorded", () => {
    const { planning, personnes: p, taches: t } = fixture();
    const ids = [t.mardi.id, t.voisine.id, t.troisieme.id];
    const { action, h } = deposer(planning, t.mardi.id, cible("jour", { ligne: p.alice.id, date: MARDI, ids, avant: t.voisine.id }), { vue: "equipe", echelle: "jour" });
    assert.deepEqual(action, {});
    assert.equal(h.peutAnnuler, false);
  });

  test("the same drop in a cell without manual order fixes the displayed order", () => {
    const { planning, personnes: p, taches: t } = fixture();
    for (const x of [t.mardi, t.voisine, t.troisieme]) x.ordre = null;
    const ids = [t.mardi.id, t.voisine.id, t.troisieme.id];
    const { action, tache, execute } = deposer(planning, t.mardi.id, cible("jour", { ligne: p.alice.id, date: MARDI, ids, avant: t.voisine.id }), { vue: "equipe", echelle: "jour" });
    assert.ok(execute);
    assert.equal(traduire(/** @type {any} */ (action).libelle), "ranger « Essai »");
    assert.equal(/** @type {any} */ (action).confirmation, "« Essai » rangé à sa nouvelle place dans la case.");
    assert.deepEqual(ids.map((x) => tache(x).ordre), [0, 1, 2]);
  });

  test("before another post-it of the same cell: renumbered, the untouched ones kept", () => {
    const { planning, personnes: p, taches: t } = fixture();
    const ids = [t.mardi.id, t.voisine.id, t.troisieme.id];
    const { action, tache } = deposer(planning, t.troisieme.id, cible("jour", { ligne: p.alice.id, date: MARDI, ids, avant: t.voisine.id }), { vue: "equipe", echelle: "jour" });
    assert.equal(traduire(/** @type {any} */ (action).libelle), "ranger « Troisième »");
    assert.deepEqual(/** @type {any} */ (action).changements.map((/** @type {any} */ c) => c.id), [t.troisieme.id, t.voisine.id]);
    assert.deepEqual([t.mardi.id, t.troisieme.id, t.voisine.id].map((x) => tache(x).ordre), [0, 1, 2]);
  });

  const messages = [
    {
      nom: "to Bob's Friday, in a day cell at the end",
      cible: (/** @type {any} */ p) => cible("jour", { ligne: p.bob.id, date: "2026-12-11", ids: [], avant: null }),
      vue: { vue: "equipe", echelle: "jour" },
      libelle: "placer « Essai »",
      message: "« Essai » → Bob, ven. 11 déc.",
    },
    {
      nom: "on Alice's full-day absence: done, with the unavailability sentence",
      cible: (/** @type {any} */ p) => cible("jour", { ligne: p.alice.id, date: "2026-12-09", ids: [], avant: null }),
      vue: { vue: "equipe", echelle: "jour" },
      libelle: "placer « Essai »",
      message: "« Essai » → Alice, mer. 9 déc. Alice n'est pas disponible ce jour-là (absent) : le post-it reste là, avec une alerte.",
    },
    {
      nom: "on a half-day absence: no sentence",
      cible: (/** @type {any} */ p) => cible("jour", { ligne: p.alice.id, date: "2026-12-10", ids: [], avant: null }),
      vue: { vue: "equipe", echelle: "jour" },
      libelle: "placer « Essai »",
      message: "« Essai » → Alice, jeu. 10 déc.",
    },
    {
      nom: "on Christmas",
      cible: (/** @type {any} */ p) => cible("jour", { ligne: p.bob.id, date: NOEL, ids: [], avant: null }),
      vue: { vue: "equipe", echelle: "jour" },
      libelle: "placer « Essai »",
      message: "« Essai » → Bob, ven. 25 déc. Bob n'est pas disponible ce jour-là (férié : Noël) : le post-it reste là, avec une alerte.",
    },
    {
      nom: "to a week cell of the next week: a week placement, its order lost",
      cible: (/** @type {any} */ p) => cible("semaine", { ligne: p.bob.id, debut: S51 }),
      vue: { vue: "equipe", echelle: "semaine" },
      libelle: "placer « Essai »",
      message: "« Essai » → Bob, semaine 51.",
    },
    {
      nom: "to the side panel: the person kept, without date",
      cible: () => cible("panneau", { ids: [], avant: null }),
      vue: { vue: "equipe", echelle: "jour" },
      libelle: "remettre « Essai » à planifier",
      message: "« Essai » → Alice, sans date : elle est dans « À planifier ».",
    },
  ];
  for (const m of messages) {
    test(m.nom, () => {
      const { planning, personnes: p, taches: t } = fixture();
      const { action, execute } = deposer(planning, t.mardi.id, m.cible(p), m.vue);
      assert.ok(execute);
      assert.equal(traduire(/** @type {any} */ (action).libelle), m.libelle);
      assert.equal(/** @type {any} */ (action).confirmation, m.message);
    });
  }

  test("a week cell of the same week moves the task to Bob on the same Tuesday", () => {
    const { planning, personnes: p, taches: t } = fixture();
    const { tache } = deposer(planning, t.mardi.id, cible("semaine", { ligne: p.bob.id, debut: S50 }), { vue: "equipe", echelle: "semaine" });
    assert.deepEqual([tache(t.mardi.id).personne, tache(t.mardi.id).placement, tache(t.mardi.id).ordre], [p.bob.id, { type: "jour", date: MARDI }, null]);
  });

  test("Project view: a task without person reordered in its to-plan column", () => {
    const { planning, projets: j, taches: t } = fixture();
    const { action, tache } = deposer(planning, t.libre.id, cible("afaire", { ligne: j.ligne.id, ids: [t.libre.id], avant: null }), { vue: "projet", echelle: "jour" });
    assert.equal(traduire(/** @type {any} */ (action).libelle), "ranger « Commande »");
    assert.deepEqual([tache(t.libre.id).personne, tache(t.libre.id).placement, tache(t.libre.id).ordre], [null, null, 0]);
  });

  const refus = [
    { nom: "no target", cible: null, vue: "equipe", message: "Pas de case à cet endroit." },
    { nom: "a Kanban column outside the Kanban view", cible: cible("kanban", { statut: "fait" }), vue: "equipe", message: "Dans le Kanban, déposez la carte dans une autre colonne pour changer son statut." },
    { nom: "a grid cell in the Kanban view", cible: cible("jour", { date: MARDI }), vue: "kanban", message: "Dans le Kanban, déposez la carte dans une autre colonne pour changer son statut." },
    { nom: "an unknown status", cible: cible("kanban", { statut: "perdu" }), vue: "kanban", message: "Dans le Kanban, déposez la carte dans une autre colonne pour changer son statut." },
  ];
  for (const r of refus) {
    test(`refused: ${r.nom}`, () => {
      const { planning, taches: t } = fixture();
      const { action, h } = deposer(planning, t.mardi.id, r.cible, { vue: r.vue, echelle: "jour" });
      assert.deepEqual(action, { message: r.message });
      assert.equal(h.peutAnnuler, false);
    });
  }

  test("Kanban: its own column does nothing, another changes the status dated today", () => {
    const { planning, taches: t } = fixture();
    const meme = deposer(planning, t.mardi.id, cible("kanban", { statut: "a_faire" }), { vue: "kanban", echelle: "jour" });
    assert.deepEqual(meme.action, {});
    const { action, tache } = deposer(planning, t.mardi.id, cible("kanban", { statut: "en_cours" }), { vue: "kanban", echelle: "jour" });
    assert.equal(traduire(/** @type {any} */ (action).libelle), "« Essai » : En cours");
    assert.equal(/** @type {any} */ (action).confirmation, "« Essai » passe en « En cours » (Ctrl+Z pour annuler).");
    assert.deepEqual([tache(t.mardi.id).statut, tache(t.mardi.id).statut_depuis], ["en_cours", AUJOURDHUI]);
  });

  test("a task that no longer exists: nothing", () => {
    const { planning } = fixture();
    assert.equal(actionDeDepot(planning, "t-disparue", cible("panneau"), { vue: "equipe", echelle: "jour", jour: AUJOURDHUI }), null);
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning, personnes: p, taches: t } = fixture();
    const { action } = deposer(planning, t.mardi.id, cible("jour", { ligne: p.bob.id, date: NOEL, ids: [], avant: null }), { vue: "equipe", echelle: "jour" });
    assert.equal(/** @type {any} */ (action).confirmation, "“Essai” → Bob, Fri 25 Dec. Bob is not available that day (public holiday: Christmas Day): the post-it stays there, with an alert.");
  });

  test("calculated mode: the ids of a day cell are its post-its, only the dropped task changes placement", () => {
    const { planning, personnes: p, taches: t } = planningEssai({
      personnes: { alice: {} },
      taches: {
        // Both laid from today on: "lundi" takes Monday, "avant" spills over from Friday.
        avant: { qui: "alice", jour: "2026-12-04", duree_h: 14 },
        lundi: { qui: "alice", jour: S50, duree_h: 7 },
        autre: { qui: "alice", jour: "2026-12-09", duree_h: 1 },
      },
    });
    const index = indexerCalcule(planning, () => true, calculer(planning, "2026-12-04"));
    const ids = index.jour(p.alice.id, "2026-12-09").map((x) => x.id);
    assert.ok(ids.includes(t.autre.id));
    const { tache } = deposer(planning, t.autre.id, cible("jour", { ligne: p.alice.id, date: "2026-12-09", ids, avant: ids[0] }), { vue: "equipe", echelle: "jour" });
    assert.deepEqual(tache(t.autre.id).placement, { type: "jour", date: "2026-12-09" });
    assert.deepEqual(tache(t.lundi.id).placement, { type: "jour", date: S50 });
  });
});
