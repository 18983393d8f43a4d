import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue, t } from "../../interface/i18n/i18n.js";
import { nouvelleTache, nouvellePersonne, nouveauChampProjet, placementJour, placementSemaine } from "../../interface/noyau/modele.js";
import {
  Historique,
  deplacerTache,
  deposerDansCase,
  modifierTache,
  changerStatut,
  ajouterDependance,
  retirerDependance,
  supprimerTache,
  decouperTache,
  decouperSurJours,
  dupliquerTache,
  creerObjet,
  modifierProjet,
  valeurChampProjet,
  modifierChampProjet,
  champEnTete,
  deplacerChampProjet,
  modifierPersonne,
  modifierReglages,
  renommerPlanning,
} from "../../interface/noyau/historique.js";
import { fixture, tache, verifierAcceptee } from "./historique-commun.js";

afterEach(() => choisirLangue("fr"));

const JOUR = "2026-03-11";

/** @param {any} p @param {string} titre @returns {string} */
const id = (p, titre) => tache(p, titre).id;

// Every operation of this table goes through the history: the planning after
// it is valid, undo gives back the exact text before, redo the text after.
// `verifier` then looks at what the operation produced.
describe("editing operations give lists the history accepts and can undo", () => {
  /**
   * @type {Array<{ nom: string, libelle: (p: any) => string, changements: (p: any) => any[], verifier: (p: any, changements: any[]) => void }>}
   */
  const cas = [
    {
      nom: "deplacerTache to another day clears the manual order",
      libelle: (p) => t("h.placer", { titre: "Préparer" }),
      changements: (p) => deplacerTache(p, id(p, "Préparer"), p.personnes[1].id, placementJour("2026-03-12")),
      verifier: (p) => {
        const x = tache(p, "Préparer");
        assert.equal(x.personne, p.personnes[1].id);
        assert.deepEqual(x.placement, { type: "jour", date: "2026-03-12" });
        assert.equal(x.ordre, null);
      },
    },
    {
      nom: "deplacerTache to another person on the same day clears the manual order",
      libelle: () => t("h.changerPersonne"),
      changements: (p) => deplacerTache(p, id(p, "Préparer"), p.personnes[1].id, placementJour("2026-03-10")),
      verifier: (p) => {
        assert.equal(tache(p, "Préparer").personne, p.personnes[1].id);
        assert.equal(tache(p, "Préparer").ordre, null);
      },
    },
    {
      nom: "deplacerTache from a day to the week that starts on it clears the manual order",
      libelle: (p) => t("h.placer", { titre: "Rapport" }),
      changements: (p) => {
        tache(p, "Rapport").placement = placementJour("2026-03-09");
        return deplacerTache(p, id(p, "Rapport"), p.personnes[0].id, placementSemaine("2026-03-09"));
      },
      verifier: (p) => {
        assert.deepEqual(tache(p, "Rapport").placement, { type: "semaine", debut: "2026-03-09" });
        assert.equal(tache(p, "Rapport").ordre, null);
      },
    },
    {
      nom: "deplacerTache without a person removes the date too",
      libelle: () => t("h.retirerPersonne"),
      changements: (p) => deplacerTache(p, id(p, "Rapport"), null, placementJour("2026-03-12")),
      verifier: (p) => {
        const x = tache(p, "Rapport");
        assert.equal(x.personne, null);
        assert.equal(x.placement, null);
        assert.equal(x.ordre, null);
      },
    },
    {
      nom: "deplacerTache with a null placement keeps the person",
      libelle: () => t("h.retirerDate", { titre: "Essai" }),
      changements: (p) => deplacerTache(p, id(p, "Essai"), p.personnes[0].id, null),
      verifier: (p) => {
        assert.equal(tache(p, "Essai").personne, p.personnes[0].id);
        assert.equal(tache(p, "Essai").placement, null);
      },
    },
    {
      nom: "deposerDansCase at the top of a cell renumbers the others",
      libelle: () => t("h.placer", { titre: "Essai" }),
      changements: (p) => deposerDansCase(p, id(p, "Essai"), p.personnes[0].id, placementJour("2026-03-10"), [id(p, "Essai"), id(p, "Préparer"), id(p, "Rapport")]),
      verifier: (p, changements) => {
        assert.deepEqual(["Essai", "Préparer", "Rapport"].map((titre) => tache(p, titre).ordre), [0, 1, 2]);
        assert.deepEqual(tache(p, "Essai").placement, { type: "jour", date: "2026-03-10" });
        assert.equal(changements.length, 3);
      },
    },
    {
      nom: "deposerDansCase in the middle of a cell touches only the tasks whose state changes",
      libelle: () => t("h.placer", { titre: "Essai" }),
      changements: (p) => deposerDansCase(p, id(p, "Essai"), p.personnes[0].id, placementJour("2026-03-10"), [id(p, "Préparer"), id(p, "Essai"), id(p, "Rapport")]),
      verifier: (p, changements) => {
        assert.deepEqual(changements.map((c) => c.apres.titre), ["Essai", "Rapport"]);
        assert.deepEqual(["Préparer", "Essai", "Rapport"].map((titre) => tache(p, titre).ordre), [0, 1, 2]);
      },
    },
    {
      nom: "deposerDansCase at a new position in the same cell",
      libelle: () => t("h.ranger", { titre: "Rapport" }),
      changements: (p) => deposerDansCase(p, id(p, "Rapport"), p.personnes[0].id, placementJour("2026-03-10"), [id(p, "Rapport"), id(p, "Préparer")]),
      verifier: (p) => assert.deepEqual([tache(p, "Rapport").ordre, tache(p, "Préparer").ordre], [0, 1]),
    },
    {
      nom: "deposerDansCase without a person leaves the task without a date",
      libelle: () => t("h.remettre", { titre: "Rapport" }),
      changements: (p) => deposerDansCase(p, id(p, "Rapport"), null, placementJour("2026-03-10"), [id(p, "Rapport")]),
      verifier: (p) => {
        const x = tache(p, "Rapport");
        assert.deepEqual([x.personne, x.placement, x.ordre], [null, null, 0]);
      },
    },
    {
      nom: "modifierTache replaces fields in place and never the identifier",
      libelle: () => t("h.modifier.duree"),
      changements: (p) => modifierTache(p, id(p, "Essai"), { duree_h: 3.5, id: "t-aaaaaaaaaaaaaaaa", etiquettes: ["client"] }),
      verifier: (p, changements) => {
        const x = tache(p, "Essai");
        assert.equal(changements[0].id, x.id);
        assert.notEqual(x.id, "t-aaaaaaaaaaaaaaaa");
        assert.equal(x.duree_h, 3.5);
        assert.deepEqual(Object.keys(x), Object.keys(nouvelleTache({ titre: "x", projet: p.projets[0].id })));
      },
    },
    {
      nom: "changerStatut dates the change with today",
      libelle: (p) => t("h.statutX", { titre: "Essai", s: t("statut.bloque") }),
      changements: (p) => changerStatut(p, id(p, "Essai"), "bloque", JOUR),
      verifier: (p) => {
        assert.equal(tache(p, "Essai").statut, "bloque");
        assert.equal(tache(p, "Essai").statut_depuis, JOUR);
      },
    },
    {
      nom: "ajouterDependance appends the link at the end",
      libelle: () => t("h.ajouterDependance"),
      changements: (p) => ajouterDependance(p, id(p, "Essai"), id(p, "Rapport")),
      verifier: (p) => assert.deepEqual(tache(p, "Essai").dependances, [id(p, "Préparer"), id(p, "Rapport")]),
    },
    {
      nom: "retirerDependance takes the link out",
      libelle: () => t("h.retirerDependance"),
      changements: (p) => retirerDependance(p, id(p, "Essai"), id(p, "Préparer")),
      verifier: (p) => assert.deepEqual(tache(p, "Essai").dependances, []),
    },
    {
      nom: "supprimerTache of a task two others depend on gives three records",
      libelle: () => t("h.supprimerTache", { titre: "Préparer" }),
      changements: (p) => {
        p.taches[2].dependances = [p.taches[0].id];
        return supprimerTache(p, id(p, "Préparer"));
      },
      verifier: (p, changements) => {
        // The links go first, then the deletion itself.
        assert.deepEqual(changements.map((c) => c.apres?.titre ?? null), ["Essai", "Rapport", null]);
        assert.deepEqual(p.taches.map((/** @type {any} */ x) => [x.titre, x.dependances]), [["Essai", []], ["Rapport", []]]);
      },
    },
    {
      nom: "decouperTache of 7 h in 3 shares the half hours, the first parts taking the remainder",
      libelle: () => t("h.decouper", { titre: "Préparer" }),
      changements: (p) => decouperTache(p, id(p, "Préparer"), 3),
      verifier: (p) => {
        const parts = ["Préparer (1/3)", "Préparer (2/3)", "Préparer (3/3)"].map((titre) => tache(p, titre));
        assert.deepEqual(parts.map((x) => x.duree_h), [2.5, 2.5, 2]);
        assert.equal(parts[0].id, p.taches[0].id);
        assert.deepEqual(p.taches.slice(3).map((/** @type {any} */ x) => x.titre), ["Préparer (2/3)", "Préparer (3/3)"]);
        for (const x of parts) {
          assert.equal(x.personne, p.personnes[0].id);
          assert.deepEqual(x.placement, { type: "jour", date: "2026-03-10" });
        }
        assert.equal(parts[0].ordre, 0);
        assert.deepEqual([parts[1].ordre, parts[2].ordre], [null, null]);
        assert.deepEqual(tache(p, "Essai").dependances, [parts[0].id]);
      },
    },
    {
      nom: "decouperTache keeps the first part's links and gives the new parts none",
      libelle: () => t("h.decouper", { titre: "Essai" }),
      changements: (p) => decouperTache(p, id(p, "Essai"), 2),
      verifier: (p) => {
        assert.deepEqual(tache(p, "Essai (1/2)").dependances, [id(p, "Préparer")]);
        assert.deepEqual(tache(p, "Essai (2/2)").dependances, []);
        assert.deepEqual([tache(p, "Essai (1/2)").duree_h, tache(p, "Essai (2/2)").duree_h], [null, null]);
      },
    },
    {
      nom: "decouperSurJours gives each new part the next day Alice works, past an absence and a weekend",
      libelle: () => t("h.decouperSurJours", { titre: "Préparer", n: 4 }),
      changements: (p) => {
        p.personnes[0].absences = [
          { debut: "2026-03-11", fin: "2026-03-11", demi_journee: null, motif: null },
          // A half day off still leaves working time.
          { debut: "2026-03-12", fin: "2026-03-12", demi_journee: "matin", motif: null },
        ];
        return decouperSurJours(p, id(p, "Préparer"), 4);
      },
      verifier: (p) => {
        const parts = [1, 2, 3, 4].map((i) => tache(p, `Préparer (${i}/4)`));
        assert.deepEqual(
          parts.map((x) => [x.placement.date, x.duree_h, x.personne]),
          [["2026-03-10", 2, p.personnes[0].id], ["2026-03-12", 2, p.personnes[0].id], ["2026-03-13", 1.5, p.personnes[0].id], ["2026-03-16", 1.5, p.personnes[0].id]],
        );
        assert.equal(parts[0].id, p.taches[0].id);
      },
    },
    {
      nom: "dupliquerTache copies a task beside itself, without its status history or links",
      libelle: () => t("h.dupliquer", { titre: "Préparer" }),
      changements: (p) => {
        Object.assign(tache(p, "Préparer"), { statut: "bloque", statut_depuis: "2026-03-05", etiquettes: ["usinage"], echeance: "2026-03-20", dependances: [id(p, "Rapport")] });
        return dupliquerTache(p, id(p, "Préparer"));
      },
      verifier: (p, [creation]) => {
        const original = p.taches[0];
        const copie = p.taches.at(-1);
        assert.equal(copie.id, creation.id);
        assert.notEqual(copie.id, original.id);
        assert.deepEqual(Object.keys(copie), Object.keys(original));
        assert.deepEqual(copie, { ...original, id: copie.id, statut: "a_faire", statut_depuis: null, dependances: [] });
        // Whoever waited for the task still waits for it, not for its copy.
        assert.deepEqual(tache(p, "Essai").dependances, [original.id]);
      },
    },
    {
      nom: "creerObjet appends a new person",
      libelle: () => t("h.ajouterPersonne"),
      changements: () => creerObjet("personnes", nouvellePersonne({ nom: "Chloé Roux" })),
      verifier: (p) => assert.equal(p.personnes[2].nom, "Chloé Roux"),
    },
    {
      nom: "modifierProjet archives a project",
      libelle: () => t("h.projetInactif"),
      changements: (p) => modifierProjet(p, p.projets[1].id, { archive: true }),
      verifier: (p) => assert.equal(p.projets[1].archive, true),
    },
    {
      nom: "valeurChampProjet sets a value",
      libelle: () => t("h.projet.champ"),
      changements: (p) => valeurChampProjet(p, p.projets[0].id, p.champs_projet[1].id, "OF-12"),
      verifier: (p) => assert.deepEqual(p.projets[0].champs, { [p.champs_projet[0].id]: "Alice", [p.champs_projet[1].id]: "OF-12" }),
    },
    {
      nom: "valeurChampProjet with an empty text removes the value",
      libelle: () => t("h.projet.champ"),
      changements: (p) => valeurChampProjet(p, p.projets[0].id, p.champs_projet[0].id, ""),
      verifier: (p) => assert.deepEqual(p.projets[0].champs, {}),
    },
    {
      nom: "modifierChampProjet renames a field",
      libelle: () => t("h.renommerChamp"),
      changements: (p) => modifierChampProjet(p, p.champs_projet[0].id, { nom: "Chef" }),
      verifier: (p) => assert.equal(p.champs_projet[0].nom, "Chef"),
    },
    {
      nom: "champEnTete on a field without a head field gives one record",
      libelle: () => t("h.champEntete"),
      changements: (p) => champEnTete(p, p.champs_projet[1].id),
      verifier: (p, changements) => {
        assert.equal(changements.length, 1);
        assert.deepEqual(p.champs_projet.map((/** @type {any} */ c) => c.entete), [false, true]);
      },
    },
    {
      nom: "deplacerChampProjet of the first field downwards",
      libelle: () => t("h.reordonnerChamps"),
      changements: (p) => deplacerChampProjet(p, p.champs_projet[0].id, 1),
      verifier: (p, changements) => assert.equal(p.champs_projet[1].id, changements[0].id),
    },
    {
      nom: "modifierPersonne changes the hours per day",
      libelle: (p) => t("h.modifierX", { nom: p.personnes[0].nom }),
      changements: (p) => modifierPersonne(p, p.personnes[0].id, { heures_par_jour: 6.5 }),
      verifier: (p) => assert.equal(p.personnes[0].heures_par_jour, 6.5),
    },
    {
      nom: "modifierReglages with only an alert threshold leaves the team untouched",
      libelle: () => t("h.reglages"),
      changements: (p) => modifierReglages(p, { alertes: { bloquee_jours: 12 } }),
      verifier: (p) => {
        assert.deepEqual(p.reglages.alertes, { seuil_echeance_jours: 5, bloquee_jours: 12 });
        assert.deepEqual(p.reglages.equipe, fixture().reglages.equipe);
      },
    },
    {
      nom: "modifierReglages merges the team settings key by key",
      libelle: () => t("h.feriesEquipe"),
      changements: (p) => modifierReglages(p, { equipe: { feries: "BE" } }),
      verifier: (p) => {
        assert.equal(p.reglages.equipe.feries, "BE");
        assert.deepEqual(p.reglages.equipe.jours_travailles, [1, 2, 3, 4, 5]);
        assert.deepEqual(Object.keys(p.reglages.equipe), Object.keys(fixture().reglages.equipe));
      },
    },
    {
      nom: "modifierReglages of the first weekday once no task is placed in a week",
      libelle: () => t("h.premierJour"),
      changements: (p) => {
        p.taches[1].placement = placementJour("2026-03-11");
        return modifierReglages(p, { premier_jour_semaine: 7 });
      },
      verifier: (p) => assert.equal(p.reglages.premier_jour_semaine, 7),
    },
    {
      nom: "renommerPlanning",
      libelle: () => t("h.reglages"),
      changements: () => renommerPlanning("Banc d'essai"),
      verifier: (p) => assert.equal(p.nom, "Banc d'essai"),
    },
  ];

  for (const { nom, libelle, changements, verifier } of cas) {
    test(nom, () => {
      const p = fixture();
      const liste = changements(p);
      assert.equal(typeof libelle(p), "string");
      assert.doesNotMatch(libelle(p), /^h\./, "libellé sans texte");
      verifierAcceptee(new Historique(p), libelle(p), liste);
      verifier(p, liste);
    });
  }
});

