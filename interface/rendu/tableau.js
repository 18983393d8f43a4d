// The dashboard screen, drawn from the figures of the render context. Bars
// are of one hue; an overload or a late count is said by text ("▲ ", "! ") as
// well as by the danger class, never by colour alone. Controls only name an
// action (`data-action`, `data-valeur`) for the controller.
import { t, nombre, centiemes } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { court, heuresTexte, intervalle } from "./textes.js";
import { avatar } from "./postit.js";

/**
 * @typedef {import("../noyau/indicateurs.js").Indicateurs} Indicateurs
 * @typedef {{
 *   indicateurs: Indicateurs,
 *   jour: string,
 *   personnes: Map<string, { nom: string, initiales: string, couleur: string }>,
 *   projets: Map<string, { nom: string, couleur: string }>,
 *   affichage: { projets: Set<string> | null },
 * }} ContexteTableau the fields of the render context the dashboard reads
 */

// The load bars share one scale up to 150 %; the 100 % mark stands at two thirds.
const ECHELLE_CHARGE = 1.5;

/**
 * A ratio as a whole percentage, a half going up (23 / 40 gives 58 %, not
 * the 57 % that binary floating point would give by multiplying by 100).
 * @param {number} x a ratio
 * @returns {string} "83 %" / "83%"
 */
function pourcentage(x) {
  return t("tab.pourcent", { n: centiemes(x) });
}

/**
 * @param {string} nom
 * @param {string} texte
 * @returns {string} "{nom} : {texte}" / "{nom}: {texte}"
 */
function libelle(nom, texte) {
  return nom + t("ponct.deuxPoints") + texte;
}

/**
 * A bar: a track filled to `part` of its width, with an accessible text that
 * is also its tooltip.
 * @param {number} part from 0 to 1
 * @param {string} texte
 * @param {{ danger?: boolean, repere?: number, classe?: string }} [options] the
 *   danger colour; a mark at that fraction of the width
 * @returns {HTMLElement}
 */
function barre(part, texte, { danger = false, repere, classe } = {}) {
  const largeur = Math.min(1, Math.max(0, part)) * 100;
  return el(
    "div",
    { class: classes("tableau-barre", classe), role: "img", "aria-label": texte, title: texte },
    el("div", { class: classes("tableau-barre-plein", danger && "danger"), style: { width: `${largeur}%` } }),
    repere !== undefined && el("div", { class: "tableau-barre-repere", style: { left: `${repere * 100}%` } }),
  );
}

/**
 * @param {{ nom: string, couleur: string }} projet
 * @returns {HTMLElement} the project's colour dot
 */
function pastille(projet) {
  return el("span", { class: "pastille", style: { background: projet.couleur } });
}

/**
 * A button to the Person view of the person.
 * @param {string} id
 * @param {{ nom: string, initiales: string, couleur: string }} personne
 */
function boutonPersonne(id, personne) {
  return el(
    "button",
    { type: "button", class: "tableau-nom", "data-action": "tableau-personne", "data-valeur": id, title: t("tab.voirPlanningDe", { nom: personne.nom }) },
    avatar(personne, "puce-avatar"),
    el("span", { texte: personne.nom }),
  );
}

/**
 * A button to the Project view filtered on the project.
 * @param {string} id
 * @param {{ nom: string, couleur: string }} projet
 */
function boutonProjet(id, projet) {
  return el(
    "button",
    { type: "button", class: "tableau-nom", "data-action": "tableau-projet", "data-valeur": id, title: t("tab.voirProjet", { nom: projet.nom }) },
    pastille(projet),
    el("span", { texte: projet.nom }),
  );
}

/**
 * @param {ContexteTableau} ctx
 */
function entete(ctx) {
  const filtre = ctx.affichage.projets !== null && ctx.affichage.projets !== undefined;
  return el(
    "header",
    { class: "tableau-entete" },
    el("h2", { texte: t("tab.titre") }),
    el("p", { class: "tableau-portee", texte: t(filtre ? "tab.projetsFiltres" : "tab.tousProjets") + t("tab.chiffresAu", { d: court(ctx.jour) }) }),
    el("button", { type: "button", class: "bouton", "data-action": "fermer-tableau", texte: t("tab.revenir") }),
  );
}

/**
 * A tile: title, large value, detail line; its state ("alerte", "attention",
 * "ok") is a class, and an alert also says "! " before the detail.
 * @param {{ titre: string, valeur: string | number, detail: string, etat?: string, action?: Record<string, string> }} tuile
 */
