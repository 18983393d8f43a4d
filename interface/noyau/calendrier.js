// The working calendar: dates, weeks, public holidays, and each person's
// working time.
//
// A date is a text "AAAA-MM-JJ"; arithmetic runs on day numbers, the count of
// days since 1970-01-01 at midnight UTC, so a change of summer time never moves
// a date. Only `aujourdhui` reads the local clock.
//
// Capacities are asked for every person and day of every display, so the day
// path allocates nothing once warm: date texts are cached by day number,
// holiday sets by calendar and year, and each list of added days, worked
// holidays or absences is indexed once, keyed by the list itself. The
// planning's lists are replaced, never edited in place (the history puts
// copies into the planning), so an index stays true to its list; an index
// whose list changed length is rebuilt all the same.
import { t } from "../i18n/i18n.js";

const MS_JOUR = 86_400_000;

/**
 * @typedef {{ date: string, nom: string }} JourAjoute
 * @typedef {{ debut: string, fin: string, demi_journee: null | "matin" | "apres_midi", motif?: string | null }} Absence
 * @typedef {{
 *   heures_par_jour: number,
 *   jours_travailles: number[],
 *   feries: string,
 *   feries_ajoutes: JourAjoute[],
 *   feries_retires: string[],
 * }} Reglages
 * @typedef {{
 *   heures_par_jour: number | null,
 *   jours_travailles: number[] | null,
 *   feries: string | null,
 *   feries_ajoutes: JourAjoute[],
 *   feries_retires: string[],
 *   absences: Absence[],
 * }} PersonneCalendrier the fields of a person that the calendar reads
 * @typedef {{ reglages: { equipe: Reglages } }} PlanningCalendrier the part of a planning that the calendar reads
 * @typedef {{ type: "ferie", nom: string, partielle: false }
 *   | { type: "repos", partielle: false }
 *   | { type: "absence", partielle: boolean, demi_journee: null | "matin" | "apres_midi" }} Indisponibilite
 * @typedef {{ date: string, cle: string, depuis?: number } | { paques: number, cle: string }} RegleFerie
 *   a fixed day "MM-JJ" (from the year `depuis` on, when given), or a day counted from Easter Sunday
 */

// ---------------------------------------------------------------------------
// Dates

/**
 * Year of a date text, read digit by digit.
 * @param {string} date
 * @returns {number}
 */
function anneeDe(date) {
  return (
    (date.charCodeAt(0) - 48) * 1000 +
    (date.charCodeAt(1) - 48) * 100 +
    (date.charCodeAt(2) - 48) * 10 +
    (date.charCodeAt(3) - 48)
  );
}

/**
 * Day number of a date text.
 * @param {string} date
 * @returns {number}
 */
function numeroJour(date) {
  const annee = anneeDe(date);
  const mois = (date.charCodeAt(5) - 48) * 10 + (date.charCodeAt(6) - 48);
  const jour = (date.charCodeAt(8) - 48) * 10 + (date.charCodeAt(9) - 48);
  return Date.UTC(annee, mois - 1, jour) / MS_JOUR;
}

// Texts of the day numbers from 1999-12-01 to 2101-01-31, built on first use:
// the valid years and the weeks that overlap them.
const PREMIER_CACHE = Date.UTC(1999, 11, 1) / MS_JOUR;
const TEXTES = new Array(Date.UTC(2101, 1, 1) / MS_JOUR - PREMIER_CACHE).fill(undefined);

/**
 * Date text of a day number.
 * @param {number} n
 * @returns {string}
 */
function texteJour(n) {
  const rang = n - PREMIER_CACHE;
  if (rang >= 0 && rang < TEXTES.length) {
    return (TEXTES[rang] ??= new Date(n * MS_JOUR).toISOString().slice(0, 10));
  }
  return new Date(n * MS_JOUR).toISOString().slice(0, 10);
}

/**
 * Weekday number of a day number, 1 = Monday … 7 = Sunday (day 0 was a Thursday).
 * @param {number} n
 */
function jourSemaineDe(n) {
  return ((((n + 3) % 7) + 7) % 7) + 1;
}

/**
 * @param {number} n
 * @returns {string}
 */