describe("editing operations read the planning without changing it", () => {
  /** @type {Array<[string, (p: any) => unknown]>} */
  const cas = [
    ["deplacerTache", (p) => deplacerTache(p, p.taches[0].id, p.personnes[1].id, placementJour("2026-03-12"))],
    ["deposerDansCase", (p) => deposerDansCase(p, p.taches[2].id, p.personnes[0].id, placementJour("2026-03-10"), [p.taches[2].id, p.taches[0].id])],
    ["decouperTache", (p) => decouperTache(p, p.taches[0].id, 4)],
    ["decouperSurJours", (p) => decouperSurJours(p, p.taches[0].id, 3)],
    ["dupliquerTache", (p) => dupliquerTache(p, p.taches[0].id)],
    ["supprimerTache", (p) => supprimerTache(p, p.taches[0].id)],
    ["ajouterDependance", (p) => ajouterDependance(p, p.taches[1].id, p.taches[2].id)],
    ["valeurChampProjet", (p) => valeurChampProjet(p, p.projets[0].id, p.champs_projet[0].id, "")],
    ["modifierReglages", (p) => modifierReglages(p, { equipe: { feries: "CH" }, alertes: { seuil_echeance_jours: 2 } })],
    ["champEnTete", (p) => champEnTete(p, p.champs_projet[0].id)],
    // Values handed in are copied too, even when they come from the planning.
    ["deplacerTache to a placement of the planning", (p) => deplacerTache(p, p.taches[1].id, p.personnes[0].id, p.taches[0].placement)],
    ["modifierTache with lists of the planning", (p) => modifierTache(p, p.taches[1].id, { etiquettes: p.taches[0].etiquettes, dependances: p.taches[1].dependances })],
    ["creerObjet of a record of the planning", (p) => creerObjet("champs_projet", p.champs_projet[0])],
  ];
  /** Changes every object and list inside a value. @param {unknown} valeur */
  function marquer(valeur) {
    if (typeof valeur !== "object" || valeur === null) return;
    for (const v of Object.values(valeur)) marquer(v);
    if (Array.isArray(valeur)) valeur.push("marque");
    else Object.assign(valeur, { marque: true });
  }
  for (const [nom, operation] of cas) {
    test(nom, () => {
      const p = fixture();
      const copie = structuredClone(p);
      const changements = /** @type {any[]} */ (operation(p));
      assert.deepEqual(p, copie);
      // The new states share nothing with the planning, at any depth.
      for (const c of changements) marquer(c.apres);
      assert.deepEqual(p, copie);
    });
  }
});

