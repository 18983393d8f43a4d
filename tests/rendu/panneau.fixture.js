// What the side panel's tests share: a DOM for the views, the render context
// of a planning with the panel fields the controller adds, and the questions
// asked of the drawn elements.
import assert from "node:assert/strict";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { toutesLesEtiquettes } from "../../interface/noyau/etiquettes.js";
import { reunionsRecentes } from "../../interface/noyau/reunions.js";

/** Today in these tests: Wednesday 11 March 2026. */
export const JOUR = "2026-03-11";

/** Texts that would become markup if they were ever parsed as such. */
export const HOSTILES = ["<img src=x onerror=alert(1)>", "</div><script>alert(1)</script>", '<b style="color:red">&amp;</b>'];

export { installerDom } from "../commun/dom.js";

/**
 * The context the application gives the panel: the render context of the
 * planning (Team view, week of 9 March, today `JOUR`) and its panel fields.
 * @param {any} planning
 * @param {Partial<import("../../interface/rendu/contexte.js").Affichage>} [affichage]
 * @param {Partial<import("../../interface/rendu/contexte.js").ChampsPanneau>} [panneau]
 * @returns {import("../../interface/rendu/contexte.js").Contexte}
 */
export function contexte(planning, affichage = {}, panneau = {}) {
  const ctx = construireContexte(planning, { vue: "equipe", echelle: "jour", debut: "2026-03-09", ...affichage }, JOUR);
  return {
    ...ctx,
    lectureSeule: false,
    onglet: "afaire",
    ongletChangements: true,
    champsProjetOuverts: true,
    reunions: reunionsRecentes(planning),
    rappelReunion: false,
    revue: null,
    // The sheet of the selected task, as the controller shows it.
    ecran: typeof affichage.selection === "string" ? { type: "fiche", id: affichage.selection, decoupe: false } : { type: "onglets" },
    edition: null,
    etiquettes: toutesLesEtiquettes(planning),
    ...panneau,
  };
}

/**
 * @param {ParentNode} racine
 * @param {string} css
 * @returns {HTMLElement} the one element matching `css`
 */
export function un(racine, css) {
  const trouves = racine.querySelectorAll(css);
  assert.equal(trouves.length, 1, `un seul élément ${css}`);
  return /** @type {HTMLElement} */ (trouves[0]);
}

/**
 * @param {ParentNode} racine
 * @param {string} css
 * @returns {string[]} the texts of the elements matching `css`, in order
 */
export function textes(racine, css) {
  return [...racine.querySelectorAll(css)].map((e) => e.textContent ?? "");
}

/**
 * @param {ParentNode} racine
 * @param {string} css
 * @param {string} attribut
 * @returns {(string | null)[]} that attribute of the elements matching `css`, in order
 */
export function attributs(racine, css, attribut) {
  return [...racine.querySelectorAll(css)].map((e) => e.getAttribute(attribut));
}

/**
 * Checks that each hostile text is shown literally and made no element.
 * @param {Element} racine
 * @param {number} elementsAttendus the count of elements the same drawing makes with harmless texts
 */
export function sansBalisage(racine, elementsAttendus) {
  for (const hostile of HOSTILES) assert.ok((racine.textContent ?? "").includes(hostile), `texte affiché tel quel : ${hostile}`);
  assert.equal(racine.querySelectorAll("*").length, elementsAttendus);
  assert.equal(racine.querySelectorAll("img, script, b").length, 0);
}
