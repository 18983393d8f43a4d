// The records of a planning and the constructors of new ones.
//
// Records are plain objects whose key insertion order is the order in which
// the file is written, so every constructor lists its fields in file order.
// Nothing here keeps state or changes its arguments; the only outside services
// are the text lookup (default names, read at call time) and the platform's
// cryptographic random source (identifiers).
import { t } from "../i18n/i18n.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Personne} Personne
 * @typedef {import("./types.js").Projet} Projet
 * @typedef {import("./types.js").Tache} Tache
 */

export const FORMAT = "tessel";
export const VERSION_FORMAT = 3;

/** Task statuses, in display order. */
export const STATUTS = /** @type {string[]} */ (Object.freeze(["a_faire", "en_cours", "bloque", "fait"]));
/** Task priorities, from the highest. */
export const PRIORITES = /** @type {string[]} */ (Object.freeze(["haute", "moyenne", "basse"]));
/** Half days of an absence; null means whole days. */
export const DEMI_JOURNEES = /** @type {string[]} */ (Object.freeze(["matin", "apres_midi"]));

/** Identifier prefix by type of object. */
export const PREFIXES = /** @type {Record<string, string>} */ (
  Object.freeze({ personne: "p", projet: "j", tache: "t", champ: "c", reunion: "r" })
);
export const LONGUEUR_IDENTIFIANT = 16;

/** Inclusive bounds of a planning; lengths in code points, file size in UTF-16 units. */
export const LIMITES = Object.freeze({
  tailleFichier: 20 * 1024 * 1024,
  personnes: 50,
  projets: 200,
  taches: 10000,
  absences: 500,
  feriesManuels: 200,
  etiquettes: 20,
  dependances: 50,
  nomPlanning: 100,
  nomPersonne: 80,
  nomProjet: 80,
  nomFerie: 60,
  motifAbsence: 80,
  titre: 200,
  description: 5000,
  etiquette: 40,
  dureeMax: 1000,
  heuresParJourMax: 24,
  seuilEcheanceMax: 60,
  ordreMax: 1000000,
  champsProjet: 30,
  nomChamp: 40,
  valeurChamp: 200,
  descriptionProjet: 500,
  reunions: 2000,
  nomReunion: 80,
  bloqueeJoursMax: 365,
});

/** Person colours, ordered so that the first ones are the furthest apart. */
export const PALETTE_PERSONNES = /** @type {string[]} */ (
  Object.freeze([
    "#336699", "#995e33", "#339944", "#883399", "#999133", "#339991",
    "#99335d", "#443399", "#669933", "#993333", "#339966", "#663399",
  ])
);
/** Pastel paper colours of the projects' post-its. */
export const PALETTE_PROJETS = /** @type {string[]} */ (
  Object.freeze([
    "#fbe38e", "#bfe0f5", "#f8cad5", "#cdeabf", "#ffd3a8", "#d9cdf2",
    "#b8ebe0", "#f3c6ee", "#e6e2b0", "#c9d6f7", "#f6bfb3", "#dcdcdc",
  ])
);

const ALPHABET_IDENTIFIANT = "abcdefghijklmnopqrstuvwxyz0123456789";
// The largest multiple of 36 not above 256: bytes from it up are drawn again,
// so that every character is equally likely.
const LIMITE_OCTET = 256 - (256 % ALPHABET_IDENTIFIANT.length);

// The white space of the planning's text rules: tab, LF, VT, FF, CR, space,
// no-break space, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000 and U+FEFF.
const ESPACE = "\\t\\n\\v\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";
const ESPACES_AUX_BOUTS = new RegExp(`^[${ESPACE}]+|[${ESPACE}]+$`, "g");
const SEPARATEURS_DE_MOTS = new RegExp(`[${ESPACE}-]+`);
const SEPARATEURS_ESPACE = new RegExp(`[${ESPACE}]+`);
const HORS_CODE = new RegExp(`[^A-Za-z0-9${ESPACE}]`, "g");