describe("editing operations that give nothing to do", () => {
  /** @type {Array<[string, (p: any) => any[]]>} */
  const cas = [
    ["changerStatut to the current status", (p) => changerStatut(p, p.taches[0].id, "a_faire", JOUR)],
    ["deposerDansCase where every order is already right", (p) => deposerDansCase(p, p.taches[0].id, p.personnes[0].id, placementJour("2026-03-10"), [p.taches[0].id, p.taches[2].id])],
    ["deplacerChampProjet of the first field upwards", (p) => deplacerChampProjet(p, p.champs_projet[0].id, -1)],
    ["deplacerChampProjet of the last field downwards", (p) => deplacerChampProjet(p, p.champs_projet[1].id, 1)],
    ["deplacerChampProjet of a missing field", (p) => deplacerChampProjet(p, "c-aaaaaaaaaaaaaaaa", 1)],
    ["champEnTete null without a head field", (p) => champEnTete(p, null)],
  ];
  for (const [nom, operation] of cas) {
    test(`${nom}: an empty list`, () => assert.deepEqual(operation(fixture()), []));
  }

  test("deplacerTache within the same cell keeps the manual order: a no-op", () => {
    const p = fixture();
    const changements = deplacerTache(p, p.taches[2].id, p.personnes[0].id, placementJour("2026-03-10"));
    assert.equal(changements[0].apres.ordre, 1);
    assert.equal(new Historique(p).executer("placer", changements), false);
  });

  test("retirerDependance of a link that is not there is a no-op", () => {
    const p = fixture();
    assert.equal(new Historique(p).executer("retirer", retirerDependance(p, p.taches[2].id, p.taches[0].id)), false);
  });
});

