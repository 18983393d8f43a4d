// The Kanban view: the post-its of the grid in four columns by status. It
// always shows tasks where they were put (the context computes no calculated
// mode for it); each column is the drop target of a status change.
import { t, collation } from "../i18n/i18n.js";
import { dansKanban } from "../noyau/indicateurs.js";
import { debutPlacement, enAttente } from "../noyau/dependances.js";
import { el, classes } from "./dom.js";
import { RANG_PRIORITE } from "./disposition.js";
import { postit } from "./postit.js";
import { heuresTexte } from "./textes.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/** The columns, in display order. */
export const STATUTS_KANBAN = /** @type {readonly string[]} */ (Object.freeze(["a_faire", "en_cours", "bloque", "fait"]));

const SANS_PRIORITE = 3;
const SANS_DATE = "9999";

/** @typedef {import("./contexte.js").Contexte} Contexte */

/**
 * @param {Tache} a
 * @param {Tache} b
 * @returns {number} the column order: priority, deadline, planned start, title; 0 leaves the planning's order
 */
function comparerCartes(a, b) {
  const pa = a.priorite === null ? SANS_PRIORITE : RANG_PRIORITE[a.priorite];
  const pb = b.priorite === null ? SANS_PRIORITE : RANG_PRIORITE[b.priorite];
  if (pa !== pb) return pa - pb;
  const ea = a.echeance ?? SANS_DATE;
  const eb = b.echeance ?? SANS_DATE;
  if (ea !== eb) return ea < eb ? -1 : 1;
  const da = debutPlacement(a.placement) ?? SANS_DATE;
  const db = debutPlacement(b.placement) ?? SANS_DATE;
  if (da !== db) return da < db ? -1 : 1;
  return collation().compare(a.titre, b.titre);
}

/**
 * The tasks of each column: visible, in the Kanban (open, or done in the last
 * 14 days), of the filtered person when there is one.
 * @param {Contexte} ctx
 * @returns {Map<string, Tache[]>}
 */
function tachesParStatut(ctx) {
  const personne = ctx.affichage.personneKanban;
  /** @type {Map<string, Tache[]>} */
  const colonnes = new Map(STATUTS_KANBAN.map((s) => [s, []]));
  for (const tache of ctx.planning.taches) {
    if (!ctx.visible(tache) || !dansKanban(tache, ctx.jour)) continue;
    if (personne !== null && tache.personne !== personne) continue;
    colonnes.get(tache.statut)?.push(tache);
  }
  // Array.prototype.sort is stable: full ties keep the planning's order.
  for (const liste of colonnes.values()) liste.sort(comparerCartes);
  return colonnes;
}

/**
 * @param {Contexte} ctx
 * @param {string} statut
 * @param {Tache[]} taches
 * @returns {HTMLElement}
 */
function colonne(ctx, statut, taches) {
  const titre = t("statut." + statut);
  const lecture = ctx.lectureSeule === true;
  const heures = taches.reduce((somme, tache) => somme + (tache.duree_h ?? 0), 0);
  return el(
    "section",
    {
      class: classes("kanban-colonne", "statut-" + statut, !lecture && "cible"),
      "data-cible": "kanban",
      "data-statut": statut,
      "aria-label": titre,
    },
    el(
      "header",
      { class: "kanban-titre" },
      el("strong", null, titre),
      " ",
      el("span", { class: "nb" }, taches.length),
      " ",
      el("span", { class: "kanban-heures", title: t("postit.heuresPrevues") }, heuresTexte(heures)),
      statut === "fait" && el("div", { class: "kanban-precision" }, t("kanban.faitPrecision")),
    ),
    el(
      "div",
      { class: "kanban-cartes" },
      taches.length === 0
        ? el("p", { class: "kanban-vide" }, t(lecture ? "kanban.vide" : "kanban.videAide"))
        : taches.map((tache) =>
            postit(ctx, tache, {
              projetVisible: true,
              qui: true,
              jour: true,
              attente: tache.statut === "a_faire" && enAttente(ctx.planning, tache),
            }),
          ),
    ),
  );
}

/**
 * The Kanban view.
 * @param {Contexte} ctx reads `planning`, `visible`, `jour`,
 *   `affichage.personneKanban`, `lectureSeule` and what a post-it reads
 * @returns {HTMLElement}
 */
export function rendreKanban(ctx) {
  const colonnes = tachesParStatut(ctx);
  return el(
    "div",
    { class: classes("kanban", ctx.lectureSeule === true && "lecture") },
    STATUTS_KANBAN.map((statut) => colonne(ctx, statut, /** @type {Tache[]} */ (colonnes.get(statut)))),
  );
}