const COULEUR_PERSONNE = PALETTE_PERSONNES[0];
const COULEUR_PROJET = PALETTE_PROJETS[0];

/**
 * A new random identifier: the prefix of the type, "-", and 16 characters of
 * a–z0–9 drawn uniformly from the cryptographic random source.
 * @param {string} type one of the keys of PREFIXES
 * @returns {string}
 */
export function nouvelIdentifiant(type) {
  if (!Object.prototype.hasOwnProperty.call(PREFIXES, type)) throw new Error("type d'objet inconnu : " + type);
  const alea = globalThis.crypto;
  if (!alea?.getRandomValues) throw new Error("source aléatoire cryptographique indisponible");
  let caracteres = "";
  const octets = new Uint8Array(LONGUEUR_IDENTIFIANT);
  while (caracteres.length < LONGUEUR_IDENTIFIANT) {
    alea.getRandomValues(octets);
    for (const octet of octets) {
      if (octet < LIMITE_OCTET && caracteres.length < LONGUEUR_IDENTIFIANT) {
        caracteres += ALPHABET_IDENTIFIANT[octet % ALPHABET_IDENTIFIANT.length];
      }
    }
  }
  return `${PREFIXES[type]}-${caracteres}`;
}

/**
 * Typed text cleaned: in NFC, without white space at either end. Inner white
 * space is kept. A missing value (null, undefined) gives "".
 * @param {unknown} texte
 * @returns {string}
 */
export function nettoyerTexte(texte) {
  if (texte === null || texte === undefined) return "";
  return String(texte).normalize("NFC").replace(ESPACES_AUX_BOUTS, "");
}

/**
 * The planning's name taken from its file's name: without ".tessel", cleaned,
 * inner white space collapsed, at most 100 characters; "" when nothing is
 * left, or only the extension: a file chosen as ".tessel" has no extension
 * of its own for the host, which writes it ".tessel.tessel", and names no
 * planning.
 * @param {string} nom
 * @returns {string}
 */
export function nomDepuisFichier(nom) {
  const propre = nettoyerTexte(nom.replace(/\.tessel$/iu, "")).replace(/\s+/gu, " ");
  const garde = Array.from(propre).slice(0, 100).join("").trim();
  return /^\.tessel$/iu.test(garde) ? "" : garde;
}

/**
 * The capital of one character, kept to one character ("ß" gives "S").
 * @param {string} caractere
 */
function capitale(caractere) {
  return Array.from(caractere.toUpperCase().normalize("NFC"))[0];
}

/**
 * Initials proposed for a name: first and last words' first characters, or
 * the first two characters of a single word, in capitals; "?" for no word.
 * @param {unknown} nom
 * @returns {string}
 */
export function initialesDe(nom) {
  const mots = nettoyerTexte(nom).split(SEPARATEURS_DE_MOTS).filter((mot) => mot !== "");
  if (mots.length === 0) return "?";
  const choisis =
    mots.length === 1 ? Array.from(mots[0]).slice(0, 2) : [Array.from(mots[0])[0], Array.from(mots[mots.length - 1])[0]];
  // Some letters grow when capitalised ("ß" gives "SS"): when the capitals
  // would outgrow the three characters initials may have, each character is
  // capitalised on its own instead.
  const capitales = choisis.join("").toUpperCase().normalize("NFC");
  return Array.from(capitales).length <= 3 ? capitales : choisis.map(capitale).join("");
}

/**
 * Project code proposed for a name: the first word without its accents and
 * without any character that has no ASCII letter or digit base, cut to 4
 * characters, in capitals; "P" when nothing is left.
 * @param {unknown} nom
 * @returns {string}
 */
export function codeDe(nom) {
  const ascii = nettoyerTexte(nom).normalize("NFD").replace(HORS_CODE, "");
  const premier = ascii.split(SEPARATEURS_ESPACE).find((mot) => mot !== "");
  return premier === undefined ? "P" : premier.slice(0, 4).toUpperCase();
}

