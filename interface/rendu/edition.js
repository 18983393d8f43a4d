// Building blocks shared by the settings, the people and project cards and
// the backups screen: a value edited in place, a settings row, the weekday
// buttons, the menu of holiday calendars and the list of upcoming holidays
// and days off. Like every view they only name what the user asks for; the
// controller applies it.
import { t } from "../i18n/i18n.js";
import { CALENDRIERS, feriesAnnee, nomCalendrier } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { dateLongue, jours } from "./textes.js";
import { saisieDate } from "./calendrier.js";

/**
 * @typedef {import("../noyau/types.js").Personne} Personne
 */

/** @typedef {import("./contexte.js").Contexte} Contexte */

/** Calendar holidays listed at most. */
const FERIES_LISTES = 12;

/** Length of the name of a day added by hand. */
const NOM_JOUR_MAX = 60;

/**
 * @typedef {object} OptionsEnPlace
 * @property {string} [vide] shown when the value is empty
 * @property {number} [max] input limit
 * @property {boolean} [multiligne]
 * @property {string} [etiquette] accessible label of the input
 */

/**
 * A value edited in place: its input while `ctx.edition` is its key, else a
 * button that starts the edit.
 * @param {Contexte} ctx
 * @param {string} cle the edit key
 * @param {string} texte the value as text, also the input's starting text
 * @param {OptionsEnPlace} [options]
 * @returns {HTMLElement}
 */
export function enPlace(ctx, cle, texte, { vide = "—", max = 200, multiligne = false, etiquette } = {}) {
  if (ctx.edition === cle) {
    return multiligne
      ? el("textarea", { class: "saisie saisie-desc", "data-saisie": cle, rows: 3, maxlength: max, "aria-label": etiquette, texte })
      : el("input", { class: "saisie", "data-saisie": cle, value: texte, maxlength: max, "aria-label": etiquette });
  }
  const montre = texte === "" ? vide : texte;
  return el("button", {
    type: "button",
    class: classes("valeur-modifiable", texte === "" && "vide"),
    "data-editer": cle,
    title: t("pan.cliquerModifier"),
    // Said with what it edits, the shown value kept at the end.
    "aria-label": etiquette !== undefined && `${etiquette}, ${montre}`,
    texte: montre,
  });
}

/**
 * A field row: its name and its value area.
 * @param {string} nom
 * @param {...import("./dom.js").Enfant} valeur
 * @returns {HTMLElement}
 */
export function champConfig(nom, ...valeur) {
  return el("div", { class: "champ" }, el("span", { class: "champ-nom", texte: nom }), el("div", { class: "champ-valeur" }, valeur));
}

/**
 * The seven weekday buttons, Monday first, those of `liste` pressed.
 * @param {string} action the command each button names, with its weekday number
 * @param {readonly number[]} liste worked weekdays, 1 (Monday) to 7
 * @param {boolean} [herite] the days are the team's, followed by a person
 * @returns {HTMLElement}
 */
export function choixJours(action, liste, herite = false) {
  const longs = /** @type {string[]} */ (t("date.joursLongs"));
  return el(
    "div",
    { class: classes("choix", "jours", herite && "herite"), role: "group", "aria-label": t("cfg.joursTravailles") },
    jours().map((court, i) => {
      const actif = liste.includes(i + 1);
      return el("button", {
        type: "button",
        class: classes(actif && "actif"),
        "data-action": action,
        "data-valeur": String(i + 1),
        "aria-pressed": String(actif),
        title: longs[i],
        texte: court.replace(".", ""),
      });
    }),
  );
}

/**
 * The entries of a holiday calendar menu; with the team calendar's name (a
 * person's card), first the entry that follows the team.
 * @param {string | null} actuel the calendar code in force, null when following the team
 * @param {string} [nomEquipe] the team calendar's name
 * @returns {HTMLElement[]}
 */
export function optionsCalendriers(actuel, nomEquipe) {
  const options = Object.keys(CALENDRIERS).map((code) =>
    el("option", { value: code, selected: code === actuel, texte: nomCalendrier(code) }),
  );
  if (nomEquipe === undefined) return options;
  return [el("option", { value: "", selected: actuel === null, texte: t("cfg.commeEquipe", { x: nomEquipe }) }), ...options];
}

/**
 * @param {{ date: string }} a
 * @param {{ date: string }} b
 */
const parDate = (a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0);

/**
 * The calendar holidays from today on, this year and the next, by date.
 * @param {string} code
 * @param {string} jour today
 * @returns {{ date: string, nom: string }[]}
 */
function feriesAVenir(code, jour) {
  const annee = Number(jour.slice(0, 4));
  return [annee, annee + 1]
    .flatMap((a) => [...feriesAnnee(code, a)].map(([date, cle]) => ({ date, nom: String(t(cle)) })))
    .filter(({ date }) => date >= jour)
    .sort(parDate)
    .slice(0, FERIES_LISTES);
}