describe("editing operations that need their own check", () => {
  test("changerStatut back to to-do still dates the change", () => {
    const p = fixture();
    p.taches[0].statut = "fait";
    p.taches[0].statut_depuis = "2026-01-05";
    assert.deepEqual(changerStatut(p, p.taches[0].id, "a_faire", JOUR)[0].apres.statut_depuis, JOUR);
  });

  test("deposerDansCase into a cell ordered 0, 1, 2 at the top gives 0 to the task and 1, 2, 3 to the others", () => {
    const p = fixture();
    const [preparer, essai, rapport] = p.taches;
    essai.placement = placementJour("2026-03-10");
    essai.ordre = 2;
    const nouvelle = nouvelleTache({ titre: "Nouvelle", projet: p.projets[0].id, personne: p.personnes[1].id, placement: placementJour("2026-03-12"), ordre: 0 });
    p.taches.push(nouvelle);
    const changements = deposerDansCase(p, nouvelle.id, p.personnes[0].id, placementJour("2026-03-10"), [nouvelle.id, preparer.id, rapport.id, essai.id]);
    assert.deepEqual(changements.map((c) => [c.apres.titre, c.apres.ordre]), [["Nouvelle", 0], ["Préparer", 1], ["Rapport", 2], ["Essai", 3]]);
    assert.equal(changements[0].apres.personne, p.personnes[0].id);
  });

  test("champEnTete with the head field: null clears it, another field gives two records", () => {
    const p = fixture();
    p.champs_projet[0].entete = true;
    assert.deepEqual(champEnTete(p, null).map((c) => [c.id, c.apres.entete]), [[p.champs_projet[0].id, false]]);
    assert.deepEqual(champEnTete(p, p.champs_projet[1].id).map((c) => c.apres.entete), [false, true]);
    assert.deepEqual(champEnTete(p, p.champs_projet[0].id), []);
  });

  test("deplacerChampProjet gives the field unchanged with its new position", () => {
    const p = fixture();
    p.champs_projet.push(nouveauChampProjet({ nom: "Site" }));
    assert.deepEqual(deplacerChampProjet(p, p.champs_projet[2].id, -1), [{ collection: "champs_projet", id: p.champs_projet[2].id, apres: p.champs_projet[2], position: 1 }]);
  });
});

