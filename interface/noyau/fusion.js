// Three-way merge of plannings: the base (the text last read or written),
// theirs (the file as another writer left it) and ours (the planning in
// memory).
//
// Records are matched by identifier in each list (tasks, people, projects,
// project fields, meetings); the planning's name and its settings are two
// records of their own. Values are compared by their JSON serialisation,
// which is what the file holds. A record that one side left as in the base
// takes the other side's state; two sides that changed it the same way
// agree; a record both sides changed differently is merged field by field by
// the same rule, so that a title changed on one side and a priority on the
// other are both kept. A conflict, which only the user settles, is a field
// that both sides changed differently, or a record deleted on one side and
// edited on the other.
//
// A field is what a user changes in one go. A placement is one field (moving
// a post-it is one change), and so are a person's working week (merged day by
// day, two edits could leave no working day) and a meeting's snapshot of the
// tasks. The settings' team and alert records, and a project's values for the
// project fields, are merged key by key, each value a field of its own. The
// lists whose entries the application only adds and removes — a task's
// labels and dependencies, the absences, the days off added and the holidays
// worked — are merged as sets and never conflict: an entry stays unless a
// side removed it, an entry added on either side is kept. Edited on both
// sides, such an entry is kept in both versions, for the user to remove one.
//
// A choice (`Choix`) names a record or a field by `cleConflit` and takes that
// side's state of it whole, overriding the rules there.
//
// Order: each list keeps our order, and the records that ours lacks (added
// on their side, or deleted on ours and kept by the user's choice) follow at
// its end in their order, as the application places any new record; within a
// record, our field order, the fields ours lacks after them (a project's new
// value), and in a set our entries, then theirs added. Moving a record within
// a list is not merged from their side. The merge thus comes with the change
// records that turn ours into it: executed by the history, they give exactly
// the merged planning, as one action that undo takes back to ours.
//
// A merged planning that breaks a rule of the file (a dependency on a task
// deleted on the other side, a limit exceeded) is never returned: the first
// fault is reported as a conflict carrying the validation's message, naming
// the record and field at the fault's path when there is one.
import { validerPlanning } from "./validation.js";
import { copieJson } from "./json.js";

/** A list merged as a set of entries. */
const ENSEMBLE = "ensemble";

/**
 * How a record merges: a field named here is a record merged key by key (its
 * own `Forme`) or a set (`ENSEMBLE`); any other field is one value.
 * @typedef {{ readonly [champ: string]: Forme | typeof ENSEMBLE }} Forme
 */

/** @type {Forme} */
const JOURS_DE = { feries_ajoutes: ENSEMBLE, feries_retires: ENSEMBLE };

/**
 * The lists merged record by record, in the order of the file, with the
 * shape of their records.
 * @type {Readonly<Record<string, Forme>>}
 */
const COLLECTIONS = {
  champs_projet: {},
  personnes: { ...JOURS_DE, absences: ENSEMBLE },
  projets: { champs: {} },
  taches: { etiquettes: ENSEMBLE, dependances: ENSEMBLE },
  reunions: {},
};

/**
 * The planning's single values merged as records of their own: the name is
 * one value, the settings a record.
 * @type {Readonly<Record<string, Forme | undefined>>}
 */
const VALEURS = { nom: undefined, reglages: { equipe: JOURS_DE, alertes: {} } };

/**
 * One change that the merge cannot settle. `collection` and `id` name the
 * record as the history's change records do ("planning" with "nom" or
 * "reglages" for the planning's own values); `champ` is the field in
 * conflict, a path within the record ("titre", "champs.c-…",
 * "equipe.heures_par_jour"), or null for the record as a whole (deleted on
 * one side, edited on the other) and for the planning's name. `base`, `leur`
 * and `notre` are the states of that field or record (null where a side has
 * none); `nom` is the record's name or title, ours or else theirs (null for
 * the planning's own values). A fault of the merged planning adds `message`,
 * the validation's text; `id` is then null when the fault's path names no
 * record (a list over its limit).
 * @typedef {{ collection: string, id: string | null, champ: string | null, nom: string | null, base: any, leur: any, notre: any, message?: string }} Conflit
 */

/**
 * The user's choice per record or field, by `cleConflit`: "notre" keeps our
 * state, "leur" takes theirs.
 * @typedef {Record<string, "notre" | "leur">} Choix
 */

/**
 * A change record of the history: a record's new state in its collection
 * (null deletes it), or the planning's new name or settings.
 * @typedef {{ collection: string, id: string, apres: any }} Changement
 */

