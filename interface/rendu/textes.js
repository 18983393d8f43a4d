// Texts of dates, hours, numbers, weeks, working days and periods in the
// interface language, the showing of a text that comes from outside, and the
// translation of a page's fixed texts. Dates are
// "AAAA-MM-JJ" texts: year, month and day are read from their characters, the
// weekday through the calendar.
import { t, nombre } from "../i18n/i18n.js";
import { ajouterJours, jourSemaine, numeroSemaineIso } from "../noyau/calendrier.js";

/**
 * Short weekday names, Monday first.
 * @returns {string[]}
 */
export function jours() {
  return t("date.jours");
}

/**
 * Short month names, January first.
 * @returns {string[]}
 */
export function moisListe() {
  return t("date.mois");
}

/**
 * @param {string} d
 * @returns {number} the day of the month, without leading zero
 */
function jourDuMois(d) {
  return Number(d.slice(8, 10));
}

/**
 * @param {string} d
 * @returns {string} the short weekday name of the date
 */
function jourCourt(d) {
  return jours()[jourSemaine(d) - 1];
}

/**
 * Day and month with two digits each: "08/12".
 * @param {string} d
 * @returns {string}
 */
export function court(d) {
  return t("date.court", { j: d.slice(8, 10), m: d.slice(5, 7) });
}

/**
 * Short weekday and day number: "mar. 8" / "Tue 8".
 * @param {string} d
 * @returns {string}
 */
export function jourTexte(d) {
  return t("date.jourTexte", { js: jourCourt(d), j: jourDuMois(d) });
}

/**
 * Short weekday, day number and short month: "mar. 8 déc." / "Tue 8 Dec".
 * @param {string} d
 * @returns {string}
 */
export function dateLongue(d) {
  return t("date.longue", { js: jourCourt(d), j: jourDuMois(d), m: moisCourt(d) });
}

/**
 * The long date with its year, for a date that may be far from today:
 * "sam. 4 déc. 2027" / "Sat 4 Dec 2027".
 * @param {string} d
 * @returns {string}
 */
export function dateComplete(d) {
  return t("date.complete", { js: jourCourt(d), j: jourDuMois(d), m: moisCourt(d), a: d.slice(0, 4) });
}

/**
 * The date in digits, in the order in which the interface language writes
 * and reads it (day first in French and in British English): "04/01/2027".
 * @param {string} d
 * @returns {string}
 */
export function dateChiffres(d) {
  return t("date.chiffres", { j: d.slice(8, 10), m: d.slice(5, 7), a: d.slice(0, 4) });
}

/**
 * Day number and short month: "8 déc.".
 * @param {string} d
 * @returns {string}
 */
export function jourMois(d) {
  return t("date.jourMois", { j: jourDuMois(d), m: moisCourt(d) });
}

/**
 * @param {string} d
 * @returns {string} the short name of the date's month
 */
export function moisCourt(d) {
  return moisListe()[Number(d.slice(5, 7)) - 1];
}

/**
 * A number rounded to the hundredth, decimal comma in French.
 * @param {number} n
 * @returns {string}
 */
export function nombreTexte(n) {
  return nombre(n);
}

/**
 * A number of hours: "3,5 h" / "3.5 h".
 * @param {number} n
 * @returns {string}
 */
export function heuresTexte(n) {
  return t("date.heures", { n: nombre(n) });
}

/**
 * A time of day "HH:MM" with two-digit hours and minutes: "09 h 05" / "09:05".
 * @param {string} heure "HH:MM"
 * @returns {string}
 */
export function heureTexte(heure) {
  return t("date.heureMinute", { h: heure.slice(0, 2), m: heure.slice(3, 5) });
}

/**
 * Number of the displayed week that starts on `debut`, whatever its first
 * weekday: the ISO number of its fourth day, so a week starting on Sunday is
 * numbered like the ISO week that begins the next day.
 * @param {string} debut
 * @returns {number}
 */
export function numeroSemaine(debut) {
  return numeroSemaineIso(ajouterJours(debut, 3));
}

/**
 * A date range: "7 – 13 déc.", "30 nov. – 6 déc.", "28 déc. – 3 janv. 2027";
 * the year is written, on the right only, when the two years differ.
 * @param {string} debut
 * @param {string} fin
 * @returns {string}
 */
