// The date entry of the interface: a text input that shows and reads dates in
// the interface language's order, whatever the system's locale (the web
// view's own date input follows the locale of its process, not the page's
// language), with a button that opens a month to pick a day from. The month
// is drawn here; opening it, moving through it and picking a day belong to
// the calendar's interaction module.
import { t } from "../i18n/i18n.js";
import { ajouterJours, debutSemaine, jourSemaine } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { dateChiffres, dateComplete, jours } from "./textes.js";

/**
 * @typedef {object} OptionsSaisieDate
 * @property {string | null} valeur the date shown, "AAAA-MM-JJ", or none
 * @property {string} jour today, where the month opens when no date is typed
 * @property {number} premierJour the first weekday of the planning's weeks, 1 (Monday) to 7
 * @property {string} [etiquette] the input's accessible name
 * @property {string} [id] the input's identifier, for a form that reads it
 * @property {string} [cle] the edit key of a value edited in place (`data-saisie`)
 * @property {string} [classe] the input's classes
 */

/**
 * A date entry: its text input and the button of its calendar.
 * @param {OptionsSaisieDate} options
 * @returns {HTMLElement}
 */
export function saisieDate({ valeur, jour, premierJour, etiquette, id, cle, classe = "saisie" }) {
  return el(
    "span",
    { class: "saisie-date", "data-jour": jour, "data-premier-jour": String(premierJour) },
    el("input", {
      type: "text",
      class: classe,
      id,
      "data-saisie": cle,
      value: valeur === null ? "" : dateChiffres(valeur),
      placeholder: t("date.format"),
      "aria-label": etiquette,
      maxlength: 10,
      autocomplete: "off",
      spellcheck: "false",
    }),
    el("button", {
      type: "button",
      class: "bouton icone petite saisie-date-bouton",
      "aria-haspopup": "dialog",
      "aria-expanded": "false",
      title: t("date.choisir"),
      "aria-label": t("date.choisir"),
      texte: "📅",
    }),
  );
}

/**
 * The first day of the month of a date, and the month before and after it.
 * @param {string} date
 * @returns {{ premier: string, precedent: string, suivant: string, jours: number }}
 */
export function moisDe(date) {
  const annee = Number(date.slice(0, 4));
  const mois = Number(date.slice(5, 7));
  const texte = (/** @type {number} */ a, /** @type {number} */ m) => `${a}-${String(m).padStart(2, "0")}-01`;
  const precedent = mois === 1 ? texte(annee - 1, 12) : texte(annee, mois - 1);
  const suivant = mois === 12 ? texte(annee + 1, 1) : texte(annee, mois + 1);
  return { premier: texte(annee, mois), precedent, suivant, jours: Number(ajouterJours(suivant, -1).slice(8, 10)) };
}

/**
 * @typedef {object} Mois what one month of the calendar shows
 * @property {string} focus the day that has the keyboard's focus; its month is the one shown
 * @property {string | null} choisi the day typed in the entry, if any
 * @property {string} jour today
 * @property {number} premierJour the first weekday of a week, 1 (Monday) to 7
 */

/**
 * One month to pick a day from, its weeks in rows starting on the
 * planning's first weekday: a grid whose only focusable cell is the focused
 * day (the keyboard moves it), the typed day selected and today marked,
 * between the buttons of the months before and after.
 * @param {Mois} mois
 * @returns {HTMLElement}
 */
export function moisCalendrier({ focus, choisi, jour, premierJour }) {
  const { premier, precedent, suivant, jours: longueur } = moisDe(focus);
  const dernier = ajouterJours(premier, longueur - 1);
  const titre = t("date.moisAnnee", { m: /** @type {string[]} */ (t("date.moisLongs"))[Number(premier.slice(5, 7)) - 1], a: premier.slice(0, 4) });
  const courts = jours();
  const longs = /** @type {string[]} */ (t("date.joursLongs"));
  const enTete = Array.from({ length: 7 }, (_, i) => ((premierJour - 1 + i) % 7) + 1);
  /** @type {HTMLElement[]} */
  const semaines = [];
  for (let debut = debutSemaine(premier, premierJour); debut <= dernier; debut = ajouterJours(debut, 7)) {
    const cellules = Array.from({ length: 7 }, (_, i) => {
      const d = ajouterJours(debut, i);
      if (d < premier || d > dernier) return el("td", { class: "hors-mois" });
      return el("td", {
        "data-date": d,
        tabindex: d === focus ? "0" : "-1",
        "aria-selected": String(d === choisi),
        "aria-current": d === jour && "date",
        "aria-label": dateComplete(d),
        class: classes(d === jour && "aujourdhui", d === choisi && "choisi", jourSemaine(d) >= 6 && "fin-semaine"),
        texte: String(Number(d.slice(8, 10))),
      });
    });
    semaines.push(el("tr", null, cellules));
  }
  const bouton = (/** @type {string} */ vers, /** @type {string} */ cle, /** @type {string} */ signe) =>
    el("button", { type: "button", class: "bouton icone petite", "data-mois": vers, title: t(cle), "aria-label": t(cle), texte: signe });
  return el(
    "div",
    { class: "calendrier", role: "dialog", "aria-label": t("date.calendrier"), "data-focus": focus },
    el(
      "div",
      { class: "calendrier-tete" },
      bouton(precedent, "date.moisPrecedent", "‹"),
      el("span", { class: "calendrier-titre", "aria-live": "polite", texte: titre }),
      bouton(suivant, "date.moisSuivant", "›"),
    ),
    el(
      "table",
      { role: "grid", "aria-label": titre },
      el(
        "thead",
        null,
        el("tr", null, enTete.map((j) => el("th", { scope: "col", abbr: longs[j - 1], texte: courts[j - 1].replace(".", "") }))),
      ),
      el("tbody", null, semaines),
    ),
  );
}
