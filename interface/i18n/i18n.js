// Text lookup and number writing in the interface language.
//
// The two dictionaries map a key to an entry: a text with {placeholders}, a
// list of texts, or a rule (a function of the parameter record) for plurals,
// agreements and optional parts, built with the helpers of regles.js.
import { estPluriel, pluriel, remplir } from "./regles.js";
import { FR } from "./fr.js";
import { EN } from "./en.js";

export { estPluriel, pluriel, remplir };

/** @typedef {string | string[] | ((p: Record<string, any>) => string)} Entree */

/** The interface languages, French first (it is also the fallback). */
export const LANGUES = Object.freeze(["fr", "en"]);

/**
 * The dictionary of a language.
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
 * The text of a key in each language, French first: to recognise a text the
 * application wrote in whichever language was current then.
 * @param {string} cle a key whose entries are texts
 * @returns {string[]}
 */
export function dansChaqueLangue(cle) {
  return LANGUES.map((l) => dictionnaireDe(l)[cle]).filter((entree) => typeof entree === "string");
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
 * A text kept as its key and parameters, to be written in the language of
 * each display rather than in the one it was made in (an undo label shown
 * after a change of language). A parameter may itself be one.
 * @typedef {{ readonly cle: string, readonly p: Readonly<Record<string, unknown>> | null }} ATraduire
 */

/**
 * @param {string} cle
 * @param {Record<string, unknown>} [p]
 * @returns {ATraduire}
 */
export function aTraduire(cle, p) {
  return Object.freeze({ cle, p: p === undefined ? null : Object.freeze({ ...p }) });
}

/**
 * @param {unknown} valeur
 * @returns {valeur is ATraduire}
 */
function estATraduire(valeur) {
  return valeur !== null && typeof valeur === "object" && typeof (/** @type {any} */ (valeur).cle) === "string" && "p" in valeur;
}

/**
 * A text in the current language: a plain text as it is, a kept one written
 * now, its kept parameters too.
 * @param {string | ATraduire} texte
 * @returns {string}
 */
export function traduire(texte) {
  if (!estATraduire(texte)) return String(texte);
  const p = texte.p === null ? null : Object.fromEntries(Object.entries(texte.p).map(([nom, v]) => [nom, estATraduire(v) ? traduire(v) : v]));
  return String(t(texte.cle, p));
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
