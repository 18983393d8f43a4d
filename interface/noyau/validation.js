// Strict validation of a planning, and the reader and writer of its file text.
//
// Every check stops at the first fault and raises an ErreurValidation carrying
// the path of the faulty value; `validerPlanning` and `lirePlanning` turn that
// error into a read result and let every other error through, since any other
// error is a fault of the program, not of the data.
//
// Records are walked along their known structure only: a value of the wrong
// kind is refused without being looked into, so an arbitrarily deep or large
// JSON value costs no more than its first level. Field names are read as own
// properties, so keys such as "__proto__" or "constructor" are plain unknown
// fields.
import { t, nombre } from "../i18n/i18n.js";
import {
  FORMAT,
  VERSION_FORMAT,
  LIMITES,
  PREFIXES,
  LONGUEUR_IDENTIFIANT,
  STATUTS,
  PRIORITES,
  DEMI_JOURNEES,
} from "./modele.js";
import { estDateValide, debutSemaine, jourSemaine, CALENDRIERS } from "./calendrier.js";
import { liensDe, premiereBoucle } from "./dependances.js";
/** @typedef {import("./dependances.js").Liens} Liens */
import { migrer } from "./migration.js";
import { decoderJson, clesDe, ordreDuFichierGarde, peutAvoirCleEntiere } from "./json.js";
import { Repertoire, empreinte } from "./repertoire.js";

export { LIMITES };

export class ErreurValidation extends Error {
  /**
   * @param {string} chemin path of the faulty value
   * @param {string} texte localised text of the fault
   */
  constructor(chemin, texte) {
    super(chemin + t("ponct.deuxPoints") + texte);
    this.name = "ErreurValidation";
    this.chemin = chemin;
    this.texte = texte;
  }
}

/**
 * Runs `verifier` on each element; a fault's path, relative to the element,
 * gets the element's path in front. Paths are written only for a fault: a
 * planning's tasks and meeting summaries would otherwise make hundreds of
 * thousands of them at each reading.
 * @template T
 * @param {T[]} elements
 * @param {string} chemin the list's path
 * @param {(element: T, a: any, b: any, position: number) => void} verifier
 * @param {any} [a] passed to `verifier`, so that no function is made per list
 * @param {any} [b]
 */
function verifierChacun(elements, chemin, verifier, a, b) {
  for (let i = 0; i < elements.length; i++) {
    try {
      verifier(elements[i], a, b, i);
    } catch (e) {
      if (e instanceof ErreurValidation) throw new ErreurValidation(`${chemin}[${i}]${e.chemin}`, e.texte);
      throw e;
    }
  }
}

/**
 * Runs `verifier`, a fault's relative path under `chemin`.
 * @param {string} chemin
 * @param {() => void} verifier
 */
function verifierSous(chemin, verifier) {
  try {
    verifier();
  } catch (e) {
    if (e instanceof ErreurValidation) throw new ErreurValidation(chemin + e.chemin, e.texte);
    throw e;
  }
}

/**
 * @param {string} chemin
 * @param {string} cle
 * @param {Record<string, unknown>} [p]
 * @returns {never}
 */
function echec(chemin, cle, p) {
  throw new ErreurValidation(chemin, String(t(cle, p)));
}

/** @param {unknown} v @returns {v is Record<string, unknown>} */
const estObjet = (v) => typeof v === "object" && v !== null && !Array.isArray(v);

const aLui = Object.prototype.hasOwnProperty;

// Numbers in messages and in the file: shortest round-trip digits, never an exponent.
/** @param {number} n @returns {string} */
function ecrireNombre(n) {
  const s = String(n);
  const e = s.indexOf("e");
  if (e < 0) return s;
  const signe = s[0] === "-" ? "-" : "";
  const [entier, fraction = ""] = s.slice(signe.length, e).split(".");
  const chiffres = entier + fraction;
  const point = entier.length + Number(s.slice(e + 1));
  if (point <= 0) return signe + "0." + "0".repeat(-point) + chiffres;
  if (point >= chiffres.length) return signe + chiffres + "0".repeat(point - chiffres.length);
  return signe + chiffres.slice(0, point) + "." + chiffres.slice(point);
}

/** @param {unknown} v JSON form of a value in a message; containers are abbreviated */
function formeJson(v) {
  if (v === undefined) return "undefined";
  if (typeof v === "number") return Number.isFinite(v) ? ecrireNombre(v) : String(v);
  if (Array.isArray(v)) return "[…]";
  if (typeof v === "object" && v !== null) return "{…}";
  return JSON.stringify(v);
}

// ---- single values ----

const REFUSES = /[\u0000-\u0008\u000b-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2060-\u2064\u2066-\u2069\ufeff]/;
const ESPACE = "[\\t\\n\\u000b\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff]";
const ESPACE_AUX_BORDS = new RegExp(`^${ESPACE}|${ESPACE}$`);
const SURROGAT = /[\ud800-\udfff]/;

