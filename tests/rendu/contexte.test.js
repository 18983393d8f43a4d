import { describe, test, beforeEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { nouvelleTache, placementJour } from "../../interface/noyau/modele.js";
import { construireContexte, cleAlerte, ORDRE_ALERTES } from "../../interface/rendu/contexte.js";
import { colonnesDe } from "../../interface/rendu/disposition.js";
import { planningEssai } from "../commun/planning.js";

// Wednesday; the displayed week runs from Monday 2026-03-09.
const JOUR = "2026-03-11";
const LUN = "2026-03-09";

/**
 * Alice is overloaded on Thursday and Friday and has a task on a Saturday;
 * Bruno has two late tasks (one on project "ligne") and one on a Sunday; a
 * task without person has its deadline close.
 */
function fixture() {
  return planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc" }, ligne: { nom: "Ligne" } },
    taches: {
      rapport: { titre: "Rapport", qui: "alice", jour: "2026-03-12", duree_h: 10, echeance: "2026-06-30" },
      essai: { titre: "Essai", projet: "ligne", qui: "alice", jour: "2026-03-14", duree_h: 2, echeance: "2026-06-30" },
      montage: { titre: "Montage", qui: "alice", jour: "2026-03-13", duree_h: 9, echeance: "2026-06-30" },
      vieux: { titre: "Vieux", qui: "bruno", jour: "2026-03-10", duree_h: 1, echeance: "2026-03-09" },
      cablage: { titre: "Câblage", projet: "ligne", qui: "bruno", jour: JOUR, duree_h: 1, echeance: "2026-03-02" },
      inventaire: { titre: "Inventaire", qui: "bruno", jour: "2026-03-08", duree_h: 1, echeance: "2026-06-30" },
      commande: { titre: "Commande", duree_h: 1, echeance: "2026-03-13" },
    },
  });
}

/** @param {Partial<import("../../interface/rendu/contexte.js").Affichage>} [autres] */
const affichage = (autres = {}) => ({ vue: "equipe", echelle: "jour", debut: LUN, mode: "postit", ...autres });

/** @param {import("../../interface/rendu/contexte.js").EntreeAlerte[]} liste */
const resume = (liste) => liste.map((e) => [e.alerte.code, e.titre, e.alerte.date ?? e.alerte.debut].filter(Boolean).join(" "));

beforeEach(() => choisirLangue("fr"));

