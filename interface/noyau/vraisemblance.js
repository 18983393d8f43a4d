// Whether typed dates look like a slip of the keyboard: an absence or a day
// off that falls only on days nobody works anyway, or a date more than a
// year away from today (day and month swapped, a wrong year). Such a change
// is still carried out, since it may be meant; the caller says why it looks
// odd, with undo at hand.
import { ajouterJours, indisponibilite, jourFerie, jourSemaine } from "./calendrier.js";

/**
 * The same day a year before and a year after a date, as texts to compare
 * with: "2027-02-29" is no day, but orders where 28 February's next day would.
 * @param {string} jour
 * @returns {[string, string]}
 */
function bornesDUnAn(jour) {
  const annee = Number(jour.slice(0, 4));
  const reste = jour.slice(4);
  return [`${annee - 1}${reste}`, `${annee + 1}${reste}`];
}

/**
 * Whether a day is off by the calendar alone (a rest day, a holiday or a day
 * added as not worked): for the team when no person is given, else for the
 * person, whose absences do not count.
 * @param {any} planning
 * @param {any | null} personne
 * @param {string} date
 * @returns {boolean}
 */
function chome(planning, personne, date) {
  if (personne !== null) {
    const type = indisponibilite(planning, personne, date)?.type;
    return type === "ferie" || type === "repos";
  }
  const equipe = planning.reglages.equipe;
  return !equipe.jours_travailles.includes(jourSemaine(date)) || jourFerie(equipe, date) !== null;
}

/**
 * Why the days from `debut` to `fin` look mistyped for an absence or a day
 * off: "loin" when one of them is more than a year away from today, "chome"
 * when every one of them is already off (for the person, or for the team
 * when no person is given); null when nothing looks odd.
 * @param {any} planning the planning before the change
 * @param {any | null} personne
 * @param {string} debut
 * @param {string} fin the last day, `debut` itself for one day
 * @param {string} jour today
 * @returns {"loin" | "chome" | null}
 */
export function doutePeriode(planning, personne, debut, fin, jour) {
  const [avant, apres] = bornesDUnAn(jour);
  if (debut < avant || fin > apres) return "loin";
  for (let d = debut; d <= fin; d = ajouterJours(d, 1)) if (!chome(planning, personne, d)) return null;
  return "chome";
}
