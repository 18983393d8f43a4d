// The backups screen: the copies kept beside the planning file, grouped by
// kind, and the preview of the chosen one — its figures and how restoring it
// would change the current planning — with the restore button.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { dateLongue } from "./textes.js";

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("../stockage.js").Sauvegarde} Sauvegarde
 * @typedef {import("../noyau/comparaison.js").Differences} Differences
 * @typedef {import("../noyau/comparaison.js").Ecarts} Ecarts
 * @typedef {import("../noyau/types.js").Planning} Planning
 *
 * The copy chosen in the list: read, validated, counted and compared with
 * the planning.
 * @typedef {object} ChoixSauvegarde
 * @property {Sauvegarde} sauvegarde
 * @property {Planning} planning
 * @property {ReturnType<typeof import("../noyau/comparaison.js").chiffres>} chiffres
 * @property {Differences} differences
 *
 * The backups screen of the side panel: the copies listed (none while
 * `chargement`), and the chosen one.
 * @typedef {{ type: "sauvegardes", liste: Sauvegarde[], choix: ChoixSauvegarde | null, chargement: boolean }} EcranSauvegardes
 */

/** The groups of copies, in their order: kind, heading key, hint key. */
const GROUPES = [
  ["avant_restauration", "sauv.g.avant", "sauv.g.avantAide"],
  ["heure", "sauv.g.heure", "sauv.g.heureAide"],
  ["jour", "sauv.g.jour", "sauv.g.jourAide"],
];

/** The collections counted in a preview, in their order, with their text key. */
const COLLECTIONS = /** @type {const} */ ([
  ["taches", "sauv.dTaches"],
  ["personnes", "sauv.dPersonnes"],
  ["projets", "sauv.dProjets"],
  ["reunions", "sauv.dReunions"],
]);

/**
 * The label of a backup copy: its day (today, or the long date), and its
 * hour for an hourly copy, its time for a copy made before a restore.
 * @param {Sauvegarde} s
 * @param {string} jour today
 * @returns {string}
 */
export function libelleSauvegarde(s, jour) {
  const date = s.quand.slice(0, 10);
  const quand = String(date === jour ? t("grille.aujourdhui") : dateLongue(date));
  const h = Number(s.quand.slice(11, 13));
  if (s.sorte === "jour") return String(t("sauv.debutJournee", { quand }));
  if (s.sorte === "heure") return String(t("sauv.etatAvant", { quand, h }));
  return String(t("sauv.avantRestauration", { quand, h: t("date.heureMinute", { h, m: s.quand.slice(14, 16) }) }));
}

/**
 * The counts of one collection: more, fewer, changed, those that are not zero.
 * @param {Ecarts} e
 */
function comptes({ ajoutees, supprimees, modifiees }) {
  return [
    ajoutees > 0 && t("sauv.enPlus", { n: ajoutees }),
    supprimees > 0 && t("sauv.enMoins", { n: supprimees }),
    modifiees > 0 && t("sauv.modifiees", { n: modifiees }),
  ]
    .filter((x) => x !== false)
    .join(", ");
}

/**
 * What restoring the copy would change, or that nothing would.
 * @param {Differences} d
 * @returns {string}
 */
function texteDifferences(d) {
  if (d.identique) return String(t("sauv.identique"));
  const parties = COLLECTIONS.map(([cle, texte]) => {
    const x = comptes(d[cle]);
    return x === "" ? "" : String(t(texte, { x }));
  }).filter((x) => x !== "");
  if (d.reglages) parties.push(String(t("sauv.dReglages")));
  return String(t("sauv.difference", { liste: parties.join(" ; ") }));
}

/**
 * The chosen copy: its label, figures and differences, restore and cancel.
 * @param {Contexte} ctx
 * @param {ChoixSauvegarde} choix
 */
function apercu(ctx, { sauvegarde, chiffres, differences }) {
  return el(
    "div",
    { class: "form-decoupe apercu-sauvegarde" },
    el("strong", { texte: libelleSauvegarde(sauvegarde, ctx.jour) }),
    el("p", { class: "aide", texte: t("sauv.chiffres", chiffres) }),
    el("p", { class: "aide", texte: texteDifferences(differences) }),
    el(
      "div",
      { class: "fiche-boutons" },
      el("button", {
        type: "button",
        class: "bouton principal",
        "data-action": "restaurer-sauvegarde",
        disabled: differences.identique,
        texte: t("sauv.restaurer"),
      }),
      el("button", { type: "button", class: "bouton", "data-action": "annuler-choix-sauvegarde", texte: t("commun.annuler") }),
    ),
  );
}

/**
 * One line of a copy, which previews it.
 * @param {Contexte} ctx
 * @param {Sauvegarde} s
 * @param {boolean} choisie
 */
function ligneCopie(ctx, s, choisie) {
  return el(
    "button",
    { type: "button", class: classes("ligne-config", choisie && "actif"), "data-action": "choisir-sauvegarde", "data-valeur": s.nom, title: t("sauv.voir") },
    el("span", { class: "ligne-config-nom", texte: libelleSauvegarde(s, ctx.jour) }),
    el("span", { class: "ligne-config-info", texte: t("sauv.ko", { n: Math.max(1, Math.round(s.taille / 1024)) }) }),
    el("span", { class: "chevron", "aria-hidden": "true", texte: "›" }),
  );
}

/**
 * The backups screen.
 * @param {Contexte} ctx
 * @param {EcranSauvegardes} ecran
 * @returns {HTMLElement}
 */
export function ecranSauvegardes(ctx, { liste, chargement, choix }) {
  const nom = ctx.fichier?.nom ?? "";
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche sauvegardes" },
      el(
        "div",
        { class: "fiche-entete" },
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "fermer-sauvegardes",
          title: t("cfg.retourEchap"),
          "aria-label": t("cfg.retour"),
          texte: "‹",
        }),
        el("h2", { class: "fiche-titre", texte: t("sauv.titre") }),
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "fermer-apropos",
          title: t("commun.fermer"),
          "aria-label": t("cfg.fermerReglages"),
          texte: "✕",
        }),
      ),
      el("p", { class: "aide", texte: t("sauv.aide", { nom }) }),
      chargement && el("p", { class: "aide", texte: t("sauv.lecture") }),
      choix !== null && apercu(ctx, choix),
      !chargement && liste.length === 0 && el("p", { class: "aide", texte: t("sauv.aucune") }),
      GROUPES.map(([sorte, titre, aideGroupe]) => {
        const copies = liste.filter((s) => s.sorte === sorte);
        return (
          copies.length > 0 && [
            el("h3", { class: "section", texte: t(titre) }),
            el("p", { class: "aide", texte: t(aideGroupe) }),
            copies.map((s) => ligneCopie(ctx, s, choix?.sauvegarde.nom === s.nom)),
          ]
        );
      }),
    ),
  );
}
