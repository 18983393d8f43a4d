// The changes tab of the side panel: what has changed since the reference
// meeting, category by category, and the list of meetings with what can be
// done to each. While a past meeting is reviewed, only the way back is shown.
import { t } from "../i18n/i18n.js";
import { ecartJours } from "../noyau/calendrier.js";
import { LIMITES } from "../noyau/modele.js";
import { CLES_CATEGORIES, texteEcart } from "../noyau/reunions.js";
import { el, classes } from "./dom.js";
import { aide, ligneTache, nomPersonne, ouQuand, pastille } from "./listes.js";
import { court, dateLongue, heureTexte } from "./textes.js";
import { requis } from "./contexte.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("../noyau/reunions.js").Reunion} Reunion
 * @typedef {import("../noyau/reunions.js").Changements} Changements
 */

/**
 * How long ago a day was: "aujourd'hui", "hier", "il y a 3 jours".
 * @param {string} date
 * @param {string} jour today
 * @returns {string}
 */
function ilYa(date, jour) {
  const n = ecartJours(date, jour);
  if (n <= 0) return t("grille.aujourdhui");
  if (n === 1) return t("pan.hier");
  return t("pan.ilYa", { n });
}

/**
 * "Depuis « name » (long date, time · how long ago). " and what the markers mean.
 * @param {Contexte} ctx
 * @param {Reunion} reunion
 */
function enteteReference(ctx, reunion) {
  const [avant, apres] = String(t("pan.guillemets")).split("{x}");
  const moment = `${dateLongue(reunion.date)}, ${heureTexte(reunion.heure)} · ${ilYa(reunion.date, ctx.jour)}`;
  return el(
    "p",
    { class: "aide" },
    t("pan.depuis") + avant,
    el("strong", { texte: reunion.nom }),
    `${apres ?? ""} (${moment}). `,
    t(ctx.lectureSeule ? "pan.reperes" : "pan.reperesOnglet"),
  );
}

/**
 * The detail of a change line for one category.
 * @param {Contexte} ctx
 * @param {string} cle category
 * @param {any} item
 * @param {Tache} tache the task as it is now
 * @returns {string}
 */
function detailChangement(ctx, cle, item, tache) {
  const personne = nomPersonne(ctx, tache.personne);
  switch (cle) {
    case "decalees":
      return `${dateLongue(item.de)} → ${dateLongue(item.a)} (${texteEcart(item.ecart)}) · ${personne}`;
    case "planifiees":
      return t("pan.planifieeLe", { d: dateLongue(item.a), nom: personne });
    case "retirees":
      return t("pan.etaitPrevue", { d: dateLongue(item.de) });
    case "reaffectees":
      return `${nomPersonne(ctx, item.de)} → ${nomPersonne(ctx, item.a)}`;
    default:
      return ouQuand(ctx, tache);
  }
}

/**
 * A deleted task: a line that goes nowhere, with the title the snapshot kept.
 * @param {Contexte} ctx
 * @param {{ titre: string, projet: string }} item
 */
function ligneSupprimee(ctx, item) {
  const projet = ctx.projets.get(item.projet);
  return el(
    "div",
    { class: "resultat supprimee" },
    pastille(projet?.couleur ?? "var(--pastille-inconnue)"),
    el(
      "span",
      { class: "resultat-texte" },
      el("strong", { class: "resultat-titre", texte: item.titre }),
      el("span", { class: "resultat-detail", texte: projet?.code ?? t("pan.projetSupprime") }),
    ),
  );
}

/**
 * The changes of each category that has any, in display order.
 * @param {Contexte} ctx
 * @param {Changements} changements
 */
function categoriesChangees(ctx, changements) {
  return CLES_CATEGORIES.map((cle) => {
    const items = /** @type {any[]} */ (/** @type {any} */ (changements)[cle]);
    if (items.length === 0) return null;
    return [
      el("h2", { class: "titre-changements", texte: `${t("reunion.cat." + cle)} (${items.length})` }),
      items.map((item) => {
        if (cle === "supprimees") return ligneSupprimee(ctx, item);
        const tache = requis(ctx.taches, item.id);
        return ligneTache(ctx, tache, detailChangement(ctx, cle, item, tache));
      }),
    ];
  });
}