// The class of each UTF-16 code unit, one bit per class, so that a text is
// checked with one look-up per character and no branch: characters of
// identifiers, and those that keep a single-line or multi-line text simple
// (see `estSimple`). Branches on ranges of characters are mispredicted on
// random identifiers and accented words, and cost more than the rest of
// the check.
const DANS_IDENTIFIANT = 1;
const SIMPLE_LIGNE = 2;
const SIMPLE_LIGNES = 4;
const CLASSES = new Uint8Array(0x10000);
for (let c = 0x30; c <= 0x39; c++) CLASSES[c] |= DANS_IDENTIFIANT;
for (let c = 0x61; c <= 0x7a; c++) CLASSES[c] |= DANS_IDENTIFIANT;
for (let c = 0x20; c < 0x7f; c++) CLASSES[c] |= SIMPLE_LIGNE | SIMPLE_LIGNES;
for (let c = 0xa0; c < 0x300; c++) CLASSES[c] |= SIMPLE_LIGNE | SIMPLE_LIGNES;
CLASSES[0x09] |= SIMPLE_LIGNES;
CLASSES[0x0a] |= SIMPLE_LIGNES;

/**
 * Whether a text is made only of printable characters below U+0300 (ASCII
 * and Latin-1, Latin Extended, spacing modifiers), and of line feeds and
 * tabs if it is multi-line: such a text holds no combining mark, no refused
 * character and no surrogate, so it is NFC and its length is its number of
 * code points. Nearly every text of a planning is one.
 * @param {string} v
 * @param {boolean} multiligne
 */
function estSimple(v, multiligne) {
  let classe = multiligne ? SIMPLE_LIGNES : SIMPLE_LIGNE;
  for (let i = 0; i < v.length; i++) classe &= CLASSES[v.charCodeAt(i)];
  return classe !== 0;
}

/** @param {number} code */
const espaceSimple = (code) => code === 0x20 || code === 0xa0;

/**
 * @param {string} s
 * @returns {number} its length in code points (an unpaired surrogate counts as one)
 */
export function longueur(s) {
  if (!SURROGAT.test(s)) return s.length;
  let n = 0;
  for (const _ of s) n++;
  return n;
}

/**
 * @param {unknown} v
 * @param {string} chemin
 * @param {number} min 0 or 1
 * @param {number} max
 * @param {boolean} [multiligne]
 */
function texte(v, chemin, min, max, multiligne = false) {
  if (typeof v !== "string") echec(chemin, "val.texte");
  const simple = estSimple(v, multiligne);
  const n = simple ? v.length : longueur(v);
  if (n < min) echec(chemin, "val.texteVide");
  if (n > max) echec(chemin, "val.texteLong", { n, max });
  if (simple) {
    // The only white space such a text can hold is U+0020 and U+00A0.
    if (!multiligne && n > 0 && (espaceSimple(v.charCodeAt(0)) || espaceSimple(v.charCodeAt(n - 1)))) echec(chemin, "val.espaces");
    return;
  }
  if (v.normalize("NFC") !== v) echec(chemin, "val.nfc");
  if (REFUSES.test(v)) echec(chemin, "val.controle");
  if (multiligne) return;
  if (v.includes("\n") || v.includes("\t")) echec(chemin, "val.retour");
  if (ESPACE_AUX_BORDS.test(v)) echec(chemin, "val.espaces");
}

// The rules of the numbers, made once: a planning checks some fifty thousand.
const SANS_REGLE = Object.freeze({});
const ENTIER = Object.freeze({ entier: true });
const CENTIEME = Object.freeze({ pas: 0.01 });
const DEMI_HEURE = Object.freeze({ pas: 0.5 });

/**
 * @param {unknown} v
 * @param {string} chemin
 * @param {number} min
 * @param {number} max
 * @param {{ entier?: boolean, pas?: number }} [regle]
 */
function nombreBorne(v, chemin, min, max, { entier = false, pas } = SANS_REGLE) {
  if (typeof v !== "number" || !Number.isFinite(v)) echec(chemin, "val.nombre");
  if (entier && !Number.isInteger(v)) echec(chemin, "val.entier");
  if (v < min || v > max) echec(chemin, "val.bornes", { v: ecrireNombre(v), min: ecrireNombre(min), max: ecrireNombre(max) });
  if (pas !== undefined) {
    const q = v / pas;
    if (Math.abs(q - Math.round(q)) > 1e-9) echec(chemin, "val.pas", { pas: nombre(pas) });
  }
}

// Dates found valid are kept: a planning repeats the same few hundred days
// many times, and the engines decode such short texts as shared ones whose
// hash is made once. Bounded by the number of days from 2000 to 2100.
/** @type {Set<unknown>} */
const datesValides = new Set();

/** @param {unknown} v @param {string} chemin */
function date(v, chemin) {
  if (datesValides.has(v)) return;
  if (!estDateValide(v)) echec(chemin, "val.date");
  datesValides.add(v);
}

/**
 * Whether a valid date is the first day of its week.
 * @param {string} jour
 * @param {number} [premierJour] the first weekday, Monday when absent
 */
function estDebutDeSemaine(jour, premierJour = 1) {
  // The offset `debutSemaine` steps back by: no text made for each week.
  return (jourSemaine(jour) - premierJour + 7) % 7 === 0;
}

/** @param {unknown} v @param {string} chemin @param {number} max @returns {unknown[]} */
function liste(v, chemin, max) {
  if (!Array.isArray(v)) echec(chemin, "val.liste");
  if (v.length > max) echec(chemin, "val.listeLongue", { n: v.length, max });
  return v;
}

/**
 * Whether `v` is one of `possibles`, compared exactly: a loop the engine
 * compiles in place, where a call of `includes` per value would not be.
 * @param {unknown} v
 * @param {readonly unknown[]} possibles
 */