/**
 * The merged planning, the number of records (the name and the settings
 * counting as two) that it changes from ours, and the change records that
 * turn ours into it (sharing its records: the history copies what it is
 * given); or the conflicts, when there is at least one.
 * @typedef {{ planning: any, nombre: number, changements: Changement[] } | { conflits: Conflit[] }} Fusion
 */

/**
 * What the merge goes by and gathers: the user's choices, the keys of the
 * records and fields that hold a chosen field, and the conflicts found.
 * @typedef {{ choix: Choix, dessous: Set<string>, conflits: Conflit[] }} Decisions
 */

/**
 * Where a value stands, for its choice and its conflict.
 * @typedef {{ collection: string, id: string, champ: string | null, nom: string | null }} Lieu
 */

/**
 * The key of a record, or of one of its fields, in a `Choix`.
 * @param {string} collection
 * @param {string} id
 * @param {string | null} [champ]
 * @returns {string}
 */
export const cleConflit = (collection, id, champ = null) => (champ === null ? `${collection}/${id}` : `${collection}/${id}/${champ}`);

/** @param {unknown} v @returns {v is Record<string, any>} */
const estRecord = (v) => v !== null && typeof v === "object" && !Array.isArray(v);

/** @param {any} objet @returns {string | null} */
const nomDe = (objet) => objet?.titre ?? objet?.nom ?? null;

/**
 * @param {any[]} objets
 * @returns {Map<string, { objet: any, texte: string }>}
 */
function index(objets) {
  return new Map(objets.map((objet) => [objet.id, { objet, texte: JSON.stringify(objet) }]));
}

/**
 * A conflict, with copies of the three states.
 * @param {{ collection: string, id: string | null, champ: string | null, nom: string | null }} lieu
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @param {string} [message]
 * @returns {Conflit}
 */
function conflit(lieu, base, leur, notre, message) {
  const [b, l, n] = [base, leur, notre].map((etat) => (etat === undefined ? null : copieJson(etat)));
  const { collection, id, champ, nom } = lieu;
  const resultat = { collection, id, champ, nom, base: b, leur: l, notre: n };
  return message === undefined ? resultat : { ...resultat, message };
}

/**
 * Merges a list of entries as a set: ours but the entries their side
 * removed, then the entries their side added.
 * @param {any[]} base
 * @param {any[]} leur
 * @param {any[]} notre
 * @returns {any[]}
 */
function fusionnerEnsemble(base, leur, notre) {
  const [b, l, n] = [base, leur, notre].map((liste) => new Set(liste.map((entree) => JSON.stringify(entree))));
  /** @param {(texte: string) => boolean} test */
  const selon = (test) => (/** @type {any} */ entree) => test(JSON.stringify(entree));
  const gardees = notre.filter(selon((texte) => l.has(texte) || !b.has(texte)));
  const ajoutees = leur.filter(selon((texte) => !b.has(texte) && !n.has(texte)));
  return [...gardees, ...ajoutees];
}

/**
 * The keys of the records and fields that hold a chosen field.
 * @param {Choix} choix
 * @returns {Set<string>}
 */
function parentsDesChoix(choix) {
  const dessous = new Set();
  for (const cle of Object.keys(choix)) {
    const [collection, id, champ] = cle.split("/");
    if (champ === undefined) continue;
    const noms = champ.split(".");
    for (let i = 0; i < noms.length; i++) dessous.add(cleConflit(collection, id, i === 0 ? null : noms.slice(0, i).join(".")));
  }
  return dessous;
}

/**
 * Merges one value from its three states (undefined where a side has none;
 * the result is undefined when the value is gone): the side a choice names,
 * the only side that changed it, or, both changed, a record merged key by
 * key, a set merged, or a conflict.
 * @param {Forme | typeof ENSEMBLE | undefined} forme
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @param {Lieu} lieu
 * @param {Decisions} d
 * @param {(string | undefined)[]} [textes] the three states' serialisations, when known
 * @returns {any}
 */
function fusionnerValeur(forme, base, leur, notre, lieu, d, textes = [base, leur, notre].map((v) => JSON.stringify(v))) {
  const cle = cleConflit(lieu.collection, lieu.id, lieu.champ);
  const choisi = d.choix[cle];
  if (choisi !== undefined) return choisi === "leur" ? leur : notre;
  const enregistrements = typeof forme === "object" && estRecord(leur) && estRecord(notre);
  /** @param {Forme} f */
  const parChamp = (f) => fusionnerEnregistrement(f, estRecord(base) ? base : {}, leur, notre, lieu, d);
  // A field chosen within a record is reached whichever side changed it.
  if (enregistrements && d.dessous.has(cle)) return parChamp(/** @type {Forme} */ (forme));
  const [tb, tl, tn] = textes;
  if (tl === tb || tl === tn) return notre;
  if (tn === tb) return leur;
  if (forme === ENSEMBLE && Array.isArray(leur) && Array.isArray(notre)) return fusionnerEnsemble(Array.isArray(base) ? base : [], leur, notre);
  if (enregistrements) return parChamp(/** @type {Forme} */ (forme));
  d.conflits.push(conflit(lieu, base, leur, notre));
  return notre;
}

