// The base of a three-way merge when the common ancestor is not known: a
// sync engine's conflict copy holds another writer's version, the file ours,
// and the version both started from is somewhere among the texts we still
// have (the backups, the texts the file held here).
//
// A base too recent is the danger: a text that already holds some of our
// changes looks, to the merge, as if their side had undone them, and the
// merge would quietly take that back. A base too old only costs conflicts
// that the user settles. So a candidate must predate their version (its
// time before the copy's), and neither side itself; among those, the one
// that shares the most records with both sides, and on a tie the older one
// (a text one side moved on from shares as much as the ancestor itself: the
// older is then the ancestor). With no such candidate the base is empty: every
// record both sides have merges field by field, and each field they hold
// differently is a conflict for the user, nothing taken back unseen.

/**
 * A text we still have, read as a planning, with the latest moment its
 * content can date from (ms since the epoch) and whatever tells where it
 * came from.
 * @template T
 * @typedef {{ planning: any, quand: number, origine: T }} Candidat
 */

/** The lists of a planning whose records are compared by identifier. */
const LISTES = ["champs_projet", "personnes", "projets", "taches", "reunions"];

/**
 * The planning that shares nothing with anyone: the base when no common
 * ancestor is left.
 * @returns {any}
 */
export function baseVide() {
  return { nom: null, reglages: {}, ...Object.fromEntries(LISTES.map((liste) => [liste, []])) };
}

/**
 * Each record of a planning by a key of its own, with its JSON text: the
 * name and the settings, and the records of every list by identifier.
 * @param {any} planning
 * @returns {Map<string, string>}
 */
function textes(planning) {
  const index = new Map([
    ["nom", JSON.stringify(planning.nom)],
    ["reglages", JSON.stringify(planning.reglages)],
  ]);
  for (const liste of LISTES) {
    for (const objet of planning[liste]) index.set(`${liste}/${objet.id}`, JSON.stringify(objet));
  }
  return index;
}

/**
 * How many records two plannings hold exactly alike.
 * @param {Map<string, string>} a
 * @param {Map<string, string>} b
 */
function enCommun(a, b) {
  let n = 0;
  for (const [cle, texte] of a) if (b.get(cle) === texte) n += 1;
  return n;
}

/**
 * @param {Map<string, string>} a
 * @param {Map<string, string>} b
 */
const identiques = (a, b) => a.size === b.size && enCommun(a, b) === a.size;

/**
 * The best common base of `leur` and `notre` among the candidates, as the
 * module's opening says; null for none (merge over `baseVide()`).
 * @template T
 * @param {Candidat<T>[]} candidats
 * @param {any} leur the other writer's version
 * @param {any} notre ours
 * @param {number} limite the moment of their version: a base must be older
 * @returns {Candidat<T> | null}
 */
export function choisirBase(candidats, leur, notre, limite) {
  const [l, n] = [textes(leur), textes(notre)];
  /** @type {{ candidat: Candidat<T>, score: number } | null} */
  let meilleur = null;
  for (const candidat of candidats) {
    if (candidat.quand >= limite) continue;
    const c = textes(candidat.planning);
    if (identiques(c, l) || identiques(c, n)) continue;
    const score = enCommun(c, l) + enCommun(c, n);
    if (meilleur === null || score > meilleur.score || (score === meilleur.score && candidat.quand < meilleur.candidat.quand)) {
      meilleur = { candidat, score };
    }
  }
  return meilleur?.candidat ?? null;
}