/**
 * A code for a name not yet taken by a project of the planning: the proposed
 * code, else it followed by 2 … 9; when all are taken, the proposed code (the
 * file allows two projects with the same code).
 * @param {{ projets: Array<{ code: string }> }} planning
 * @param {unknown} nom
 * @returns {string}
 */
export function codeLibre(planning, nom) {
  const base = codeDe(nom);
  const pris = new Set(planning.projets.map((projet) => projet.code));
  const candidats = [base, ...[2, 3, 4, 5, 6, 7, 8, 9].map((suffixe) => base + suffixe)];
  return candidats.find((code) => !pris.has(code)) ?? base;
}

/**
 * The first colour of the palette used by the fewest of the given colours;
 * colours outside the palette do not count (compared in either case).
 * @param {string[]} palette
 * @param {string[]} utilisees
 */
function moinsUtilisee(palette, utilisees) {
  const comptes = new Map(palette.map((couleur) => [couleur, 0]));
  for (const couleur of utilisees) {
    const cle = String(couleur).toLowerCase();
    const compte = comptes.get(cle);
    if (compte !== undefined) comptes.set(cle, compte + 1);
  }
  const minimum = Math.min(...comptes.values());
  return palette.find((couleur) => comptes.get(couleur) === minimum) ?? palette[0];
}

/**
 * The person colour least used by the active people of the planning.
 * @param {{ personnes: Array<{ couleur: string, archivee: boolean }> }} planning
 * @returns {string}
 */
export function couleurLibre(planning) {
  const actives = planning.personnes.filter((personne) => !personne.archivee);
  return moinsUtilisee(PALETTE_PERSONNES, actives.map((personne) => personne.couleur));
}

/**
 * The project colour least used by the active projects of the planning.
 * @param {{ projets: Array<{ couleur: string, archive: boolean }> }} planning
 * @returns {string}
 */
export function couleurProjetLibre(planning) {
  const actifs = planning.projets.filter((projet) => !projet.archive);
  return moinsUtilisee(PALETTE_PROJETS, actifs.map((projet) => projet.couleur));
}

/**
 * Names of the two project fields of a new planning, in the current language.
 * @returns {string[]}
 */
export function champsProjetDefaut() {
  return [t("modele.champResponsable"), t("modele.champOF")];
}

/**
 * A new visible project field, not shown at the head of the rows.
 * @param {{ nom: unknown }} donnees
 * @returns {{ id: string, nom: string, visible: boolean, entete: boolean }}
 */
export function nouveauChampProjet({ nom }) {
  return { id: nouvelIdentifiant("champ"), nom: nettoyerTexte(nom), visible: true, entete: false };
}

/**
 * A new empty planning with the default settings and the two default project
 * fields. A missing or blank name gives the localised default name.
 * @param {unknown} [nom]
 * @returns {Planning} the planning record
 */
export function planningVide(nom) {
  const nomPropre = nettoyerTexte(nom);
  return {
    format: FORMAT,
    version: VERSION_FORMAT,
    nom: nomPropre === "" ? nettoyerTexte(t("modele.nouveauPlanning")) : nomPropre,
    reglages: {
      premier_jour_semaine: 1,
      equipe: {
        heures_par_jour: 7,
        jours_travailles: [1, 2, 3, 4, 5],
        feries: "FR",
        feries_ajoutes: [],
        feries_retires: [],
      },
      alertes: { seuil_echeance_jours: 5, bloquee_jours: 5 },
    },
    champs_projet: champsProjetDefaut().map((nomChamp) => nouveauChampProjet({ nom: nomChamp })),
    personnes: [],
    projets: [],
    taches: [],
    reunions: [],
  };
}

/**
 * The planning behind "new from this one": the same team, active projects,
 * settings, project fields and identifiers, without tasks, meetings, former
 * members or inactive projects, and with only the days off, worked holidays
 * and absences that are not over by `jour`.
 * @param {Planning} modele a valid planning, left unchanged
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {Planning} the new planning
 */
