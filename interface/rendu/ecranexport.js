// The export screen: what the self-contained HTML page will hold (the whole
// team, one person, or one page per person), the CSV table of the tasks, and
// the print of what is shown, on paper or as a PDF.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { champConfig } from "./edition.js";

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("../noyau/types.js").Personne} Personne
 *
 * The export screen of the side panel: the kind of page, the person of a
 * one-person page, and the screen it was opened over, which closing it shows
 * again.
 * @typedef {{ type: "export", sorte: SorteExport, personne: string | null, sous: import("./panneau.js").Ecran }} EcranExport
 * @typedef {"equipe" | "personne" | "chacun"} SorteExport
 */

/** The kinds of export, with their label key. */
export const SORTES = /** @type {const} */ ([
  ["equipe", "exp.equipe"],
  ["personne", "exp.personne"],
  ["chacun", "exp.chacun"],
]);

/** @param {string} texte */
const aide = (texte) => el("p", { class: "aide", texte });

/**
 * The person menu and what her page will hold.
 * @param {Contexte} ctx
 * @param {Personne[]} actives the people who are not former members
 * @param {Personne | undefined} choisie the chosen active person
 */
function partPersonne(ctx, actives, choisie) {
  const n = choisie === undefined ? 0 : ctx.planning.taches.filter((tache) => tache.personne === choisie.id).length;
  return [
    champConfig(
      t("csv.col.personne"),
      el(
        "select",
        { "data-choix": "export.personne", "aria-label": t("exp.personneAExporter") },
        el("option", { value: "", selected: choisie === undefined, texte: t("exp.choisir") }),
        actives.map((p) => el("option", { value: p.id, selected: p === choisie, texte: p.nom })),
      ),
    ),
    aide(String(choisie === undefined ? t("exp.choisirPersonne") : t("exp.aidePersonne", { n, nom: choisie.nom }))),
  ];
}

/**
 * The export screen.
 * @param {Contexte} ctx
 * @param {EcranExport} ecran
 * @returns {HTMLElement}
 */
export function ecranExport(ctx, { sorte, personne }) {
  const actives = ctx.planning.personnes.filter((p) => !p.archivee);
  const choisie = actives.find((p) => p.id === personne);
  const bloque = (sorte === "personne" && choisie === undefined) || (sorte === "chacun" && actives.length === 0);
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche export" },
      el(
        "div",
        { class: "fiche-entete" },
        el("h2", { class: "fiche-titre", texte: t("exp.titre") }),
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "fermer-export",
          title: t("commun.fermerEchap"),
          "aria-label": t("commun.fermer"),
          texte: "✕",
        }),
      ),
      aide(String(t("exp.aide"))),
      el(
        "div",
        { class: "choix choix-export" },
        SORTES.map(([valeur, cle]) =>
          el("button", {
            type: "button",
            class: classes(valeur === sorte && "actif"),
            "data-action": "export-sorte",
            "data-valeur": valeur,
            "aria-pressed": String(valeur === sorte),
            texte: t(cle),
          }),
        ),
      ),
      sorte === "equipe" && aide(String(t("exp.aideEquipe", { p: actives.length, t: ctx.planning.taches.length }))),
      sorte === "personne" && partPersonne(ctx, actives, choisie),
      sorte === "chacun" && aide(String(t("exp.aideChacun", { n: actives.length }))),
      el("button", {
        type: "button",
        class: "bouton principal",
        "data-action": "lancer-export",
        disabled: bloque,
        texte: t(sorte === "chacun" ? "exp.boutonDossier" : "exp.bouton"),
      }),
      el("h3", { class: "section", texte: t("exp.csvTitre") }),
      aide(String(t("exp.csvAide", { n: ctx.nbTachesCsv ?? 0, filtre: ctx.affichage.projets !== null }))),
      el("button", { type: "button", class: "bouton", "data-action": "export-csv", texte: t("exp.csvBouton") }),
      el("h3", { class: "section", texte: t("exp.impTitre") }),
      aide(String(t("exp.impAide"))),
      el(
        "div",
        { class: "boutons-impression" },
        el("button", { type: "button", class: "bouton", "data-action": "imprimer", texte: t("exp.impBouton") }),
        el("button", { type: "button", class: "bouton", "data-action": "exporter-pdf", texte: t("exp.pdfBouton") }),
      ),
    ),
  );
}
