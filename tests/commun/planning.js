// One builder for the small plannings of the tests: people, projects and
// tasks described in a line each, by short names that the test uses again to
// find them. Records come from the model's own constructors, so their field
// order is the file's; identifiers are readable and valid ("p-alice000…"),
// unless the description gives a record its own `id` (a test of identifier
// order, say).
import {
  planningVide,
  nouvellePersonne,
  nouveauProjet,
  nouvelleTache,
  placementJour,
  placementSemaine,
  LONGUEUR_IDENTIFIANT,
} from "../../interface/noyau/modele.js";

/**
 * A valid identifier spelling a short name: the prefix, "-", the name in
 * lower-case letters and digits (accents dropped, so "Chloé" reads "chloe"),
 * padded with "0" to the identifier length. Names that differ only past
 * the 16th character or by trailing zeros ("t1", "t10") spell the same one,
 * which the builder refuses: number a series with a fixed width ("t01").
 * @param {string} prefixe "p", "j", "t", "r" or "c"
 * @param {string} cle
 * @returns {string}
 */
export function identifiant(prefixe, cle) {
  const corps = cle.normalize("NFD").toLowerCase().replace(/[^a-z0-9]/g, "").slice(0, LONGUEUR_IDENTIFIANT);
  return `${prefixe}-${corps.padEnd(LONGUEUR_IDENTIFIANT, "0")}`;
}

/**
 * @typedef {Record<string, any> & {
 *   projet?: string, qui?: string, jour?: string, semaine?: string, deps?: string[]
 * }} DescriptionTache
 * A task: `projet` and `qui` name a project and a person of the description
 * (the first project by default, nobody by default), `jour` places it on a
 * day, `semaine` in the week starting on that date, `deps` names the tasks it
 * depends on; every other field is the task's own (`titre` defaults to the
 * short name).
 */

/**
 * @typedef {object} Description
 * @property {string} [nom] the planning's name
 * @property {Record<string, any>} [equipe] team settings replacing the defaults
 * @property {Record<string, any>} [alertes] alert thresholds replacing the defaults
 * @property {number} [premierJour] first day of the week (1 = Monday)
 * @property {Record<string, Record<string, any>>} [personnes] person fields by short name (`nom` defaults to the short name)
 * @property {Record<string, Record<string, any>>} [projets] project fields by short name; one project "banc" when none is given
 * @property {Record<string, DescriptionTache>} [taches] tasks by short name, in planning order
 */

/**
 * Builds a planning from its description.
 * @param {Description} [description]
 * @returns {{ planning: any, personnes: Record<string, any>, projets: Record<string, any>, taches: Record<string, any> }}
 * the planning and its records by short name
 */
export function planningEssai({ nom = "Essai", equipe = {}, alertes = {}, premierJour, personnes = {}, projets = { banc: {} }, taches = {} } = {}) {
  const planning = planningVide(nom);
  // Two short names spelling the same identifier ("a-b" and "ab") would give
  // two records one identifier: refused rather than left to mislead a lookup.
  const pris = new Set();
  /** @param {string} prefixe @param {string} cle @param {string} [id] */
  const nouvelId = (prefixe, cle, id = identifiant(prefixe, cle)) => {
    if (pris.has(id)) throw new Error(`identifiant « ${id} » en double (« ${cle} »)`);
    pris.add(id);
    return id;
  };
  // Persons and projects take only the constructors' fields, as tasks do, so
  // that a mistyped field fails instead of being added at the end.
  /** @param {Record<string, any>} modele @param {Record<string, any>} champs @param {string} genre */
  const connus = (modele, champs, genre) => {
    for (const champ of Object.keys(champs)) {
      if (!(champ in modele)) throw new Error(`champ de ${genre} inconnu : ${champ}`);
    }
    return { ...modele, ...champs };
  };

  Object.assign(planning.reglages.equipe, equipe);
  Object.assign(planning.reglages.alertes, alertes);
  if (premierJour !== undefined) planning.reglages.premier_jour_semaine = premierJour;

  /** @type {Record<string, any>} */
  const gens = {};
  for (const [cle, { nom: nomPersonne = cle, initiales, couleur, ...champs }] of Object.entries(personnes)) {
    gens[cle] = { ...connus(nouvellePersonne({ nom: nomPersonne, initiales, couleur }), champs, "personne"), id: nouvelId("p", cle, champs.id) };
    planning.personnes.push(gens[cle]);
  }
  /** @type {Record<string, any>} */
  const lesProjets = {};
  for (const [cle, { nom: nomProjet = cle, code, couleur, ...champs }] of Object.entries(projets)) {
    lesProjets[cle] = { ...connus(nouveauProjet({ nom: nomProjet, code, couleur }), champs, "projet"), id: nouvelId("j", cle, champs.id) };
    planning.projets.push(lesProjets[cle]);
  }
  const premierProjet = Object.keys(lesProjets)[0];

  /** @param {string} cle @param {Record<string, any>} table @param {string} genre */
  const trouver = (cle, table, genre) => {
    if (!(cle in table)) throw new Error(`${genre} « ${cle} » absent de la description`);
    return table[cle].id;
  };
  /** @type {Record<string, any>} */
  const lesTaches = {};
  for (const [cle, { projet = premierProjet, qui, jour, semaine, deps, titre = cle, ...champs }] of Object.entries(taches)) {
    lesTaches[cle] = nouvelleTache({
      titre,
      projet: trouver(projet, lesProjets, "projet"),
      ...champs,
      ...(qui === undefined ? {} : { personne: trouver(qui, gens, "personne") }),
      ...(jour === undefined ? {} : { placement: placementJour(jour) }),
      ...(semaine === undefined ? {} : { placement: placementSemaine(semaine) }),
    });
    lesTaches[cle].id = nouvelId("t", cle, champs.id);
  }
  for (const [cle, { deps = [] }] of Object.entries(taches)) {
    lesTaches[cle].dependances = deps.map((d) => trouver(d, lesTaches, "tâche"));
    planning.taches.push(lesTaches[cle]);
  }
  return { planning, personnes: gens, projets: lesProjets, taches: lesTaches };
}