describe("decouperTache titles and durations", () => {
  /** @type {Array<[string, number | null, number, Array<number | null>]>} */
  const durees = [
    ["7 h in 3", 7, 3, [2.5, 2.5, 2]],
    ["1 h in 2", 1, 2, [0.5, 0.5]],
    ["0.5 h in 2 is too short", 0.5, 2, []],
    ["1 h in 3 is too short", 1, 3, []],
    ["10 h in 4", 10, 4, [2.5, 2.5, 2.5, 2.5]],
    ["no duration in 5", null, 5, [null, null, null, null, null]],
  ];
  for (const [nom, duree, n, attendu] of durees) {
    test(nom, () => {
      const p = fixture();
      p.taches[0].duree_h = duree;
      if (attendu.length === 0) {
        assert.throws(() => decouperTache(p, p.taches[0].id, n), { message: `durée trop courte pour ${n} parts de 0,5 h au moins` });
      } else {
        assert.deepEqual(decouperTache(p, p.taches[0].id, n).map((c) => c.apres.duree_h), attendu);
      }
    });
  }

  test("a number of parts outside 2 to 10 is refused", () => {
    const p = fixture();
    for (const n of [1, 11, 2.5, 0, -3, NaN]) {
      assert.throws(() => decouperTache(p, p.taches[0].id, n), { message: "découpage en 2 à 10 parts" }, String(n));
    }
    choisirLangue("en");
    assert.throws(() => decouperTache(p, p.taches[0].id, 1), { message: "split into 2 to 10 parts" });
  });

  test("decouperSurJours needs a task on a day with its person, and enough days she works", () => {
    /** @type {Array<[string, (p: any) => string, string]>} */
    const refus = [
      ["a task placed in the week", (p) => id(p, "Essai"), "pour répartir les parts, la tâche doit être posée sur un jour, avec sa personne"],
      [
        "a task without a person",
        (p) => {
          Object.assign(tache(p, "Préparer"), { personne: null, placement: null });
          return id(p, "Préparer");
        },
        "pour répartir les parts, la tâche doit être posée sur un jour, avec sa personne",
      ],
      [
        "a person absent for the whole year after the task",
        (p) => {
          p.personnes[0].absences = [{ debut: "2026-03-11", fin: "2027-06-30", demi_journee: null, motif: null }];
          return id(p, "Préparer");
        },
        "Alice Martin n'a pas assez de jours travaillés dans l'année qui suit",
      ],
    ];
    for (const [nom, tacheDe, message] of refus) {
      const p = fixture();
      assert.throws(() => decouperSurJours(p, tacheDe(p), 2), { message }, nom);
    }
  });

  /** @type {Array<[string, string, number, string[]]>} */
  const titres = [
    ["a part split again is numbered afresh", "Rapport (1/2)", 3, ["Rapport (1/3)", "Rapport (2/3)", "Rapport (3/3)"]],
    ["a parenthesis that is not a part number stays", "Essai (v2)", 2, ["Essai (v2) (1/2)", "Essai (v2) (2/2)"]],
    ["only the number at the very end goes", "Lot (1/2) final", 2, ["Lot (1/2) final (1/2)", "Lot (1/2) final (2/2)"]],
    ["a base that just fits with its suffix is not cut", "a".repeat(194), 2, ["a".repeat(194) + " (1/2)", "a".repeat(194) + " (2/2)"]],
    ["characters outside the basic plane count once", "🙂".repeat(194), 2, ["🙂".repeat(194) + " (1/2)", "🙂".repeat(194) + " (2/2)"]],
  ];
  for (const [nom, titre, n, attendu] of titres) {
    test(nom, () => {
      const p = fixture();
      p.taches[0].titre = titre;
      assert.deepEqual(decouperTache(p, p.taches[0].id, n).map((c) => c.apres.titre), attendu);
    });
  }

  for (const caractere of ["é", "🙂"]) {
    test(`a 200-character title of ${caractere} split in 10 keeps every part at 200 characters`, () => {
      const p = fixture();
      p.taches[0].titre = caractere.repeat(200);
      const parts = decouperTache(p, p.taches[0].id, 10).map((c) => Array.from(c.apres.titre));
      for (const [i, titre] of parts.entries()) {
        assert.equal(titre.length, 200, titre.join(""));
        assert.ok(titre.join("").endsWith(`… (${i + 1}/10)`), titre.join(""));
      }
      assert.equal(parts[9].indexOf("…"), parts[0].indexOf("…") - 1);
      verifierAcceptee(new Historique(p), "découper", decouperTache(p, p.taches[0].id, 10));
    });
  }

  test("a cut that falls after spaces drops them, so the title is shorter", () => {
    const p = fixture();
    p.taches[0].titre = "a".repeat(190) + "    " + "b".repeat(6);
    const [premier] = decouperTache(p, p.taches[0].id, 2).map((c) => c.apres.titre);
    assert.equal(premier, "a".repeat(190) + "… (1/2)");
  });
});

