import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { fusionner, cleConflit } from "../../interface/noyau/fusion.js";
import { validerPlanning } from "../../interface/noyau/validation.js";
import { Historique } from "../../interface/noyau/historique.js";
import { copieJson } from "../../interface/noyau/json.js";
import { nouvelleTache, nouvellePersonne, placementJour, placementSemaine } from "../../interface/noyau/modele.js";
import { planningEssai, identifiant } from "../commun/planning.js";
import { ajouterJours } from "../../interface/noyau/calendrier.js";
import { tirage } from "../../outils/tirage.js";

/** The base of every case: two people, one project, three tasks, a meeting. */
function base() {
  const { planning } = planningEssai({
    nom: "Atelier",
    personnes: { alice: {}, bruno: {} },
    taches: {
      cablage: { qui: "alice", jour: "2026-03-02" },
      essais: { qui: "bruno", jour: "2026-03-03" },
      rapport: {},
    },
  });
  planning.reunions.push({ id: identifiant("r", "revue"), nom: "Revue", date: "2026-02-27", heure: "09:00", taches: [] });
  return planning;
}

const T = (/** @type {string} */ cle) => identifiant("t", cle);
/** @param {any} planning @param {string} cle */
const tache = (planning, cle) => planning.taches.find((/** @type {any} */ t) => t.id === T(cle));
/** @param {any} planning @param {string} cle */
const personne = (planning, cle) => planning.personnes.find((/** @type {any} */ p) => p.id === identifiant("p", cle));
/** @param {any} planning */
const titres = (planning) => planning.taches.map((/** @type {any} */ t) => t.titre);
/** A task of the project "banc", with a readable identifier. */
const nouvelle = (/** @type {string} */ cle) => ({ ...nouvelleTache({ titre: cle, projet: identifiant("j", "banc") }), id: T(cle) });
/** @param {string} debut @param {string} fin */
const absence = (debut, fin) => ({ debut, fin, demi_journee: null, motif: null });

/**
 * Checks that the merge's change records, executed by the history on ours,
 * give exactly the merged planning, and that undo gives ours back.
 * @param {any} notre
 * @param {{ planning: any, changements: any[] }} fusion
 */
function verifierChangements(notre, fusion) {
  const historique = new Historique(copieJson(notre));
  historique.executer("fusion", fusion.changements);
  assert.equal(JSON.stringify(historique.planning), JSON.stringify(fusion.planning));
  historique.annuler();
  assert.equal(JSON.stringify(historique.planning), JSON.stringify(notre));
}

/**
 * @typedef {(p: any) => void} Modification
 * @param {Modification} [surLeur] @param {Modification} [surNotre] @param {Modification} [surBase]
 * @returns {{ b: any, l: any, n: any }}
 */
function triple(surLeur = () => {}, surNotre = () => {}, surBase = () => {}) {
  const b = base();
  surBase(b);
  const [l, n] = [copieJson(b), copieJson(b)];
  surLeur(l);
  surNotre(n);
  return { b, l, n };
}

/** @param {any} planning @param {string} cle */
const supprimer = (planning, cle) => {
  planning.taches = planning.taches.filter((/** @type {any} */ t) => t.id !== T(cle));
};

/**
 * The state of a record, or of one of its fields, in a planning; null where
 * it has none.
 * @param {any} p @param {string} collection @param {string} id @param {string | null} champ
 */
function dans(p, collection, id, champ) {
  const enregistrement = collection === "planning" ? p[id] : p[collection].find((/** @type {any} */ o) => o.id === id);
  return (champ === null ? enregistrement : champ.split(".").reduce((v, cle) => v?.[cle], enregistrement)) ?? null;
}