function tuile({ titre, valeur, detail, etat, action }) {
  const contenu = [
    el("span", { class: "tuile-titre", texte: titre }),
    el("span", { class: "tuile-valeur", texte: String(valeur) }),
    el("span", { class: "tuile-detail" }, etat === "alerte" && el("span", { class: "danger", texte: "! " }), detail),
  ];
  const classe = classes("tuile", etat);
  return action === undefined ? el("div", { class: classe }, contenu) : el("button", { type: "button", class: classe, ...action }, contenu);
}

/**
 * @param {Indicateurs} ind
 */
function tuiles(ind) {
  const { totaux, echeances } = ind;
  return el(
    "div",
    { class: "tuiles" },
    tuile({ titre: t("tab.ouvertes"), valeur: totaux.ouvertes, detail: t("tab.prevues", { h: heuresTexte(totaux.heuresOuvertes) }) }),
    tuile({
      titre: t("tab.enRetard"),
      valeur: totaux.enRetard,
      detail: t(totaux.enRetard > 0 ? "tab.echeanceDepassee" : "tab.aucune"),
      etat: totaux.enRetard > 0 ? "alerte" : "ok",
      action: totaux.enRetard > 0 ? { "data-action": "tableau-alertes", title: t("tab.voirAlertes") } : undefined,
    }),
    tuile({
      titre: t("tab.bloquees"),
      valeur: totaux.bloquees,
      detail: t(totaux.bloquees > 0 ? "tab.aDebloquer" : "tab.aucune"),
      etat: totaux.bloquees > 0 ? "attention" : undefined,
    }),
    tuile({ titre: t("tab.sansDate"), valeur: totaux.sansDate, detail: t("tab.aPlanifier") }),
    tuile({
      titre: t("tab.echeancesTenues"),
      valeur: echeances.taux === null ? "—" : pourcentage(echeances.taux),
      detail: echeances.finies > 0 ? t("tab.aTemps", { a: echeances.aTemps, n: echeances.finies }) : t("tab.aucuneFinie"),
    }),
    tuile({ titre: t("tab.faites"), valeur: totaux.faites, detail: t("tab.auTotal") }),
  );
}

/**
 * @param {string} titre
 * @param {string} sous subtitle
 * @param {...import("./dom.js").Enfant} contenu
 */
function section(titre, sous, ...contenu) {
  return el("section", { class: "tableau-section" }, el("h3", { texte: titre }), el("p", { class: "tableau-sous", texte: sous }), contenu);
}

/**
 * @param {number} partie
 * @param {number} total
 * @returns {string} "10 / 7 h"
 */
function heuresSur(partie, total) {
  return t("date.heures", { n: `${nombre(partie)} / ${nombre(total)}` });
}

/**
 * Value text of a person's load: "10 / 7 h · 143 %", or "2 h · pas disponible"
 * without capacity; an overload starts with "▲ ".
 * @param {import("../noyau/charge.js").Bilan} c
 */
function texteCharge(c) {
  const texte =
    c.taux !== null ? `${heuresSur(c.heures, c.capacite)} · ${pourcentage(c.taux)}` : t("tab.pasDisponible", { h: nombre(c.heures) });
  return c.surcharge ? "▲ " + texte : texte;
}

/**
 * @param {ContexteTableau} ctx
 */
function sectionCharge(ctx) {
  const { charge, periode } = ctx.indicateurs;
  const lignes = charge.flatMap((c) => {
    const personne = ctx.personnes.get(c.id);
    if (personne === undefined) return [];
    const texte = texteCharge(c);
    const part = c.taux !== null ? Math.min(ECHELLE_CHARGE, Math.max(0, c.taux)) : c.heures > 0 ? ECHELLE_CHARGE : 0;
    return [
      el(
        "div",
        { class: classes("tableau-ligne", c.surcharge && "surcharge") },
        boutonPersonne(c.id, personne),
        barre(part / ECHELLE_CHARGE, libelle(personne.nom, texte), { danger: c.surcharge, repere: 1 / ECHELLE_CHARGE }),
        el("span", { class: classes("tableau-valeur", c.surcharge && "danger"), texte }),
      ),
    ];
  });
  return section(
    t("tab.chargeParPersonne"),
    intervalle(periode.debut, periode.fin),
    lignes.length === 0 ? el("p", { class: "tableau-vide", texte: t("tab.aucunePersonne") }) : lignes,
  );
}

/**
 * @param {ContexteTableau} ctx
 */
