// The conflicts of a merge with the file changed elsewhere, or with a sync
// engine's conflict copy of it, drawn in the board instead of the grid: one
// card per record, and in it each change in conflict — a field changed on
// both sides, or the record deleted on one side and edited on the other —
// with its two versions side by side and a choice between them; then the
// merge with the choices, or else the disk's file taken with ours kept as a
// copy (the file), or the copy left aside (a conflict copy).
import { t } from "../i18n/i18n.js";
import { cleConflit } from "../noyau/fusion.js";
import { el, classes } from "./dom.js";

/**
 * @typedef {import("../noyau/fusion.js").Conflit} Conflit
 * @typedef {import("../noyau/fusion.js").Choix} Choix
 * @typedef {import("./contexte.js").Contexte} Contexte
 *
 * What the screen shows beyond the render context: the conflicts of the last
 * merge and the sides chosen so far, by `cleConflit`; `copie`, the file name
 * of the conflict copy merged, when it is not the file itself.
 * @typedef {{ conflits: Conflit[], choix: Choix, copie?: string }} EcranConflits
 */

/** Fields that name another record, shown by that record's name. */
const RENVOIS = /** @type {const} */ ({ personne: "personnes", projet: "projets" });
/** Lists of identifiers, shown by the names of the records. */
const LISTES_DE_RENVOIS = /** @type {const} */ ({ dependances: "taches" });

/**
 * A record's name in the context, or its identifier when it has none there.
 * @param {Contexte} ctx
 * @param {"personnes" | "projets" | "taches"} collection
 * @param {unknown} id
 */
function nomDans(ctx, collection, id) {
  const objet = ctx[collection].get(String(id));
  if (objet === undefined) return String(id);
  return "titre" in objet ? objet.titre : objet.nom;
}

/**
 * A field's value as a short text; a person, a project or a task by its name.
 * @param {Contexte} ctx
 * @param {string} champ
 * @param {unknown} valeur
 * @returns {string}
 */
function texteValeur(ctx, champ, valeur) {
  if (valeur === null || valeur === undefined) return "—";
  if (Object.hasOwn(RENVOIS, champ)) return nomDans(ctx, RENVOIS[/** @type {keyof typeof RENVOIS} */ (champ)], valeur);
  if (Object.hasOwn(LISTES_DE_RENVOIS, champ) && Array.isArray(valeur)) {
    const collection = LISTES_DE_RENVOIS[/** @type {keyof typeof LISTES_DE_RENVOIS} */ (champ)];
    return valeur.length === 0 ? "—" : valeur.map((id) => nomDans(ctx, collection, id)).join(", ");
  }
  const texte = typeof valeur === "string" ? valeur : JSON.stringify(valeur);
  return texte.length > 120 ? `${texte.slice(0, 119)}…` : texte;
}

/**
 * The label of a field in the interface's language ("champ.titre",
 * "champ.equipe.heures_par_jour"), or for a project's value the name of its
 * project field; the stored name for a field the dictionaries do not know.
 * @param {Contexte} ctx
 * @param {string} champ
 * @returns {string}
 */
export function libelleChamp(ctx, champ) {
  const valeurDe = /^champs\.(.+)$/.exec(champ)?.[1];
  if (valeurDe !== undefined) {
    const champProjet = ctx.planning.champs_projet.find((/** @type {any} */ c) => c.id === valeurDe);
    return champProjet?.nom ?? valeurDe;
  }
  const cle = `champ.${champ}`;
  const libelle = String(t(cle));
  return libelle === cle ? champ : libelle;
}

/**
 * The fields to show of a whole record: those either side changed from the
 * base (all of a record new on the one side that has it), or null for a
 * value that is not a record (the planning's name).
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
 * One side of a conflict: the field in conflict, or the fields of a whole
 * record, or "deleted".
 * @param {Contexte} ctx
 * @param {string} titre
 * @param {Conflit} conflit
 * @param {any} etat that side's state
 * @returns {HTMLElement}
 */
function cote(ctx, titre, conflit, etat) {
  /** @param {[string, unknown][]} paires */
  const liste = (paires) => el("dl", null, paires.map(([champ, valeur]) => [el("dt", { texte: libelleChamp(ctx, champ) }), el("dd", { texte: texteValeur(ctx, champ, valeur) })]));
  const champs = conflit.champ === null ? champsChanges(conflit.base, conflit.leur, conflit.notre) : null;
  const contenu =
    conflit.champ !== null
      ? liste([[conflit.champ, etat]])
      : etat === null
        ? el("p", { class: "conflit-absent", texte: t("fusion.absent") })
        : champs === null
          ? el("p", { texte: texteValeur(ctx, "", etat) })
          : liste(champs.map((champ) => [champ, etat[champ]]));
  return el("div", { class: "conflit-cote" }, el("h4", { texte: titre }), contenu);
}

/**
 * The key of a conflict's choice, or null for a fault that names no record.
 * @param {Conflit} conflit
 * @returns {string | null}
 */
const cleDe = (conflit) => (conflit.id === null ? null : cleConflit(conflit.collection, conflit.id, conflit.champ));

/**
 * The heading of a record's card.
 * @param {Conflit} conflit
 * @returns {string}
 */
function nomEnregistrement(conflit) {
  const cle = conflit.collection === "planning" ? `fusion.c.${conflit.id}` : `fusion.c.${conflit.collection}`;
  const sorte = String(t(cle));
  return conflit.collection === "planning" || conflit.nom === null ? sorte : String(t("fusion.element", { sorte, nom: conflit.nom }));
}

