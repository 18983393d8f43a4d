// The licences window, drawn in the board instead of the grid: the terms of
// use of Tessel' and the licences of its components, as plain text.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";

/**
 * The two texts once loaded, or why they could not be.
 * @typedef {{ tessel: string, composants: string } | { erreur: string }} TextesLicences
 */

/**
 * @param {string} onglet "tessel" or "composants"
 * @param {TextesLicences | null} textes null while they are loading
 * @returns {HTMLElement}
 */
export function rendreLicences(onglet, textes) {
  const bouton = (/** @type {string} */ valeur, /** @type {string} */ libelle) =>
    el("button", {
      type: "button",
      role: "tab",
      class: classes("seg", onglet === valeur && "actif"),
      "aria-selected": String(onglet === valeur),
      "data-action": "onglet-licences",
      "data-valeur": valeur,
      texte: libelle,
    });
  let texte;
  if (textes === null) texte = t("commun.chargement");
  else if ("erreur" in textes) texte = onglet === "tessel" ? t("app.texteIndisponible", { e: textes.erreur }) : "";
  else texte = onglet === "tessel" ? textes.tessel : textes.composants;
  return el(
    "section",
    { class: "ecran-licences" },
    el(
      "header",
      { class: "licences-tete" },
      el("h2", { texte: t("licences.titre") }),
      el("div", { class: "groupe", role: "tablist" }, bouton("tessel", "Tessel'"), bouton("composants", t("licences.composants"))),
      el("button", {
        type: "button",
        class: "bouton icone",
        "data-action": "fermer-licences",
        title: t("commun.fermerEchap"),
        "aria-label": t("licences.fermer"),
        texte: "✕",
      }),
    ),
    // A panel of its tab that takes the focus, so that the keyboard scrolls a
    // long text. The components' licences are written in English, whatever
    // the interface's language: a screen reader reads them so.
    el("pre", {
      class: "licences-texte",
      role: "tabpanel",
      tabindex: "0",
      "aria-label": onglet === "tessel" ? "Tessel'" : t("licences.composants"),
      lang: onglet === "composants" && textes !== null && !("erreur" in textes) && "en",
      texte,
    }),
  );
}