function deuxChiffres(n) {
  return n < 10 ? "0" + n : String(n);
}

/**
 * Today's date in the local calendar of the workstation (never UTC, which is
 * still yesterday shortly after local midnight east of Greenwich).
 * @param {Date | number} [instant] the current instant; the clock when absent
 * @returns {string}
 */
export function aujourdhui(instant) {
  const d = instant === undefined ? new Date() : new Date(instant);
  return `${d.getFullYear()}-${deuxChiffres(d.getMonth() + 1)}-${deuxChiffres(d.getDate())}`;
}

/**
 * Whether a value is a real date "AAAA-MM-JJ" of the years 2000 to 2100.
 * @param {unknown} v
 * @returns {boolean}
 */
export function estDateValide(v) {
  // Read by character codes: a planning holds tens of thousands of dates.
  if (typeof v !== "string" || v.length !== 10 || v.charCodeAt(4) !== 0x2d || v.charCodeAt(7) !== 0x2d) return false;
  for (const i of POSITIONS_CHIFFRES) {
    const c = v.charCodeAt(i);
    if (c < 0x30 || c > 0x39) return false;
  }
  const annee = anneeDe(v);
  const mois = (v.charCodeAt(5) - 48) * 10 + (v.charCodeAt(6) - 48);
  const jour = (v.charCodeAt(8) - 48) * 10 + (v.charCodeAt(9) - 48);
  return annee >= 2000 && annee <= 2100 && mois >= 1 && mois <= 12 && jour >= 1 && jour <= joursDuMois(annee, mois);
}

const POSITIONS_CHIFFRES = [0, 1, 2, 3, 5, 6, 8, 9];

/**
 * @param {number} annee
 * @param {number} mois 1 to 12
 * @returns {number} its number of days
 */
function joursDuMois(annee, mois) {
  if (mois === 2) return annee % 4 === 0 && (annee % 100 !== 0 || annee % 400 === 0) ? 29 : 28;
  return mois === 4 || mois === 6 || mois === 9 || mois === 11 ? 30 : 31;
}

/**
 * @param {string} date
 * @param {number} n whole number of days, may be negative
 * @returns {string} the date n days later
 */
export function ajouterJours(date, n) {
  return texteJour(numeroJour(date) + n);
}

/**
 * @param {string} de
 * @param {string} a
 * @returns {number} days from `de` to `a`, negative when `a` is earlier
 */
export function ecartJours(de, a) {
  return Math.round(numeroJour(a) - numeroJour(de));
}

/**
 * @param {string} date
 * @returns {number} 1 = Monday … 7 = Sunday
 */
export function jourSemaine(date) {
  return jourSemaineDe(numeroJour(date));
}

/**
 * @param {string} debut
 * @param {number} n
 * @returns {string[]} the n consecutive dates from `debut`
 */
export function joursDe(debut, n) {
  const premier = numeroJour(debut);
  return Array.from({ length: Math.max(0, n) }, (_, i) => texteJour(premier + i));
}

/**
 * First day of the week that holds the date.
 * @param {string} date
 * @param {number} [premierJour] weekday a week starts on, 1 (Monday) to 7 (Sunday)
 * @returns {string}
 */
export function debutSemaine(date, premierJour = 1) {
  const n = numeroJour(date);
  return texteJour(n - ((jourSemaineDe(n) - premierJour + 7) % 7));
}

/**
 * ISO 8601 week number: that of the Thursday of the date's Monday-to-Sunday week.
 * @param {string} date
 * @returns {number}
 */
export function numeroSemaineIso(date) {
  const n = numeroJour(date);
  const jeudi = n + 4 - jourSemaineDe(n);
  return 1 + Math.floor((jeudi - Date.UTC(anneeDe(texteJour(jeudi)), 0, 1) / MS_JOUR) / 7);
}

/**
 * Easter Sunday of a Gregorian year, by the anonymous algorithm of Meeus,
 * Jones and Butcher.
 * @param {number} annee
 * @returns {string}
 */