describe("fusionner", () => {
  // Each case: what theirs and ours do to the base (after `base`, when it
  // prepares the base), then either the expected merged planning (built from
  // the base by `attendu`) and count, or the expected conflicts as
  // [collection, id, field, name] with their states on each side.
  /** @typedef {[string, string, string | null, string | null][]} Attendus */
  /** @type {{ nom: string, base?: Modification, leur: Modification, notre: Modification, attendu?: Modification, nombre?: number, conflits?: Attendus | ((b: any) => Attendus) }[]} */
  const cas = [
    {
      nom: "disjoint edits: they retitle one task, we move another",
      leur: (p) => { tache(p, "cablage").titre = "Câblage du banc"; },
      notre: (p) => { tache(p, "essais").placement = placementJour("2026-03-05"); },
      attendu: (p) => {
        tache(p, "cablage").titre = "Câblage du banc";
        tache(p, "essais").placement = placementJour("2026-03-05");
      },
      nombre: 1,
    },
    {
      nom: "one task: the title changed on their side, the priority on ours, both kept",
      leur: (p) => { tache(p, "cablage").titre = "Câblage du banc"; },
      notre: (p) => { tache(p, "cablage").priorite = "haute"; },
      attendu: (p) => Object.assign(tache(p, "cablage"), { titre: "Câblage du banc", priorite: "haute" }),
      nombre: 1,
    },
    {
      nom: "one task: moved on their side, its status and duration changed on ours",
      leur: (p) => Object.assign(tache(p, "essais"), { personne: identifiant("p", "alice"), placement: placementJour("2026-03-06") }),
      notre: (p) => Object.assign(tache(p, "essais"), { statut: "en_cours", statut_depuis: "2026-03-03", duree_h: 6 }),
      attendu: (p) => Object.assign(tache(p, "essais"), {
        duree_h: 6, statut: "en_cours", statut_depuis: "2026-03-03", personne: identifiant("p", "alice"), placement: placementJour("2026-03-06"),
      }),
      nombre: 1,
    },
    {
      nom: "one task: a field changed the same way on both sides, another on each",
      leur: (p) => Object.assign(tache(p, "rapport"), { statut: "fait", titre: "Rapport final" }),
      notre: (p) => Object.assign(tache(p, "rapport"), { statut: "fait", duree_h: 2 }),
      attendu: (p) => Object.assign(tache(p, "rapport"), { titre: "Rapport final", duree_h: 2, statut: "fait" }),
      nombre: 1,
    },
    {
      nom: "a task read with another field order keeps that order",
      base: (p) => {
        const t = tache(p, "cablage");
        p.taches[0] = Object.fromEntries(Object.entries(t).reverse());
      },
      leur: (p) => { tache(p, "cablage").titre = "Câblage du banc"; },
      notre: (p) => { tache(p, "cablage").duree_h = 3; },
      attendu: (p) => Object.assign(tache(p, "cablage"), { titre: "Câblage du banc", duree_h: 3 }),
      nombre: 1,
    },
    {
      nom: "labels merged as a set: one removed and one added on their side, one added on ours",
      base: (p) => { tache(p, "cablage").etiquettes = ["urgent", "client"]; },
      leur: (p) => { tache(p, "cablage").etiquettes = ["client", "atelier"]; },
      notre: (p) => { tache(p, "cablage").etiquettes = ["urgent", "client", "qualité"]; },
      attendu: (p) => { tache(p, "cablage").etiquettes = ["client", "qualité", "atelier"]; },
      nombre: 1,
    },
    {
      nom: "dependencies merged as a set: one added on each side",
      leur: (p) => { tache(p, "rapport").dependances = [T("cablage")]; },
      notre: (p) => { tache(p, "rapport").dependances = [T("essais")]; },
      attendu: (p) => { tache(p, "rapport").dependances = [T("essais"), T("cablage")]; },
      nombre: 1,
    },
    {
      nom: "a person's absences and days merged as sets, beside a field changed on ours",
      base: (p) => Object.assign(personne(p, "alice"), { absences: [absence("2026-03-09", "2026-03-13")], feries_retires: ["2026-05-01"] }),
      leur: (p) => {
        personne(p, "alice").absences.push(absence("2026-04-06", "2026-04-10"));
        personne(p, "alice").feries_retires = [];
      },
      notre: (p) => {
        Object.assign(personne(p, "alice"), { initiales: "AL", absences: [absence("2026-03-20", "2026-03-20")] });
        personne(p, "alice").feries_ajoutes.push({ date: "2026-03-27", nom: "Pont" });
      },
      attendu: (p) => Object.assign(personne(p, "alice"), {
        initiales: "AL",
        feries_ajoutes: [{ date: "2026-03-27", nom: "Pont" }],
        feries_retires: [],
        absences: [absence("2026-03-20", "2026-03-20"), absence("2026-04-06", "2026-04-10")],
      }),
      nombre: 1,
    },
    {
      nom: "settings merged key by key: the team's hours and a day off on their side, an alert threshold and another day off on ours",
      leur: (p) => {
        p.reglages.equipe.heures_par_jour = 8;
        p.reglages.equipe.feries_ajoutes.push({ date: "2026-05-15", nom: "Pont de l'Ascension" });
      },
      notre: (p) => {
        p.reglages.alertes.bloquee_jours = 10;
        p.reglages.equipe.feries_ajoutes.push({ date: "2026-07-13", nom: "Pont" });
      },
      attendu: (p) => {
        Object.assign(p.reglages.equipe, { heures_par_jour: 8, feries_ajoutes: [{ date: "2026-07-13", nom: "Pont" }, { date: "2026-05-15", nom: "Pont de l'Ascension" }] });
        p.reglages.alertes.bloquee_jours = 10;
      },
      nombre: 1,
    },
    {
      nom: "a project's values for two project fields, one on each side, and its colour on ours",
      base: (p) => { p.projets[0].champs = { [p.champs_projet[0].id]: "Alice" }; },
      leur: (p) => { p.projets[0].champs[p.champs_projet[1].id] = "OF-12"; },
      notre: (p) => {
        p.projets[0].couleur = "#bfe0f5";
        p.projets[0].champs = { [p.champs_projet[0].id]: "Alice Martin" };
      },
      attendu: (p) => {
        p.projets[0].couleur = "#bfe0f5";
        p.projets[0].champs = { [p.champs_projet[0].id]: "Alice Martin", [p.champs_projet[1].id]: "OF-12" };
      },
      nombre: 1,
    },
    {
      nom: "a project field renamed on their side, hidden on ours; a meeting renamed on theirs, its time changed on ours",
      leur: (p) => {
        p.champs_projet[0].nom = "Chef de projet";
        p.reunions[0].nom = "Revue de mars";
      },
      notre: (p) => {
        p.champs_projet[0].visible = false;
        p.reunions[0].heure = "10:30";
      },
      attendu: (p) => {
        Object.assign(p.champs_projet[0], { nom: "Chef de projet", visible: false });
        Object.assign(p.reunions[0], { nom: "Revue de mars", heure: "10:30" });
      },
      nombre: 2,
    },
    {
      nom: "the same edit on both sides",
      leur: (p) => { tache(p, "rapport").statut = "fait"; },
      notre: (p) => { tache(p, "rapport").statut = "fait"; },
      attendu: (p) => { tache(p, "rapport").statut = "fait"; },
      nombre: 0,
    },
    {
      nom: "a task deleted on both sides",
      leur: (p) => supprimer(p, "rapport"),
      notre: (p) => supprimer(p, "rapport"),
      attendu: (p) => supprimer(p, "rapport"),
      nombre: 0,
    },
    {
      nom: "a task deleted on their side only",
      leur: (p) => supprimer(p, "rapport"),
      notre: (p) => { tache(p, "cablage").duree_h = 4; },
      attendu: (p) => {
        supprimer(p, "rapport");
        tache(p, "cablage").duree_h = 4;
      },
      nombre: 1,
    },
    {
      nom: "a new task on each side: ours where we put it, theirs after our list in their order",
      leur: (p) => { p.taches.push(nouvelle("leurfin")); p.taches.unshift(nouvelle("leurtete")); },
      notre: (p) => { p.taches.splice(1, 0, nouvelle("notremilieu")); },
      attendu: (p) => {
        p.taches.splice(1, 0, nouvelle("notremilieu"));
        p.taches.push(nouvelle("leurtete"), nouvelle("leurfin"));
      },
      nombre: 2,
    },
    {
      nom: "a task added on their side, another deleted on ours",
      leur: (p) => { p.taches.splice(2, 0, nouvelle("apresessais")); },
      notre: (p) => supprimer(p, "essais"),
      attendu: (p) => {
        supprimer(p, "essais");
        p.taches.push(nouvelle("apresessais"));
      },
      nombre: 1,
    },
    {
      nom: "settings changed on their side, a person renamed on ours",
      leur: (p) => { p.reglages.equipe.heures_par_jour = 8; },
      notre: (p) => { p.personnes[0].nom = "Alice Martin"; },
      attendu: (p) => {
        p.reglages.equipe.heures_par_jour = 8;
        p.personnes[0].nom = "Alice Martin";
      },
      nombre: 1,
    },
    {
      nom: "the planning renamed on their side, our task list reordered",
      leur: (p) => { p.nom = "Atelier 2027"; },
      notre: (p) => { p.taches.reverse(); },
      attendu: (p) => {
        p.nom = "Atelier 2027";
        p.taches.reverse();
      },
      nombre: 1,
    },
    {
      nom: "their reordering alone is not merged",
      leur: (p) => { p.taches.reverse(); },
      notre: () => {},
      attendu: () => {},
      nombre: 0,
    },
    {
      nom: "one task retitled differently on each side, its other changes merged",
      leur: (p) => Object.assign(tache(p, "cablage"), { titre: "Leur titre", priorite: "basse" }),
      notre: (p) => Object.assign(tache(p, "cablage"), { titre: "Notre titre", duree_h: 2 }),
      conflits: [["taches", T("cablage"), "titre", "Notre titre"]],
    },
    {
      nom: "a post-it moved to another day on each side: its placement in conflict, as one field",
      leur: (p) => { tache(p, "essais").placement = placementJour("2026-03-04"); },
      notre: (p) => { tache(p, "essais").placement = placementSemaine("2026-03-09"); },
      conflits: [["taches", T("essais"), "placement", "essais"]],
    },
    {
      nom: "a task deleted on their side, edited on ours",
      leur: (p) => supprimer(p, "rapport"),
      notre: (p) => { tache(p, "rapport").statut = "en_cours"; },
      conflits: [["taches", T("rapport"), null, "rapport"]],
    },
    {
      nom: "a task edited on their side, deleted on ours",
      leur: (p) => { tache(p, "rapport").statut = "en_cours"; },
      notre: (p) => supprimer(p, "rapport"),
      conflits: [["taches", T("rapport"), null, "rapport"]],
    },
    {
      nom: "a person's working week changed on both sides: one value",
      leur: (p) => { personne(p, "bruno").jours_travailles = [1, 2, 3, 4]; },
      notre: (p) => { personne(p, "bruno").jours_travailles = [2, 3, 4, 5]; },
      conflits: [["personnes", identifiant("p", "bruno"), "jours_travailles", "bruno"]],
    },
    {
      nom: "a project's value emptied on their side, changed on ours",
      base: (p) => { p.projets[0].champs = { [p.champs_projet[1].id]: "OF-11" }; },
      leur: (p) => { p.projets[0].champs = {}; },
      notre: (p) => { p.projets[0].champs[p.champs_projet[1].id] = "OF-12"; },
      conflits: (b) => [["projets", b.projets[0].id, `champs.${b.champs_projet[1].id}`, "banc"]],
    },
    {
      nom: "different names of the planning, of the same setting and of a person's initials on each side",
      leur: (p) => {
        p.reglages.equipe.heures_par_jour = 8;
        p.reglages.alertes.bloquee_jours = 10;
        p.nom = "Leur atelier";
        personne(p, "bruno").initiales = "BX";
      },
      notre: (p) => {
        p.reglages.equipe.heures_par_jour = 6;
        p.nom = "Notre atelier";
        personne(p, "bruno").initiales = "BY";
      },
      conflits: [
        ["planning", "nom", null, null],
        ["planning", "reglages", "equipe.heures_par_jour", null],
        ["personnes", identifiant("p", "bruno"), "initiales", "bruno"],
      ],
    },
  ];

  for (const c of cas) {
    test(c.nom, () => {
      const { b, l, n } = triple(c.leur, c.notre, c.base);
      const avant = [b, l, n].map((p) => JSON.stringify(p));
      const resultat = fusionner(b, l, n);
      assert.deepEqual([b, l, n].map((p) => JSON.stringify(p)), avant, "the three plannings are left as they were");
      if (c.conflits) {
        assert.ok("conflits" in resultat, JSON.stringify(resultat));
        // A project's value names a project field drawn anew with each base.
        const attendus = typeof c.conflits === "function" ? c.conflits(b) : c.conflits;
        assert.deepEqual(
          resultat.conflits,
          attendus.map(([collection, id, champ, nom]) => ({
            collection, id, champ, nom, base: dans(b, collection, id, champ), leur: dans(l, collection, id, champ), notre: dans(n, collection, id, champ),
          })),
        );
        return;
      }
      assert.ok("planning" in resultat, JSON.stringify(resultat));
      const attendu = copieJson(b);
      c.attendu?.(attendu);
      assert.equal(JSON.stringify(resultat.planning), JSON.stringify(attendu));
      assert.equal(resultat.nombre, c.nombre);
      assert.equal(validerPlanning(resultat.planning).ok, true);
      verifierChangements(n, resultat);
    });
  }

  test("a choice per conflict, on a field or on a whole record, settles it with the side chosen", () => {
    const { b, l, n } = triple(
      (p) => { tache(p, "cablage").titre = "Leur titre"; supprimer(p, "rapport"); },
      (p) => { tache(p, "cablage").titre = "Notre titre"; tache(p, "rapport").statut = "en_cours"; },
    );
    const [titre, rapport] = [cleConflit("taches", T("cablage"), "titre"), cleConflit("taches", T("rapport"))];
    const choix = /** @type {const} */ ([
      [{ [titre]: "leur", [rapport]: "leur" }, ["Leur titre", "essais"], 2],
      [{ [titre]: "notre", [rapport]: "notre" }, ["Notre titre", "essais", "rapport"], 0],
      [{ [titre]: "leur", [rapport]: "notre" }, ["Leur titre", "essais", "rapport"], 1],
    ]);
    for (const [parConflit, attendus, nombre] of choix) {
      const resultat = fusionner(b, l, n, parConflit);
      assert.ok("planning" in resultat, JSON.stringify(parConflit));
      assert.deepEqual(titres(resultat.planning), attendus);
      assert.equal(resultat.nombre, nombre);
      verifierChangements(n, resultat);
    }
    // One conflict left open is still reported, alone.
    const partiel = fusionner(b, l, n, { [titre]: "notre" });
    assert.deepEqual("conflits" in partiel && partiel.conflits.map((c) => [c.id, c.champ]), [[T("rapport"), null]]);
  });

  test("a choice on a record or a field outside any conflict takes that side's state of it whole", () => {
    const { b, l, n } = triple(
      (p) => Object.assign(tache(p, "cablage"), { titre: "Leur titre", etiquettes: ["atelier"] }),
      (p) => Object.assign(tache(p, "cablage"), { priorite: "haute", etiquettes: ["client"] }),
    );
    const cas = /** @type {const} */ ([
      [{}, { titre: "Leur titre", priorite: "haute", etiquettes: ["client", "atelier"] }],
      [{ [cleConflit("taches", T("cablage"))]: "leur" }, { titre: "Leur titre", priorite: "moyenne", etiquettes: ["atelier"] }],
      [{ [cleConflit("taches", T("cablage"))]: "notre" }, { titre: "cablage", priorite: "haute", etiquettes: ["client"] }],
      [{ [cleConflit("taches", T("cablage"), "priorite")]: "leur" }, { titre: "Leur titre", priorite: "moyenne", etiquettes: ["client", "atelier"] }],
      [{ [cleConflit("taches", T("cablage"), "etiquettes")]: "notre" }, { titre: "Leur titre", priorite: "haute", etiquettes: ["client"] }],
    ]);
    for (const [choix, attendu] of cas) {
      const resultat = fusionner(b, l, n, choix);
      assert.ok("planning" in resultat, JSON.stringify(choix));
      const { titre, priorite, etiquettes } = tache(resultat.planning, "cablage");
      assert.deepEqual({ titre, priorite, etiquettes }, attendu, JSON.stringify(choix));
      verifierChangements(n, resultat);
    }
  });

  test("a task kept by choice after we deleted it comes back at the end, as the history adds it", () => {
    const { b, l, n } = triple((p) => { tache(p, "essais").statut = "fait"; }, (p) => supprimer(p, "essais"));
    const resultat = fusionner(b, l, n, { [cleConflit("taches", T("essais"))]: "leur" });
    assert.ok("planning" in resultat);
    assert.deepEqual(titres(resultat.planning), ["cablage", "rapport", "essais"]);
    verifierChangements(n, resultat);
  });

  test("a dependency on a task deleted on the other side is a conflict on the dependencies, with the validation's message", () => {
    const { b, l, n } = triple((p) => supprimer(p, "cablage"), (p) => { tache(p, "essais").dependances = [T("cablage")]; });
    const resultat = fusionner(b, l, n);
    assert.ok("conflits" in resultat);
    assert.equal(resultat.conflits.length, 1);
    const [conflit] = resultat.conflits;
    assert.deepEqual(
      { ...conflit, message: undefined },
      { collection: "taches", id: T("essais"), champ: "dependances", nom: "essais", base: [], leur: [], notre: [T("cablage")], message: undefined },
    );
    const attendu = validerPlanning({ ...copieJson(n), taches: n.taches.filter((/** @type {any} */ t) => t.id !== T("cablage")) });
    assert.equal(conflit.message, attendu.erreur);
    assert.match(String(conflit.message), /^taches\[0\]\.dependances\[0\]/);

    // Either choice that makes the planning valid settles it.
    for (const choix of [{ [cleConflit("taches", T("essais"), "dependances")]: "leur" }, { [cleConflit("taches", T("cablage"))]: "notre" }]) {
      const regle = fusionner(b, l, n, /** @type {any} */ (choix));
      assert.ok("planning" in regle, JSON.stringify(choix));
      assert.equal(validerPlanning(regle.planning).ok, true);
      verifierChangements(n, regle);
    }
  });

  test("a fault of the merged planning names the field it falls in, or the whole record when a side lacks it; taking their side of it settles it", () => {
    /** @param {number} n @param {string} prefixe */
    const etiquettes = (n, prefixe) => Array.from({ length: n }, (_, i) => `${prefixe}${i}`);
    /** @param {number} n @param {number} depuis */
    const jours = (n, depuis) => Array.from({ length: n }, (_, i) => ({ date: ajouterJours("2030-01-01", depuis + i), nom: "Fermeture" }));
    const cas = [
      {
        nom: "labels over their limit once merged",
        base: (/** @type {any} */ p) => { tache(p, "cablage").etiquettes = etiquettes(19, "e"); },
        leur: (/** @type {any} */ p) => { tache(p, "cablage").etiquettes.push("leur"); },
        notre: (/** @type {any} */ p) => { tache(p, "cablage").etiquettes.push("notre"); },
        lieu: (/** @type {any} */ _) => ["taches", T("cablage"), "etiquettes", "cablage"],
        chemin: /^taches\[0\]\.etiquettes/,
      },
      {
        nom: "the team's days off over their limit once merged",
        base: (/** @type {any} */ p) => { p.reglages.equipe.feries_ajoutes = jours(199, 0); },
        leur: (/** @type {any} */ p) => { p.reglages.equipe.feries_ajoutes.push(...jours(1, 300)); },
        notre: (/** @type {any} */ p) => { p.reglages.equipe.feries_ajoutes.push(...jours(1, 400)); },
        lieu: (/** @type {any} */ _) => ["planning", "reglages", "equipe.feries_ajoutes", null],
        chemin: /^reglages\.equipe\.feries_ajoutes/,
      },
      {
        nom: "a project's value for a project field deleted on the other side",
        base: () => {},
        leur: (/** @type {any} */ p) => { p.champs_projet.splice(1, 1); },
        notre: (/** @type {any} */ p) => { p.projets[0].champs = { [p.champs_projet[1].id]: "OF-12" }; },
        lieu: (/** @type {any} */ b) => ["projets", b.projets[0].id, "champs", "banc"],
        chemin: /^projets\[0\]\.champs/,
      },
      {
        nom: "a task kept by choice against their deletion, whose project they deleted too: the task as a whole",
        base: () => {},
        leur: (/** @type {any} */ p) => {
          p.taches = [];
          p.projets = [];
        },
        notre: (/** @type {any} */ p) => { tache(p, "rapport").duree_h = 2; },
        choix: /** @type {Record<string, "notre" | "leur">} */ ({ [cleConflit("taches", T("rapport"))]: "notre" }),
        lieu: (/** @type {any} */ _) => ["taches", T("rapport"), null, "rapport"],
        chemin: /^taches\[0\]\.projet/,
      },
    ];
    for (const c of cas) {
      const { b, l, n } = triple(c.leur, c.notre, c.base);
      const resultat = fusionner(b, l, n, c.choix);
      assert.ok("conflits" in resultat && resultat.conflits.length === 1, c.nom);
      const [{ message, ...conflit }] = resultat.conflits;
      const [collection, id, champ, nom] = c.lieu(b);
      assert.deepEqual(
        conflit,
        { collection, id, champ, nom, base: dans(b, collection, id, champ), leur: dans(l, collection, id, champ), notre: dans(n, collection, id, champ) },
        c.nom,
      );
      assert.match(String(message), c.chemin, c.nom);
      const regle = fusionner(b, l, n, { ...c.choix, [cleConflit(collection, id, champ)]: "leur" });
      assert.ok("planning" in regle, c.nom);
      verifierChangements(n, regle);
    }
  });

  test("a limit exceeded by the two sides together is a conflict naming the list", () => {
    const b = base();
    for (let i = b.personnes.length; i < 49; i++) b.personnes.push(nouvellePersonne({ nom: `Personne ${i}` }));
    const [l, n] = [copieJson(b), copieJson(b)];
    l.personnes.push(nouvellePersonne({ nom: "Leur recrue" }));
    n.personnes.push(nouvellePersonne({ nom: "Notre recrue" }));
    const resultat = fusionner(b, l, n);
    assert.ok("conflits" in resultat);
    assert.equal(resultat.conflits.length, 1);
    const [conflit] = resultat.conflits;
    assert.deepEqual({ ...conflit, message: undefined }, { collection: "personnes", id: null, champ: null, nom: null, base: null, leur: null, notre: null, message: undefined });
    assert.match(String(conflit.message), /^personnes/);
  });

  test("the merged planning shares nothing with the three given", () => {
    const { b, l, n } = triple((p) => { tache(p, "cablage").titre = "Leur titre"; });
    const resultat = fusionner(b, l, n);
    assert.ok("planning" in resultat);
    resultat.planning.taches[0].etiquettes.push("x");
    resultat.planning.taches[1].etiquettes.push("x");
    resultat.planning.reglages.equipe.jours_travailles.push(6);
    for (const p of [b, l, n]) {
      assert.deepEqual(p.taches.map((/** @type {any} */ t) => t.etiquettes), [[], [], []]);
      assert.deepEqual(p.reglages.equipe.jours_travailles, [1, 2, 3, 4, 5]);
    }
  });
});