function parmi(v, possibles) {
  for (let i = 0; i < possibles.length; i++) if (possibles[i] === v) return true;
  return false;
}

/** @param {unknown} v @param {string} chemin @param {readonly unknown[]} possibles */
function choix(v, chemin, possibles) {
  if (!parmi(v, possibles)) echec(chemin, "val.choix", { v: formeJson(v), possibles: possibles.join(", ") });
}

/** @param {unknown} v @param {string} chemin */
function booleen(v, chemin) {
  if (v !== true && v !== false) echec(chemin, "val.booleen");
}

const COULEUR = /^#[0-9a-fA-F]{6}$/;
/** @param {unknown} v @param {string} chemin */
function couleur(v, chemin) {
  if (typeof v !== "string" || !COULEUR.test(v)) echec(chemin, "val.couleur");
}

/**
 * Whether `v` is the prefix, "-" and LONGUEUR_IDENTIFIANT characters of a–z
 * and 0–9, read by character codes (a planning holds some fifty thousand);
 * hashed on the way for the tables of identifiers.
 * @param {unknown} v
 * @param {string} prefixe
 * @returns {number} `empreinte(v)` when it is, -1 when not
 */
function empreinteIdentifiant(v, prefixe) {
  if (typeof v !== "string" || v.length !== prefixe.length + 1 + LONGUEUR_IDENTIFIANT) return -1;
  let h = 0x811c9dc5;
  for (let i = 0; i < prefixe.length; i++) {
    const c = v.charCodeAt(i);
    if (c !== prefixe.charCodeAt(i)) return -1;
    h = Math.imul(h ^ c, 0x01000193);
  }
  if (v.charCodeAt(prefixe.length) !== 0x2d) return -1;
  h = Math.imul(h ^ 0x2d, 0x01000193);
  let classe = DANS_IDENTIFIANT;
  for (let i = prefixe.length + 1; i < v.length; i++) {
    const c = v.charCodeAt(i);
    classe &= CLASSES[c];
    h = Math.imul(h ^ c, 0x01000193);
  }
  return classe !== 0 ? h & 0x7fffffff : -1;
}

/**
 * @param {unknown} v
 * @param {string} chemin
 * @param {string} type a key of PREFIXES
 * @returns {number} the identifier's `empreinte`
 */
function identifiant(v, chemin, type) {
  const h = empreinteIdentifiant(v, PREFIXES[type]);
  if (h < 0) echec(chemin, "val.identifiant", { type });
  return h;
}

/** @type {WeakMap<readonly string[], Set<string>>} */
const ensembles = new WeakMap();
/** @param {readonly string[]} liste */
function ensembleDe(liste) {
  let ensemble = ensembles.get(liste);
  if (!ensemble) {
    ensemble = new Set(liste);
    ensembles.set(liste, ensemble);
  }
  return ensemble;
}

/**
 * @param {unknown} v
 * @param {string} chemin
 * @param {readonly string[]} attendus a constant list
 * @returns {Record<string, any>}
 */
function champsExacts(v, chemin, attendus) {
  if (!estObjet(v)) echec(chemin, "val.objet");
  if (aSesChampsDansLOrdre(v, attendus)) return v;
  const cles = clesDe(v);
  const connus = ensembleDe(attendus);
  for (const cle of cles) {
    if (!connus.has(cle)) echec(chemin, "val.champInconnu", { cle });
  }
  // Every field is known and named once: as many fields as expected means none is missing.
  if (cles.length === attendus.length) return v;
  for (const cle of attendus) {
    if (!aLui.call(v, cle)) echec(chemin, "val.champManquant", { cle });
  }
  return v;
}

/**
 * Whether a record holds exactly the expected fields in their order, as the
 * file writes it: the common case, read without building the list of its
 * keys. Allocating while a freshly decoded planning is young makes the
 * collector copy all of it.
 * @param {Record<string, unknown>} v
 * @param {readonly string[]} attendus
 */
function aSesChampsDansLOrdre(v, attendus) {
  if (ordreDuFichierGarde()) return false;
  let i = 0;
  for (const cle in v) {
    if (cle !== attendus[i]) return false;
    i++;
  }
  // Only own fields: a prototype's would be listed after all of the
  // record's own, so the last one tells for all.
  return i === attendus.length && aLui.call(v, attendus[i - 1]);
}

/** @param {unknown} v @param {string} chemin */
function joursTravailles(v, chemin) {
  const jours = liste(v, chemin, 7);
  jours.forEach((j, i) => nombreBorne(j, `${chemin}[${i}]`, 1, 7, ENTIER));
  if (new Set(jours).size !== jours.length) echec(chemin, "val.jourDouble");
}

const CHAMPS_FERIE = ["date", "nom"];
/** @param {Record<string, unknown>} r @param {string} chemin path of the record holding both lists */
function feriesManuels(r, chemin) {
  const cheminAjoutes = chemin + ".feries_ajoutes";
  liste(r.feries_ajoutes, cheminAjoutes, LIMITES.feriesManuels).forEach((f, i) => {
    const c = `${cheminAjoutes}[${i}]`;
    const ferie = champsExacts(f, c, CHAMPS_FERIE);
    date(ferie.date, c + ".date");
    texte(ferie.nom, c + ".nom", 1, LIMITES.nomFerie);
  });
  const cheminRetires = chemin + ".feries_retires";
  liste(r.feries_retires, cheminRetires, LIMITES.feriesManuels).forEach((d, i) => date(d, `${cheminRetires}[${i}]`));
}