export function paques(annee) {
  const a = annee % 19;
  const b = Math.floor(annee / 100);
  const c = annee % 100;
  const d = Math.floor(b / 4);
  const e = b % 4;
  const f = Math.floor((b + 8) / 25);
  const g = Math.floor((b - f + 1) / 3);
  const h = (19 * a + b - d - g + 15) % 30;
  const i = Math.floor(c / 4);
  const k = c % 4;
  const l = (32 + 2 * e + 2 * i - h - k) % 7;
  const m = Math.floor((a + 11 * h + 22 * l) / 451);
  const mois = Math.floor((h + l - 7 * m + 114) / 31);
  const jour = ((h + l - 7 * m + 114) % 31) + 1;
  return `${annee}-${deuxChiffres(mois)}-${deuxChiffres(jour)}`;
}

// ---------------------------------------------------------------------------
// Holiday calendars

/** @type {Readonly<Record<string, readonly RegleFerie[]>>} */
export const CALENDRIERS = gele({
  FR: [
    { date: "01-01", cle: "ferie.jourAn" },
    { paques: 1, cle: "ferie.lundiPaques" },
    { date: "05-01", cle: "ferie.travail" },
    { date: "05-08", cle: "ferie.victoire" },
    { paques: 39, cle: "ferie.ascension" },
    { paques: 50, cle: "ferie.lundiPentecote" },
    { date: "07-14", cle: "ferie.nationale" },
    { date: "08-15", cle: "ferie.assomption" },
    { date: "11-01", cle: "ferie.toussaint" },
    { date: "11-11", cle: "ferie.armistice1918" },
    { date: "12-25", cle: "ferie.noel" },
  ],
  BE: [
    { date: "01-01", cle: "ferie.nouvelAn" },
    { paques: 1, cle: "ferie.lundiPaques" },
    { date: "05-01", cle: "ferie.travail" },
    { paques: 39, cle: "ferie.ascension" },
    { paques: 50, cle: "ferie.lundiPentecote" },
    { date: "07-21", cle: "ferie.nationale" },
    { date: "08-15", cle: "ferie.assomption" },
    { date: "11-01", cle: "ferie.toussaint" },
    { date: "11-11", cle: "ferie.armistice" },
    { date: "12-25", cle: "ferie.noel" },
  ],
  CH: [
    { date: "01-01", cle: "ferie.nouvelAn" },
    { paques: -2, cle: "ferie.vendrediSaint" },
    { paques: 1, cle: "ferie.lundiPaques" },
    { paques: 39, cle: "ferie.ascension" },
    { paques: 50, cle: "ferie.lundiPentecote" },
    { date: "08-01", cle: "ferie.nationale" },
    { date: "12-25", cle: "ferie.noel" },
    { date: "12-26", cle: "ferie.saintEtienne" },
  ],
  LU: [
    { date: "01-01", cle: "ferie.nouvelAn" },
    { paques: 1, cle: "ferie.lundiPaques" },
    { date: "05-01", cle: "ferie.travail" },
    { date: "05-09", cle: "ferie.europe", depuis: 2019 },
    { paques: 39, cle: "ferie.ascension" },
    { paques: 50, cle: "ferie.lundiPentecote" },
    { date: "06-23", cle: "ferie.nationale" },
    { date: "08-15", cle: "ferie.assomption" },
    { date: "11-01", cle: "ferie.toussaint" },
    { date: "12-25", cle: "ferie.noel" },
    { date: "12-26", cle: "ferie.saintEtienne" },
  ],
  DE: [
    { date: "01-01", cle: "ferie.nouvelAn" },
    { paques: -2, cle: "ferie.vendrediSaint" },
    { paques: 1, cle: "ferie.lundiPaques" },
    { date: "05-01", cle: "ferie.travail" },
    { paques: 39, cle: "ferie.ascension" },
    { paques: 50, cle: "ferie.lundiPentecote" },
    { date: "10-03", cle: "ferie.uniteAllemande" },
    { date: "12-25", cle: "ferie.noel" },
    { date: "12-26", cle: "ferie.lendemainNoel" },
  ],
});

/**
 * @param {Record<string, RegleFerie[]>} calendriers
 * @returns {Readonly<Record<string, readonly RegleFerie[]>>}
 */
