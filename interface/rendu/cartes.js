// The cards of one person and of one project, opened from the settings: every
// value of the record edited in place or chosen with a button, built from the
// settings' own blocks. Like every view they only name what the user asks
// for; the controller applies it.
import { t } from "../i18n/i18n.js";
import { nomCalendrier, reglagesEffectifs } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { champConfig, choixJours, enPlace, joursFeriesEquipe, optionsCalendriers } from "./edition.js";
import { avatar, bandeDe } from "./postit.js";
import { saisieDate } from "./calendrier.js";
import { dateLongue, heuresTexte } from "./textes.js";

/**
 * @typedef {import("../noyau/types.js").Personne} Personne
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Projet} Projet
 * @typedef {import("../noyau/types.js").Absence} Absence
 */

/** @typedef {import("./contexte.js").Contexte} Contexte */

/** Length of an absence's reason. */
const MOTIF_MAX = 60;

/**
 * @param {string} cle heading text key
 * @param {...import("./dom.js").Enfant} contenu
 */
function section(cle, ...contenu) {
  return [el("h3", { class: "section", texte: t(cle) }), contenu];
}

/**
 * @param {string} cle
 * @param {Record<string, unknown>} [parametres]
 */
const aide = (cle, parametres) => el("p", { class: "aide", texte: t(cle, parametres) });

/**
 * The card's header: back to the settings, what the card is about, close.
 * @param {string} retour the command of the back button
 * @param {...import("./dom.js").Enfant} milieu
 */
function entete(retour, ...milieu) {
  return el(
    "div",
    { class: "fiche-entete" },
    el("button", { type: "button", class: "bouton icone petite", "data-action": retour, title: t("cfg.retourEchap"), "aria-label": t("cfg.retour"), texte: "‹" }),
    milieu,
    el("button", {
      type: "button",
      class: "bouton icone petite",
      "data-action": "fermer-apropos",
      title: t("commun.fermer"),
      "aria-label": t("cfg.fermerReglages"),
      texte: "✕",
    }),
  );
}

/**
 * One round button per colour of the palette, the current one marked.
 * @param {readonly string[]} palette
 * @param {string} actuelle
 * @param {string} action
 * @param {string} etiquette group label key
 */
function palette(palette, actuelle, action, etiquette) {
  return el(
    "div",
    { class: "palette", role: "group", "aria-label": t(etiquette) },
    palette.map((couleur) =>
      el("button", {
        type: "button",
        class: classes("disque-couleur", couleur === actuelle && "actif"),
        "data-action": action,
        "data-valeur": couleur,
        "aria-pressed": String(couleur === actuelle),
        title: couleur,
        "aria-label": t("cfg.couleurX", { c: couleur }),
        style: { background: couleur },
      }),
    ),
  );
}

/**
 * Two or more choice buttons, the current one marked.
 * @param {string} action
 * @param {Array<[string, string]>} options value, label key
 * @param {string} actuelle
 */
function choix(action, options, actuelle) {
  return el(
    "div",
    { class: "choix" },
    options.map(([valeur, cle]) =>
      el("button", {
        type: "button",
        class: classes(valeur === actuelle && "actif"),
        "data-action": action,
        "data-valeur": valeur,
        "aria-pressed": String(valeur === actuelle),
        texte: t(cle),
      }),
    ),
  );
}

/**
 * The delete button, disabled while the record has tasks.
 * @param {string} action
 * @param {string} cle label
 * @param {boolean} bloque
 * @param {string} titreBloque
 * @param {string} titre
 */
function boutonSupprimer(action, cle, bloque, titreBloque, titre) {
  return el("button", {
    type: "button",
    class: "bouton danger",
    "data-action": action,
    disabled: bloque,
    title: t(bloque ? titreBloque : titre),
    texte: t(cle),
  });
}

/**
 * How many tasks match, and how many of those are not completed.
 * @param {Contexte} ctx
 * @param {(tache: Tache) => boolean} garder
 */
function compteTaches(ctx, garder) {
  const taches = ctx.planning.taches.filter(garder);
  return { n: taches.length, o: taches.filter((tache) => tache.statut !== "fait").length };
}

/**
 * When an absence is: one long date, or from one to the other; a half day
 * says which half.
 * @param {Absence} absence
 */