describe("construireContexte: the alert list", () => {
  test("by urgency, then by date, else in the order raised", () => {
    const { planning } = fixture();
    const ctx = construireContexte(planning, affichage(), JOUR);
    assert.deepEqual(resume(ctx.alertes), [
      "ECHEANCE_DEPASSEE Vieux",
      "ECHEANCE_DEPASSEE Câblage",
      "APRES_ECHEANCE Vieux",
      "APRES_ECHEANCE Câblage",
      // Raised in planning order (Essai first), listed by date.
      "INDISPONIBLE Inventaire 2026-03-08",
      "INDISPONIBLE Essai 2026-03-14",
      "SURCHARGE_JOUR Alice Martin 2026-03-12",
      "SURCHARGE_JOUR Alice Martin 2026-03-13",
      "NON_AFFECTEE_PROCHE Commande",
    ]);
    const [premiere] = ctx.alertes;
    assert.equal(premiere.cle, cleAlerte(premiere.alerte));
    assert.equal(premiere.texte, ctx.texteAlerte(premiere.alerte));
    assert.equal(premiere.texte, "Échéance dépassée (09/03)");
    assert.ok(ctx.alertes.every((e) => e.alerte.info !== true), "no discreet marker in the list");
  });

  test("the project filter hides the alerts of hidden tasks, not their task alerts nor the overloads", () => {
    const { planning, taches, projets } = fixture();
    const ctx = construireContexte(planning, affichage({ projets: new Set([projets.banc.id]) }), JOUR);
    assert.deepEqual(resume(ctx.alertes), [
      "ECHEANCE_DEPASSEE Vieux",
      "APRES_ECHEANCE Vieux",
      "INDISPONIBLE Inventaire 2026-03-08",
      "SURCHARGE_JOUR Alice Martin 2026-03-12",
      "SURCHARGE_JOUR Alice Martin 2026-03-13",
      "NON_AFFECTEE_PROCHE Commande",
    ]);
    assert.deepEqual(ctx.alertesDe(taches.cablage.id).map((a) => a.code), ["ECHEANCE_DEPASSEE", "APRES_ECHEANCE"]);
  });

  test("alertesDe leaves the discreet markers out unless asked", () => {
    const { planning, taches } = planningEssai({ taches: { nue: {} } });
    const ctx = construireContexte(planning, affichage(), JOUR);
    assert.deepEqual(ctx.alertesDe(taches.nue.id), []);
    assert.deepEqual(ctx.alertesDe(taches.nue.id, true).map((a) => a.code), ["SANS_DUREE", "SANS_ECHEANCE"]);
    assert.deepEqual(ctx.alertesDe("t-inconnue"), []);
  });

  test("cleAlerte joins code, task, person, date, week start and dependency", () => {
    assert.equal(cleAlerte({ code: "SURCHARGE_SEMAINE", personne: "p-a", debut: LUN }), `SURCHARGE_SEMAINE||p-a||${LUN}|`);
    assert.equal(cleAlerte({ code: "DEPENDANCE", tache: "t-a", dep: "t-b", motif: "avant" }), "DEPENDANCE|t-a||||t-b");
    assert.equal(ORDRE_ALERTES[0], "ECHEANCE_DEPASSEE");
  });
});

describe("construireContexte: modes", () => {
  const cas = [
    { nom: "Post-it mode", autres: { mode: "postit" }, calcule: false },
    { nom: "calculated mode in the Team view", autres: { mode: "calcule" }, calcule: true },
    { nom: "calculated mode asked in the Kanban view", autres: { mode: "calcule", vue: "kanban" }, calcule: false },
    { nom: "calculated mode asked with the dashboard shown", autres: { mode: "calcule", tableau: true }, calcule: false },
  ];
  for (const { nom, autres, calcule } of cas) {
    test(nom, () => {
      const { planning } = fixture();
      const ctx = construireContexte(planning, affichage(autres), JOUR);
      assert.equal(ctx.mode, calcule ? "calcule" : "postit");
      assert.equal(ctx.calcul !== null, calcule);
      assert.equal("suites" in ctx.index, calcule);
    });
  }

  test("loads: Post-it hours where tasks were put, calculated hours where they are laid", () => {
    const { planning, personnes, taches } = fixture();
    const alice = personnes.alice.id;
    const postit = construireContexte(planning, affichage(), JOUR);
    assert.deepEqual(postit.charge.jour(alice, "2026-03-12"), { heures: 10, capacite: 7, taux: 10 / 7, surcharge: true });
    assert.equal(postit.charge.semaine(alice, LUN).heures, 21);
    const calcule = construireContexte(planning, affichage({ mode: "calcule" }), JOUR);
    assert.deepEqual(calcule.charge.jour(alice, "2026-03-12"), { heures: 7, capacite: 7, taux: 1, surcharge: false });
    // 10 h + 9 h from Thursday: 7 h, 7 h, then 5 h on the next Monday.
    assert.equal(calcule.charge.semaine(alice, LUN).heures, 14);
    assert.equal(calcule.charge.semaine(alice, "2026-03-16").heures, 7);
    // The calculated mode raises no overload: it never lays more than a day holds.
    assert.ok(!calcule.alertes.some((e) => e.alerte.code.startsWith("SURCHARGE")));
    assert.deepEqual(calcule.index.jour(alice, "2026-03-13").map((t) => t.titre), ["Montage"]);
    assert.equal(calcule.index.jour(alice, "2026-03-14").length, 0, "nothing is laid on a Saturday");
    assert.equal(calcule.taches.get(taches.essai.id), taches.essai);
  });

  test("a hidden task still counts in its person's load", () => {
    const { planning, personnes, projets } = fixture();
    const ctx = construireContexte(planning, affichage({ projets: new Set([projets.ligne.id]) }), JOUR);
    assert.equal(ctx.charge.jour(personnes.alice.id, "2026-03-12").heures, 10);
    assert.deepEqual(ctx.index.jour(personnes.alice.id, "2026-03-12"), []);
  });
});

