// Search of tasks by the words typed, regardless of case and accents.
//
// A task is found when every term is a substring of its search text: its
// title, description and labels, its project's name, code and field values,
// and its person's name and initials. The search runs at every display over
// up to 10,000 tasks, so the texts of each project and person are normalised
// once per call and shared by their tasks, and terms are matched with plain
// substring tests. Terms hold no white space, so a term never spans two of
// the texts, and each part can be tested on its own.

/**
 * @typedef {import("./types.js").Planning} Planning
 */

// Unicode category M: the combining marks left by the decomposition.
const MARQUES = /\p{M}/gu;
// JavaScript's white space is exactly the planning's white space.
const ESPACES = /\s+/u;

/**
 * The text decomposed (NFD), without its combining marks, in lower case:
 * "Éléonore" gives "eleonore". A missing value gives "".
 * @param {unknown} texte
 * @returns {string}
 */
export function normaliser(texte) {
  if (texte === null || texte === undefined) return "";
  return String(texte).normalize("NFD").replace(MARQUES, "").toLowerCase();
}

/**
 * The terms of a search text: its normalised words; empty when nothing is
 * searched.
 * @param {unknown} texte
 * @returns {string[]}
 */
export function termes(texte) {
  return normaliser(texte).split(ESPACES).filter((terme) => terme !== "");
}

/**
 * @param {unknown[]} textes
 * @returns {string}
 */
function joindre(textes) {
  return normaliser(textes.map((texte) => texte ?? "").join("\n"));
}

/**
 * The identifiers of the tasks found in the whole planning, in planning
 * order, or null when the text holds no term (no search).
 * @param {Planning} planning
 * @param {unknown} texte
 * @returns {Set<string> | null}
 */
export function rechercher(planning, texte) {
  const mots = termes(texte);
  if (mots.length === 0) return null;
  /** @type {Map<string, string>} */
  const projets = new Map();
  for (const projet of planning.projets) {
    projets.set(projet.id, joindre([projet.nom, projet.code, ...Object.values(projet.champs)]));
  }
  /** @type {Map<string, string>} */
  const personnes = new Map();
  for (const personne of planning.personnes) personnes.set(personne.id, joindre([personne.nom, personne.initiales]));
  /** @type {Set<string>} */
  const trouvees = new Set();
  for (const tache of planning.taches) {
    const propre = joindre([tache.titre, tache.description, ...tache.etiquettes]);
    const projet = projets.get(tache.projet) ?? "";
    const personne = tache.personne == null ? "" : personnes.get(tache.personne) ?? "";
    if (mots.every((mot) => propre.includes(mot) || projet.includes(mot) || personne.includes(mot))) trouvees.add(tache.id);
  }
  return trouvees;
}
