// The four views of the planning, in the order of the top bar's buttons: the
// one list that the bar, the commands, the preferences and the exported page
// read, with each view's label and its colouring at first.

/**
 * @typedef {"equipe" | "projet" | "personne" | "kanban"} NomVue
 * @typedef {"projet" | "personne"} Coloriage how post-its are coloured
 *
 * @typedef {object} Vue
 * @property {NomVue} nom
 * @property {string | null} texte key of the button's text; null for the name "Kanban", the same in both languages
 * @property {string | null} titre key of the button's title
 * @property {Coloriage} couleur the colouring the view starts with
 */

/** @type {readonly Vue[]} */
export const VUES = Object.freeze([
  { nom: "equipe", texte: "grille.coinEquipe", titre: null, couleur: "projet" },
  { nom: "projet", texte: "csv.col.projet", titre: null, couleur: "personne" },
  { nom: "personne", texte: "csv.col.personne", titre: null, couleur: "projet" },
  { nom: "kanban", texte: null, titre: "barre.kanbanTitre", couleur: "projet" },
]);

/**
 * Whether a value names one of the views.
 * @param {unknown} valeur
 * @returns {valeur is NomVue}
 */
export const estVue = (valeur) => VUES.some((v) => v.nom === valeur);

/**
 * Whether a value is a colouring of the post-its.
 * @param {unknown} valeur
 * @returns {valeur is Coloriage}
 */
export const estColoriage = (valeur) => valeur === "projet" || valeur === "personne";

/**
 * Each view's colouring at first, by view.
 * @returns {Record<NomVue, Coloriage>}
 */
export function coloriagesInitiaux() {
  return /** @type {Record<NomVue, Coloriage>} */ (Object.fromEntries(VUES.map((v) => [v.nom, v.couleur])));
}