describe("construireContexte: filter, maps and display copy", () => {
  test("the filter hides other projects and, when asked, completed tasks", () => {
    const { planning, projets, taches } = fixture();
    taches.rapport.statut = "fait";
    const ctx = construireContexte(planning, affichage({ projets: new Set([projets.banc.id]), masquerFaites: true }), JOUR);
    assert.equal(ctx.visible(taches.montage), true);
    assert.equal(ctx.visible(taches.rapport), false);
    assert.equal(ctx.visible(taches.essai), false);
    assert.equal(ctx.taches.size, planning.taches.length, "the maps hold the whole planning");
    assert.deepEqual(ctx.afaire.map((t) => t.titre), ["Commande"]);
    const sansMasque = construireContexte(planning, affichage(), JOUR);
    assert.equal(sansMasque.visible(taches.rapport), true);
  });

  test("the display copy, with nulls for what is absent", () => {
    const { planning, projets } = fixture();
    const filtre = new Set([projets.banc.id]);
    const ctx = construireContexte(planning, affichage({ echelle: "semaine", projets: filtre, selection: "t-x", couleurPar: "personne" }), JOUR);
    assert.deepEqual(ctx.affichage, { vue: "equipe", echelle: "semaine", debut: LUN, personneVue: null, projets: filtre, personneKanban: null, tableau: false });
    assert.equal(ctx.selection, "t-x");
    assert.equal(ctx.evidence, null);
    assert.equal(ctx.couleurPar, "personne");
    assert.equal(ctx.jour, JOUR);
    assert.equal(ctx.indicateurs, null, "no dashboard figures unless the dashboard is shown");
  });

  test("dashboard figures for the displayed period of the scale", () => {
    const { planning } = fixture();
    const ctx = construireContexte(planning, affichage({ echelle: "semaine", tableau: true }), JOUR);
    assert.deepEqual(ctx.indicateurs?.periode, { debut: LUN, fin: "2026-04-05" });
    assert.equal(ctx.indicateurs?.totaux.ouvertes, 7);
  });
});

describe("construireContexte: search", () => {
  const cas = [
    { nom: "a blank search is no search", texte: "   ", filtre: null, attendu: null },
    {
      nom: "results: placed tasks by date, then the unplaced ones",
      texte: "banc",
      filtre: null,
      attendu: { trouvees: 5, resultats: ["Inventaire", "Vieux", "Rapport", "Montage", "Commande"] },
    },
    { nom: "found only in a filtered-out project", texte: "cablage", filtre: "banc", attendu: { trouvees: 1, resultats: [] } },
  ];
  for (const { nom, texte, filtre, attendu } of cas) {
    test(nom, () => {
      const { planning, projets } = fixture();
      const ctx = construireContexte(planning, affichage({ recherche: texte, projets: filtre === null ? null : new Set([projets[filtre].id]) }), JOUR);
      if (attendu === null) return assert.equal(ctx.recherche, null);
      assert.equal(ctx.recherche?.texte, texte);
      assert.equal(ctx.recherche?.trouvees.size, attendu.trouvees);
      assert.deepEqual(ctx.recherche?.resultats.map((t) => t.titre), attendu.resultats);
    });
  }

  test("results on the same day by title in the language's collation", () => {
    const { planning } = planningEssai({
      personnes: { alice: {} },
      taches: { z: { titre: "Zèbre", qui: "alice", jour: JOUR }, e: { titre: "étude", qui: "alice", jour: JOUR }, s: { titre: "Essai", qui: "alice", jour: JOUR } },
    });
    const ctx = construireContexte(planning, affichage({ recherche: "banc" }), JOUR);
    assert.deepEqual(ctx.recherche?.resultats.map((t) => t.titre), ["Essai", "étude", "Zèbre"]);
  });
});

