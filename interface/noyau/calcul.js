// Calculated mode: where the hours of every placed task fall, day by day, on
// the free time of its person.
//
// Each task is laid from a start day onto the person's free hours, a day at a
// time, taking what is left of each day until its duration is spent. Done
// tasks go first, from their placement up to today (that time was really
// spent); open tasks follow in dependency order, each never before today nor
// before the calculated end of the tasks it waits for, the ready ones taken
// by processing key (anchor day, day before week, priority, manual order, id).
//
// Dates are handled as day numbers counted from today. Every person has a
// table of free hours from the first day any of their tasks can start, its
// capacities asked of the calendar only for the days a walk examines (a done
// task from years ago must not cost every day since); a table of jumps
// beside it (path-compressed, as in a union-find) leads past days that have
// no free time left, so that a crowded or unavailable stretch is walked once
// rather than once per task.
import { ajouterJours, capaciteJour, ecartJours } from "./calendrier.js";
import { debutPlacement } from "./dependances.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Personne} Personne
 */

/** How many days after its start day a task may spread before it cannot be fitted. */
export const HORIZON_JOURS = 3 * 366;

// Remaining or free hours at or below this count as none.
const TOLERANCE = 1e-9;

// Above every manual order (at most 1,000,000), and small enough that a
// processing key packed with it stays a whole number below 2^53.
const SANS_ORDRE = 2 ** 21;

/** @type {ReadonlyMap<unknown, number>} */
const RANG_PRIORITE = new Map([
  ["haute", 0],
  ["moyenne", 1],
  ["basse", 2],
]);

/**
 * @typedef {{ date: string, heures: number }} Part hours laid on one day
 * @typedef {{
 *   debut: string,
 *   fin: string,
 *   parts: Part[],
 *   sansDuree: boolean,
 *   horsHorizon: boolean,
 *   attendDe: string | null,
 * }} ResultatTache
 * @typedef {{ id: string, heures: number, rang: number, nb: number }} Piece one task's share of a day
 * @typedef {{
 *   taches: Map<string, ResultatTache>,
 *   parJour: Map<string, Piece[]>,
 *   heuresJour: (personne: string, date: string) => number,
 *   heuresPosees: (personne: string, date: string) => number,
 * }} Calcul
 *   `parJour` is keyed by person id, "|" and date; `heuresJour` adds up the
 *   rounded pieces of a person's day, `heuresPosees` gives the exact hours taken from it
 */

/**
 * A task of the calculation with what its walk needs, dates as day numbers.
 * @typedef {{
 *   tache: any,
 *   libres: HeuresLibres,
 *   debut: number,
 *   cle: number,
 *   fait: boolean,
 *   rang: number,
 *   attente: number,
 *   dependantes: Entree[] | null,
 *   fin: number | null,
 * }} Entree
 *   `cle` packs the processing key but the identifier (anchor day, day or
 *   week, priority, manual order) into one whole number; `attente` counts the
 *   dependencies not laid yet; `fin` is set once the task is laid
 */

/**
 * Lays every placed task of the planning on its person's free hours.
 * @param {Planning} planning a valid planning, read only
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {Calcul}
 */