const CHAMPS_JOUR = ["type", "date"];
const CHAMPS_SEMAINE = ["type", "debut"];
const TYPES_PLACEMENT = /** @type {unknown[]} */ (["jour", "semaine"]);
/**
 * @param {unknown} v
 * @param {string} chemin
 * @param {number | null} premierJour first weekday, or null where weeks are not checked
 */
function placement(v, chemin, premierJour) {
  if (!estObjet(v)) echec(chemin, "val.objet");
  // Sub-paths are written only for a fault: every task has a placement.
  const type = aLui.call(v, "type") ? v.type : undefined;
  if (!parmi(type, TYPES_PLACEMENT)) choix(type, chemin + ".type", TYPES_PLACEMENT);
  if (type === "jour") {
    champsExacts(v, chemin, CHAMPS_JOUR);
    date(v.date, chemin + ".date");
    return;
  }
  champsExacts(v, chemin, CHAMPS_SEMAINE);
  date(v.debut, chemin + ".debut");
  if (premierJour !== null && !estDebutDeSemaine(/** @type {string} */ (v.debut), premierJour)) {
    echec(chemin + ".debut", "val.pasPremierJour");
  }
}

/**
 * @param {unknown[]} elements
 * @param {string} chemin
 * @param {boolean} [references] whether other records name these by identifier:
 *   the table built is then kept for `contient`
 * @returns {Repertoire} the table of the list's text identifiers
 */
function identifiantsUniques(elements, chemin, references = false) {
  let repertoire = new Repertoire(elements);
  for (let i = 0; i < elements.length; i++) {
    const e = elements[i];
    const id = estObjet(e) && aLui.call(e, "id") ? e.id : undefined;
    if (typeof id !== "string") {
      identifiantsUniquesDeToutesSortes(elements, chemin);
      repertoire = Repertoire.de(elements);
      break;
    }
    if (repertoire.ajouter(id, empreinte(id), i) >= 0) echec(`${chemin}[${i}].id`, "val.idDouble");
  }
  if (references) repertoires.set(elements, repertoire);
  return repertoire;
}

const SANS_IDENTIFIANT = Symbol("sans identifiant");
/**
 * The same for a list where some record has no text identifier (a record
 * that is thus refused later on): values of every kind compared as a Map's
 * keys, records without one sharing a missing identifier.
 * @param {unknown[]} elements
 * @param {string} chemin
 */
function identifiantsUniquesDeToutesSortes(elements, chemin) {
  const vus = new Set();
  for (let i = 0; i < elements.length; i++) {
    const e = elements[i];
    const id = estObjet(e) && aLui.call(e, "id") ? e.id : SANS_IDENTIFIANT;
    if (vus.has(id)) echec(`${chemin}[${i}].id`, "val.idDouble");
    vus.add(id);
  }
}

// ---- records ----

/**
 * Planning name: single-line text of 1 to 100 characters.
 * @param {unknown} nom
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerNomPlanning(nom, chemin = "nom") {
  texte(nom, chemin, 1, LIMITES.nomPlanning);
}

const CHAMPS_REGLAGES = ["premier_jour_semaine", "equipe", "alertes"];
const CHAMPS_EQUIPE = ["heures_par_jour", "jours_travailles", "feries", "feries_ajoutes", "feries_retires"];
const CHAMPS_ALERTES = ["seuil_echeance_jours", "bloquee_jours"];
/**
 * @param {unknown} r settings record
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerReglages(r, chemin = "reglages") {
  const reglages = champsExacts(r, chemin, CHAMPS_REGLAGES);
  nombreBorne(reglages.premier_jour_semaine, chemin + ".premier_jour_semaine", 1, 7, ENTIER);
  const cheminEquipe = chemin + ".equipe";
  const equipe = champsExacts(reglages.equipe, cheminEquipe, CHAMPS_EQUIPE);
  nombreBorne(equipe.heures_par_jour, cheminEquipe + ".heures_par_jour", 0.25, LIMITES.heuresParJourMax, CENTIEME);
  joursTravailles(equipe.jours_travailles, cheminEquipe + ".jours_travailles");
  choix(equipe.feries, cheminEquipe + ".feries", Object.keys(CALENDRIERS));
  feriesManuels(equipe, cheminEquipe);
  const cheminAlertes = chemin + ".alertes";
  const alertes = champsExacts(reglages.alertes, cheminAlertes, CHAMPS_ALERTES);
  nombreBorne(alertes.seuil_echeance_jours, cheminAlertes + ".seuil_echeance_jours", 0, LIMITES.seuilEcheanceMax, ENTIER);
  nombreBorne(alertes.bloquee_jours, cheminAlertes + ".bloquee_jours", 1, LIMITES.bloqueeJoursMax, ENTIER);
}

const CHAMPS_PERSONNE = [
  "id",
  "nom",
  "initiales",
  "couleur",
  "heures_par_jour",
  "jours_travailles",
  "feries",
  "feries_ajoutes",
  "feries_retires",
  "absences",
  "archivee",
];

const CHAMPS_ABSENCE = ["debut", "fin", "demi_journee", "motif"];
/**
 * @param {unknown} p person record
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerPersonne(p, chemin = "personne") {
  const personne = champsExacts(p, chemin, CHAMPS_PERSONNE);
  identifiant(personne.id, chemin + ".id", "personne");
  texte(personne.nom, chemin + ".nom", 1, LIMITES.nomPersonne);
  texte(personne.initiales, chemin + ".initiales", 1, 3);
  couleur(personne.couleur, chemin + ".couleur");
  if (personne.heures_par_jour !== null) {
    nombreBorne(personne.heures_par_jour, chemin + ".heures_par_jour", 0.25, LIMITES.heuresParJourMax, CENTIEME);
  }
  if (personne.jours_travailles !== null) joursTravailles(personne.jours_travailles, chemin + ".jours_travailles");
  if (personne.feries !== null) choix(personne.feries, chemin + ".feries", Object.keys(CALENDRIERS));
  feriesManuels(personne, chemin);
  const cheminAbsences = chemin + ".absences";
  liste(personne.absences, cheminAbsences, LIMITES.absences).forEach((a, i) => {
    const c = `${cheminAbsences}[${i}]`;
    const absence = champsExacts(a, c, CHAMPS_ABSENCE);
    date(absence.debut, c + ".debut");
    date(absence.fin, c + ".fin");
    if (absence.fin < absence.debut) echec(c, "val.finAvantDebut");
    if (absence.demi_journee !== null) {
      choix(absence.demi_journee, c + ".demi_journee", DEMI_JOURNEES);
      if (absence.debut !== absence.fin) echec(c, "val.demiJournee");
    }
    if (absence.motif !== null) texte(absence.motif, c + ".motif", 1, LIMITES.motifAbsence);
  });
  booleen(personne.archivee, chemin + ".archivee");
}

const CHAMPS_CHAMP = ["id", "nom", "visible", "entete"];
/**
 * @param {unknown} c project field record
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerChampProjet(c, chemin = "champ") {
  const champ = champsExacts(c, chemin, CHAMPS_CHAMP);
  identifiant(champ.id, chemin + ".id", "champ");
  texte(champ.nom, chemin + ".nom", 1, LIMITES.nomChamp);
  booleen(champ.visible, chemin + ".visible");
  booleen(champ.entete, chemin + ".entete");
}

/**
 * The whole list of project fields.
 * @param {unknown} champs
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerChampsProjet(champs, chemin = "champs_projet") {
  const elements = liste(champs, chemin, LIMITES.champsProjet);
  elements.forEach((c, i) => validerChampProjet(c, `${chemin}[${i}]`));
  identifiantsUniques(elements, chemin);
  if (elements.filter((/** @type {any} */ c) => c.entete === true).length > 1) echec(chemin, "val.uneEntete");
}

