// Text lookup and number writing in the interface language.
//
// The two dictionaries map a key to an entry: a text with {placeholders}, a
// list of texts, or a rule (a function of the parameter record) for plurals,
// agreements and optional parts. The dictionaries may import the rule helpers
// below while this module imports them: the helpers are hoisted function
// declarations that read no module state when a dictionary builds its rules,
// so the import cycle is safe in either evaluation order.
import { FR } from "./fr.js";
import { EN } from "./en.js";

/** @typedef {string | string[] | ((p: Record<string, any>) => string)} Entree */

/** The interface languages, French first (it is also the fallback). */
export const LANGUES = Object.freeze(["fr", "en"]);

/**
 * The dictionary of a language, read at call time: when a dictionary module is
 * evaluated first, this module runs before its dictionaries are initialised.
 * @param {string} l
 * @returns {Record<string, Entree>}
 */
function dictionnaireDe(l) {
  return /** @type {Record<string, Entree>} */ (l === "en" ? EN : FR);
}

let courante = "fr";

/**
 * Makes `l` the current language when it is "fr" or "en", French otherwise.
 * @param {unknown} l
 * @returns {string} the new current language
 */
export function choisirLangue(l) {
  courante = l === "en" ? "en" : "fr";
  return courante;
}

/**
 * The current language; also the collation language of sorted names.
 * @returns {string}
 */
export function langue() {
  return courante;
}

/** @type {Map<string, Intl.Collator>} */
const collations = new Map();

/**
 * The collation of the current language, for names and titles sorted as that
 * language sorts them (accents and case among their letters).
 * @returns {Intl.Collator}
 */
export function collation() {
  let c = collations.get(courante);
  if (c === undefined) collations.set(courante, (c = new Intl.Collator(courante)));
  return c;
}

/**
 * The language proposed for a system language tag: English for "en" alone or
 * followed by a separator ("en-GB", "EN"), French for anything else, a tag
 * merely starting with the letters ("english") or a missing tag included.
 * @param {unknown} code
 * @returns {string}
 */
export function langueSysteme(code) {
  if (typeof code !== "string") return "fr";
  return /^en(?![\p{L}\p{Nd}_])/iu.test(code) ? "en" : "fr";
}

/**
 * @param {Record<string, Entree>} dictionnaire
 * @param {string} cle
 */
function possede(dictionnaire, cle) {
  // Own keys only: "constructor" or "toString" must not find Object's members.
  return Object.prototype.hasOwnProperty.call(dictionnaire, cle);
}

/**
 * The entry of a key in the current language, else in French, else the key
 * itself; a rule is applied to `p`, a text has its placeholders filled.
 * @param {string} cle
 * @param {Record<string, any> | null} [p]
 * @returns {any} a text, or the list of texts of a list entry
 */
export function t(cle, p) {
  const parametres = p ?? {};
  const dictionnaire = dictionnaireDe(courante);
  const francais = dictionnaireDe("fr");
  const entree = possede(dictionnaire, cle) ? dictionnaire[cle] : possede(francais, cle) ? francais[cle] : undefined;
  if (entree === undefined) return cle;
  if (typeof entree === "function") return entree(parametres);
  if (typeof entree === "string") return remplir(entree, parametres);
  return entree;
}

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

/**
 * A finite number in whole hundredths, a half going up: 0.575 gives 58.
 * @param {number} n
 * @returns {number}
 */
export function centiemes(n) {
  // Shift the decimal point in the shortest decimal writing of n rather than
  // multiplying by 100: 2.345 * 100 is 234.49999999999997 in binary floating
  // point, while the text "2.345e2" reads as exactly 234.5.
  const [mantisse, exposant = "0"] = String(n).split("e");
  return Math.round(Number(`${mantisse}e${Number(exposant) + 2}`));
}

/**
 * A number for display: rounded to the hundredth (a half goes up), shortest
 * form, no thousands separator, decimal comma in French.
 * @param {number} n
 * @returns {string}
 */
export function nombre(n) {
  if (!Number.isFinite(n)) return String(n);
  const arrondi = centiemes(n) / 100 || 0; // -0 and a negative half rounded to 0 write "0"
  const texte = String(arrondi);
  return courante === "fr" ? texte.replace(".", ",") : texte;
}