function quandAbsence(absence) {
  const jours = absence.debut === absence.fin ? dateLongue(absence.debut) : t("cfg.duAu", { de: dateLongue(absence.debut), a: dateLongue(absence.fin) });
  if (absence.demi_journee === null) return jours;
  return `${jours} (${t(absence.demi_journee === "matin" ? "cfg.matin" : "cfg.apresMidi")})`;
}

/**
 * Her absences by start date, each removed by its position in her list.
 * @param {Contexte} ctx
 * @param {Personne} personne
 */
function absences(ctx, personne) {
  const liste = personne.absences;
  if (liste.length === 0) return aide("cfg.aucuneAbsence");
  const triees = liste.map((absence, position) => ({ absence, position })).sort((a, b) => (a.absence.debut < b.absence.debut ? -1 : a.absence.debut > b.absence.debut ? 1 : 0));
  return triees.map(({ absence, position }) => {
    const quand = quandAbsence(absence);
    return el(
      "div",
      { class: classes("ligne-absence", absence.fin < ctx.jour && "passee") },
      el("span", { class: "ligne-absence-texte", texte: quand }),
      el("span", { class: "ligne-absence-statut", texte: absence.motif ?? "" }),
      el("button", {
        type: "button",
        class: "etiquette-retirer",
        "data-action": "supprimer-absence",
        "data-valeur": String(position),
        title: t("cfg.retirerAbsence"),
        "aria-label": t("cfg.retirerAbsenceX", { x: quand }),
        texte: "✕",
      }),
    );
  });
}

/**
 * The form that adds an absence, both dates on today.
 * @param {Contexte} ctx
 */
function formulaireAbsence(ctx) {
  return el(
    "div",
    { class: "form-absence" },
    el("label", { for: "absence-debut", texte: t("cfg.du") }),
    saisieDate({ id: "absence-debut", valeur: ctx.jour, jour: ctx.jour, premierJour: ctx.planning.reglages.premier_jour_semaine, classe: "" }),
    el("label", { for: "absence-fin", texte: t("cfg.au") }),
    saisieDate({ id: "absence-fin", valeur: ctx.jour, jour: ctx.jour, premierJour: ctx.planning.reglages.premier_jour_semaine, classe: "" }),
    el(
      "select",
      { id: "absence-type", "aria-label": t("cfg.journeeOuDemi") },
      el("option", { value: "", texte: t("cfg.journees") }),
      el("option", { value: "matin", texte: t("cfg.matinSeul") }),
      el("option", { value: "apres_midi", texte: t("cfg.apresMidiSeul") }),
    ),
    el("input", { id: "absence-motif", maxlength: MOTIF_MAX, placeholder: t("cfg.motif"), "aria-label": t("cfg.motifAbsence") }),
    el("button", { type: "button", class: "bouton", "data-action": "ajouter-absence", texte: t("cfg.ajouterAbsence") }),
  );
}

/**
 * Her working time: her own hours, her days, her holiday calendar and list.
 * @param {Contexte} ctx
 * @param {Personne} personne
 */
function tempsTravail(ctx, personne) {
  const equipe = ctx.planning.reglages.equipe;
  const herite = personne.jours_travailles === null;
  return section(
    "cfg.tempsTravail",
    aide("cfg.aideTempsTravail"),
    champConfig(
      t("cfg.heuresParJour"),
      enPlace(ctx, "personne.heures", personne.heures_par_jour === null ? "" : heuresTexte(personne.heures_par_jour), {
        vide: String(t("cfg.commeEquipe", { x: heuresTexte(equipe.heures_par_jour) })),
        etiquette: t("cfg.heuresParJour"),
      }),
    ),
    champConfig(
      t("cfg.joursTravailles"),
      choixJours("personne-jour", reglagesEffectifs(ctx.planning, personne).jours_travailles, herite),
      !herite &&
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "personne-jours-equipe",
          title: t("cfg.joursEquipe"),
          "aria-label": t("cfg.joursEquipe"),
          texte: "↺",
        }),
    ),
    champConfig(
      t("cfg.joursFeries"),
      el(
        "select",
        { "data-choix": "personne.feries", "aria-label": t("cfg.feriesPersonneLabel") },
        optionsCalendriers(personne.feries, nomCalendrier(equipe.feries)),
      ),
    ),
    joursFeriesEquipe(ctx, personne),
  );
}

/**
 * The card of a person of the planning.
 * @param {Contexte} ctx
 * @param {Personne} personne
 * @returns {HTMLElement}
 */