function sectionAvancement(ctx) {
  const lignes = ctx.indicateurs.projets.flatMap((a) => {
    const projet = ctx.projets.get(a.id);
    if (projet === undefined) return [];
    const part = a.total > 0 ? a.faites / a.total : 0;
    const valeur = `${a.faites} / ${t("tab.nTaches", { n: a.total })} · ${heuresSur(a.heuresFaites, a.heuresTotal)}`;
    return [
      el(
        "div",
        { class: "tableau-ligne" },
        boutonProjet(a.id, projet),
        barre(part, t("tab.partFaites", { nom: projet.nom, p: pourcentage(part) })),
        el("span", { class: "tableau-valeur" }, valeur, a.enRetard > 0 && el("span", { class: "danger", texte: t("tab.nEnRetard", { n: a.enRetard }) })),
      ),
    ];
  });
  return section(
    t("tab.avancement"),
    t("tab.avancementSous"),
    lignes.length === 0 ? el("p", { class: "tableau-vide", texte: t("tab.aucunProjet") }) : lignes,
  );
}

/**
 * One column of late counts: a name button and "{n} tâches" per entry.
 * @param {string} titre
 * @param {HTMLElement[]} entrees
 */
function colonneRetards(titre, entrees) {
  return el(
    "div",
    { class: "tableau-colonne" },
    el("h4", { texte: titre }),
    entrees.length === 0 ? el("p", { class: "tableau-vide", texte: t("tab.aucunRetard") }) : el("ul", null, entrees),
  );
}

/**
 * @param {ContexteTableau} ctx
 */
function sectionRetards(ctx) {
  const { parPersonne, parProjet, sansPersonne } = ctx.indicateurs.retards;
  /**
   * @param {number} n
   * @param {HTMLElement} bouton
   */
  const entree = (n, bouton) => el("li", null, bouton, el("span", { class: "danger", texte: t("tab.nTaches", { n }) }));
  const personnes = parPersonne.flatMap(({ id, n }) => {
    const personne = ctx.personnes.get(id);
    return personne === undefined ? [] : [entree(n, boutonPersonne(id, personne))];
  });
  const projets = parProjet.flatMap(({ id, n }) => {
    const projet = ctx.projets.get(id);
    return projet === undefined ? [] : [entree(n, boutonProjet(id, projet))];
  });
  return section(
    t("tab.tachesRetard"),
    t("tab.tachesRetardSous"),
    el("div", { class: "tableau-colonnes" }, colonneRetards(t("tab.parPersonne"), personnes), colonneRetards(t("tab.parProjet"), projets)),
    sansPersonne > 0 && el("p", { class: "tableau-sans-personne", texte: t("tab.sansPersonne", { n: sansPersonne }) }),
  );
}

// Columns of the trend table: heading key, field, accessible text key.
const COLONNES_EVOLUTION = /** @type {const} */ ([
  ["tab.col.ouvertes", "ouvertes", "tab.lib.ouvertes"],
  ["tab.faites", "faites", "tab.lib.faites"],
  ["tab.enRetard", "enRetard", "tab.lib.retard"],
]);

/**
 * @param {ContexteTableau} ctx
 */
function sectionEvolution(ctx) {
  const { evolution } = ctx.indicateurs;
  const avecReunion = evolution.some((ligne) => ligne.id !== null);
  const maximums = COLONNES_EVOLUTION.map(([, champ]) => Math.max(1, ...evolution.map((ligne) => ligne[champ])));
  const lignes = evolution.map((ligne) =>
    el(
      "tr",
      { class: classes(ligne.id === null && "aujourdhui") },
      el("th", { scope: "row" }, ligne.nom, ligne.id !== null && el("span", { class: "tableau-date", texte: court(ligne.date) })),
      COLONNES_EVOLUTION.map(([, champ, cleLibelle], i) => {
        const n = ligne[champ];
        return el(
          "td",
          null,
          barre(n / maximums[i], t(cleLibelle, { nom: ligne.nom, n }), { danger: champ === "enRetard" && n > 0, classe: "petite" }),
          el("span", { class: "tableau-nombre", texte: String(n) }),
        );
      }),
    ),
  );
  return section(
    t("tab.evolution"),
    avecReunion ? t("tab.evolutionSous") : t("tab.pasDeReunion"),
    el(
      "table",
      { class: "tableau-evolution" },
      el("thead", null, el("tr", null, el("th", { scope: "col", texte: t("tab.col.reunion") }), COLONNES_EVOLUTION.map(([cle]) => el("th", { scope: "col", texte: t(cle) })))),
      el("tbody", null, lignes),
    ),
  );
}

/**
 * The dashboard screen.
 * @param {ContexteTableau} ctx the render context: its `indicateurs`, the maps
 *   `personnes` and `projets`, `affichage.projets` (the project filter, null
 *   for all projects) and `jour` (today)
 * @returns {HTMLElement}
 */
export function rendreTableau(ctx) {
  return el(
    "div",
    { class: "tableau" },
    entete(ctx),
    tuiles(ctx.indicateurs),
    el("div", { class: "tableau-sections" }, sectionCharge(ctx), sectionAvancement(ctx), sectionRetards(ctx), sectionEvolution(ctx)),
  );
}
