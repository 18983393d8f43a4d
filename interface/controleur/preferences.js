// The display preferences of this computer: which of them a stored text may
// set, their compact JSON text, and a write half a second after the last
// change (never a write for what was just read).
import { LANGUES, langue } from "../i18n/i18n.js";
import { estColoriage, estVue } from "../rendu/vues.js";
import { THEMES } from "../rendu/reglages.js";

/** How long after the last change of a preference it is written, in ms. */
export const DELAI_PREFERENCES = 500;

/** @type {readonly import("../rendu/vues.js").NomVue[]} The order in which `couleurPar` is written, which is not the views' order. */
const VUES_COULEURS = ["equipe", "personne", "projet", "kanban"];
// The side panel's width as dragged, px: within what any screen can show.
const LARGEUR_PANNEAU_MIN = 160;
const LARGEUR_PANNEAU_MAX = 1600;

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * The compact JSON text of the preferences in force, keys in their fixed order.
 * @param {Controleur} c
 * @returns {string}
 */
export function textePreferences(c) {
  const { etat } = c;
  return JSON.stringify({
    langue: langue(),
    vue: etat.vue,
    echelle: etat.echelle,
    mode: etat.mode,
    couleurPar: Object.fromEntries(VUES_COULEURS.map((v) => [v, etat.couleurPar[v]])),
    champsProjetOuverts: etat.champsProjetOuverts,
    theme: etat.theme,
    // Presentation mode folds the panel for its own time only.
    panneauOuvert: etat.panneauOuvert || etat.presentation,
    largeurPanneau: etat.largeurPanneau,
  });
}

/**
 * Takes from a stored preferences text what it may set: anything that is not
 * a JSON object counts as an empty one, and a key is taken only with an
 * allowed value. Changes the display state in place.
 * @param {Controleur} c
 * @param {unknown} texte the stored text
 * @returns {string | null} the language the text asks for, null when it asks none
 */
export function prendrePreferences(c, texte) {
  let lu = null;
  try {
    lu = typeof texte === "string" ? JSON.parse(texte) : null;
  } catch {
    lu = null;
  }
  const p = lu !== null && typeof lu === "object" && !Array.isArray(lu) ? lu : {};
  const { etat } = c;
  const langueVoulue = LANGUES.includes(p.langue) ? p.langue : null;
  if (typeof p.champsProjetOuverts === "boolean") etat.champsProjetOuverts = p.champsProjetOuverts;
  if (estVue(p.vue)) etat.vue = p.vue;
  if (p.echelle === "jour" || p.echelle === "semaine") etat.echelle = p.echelle;
  if (p.mode === "postit" || p.mode === "calcule") etat.mode = p.mode;
  if (THEMES.includes(p.theme)) etat.theme = p.theme;
  const couleurs = p.couleurPar;
  if (couleurs !== null && typeof couleurs === "object" && !Array.isArray(couleurs)) {
    const prises = VUES_COULEURS.filter((v) => estColoriage(couleurs[v])).map((v) => [v, couleurs[v]]);
    etat.couleurPar = { ...etat.couleurPar, ...Object.fromEntries(prises) };
  }
  if (typeof p.panneauOuvert === "boolean") etat.panneauOuvert = p.panneauOuvert;
  const largeur = p.largeurPanneau;
  if (largeur === null || (Number.isInteger(largeur) && largeur >= LARGEUR_PANNEAU_MIN && largeur <= LARGEUR_PANNEAU_MAX)) {
    etat.largeurPanneau = largeur;
  }
  return langueVoulue;
}

/**
 * Records the preferences in force as written, so that reading them never
 * causes a write; from then on, changes are written.
 * @param {Controleur} c
 */
export function preferencesAppliquees(c) {
  c.preferences.appliquees = true;
  c.preferences.dernier = textePreferences(c);
}

/**
 * Writes the preferences half a second after their last change; nothing
 * before the stored ones have been applied, nothing when they did not change.
 * A failed write is ignored: preferences are a convenience.
 * @param {Controleur} c
 */
export function memoriserPreferences(c) {
  const memoire = c.preferences;
  if (!memoire.appliquees) return;
  const texte = textePreferences(c);
  if (texte === memoire.dernier) return;
  memoire.dernier = texte;
  if (memoire.minuterie !== null) clearTimeout(memoire.minuterie);
  memoire.minuterie = setTimeout(() => {
    memoire.minuterie = null;
    c.pont.ecrirePreferences(texte).catch(() => {});
  }, DELAI_PREFERENCES);
}

/**
 * Writes the last recorded preferences at once, for the close of the window.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export async function ecrirePreferencesMaintenant(c) {
  const memoire = c.preferences;
  if (memoire.minuterie !== null) clearTimeout(memoire.minuterie);
  memoire.minuterie = null;
  if (memoire.dernier === null) return;
  await c.pont.ecrirePreferences(memoire.dernier).catch(() => {});
}