export function fichePersonne(ctx, personne) {
  const { n, o } = compteTaches(ctx, (tache) => tache.personne === personne.id);
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche fiche-personne" },
      el("div", { class: "fiche-papier", style: { background: personne.couleur } }),
      entete(
        "fermer-personne",
        avatar(personne),
        el("h2", { class: "fiche-titre" }, enPlace(ctx, "personne.nom", personne.nom, { max: 80, etiquette: t("cfg.nomPersonne") })),
      ),
      champConfig(t("cfg.initiales"), enPlace(ctx, "personne.initiales", personne.initiales, { max: 3, etiquette: t("cfg.initiales") })),
      champConfig(t("cfg.couleur"), palette(ctx.palettePersonnes ?? [], personne.couleur, "couleur-personne", "cfg.couleurPersonne")),
      tempsTravail(ctx, personne),
      section("cfg.absences", absences(ctx, personne), formulaireAbsence(ctx)),
      section(
        "cfg.etat",
        champConfig(
          t("cfg.membre"),
          choix(
            "personne-active",
            [
              ["actif", "cfg.actif"],
              ["ancien", "cfg.ancienMembreBouton"],
            ],
            personne.archivee ? "ancien" : "actif",
          ),
        ),
      ),
      n === 0 ? aide("cfg.personneSupprimable") : aide("cfg.tachesPersonne", { n, o }),
      boutonSupprimer("supprimer-personne", "cfg.supprimerPersonne", n > 0, "cfg.personneNonSupprimable", "cfg.supprimerPersonneTitre"),
    ),
  );
}

/**
 * The card of a project of the planning.
 * @param {Contexte} ctx
 * @param {Projet} projet
 * @returns {HTMLElement}
 */
export function ficheProjet(ctx, projet) {
  const { n, o } = compteTaches(ctx, (tache) => tache.projet === projet.id);
  const champs = ctx.planning.champs_projet;
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche fiche-projet" },
      el("div", { class: "fiche-papier", style: { background: `linear-gradient(to right, ${bandeDe(projet.couleur)}, ${projet.couleur})` } }),
      entete(
        "fermer-projet",
        el("h2", { class: "fiche-titre" }, enPlace(ctx, "projet.nom", projet.nom, { max: 80, etiquette: t("cfg.nomProjet") })),
      ),
      champConfig(
        t("cfg.code"),
        enPlace(ctx, "projet.code", projet.code, { max: 6, etiquette: t("cfg.codeProjet") }),
        " ",
        el("span", { class: "champ-suite", texte: t("cfg.codeAide") }),
      ),
      champConfig(t("cfg.couleur"), palette(ctx.paletteProjets ?? [], projet.couleur, "couleur-projet", "cfg.couleurProjet")),
      champConfig(
        t("cfg.etat"),
        choix(
          "projet-actif",
          [
            ["actif", "cfg.actif"],
            ["inactif", "cfg.inactif"],
          ],
          projet.archive ? "inactif" : "actif",
        ),
      ),
      champConfig(
        t("csv.col.description"),
        enPlace(ctx, "projet.description", projet.description, {
          vide: String(t("pan.ajouterDescription")),
          max: 500,
          multiligne: true,
          etiquette: t("cfg.descriptionProjet"),
        }),
      ),
      champs.map((champ) =>
        champConfig(
          champ.visible ? champ.nom : t("cfg.masque", { nom: champ.nom }),
          enPlace(ctx, "projet.champ." + champ.id, projet.champs[champ.id] ?? "", { etiquette: champ.nom }),
        ),
      ),
      n === 0 ? aide("cfg.projetSupprimable") : aide("cfg.tachesProjet", { n, o }),
      section(
        "cfg.listeCsv",
        aide("cfg.aideCsv"),
        el(
          "div",
          { class: "boutons-fichier" },
          el("button", { type: "button", class: "bouton", "data-action": "modele-csv", title: t("cfg.modeleCsvTitre"), texte: t("cfg.modeleCsv") }),
          el("button", {
            type: "button",
            class: "bouton",
            "data-action": "importer-csv",
            "data-valeur": projet.id,
            title: t("cfg.importerProjetTitre"),
            texte: t("cfg.importerProjet"),
          }),
        ),
      ),
      section(
        "commun.supprimer",
        boutonSupprimer("supprimer-projet", "cfg.supprimerProjet", n > 0, "cfg.projetNonSupprimable", "cfg.supprimerProjetTitre"),
      ),
    ),
  );
}