/**
 * The menu of the meeting changes are counted from.
 * @param {Reunion[]} reunions most recent first
 * @param {string} reference
 */
function menuReference(reunions, reference) {
  return el(
    "label",
    { class: "champ-ligne" },
    el("span", { texte: t("pan.comparerAvec") }),
    el(
      "select",
      { "data-choix": "reunion.ref", "aria-label": t("pan.reunionComparaison") },
      reunions.map((r) => el("option", { value: r.id, selected: r.id === reference, texte: `${r.nom} (${court(r.date)})` })),
    ),
  );
}

/**
 * One meeting: its name (renamed in place), when it was closed and its size,
 * and the buttons to compare with it, review it or delete it.
 * @param {Contexte} ctx
 * @param {Reunion} reunion
 * @param {string | null} reference
 */
function ligneReunion(ctx, reunion, reference) {
  const cle = "reunion.nom." + reunion.id;
  const nom =
    ctx.edition === cle
      ? el("input", { class: "saisie", "data-saisie": cle, maxlength: LIMITES.nomReunion, "aria-label": t("pan.nomReunion"), value: reunion.nom })
      : el("button", { type: "button", class: "valeur-modifiable", "data-editer": cle, title: t("pan.cliquerRenommer"), texte: reunion.nom });
  const estReference = reunion.id === reference;
  return el(
    "div",
    { class: classes("reunion-ligne", estReference && "actif") },
    el(
      "div",
      { class: "reunion-nom" },
      nom,
      el("span", { class: "reunion-quand", texte: `${dateLongue(reunion.date)}, ${heureTexte(reunion.heure)} · ${t("tab.nTaches", { n: reunion.taches.length })}` }),
    ),
    el(
      "div",
      { class: "reunion-boutons" },
      !estReference &&
        el("button", { type: "button", class: "bouton", "data-action": "comparer-reunion", "data-valeur": reunion.id, title: t("pan.comparerTitre"), texte: t("pan.comparer") }),
      el("button", { type: "button", class: "bouton", "data-action": "revoir-reunion", "data-valeur": reunion.id, title: t("pan.revoirTitre"), texte: t("pan.revoir") }),
      el("button", {
        type: "button",
        class: "bouton icone petite",
        "data-action": "supprimer-reunion",
        "data-valeur": reunion.id,
        title: t("pan.supprimerReunion"),
        "aria-label": t("pan.supprimerNom", { nom: reunion.nom }),
        texte: "✕",
      }),
    ),
  );
}

/**
 * The changes tab.
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function listeChangements(ctx) {
  const revue = ctx.revue ?? null;
  if (revue !== null) {
    return el(
      "div",
      { class: "panneau-contenu" },
      aide(t("pan.revue", { nom: revue.nom, d: dateLongue(revue.date), h: heureTexte(revue.heure) })),
      el("button", { type: "button", class: "bouton", "data-action": "revenir-planning", texte: t("tab.revenir") }),
    );
  }
  const editable = !ctx.lectureSeule;
  const changements = ctx.changements;
  const reunions = ctx.reunions ?? [];
  const reference = changements?.reunion.id ?? null;
  return el(
    "div",
    { class: "panneau-contenu" },
    changements === null ? aide(t(editable ? "pan.aucuneReunionAide" : "pan.aucuneReunion")) : enteteReference(ctx, changements.reunion),
    editable && reunions.length > 1 && reference !== null && menuReference(reunions, reference),
    editable && ctx.rappelReunion === true && reunions.length > 0 && el("p", { class: "rappel", texte: t("pan.rappelReunion", { quand: ilYa(reunions[0].date, ctx.jour) }) }),
    editable && el("button", { type: "button", class: "bouton-ajout", "data-action": "clore-reunion", title: t("pan.cloreTitre"), texte: "📷 " + t("pan.clore") }),
    changements !== null && (changements.nombre === 0 ? aide(t("pan.rienChange")) : categoriesChangees(ctx, changements)),
    editable &&
      reunions.length > 0 && [
        el("h2", { class: "titre-reunions", texte: t("pan.reunions", { n: reunions.length }) }),
        reunions.map((r) => ligneReunion(ctx, r, reference)),
      ],
  );
}
