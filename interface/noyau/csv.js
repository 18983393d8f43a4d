// Tasks to and from spreadsheets as CSV text: the blank import template, the
// export of tasks, the row-by-row analysis of a text to import, and the
// change list that imports it. Nothing here touches the disk: the native host
// writes the texts made here as they are and hands over the text of a file
// already decoded (UTF-8, or Windows-1252 when the bytes are not UTF-8).
//
// Written files use ";", a leading byte-order mark and CR LF after every row;
// the reader also takes "," and tab, guessed from the first line, and
// headings in French or English. The analysis never stops at a faulty row:
// every non-blank row gets its record with its errors (not imported) and its
// warnings (imported as shown).
import { t, nombre } from "../i18n/i18n.js";
import { LIMITES, PRIORITES, STATUTS, nettoyerTexte, nouveauProjet, nouvelleTache, codeLibre, couleurProjetLibre } from "./modele.js";
import { estDateValide } from "./calendrier.js";
import { longueur } from "./validation.js";
import { creerObjet } from "./operations.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Tache} Tache
 * @typedef {import("./types.js").Projet} Projet
 */

/** @typedef {import("./historique.js").Changement} Changement */

/**
 * @typedef {{ cle: string, entete: string }} Colonne a column key and its heading in the current language
 * @typedef {{ separateur: string, lignes: string[][] }} LectureCsv the separator found and the records of cells
 * @typedef {{
 *   titre: string, description: string, duree_h: number | null, priorite: string,
 *   echeance: string | null, etiquettes: string[], dependances: string[]
 * }} ChampsLigne the task fields read from a row; `dependances` holds references of rows
 * @typedef {{
 *   numero: number, ref: string, projetNom: string, champs: ChampsLigne,
 *   erreurs: string[], avertissements: string[]
 * }} LigneImport one analysed row: a row with an error is not imported
 * @typedef {{
 *   lignes: LigneImport[], projetsInconnus: string[], colonnesIgnorees: string[], sansColonneProjet: boolean
 * }} AnalyseCsv
 * @typedef {{ erreur: string }} CsvInutilisable a file that cannot be used at all, with the reason
 * @typedef {{ defaut: string | null, inconnus: Record<string, string> }} ChoixImport
 *   `defaut`: project of the rows without project name; `inconnus`: for each unknown name
 *   (as listed in `projetsInconnus`), a project identifier, "creer", or "" while not chosen
 * @typedef {{ importables: number, enErreur: number, enAttente: number, pret: boolean }} BilanImport
 * @typedef {{ changements: Changement[], nbTaches: number, nbProjets: number }} ResultatImport
 */

/** Separator of the written files. */
export const SEPARATEUR = ";";
/** Byte-order mark written at the start of every file, skipped when reading. */
export const BOM = "\ufeff";
/** Most data rows (non-blank) accepted in a file to import. */
export const CSV_LIGNES_MAX = 2000;
/** Largest text accepted to import, in characters (code points). */
export const CSV_TAILLE_MAX = 2 * 1024 * 1024;

const COLONNES = ["ref", "projet", "titre", "description", "duree", "priorite", "echeance", "etiquettes", "dependances"];
const COLONNES_EXPORT = [...COLONNES, "personne", "date", "statut"];

/** Headings recognised for each column, as text keys (`cleTexte`). */
export const ALIAS = /** @type {Readonly<Record<string, readonly string[]>>} */ (
  Object.freeze({
    ref: Object.freeze(["ref", "reference", "n°", "numero", "no.", "no"]),
    projet: Object.freeze(["projet", "project"]),
    titre: Object.freeze(["titre", "tache", "intitule", "title", "task"]),
    description: Object.freeze(["description"]),
    duree: Object.freeze([
      "duree estimee (h)", "duree estimee", "duree (h)", "duree",
      "estimated duration (h)", "estimated duration", "duration (h)", "duration",
    ]),
    priorite: Object.freeze(["priorite", "priority"]),
    echeance: Object.freeze(["echeance", "date limite", "deadline", "due date"]),
    etiquettes: Object.freeze(["etiquettes", "etiquette", "tags", "tag"]),
    dependances: Object.freeze(["depend de", "dependances", "depends on", "dependencies"]),
  })
);

