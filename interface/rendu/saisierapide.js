// The input of a quick entry of tasks, where the controller opened it: in the
// list of tasks to schedule, or in one cell of the grid. At its first step, in
// a planning without a project, it asks for the project's name.
import { t } from "../i18n/i18n.js";
import { el } from "./dom.js";

/** @typedef {import("./contexte.js").Contexte} Contexte */

// A title and the duration typed after it.
const TITRE_ET_DUREE_MAX = 210;
const NOM_PROJET_MAX = 80;

/**
 * The quick entry's input when it is open in that place: a cell, named by
 * its target, or the list of tasks to schedule (no target).
 * @param {Contexte} ctx
 * @param {{ cible: string, ligne: string, date?: string, debut?: string } | null} ou
 * @returns {HTMLElement | null}
 */
export function champRapide(ctx, ou) {
  const saisie = ctx.saisieRapide;
  if (saisie === undefined || saisie === null || ctx.lectureSeule === true) return null;
  const ici =
    ou === null
      ? saisie.cible === null
      : saisie.cible !== null &&
        saisie.cible.cible === ou.cible &&
        saisie.cible.ligne === ou.ligne &&
        (saisie.cible.date ?? null) === (ou.date ?? null) &&
        (saisie.cible.debut ?? null) === (ou.debut ?? null);
  if (!ici) return null;
  const projet = saisie.etape === "projet";
  return el("input", {
    class: "saisie saisie-rapide",
    "data-rapide": saisie.etape,
    maxlength: projet ? NOM_PROJET_MAX : TITRE_ET_DUREE_MAX,
    placeholder: t(projet ? "pan.rapideProjet" : "pan.rapideTitre"),
    "aria-label": t(projet ? "pan.rapideProjetAide" : "pan.rapideTitreAide"),
    title: t(projet ? "pan.rapideProjetAide" : "pan.rapideTitreAide"),
    autocomplete: "off",
  });
}