const CODE_PROJET = /^[A-Z0-9]{1,6}$/;
const CHAMPS_PROJET = ["id", "nom", "code", "couleur", "description", "archive", "champs"];

/**
 * @param {unknown} j project record
 * @param {string} [chemin]
 * @param {unknown} [planning] when given, field values must name its project fields
 * @returns {void}
 */
export function validerProjet(j, chemin = "projet", planning) {
  const champsConnus = planning === undefined ? null : identifiantsDe(/** @type {any} */ (planning)?.champs_projet);
  verifierProjet(j, chemin, champsConnus);
}

/**
 * @param {unknown} j
 * @param {string} chemin
 * @param {Set<unknown> | null} champsConnus
 */
function verifierProjet(j, chemin, champsConnus) {
  const projet = champsExacts(j, chemin, CHAMPS_PROJET);
  identifiant(projet.id, chemin + ".id", "projet");
  texte(projet.nom, chemin + ".nom", 1, LIMITES.nomProjet);
  if (typeof projet.code !== "string" || !CODE_PROJET.test(projet.code)) echec(chemin + ".code", "val.code");
  couleur(projet.couleur, chemin + ".couleur");
  texte(projet.description, chemin + ".description", 0, LIMITES.descriptionProjet);
  booleen(projet.archive, chemin + ".archive");
  const cheminChamps = chemin + ".champs";
  const valeurs = projet.champs;
  if (!estObjet(valeurs)) echec(cheminChamps, "val.objet");
  const cles = clesDe(valeurs);
  if (cles.length > LIMITES.champsProjet) echec(cheminChamps, "val.tropDeValeurs");
  for (const cle of cles) {
    identifiant(cle, cheminChamps, "champ");
    if (champsConnus !== null && !champsConnus.has(cle)) echec(cheminChamps, "val.champProjetInconnu", { cle });
    texte(valeurs[cle], cheminChamps + "." + cle, 1, LIMITES.valeurChamp);
  }
}

/** @param {unknown} elements @returns {Set<unknown>} identifiers of the records of a list */
function identifiantsDe(elements) {
  const ids = new Set();
  if (Array.isArray(elements)) for (const e of elements) if (estObjet(e) && aLui.call(e, "id")) ids.add(e.id);
  return ids;
}

const CHAMPS_TACHE = [
  "id",
  "titre",
  "projet",
  "description",
  "duree_h",
  "echeance",
  "priorite",
  "ordre",
  "statut",
  "statut_depuis",
  "etiquettes",
  "personne",
  "placement",
  "dependances",
];

/**
 * What a task's references are checked against: the planning's lists and
 * first weekday; and, while a whole planning is read, the tables of its
 * people's and projects' identifiers, fresh (so that a miss is certain), and
 * the walk of its tasks.
 * @typedef {{
 *   projets: unknown, personnes: unknown, taches: unknown, premierJour: number,
 *   tableProjets: Repertoire | null, tablePersonnes: Repertoire | null, passage: Passage | null,
 * }} References
 */

