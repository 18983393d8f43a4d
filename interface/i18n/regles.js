// The rule helpers of the dictionaries: filling placeholders and choosing a
// plural. A module of their own, imported by the dictionaries and by i18n.js,
// so that no two modules import each other.

/**
 * Replaces each {name} (letters, digits, underscores) by the parameter of
 * that name; a placeholder without parameter stays as written.
 * @param {string} texte
 * @param {Record<string, any> | null} [p]
 * @returns {string}
 */
export function remplir(texte, p = {}) {
  return texte.replace(/\{([\p{L}\p{Nd}_]+)\}/gu, (motif, nom) =>
    p != null && Object.prototype.hasOwnProperty.call(p, nom) && p[nom] !== undefined ? String(p[nom]) : motif,
  );
}

/**
 * A rule entry choosing between a singular and a plural text by the count in
 * parameter `nom` (plural above 1, so 0 takes the singular), placeholders
 * filled. The count may be a number or a number already written by `nombre`
 * ("1,5"). Example: `pluriel("{n} tâche", "{n} tâches")`.
 * @param {string} singulier
 * @param {string} plurielle
 * @param {string} [nom] name of the count parameter, "n" by default
 * @returns {(p: Record<string, any>) => string}
 */
export function pluriel(singulier, plurielle, nom = "n") {
  return (p = {}) => remplir(estPluriel(p?.[nom]) ? plurielle : singulier, p);
}

/**
 * Whether a count takes the plural: above 1, in either decimal writing.
 * @param {unknown} compte
 * @returns {boolean}
 */
export function estPluriel(compte) {
  return Number(typeof compte === "string" ? compte.replace(",", ".") : compte) > 1;
}
