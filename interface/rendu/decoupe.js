// The split form of the task sheet: how many parts a task can be cut into,
// each at least half an hour, and what each part would get.
import { t } from "../i18n/i18n.js";
import { el } from "./dom.js";
import { dateLongue, heuresTexte, prenom } from "./textes.js";

// 7 and 9 parts are not offered.
const NOMBRES_DE_PARTS = Object.freeze([2, 3, 4, 5, 6, 8, 10]);

/**
 * The numbers of parts a duration allows: those not above its number of
 * half hours; all of them without a duration.
 * @param {number | null} duree hours
 * @returns {number[]}
 */
export function partsPossibles(duree) {
  if (duree === null) return [...NOMBRES_DE_PARTS];
  const demiHeures = Math.round(duree * 2);
  return NOMBRES_DE_PARTS.filter((n) => n <= demiHeures);
}

/**
 * The hours of n parts, the half hours shared out evenly and the remainder
 * going to the first parts: "1 h + 1 h + 0,5 h + 0,5 h" for 3 h in 4.
 * @param {number | null} duree hours
 * @param {number} n
 * @returns {string}
 */
export function apercuParts(duree, n) {
  if (duree === null) return t("alerte.sansDuree").toLowerCase();
  const demiHeures = Math.round(duree * 2);
  const part = Math.floor(demiHeures / n);
  const reste = demiHeures % n;
  return Array.from({ length: n }, (_, i) => heuresTexte((part + (i < reste ? 1 : 0)) / 2)).join(" + ");
}

/**
 * The split form of a task, or the hint that it is too short to split. A
 * task on a day with its person may also be split over her following days.
 * @param {{ duree_h: number | null, placement?: { type: string, date?: string } | null }} tache
 * @param {any} [personne] the task's person, if it has one
 * @returns {HTMLElement}
 */
export function formulaireDecoupe(tache, personne) {
  const nombres = partsPossibles(tache.duree_h);
  if (nombres.length === 0) return el("p", { class: "aide", texte: t("pan.decoupeCourt") });
  return el(
    "div",
    { class: "form-decoupe" },
    el("label", { for: "decoupe-parts", texte: t("pan.decouperEn") }),
    el(
      "select",
      { id: "decoupe-parts", "aria-label": t("pan.nbParts") },
      nombres.map((n, i) => el("option", { value: String(n), selected: i === 0, texte: t("pan.parts", { n, apercu: apercuParts(tache.duree_h, n) }) })),
    ),
    el("p", { class: "aide", texte: t("pan.aideDecoupe") }),
    el(
      "div",
      { class: "decoupe-boutons" },
      el("button", { type: "button", class: "bouton principal", "data-action": "valider-decoupe", texte: t("pan.decouperBouton") }),
      personne !== undefined &&
        tache.placement?.type === "jour" &&
        el("button", {
          type: "button",
          class: "bouton",
          "data-action": "valider-decoupe",
          "data-valeur": "jours",
          title: t("pan.decouperSurJoursTitre", { nom: prenom(personne), d: dateLongue(/** @type {string} */ (tache.placement.date)) }),
          texte: t("pan.decouperSurJours"),
        }),
      el("button", { type: "button", class: "bouton", "data-action": "decouper", texte: t("commun.annuler") }),
    ),
  );
}