function gele(calendriers) {
  for (const regles of Object.values(calendriers)) {
    regles.forEach((r) => Object.freeze(r));
    Object.freeze(regles);
  }
  return Object.freeze(calendriers);
}

/**
 * @param {string} code one of the keys of `CALENDRIERS`
 * @returns {string} the calendar's name in the current language
 */
export function nomCalendrier(code) {
  return t("pays." + code);
}

/** @type {Map<string, Map<string, string>>} holiday sets by "code:year"; kept for the life of the process */
const ENSEMBLES_FERIES = new Map();

/**
 * The holiday set of a calendar and year, shared through the cache.
 * @param {string} code
 * @param {number} annee
 * @returns {Map<string, string>}
 */
function ensembleFeries(code, annee) {
  const cle = code + ":" + annee;
  let ensemble = ENSEMBLES_FERIES.get(cle);
  if (ensemble === undefined) {
    ensemble = construireEnsemble(code, annee);
    ENSEMBLES_FERIES.set(cle, ensemble);
  }
  return ensemble;
}

/**
 * @param {string} code
 * @param {number} annee
 * @returns {Map<string, string>}
 */
function construireEnsemble(code, annee) {
  const regles = CALENDRIERS[code];
  if (regles === undefined) throw new Error("calendrier de jours fériés inconnu : " + code);
  const dimanche = numeroJour(paques(annee));
  /** @type {Map<string, string>} */
  const ensemble = new Map();
  for (const regle of regles) {
    if ("paques" in regle) {
      ensemble.set(texteJour(dimanche + regle.paques), regle.cle);
    } else if (regle.depuis === undefined || annee >= regle.depuis) {
      // A later rule on the same date renames it; the date keeps its first place.
      ensemble.set(`${annee}-${regle.date}`, regle.cle);
    }
  }
  return ensemble;
}

/**
 * The holiday set of a calendar for a year, in the order of the calendar's
 * rules: date → name key. The result is the caller's own copy.
 * @param {string} code one of the keys of `CALENDRIERS`
 * @param {number} annee
 * @returns {Map<string, string>}
 */
export function feriesAnnee(code, annee) {
  return new Map(ensembleFeries(code, annee));
}

/**
 * Name key of the calendar's holiday on a date, if any.
 * @param {string} code
 * @param {string} date
 * @returns {string | undefined}
 */
function cleFerie(code, date) {
  return ensembleFeries(code, anneeDe(date)).get(date);
}

// ---------------------------------------------------------------------------
// Indexes of the planning's lists

/**
 * An index of a list, rebuilt when the list's length changes.
 * @template L, I
 * @param {WeakMap<L[], { taille: number, index: I }>} caches
 * @param {L[]} liste
 * @param {(liste: L[]) => I} construire
 * @returns {I}
 */
function indexDe(caches, liste, construire) {
  const connu = caches.get(liste);
  if (connu !== undefined && connu.taille === liste.length) return connu.index;
  const index = construire(liste);
  caches.set(liste, { taille: liste.length, index });
  return index;
}

/** @type {WeakMap<string[], { taille: number, index: Set<string> }>} */
const INDEX_RETIRES = new WeakMap();
/** @type {WeakMap<JourAjoute[], { taille: number, index: Map<string, string> }>} */
const INDEX_AJOUTES = new WeakMap();

/**
 * @param {string[]} retires
 * @param {string} date
 */
function estRetire(retires, date) {
  return retires.length > 0 && indexDe(INDEX_RETIRES, retires, (l) => new Set(l)).has(date);
}

/**
 * Name of the first added day of the list on the date.
 * @param {JourAjoute[]} ajoutes
 * @param {string} date
 * @returns {string | undefined}
 */
function nomAjoute(ajoutes, date) {
  if (ajoutes.length === 0) return undefined;
  return indexDe(INDEX_AJOUTES, ajoutes, (liste) => {
    /** @type {Map<string, string>} */
    const noms = new Map();
    for (const a of liste) if (!noms.has(a.date)) noms.set(a.date, a.nom);
    return noms;
  }).get(date);
}

/**
 * Absences sorted by first day, with the latest last day of each prefix, so
 * that the absences covering a date are found by a binary search and a short
 * walk back instead of a scan of the whole list.
 * @typedef {{ debuts: string[], fins: string[], rangs: number[], finMax: string[], absences: Absence[] }} IndexAbsences
 */