/**
 * One change in conflict with its choice.
 * @param {Contexte} ctx
 * @param {Conflit} conflit
 * @param {Choix} choix
 * @param {string | undefined} copie the conflict copy merged, if it is not the file
 * @returns {HTMLElement}
 */
function rendreChange(ctx, conflit, choix, copie) {
  const action = copie === undefined ? "fusion-choisir" : "copie-choisir";
  const cle = cleDe(conflit);
  const choisi = cle === null ? undefined : choix[cle];
  /** @param {"notre" | "leur"} valeur @param {string} libelle */
  const bouton = (valeur, libelle) =>
    el("button", {
      type: "button",
      class: classes("bouton", choisi === valeur && "actif"),
      "aria-pressed": String(choisi === valeur),
      "data-action": action,
      "data-valeur": `${cle}|${valeur}`,
      texte: t(libelle),
    });
  return el(
    "div",
    { class: classes("conflit-change", choisi !== undefined && "choisi"), "data-cle": cle },
    conflit.message === undefined ? null : el("p", { class: "conflit-message", texte: t("fusion.invalide", { e: conflit.message }) }),
    el("div", { class: "conflit-cotes" }, cote(ctx, String(t("fusion.notre")), conflit, conflit.notre), cote(ctx, String(t(copie === undefined ? "fusion.leur" : "copies.leur")), conflit, conflit.leur)),
    cle === null
      ? null
      : el("div", { class: "conflit-choix" }, bouton("notre", "fusion.garderNotre"), bouton("leur", copie === undefined ? "fusion.prendreLeur" : "copies.prendreLeur")),
  );
}

/**
 * The conflict and the side a choice button names ("taches/t-…/titre|notre"),
 * or null for a value that names no side.
 * @param {string} valeur a choice button's `data-valeur`
 * @returns {{ cle: string, cote: "notre" | "leur" } | null}
 */
function lireChoix(valeur) {
  const separation = valeur.lastIndexOf("|");
  const [cle, cote] = [valeur.slice(0, separation), valeur.slice(separation + 1)];
  return cote === "notre" || cote === "leur" ? { cle, cote } : null;
}

/**
 * A conflicts screen's record with the side a choice button names chosen
 * (the other choices kept), or null for a value that names no side.
 * @template {EcranConflits} E
 * @param {E} ecran
 * @param {string} valeur a choice button's `data-valeur`
 * @returns {E | null}
 */
export function avecChoix(ecran, valeur) {
  const choix = lireChoix(valeur);
  return choix === null ? null : { ...ecran, choix: { ...ecran.choix, [choix.cle]: choix.cote } };
}

/**
 * Whether a conflict has a side chosen (a fault of the merged planning that
 * names no record has none to choose).
 * @param {Conflit} conflit
 * @param {Choix} choix
 */
const estChoisi = (conflit, choix) => {
  const cle = cleDe(conflit);
  return cle !== null && Object.hasOwn(choix, cle);
};

/**
 * Whether every conflict shown has a side chosen.
 * @param {EcranConflits} ecran
 * @returns {boolean}
 */
export const toutChoisi = (ecran) => ecran.conflits.every((conflit) => estChoisi(conflit, ecran.choix));

/**
 * The conflicts gathered by record, in the order of their first conflict; a
 * fault that names no record stands alone.
 * @param {Conflit[]} conflits
 * @returns {Conflit[][]}
 */
function parEnregistrement(conflits) {
  /** @type {Map<string | Conflit, Conflit[]>} */
  const groupes = new Map();
  for (const conflit of conflits) {
    const cle = conflit.id === null ? conflit : cleConflit(conflit.collection, conflit.id);
    groupes.set(cle, [...(groupes.get(cle) ?? []), conflit]);
  }
  return [...groupes.values()];
}

/**
 * The conflicts screen.
 * @param {Contexte} ctx
 * @param {EcranConflits} ecran
 * @returns {HTMLElement}
 */
export function rendreConflits(ctx, ecran) {
  const copie = ecran.copie;
  const cartes = parEnregistrement(ecran.conflits).map((groupe) => {
    const [premier] = groupe;
    return el(
      "section",
      {
        class: classes("conflit", groupe.every((conflit) => estChoisi(conflit, ecran.choix)) && "choisi"),
        "data-cle": premier.id === null ? null : cleConflit(premier.collection, premier.id),
      },
      el("h3", { texte: nomEnregistrement(premier) }),
      groupe.map((conflit) => rendreChange(ctx, conflit, ecran.choix, copie)),
    );
  });
  return el(
    "div",
    { class: "ecran-conflits", role: "region", "aria-label": t("fusion.titre") },
    el("h2", { texte: t("fusion.titre") }),
    el("p", { class: "conflits-intro", texte: copie === undefined ? t("fusion.intro") : t("copies.intro", { copie }) }),
    cartes,
    el(
      "div",
      { class: "conflits-actions" },
      el("button", {
        type: "button",
        class: "bouton principal",
        "data-action": copie === undefined ? "fusion-appliquer" : "copie-appliquer",
        disabled: !toutChoisi(ecran),
        texte: t("fusion.appliquer"),
      }),
      copie === undefined
        ? el("button", { type: "button", class: "bouton", "data-action": "fusion-prendre-disque", texte: t("fusion.prendreDisque") })
        : el("button", { type: "button", class: "bouton", "data-action": "copie-ecarter", texte: t("copies.ecarter") }),
    ),
  );
}