describe("editing operations refuse impossible requests before the history", () => {
  /** @type {Array<[string, (p: any) => unknown, string]>} */
  const cas = [
    ["a dependency on itself", (p) => ajouterDependance(p, p.taches[0].id, p.taches[0].id), "une tâche ne peut pas dépendre d'elle-même"],
    ["a dependency already there", (p) => ajouterDependance(p, p.taches[1].id, p.taches[0].id), "« Essai » dépend déjà de « Préparer »"],
    ["a dependency back on a dependent", (p) => ajouterDependance(p, p.taches[0].id, p.taches[1].id), "impossible : « Essai » dépend déjà, directement ou non, de « Préparer » (boucle)"],
    ["a loop through another task names the other task first", (p) => {
      // Rapport → Essai → Préparer: Préparer may not depend on Rapport.
      p.taches[2].dependances = [p.taches[1].id];
      return ajouterDependance(p, p.taches[0].id, p.taches[2].id);
    }, "impossible : « Rapport » dépend déjà, directement ou non, de « Préparer » (boucle)"],
  ];
  for (const [nom, operation, message] of cas) {
    test(nom, () => assert.throws(() => operation(fixture()), { message }));
  }

  test("the refusals follow the interface language", () => {
    choisirLangue("en");
    const p = fixture();
    assert.throws(() => ajouterDependance(p, p.taches[1].id, p.taches[0].id), { message: "“Essai” already depends on “Préparer”" });
    assert.throws(() => ajouterDependance(p, p.taches[0].id, p.taches[0].id), { message: "a task cannot depend on itself" });
    p.taches[0].duree_h = 1;
    assert.throws(() => decouperTache(p, p.taches[0].id, 3), { message: "duration too short for 3 parts of at least 0.5 h" });
  });

  /** @type {Array<[string, (p: any) => unknown]>} */
  const introuvables = [
    ["deplacerTache", (p) => deplacerTache(p, "t-aaaaaaaaaaaaaaaa", null, null)],
    ["deposerDansCase of a cell task", (p) => deposerDansCase(p, p.taches[0].id, p.personnes[0].id, null, [p.taches[0].id, "t-aaaaaaaaaaaaaaaa"])],
    ["modifierTache", (p) => modifierTache(p, "t-aaaaaaaaaaaaaaaa", {})],
    ["changerStatut", (p) => changerStatut(p, "t-aaaaaaaaaaaaaaaa", "fait", JOUR)],
    ["ajouterDependance on a missing task", (p) => ajouterDependance(p, p.taches[0].id, "t-aaaaaaaaaaaaaaaa")],
    ["retirerDependance", (p) => retirerDependance(p, "t-aaaaaaaaaaaaaaaa", p.taches[0].id)],
    ["supprimerTache", (p) => supprimerTache(p, "t-aaaaaaaaaaaaaaaa")],
    ["decouperTache", (p) => decouperTache(p, "t-aaaaaaaaaaaaaaaa", 2)],
    ["modifierProjet", (p) => modifierProjet(p, "t-aaaaaaaaaaaaaaaa", {})],
    ["valeurChampProjet", (p) => valeurChampProjet(p, "t-aaaaaaaaaaaaaaaa", p.champs_projet[0].id, "x")],
    ["modifierChampProjet", (p) => modifierChampProjet(p, "t-aaaaaaaaaaaaaaaa", {})],
    ["champEnTete", (p) => champEnTete(p, "t-aaaaaaaaaaaaaaaa")],
    ["modifierPersonne", (p) => modifierPersonne(p, "t-aaaaaaaaaaaaaaaa", {})],
  ];
  for (const [nom, operation] of introuvables) {
    test(`${nom} of a missing object`, () => assert.throws(() => operation(fixture()), { message: "objet introuvable : t-aaaaaaaaaaaaaaaa" }));
  }
});

describe("lists built by operations that the history refuses", () => {
  test("modifierReglages of the first weekday while a task is placed in a week", () => {
    const p = fixture();
    const h = new Historique(p);
    assert.throws(() => h.executer(t("h.premierJour"), modifierReglages(p, { premier_jour_semaine: 3 })), {
      message: "taches[1].placement.debut : ce n'est pas le premier jour d'une semaine",
    });
    assert.equal(p.reglages.premier_jour_semaine, 1);
  });

  test("a field rule broken through modifierTache is left to validation", () => {
    const p = fixture();
    const h = new Historique(p);
    assert.throws(() => h.executer(t("h.modifier.titre"), modifierTache(p, p.taches[0].id, { titre: "" })), {
      message: "modifier le titre [0].titre : texte vide",
    });
  });

  test("deplacerTache to a week that does not start on the first weekday", () => {
    const p = fixture();
    const h = new Historique(p);
    assert.throws(() => h.executer("placer", deplacerTache(p, p.taches[0].id, p.personnes[0].id, placementSemaine("2026-03-10"))), {
      message: "placer [0].placement.debut : ce n'est pas le premier jour d'une semaine",
    });
  });
});