describe("construireContexte: changes since the reference meeting", () => {
  /** The fixture after a meeting: Vieux done and moved, Câblage deleted, one task added. */
  function apresReunion() {
    const f = fixture();
    const reunion = nouvelleReunion(f.planning, { nom: "Point", date: LUN, heure: "09:00" });
    f.planning.reunions.push(reunion);
    Object.assign(f.taches.vieux, { statut: "fait", statut_depuis: JOUR, placement: placementJour("2026-03-12") });
    f.planning.taches = f.planning.taches.filter((/** @type {any} */ t) => t !== f.taches.cablage);
    f.planning.taches.push(nouvelleTache({ titre: "Nouvelle", projet: f.projets.banc.id }));
    return { ...f, reunion };
  }

  test("every category, a task counted once however many categories it is in", () => {
    const { planning, reunion, taches } = apresReunion();
    const ctx = construireContexte(planning, affichage({ reunion }), JOUR);
    const c = /** @type {NonNullable<typeof ctx.changements>} */ (ctx.changements);
    assert.equal(c.reunion, reunion);
    assert.deepEqual(c.terminees.map((i) => i.id), [taches.vieux.id]);
    assert.deepEqual(c.decalees.map((i) => i.id), [taches.vieux.id]);
    assert.deepEqual(c.supprimees.map((i) => i.titre), ["Câblage"]);
    assert.equal(c.ajoutees.length, 1);
    assert.equal(c.nombre, 3);
    assert.equal(ctx.reperes, null, "no markers unless asked");
  });

  test("a deleted task of a project outside the filter is not counted", () => {
    const { planning, reunion, projets } = apresReunion();
    const ctx = construireContexte(planning, affichage({ reunion, projets: new Set([projets.banc.id]) }), JOUR);
    assert.deepEqual(ctx.changements?.supprimees, []);
    assert.equal(ctx.changements?.nombre, 2);
  });

  test("the markers of the post-its when asked", () => {
    const { planning, reunion, taches } = apresReunion();
    const ctx = construireContexte(planning, affichage({ reunion, reperes: true }), JOUR);
    assert.deepEqual(ctx.reperes?.get(taches.vieux.id), ["fait", "+2 j"]);
    assert.equal(ctx.reperes?.has(taches.cablage.id), false);
  });

  test("no meeting, no changes", () => {
    const { planning } = fixture();
    const ctx = construireContexte(planning, affichage({ reperes: true }), JOUR);
    assert.equal(ctx.changements, null);
    assert.equal(ctx.reperes, null);
  });
});