/**
 * One calendar holiday: off or worked, and its check box.
 * @param {import("../noyau/types.js").ReglagesEquipe} equipe the team settings
 * @param {Personne | null} personne the person whose list it is, or null
 * @param {{ date: string, nom: string }} ferie
 */
function ligneFerie(equipe, personne, { date, nom }) {
  const parEquipe = equipe.feries_retires.includes(date);
  const travaille = parEquipe || (personne !== null && personne.feries_retires.includes(date));
  const statut = !travaille ? "cfg.chome" : personne !== null && parEquipe ? "cfg.travailleEquipe" : "cfg.travaille";
  return el(
    "div",
    { class: classes("ligne-absence", travaille && "passee") },
    el("span", { class: "ligne-absence-texte", texte: `${dateLongue(date)} — ${nom}` }),
    el("span", { class: "ligne-absence-statut", texte: t(statut) }),
    el("input", {
      type: "checkbox",
      checked: !travaille,
      disabled: personne !== null && parEquipe,
      "data-action": personne === null ? "ferie-chome" : "ferie-chome-personne",
      "data-valeur": date,
      "aria-label": t("cfg.xChome", { nom }),
    }),
  );
}

/**
 * One day added by hand: the team's, or the person's own.
 * @param {string} jour today
 * @param {boolean} pourPersonne the list is a person's
 * @param {{ date: string, nom: string, equipe: boolean }} ajoute
 */
function ligneAjoute(jour, pourPersonne, { date, nom, equipe }) {
  const deLEquipe = pourPersonne && equipe;
  return el(
    "div",
    { class: classes("ligne-absence", date < jour && "passee") },
    el("span", { class: "ligne-absence-texte", texte: `${dateLongue(date)} — ${nom}` }),
    el("span", { class: "ligne-absence-statut", texte: t(deLEquipe ? "cfg.equipe" : "cfg.ajoute") }),
    deLEquipe
      ? el("span", { class: "ligne-absence-vide" })
      : el("button", {
          type: "button",
          class: "etiquette-retirer",
          "data-action": pourPersonne ? "retirer-jour-ajoute-personne" : "retirer-jour-ajoute",
          "data-valeur": date,
          title: t("cfg.retirerJour"),
          "aria-label": t("cfg.retirerX", { x: nom }),
          texte: "✕",
        }),
  );
}

/**
 * The upcoming holidays and the days added by hand, for the team or for one
 * person, folded behind a toggle, with the form that adds a day.
 * @param {Contexte} ctx
 * @param {Personne | null} [personne] the person whose card it is; the team's list without
 * @returns {HTMLElement}
 */
export function joursFeriesEquipe(ctx, personne = null) {
  const equipe = ctx.planning.reglages.equipe;
  const feries = feriesAVenir(personne?.feries ?? equipe.feries, ctx.jour);
  const ajoutes = [
    ...equipe.feries_ajoutes.map((a) => ({ ...a, equipe: true })),
    ...(personne === null ? [] : personne.feries_ajoutes.map((a) => ({ ...a, equipe: false }))),
  ].sort(parDate);
  const nombre = feries.length + ajoutes.filter((a) => a.date >= ctx.jour).length;
  const ouvert = ctx.feriesOuverts === true;
  const pourPersonne = personne !== null;
  const suffixe = pourPersonne ? "-personne" : "";
  return el(
    "div",
    { class: "jours-feries" },
    el("button", {
      type: "button",
      class: "details-bascule",
      "data-action": "basculer-feries",
      "aria-expanded": String(ouvert),
      texte: `${ouvert ? "▾ " : "▸ "}${t(pourPersonne ? "cfg.feriesPersonne" : "cfg.feriesAVenir")} (${nombre})`,
    }),
    ouvert && [
      pourPersonne && el("p", { class: "aide", texte: t("cfg.aideFeriesPersonne") }),
      feries.map((f) => ligneFerie(equipe, personne, f)),
      ajoutes.map((a) => ligneAjoute(ctx.jour, pourPersonne, a)),
      el(
        "div",
        { class: "form-absence" },
        saisieDate({
          id: "ferie-date",
          valeur: ctx.jour,
          jour: ctx.jour,
          premierJour: ctx.planning.reglages.premier_jour_semaine,
          etiquette: t("cfg.dateJourNonTravaille"),
          classe: "",
        }),
        el("input", {
          id: "ferie-nom",
          maxlength: NOM_JOUR_MAX,
          placeholder: t(pourPersonne ? "cfg.nomJourPersonne" : "cfg.nomJourEquipe"),
          "aria-label": t("cfg.nomJour"),
        }),
        el("button", { type: "button", class: "bouton", "data-action": "ajouter-jour" + suffixe, texte: t("cfg.ajouterJour") }),
      ),
    ],
  );
}