/** @type {WeakMap<Absence[], { taille: number, index: IndexAbsences }>} */
const INDEX_ABSENCES = new WeakMap();

/**
 * @param {Absence[]} absences
 * @returns {IndexAbsences}
 */
function indexerAbsences(absences) {
  const rangs = absences.map((_, i) => i);
  rangs.sort((x, y) => (absences[x].debut < absences[y].debut ? -1 : absences[x].debut > absences[y].debut ? 1 : x - y));
  const debuts = rangs.map((r) => absences[r].debut);
  const fins = rangs.map((r) => absences[r].fin);
  /** @type {string[]} */
  const finMax = [];
  fins.forEach((fin, i) => finMax.push(i > 0 && finMax[i - 1] > fin ? finMax[i - 1] : fin));
  return { debuts, fins, rangs, finMax, absences };
}

/**
 * The first absence of the list, in list order, covering the date.
 * @param {Absence[]} absences
 * @param {string} date
 * @returns {Absence | null}
 */
function absenceDuJour(absences, date) {
  if (absences.length === 0) return null;
  const index = indexDe(INDEX_ABSENCES, absences, indexerAbsences);
  // Last absence starting on or before the date.
  let bas = 0;
  let haut = index.debuts.length;
  while (bas < haut) {
    const milieu = (bas + haut) >>> 1;
    if (index.debuts[milieu] <= date) bas = milieu + 1;
    else haut = milieu;
  }
  let premier = -1;
  for (let i = bas - 1; i >= 0 && index.finMax[i] >= date; i--) {
    if (index.fins[i] >= date && (premier === -1 || index.rangs[i] < premier)) premier = index.rangs[i];
  }
  return premier === -1 ? null : index.absences[premier];
}

// ---------------------------------------------------------------------------
// Working time

/**
 * A person's effective settings: each working setting the person's own when
 * not null, else the team's; the added days and worked holidays are the
 * team's followed by the person's.
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @returns {Reglages}
 */
export function reglagesEffectifs(planning, personne) {
  const equipe = planning.reglages.equipe;
  return {
    heures_par_jour: personne.heures_par_jour ?? equipe.heures_par_jour,
    jours_travailles: [...(personne.jours_travailles ?? equipe.jours_travailles)],
    feries: personne.feries ?? equipe.feries,
    feries_ajoutes: [...equipe.feries_ajoutes, ...personne.feries_ajoutes].map((a) => ({ ...a })),
    feries_retires: [...equipe.feries_retires, ...personne.feries_retires],
  };
}

/**
 * Name of the holiday or day off on a date, or null when the day is not one.
 * A worked holiday outweighs everything, a day added by hand included.
 * @param {Reglages} reglages effective settings, or the team settings themselves
 * @param {string} date
 * @returns {string | null}
 */
export function jourFerie(reglages, date) {
  if (estRetire(reglages.feries_retires, date)) return null;
  const ajoute = nomAjoute(reglages.feries_ajoutes, date);
  if (ajoute !== undefined) return ajoute;
  const cle = cleFerie(reglages.feries, date);
  return cle === undefined ? null : t(cle);
}

// The calendar's answers for a day of a person, without building the person's
// effective settings: the team's list is read, then the person's.
const LIBRE = 0;
const FERIE = 1;
const REPOS = 2;
const ABSENT = 3;
const DEMI_ABSENT = 4;

/**
 * Name, or name key, of the person's holiday or day off on a date; step by
 * step as `jourFerie` over the effective settings.
 * @param {Reglages} equipe
 * @param {PersonneCalendrier} personne
 * @param {string} date
 * @returns {{ nom: string } | { cle: string } | null}
 */
function ferieDe(equipe, personne, date) {
  if (estRetire(equipe.feries_retires, date) || estRetire(personne.feries_retires, date)) return null;
  const nom = nomAjoute(equipe.feries_ajoutes, date) ?? nomAjoute(personne.feries_ajoutes, date);
  if (nom !== undefined) return { nom };
  const cle = cleFerie(personne.feries ?? equipe.feries, date);
  return cle === undefined ? null : { cle };
}