/**
 * The walk of a planning's tasks (see `verifierTachesEnUnPassage`): the table
 * of their identifiers, filled as they are checked, the position of the task
 * being checked, and the links found (see `Liens`), those to a task further
 * down the list waiting for the end of the walk, with their place in `cibles`.
 * @typedef {{
 *   table: Repertoire, position: number, debuts: Int32Array, cibles: number[],
 *   places: number[], enAttente: string[], empreintes: number[],
 * }} Passage
 */

/**
 * @param {any} planning
 * @param {Repertoire | null} [tableProjets]
 * @param {Repertoire | null} [tablePersonnes]
 * @returns {References}
 */
function referencesDe(planning, tableProjets = null, tablePersonnes = null) {
  return {
    projets: planning?.projets,
    personnes: planning?.personnes,
    taches: planning?.taches,
    premierJour: planning?.reglages?.premier_jour_semaine,
    tableProjets,
    tablePersonnes,
    passage: null,
  };
}

// The table of identifiers of each list that records refer to, kept per
// list: a miss builds it again from the list as it is now (see Repertoire),
// so it may be stale (the history changes lists in place) without ever
// giving a wrong answer, and checking every task of a planning one by one
// stays linear.
/** @type {WeakMap<unknown[], Repertoire>} */
const repertoires = new WeakMap();

/**
 * @param {unknown} liste
 * @param {string} id a well-formed identifier
 * @param {number} h its `empreinte`
 * @returns {boolean} whether a record of the list has that identifier
 */
function contient(liste, id, h) {
  if (!Array.isArray(liste)) return false;
  const repertoire = repertoires.get(liste);
  if (repertoire !== undefined && repertoire.position(id, h) >= 0) return true;
  const neuf = Repertoire.de(liste);
  repertoires.set(liste, neuf);
  return neuf.position(id, h) >= 0;
}

/**
 * @param {Repertoire | null} table a fresh table of the list, when there is one
 * @param {unknown} liste
 * @param {string} id a well-formed identifier
 * @param {number} h its `empreinte`
 */
function trouve(table, liste, id, h) {
  return table !== null ? table.position(id, h) >= 0 : contient(liste, id, h);
}

/**
 * A task, its references checked against the planning as it is.
 * @param {unknown} planning
 * @param {unknown} t task record
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerTache(planning, t, chemin = "tache") {
  const refs = referencesDe(planning);
  verifierSous(chemin, () => verifierTache(t, refs));
}

/**
 * A task, its paths relative to it (see `verifierChacun`).
 * @param {unknown} tache
 * @param {References} refs
 */
function verifierTache(tache, refs) {
  const t = champsExacts(tache, "", CHAMPS_TACHE);
  const h = identifiant(t.id, ".id", "tache");
  refs.passage?.table.ajouter(t.id, h, refs.passage.position);
  texte(t.titre, ".titre", 1, LIMITES.titre);
  if (!trouve(refs.tableProjets, refs.projets, t.projet, identifiant(t.projet, ".projet", "projet"))) {
    echec(".projet", "val.projetInexistant");
  }
  texte(t.description, ".description", 0, LIMITES.description, true);
  if (t.duree_h !== null) nombreBorne(t.duree_h, ".duree_h", 0, LIMITES.dureeMax, DEMI_HEURE);
  if (t.echeance !== null) date(t.echeance, ".echeance");
  if (t.priorite !== null) choix(t.priorite, ".priorite", PRIORITES);
  if (t.ordre !== null) nombreBorne(t.ordre, ".ordre", 0, LIMITES.ordreMax, ENTIER);
  choix(t.statut, ".statut", STATUTS);
  if (t.statut_depuis !== null) date(t.statut_depuis, ".statut_depuis");
  const etiquettes = liste(t.etiquettes, ".etiquettes", LIMITES.etiquettes);
  verifierChacun(etiquettes, ".etiquettes", verifierEtiquette);
  sansDouble(etiquettes, ".etiquettes", "val.etiquetteDouble");
  if (t.personne !== null) {
    if (!trouve(refs.tablePersonnes, refs.personnes, t.personne, identifiant(t.personne, ".personne", "personne"))) {
      echec(".personne", "val.personneInexistante");
    }
  }
  if (t.placement !== null) {
    placement(t.placement, ".placement", refs.premierJour);
    if (t.personne === null) echec(".placement", "val.placeeSansPersonne");
  }
  const dependances = liste(t.dependances, ".dependances", LIMITES.dependances);
  if (refs.passage !== null) refs.passage.debuts[refs.passage.position] = refs.passage.cibles.length;
  verifierChacun(dependances, ".dependances", verifierDependance, t.id, refs);
  sansDouble(dependances, ".dependances", "val.dependanceDouble");
}

/** @param {unknown} e */
const verifierEtiquette = (e) => texte(e, "", 1, LIMITES.etiquette);

/** @param {unknown} d @param {unknown} id the task's own @param {References} refs */
function verifierDependance(d, id, refs) {
  const h = identifiant(d, "", "tache");
  if (d === id) echec("", "hist.dependSoi");
  const dependance = /** @type {string} */ (d);
  const passage = refs.passage;
  if (passage === null) {
    if (!contient(refs.taches, dependance, h)) echec("", "val.tacheInexistante");
    return;
  }
  // A task further down the list is not in its table yet: looked for once
  // every task is.
  const cible = passage.table.position(dependance, h);
  if (cible < 0) {
    passage.places.push(passage.cibles.length);
    passage.enAttente.push(dependance);
    passage.empreintes.push(h);
  }
  passage.cibles.push(cible);
}

