// The shortcuts window, drawn in the board instead of the grid: every key of
// the keyboard's tables, by the place the focus is, each with what it does.
import { t } from "../i18n/i18n.js";
import { el } from "./dom.js";

/**
 * What a key of a table does, alone or with Shift or Ctrl held (its command
 * reads the modifier): text keys of the dictionaries.
 * @typedef {{ seule?: string, maj?: string, ctrl?: string }} Aides
 * @typedef {{ cle: string, ctrl: boolean, maj: boolean }} ToucheDecrite a key as KeyboardEvent names it, with its modifiers
 * @typedef {{ ou: string, entrees: { aide: string, touches: ToucheDecrite[] }[] }} GroupeRaccourcis
 */

/** Keys whose name is a word of the interface's language, by their KeyboardEvent name. */
const NOMMEES = /** @type {Record<string, string>} */ ({
  " ": "touche.espace",
  Escape: "touche.echap",
  Enter: "touche.entree",
  PageUp: "touche.pagePrecedente",
  PageDown: "touche.pageSuivante",
  Home: "touche.debut",
  ArrowLeft: "touche.gauche",
  ArrowRight: "touche.droite",
  ArrowUp: "touche.haut",
  ArrowDown: "touche.bas",
});

/**
 * The parts of a key as a keyboard shows them: "Ctrl", "Maj", "S".
 * @param {ToucheDecrite} touche
 * @returns {string[]}
 */
export function partiesTouche({ cle, ctrl, maj }) {
  const nom = Object.hasOwn(NOMMEES, cle) ? String(t(NOMMEES[cle])) : cle.length === 1 ? cle.toUpperCase() : cle;
  return [...(ctrl ? [String(t("touche.ctrl"))] : []), ...(maj ? [String(t("touche.maj"))] : []), nom];
}

/**
 * A key as keyboard elements joined by "+".
 * @param {ToucheDecrite} decrite
 */
function touche(decrite) {
  const parties = partiesTouche(decrite);
  return el("kbd", {}, parties.flatMap((partie, i) => (i === 0 ? [el("kbd", { texte: partie })] : ["+", el("kbd", { texte: partie })])));
}

/**
 * @param {GroupeRaccourcis[]} groupes
 * @returns {HTMLElement}
 */
export function rendreRaccourcis(groupes) {
  return el(
    "section",
    { class: "ecran-raccourcis", "aria-labelledby": "titre-raccourcis" },
    el(
      "header",
      { class: "licences-tete" },
      el("h2", { id: "titre-raccourcis", texte: t("raccourcis.titre") }),
      el("button", {
        type: "button",
        class: "bouton icone",
        "data-action": "fermer-raccourcis",
        title: t("commun.fermerEchap"),
        "aria-label": t("raccourcis.fermer"),
        texte: "✕",
      }),
    ),
    // A region that takes the focus, so that the keyboard scrolls the list.
    el(
      "div",
      { class: "raccourcis-liste", tabindex: "0", role: "region", "aria-labelledby": "titre-raccourcis" },
      groupes.map(({ ou, entrees }) =>
        el(
          "table",
          { class: "raccourcis" },
          el("caption", { texte: t(ou) }),
          el(
            "tbody",
            {},
            entrees.map(({ aide, touches }) =>
              el(
                "tr",
                {},
                el("th", { scope: "row" }, touches.flatMap((k, i) => (i === 0 ? [touche(k)] : [", ", touche(k)]))),
                el("td", { texte: t(aide) }),
              ),
            ),
          ),
        ),
      ),
    ),
  );
}