export function calculer(planning, jour) {
  const textes = textesDesJours(jour);
  /** @type {Map<string, Piece[]>} */
  const parJour = new Map();
  /** @type {Map<string, HeuresLibres>} */
  const tables = new Map();
  const entrees = entreesDuCalcul(planning, jour, tables, parJour, textes);
  /** @type {Map<string, ResultatTache>} */
  const taches = new Map();

  /**
   * @param {Entree} e
   * @param {number} debut
   * @param {number | null} dernier
   * @param {string | null} attendDe
   */
  const poserEtNoter = (e, debut, dernier, attendDe) => {
    const resultat = poser(e, debut, dernier, textes);
    resultat.attendDe = attendDe;
    taches.set(e.tache.id, resultat);
  };

  const parCle = [...entrees.values()].sort(comparerCles);
  parCle.forEach((e, rang) => (e.rang = rang));
  for (const e of parCle) if (e.fait) poserEtNoter(e, e.debut, 0, null);

  const ouvertes = parCle.filter((e) => !e.fait);
  for (const e of ouvertes) {
    for (const dep of e.tache.dependances) {
      const d = entrees.get(dep);
      if (d === undefined || d.fait) continue;
      e.attente++;
      if (d.dependantes === null) d.dependantes = [e];
      else d.dependantes.push(e);
    }
  }

  const prets = new Tas(ouvertes.filter((e) => e.attente === 0));
  for (let e = prets.extraire(); e !== undefined; e = prets.extraire()) {
    let debut = Math.max(e.debut, 0);
    /** @type {string | null} */
    let attendDe = null;
    for (const dep of e.tache.dependances) {
      const d = entrees.get(dep);
      if (d === undefined || d.fait || d.fin === null) continue;
      if (d.fin > debut) {
        debut = d.fin;
        attendDe = dep;
      }
    }
    poserEtNoter(e, debut, null, attendDe);
    for (const s of e.dependantes ?? []) if (--s.attente === 0) prets.ajouter(s);
  }

  // Only a dependency loop, which the planning's rules refuse, leaves tasks
  // unplaced; they are laid all the same rather than dropped.
  for (const t of planning.taches) {
    const e = entrees.get(t.id);
    if (e !== undefined && e.fin === null) poserEtNoter(e, Math.max(e.debut, 0), null, null);
  }

  return {
    taches,
    parJour,
    heuresJour: (personne, date) => {
      let total = 0;
      for (const piece of parJour.get(personne + "|" + date) ?? []) total += piece.heures;
      return total;
    },
    heuresPosees: (personne, date) => tables.get(personne)?.prises(ecartJours(jour, date)) ?? 0,
  };
}

/**
 * The tasks of the calculation by id: those with a placement and a person of
 * the planning (former members included).
 * @param {Planning} planning
 * @param {string} jour
 * @param {Map<string, HeuresLibres>} tables filled with a table of free hours per person of the calculation
 * @param {Map<string, Piece[]>} parJour the day lists that the tables fill
 * @param {(n: number) => string} textes
 * @returns {Map<string, Entree>}
 */
function entreesDuCalcul(planning, jour, tables, parJour, textes) {
  const personnes = new Map(planning.personnes.map((p) => [p.id, p]));
  /** @type {Map<string, Entree>} */
  const entrees = new Map();
  for (const tache of planning.taches) {
    const { placement } = tache;
    const personne = placement === null || tache.personne === null ? undefined : personnes.get(tache.personne);
    if (personne === undefined || placement === null) continue;
    const debut = ecartJours(jour, /** @type {string} */ (debutPlacement(placement)));
    const semaine = placement.type === "semaine" ? 1 : 0;
    let libres = tables.get(personne.id);
    if (libres === undefined) {
      libres = new HeuresLibres(planning, personne, debut, parJour, textes);
      tables.set(personne.id, libres);
    }
    libres.premier = Math.min(libres.premier, debut);
    entrees.set(tache.id, {
      tache,
      libres,
      debut,
      cle: (((debut + 6 * semaine) * 2 + semaine) * 4 + (RANG_PRIORITE.get(tache.priorite) ?? 1)) * SANS_ORDRE + (tache.ordre ?? SANS_ORDRE - 1),
      fait: tache.statut === "fait",
      rang: 0,
      attente: 0,
      dependantes: null,
      fin: null,
    });
  }
  return entrees;
}

/**
 * Processing order: anchor day, day placement before week placement,
 * priority, manual order, identifier (by character code).
 * @param {Entree} a
 * @param {Entree} b
 * @returns {number}
 */
