// Three-way merge of plannings: the base (the text last read or written),
// theirs (the file as another writer left it) and ours (the planning in
// memory).
//
// A planning is merged record by record: the tasks, people, projects, project
// fields and meetings matched by identifier, and the planning's name and its
// settings as two records of their own. Records are compared by their JSON
// serialisation, which is what the file holds. For each record, a side that
// left it as in the base gives way to the other; two sides that changed it
// the same way agree; two sides that changed it differently — an edit against
// another edit, or against a deletion — are a conflict, which only the user
// settles. A choice per record overrides these rules for that record.
//
// Order: each list keeps our order, and the records that ours lacks (added
// on their side, or deleted on ours and kept by the user's choice) follow at
// its end in their order, as the application places any new record. Moving a
// record within a list is not merged from their side. The merge thus comes
// with the change records that turn ours into it: executed by the history,
// they give exactly the merged planning, as one action that undo takes back
// to ours.
//
// A merged planning that breaks a rule of the file (a dependency on a task
// deleted on the other side, a limit exceeded) is never returned: the first
// fault is reported as a conflict carrying the validation's message, naming
// the record at the fault's path when there is one.
import { validerPlanning } from "./validation.js";
import { copieJson } from "./json.js";

/** Lists merged record by record, in the order of the file. */
const COLLECTIONS = ["champs_projet", "personnes", "projets", "taches", "reunions"];
/** The planning's single values merged as records of their own. */
const VALEURS = ["nom", "reglages"];

/**
 * One record that the merge cannot settle: its collection (one of
 * `COLLECTIONS`, or "planning" for the name and the settings) and identifier
 * as in the history's change records, and its state in the base, theirs and
 * ours (null where that side has no such record). A fault of the merged
 * planning adds `message`, the validation's text; `id` is then null when the
 * fault's path names no record (a list over its limit).
 * @typedef {{ collection: string, id: string | null, base: any, leur: any, notre: any, message?: string }} Conflit
 */

/**
 * The user's choice per record, by `cleConflit`: "notre" keeps our state,
 * "leur" takes theirs.
 * @typedef {Record<string, "notre" | "leur">} Choix
 */

/**
 * A change record of the history: a record's new state in its collection
 * (null deletes it), or the planning's new name or settings.
 * @typedef {{ collection: string, id: string, apres: any }} Changement
 */

/**
 * The merged planning, the number of records taken from theirs that differ
 * from ours, and the change records that turn ours into the merged planning
 * (sharing its records: the history copies what it is given); or the
 * conflicts, when there is at least one.
 * @typedef {{ planning: any, nombre: number, changements: Changement[] } | { conflits: Conflit[] }} Fusion
 */

/**
 * The key of a record in a `Choix`.
 * @param {string} collection
 * @param {string} id
 * @returns {string}
 */
export const cleConflit = (collection, id) => `${collection}/${id}`;

/**
 * @param {any[]} objets
 * @returns {Map<string, { objet: any, texte: string }>}
 */
function index(objets) {
  return new Map(objets.map((objet) => [objet.id, { objet, texte: JSON.stringify(objet) }]));
}

/**
 * A conflict, with copies of the three states.
 * @param {string} collection
 * @param {string | null} id
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @param {string} [message]
 * @returns {Conflit}
 */
function conflit(collection, id, base, leur, notre, message) {
  const [b, l, n] = [base, leur, notre].map((etat) => (etat === undefined ? null : copieJson(etat)));
  return message === undefined ? { collection, id, base: b, leur: l, notre: n } : { collection, id, base: b, leur: l, notre: n, message };
}

/** @param {{ texte: string } | undefined} a @param {{ texte: string } | undefined} b */
const memes = (a, b) => a?.texte === b?.texte;

/**
 * The merged state of one record from its three states (undefined where a
 * side has none): which side it is taken from, or a conflict.
 * @param {{ texte: string } | undefined} base
 * @param {{ texte: string } | undefined} leur
 * @param {{ texte: string } | undefined} notre
 * @param {"notre" | "leur" | undefined} choix
 * @returns {"notre" | "leur" | "conflit"}
 */
function trancher(base, leur, notre, choix) {
  if (choix) return choix;
  if (memes(leur, base) || memes(leur, notre)) return "notre";
  if (memes(notre, base)) return "leur";
  return "conflit";
}

/**
 * Merges three versions of one list.
 * @param {string} collection
 * @param {any[]} base
 * @param {any[]} leur
 * @param {any[]} notre
 * @param {Choix} choix
 * @param {Conflit[]} conflits receives the conflicts
 * @returns {{ liste: any[], nombre: number }}
 */
