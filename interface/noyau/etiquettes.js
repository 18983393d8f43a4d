// Labels of the tasks: the planning's labels by use, and the cleaning of
// labels typed in the task sheet. A typed label takes the spelling already
// used in the planning for the same normalised form (case and accents
// aside), and a task never carries two labels of the same form.
import { t, collation } from "../i18n/i18n.js";
import { LIMITES } from "./modele.js";
import { normaliser } from "./recherche.js";

/** Labels per task, as the file allows. */
export const ETIQUETTES_MAX = LIMITES.etiquettes;
/** Characters (code points) per label. */
export const ETIQUETTE_LONGUEUR = LIMITES.etiquette;

// Controls, zero-width, line and paragraph separators, writing-direction and
// other invisible format characters, and the byte-order mark: the file
// refuses them, and a label pasted from elsewhere often carries some.
const INVISIBLES = /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u2028-\u202e\u2060-\u206f\ufeff]/gu;
const ESPACES = /\s+/gu;
const DIESES = /^#+ */u;
const SEPARATEURS = /[,;]/u;

/**
 * Every label used in the planning, once, the most used first, then in the
 * alphabetical order of the current language.
 * @param {{ taches: Array<{ etiquettes: string[] }> }} planning
 * @returns {string[]}
 */
export function toutesLesEtiquettes(planning) {
  /** @type {Map<string, number>} */
  const comptes = new Map();
  for (const tache of planning.taches) {
    for (const etiquette of tache.etiquettes) comptes.set(etiquette, (comptes.get(etiquette) ?? 0) + 1);
  }
  const ordre = collation();
  return [...comptes.keys()].sort(
    (a, b) =>
      /** @type {number} */ (comptes.get(b)) - /** @type {number} */ (comptes.get(a)) ||
      ordre.compare(a, b) ||
      (a < b ? -1 : a > b ? 1 : 0),
  );
}

/**
 * One typed label cleaned: without invisible characters, inner white space
 * reduced to single spaces, trimmed, without leading "#", in NFC. May be "".
 * @param {string} morceau
 * @returns {string}
 */
export function nettoyerEtiquette(morceau) {
  // Composed last: removing a zero-width character between a letter and its
  // accent leaves a sequence that only then composes, and the file refuses a
  // label that is not in NFC. No other step is changed by composing, which
  // leaves white space white space and "#" alone.
  return morceau.replace(INVISIBLES, "").replace(ESPACES, " ").trim().replace(DIESES, "").normalize("NFC");
}

/**
 * The task's labels once the typed ones (separated by "," or ";") are added:
 * its own first, then the new ones in typed order, each in the planning's
 * spelling of it when there is one, none twice. A label too long, or more
 * labels than a task may carry, refuses the whole input with its message.
 * @param {{ taches: Array<{ etiquettes: string[] }> }} planning
 * @param {{ etiquettes: string[] }} tache
 * @param {string} saisie
 * @returns {{ etiquettes: string[] } | { erreur: string }}
 */
export function ajouterEtiquettes(planning, tache, saisie) {
  /** @type {Map<string, string>} */
  const graphies = new Map();
  // In use order, so that of two spellings of one form the less used wins.
  for (const etiquette of toutesLesEtiquettes(planning)) graphies.set(normaliser(etiquette), etiquette);
  const etiquettes = [...tache.etiquettes];
  const formes = new Set(etiquettes.map(normaliser));
  for (const morceau of String(saisie).split(SEPARATEURS)) {
    const propre = nettoyerEtiquette(morceau);
    if (propre === "") continue;
    const caracteres = Array.from(propre);
    if (caracteres.length > ETIQUETTE_LONGUEUR) {
      return { erreur: t("etiquette.tropLongue", { debut: caracteres.slice(0, 20).join("") }) };
    }
    const forme = normaliser(propre);
    if (formes.has(forme)) continue;
    formes.add(forme);
    etiquettes.push(graphies.get(forme) ?? propre);
  }
  if (etiquettes.length > ETIQUETTES_MAX) return { erreur: t("etiquette.tropNombreuses") };
  return { etiquettes };
}