export function planningDepuisModele(modele, jour) {
  const copie = structuredClone(modele);
  const equipe = copie.reglages.equipe;
  equipe.feries_ajoutes = equipe.feries_ajoutes.filter((ajoute) => ajoute.date >= jour);
  equipe.feries_retires = equipe.feries_retires.filter((date) => date >= jour);
  copie.personnes = copie.personnes.filter((personne) => !personne.archivee);
  for (const personne of copie.personnes) {
    personne.feries_ajoutes = personne.feries_ajoutes.filter((ajoute) => ajoute.date >= jour);
    personne.feries_retires = personne.feries_retires.filter((date) => date >= jour);
    personne.absences = personne.absences.filter((absence) => absence.fin >= jour);
  }
  copie.projets = copie.projets.filter((projet) => !projet.archive);
  copie.taches = [];
  copie.reunions = [];
  return copie;
}

/**
 * @param {string | null | undefined} valeur
 * @returns {valeur is string}
 */
function donne(valeur) {
  return valeur !== undefined && valeur !== null && valeur !== "";
}

/**
 * A new active person working as the team. Initials cleaned when given (else
 * proposed from the name); colour as given, else the first person colour.
 * @param {{ nom: unknown, initiales?: unknown, couleur?: string }} donnees
 * @returns {Personne} the person record
 */
export function nouvellePersonne({ nom, initiales, couleur }) {
  const nomPropre = nettoyerTexte(nom);
  const initialesPropres = nettoyerTexte(initiales);
  return {
    id: nouvelIdentifiant("personne"),
    nom: nomPropre,
    initiales: initialesPropres === "" ? initialesDe(nomPropre) : initialesPropres,
    couleur: donne(couleur) ? couleur : COULEUR_PERSONNE,
    heures_par_jour: null,
    jours_travailles: null,
    feries: null,
    feries_ajoutes: [],
    feries_retires: [],
    absences: [],
    archivee: false,
  };
}

/**
 * A new active project without description or field values. Code as given,
 * else proposed from the name; colour as given, else the first project colour.
 * @param {{ nom: unknown, code?: string, couleur?: string }} donnees
 * @returns {Projet} the project record
 */
export function nouveauProjet({ nom, code, couleur }) {
  const nomPropre = nettoyerTexte(nom);
  return {
    id: nouvelIdentifiant("projet"),
    nom: nomPropre,
    code: donne(code) ? code : codeDe(nomPropre),
    couleur: donne(couleur) ? couleur : COULEUR_PROJET,
    description: "",
    archive: false,
    champs: {},
  };
}

/**
 * A new task of a project, to do, of medium priority, not placed. Any other
 * field given replaces its default in place, so the field order never
 * changes; a field a task does not have is a programming error. Given values
 * are copied, so the task shares no list or placement with the caller.
 * @param {{ titre: unknown, projet: string, [champ: string]: any }} donnees
 * @returns {Tache} the task record
 */
export function nouvelleTache({ titre, projet, ...autres }) {
  /** @type {Record<string, any>} */
  const tache = {
    id: nouvelIdentifiant("tache"),
    titre: nettoyerTexte(titre),
    projet,
    description: "",
    duree_h: null,
    echeance: null,
    priorite: "moyenne",
    ordre: null,
    statut: "a_faire",
    statut_depuis: null,
    etiquettes: [],
    personne: null,
    placement: null,
    dependances: [],
  };
  for (const [champ, valeur] of Object.entries(autres)) {
    if (!Object.prototype.hasOwnProperty.call(tache, champ)) throw new Error("champ de tâche inconnu : " + champ);
    if (valeur !== undefined) tache[champ] = structuredClone(valeur);
  }
  return /** @type {Tache} */ (tache);
}

/**
 * A placement on one day.
 * @param {string} date "AAAA-MM-JJ"
 * @returns {{ type: "jour", date: string }}
 */
export function placementJour(date) {
  return { type: "jour", date };
}

/**
 * A placement somewhere in the week that starts on `debut`.
 * @param {string} debut first day of the week, "AAAA-MM-JJ"
 * @returns {{ type: "semaine", debut: string }}
 */
export function placementSemaine(debut) {
  return { type: "semaine", debut };
}
