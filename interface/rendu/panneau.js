// The side panel: the table of its screens, and the tab bar over the lists.
// The panel shows one screen at a time, a record whose `type` names its entry
// in `ECRANS`: the tab bar and the current tab's list, a task sheet, the
// settings, a project's or a person's card, the backups screen, the export
// screen. An entry gives the screen's drawing, the screen one step back from
// it (Escape's step) and the top bar button it belongs to.
//
// Adding a screen: write its view module (a function of the render context
// and of the screen's record), add its record to `Ecran` and its entry to
// `ECRANS`; a button naming `data-action="ecran"` with its type opens it.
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

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 *
 * @typedef {{ type: "onglets" }} EcranOnglets the tab bar and the list of the current tab
 * @typedef {{ type: "fiche", id: string, decoupe: boolean }} EcranFiche a task's sheet, its split form open or not
 * @typedef {{ type: "reglages" }} EcranReglages
 * @typedef {{ type: "carte-projet", id: string, depuisLigne?: boolean }} EcranCarteProjet
 * @typedef {{ type: "carte-personne", id: string, depuisLigne?: boolean }} EcranCartePersonne
 * @typedef {import("./sauvegardes.js").EcranSauvegardes} EcranSauvegardes
 * @typedef {import("./ecranexport.js").EcranExport} EcranExport
 *
 * @typedef {EcranOnglets | EcranFiche | EcranReglages | EcranCarteProjet | EcranCartePersonne | EcranSauvegardes | EcranExport} Ecran
 * @typedef {Ecran["type"]} TypeEcran
 */

/**
 * One screen's entry.
 * @template {Ecran} E
 * @typedef {object} EntreeEcran
 * @property {(ctx: Contexte, ecran: E) => HTMLElement[] | null} dessiner its elements; null when the
 *   record it shows is not in the context, and the screen one step back is drawn instead
 * @property {((ecran: E) => Ecran) | null} retour the screen one step back, null for the first screen
 * @property {"reglages" | "exporter" | null} bouton the top bar button shown open while it is
 * @property {() => E} [ouvrir] the screen that `data-action="ecran"` with this type opens; absent, it
 *   opens by its own commands only (its record needs data)
 */

/** @type {EcranOnglets} */
export const ONGLETS = Object.freeze({ type: "onglets" });
/** @type {EcranReglages} */
export const REGLAGES = Object.freeze({ type: "reglages" });

/**
 * The tab whose list is shown: the current one when it can be shown, else
 * the display's first tab.
 * @param {Contexte} ctx
 * @returns {string}
 */
function ongletMontre(ctx) {
  if (ctx.onglet === "alertes") return "alertes";
  if (ctx.onglet === "changements" && ctx.ongletChangements === true) return "changements";
  if (ctx.onglet === "resultats" && ctx.recherche !== null) return "resultats";
  return ctx.ongletDefaut ?? "afaire";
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
 * Escape from a card goes back where it was opened from: the settings' lists,
 * or the tabs when its row head in the grid opened it.
 * @param {EcranCarteProjet | EcranCartePersonne} ecran
 * @returns {Ecran}
 */
const retourDeCarte = (ecran) => (ecran.depuisLigne ? ONGLETS : REGLAGES);

/**
 * The panel's screens by type.
 * @type {{ [T in TypeEcran]: EntreeEcran<Extract<Ecran, { type: T }>> }}
 */
export const ECRANS = {
  onglets: {
    dessiner: (ctx) => {
      const montre = ongletMontre(ctx);
      return [barreOnglets(ctx, montre), liste(ctx, montre)];
    },
    retour: null,
    bouton: null,
    ouvrir: () => ONGLETS,
  },
  fiche: {
    dessiner: (ctx, ecran) => {
      const tache = ctx.taches.get(ecran.id);
      return tache === undefined ? null : [fiche(ctx, tache, ecran.decoupe)];
    },
    // Escape folds the split form first, then closes the sheet.
    retour: (ecran) => (ecran.decoupe ? { ...ecran, decoupe: false } : ONGLETS),
    bouton: null,
  },
  reglages: {
    dessiner: (ctx) => [aPropos(ctx)],
    retour: () => ONGLETS,
    bouton: "reglages",
    ouvrir: () => REGLAGES,
  },
  "carte-projet": {
    dessiner: (ctx, ecran) => {
      const projet = ctx.projets.get(ecran.id);
      return projet === undefined ? null : [ficheProjet(ctx, projet)];
    },
    retour: retourDeCarte,
    bouton: "reglages",
  },
  "carte-personne": {
    dessiner: (ctx, ecran) => {
      const personne = ctx.personnes.get(ecran.id);
      return personne === undefined ? null : [fichePersonne(ctx, personne)];
    },
    retour: retourDeCarte,
    bouton: "reglages",
  },
  sauvegardes: {
    dessiner: (ctx, ecran) => [ecranSauvegardes(ctx, ecran)],
    // Escape leaves the chosen copy first, then the list.
    retour: (ecran) => (ecran.choix !== null ? { ...ecran, choix: null } : REGLAGES),
    bouton: "reglages",
  },
  export: {
    dessiner: (ctx, ecran) => [ecranExport(ctx, ecran)],
    retour: (ecran) => ecran.sous,
    bouton: "exporter",
  },
};

/**
 * The entry of a screen.
 * @template {Ecran} E
 * @param {E} ecran
 * @returns {EntreeEcran<E>}
 */
export const entreeDe = (ecran) => /** @type {EntreeEcran<E>} */ (/** @type {unknown} */ (ECRANS[ecran.type]));

/**
 * The screen one step back from a screen, or null from the first screen.
 * @param {Ecran} ecran
 * @returns {Ecran | null}
 */
export function retourDe(ecran) {
  const retour = entreeDe(ecran).retour;
  return retour === null ? null : retour(ecran);
}

/**
 * The elements of the side panel: the context's screen, or, when the record
 * it shows is gone, the first screen back from it that can be drawn.
 * @param {Contexte} ctx
 * @returns {HTMLElement[]}
 */
export function rendrePanneau(ctx) {
  /** @type {Ecran | null} */
  let ecran = ctx.ecran ?? ONGLETS;
  for (;;) {
    const dessin = entreeDe(ecran).dessiner(ctx, ecran);
    if (dessin !== null) return dessin;
    ecran = retourDe(ecran) ?? ONGLETS;
  }
}
