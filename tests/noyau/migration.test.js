import { test, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { migrer } from "../../interface/noyau/migration.js";
import { lirePlanning } from "../../interface/noyau/validation.js";

afterEach(() => choisirLangue("fr"));

const PERSONNE = {
  id: "p-aaaaaaaaaaaaaaaa", nom: "Alice Martin", initiales: "AM", couleur: "#336699", heures_par_jour: null, jours_travailles: null,
  feries: null, feries_ajoutes: [], feries_retires: [], absences: [], archivee: false,
};

// A document as written by the first format: no project fields, projects
// without description and values, no blocked-alert threshold, tasks without
// the date of their last change of status, no meetings.
function versionUn() {
  return {
    format: "tessel",
    version: 1,
    nom: "Atelier",
    reglages: {
      premier_jour_semaine: 1,
      equipe: { heures_par_jour: 7, jours_travailles: [1, 2, 3, 4, 5], feries: "FR", feries_ajoutes: [], feries_retires: [] },
      alertes: { seuil_echeance_jours: 5 },
    },
    personnes: [PERSONNE],
    projets: [{ id: "j-aaaaaaaaaaaaaaaa", nom: "Banc", code: "BANC", couleur: "#fbe38e", archive: false }],
    taches: [{
      id: "t-aaaaaaaaaaaaaaaa", titre: "Préparer", projet: "j-aaaaaaaaaaaaaaaa", description: "", duree_h: 2, echeance: null, priorite: "haute",
      ordre: null, statut: "en_cours", etiquettes: [], personne: "p-aaaaaaaaaaaaaaaa", placement: { type: "jour", date: "2026-03-10" }, dependances: [],
    }],
  };
}

function versionDeux() {
  const { personnes, projets, taches, ...debut } = versionUn();
  return {
    ...debut,
    version: 2,
    champs_projet: [{ id: "c-aaaaaaaaaaaaaaaa", nom: "Chef", visible: true, entete: true }],
    personnes,
    projets: projets.map((j) => ({ ...j, description: "Essais", champs: { "c-aaaaaaaaaaaaaaaa": "Alice" } })),
    taches,
  };
}

test("a version 1 document opens with every addition of both steps", () => {
  const r = lirePlanning(JSON.stringify(versionUn()));
  assert.equal(r.ok, true, r.erreur);
  assert.equal(r.convertiDepuis, 1);
  const p = r.planning;
  assert.deepEqual(Object.keys(p), ["format", "version", "nom", "reglages", "champs_projet", "personnes", "projets", "taches", "reunions"]);
  assert.equal(p.version, 3);
  assert.deepEqual(p.champs_projet.map((/** @type {any} */ c) => [c.nom, c.visible, c.entete]), [["Responsable", true, false], ["Numéro d'OF", true, false]]);
  assert.deepEqual(p.projets[0], { ...versionUn().projets[0], description: "", champs: {} });
  assert.deepEqual(p.reglages.alertes, { seuil_echeance_jours: 5, bloquee_jours: 5 });
  const cles = Object.keys(p.taches[0]);
  assert.equal(cles[cles.indexOf("statut") + 1], "statut_depuis");
  assert.equal(p.taches[0].statut_depuis, null);
  assert.deepEqual(p.reunions, []);
});

test("the default project fields are named in the current language", () => {
  choisirLangue("en");
  const { objet } = /** @type {any} */ (migrer(versionUn()));
  assert.deepEqual(objet.champs_projet.map((/** @type {any} */ c) => c.nom), ["Manager", "Work order no."]);
});

test("a version 2 document gets only the additions of format 3", () => {
  const r = lirePlanning(JSON.stringify(versionDeux()));
  assert.equal(r.ok, true, r.erreur);
  assert.equal(r.convertiDepuis, 2);
  assert.deepEqual(r.planning.champs_projet, versionDeux().champs_projet);
  assert.deepEqual(r.planning.projets, versionDeux().projets);
  const relu = lirePlanning(JSON.stringify(r.planning));
  assert.equal(relu.ok, true);
  assert.equal(Object.hasOwn(relu, "convertiDepuis"), false, "a version 3 document is not converted");
});

test("the blocked threshold is placed after the deadline threshold, or replaces a value there", () => {
  /** @type {Array<[any, string[], number]>} */
  const cas = [
    [{ seuil_echeance_jours: 5, autre: 1 }, ["seuil_echeance_jours", "bloquee_jours", "autre"], 5],
    [{ bloquee_jours: 9, seuil_echeance_jours: 5 }, ["bloquee_jours", "seuil_echeance_jours"], 5],
    [{ autre: 1 }, ["autre", "bloquee_jours"], 5],
  ];
  for (const [alertes, ordre, valeur] of cas) {
    const doc = versionDeux();
    doc.reglages.alertes = alertes;
    const { objet } = /** @type {any} */ (migrer(doc));
    assert.deepEqual(Object.keys(objet.reglages.alertes), ordre);
    assert.equal(objet.reglages.alertes.bloquee_jours, valeur);
  }
});

test("fields the step adds at the top level keep their own value, unknown fields stay for validation", () => {
  const doc = { inconnu: 1, ...versionDeux(), reunions: "pas une liste" };
  const { objet } = /** @type {any} */ (migrer(doc));
  assert.deepEqual(Object.keys(objet), ["format", "version", "nom", "reglages", "champs_projet", "personnes", "projets", "taches", "reunions", "inconnu"]);
  assert.equal(objet.reunions, "pas une liste");
  assert.equal(lirePlanning(JSON.stringify(doc)).erreur, "fichier : champ inconnu « inconnu »");
});

test("a broken document is converted and still refused", () => {
  const doc = { ...versionDeux(), reglages: 5 };
  const r = lirePlanning(JSON.stringify(doc));
  assert.deepEqual(r, { ok: false, erreur: "reglages : objet attendu", chemin: "reglages" });
  assert.deepEqual(Object.keys(/** @type {any} */ (migrer(doc).objet)).at(-1), "reunions");
});

test("versions without a step are left as they are", () => {
  for (const version of [0, 1.5, "2", 3, null]) {
    const doc = { ...versionUn(), version };
    const resultat = migrer(doc);
    assert.equal(resultat.objet, doc);
    assert.equal(resultat.depuis, null);
  }
  for (const version of [0, 1.5, "2"]) {
    assert.equal(lirePlanning(JSON.stringify({ ...versionUn(), version })).erreur, "version : version de format inconnue");
  }
  for (const v of [null, 3, [], { format: "autre", version: 1 }]) assert.deepEqual(migrer(v), { objet: v, depuis: null });
});

test("the value given is never modified", () => {
  const doc = versionUn();
  const avant = JSON.stringify(doc);
  const premier = migrer(doc);
  assert.equal(JSON.stringify(doc), avant);
  const second = /** @type {any} */ (migrer(doc));
  assert.deepEqual({ ...second.objet, champs_projet: [] }, { .../** @type {any} */ (premier.objet), champs_projet: [] });
});