/** A value listed twice is reported at its second position. @param {unknown[]} elements @param {string} chemin @param {string} cle */
function sansDouble(elements, chemin, cle) {
  // Most lists hold a few values: compared pairwise, no set is built.
  if (elements.length <= 8) {
    for (let i = 1; i < elements.length; i++) {
      for (let j = 0; j < i; j++) if (elements[j] === elements[i]) echec(`${chemin}[${i}]`, cle);
    }
    return;
  }
  const vus = new Set();
  elements.forEach((e, i) => {
    if (vus.has(e)) echec(`${chemin}[${i}]`, cle);
    vus.add(e);
  });
}

/**
 * The tasks of a planning in one walk, their identifiers put in their table
 * and their links resolved on the way. Uniqueness comes before any fault of
 * a task, and a dependency may name a task further down: this walk does not
 * say which fault comes first, only whether there is one.
 * @param {unknown[]} taches
 * @param {References} refs
 * @returns {Liens | null} the links between the tasks, null when they have a fault
 */
function verifierTachesEnUnPassage(taches, refs) {
  /** @type {Passage} */
  const passage = {
    table: new Repertoire(taches),
    position: 0,
    debuts: new Int32Array(taches.length + 1),
    cibles: [],
    places: [],
    enAttente: [],
    empreintes: [],
  };
  refs.passage = passage;
  try {
    for (; passage.position < taches.length; passage.position++) verifierTache(taches[passage.position], refs);
  } catch (e) {
    if (e instanceof ErreurValidation) return null;
    throw e;
  } finally {
    refs.passage = null;
  }
  const { table, debuts, cibles, places, enAttente, empreintes } = passage;
  if (table.double >= 0) return null;
  for (let i = 0; i < places.length; i++) {
    const cible = table.position(enAttente[i], empreintes[i]);
    if (cible < 0) return null;
    cibles[places[i]] = cible;
  }
  debuts[taches.length] = cibles.length;
  repertoires.set(taches, table);
  return { debuts, cibles };
}

/**
 * The tasks in the order of their checks, which raises the first fault:
 * unique identifiers, then each task.
 * @param {unknown[]} taches
 * @param {References} refs
 * @returns {Liens} the links between the tasks
 */
function verifierTachesDansLOrdre(taches, refs) {
  const table = identifiantsUniques(taches, "taches", true);
  verifierChacun(taches, "taches", verifierTache, refs);
  return liensDe(/** @type {any[]} */ (taches), table);
}

const HEURE = /^([01][0-9]|2[0-3]):[0-5][0-9]$/;
const CHAMPS_REUNION = ["id", "nom", "date", "heure", "taches"];
const CHAMPS_RESUME = ["id", "titre", "projet", "personne", "placement", "statut", "duree_h", "echeance"];

/**
 * A meeting snapshot. Its summaries are checked for form only: they may name
 * objects deleted since, and their weeks follow the settings of that day.
 * @param {unknown} r
 * @param {string} [chemin]
 * @returns {void}
 */
export function validerReunion(r, chemin = "reunion") {
  const reunion = champsExacts(r, chemin, CHAMPS_REUNION);
  identifiant(reunion.id, chemin + ".id", "reunion");
  texte(reunion.nom, chemin + ".nom", 1, LIMITES.nomReunion);
  date(reunion.date, chemin + ".date");
  if (typeof reunion.heure !== "string" || !HEURE.test(reunion.heure)) echec(chemin + ".heure", "val.heure");
  const cheminTaches = chemin + ".taches";
  const resumes = liste(reunion.taches, cheminTaches, LIMITES.taches);
  // Their identifiers go into a table as they are read. Uniqueness is
  // checked once every summary is, and then all carry a well-formed
  // identifier: the table says where the first duplicate stands.
  const repertoire = new Repertoire(resumes);
  verifierChacun(resumes, cheminTaches, verifierResume, repertoire);
  if (repertoire.double >= 0) echec(`${cheminTaches}[${repertoire.double}].id`, "val.idDouble");
}

/**
 * A meeting's task summary, its paths relative to it.
 * @param {unknown} s
 * @param {Repertoire} repertoire the meeting's summaries by identifier, this one added
 * @param {unknown} _
 * @param {number} position its position among them
 */
function verifierResume(s, repertoire, _, position) {
  const resume = champsExacts(s, "", CHAMPS_RESUME);
  repertoire.ajouter(resume.id, identifiant(resume.id, ".id", "tache"), position);
  texte(resume.titre, ".titre", 1, LIMITES.titre);
  identifiant(resume.projet, ".projet", "projet");
  if (resume.personne !== null) identifiant(resume.personne, ".personne", "personne");
  if (resume.placement !== null) placement(resume.placement, ".placement", null);
  choix(resume.statut, ".statut", STATUTS);
  if (resume.duree_h !== null) nombreBorne(resume.duree_h, ".duree_h", 0, LIMITES.dureeMax, DEMI_HEURE);
  if (resume.echeance !== null) date(resume.echeance, ".echeance");
}

const CHAMPS_PLANNING = ["format", "version", "nom", "reglages", "champs_projet", "personnes", "projets", "taches", "reunions"];
const CHAMPS_DEMONSTRATION = [...CHAMPS_PLANNING, "demonstration"];

