// How typed values are read, the same wherever a value is edited: one-line
// texts, hours per day, durations, dates, project codes, initials and numbers
// of days. Each reader returns the value, null for an empty entry where empty
// means "no value", or `undefined` for an entry that does not make sense.
import { nettoyerTexte } from "../noyau/modele.js";
import { estDateValide } from "../noyau/calendrier.js";

const ESPACES = /\s+/gu;
const HEURES = /^\d{1,2}(?:\.\d{1,2})?$/;
const DECIMAL = /^(?:\d+(?:\.\d*)?|\.\d+)$/;
const DATE_SAISIE = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})$/;

/**
 * A one-line text: cleaned, every run of white space made one space.
 * @param {string} texte
 * @returns {string}
 */
export function ligneSaisie(texte) {
  return nettoyerTexte(texte).replace(ESPACES, " ");
}

/**
 * An hours or duration entry without its decimal comma and final "h".
 * @param {string} texte
 */
function sansUnite(texte) {
  return texte.trim().replace(",", ".").replace(/\s*h$/i, "");
}

/**
 * Hours per day: "7", "7,75", "8.25 h", "8H"; from 0.25 to 24, to the hundredth.
 * @param {string} texte
 * @returns {number | null | undefined}
 */
export function heuresSaisies(texte) {
  const brut = sansUnite(texte);
  if (brut === "") return null;
  if (!HEURES.test(brut)) return undefined;
  const n = Math.round(Number(brut) * 100) / 100;
  return n >= 0.25 && n <= 24 ? n : undefined;
}

/**
 * A duration in hours: above 0, at most 1000, in steps of 0.5.
 * @param {string} texte
 * @returns {number | null | undefined}
 */
export function dureeSaisie(texte) {
  const brut = sansUnite(texte);
  if (brut === "") return null;
  if (!DECIMAL.test(brut)) return undefined;
  const n = Number(brut);
  const demis = n * 2;
  return n > 0 && n <= 1000 && Math.abs(demis - Math.round(demis)) < 1e-9 ? n : undefined;
}

// A duration typed at the end of a title: a number, its unit "h" right after
// it or after spaces, set apart from the title by white space.
const DUREE_FINALE = /\s+(\d+(?:[.,]\d+)?\s*h)$/iu;

/**
 * A task typed on one line: its title, and the duration typed after it
 * ("Maquette 3h", "Maquette 3,5 h"); a line that ends in no duration is all
 * title.
 * @param {string} texte
 * @returns {{ titre: string, duree: number | null } | { refus: "titre" | "duree" }}
 *   `refus` names what makes no sense: an empty title, or a duration out of its rule
 */
export function titreEtDuree(texte) {
  const ligne = ligneSaisie(texte);
  const m = DUREE_FINALE.exec(` ${ligne}`);
  const titre = m === null ? ligne : ligne.slice(0, ligne.length - m[1].length).trim();
  if (titre === "") return { refus: "titre" };
  if (m === null) return { titre, duree: null };
  const duree = dureeSaisie(m[1]);
  return typeof duree === "number" ? { titre, duree } : { refus: "duree" };
}

/**
 * A date: "AAAA-MM-JJ" as a date input gives it, or day, month and a
 * four-digit year separated by "/", "." or "-".
 * @param {string} texte
 * @returns {string | null | undefined}
 */
export function dateSaisie(texte) {
  const brut = texte.trim();
  if (brut === "") return null;
  if (estDateValide(brut)) return brut;
  const m = DATE_SAISIE.exec(brut);
  if (m === null) return undefined;
  const date = `${m[3]}-${m[2].padStart(2, "0")}-${m[1].padStart(2, "0")}`;
  return estDateValide(date) ? date : undefined;
}

/**
 * A project code: ASCII letters and digits of the entry, in capitals, 1 to 6.
 * @param {string} texte
 * @returns {string | undefined}
 */
export function codeSaisi(texte) {
  const code = texte.normalize("NFD").replace(/[^A-Za-z0-9]/g, "").toUpperCase();
  return code.length >= 1 && code.length <= 6 ? code : undefined;
}

/**
 * Initials: the entry without white space, in capitals, 1 to 3 characters.
 * @param {string} texte
 * @returns {string | undefined}
 */
export function initialesSaisies(texte) {
  const initiales = nettoyerTexte(texte.replace(ESPACES, "").toUpperCase());
  const n = Array.from(initiales).length;
  return n >= 1 && n <= 3 ? initiales : undefined;
}

/**
 * A whole number of days within bounds.
 * @param {string} texte
 * @param {number} min
 * @param {number} max
 * @returns {number | null | undefined}
 */
export function joursSaisis(texte, min, max) {
  const brut = ligneSaisie(texte);
  if (brut === "") return null;
  const n = Number(brut);
  return Number.isInteger(n) && n >= min && n <= max ? n : undefined;
}
