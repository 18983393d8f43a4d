// The conflicts of a merge with the file changed elsewhere, drawn in the board
// instead of the grid: per record, the fields where the two versions differ,
// side by side, and a choice between them; then the merge with the choices,
// or the disk's file taken with ours kept as a copy.
import { t } from "../i18n/i18n.js";
import { cleConflit } from "../noyau/fusion.js";
import { el, classes } from "./dom.js";

/**
 * What the screen shows beyond the render context: the conflicts of the last
 * merge and the sides chosen so far, by `cleConflit`.
 * @typedef {{ conflits: import("../noyau/fusion.js").Conflit[], choix: import("../noyau/fusion.js").Choix }} EcranConflits
 */

/** Fields that name another record, shown by that record's name. */
const RENVOIS = /** @type {const} */ ({ personne: "personnes", projet: "projets" });

/**
 * A field's value as a short text; a person or a project by its name.
 * @param {import("./contexte.js").Contexte} ctx
 * @param {string} champ
 * @param {unknown} valeur
 * @returns {string}
 */
function texteValeur(ctx, champ, valeur) {
  if (valeur === null || valeur === undefined) return "—";
  const renvoi = Object.hasOwn(RENVOIS, champ) ? ctx[RENVOIS[/** @type {keyof typeof RENVOIS} */ (champ)]].get(String(valeur)) : undefined;
  if (renvoi !== undefined) return renvoi.nom;
  const texte = typeof valeur === "string" ? valeur : JSON.stringify(valeur);
  return texte.length > 120 ? `${texte.slice(0, 119)}…` : texte;
}

/**
 * The fields to show of a record: those either side changed from the base
 * (all of a record new on the one side that has it), or null for a value
 * that is not a record (the planning's name).
 * @param {any} base
 * @param {any} leur
 * @param {any} notre
 * @returns {string[] | null}
 */
function champsChanges(base, leur, notre) {
  const estRecord = (/** @type {any} */ v) => v !== null && typeof v === "object" && !Array.isArray(v);
  const cotes = [leur, notre].filter(estRecord);
  if (cotes.length === 0) return null;
  const reference = estRecord(base) ? base : cotes.length === 2 ? cotes[0] : {};
  const noms = new Set([reference, ...cotes].flatMap((v) => Object.keys(v)));
  /** @param {string} nom */
  const change = (nom) => cotes.some((v) => JSON.stringify(v[nom]) !== JSON.stringify(reference[nom]));
  return [...noms].filter((nom) => nom !== "id" && change(nom));
}

/**
 * One side of a conflict: its differing fields, or "deleted".
 * @param {import("./contexte.js").Contexte} ctx
 * @param {string} titre
 * @param {any} etat
 * @param {string[] | null} champs
 * @returns {HTMLElement}
 */
function cote(ctx, titre, etat, champs) {
  const contenu =
    etat === null
      ? [el("p", { class: "conflit-absent", texte: t("fusion.absent") })]
      : champs === null
        ? [el("p", { texte: texteValeur(ctx, "", etat) })]
        : [el("dl", null, champs.map((champ) => [el("dt", { texte: champ }), el("dd", { texte: texteValeur(ctx, champ, etat[champ]) })]))];
  return el("div", { class: "conflit-cote" }, el("h4", { texte: titre }), contenu);
}

/**
 * @param {import("../noyau/fusion.js").Conflit} conflit
 * @returns {string}
 */
function nomConflit(conflit) {
  const etat = conflit.notre ?? conflit.leur ?? conflit.base;
  const cle = conflit.collection === "planning" ? `fusion.c.${conflit.id}` : `fusion.c.${conflit.collection}`;
  const sorte = String(t(cle));
  const nom = conflit.collection === "planning" || etat === null ? null : (etat.titre ?? etat.nom ?? conflit.id);
  return nom === null ? sorte : String(t("fusion.element", { sorte, nom }));
}

/**
 * One conflicting record with its choice.
 * @param {import("./contexte.js").Contexte} ctx
 * @param {import("../noyau/fusion.js").Conflit} conflit
 * @param {import("../noyau/fusion.js").Choix} choix
 * @returns {HTMLElement}
 */
function rendreConflit(ctx, conflit, choix) {
  const cle = conflit.id === null ? null : cleConflit(conflit.collection, conflit.id);
  const choisi = cle === null ? undefined : choix[cle];
  const champs = champsChanges(conflit.base, conflit.leur, conflit.notre);
  /** @param {"notre" | "leur"} valeur @param {string} libelle */
  const bouton = (valeur, libelle) =>
    el("button", {
      type: "button",
      class: classes("bouton", choisi === valeur && "actif"),
      "aria-pressed": String(choisi === valeur),
      "data-action": "fusion-choisir",
      "data-valeur": `${cle}|${valeur}`,
      texte: t(libelle),
    });
  return el(
    "section",
    { class: classes("conflit", choisi !== undefined && "choisi"), "data-cle": cle },
    el("h3", { texte: nomConflit(conflit) }),
    conflit.message === undefined ? null : el("p", { class: "conflit-message", texte: t("fusion.invalide", { e: conflit.message }) }),
    el("div", { class: "conflit-cotes" }, cote(ctx, String(t("fusion.notre")), conflit.notre, champs), cote(ctx, String(t("fusion.leur")), conflit.leur, champs)),
    cle === null ? null : el("div", { class: "conflit-choix" }, bouton("notre", "fusion.garderNotre"), bouton("leur", "fusion.prendreLeur")),
  );
}

/**
 * Whether every conflict shown has a side chosen (a fault of the merged
 * planning that names no record has none to choose).
 * @param {EcranConflits} ecran
 * @returns {boolean}
 */
export const toutChoisi = (ecran) =>
  ecran.conflits.every((conflit) => conflit.id !== null && Object.hasOwn(ecran.choix, cleConflit(conflit.collection, conflit.id)));

/**
 * The conflicts screen.
 * @param {import("./contexte.js").Contexte} ctx
 * @param {EcranConflits} ecran
 * @returns {HTMLElement}
 */
export function rendreConflits(ctx, ecran) {
  return el(
    "div",
    { class: "ecran-conflits", role: "region", "aria-label": t("fusion.titre") },
    el("h2", { texte: t("fusion.titre") }),
    el("p", { class: "conflits-intro", texte: t("fusion.intro") }),
    ecran.conflits.map((conflit) => rendreConflit(ctx, conflit, ecran.choix)),
    el(
      "div",
      { class: "conflits-actions" },
      el("button", { type: "button", class: "bouton principal", "data-action": "fusion-appliquer", disabled: !toutChoisi(ecran), texte: t("fusion.appliquer") }),
      el("button", { type: "button", class: "bouton", "data-action": "fusion-prendre-disque", texte: t("fusion.prendreDisque") }),
    ),
  );
}