describe("construireContexte: the work a display takes from the one before", () => {
  /**
   * What a display shows of the context, to compare a context built from
   * the cache with one built anew.
   * @param {import("../../interface/rendu/contexte.js").ContexteRendu} ctx
   */
  const montre = (ctx) => {
    const ids = (/** @type {readonly { id: string }[]} */ l) => l.map((t) => t.id);
    const lignes = [...ctx.personnes.keys(), ...ctx.projets.keys()];
    const jours = colonnesDe("jour", ctx.affichage.debut);
    return {
      titres: [...ctx.taches.values()].map((t) => `${t.id} ${t.titre} ${t.statut}`),
      cases: lignes.flatMap((l) => jours.map((d) => [l, d, ids(ctx.index.jour(l, d)), ids(ctx.index.semaine(l, ctx.affichage.debut))])),
      charges: [...ctx.personnes.keys()].flatMap((p) => jours.map((d) => ctx.charge.jour(p, d).heures)),
      afaire: ids(ctx.afaire),
      alertes: ctx.alertes.map((e) => `${e.cle} ${e.titre} ${e.texte}`),
      alertesDe: [...ctx.taches.keys()].map((id) => ctx.alertesDe(id, true).map(cleAlerte)),
      recherche: ctx.recherche === null ? null : ids(ctx.recherche.resultats),
      changements: ctx.changements?.nombre ?? null,
      calcul: ctx.calcul === null ? null : [...ctx.calcul.taches.entries()].map(([id, r]) => `${id} ${r.debut}`),
    };
  };

  test("every display equals one built anew, through changes, undo, filters, search, language and days", async () => {
    const { Historique, deplacerTache, changerStatut, renommerPlanning } = await import("../../interface/noyau/historique.js");
    const { creerCache } = await import("../../interface/rendu/cache.js");
    const { planning, personnes, projets, taches } = fixture();
    const historique = new Historique(planning);
    const cache = creerCache();
    const reunion = nouvelleReunion(planning, { nom: "Point", date: LUN, heure: "09:00" });
    const ligne = new Set([projets.ligne.id]);
    /** @type {[string, () => void, Partial<import("../../interface/rendu/contexte.js").Affichage>, string?][]} */
    const pas = [
      ["first display", () => {}, {}],
      ["next period", () => {}, { debut: "2026-03-16" }],
      ["back, in the week scale", () => {}, { echelle: "semaine" }],
      ["a task moved", () => historique.executer("Déplacer", deplacerTache(planning, taches.rapport.id, personnes.bruno.id, placementJour("2026-03-10"))), {}],
      ["a task done", () => historique.executer("Statut", changerStatut(planning, taches.essai.id, "fait", JOUR)), { masquerFaites: true }],
      ["undone", () => historique.annuler(), { masquerFaites: true }],
      ["redone", () => historique.retablir(), {}],
      ["a project filter", () => {}, { projets: ligne }],
      ["the same filter, another set", () => {}, { projets: new Set(ligne) }],
      ["a search", () => {}, { recherche: "a" }],
      ["the search after a rename", () => historique.executer("Renommer", renommerPlanning("Autre")), { recherche: "a" }],
      ["the calculated mode", () => {}, { mode: "calcule" }],
      ["the calculated mode after a move", () => historique.executer("Déplacer", deplacerTache(planning, taches.montage.id, personnes.alice.id, placementJour(LUN))), { mode: "calcule" }],
      ["the calculated mode the next day", () => {}, { mode: "calcule" }, "2026-03-12"],
      ["the changes since a meeting", () => {}, { reunion }],
      ["another language", () => choisirLangue("en"), {}],
    ];
    for (const [nom, agir, autres, jour = JOUR] of pas) {
      agir();
      const repris = construireContexte(planning, affichage(autres), jour, { cache, version: historique.version });
      const neuf = construireContexte(planning, affichage(autres), jour);
      assert.deepEqual(montre(repris), montre(neuf), nom);
    }
  });

  test("a display that changes nothing the planning's work depends on reuses it", async () => {
    const { creerCache } = await import("../../interface/rendu/cache.js");
    const { planning } = fixture();
    const cache = creerCache();
    const premier = construireContexte(planning, affichage({ mode: "calcule" }), JOUR, { cache, version: 1 });
    const fiche = construireContexte(planning, affichage({ mode: "calcule", selection: "x" }), JOUR, { cache, version: 1 });
    assert.equal(fiche.index, premier.index);
    // Another period files its own cells, from the same calculation.
    const suivant = construireContexte(planning, affichage({ mode: "calcule", debut: "2026-03-16" }), JOUR, { cache, version: 1 });
    assert.equal(suivant.calcul, premier.calcul);
    assert.equal(suivant.alertes, premier.alertes);
    assert.equal(suivant.afaire, premier.afaire);
    assert.notEqual(suivant.index, premier.index);
    const change = construireContexte(planning, affichage({ mode: "calcule", debut: "2026-03-16" }), JOUR, { cache, version: 2 });
    assert.notEqual(change.calcul, premier.calcul);
    assert.notEqual(change.index, suivant.index);
  });
});