function fusionnerListe(collection, base, leur, notre, choix, conflits) {
  const [b, l, n] = [index(base), index(leur), index(notre)];
  /** @type {Map<string, any>} identifier → merged record, for the records kept */
  const gardes = new Map();
  let nombre = 0;
  for (const id of new Set([...n.keys(), ...l.keys(), ...b.keys()])) {
    const [eb, el, en] = [b.get(id), l.get(id), n.get(id)];
    const cote = trancher(eb, el, en, choix[cleConflit(collection, id)]);
    if (cote === "conflit") {
      conflits.push(conflit(collection, id, eb?.objet, el?.objet, en?.objet));
      continue;
    }
    const retenu = cote === "leur" ? el : en;
    if (cote === "leur" && !memes(el, en)) nombre++;
    if (retenu) gardes.set(id, retenu.objet);
  }
  const liste = [...notre, ...leur.filter((objet) => !n.has(objet.id))]
    .filter((objet) => gardes.has(objet.id))
    .map((objet) => copieJson(gardes.get(objet.id)));
  return { liste, nombre };
}

/**
 * The change records that turn `notre` into `fusionne`, which holds our
 * records in our order followed by the others: new states and creations in
 * the merged order (a creation lands at the end of its list), then deletions.
 * @param {any} notre
 * @param {any} fusionne
 * @returns {Changement[]}
 */
function changementsVers(notre, fusionne) {
  /** @type {Changement[]} */
  const changements = [];
  for (const id of VALEURS) {
    if (JSON.stringify(notre[id]) !== JSON.stringify(fusionne[id])) changements.push({ collection: "planning", id, apres: fusionne[id] });
  }
  for (const collection of COLLECTIONS) {
    const [avant, apres] = [index(notre[collection]), index(fusionne[collection])];
    for (const [id, { objet, texte }] of apres) {
      if (avant.get(id)?.texte !== texte) changements.push({ collection, id, apres: objet });
    }
    for (const id of avant.keys()) if (!apres.has(id)) changements.push({ collection, id, apres: null });
  }
  return changements;
}

/**
 * The conflict that reports a fault of the merged planning: the record at
 * the fault's path ("taches[3].dependances[0]", "reglages.equipe…"), in its
 * three states.
 * @param {any} fusionne
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @param {string} chemin
 * @param {string} message
 * @returns {Conflit}
 */
function conflitDeValidation(fusionne, base, leur, notre, chemin, message) {
  const [tete, position] = /^([a-z_]+)(?:\[(\d+)\])?/.exec(chemin)?.slice(1) ?? [chemin];
  if (VALEURS.includes(tete)) {
    return conflit("planning", tete, base[tete], leur[tete], notre[tete], message);
  }
  const objet = COLLECTIONS.includes(tete) && position !== undefined ? fusionne[tete][Number(position)] : undefined;
  if (!objet) return conflit(tete, null, null, null, null, message);
  /** @param {any} planning */
  const dans = (planning) => planning[tete].find((/** @type {any} */ o) => o.id === objet.id);
  return conflit(tete, objet.id, dans(base), dans(leur), dans(notre), message);
}

/**
 * Merges theirs and ours over their common base. The three plannings must be
 * valid; none is changed, and the merged planning shares nothing with them.
 * @param {any} base the planning last read or written
 * @param {any} leur the planning on disk
 * @param {any} notre the planning in memory
 * @param {Choix} [choix] the user's choices for records in conflict (or any record)
 * @returns {Fusion}
 */
export function fusionner(base, leur, notre, choix = {}) {
  /** @type {Conflit[]} */
  const conflits = [];
  const fusionne = copieJson(notre);
  let nombre = 0;
  for (const cle of VALEURS) {
    const [eb, el, en] = [base, leur, notre].map((p) => ({ objet: p[cle], texte: JSON.stringify(p[cle]) }));
    const cote = trancher(eb, el, en, choix[cleConflit("planning", cle)]);
    if (cote === "conflit") conflits.push(conflit("planning", cle, eb.objet, el.objet, en.objet));
    else if (cote === "leur" && !memes(el, en)) {
      fusionne[cle] = copieJson(el.objet);
      nombre++;
    }
  }
  for (const cle of COLLECTIONS) {
    const { liste, nombre: pris } = fusionnerListe(cle, base[cle], leur[cle], notre[cle], choix, conflits);
    fusionne[cle] = liste;
    nombre += pris;
  }
  if (conflits.length > 0) return { conflits };

  const lecture = validerPlanning(fusionne);
  if (!lecture.ok) {
    const message = /** @type {string} */ (lecture.erreur);
    return { conflits: [conflitDeValidation(fusionne, base, leur, notre, lecture.chemin ?? "", message)] };
  }
  return { planning: fusionne, nombre, changements: changementsVers(notre, fusionne) };
}
