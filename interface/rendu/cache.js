// What one display works out and the next may reuse: each entry keeps its
// last value with the inputs it was computed from, compared by identity, so a
// change of period or of the panel's tab reuses the cell index, the alerts
// and the calculated mode of an unchanged planning. The inputs must be
// replaced, never changed in place (a planning changed in place comes with
// its history's version). One value per entry: nothing outlives the display
// after the next.

/** @typedef {Map<string, { cles: readonly unknown[], valeur: unknown }>} Cache */

/** @returns {Cache} */
export const creerCache = () => new Map();

/**
 * The value of an entry for these inputs: the kept one when every input is
 * the same, else computed and kept.
 * @template T
 * @param {Cache} cache
 * @param {string} nom
 * @param {readonly unknown[]} cles
 * @param {() => T} calculer
 * @returns {T}
 */
export function enCache(cache, nom, cles, calculer) {
  const garde = cache.get(nom);
  if (garde !== undefined && garde.cles.length === cles.length && garde.cles.every((cle, i) => Object.is(cle, cles[i]))) {
    return /** @type {T} */ (garde.valeur);
  }
  const valeur = calculer();
  cache.set(nom, { cles, valeur });
  return valeur;
}