/** @param {unknown} objet */
function verifierPlanning(objet) {
  if (!estObjet(objet)) echec("fichier", "val.objet");
  if (!aLui.call(objet, "format") || objet.format !== FORMAT) echec("format", "val.pasTessel");
  const version = aLui.call(objet, "version") ? objet.version : undefined;
  if (version !== VERSION_FORMAT) {
    if (typeof version === "number" && version > VERSION_FORMAT) echec("version", "val.versionRecente", { v: ecrireNombre(version) });
    echec("version", "val.versionInconnue");
  }
  const avecDemonstration = aLui.call(objet, "demonstration");
  const p = champsExacts(objet, "fichier", avecDemonstration ? CHAMPS_DEMONSTRATION : CHAMPS_PLANNING);
  if (avecDemonstration) {
    date(p.demonstration, "demonstration");
    if (jourSemaine(p.demonstration) !== 1) echec("demonstration", "val.demonstrationLundi");
  }
  validerNomPlanning(p.nom);
  validerReglages(p.reglages);
  validerChampsProjet(p.champs_projet);

  const personnes = liste(p.personnes, "personnes", LIMITES.personnes);
  personnes.forEach((x, i) => validerPersonne(x, `personnes[${i}]`));
  const tablePersonnes = identifiantsUniques(personnes, "personnes", true);

  const projets = liste(p.projets, "projets", LIMITES.projets);
  const champsConnus = identifiantsDe(p.champs_projet);
  projets.forEach((x, i) => verifierProjet(x, `projets[${i}]`, champsConnus));
  const tableProjets = identifiantsUniques(projets, "projets", true);

  const taches = liste(p.taches, "taches", LIMITES.taches);
  const refs = referencesDe(p, tableProjets, tablePersonnes);
  const liens = verifierTachesEnUnPassage(taches, refs) ?? verifierTachesDansLOrdre(taches, refs);
  if (premiereBoucle(liens) !== null) echec("taches", "val.boucle");

  const reunions = liste(p.reunions, "reunions", LIMITES.reunions);
  reunions.forEach((x, i) => validerReunion(x, `reunions[${i}]`));
  identifiantsUniques(reunions, "reunions");
}

/**
 * Read result: `ok` true with `planning` (and `convertiDepuis` after a
 * conversion), or `ok` false with `erreur` (and `chemin` for a fault of the data).
 * @typedef {{ ok: boolean, planning?: any, convertiDepuis?: number, erreur?: string, chemin?: string }} Lecture
 */

/**
 * Validates a decoded JSON value as a whole planning. Never raises for a
 * fault of the data; the planning of a valid result is the value given.
 * @param {unknown} objet
 * @returns {Lecture}
 */
export function validerPlanning(objet) {
  try {
    verifierPlanning(objet);
  } catch (e) {
    if (e instanceof ErreurValidation) return { ok: false, erreur: e.message, chemin: e.chemin };
    throw e;
  }
  return { ok: true, planning: objet };
}

/**
 * Reads the text of a planning file: decodes it strictly, converts an older
 * format and validates the result.
 * @param {unknown} contenu
 * @returns {Lecture}
 */
export function lirePlanning(contenu) {
  if (typeof contenu !== "string") return { ok: false, erreur: String(t("val.contenuTexte")) };
  if (contenu.length > LIMITES.tailleFichier) {
    return { ok: false, erreur: String(t("val.tropVolumineux", { mo: LIMITES.tailleFichier / (1024 * 1024) })) };
  }
  let lecture;
  try {
    // JavaScript lists integer-like keys first, which only changes which
    // fault is reported first: a valid planning holds no such key, so the
    // text is decoded in its own order only to report a fault.
    lecture = lireDecode(JSON.parse(contenu));
    if (!lecture.ok && peutAvoirCleEntiere(contenu)) lecture = lireDecode(decoderJson(contenu));
  } catch (e) {
    if (e instanceof SyntaxError) return { ok: false, erreur: String(t("val.illisible")) };
    throw e;
  }
  return lecture;
}

/** @param {unknown} decode @returns {Lecture} */
function lireDecode(decode) {
  const { objet, depuis } = migrer(decode);
  const lecture = validerPlanning(objet);
  return lecture.ok && depuis !== null ? { ...lecture, convertiDepuis: depuis } : lecture;
}

// A number token of JSON.stringify's output written with an exponent: on a
// line of its own (a list element) or after a field name. Texts cannot match,
// since a line holding a text always ends with its closing quote.
const EXPOSANT = /[0-9]e[-+][0-9]/;
const NOMBRE_A_EXPOSANT = /(^ *|": )(-?[0-9.]+e[+-][0-9]+)(?=,?$)/gm;

/**
 * The file text of a valid planning: 2-space indentation, fields in their
 * order in memory, numbers without exponent, one final line feed.
 * @param {unknown} planning
 * @returns {string}
 */
export function ecrirePlanning(planning) {
  // JSON.stringify already writes the exact form of texts (escapes of
  // controls and unpaired surrogates in lower-case hex, the rest as is);
  // only its exponent notation for very small or large numbers differs.
  const json = JSON.stringify(planning, null, 2);
  const texte = EXPOSANT.test(json) ? json.replace(NOMBRE_A_EXPOSANT, (_, avant, n) => avant + ecrireNombre(Number(n))) : json;
  return texte + "\n";
}