/**
 * Merges a record key by key, in our field order and then theirs.
 * @param {Forme} forme
 * @param {Record<string, any>} base
 * @param {Record<string, any>} leur
 * @param {Record<string, any>} notre
 * @param {Lieu} lieu
 * @param {Decisions} d
 * @returns {Record<string, any>}
 */
function fusionnerEnregistrement(forme, base, leur, notre, lieu, d) {
  /** @type {Record<string, any>} */
  const fusion = {};
  for (const cle of new Set([...Object.keys(notre), ...Object.keys(leur), ...Object.keys(base)])) {
    const champ = lieu.champ === null ? cle : `${lieu.champ}.${cle}`;
    const sous = Object.hasOwn(forme, cle) ? forme[cle] : undefined;
    const valeur = fusionnerValeur(sous, base[cle], leur[cle], notre[cle], { ...lieu, champ }, d);
    if (valeur !== undefined) fusion[cle] = valeur;
  }
  return fusion;
}

/**
 * Merges three versions of one list.
 * @param {string} collection
 * @param {any[]} base
 * @param {any[]} leur
 * @param {any[]} notre
 * @param {Decisions} d
 * @returns {any[]}
 */
function fusionnerListe(collection, base, leur, notre, d) {
  const [b, l, n] = [index(base), index(leur), index(notre)];
  /** @type {Map<string, any>} identifier → merged record, for the records kept */
  const gardes = new Map();
  for (const id of new Set([...n.keys(), ...l.keys(), ...b.keys()])) {
    const [eb, el, en] = [b.get(id), l.get(id), n.get(id)];
    const lieu = { collection, id, champ: null, nom: nomDe(en?.objet ?? el?.objet ?? eb?.objet) };
    const textes = [eb?.texte, el?.texte, en?.texte];
    const retenu = fusionnerValeur(COLLECTIONS[collection], eb?.objet, el?.objet, en?.objet, lieu, d, textes);
    if (retenu !== undefined) gardes.set(id, retenu);
  }
  return [...notre, ...leur.filter((objet) => !n.has(objet.id))]
    .filter((objet) => gardes.has(objet.id))
    .map((objet) => copieJson(gardes.get(objet.id)));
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
  for (const id of Object.keys(VALEURS)) {
    if (JSON.stringify(notre[id]) !== JSON.stringify(fusionne[id])) changements.push({ collection: "planning", id, apres: fusionne[id] });
  }
  for (const collection of Object.keys(COLLECTIONS)) {
    const [avant, apres] = [index(notre[collection]), index(fusionne[collection])];
    for (const [id, { objet, texte }] of apres) {
      if (avant.get(id)?.texte !== texte) changements.push({ collection, id, apres: objet });
    }
    for (const id of avant.keys()) if (!apres.has(id)) changements.push({ collection, id, apres: null });
  }
  return changements;
}

/**
 * The field of a record that a validation path within it falls in: the
 * records merged key by key are walked down, a set or a value is the field
 * itself ("dependances" for ".dependances[0]", "equipe.jours_travailles"
 * for ".equipe.jours_travailles[2]"); null for the record itself.
 * @param {Forme | undefined} forme
 * @param {string} reste the path after the record's own
 * @returns {string | null}
 */
function champDuChemin(forme, reste) {
  const noms = [];
  /** @type {Forme | typeof ENSEMBLE | undefined} */
  let sous = forme;
  for (const [, nom] of reste.matchAll(/\.([^.[\]]+)|\[\d+\]/g)) {
    if (nom === undefined || typeof sous !== "object") break;
    noms.push(nom);
    sous = Object.hasOwn(sous, nom) ? sous[nom] : undefined;
  }
  return noms.length === 0 ? null : noms.join(".");
}

/**
 * A field's state within a record (the record itself for no field).
 * @param {any} enregistrement
 * @param {string | null} champ
 * @returns {any}
 */
function valeurDe(enregistrement, champ) {
  if (champ === null) return enregistrement;
  return champ.split(".").reduce((v, cle) => (estRecord(v) && Object.hasOwn(v, cle) ? v[cle] : undefined), enregistrement);
}

/**
 * The conflict that reports a fault of the merged planning: the record and
 * field at the fault's path ("taches[3].dependances[0]",
 * "reglages.equipe…"), in their three states; the whole record when a side
 * lacks it.
 * @param {any} fusionne
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @param {string} chemin
 * @param {string} message
 * @returns {Conflit}
 */