function comparerCles(a, b) {
  return (
    a.cle - b.cle ||
    (a.tache.id < b.tache.id ? -1 : a.tache.id > b.tache.id ? 1 : 0)
  );
}

/**
 * Lays one task from a start day, up to a last day when one is given, and
 * adds its pieces to its person's days; a task without hours gets one 0 h
 * piece on its start day, so that it still shows somewhere.
 * @param {Entree} e
 * @param {number} debut start day
 * @param {number | null} dernier last day, or none
 * @param {(n: number) => string} textes
 * @returns {ResultatTache}
 */
function poser(e, debut, dernier, textes) {
  const { tache, libres } = e;
  const duree = tache.duree_h;
  const horizon = debut + HORIZON_JOURS;
  const limite = dernier === null ? horizon : Math.min(dernier, horizon);
  /** @type {Part[]} */
  const parts = [];
  /** @type {Piece[]} */
  const pieces = [];
  let horsHorizon = false;
  let reste = duree ?? 0;
  let d = debut;
  let fin = debut;
  while (reste > TOLERANCE) {
    const j = libres.premierJourLibre(d, limite);
    if (j > limite) {
      // The last day stops the walk first when it comes before the horizon.
      horsHorizon = dernier === null || dernier > horizon;
      break;
    }
    const h = libres.prendre(j, reste);
    const heures = arrondi(h);
    parts.push({ date: textes(j), heures });
    const piece = { id: tache.id, heures, rang: parts.length, nb: 0 };
    pieces.push(piece);
    libres.piecesDu(j).push(piece);
    reste -= h;
    fin = j;
    d = j + 1;
  }
  for (const piece of pieces) piece.nb = pieces.length;
  if (parts.length === 0) libres.piecesDu(debut).push({ id: tache.id, heures: 0, rang: 1, nb: 1 });
  e.fin = fin;
  const premier = parts.length > 0 ? parts[0].date : textes(debut);
  return {
    debut: premier,
    fin: textes(fin),
    parts,
    sansDuree: duree === null || duree === undefined,
    horsHorizon,
    attendDe: null,
  };
}

/**
 * Hours rounded to 2 decimals; the small lift keeps a half hundredth that
 * binary fractions store just below it (3.505 × 100 = 350.4999…) rounding up.
 * @param {number} h
 * @returns {number}
 */
function arrondi(h) {
  return Math.round(h * 100 + 1e-7) / 100;
}

/**
 * Date texts of day numbers counted from today, each built once.
 * @param {string} jour
 * @returns {(n: number) => string}
 */
function textesDesJours(jour) {
  /** @type {Map<number, string>} */
  const textes = new Map();
  return (n) => {
    let texte = textes.get(n);
    if (texte === undefined) {
      texte = ajouterJours(jour, n);
      textes.set(n, texte);
    }
    return texte;
  };
}

/**
 * A person's free hours, and the pieces laid on each day, from the earliest
 * start of their tasks on, with jumps past the days that have none left.
 * Days are indexed from `premier`, which is fixed before the first walk.
 */
class HeuresLibres {
  /**
   * @param {Planning} planning
   * @param {Personne} personne
   * @param {number} premier first day that may be asked for
   * @param {Map<string, Piece[]>} parJour the calculation's day lists, keyed by person and date
   * @param {(n: number) => string} textes
   */
  constructor(planning, personne, premier, parJour, textes) {
    this.planning = planning;
    this.personne = personne;
    this.premier = premier;
    this.parJour = parJour;
    this.textes = textes;
    /** @type {number[]} capacity by day, NaN until the day is examined */
    this.capacite = [];
    /** @type {number[]} free hours by day, NaN until the day is examined */
    this.libre = [];
    /** @type {number[]} for each day, a day on or after it that may still have free hours */
    this.suivant = [];
    /** @type {(Piece[] | undefined)[]} the day lists, made on the first piece */
    this.pieces = [];
  }