describe("fusionner on random edits", () => {
  /**
   * Random edits of a copy of `planning` that keep it valid and never move a
   * record it already has: retitles, status changes, deletions of tasks no
   * task depends on, new tasks at the end as the application adds them,
   * other settings.
   * @param {any} planning
   * @param {() => number} alea
   */
  function modifier(planning, alea) {
    const p = copieJson(planning);
    const au = (/** @type {number} */ n) => Math.floor(alea() * n);
    for (let i = au(6); i > 0; i--) {
      const sorte = au(5);
      const cible = p.taches[au(p.taches.length)];
      if (sorte === 0 && cible) cible.titre = `Titre ${au(1000)}`;
      else if (sorte === 1 && cible) cible.statut = ["a_faire", "en_cours", "fait"][au(3)];
      else if (sorte === 2 && cible) p.taches = p.taches.filter((/** @type {any} */ t) => t !== cible);
      else if (sorte === 3) p.taches.push(nouvelle(`t${String(au(1e6)).padStart(6, "0")}x`));
      else p.reglages.equipe.heures_par_jour = [6, 7, 7.5, 8][au(4)];
    }
    return p;
  }

  const GRAINES = [1, 2, 3, 42, 2026, 31337, 99991, 123456];
  for (const graine of GRAINES) {
    test(`seed ${graine}: one side as the base gives the other side`, () => {
      const alea = tirage(graine);
      const b = base();
      const autre = modifier(b, alea);
      const ecarts = differencesParRecord(b, autre);
      const prisDeLeur = fusionner(b, autre, b);
      assert.ok("planning" in prisDeLeur);
      assert.equal(JSON.stringify(prisDeLeur.planning), JSON.stringify(autre));
      assert.equal(prisDeLeur.nombre, ecarts);
      const gardeLeNotre = fusionner(b, b, autre);
      assert.ok("planning" in gardeLeNotre);
      assert.equal(JSON.stringify(gardeLeNotre.planning), JSON.stringify(autre));
      assert.equal(gardeLeNotre.nombre, 0);
      verifierChangements(b, prisDeLeur);
    });
  }

  /**
   * Random edits that one side makes to the tasks, each a function to apply
   * to a planning: a side edits only its own fields (theirs the titles,
   * statuses and the labels "a", ours the durations, priorities and the
   * labels "b"), adds labels and tasks of its own, so that the edits of both
   * sides, applied in turn to the base, give the merge they must give.
   * @param {() => number} alea
   * @param {"leur" | "notre"} cote
   * @returns {Modification[]}
   */
  function editions(alea, cote) {
    const au = (/** @type {number} */ n) => Math.floor(alea() * n);
    const [retire, ajoute] = cote === "leur" ? ["a", "l"] : ["b", "n"];
    /** @type {Modification[]} */
    const faites = [];
    for (let i = au(8); i > 0; i--) {
      const sorte = au(5);
      const cle = ["cablage", "essais", "rapport"][au(3)];
      const valeur = au(1000);
      if (sorte === 0) {
        faites.push(cote === "leur" ? (p) => { tache(p, cle).titre = `Titre ${valeur}`; } : (p) => { tache(p, cle).duree_h = valeur / 2; });
      } else if (sorte === 1) {
        const [champ, valeurs] = cote === "leur" ? ["statut", ["a_faire", "en_cours", "fait"]] : ["priorite", ["haute", "moyenne", "basse"]];
        faites.push((p) => { tache(p, cle)[champ] = valeurs[valeur % 3]; });
      } else if (sorte === 2) {
        faites.push((p) => { tache(p, cle).etiquettes = tache(p, cle).etiquettes.filter((/** @type {string} */ e) => e !== retire); });
      } else if (sorte === 3) {
        const etiquette = `${ajoute}${valeur}`;
        faites.push((p) => {
          const t = tache(p, cle);
          if (!t.etiquettes.includes(etiquette)) t.etiquettes.push(etiquette);
        });
      } else {
        const id = `${ajoute}${String(valeur).padStart(6, "0")}x${i}`;
        faites.push((p) => { p.taches.push(nouvelle(id)); });
      }
    }
    return faites;
  }

  for (const graine of GRAINES) {
    test(`seed ${graine}: edits of different fields of the same tasks on each side all merge, as applied in turn`, () => {
      const alea = tirage(graine);
      const b = base();
      for (const t of b.taches) t.etiquettes = ["a", "b"];
      const [surLeur, surNotre] = [editions(alea, "leur"), editions(alea, "notre")];
      const [l, n, attendu] = [copieJson(b), copieJson(b), copieJson(b)];
      for (const f of surLeur) f(l);
      for (const f of surNotre) f(n);
      for (const f of [...surNotre, ...surLeur]) f(attendu);
      const resultat = fusionner(b, l, n);
      assert.ok("planning" in resultat, JSON.stringify(resultat));
      assert.equal(JSON.stringify(resultat.planning), JSON.stringify(attendu));
      verifierChangements(n, resultat);
    });
  }

  /**
   * How many records (tasks, and the settings) differ between two plannings.
   * @param {any} a @param {any} b
   */
  function differencesParRecord(a, b) {
    const avant = new Map(a.taches.map((/** @type {any} */ t) => [t.id, JSON.stringify(t)]));
    const apres = new Map(b.taches.map((/** @type {any} */ t) => [t.id, JSON.stringify(t)]));
    let n = JSON.stringify(a.reglages) === JSON.stringify(b.reglages) ? 0 : 1;
    for (const id of new Set([...avant.keys(), ...apres.keys()])) if (avant.get(id) !== apres.get(id)) n++;
    return n;
  }
});