function conflitDeValidation(fusionne, base, leur, notre, chemin, message) {
  const morceaux = /^([a-z_]+)(?:\[(\d+)\])?(.*)$/s.exec(chemin);
  const [tete, position, reste] = morceaux === null ? [chemin, undefined, ""] : [morceaux[1], morceaux[2], morceaux[3]];
  /** @param {{ collection: string, id: string, nom: string | null }} lieu @param {Forme | undefined} forme @param {(p: any) => any} dans */
  const surLe = (lieu, forme, dans) => {
    const [b, l, n] = [base, leur, notre].map(dans);
    // A record one side lacks is settled whole: a field of its own would
    // take that side's absence for a value.
    const champ = l === undefined || n === undefined ? null : champDuChemin(forme, reste);
    return conflit({ ...lieu, champ }, valeurDe(b, champ), valeurDe(l, champ), valeurDe(n, champ), message);
  };
  if (Object.hasOwn(VALEURS, tete)) return surLe({ collection: "planning", id: tete, nom: null }, VALEURS[tete], (p) => p[tete]);
  const objet = Object.hasOwn(COLLECTIONS, tete) && position !== undefined ? fusionne[tete][Number(position)] : undefined;
  if (!objet) return conflit({ collection: tete, id: null, champ: null, nom: null }, undefined, undefined, undefined, message);
  return surLe({ collection: tete, id: objet.id, nom: nomDe(objet) }, COLLECTIONS[tete], (p) =>
    p[tete].find((/** @type {any} */ o) => o.id === objet.id),
  );
}

/**
 * One record carried over a change made elsewhere: the state `notre` (a
 * record, or null where it has none) with what their side changed from
 * `base` to `leur` applied to it by the merge's rules, their state winning
 * where both changed the same field. Undo and redo keep states taken before
 * such a change: carried over, they put back our fields and keep theirs.
 * @param {string} collection a list of the planning, or "planning" for its name ("nom") or settings ("reglages")
 * @param {string} id
 * @param {any} base the record before their change (null where it had none)
 * @param {any} leur the record after it (null when they deleted it)
 * @param {any} notre
 * @returns {any} the carried state, a copy; null when the record is gone
 */
export function reporter(collection, id, base, leur, notre) {
  const forme = collection === "planning" ? VALEURS[id] : COLLECTIONS[collection];
  const lieu = { collection, id, champ: null, nom: null };
  const [b, l, n] = [base, leur, notre].map((etat) => etat ?? undefined);
  /** @type {Decisions} */
  const d = { choix: {}, dessous: new Set(), conflits: [] };
  let resultat = fusionnerValeur(forme, b, l, n, lieu, d);
  if (d.conflits.length > 0) {
    /** @type {Choix} */
    const choix = Object.fromEntries(d.conflits.map((c) => [cleConflit(c.collection, /** @type {string} */ (c.id), c.champ), "leur"]));
    resultat = fusionnerValeur(forme, b, l, n, lieu, { choix, dessous: parentsDesChoix(choix), conflits: [] });
  }
  return resultat === undefined ? null : copieJson(resultat);
}

/**
 * Merges theirs and ours over their common base. The three plannings must be
 * valid; none is changed, and the merged planning shares nothing with them.
 * @param {any} base the planning last read or written
 * @param {any} leur the planning on disk
 * @param {any} notre the planning in memory
 * @param {Choix} [choix] the user's choices for the conflicts (or any record or field)
 * @returns {Fusion}
 */
export function fusionner(base, leur, notre, choix = {}) {
  /** @type {Decisions} */
  const d = { choix, dessous: parentsDesChoix(choix), conflits: [] };
  // Every value but the format's texts is replaced below by a merged copy.
  const fusionne = { ...notre };
  for (const [id, forme] of Object.entries(VALEURS)) {
    const lieu = { collection: "planning", id, champ: null, nom: null };
    fusionne[id] = copieJson(fusionnerValeur(forme, base[id], leur[id], notre[id], lieu, d));
  }
  for (const collection of Object.keys(COLLECTIONS)) {
    fusionne[collection] = fusionnerListe(collection, base[collection], leur[collection], notre[collection], d);
  }
  if (d.conflits.length > 0) return { conflits: d.conflits };

  const lecture = validerPlanning(fusionne);
  if (!lecture.ok) {
    const message = /** @type {string} */ (lecture.erreur);
    return { conflits: [conflitDeValidation(fusionne, base, leur, notre, lecture.chemin ?? "", message)] };
  }
  const changements = changementsVers(notre, fusionne);
  return { planning: fusionne, nombre: changements.length, changements };
}
