// Comparison of two whole plannings, for choosing a backup copy to restore:
// a few figures of a planning, and how another planning differs from the
// current one. Objects are compared by their JSON serialisation, which is
// what restoring the copy would write.

/**
 * @typedef {import("./types.js").Planning} Planning
 */

/**
 * @typedef {{ ajoutees: number, supprimees: number, modifiees: number }} Ecarts
 * @typedef {{ taches: Ecarts, personnes: Ecarts, projets: Ecarts, reunions: Ecarts,
 *   reglages: boolean, identique: boolean }} Differences
 */

/** Collections compared object by object, by identifier. */
const COLLECTIONS = ["taches", "personnes", "projets", "reunions"];

/**
 * The figures shown beside a copy: active people, active projects, tasks and
 * tasks done.
 * @param {Planning} planning
 * @returns {{ personnes: number, projets: number, taches: number, faites: number }}
 */
export function chiffres(planning) {
  return {
    personnes: planning.personnes.filter((p) => !p.archivee).length,
    projets: planning.projets.filter((j) => !j.archive).length,
    taches: planning.taches.length,
    faites: planning.taches.filter((tache) => tache.statut === "fait").length,
  };
}

/**
 * @param {Array<{ id: string }>} objets
 * @returns {Map<string, string>} identifier → serialisation
 */
function index(objets) {
  return new Map(objets.map((objet) => [objet.id, JSON.stringify(objet)]));
}

/**
 * @param {Array<{ id: string }>} actuels
 * @param {Array<{ id: string }>} autres
 * @returns {Ecarts}
 */
function ecarts(actuels, autres) {
  const avant = index(actuels);
  const apres = index(autres);
  let ajoutees = 0;
  let modifiees = 0;
  for (const [id, texte] of apres) {
    const actuel = avant.get(id);
    if (actuel === undefined) ajoutees++;
    else if (actuel !== texte) modifiees++;
  }
  let supprimees = 0;
  for (const id of avant.keys()) if (!apres.has(id)) supprimees++;
  return { ajoutees, supprimees, modifiees };
}

/**
 * How `autre` differs from `actuel`, per collection: objects only in `autre`
 * (added), only in `actuel` (removed), in both but different (changed); and
 * whether the name, the settings or the project fields differ. Meetings are
 * counted too: a copy that differs only by its meetings is not the same
 * planning, and restoring it is how a lost meeting comes back.
 * @param {Planning} actuel
 * @param {Planning} autre
 * @returns {Differences}
 */
export function differences(actuel, autre) {
  const [taches, personnes, projets, reunions] = COLLECTIONS.map((cle) => ecarts(actuel[cle], autre[cle]));
  const reglages =
    actuel.nom !== autre.nom ||
    JSON.stringify(actuel.reglages) !== JSON.stringify(autre.reglages) ||
    JSON.stringify(actuel.champs_projet) !== JSON.stringify(autre.champs_projet);
  const identique =
    !reglages && [taches, personnes, projets, reunions].every((e) => e.ajoutees === 0 && e.supprimees === 0 && e.modifiees === 0);
  return { taches, personnes, projets, reunions, reglages, identique };
}
