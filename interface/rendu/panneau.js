// The side panel: which screen it shows, and the tab bar over the lists.
// Screens are chosen in a fixed order, the first that applies wins: the
// export screen; within the settings, the backups screen, then a project's
// or a person's card, then the settings themselves; else the task sheet when
// a task is selected, else the tab bar and the list of the current tab.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { fiche } from "./fiche.js";
import { listeAfaire, listeAlertes, listeResultats } from "./listes.js";
import { listeChangements } from "./changements.js";
import { aPropos } from "./reglages.js";
import { fichePersonne, ficheProjet } from "./cartes.js";
import { ecranSauvegardes, libelleSauvegarde } from "./sauvegardes.js";
import { ecranExport } from "./ecranexport.js";

export { fichePersonne, ficheProjet, ecranSauvegardes, libelleSauvegarde, ecranExport };

/** @typedef {import("./contexte.js").Contexte} Contexte */

/**
 * The tab whose list is shown: the current one when it can be shown, else
 * the tasks to plan.
 * @param {Contexte} ctx
 * @returns {string}
 */
function ongletMontre(ctx) {
  if (ctx.onglet === "alertes") return "alertes";
  if (ctx.onglet === "changements" && ctx.ongletChangements === true) return "changements";
  if (ctx.onglet === "resultats" && ctx.recherche !== null) return "resultats";
  return "afaire";
}

/**
 * The tabs offered, each with its label and count.
 * @param {Contexte} ctx
 * @returns {Array<[string, string, number]>} tab name, label, count
 */
function onglets(ctx) {
  /** @type {Array<[string, string, number]>} */
  const liste = [
    ["afaire", t(ctx.lectureSeule ? "pan.nonPlanifiees" : "grille.aPlanifier"), ctx.afaire.length],
    ["alertes", t("pan.alertes"), ctx.alertes.length],
  ];
  if (ctx.ongletChangements === true) liste.push(["changements", t("pan.changements"), ctx.changements?.nombre ?? 0]);
  if (ctx.recherche !== null) liste.push(["resultats", t("pan.resultats"), ctx.recherche.resultats.length]);
  return liste;
}

/**
 * @param {Contexte} ctx
 * @param {string} montre the tab whose list is shown
 */
function barreOnglets(ctx, montre) {
  return el(
    "div",
    { class: "onglets", role: "tablist" },
    onglets(ctx).map(([nom, libelle, nombre]) =>
      el(
        "button",
        {
          type: "button",
          role: "tab",
          class: classes("onglet", nom === montre && "actif"),
          "aria-selected": String(nom === montre),
          "data-action": "onglet",
          "data-valeur": nom,
        },
        el("span", { class: "onglet-nom", texte: libelle }),
        " ",
        el("span", { class: "nb", texte: String(nombre) }),
      ),
    ),
  );
}

/**
 * The list of a tab.
 * @param {Contexte} ctx
 * @param {string} onglet
 * @returns {HTMLElement}
 */
function liste(ctx, onglet) {
  switch (onglet) {
    case "alertes":
      return listeAlertes(ctx);
    case "changements":
      return listeChangements(ctx);
    case "resultats":
      return listeResultats(ctx, /** @type {import("./contexte.js").Recherche} */ (ctx.recherche));
    default:
      return listeAfaire(ctx);
  }
}

/**
 * The elements of the side panel: the export screen, the backups screen, a
 * card, the settings, the selected task's sheet, or the tab bar and the
 * current tab's list.
 * @param {Contexte} ctx
 * @returns {HTMLElement[]}
 */
export function rendrePanneau(ctx) {
  if (ctx.exporter != null) return [ecranExport(ctx)];
  if (ctx.apropos === true) {
    if (ctx.sauvegardes != null) return [ecranSauvegardes(ctx)];
    const projet = ctx.projetOuvert == null ? undefined : ctx.projets.get(ctx.projetOuvert);
    if (projet !== undefined) return [ficheProjet(ctx, projet)];
    const personne = ctx.personneOuverte == null ? undefined : ctx.personnes.get(ctx.personneOuverte);
    if (personne !== undefined) return [fichePersonne(ctx, personne)];
    return [aPropos(ctx)];
  }
  const tache = ctx.selection === null ? undefined : ctx.taches.get(ctx.selection);
  if (tache !== undefined) return [fiche(ctx, tache)];
  const montre = ongletMontre(ctx);
  return [barreOnglets(ctx, montre), liste(ctx, montre)];
}