/** @type {Map<string, string>} column of each recognised heading */
const COLONNE_DE_CLE = new Map(Object.entries(ALIAS).flatMap(([colonne, cles]) => cles.map((cle) => [cle, colonne])));

/** @type {Map<string, string>} priority of each priority word (text keys); empty is medium */
const PRIORITE_DE_MOT = new Map(
  Object.entries({
    haute: ["haute", "h", "1", "elevee", "urgent", "urgente", "high"],
    moyenne: ["", "moyenne", "normale", "m", "n", "2", "medium", "normal"],
    basse: ["basse", "b", "3", "faible", "low", "l"],
  }).flatMap(([priorite, mots]) => mots.map((mot) => /** @type {[string, string]} */ ([mot, priorite]))),
);

const GUILLEMET = 0x22;
const LF = 0x0a;
const CR = 0x0d;
const MARQUES = /[\u0300-\u036f]/g;
const ESPACES = /\s+/g;
const FORMULE = /^[=+\-@\t\r]/;
const A_ENTOURER = /["\r\n;]/;
const SEPARATEURS_LISTE = /[,;]/;
const DATE_ANNEE_D_ABORD = /^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$/;
const DATE_JOUR_D_ABORD = /^([0-9]{1,2})([/.-])([0-9]{1,2})\2([0-9]{4})$/;
const SUFFIXE_HEURES = /\s*[hH]$/;
const NOMBRE_DECIMAL = /^(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)$/;
const FIN_DE_LIGNE = /\r\n?/g;
/** Prefix of a row's project when it is to be created, before the project's name. */
const A_CREER = "creer:";

/**
 * @param {string[]} cles
 * @returns {Colonne[]}
 */
function entetes(cles) {
  return cles.map((cle) => ({ cle, entete: String(t("csv.col." + cle)) }));
}

/**
 * The columns of the import template, with their headings in the current language.
 * @returns {Colonne[]}
 */
export function colonnes() {
  return entetes(COLONNES);
}

/**
 * The columns of an export: the template's, then person, planned date and status.
 * @returns {Colonne[]}
 */
export function colonnesExport() {
  return entetes(COLONNES_EXPORT);
}

/**
 * The text key under which headings and project names are compared:
 * decomposed, without the combining diacritical marks U+0300–U+036F, in lower
 * case, each run of white space one space, trimmed.
 * @param {unknown} texte
 * @returns {string}
 */
export function cleTexte(texte) {
  return String(texte ?? "").normalize("NFD").replace(MARQUES, "").toLowerCase().replace(ESPACES, " ").trim();
}

/**
 * A value written as one cell: a text that a spreadsheet would run as a
 * formula gets a "'" in front; a text holding a double quote, ";" or a line
 * end is enclosed in double quotes, its own doubled. null and undefined are
 * empty.
 * @param {unknown} valeur
 * @returns {string}
 */
export function cellule(valeur) {
  let texte = valeur === null || valeur === undefined ? "" : String(valeur);
  if (FORMULE.test(texte)) texte = "'" + texte;
  return A_ENTOURER.test(texte) ? `"${texte.replaceAll('"', '""')}"` : texte;
}

/**
 * A complete CSV text: the byte-order mark, then each row's cells joined by
 * ";" and followed by CR LF (the last row too).
 * @param {unknown[][]} lignes
 * @returns {string}
 */
export function ecrireCsv(lignes) {
  return BOM + lignes.map((ligne) => ligne.map(cellule).join(SEPARATEUR) + "\r\n").join("");
}

/**
 * The separator of a text, from its first line: ";" if there is one, else tab
 * if tabs outnumber commas, else "," if there is one, else ";".
 * @param {string} texte
 * @returns {string}
 */
function separateurDe(texte) {
  const fin = texte.indexOf("\n");
  const premiere = fin < 0 ? texte : texte.slice(0, fin);
  let tabulations = 0;
  let virgules = 0;
  for (const c of premiere) {
    if (c === ";") return ";";
    if (c === "\t") tabulations++;
    else if (c === ",") virgules++;
  }
  if (tabulations > virgules) return "\t";
  return virgules > 0 ? "," : ";";
}

/**
 * The records of a CSV text, each a list of cell texts. Quoted cells may
 * hold separators, doubled quotes and line ends; a line end is LF, CR or CR
 * LF. A final line end adds no record; a blank line gives a record of one
 * empty cell.
 * @param {string} texte
 * @returns {LectureCsv}
 */
export function lireCsv(texte) {
  const s = texte.startsWith(BOM) ? texte.slice(1) : texte;
  const separateur = separateurDe(s);
  const sep = separateur.charCodeAt(0);
  /** @type {string[][]} */
  const lignes = [];
  /** @type {string[]} */
  let ligne = [];
  let cell = "";
  const n = s.length;
  let i = 0;
  while (i < n) {
    const c = s.charCodeAt(i);
    if (c === GUILLEMET && cell === "") {
      // A quoted part: up to a lone double quote, a doubled one kept once.
      i++;
      for (;;) {
        const j = s.indexOf('"', i);
        if (j < 0) {
          cell += s.slice(i);
          i = n;
          break;
        }
        cell += s.slice(i, j);
        if (s.charCodeAt(j + 1) === GUILLEMET) {
          cell += '"';
          i = j + 2;
        } else {
          i = j + 1;
          break;
        }
      }
    } else if (c === sep) {
      ligne.push(cell);
      cell = "";
      i++;
    } else if (c === LF || c === CR) {
      ligne.push(cell);
      lignes.push(ligne);
      ligne = [];
      cell = "";
      i += c === CR && s.charCodeAt(i + 1) === LF ? 2 : 1;
    } else {
      // Plain characters up to the cell's end; the cell is no longer empty,
      // so a double quote among them is an ordinary character.
      let j = i + 1;
      while (j < n) {
        const d = s.charCodeAt(j);
        if (d === sep || d === LF || d === CR) break;
        j++;
      }
      cell += s.slice(i, j);
      i = j;
    }
  }
  if (cell !== "" || ligne.length > 0) {
    ligne.push(cell);
    lignes.push(ligne);
  }
  return { separateur, lignes };
}

/**
 * A date as typed in a spreadsheet: year first separated by "-", or day
 * first separated by "/", "." or "-" (the same twice), month and day of one
 * or two digits. Null unless it names a real day of the years a planning
 * holds (2000 to 2100).
 * @param {string} texte
 * @returns {string | null} "AAAA-MM-JJ"
 */
export function lireDate(texte) {
  const propre = String(texte).trim();
  const a = DATE_ANNEE_D_ABORD.exec(propre);
  const j = DATE_JOUR_D_ABORD.exec(propre);
  const parties = a !== null ? [a[1], a[2], a[3]] : j !== null ? [j[4], j[3], j[1]] : null;
  if (parties === null) return null;
  const [annee, mois, jour] = parties;
  const date = `${annee}-${mois.padStart(2, "0")}-${jour.padStart(2, "0")}`;
  return estDateValide(date) ? date : null;
}

/**
 * A date written for a spreadsheet.
 * @param {string | null} date "AAAA-MM-JJ"
 * @returns {string} "JJ/MM/AAAA", or "" without date
 */
export function dateTexte(date) {
  if (date == null) return "";
  return `${date.slice(8, 10)}/${date.slice(5, 7)}/${date.slice(0, 4)}`;
}

/**
 * The blank import template: the header row alone, in the current language.
 * @returns {string}
 */
export function modeleVierge() {
  return ecrireCsv([colonnes().map((c) => c.entete)]);
}

/**
 * The export of tasks, in the given order, each referenced by its position
 * (1, 2, 3 …); a dependency outside the list is left out. Its first nine
 * columns are the template's, so the file imports again.
 * @param {Planning} planning
 * @param {Tache[]} taches tasks of the planning
 * @returns {string}
 */
export function exporterTaches(planning, taches) {
  /** @type {Map<string, string>} */
  const projets = new Map(planning.projets.map((p) => [p.id, p.nom]));
  /** @type {Map<string, string>} */
  const personnes = new Map(planning.personnes.map((p) => [p.id, p.nom]));
  /** @type {Map<string, number>} */
  const references = new Map(taches.map((tache, i) => [tache.id, i + 1]));
  /** @type {Record<string, string>} */
  const priorites = Object.fromEntries(PRIORITES.map((p) => [p, t("priorite." + p)]));
  /** @type {Record<string, string>} */
  const statuts = Object.fromEntries(STATUTS.map((s) => [s, t("statut." + s)]));
  /** @param {import("./types.js").Placement | null} placement */
  const datePrevue = (placement) => {
    if (placement === null) return "";
    if (placement.type === "jour") return dateTexte(placement.date);
    return t("csv.semaineDu", { d: dateTexte(placement.debut) });
  };
  const lignes = taches.map((tache, i) => [
    i + 1,
    projets.get(tache.projet) ?? "",
    tache.titre,
    tache.description,
    tache.duree_h === null ? "" : nombre(tache.duree_h),
    tache.priorite === null ? "" : priorites[tache.priorite],
    dateTexte(tache.echeance),
    tache.etiquettes.join(", "),
    tache.dependances.flatMap((/** @type {string} */ id) => references.get(id) ?? []).join(", "),
    tache.personne === null ? "" : personnes.get(tache.personne) ?? "",
    datePrevue(tache.placement),
    statuts[tache.statut],
  ]);
  return ecrireCsv([colonnesExport().map((c) => c.entete), ...lignes]);
}

/**
 * The pieces of a list cell (labels, dependencies): split at "," and ";",
 * cleaned, empty pieces dropped.
 * @param {string} texte
 * @returns {string[]}
 */
function liste(texte) {
  return texte.split(SEPARATEURS_LISTE).map(nettoyerTexte).filter((morceau) => morceau !== "");
}

/**
 * A duration cell: hours rounded to the half hour (a half up), or null when
 * empty, with the error or the rounding warning it gives.
 * @param {string} texte the trimmed cell
 * @returns {{ duree: number | null, erreur?: string, avertissement?: string }}
 */
function lireDuree(texte) {
  const nombreLu = texte.replace(SUFFIXE_HEURES, "").replace(",", ".");
  if (nombreLu === "") return { duree: null };
  const valeur = NOMBRE_DECIMAL.test(nombreLu) ? Number(nombreLu) : NaN;
  if (!(valeur >= 0 && valeur <= LIMITES.dureeMax)) return { duree: null, erreur: t("csv.dureeInvalide", { s: texte }) };
  // Doubling is exact in binary floating point, so 1.25 really rounds to 1.5.
  const duree = Math.round(valeur * 2) / 2;
  if (duree === valeur) return { duree };
  return { duree, avertissement: t("csv.dureeArrondie", { de: nombre(valeur), a: nombre(duree) }) };
}

/**
 * The header of a file: the column each used column key reads, and the
 * headings left out.
 * @param {string[]} entete
 * @returns {{ indices: Map<string, number>, ignorees: string[] }}
 */
function lireEntete(entete) {
  /** @type {Map<string, number>} */
  const indices = new Map();
  /** @type {string[]} */
  const ignorees = [];
  entete.forEach((texte, i) => {
    const colonne = COLONNE_DE_CLE.get(cleTexte(texte));
    if (colonne !== undefined && !indices.has(colonne)) indices.set(colonne, i);
    else if (texte.trim() !== "") ignorees.push(texte.trim());
  });
  return { indices, ignorees };
}

/**
 * Analyses a CSV text to import, row by row, without changing anything:
 * what each non-blank row becomes, with its errors and warnings, the project
 * names the planning does not know, and the columns left out. A file that
 * cannot be used at all (too large, no title column, too many rows) gives
 * only its reason.
 * @param {Planning} planning
 * @param {string} texte the file's text, already decoded
 * @returns {AnalyseCsv | CsvInutilisable}
 */
export function analyserCsv(planning, texte) {
  // A code point takes at least one UTF-16 unit: only a longer text may be too large.
  if (texte.length > CSV_TAILLE_MAX && longueur(texte) > CSV_TAILLE_MAX) return { erreur: t("csv.tropVolumineux") };
  const enregistrements = lireCsv(texte).lignes;
  const { indices, ignorees } = lireEntete(enregistrements[0] ?? []);
  if (!indices.has("titre")) return { erreur: t("csv.sansTitre") };

  /** @type {Array<[number, string[]]>} number and cells of each kept record */
  const gardes = [];
  enregistrements.forEach((cellules, i) => {
    if (i > 0 && cellules.some((c) => c.trim() !== "")) gardes.push([i + 1, cellules]);
  });
  if (gardes.length > CSV_LIGNES_MAX) return { erreur: t("csv.tropDeLignes", { n: gardes.length, max: CSV_LIGNES_MAX }) };

  const connus = new Set(planning.projets.map((p) => cleTexte(p.nom)));
  /** @type {Map<string, string>} unknown project names by text key, as first written */
  const inconnus = new Map();
  const lignes = gardes.map(([numero, cellules]) => {
    /** @param {string} colonne */
    const valeur = (colonne) => {
      const i = indices.get(colonne);
      return i === undefined ? "" : (cellules[i] ?? "").trim();
    };
    /** @type {string[]} */
    const erreurs = [];
    /** @type {string[]} */
    const avertissements = [];

    const titre = nettoyerTexte(valeur("titre"));
    if (titre === "") erreurs.push(t("csv.titreVide"));
    else if (longueur(titre) > LIMITES.titre) erreurs.push(t("csv.titreLong", { max: LIMITES.titre }));

    const description = valeur("description").replace(FIN_DE_LIGNE, "\n").trim();
    if (longueur(description) > LIMITES.description) erreurs.push(t("csv.descriptionLongue"));

    const duree = lireDuree(valeur("duree"));
    if (duree.erreur !== undefined) erreurs.push(duree.erreur);
    if (duree.avertissement !== undefined) avertissements.push(duree.avertissement);

    const motPriorite = valeur("priorite");
    let priorite = PRIORITE_DE_MOT.get(cleTexte(motPriorite));
    if (priorite === undefined) {
      priorite = "moyenne";
      avertissements.push(t("csv.prioriteInconnue", { s: motPriorite }));
    }

    const texteEcheance = valeur("echeance");
    const echeance = texteEcheance === "" ? null : lireDate(texteEcheance);
    if (texteEcheance === "") avertissements.push(t("csv.sansEcheance"));
    else if (echeance === null) erreurs.push(t("csv.echeanceInvalide", { s: texteEcheance }));

    const etiquettes = [...new Set(liste(valeur("etiquettes")))];
    if (etiquettes.length > LIMITES.etiquettes) erreurs.push(t("csv.tropEtiquettes", { max: LIMITES.etiquettes }));
    if (etiquettes.some((e) => longueur(e) > LIMITES.etiquette)) erreurs.push(t("csv.etiquetteLongue", { max: LIMITES.etiquette }));

    const projetNom = nettoyerTexte(valeur("projet"));
    const cleProjet = cleTexte(projetNom);
    if (projetNom !== "" && !connus.has(cleProjet)) {
      if (longueur(projetNom) > LIMITES.nomProjet) erreurs.push(t("csv.projetLong"));
      else if (!inconnus.has(cleProjet)) inconnus.set(cleProjet, projetNom);
    }

    return {
      numero,
      // Cleaned like the dependencies that name it, so that both compare alike.
      ref: nettoyerTexte(valeur("ref")),
      projetNom,
      champs: {
        titre,
        description,
        duree_h: duree.duree,
        priorite,
        echeance,
        etiquettes,
        dependances: liste(valeur("dependances")),
      },
      erreurs,
      avertissements,
    };
  });

  /** @type {Map<string, LigneImport>} the row owning each reference: the first to give it */
  const proprietaires = new Map();
  for (const ligne of lignes) {
    if (ligne.ref === "") continue;
    const proprietaire = proprietaires.get(ligne.ref);
    if (proprietaire === undefined) proprietaires.set(ligne.ref, ligne);
    else ligne.erreurs.push(t("csv.refDouble", { ref: ligne.ref, ligne: proprietaire.numero }));
  }
  for (const ligne of lignes) {
    /** @type {string[]} */
    const gardees = [];
    for (const ref of new Set(ligne.champs.dependances)) {
      if (ref === ligne.ref) ligne.avertissements.push(t("csv.dependSoi"));
      else if (!proprietaires.has(ref)) ligne.avertissements.push(t("csv.dependAbsente", { ref }));
      else gardees.push(ref);
    }
    if (gardees.length > LIMITES.dependances) ligne.erreurs.push(t("csv.tropDependances", { max: LIMITES.dependances }));
    ligne.champs.dependances = gardees;
  }
  couperBoucles(proprietaires);

  return {
    lignes,
    projetsInconnus: [...inconnus.values()],
    colonnesIgnorees: ignorees,
    sansColonneProjet: !indices.has("projet"),
  };
}

const EN_COURS = 1;
const FINI = 2;

/**
 * Removes, one at a time, the link that closes the first dependency loop
 * among the owned references (as `boucle` of the dependency questions finds
 * it, in row order), with its warning on the row that loses it, until no
 * loop is left.
 *
 * Searching again from the start after each removal would cost a whole
 * search per removed link, and a file of 2,000 rows of 50 links each may
 * have thousands. The search is resumed instead, which finds the same loops
 * in the same order: every reference already finished reaches no loop and
 * no reference of the current path (or the link to it would have closed a
 * loop), so a new search would walk the same finished part, come down the
 * same path, and go on at the link after the one removed.
 * @param {Map<string, LigneImport>} proprietaires rows by the reference they own, in row order
 */
function couperBoucles(proprietaires) {
  /** @type {Map<string, number>} */
  const etats = new Map();
  /** @type {Map<string, number>} position of each reference of the current path */
  const rangs = new Map();
  /** @type {string[]} */
  const chemin = [];
  /** @type {number[]} index of the next link of each reference of the path */
  const suivants = [];
  /** @param {string} ref */
  const entrer = (ref) => {
    etats.set(ref, EN_COURS);
    rangs.set(ref, chemin.length);
    chemin.push(ref);
    suivants.push(0);
  };
  for (const racine of proprietaires.keys()) {
    if (etats.has(racine)) continue;
    entrer(racine);
    while (chemin.length > 0) {
      const haut = chemin.length - 1;
      const ref = chemin[haut];
      const ligne = /** @type {LigneImport} */ (proprietaires.get(ref));
      const deps = ligne.champs.dependances;
      const k = suivants[haut];
      if (k === deps.length) {
        chemin.pop();
        suivants.pop();
        rangs.delete(ref);
        etats.set(ref, FINI);
        continue;
      }
      const dep = deps[k];
      const etat = etats.get(dep);
      if (etat === EN_COURS) {
        const boucle = chemin.slice(/** @type {number} */ (rangs.get(dep)));
        ligne.champs.dependances = deps.filter((_, i) => i !== k);
        ligne.avertissements.push(t("csv.boucle", { ref: dep, chaine: [...boucle, dep].join(" → ") }));
        continue;
      }
      suivants[haut] = k + 1;
      if (etat === undefined) entrer(dep);
    }
  }
}

/**
 * @typedef {{ ids: string[], noms: string[], defaut: string | null, inconnus: string[], resoudre: (ligne: LigneImport) => string | null }} Resolution
 *   a project lookup with what it was built from: the projects' identifiers and names in order, and the choices
 */

// The preview asks for the project of each of up to 2,000 rows at every
// display, with the same projects and choices each time: the last lookup is
// kept and used again for as long as everything it was built from is the same.
/** @type {Resolution | null} */
let derniere = null;

/**
 * @param {Resolution} r
 * @param {Projet[]} projets
 * @param {string | null} defaut
 * @param {string[]} inconnus
 */
function memesEntrees(r, projets, defaut, inconnus) {
  if (r.defaut !== defaut || r.ids.length !== projets.length || r.inconnus.length !== inconnus.length) return false;
  for (let i = 0; i < projets.length; i++) if (projets[i].id !== r.ids[i] || projets[i].nom !== r.noms[i]) return false;
  return inconnus.every((texte, i) => texte === r.inconnus[i]);
}

/**
 * How the projects of the rows are settled: existing projects by the text
 * key of their name (the first of a key wins), the choices for unknown names
 * by the text key of the name.
 * @param {Planning} planning
 * @param {ChoixImport} choix
 * @returns {(ligne: LigneImport) => string | null}
 */
function resolveur(planning, choix) {
  const inconnus = Object.entries(choix.inconnus).flat();
  if (derniere !== null && memesEntrees(derniere, planning.projets, choix.defaut, inconnus)) return derniere.resoudre;
  /** @type {Map<string, string>} */
  const parCle = new Map();
  /** @type {Set<string>} */
  const existants = new Set();
  for (const projet of planning.projets) {
    existants.add(projet.id);
    const cle = cleTexte(projet.nom);
    if (!parCle.has(cle)) parCle.set(cle, projet.id);
  }
  /** @type {Map<string, string>} */
  const choisis = new Map();
  for (const [nom, valeur] of Object.entries(choix.inconnus)) choisis.set(cleTexte(nom), valeur);
  const defaut = choix.defaut != null && existants.has(choix.defaut) ? choix.defaut : null;
  /** @param {LigneImport} ligne */
  const resoudre = (ligne) => {
    if (ligne.projetNom === "") return defaut;
    const cle = cleTexte(ligne.projetNom);
    const existant = parCle.get(cle);
    if (existant !== undefined) return existant;
    const valeur = choisis.get(cle) ?? "";
    if (valeur === "creer") return A_CREER + ligne.projetNom;
    return existants.has(valeur) ? valeur : null;
  };
  derniere = {
    ids: planning.projets.map((p) => p.id),
    noms: planning.projets.map((p) => p.nom),
    defaut: choix.defaut,
    inconnus,
    resoudre,
  };
  return resoudre;
}

/**
 * The project that receives a row: a project identifier, "creer:" and the
 * row's project name for a project to create, or null while not settled.
 * @param {Planning} planning
 * @param {LigneImport} ligne
 * @param {ChoixImport} choix
 * @returns {string | null}
 */
export function projetDeLigne(planning, ligne, choix) {
  return resolveur(planning, choix)(ligne);
}

/**
 * What an import would do with the choices made: rows importable, in error,
 * and waiting for their project; ready when some rows import and none waits.
 * @param {Planning} planning
 * @param {AnalyseCsv} analyse
 * @param {ChoixImport} choix
 * @returns {BilanImport}
 */
export function bilanImport(planning, analyse, choix) {
  const projetDe = resolveur(planning, choix);
  let importables = 0;
  let enErreur = 0;
  let enAttente = 0;
  for (const ligne of analyse.lignes) {
    if (ligne.erreurs.length > 0) enErreur++;
    else if (projetDe(ligne) === null) enAttente++;
    else importables++;
  }
  return { importables, enErreur, enAttente, pret: importables > 0 && enAttente === 0 };
}

/**
 * The change list of an import, for one action of the history: the projects
 * to create, in the order they are first needed, then one task to do,
 * without person or placement, per row without error, in file order, with
 * its dependencies on other imported rows. Raises the message of the first
 * row whose project is not settled.
 * @param {Planning} planning
 * @param {AnalyseCsv} analyse
 * @param {ChoixImport} choix
 * @returns {ResultatImport}
 */
export function changementsImport(planning, analyse, choix) {
  const projetDe = resolveur(planning, choix);
  const valides = analyse.lignes.filter((ligne) => ligne.erreurs.length === 0);
  /** @type {any[]} */
  const crees = [];
  /** @type {Map<string, string>} created project by the text key of its name */
  const creesParCle = new Map();
  /** @type {Map<LigneImport, any>} */
  const taches = new Map();
  for (const ligne of valides) {
    const resolu = projetDe(ligne);
    if (resolu === null) throw new Error(t("csv.projetAChoisir", { ligne: ligne.numero, nom: ligne.projetNom }));
    let projet = resolu;
    if (resolu.startsWith(A_CREER)) {
      const nom = resolu.slice(A_CREER.length);
      const cle = cleTexte(nom);
      const deja = creesParCle.get(cle);
      if (deja === undefined) {
        const tous = { projets: [...planning.projets, ...crees] };
        const nouveau = nouveauProjet({ nom, code: codeLibre(tous, nom), couleur: couleurProjetLibre(tous) });
        crees.push(nouveau);
        creesParCle.set(cle, nouveau.id);
        projet = nouveau.id;
      } else projet = deja;
    }
    const { titre, description, duree_h, priorite, echeance, etiquettes } = ligne.champs;
    taches.set(ligne, nouvelleTache({ titre, projet, description, duree_h, priorite, echeance, etiquettes }));
  }
  /** @type {Map<string, string>} new task of each reference owned by an imported row */
  const nouvelles = new Map();
  // A reference given again by a later row is an error of that row, so the
  // imported rows hold each reference once.
  for (const [ligne, tache] of taches) if (ligne.ref !== "") nouvelles.set(ligne.ref, tache.id);
  for (const [ligne, tache] of taches) tache.dependances = ligne.champs.dependances.flatMap((ref) => nouvelles.get(ref) ?? []);
  return {
    changements: [
      ...crees.flatMap((projet) => creerObjet("projets", projet)),
      ...[...taches.values()].flatMap((tache) => creerObjet("taches", tache)),
    ],
    nbTaches: taches.size,
    nbProjets: crees.length,
  };
}