export function intervalle(debut, fin) {
  const memeAnnee = debut.slice(0, 4) === fin.slice(0, 4);
  const gauche = memeAnnee && debut.slice(5, 7) === fin.slice(5, 7) ? String(jourDuMois(debut)) : jourMois(debut);
  const droite = memeAnnee ? jourMois(fin) : `${jourMois(fin)} ${fin.slice(0, 4)}`;
  return t("date.intervalle", { gauche, droite });
}

/**
 * Working days in words: "lun.–ven." for Monday to Friday, "sauf ven." when
 * only weekdays are worked, else the names of the days in the list's order.
 * @param {number[]} liste weekday numbers, 1 = Monday … 7 = Sunday
 * @returns {string}
 */
export function joursTravaillesTexte(liste) {
  const noms = jours();
  const ouvres = [1, 2, 3, 4, 5];
  const presents = new Set(liste);
  if (liste.length === 5 && presents.size === 5 && ouvres.every((j) => presents.has(j))) return t("date.lunVen");
  if (liste.every((j) => j >= 1 && j <= 5)) {
    const manquants = ouvres.filter((j) => !presents.has(j)).map((j) => noms[j - 1]);
    return t("date.sauf", { jours: manquants.join(", ") });
  }
  return liste.map((j) => noms[j - 1]).join(", ");
}

/**
 * The first name: the person's name before its first space.
 * @param {{ nom: string }} personne
 * @returns {string}
 */
export function prenom(personne) {
  const espace = personne.nom.indexOf(" ");
  return espace < 0 ? personne.nom : personne.nom.slice(0, espace);
}

// Characters that change how a text shows without being seen: controls
// (line ends, escape…), bidirectional formatting (a right-to-left override
// turns "…exe.txt" around) and the line and paragraph separators.
const INVISIBLES = /[\p{Cc}\p{Bidi_Control}\u2028\u2029]/gu;

/**
 * A text from outside the planning (a lock file another program wrote) as it
 * may be shown in a message: each invisible character written as its code
 * point in brackets, "[U+202E]", so that it can neither hide nor reorder what
 * follows it.
 * @param {string} texte
 * @returns {string}
 */
export function texteVisible(texte) {
  return texte.replace(INVISIBLES, (c) => `[U+${(c.codePointAt(0) ?? 0).toString(16).toUpperCase().padStart(4, "0")}]`);
}

/**
 * The period line of the top bar.
 * @param {{ debut: string, echelle: string }} affichage first displayed day and scale ("jour" or "semaine")
 * @param {string} fin last displayed day
 * @param {boolean} kanban the Kanban view is shown (and not the dashboard)
 * @returns {string}
 */
export function textePeriode({ debut, echelle }, fin, kanban) {
  if (kanban) return t("app.periodeKanban");
  const periode = intervalle(debut, fin);
  if (echelle === "semaine") {
    return t("app.periodeSemaine", { de: numeroSemaine(debut), a: numeroSemaine(ajouterJours(fin, -6)), periode });
  }
  return t("app.periodeJour", { n: numeroSemaine(debut), periode });
}

// Attribute carrying a key → what its entry sets on the element.
const TRADUCTIONS = /** @type {[string, (e: Element, texte: string) => void][]} */ ([
  ["data-t", (e, texte) => (e.textContent = texte)],
  ["data-t-title", (e, texte) => e.setAttribute("title", texte)],
  ["data-t-aria", (e, texte) => e.setAttribute("aria-label", texte)],
  ["data-t-placeholder", (e, texte) => e.setAttribute("placeholder", texte)],
]);

/**
 * Translates the fixed texts of a page or of a part of it: the text of every
 * element carrying `data-t`, and the title, accessible label and placeholder
 * named by `data-t-title`, `data-t-aria` and `data-t-placeholder`. For a whole
 * document, its language becomes "langue.code".
 * @param {Document | Element} [racine] the whole document by default
 */
export function traduirePage(racine = globalThis.document) {
  for (const [attribut, appliquer] of TRADUCTIONS) {
    const elements = [...racine.querySelectorAll(`[${attribut}]`)];
    if ("getAttribute" in racine && racine.hasAttribute(attribut)) elements.unshift(racine);
    for (const e of elements) appliquer(e, String(t(/** @type {string} */ (e.getAttribute(attribut)))));
  }
  if (racine.nodeType === 9) /** @type {Document} */ (racine).documentElement.setAttribute("lang", t("langue.code"));
}