/**
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @param {string} date
 * @returns {number} LIBRE, FERIE, REPOS, ABSENT or DEMI_ABSENT
 */
function etatDuJour(planning, personne, date) {
  const equipe = planning.reglages.equipe;
  if (ferieDe(equipe, personne, date) !== null) return FERIE;
  if (!(personne.jours_travailles ?? equipe.jours_travailles).includes(jourSemaine(date))) return REPOS;
  const absence = absenceDuJour(personne.absences, date);
  if (absence === null) return LIBRE;
  return absence.demi_journee === null ? ABSENT : DEMI_ABSENT;
}

/**
 * The person's unavailability on a date, or null when they work normally:
 * a holiday first (even on a rest day or during an absence), then a rest
 * day, then the first absence of their list covering the date.
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @param {string} date
 * @returns {Indisponibilite | null}
 */
export function indisponibilite(planning, personne, date) {
  const etat = etatDuJour(planning, personne, date);
  if (etat === LIBRE) return null;
  if (etat === FERIE) {
    const ferie = /** @type {{ nom: string } | { cle: string }} */ (ferieDe(planning.reglages.equipe, personne, date));
    return { type: "ferie", nom: "nom" in ferie ? ferie.nom : t(ferie.cle), partielle: false };
  }
  if (etat === REPOS) return { type: "repos", partielle: false };
  const absence = /** @type {Absence} */ (absenceDuJour(personne.absences, date));
  return { type: "absence", partielle: absence.demi_journee !== null, demi_journee: absence.demi_journee };
}

/**
 * Hours the person has on a date: a full day, half of it on a half-day
 * absence (not rounded), nothing on any other unavailability.
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @param {string} date
 * @returns {number}
 */
export function capaciteJour(planning, personne, date) {
  const etat = etatDuJour(planning, personne, date);
  if (etat !== LIBRE && etat !== DEMI_ABSENT) return 0;
  const heures = personne.heures_par_jour ?? planning.reglages.equipe.heures_par_jour;
  return etat === LIBRE ? heures : heures / 2;
}

/** How far after a day its following working days are sought: a year and a day. */
const HORIZON_JOURS_SUIVANTS = 366;

/**
 * The first `n` days after `date` on which the person has working time (a
 * half-day absence leaves some), sought a year and a day ahead: fewer when
 * that is not enough.
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @param {string} date
 * @param {number} n
 * @returns {string[]}
 */
export function joursTravaillesApres(planning, personne, date, n) {
  /** @type {string[]} */
  const jours = [];
  const premier = numeroJour(date);
  for (let k = 1; k <= HORIZON_JOURS_SUIVANTS && jours.length < n; k++) {
    const jour = texteJour(premier + k);
    if (capaciteJour(planning, personne, jour) > 0) jours.push(jour);
  }
  return jours;
}

/**
 * Hours the person has over the 7 days from `debut`, whatever weekday it is.
 * @param {PlanningCalendrier} planning
 * @param {PersonneCalendrier} personne
 * @param {string} debut
 * @returns {number}
 */
export function capaciteSemaine(planning, personne, debut) {
  const premier = numeroJour(debut);
  let total = 0;
  for (let i = 0; i < 7; i++) total += capaciteJour(planning, personne, texteJour(premier + i));
  return total;
}

/**
 * Team working days after `de`, up to and including `a`, by the team settings
 * alone. With a cap, the walk stops once the count passes it and answers
 * cap + 1, so a far date costs only a few days' walk.
 * @param {PlanningCalendrier} planning
 * @param {string} de
 * @param {string} a
 * @param {number} [plafond] no cap when absent
 * @returns {number}
 */
export function joursOuvresEntre(planning, de, a, plafond = Infinity) {
  const equipe = planning.reglages.equipe;
  const dernier = numeroJour(a);
  let compte = 0;
  for (let n = numeroJour(de) + 1; n <= dernier && compte <= plafond; n++) {
    if (equipe.jours_travailles.includes(jourSemaineDe(n)) && jourFerie(equipe, texteJour(n)) === null) compte++;
  }
  return compte;
}