  /**
   * Makes room for the days up to index i, their capacities not asked yet.
   * @param {number} i
   */
  etendre(i) {
    for (let k = this.libre.length; k <= i; k++) {
      this.capacite.push(NaN);
      this.libre.push(NaN);
      this.suivant.push(k);
    }
  }

  /**
   * Free hours of the day at index i, its capacity asked on first look.
   * @param {number} i
   * @returns {number}
   */
  libreDu(i) {
    let libre = this.libre[i];
    if (Number.isNaN(libre)) {
      libre = capaciteJour(this.planning, this.personne, this.textes(this.premier + i));
      this.capacite[i] = libre;
      this.libre[i] = libre;
    }
    return libre;
  }

  /**
   * The first day from `d` on, up to `limite`, that has free hours; a day
   * after `limite` when there is none.
   * @param {number} d
   * @param {number} limite
   * @returns {number}
   */
  premierJourLibre(d, limite) {
    const depart = d - this.premier;
    const fin = limite - this.premier;
    let i = depart;
    while (i <= fin) {
      this.etendre(i);
      const s = this.suivant[i];
      if (s !== i) i = s;
      else if (this.libreDu(i) > TOLERANCE) break;
      else i = this.suivant[i] = i + 1;
    }
    // Every day passed is full: point them all at where the search ended.
    for (let k = depart; k < i; ) {
      const s = this.suivant[k];
      this.suivant[k] = i;
      k = s;
    }
    return i + this.premier;
  }

  /**
   * Takes up to `voulu` hours from a day that has free hours.
   * @param {number} d
   * @param {number} voulu
   * @returns {number} the hours taken
   */
  prendre(d, voulu) {
    const i = d - this.premier;
    const h = Math.min(this.libre[i], voulu);
    this.libre[i] -= h;
    return h;
  }

  /**
   * @param {number} d
   * @returns {number} the exact hours taken from the day
   */
  prises(d) {
    const i = d - this.premier;
    // NaN for a day never examined or outside the table: nothing taken.
    const prises = this.capacite[i] - this.libre[i];
    return prises > 0 ? prises : 0;
  }

  /**
   * The list of the pieces laid on a day, entered in the calculation's day
   * lists when first asked for.
   * @param {number} d
   * @returns {Piece[]}
   */
  piecesDu(d) {
    const i = d - this.premier;
    let liste = this.pieces[i];
    if (liste === undefined) {
      liste = [];
      this.pieces[i] = liste;
      this.parJour.set(this.personne.id + "|" + this.textes(d), liste);
    }
    return liste;
  }
}

/**
 * Binary heap of entries by processing rank: the ready list, whose first
 * task is always the one with the smallest key.
 */
class Tas {
  /** @param {Entree[]} entrees */
  constructor(entrees) {
    /** @type {Entree[]} */
    this.elements = [];
    for (const e of entrees) this.ajouter(e);
  }

  /** @param {Entree} e */
  ajouter(e) {
    const el = this.elements;
    el.push(e);
    let i = el.length - 1;
    while (i > 0) {
      const parent = (i - 1) >> 1;
      if (el[parent].rang <= e.rang) break;
      el[i] = el[parent];
      i = parent;
    }
    el[i] = e;
  }

  /** @returns {Entree | undefined} */
  extraire() {
    const el = this.elements;
    const premier = el[0];
    const dernier = el.pop();
    if (el.length === 0 || dernier === undefined) return premier;
    let i = 0;
    for (;;) {
      let plusPetit = 2 * i + 1;
      if (plusPetit >= el.length) break;
      if (plusPetit + 1 < el.length && el[plusPetit + 1].rang < el[plusPetit].rang) plusPetit++;
      if (el[plusPetit].rang >= dernier.rang) break;
      el[i] = el[plusPetit];
      i = plusPetit;
    }
    el[i] = dernier;
    return premier;
  }
}
