// The planning grid: the Team, Person and Project views in the day and week
// scales, rebuilt whole from the render context at every display. It attaches
// no handler: each cell carries its drop target (`data-cible`, `data-ligne`,
// `data-date`, `data-debut`) for the drag gestures, and the clickable row
// heads a `data-action` for the controller.
//
// The grid is one CSS grid; its column template is a custom property. In the
// day scale a row takes two grid rows, the band of "in the week" tasks above
// its seven day cells, the row head (and the to-plan cell) spanning both; the
// stylesheet's spans let the grid place every cell in document order.
//
// A large team's grid has thousands of cells and post-its, which the browser
// would style and lay out at every display: the context may name the rows in
// view, and the others get a placeholder of their estimated height, whose
// cells the controller draws when they come into view.
import { t } from "../i18n/i18n.js";
import { ajouterJours, debutSemaine, indisponibilite, jourSemaine, reglagesEffectifs } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { colonnesDe, indisponibiliteEquipe } from "./disposition.js";
import { avatar, jauge, morceau, postit, total } from "./postit.js";
import { rendreTableau } from "./tableau.js";
import { rendreKanban } from "./kanban.js";
import { accueilMontre, rendreAccueil } from "./accueil.js";
import { champRapide } from "./saisierapide.js";
import { heuresTexte, intervalle, jourTexte, joursTravaillesTexte, moisCourt, nombreTexte, numeroSemaine } from "./textes.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Personne} Personne
 * @typedef {import("../noyau/types.js").Projet} Projet
 * @typedef {import("../noyau/types.js").ChampProjet} ChampProjet
 */

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("./disposition.js").Suite} Suite
 * @typedef {import("./disposition.js").IndexCalcule} IndexCalcule
 * @typedef {import("./postit.js").OptionsPostit} OptionsPostit
 * @typedef {object} Periode what every row of one display shares
 * @property {"jour" | "semaine"} echelle
 * @property {string[]} colonnes days, or week starts
 * @property {string} debut first displayed day
 * @property {string} fin last displayed day
 * @property {Set<string>} evidence keys of the highlighted cells (`cleCase`)
 * @property {Set<string>} etroites the team's rest days, whose columns are narrow (day scale)
 */

// A time column's track: its least width on screen, and its share of the
// width left. The minimums are small enough for a whole week beside the panel
// on a laptop screen, and what a cell holds never widens it (a post-it's title
// wraps, then ends in an ellipsis). On paper the whole period fits the sheet's
// width, so the print keeps only the shares (`--modele-impression`).
const PISTE_REPOS = { minimum: "2.25rem", part: "0.45fr" };
const PISTE_JOUR = { minimum: "5rem", part: "1fr" };
const PISTE_SEMAINE = { minimum: "9rem", part: "1fr" };
const TYPES_RETARD = new Set(["ECHEANCE_DEPASSEE", "APRES_ECHEANCE"]);

/**
 * @param {string} cible "jour", "bande", "semaine" or "afaire"
 * @param {string} ligne row key
 * @param {string} [date] day or week start
 * @returns {string} the key of one cell, for the highlighted set
 */
const cleCase = (cible, ligne, date = "") => `${cible}|${ligne}|${date}`;

/**
 * @param {Contexte} ctx
 * @param {string} debut a week start
 * @returns {boolean} today lies within the week
 */
const semaineCourante = (ctx, debut) => ctx.jour >= debut && ctx.jour <= ajouterJours(debut, 6);

/**
 * The cells that the highlighted alert points at: for a task, where it was
 * placed (its to-plan cell when it has no placement), on its own row only;
 * for an overload, the person's day, band or week.
 * @param {Contexte} ctx
 * @param {"jour" | "semaine"} echelle
 * @returns {Set<string>}
 */
function casesEnEvidence(ctx, echelle) {
  /** @type {Set<string>} */
  const cles = new Set();
  const ev = ctx.evidence;
  if (ev === null) return cles;
  const premier = ctx.planning.reglages.premier_jour_semaine;
  if (ev.tache !== undefined) {
    const tache = ctx.taches.get(ev.tache);
    if (tache === undefined) return cles;
    if (tache.placement === null) return cles.add(cleCase("afaire", tache.projet));
    // A placed task has a person.
    const ligne = ctx.affichage.vue === "projet" ? tache.projet : /** @type {string} */ (tache.personne);
    const p = tache.placement;
    if (echelle === "semaine") cles.add(cleCase("semaine", ligne, p.type === "jour" ? debutSemaine(p.date, premier) : p.debut));
    else if (p.type === "jour") cles.add(cleCase("jour", ligne, p.date));
    else cles.add(cleCase("bande", ligne, p.debut));
    return cles;
  }
  if (ev.personne === undefined) return cles;
  if (ev.date !== undefined) {
    cles.add(echelle === "jour" ? cleCase("jour", ev.personne, ev.date) : cleCase("semaine", ev.personne, debutSemaine(ev.date, premier)));
  } else if (ev.debut !== undefined) {
    cles.add(cleCase(echelle === "jour" ? "bande" : "semaine", ev.personne, ev.debut));
  }
  return cles;
}

/**
 * The post-its and continuations of a cell, in the index's order.
 * @param {Contexte} ctx
 * @param {string} classe "case-postits" or "bande-postits"
 * @param {readonly Tache[]} taches
 * @param {readonly Suite[]} suites
 * @param {OptionsPostit} options
 * @returns {HTMLElement}
 */
function contenu(ctx, classe, taches, suites, options) {
  return el(
    "div",
    { class: classe },
    taches.map((tache) => postit(ctx, tache, options)),
    suites.map((suite) => morceau(ctx, suite)),
  );
}

/**
 * @param {Contexte} ctx
 * @returns {IndexCalcule | null} the calculated index, when the calculated mode is shown
 */
const indexCalcule = (ctx) => (ctx.calcul === null ? null : /** @type {IndexCalcule} */ (ctx.index));

/**
 * @param {string} texte
 * @returns {HTMLElement}
 */
const etiquetteIndispo = (texte) => el("span", { class: "etiquette-indispo", texte });

// ---------------------------------------------------------------------------
// Header row

/**
 * @param {Contexte} ctx
 * @param {string} vue
 * @param {Periode} periode
 * @returns {import("./dom.js").ListeEnfants}
 */
function ligneEntete(ctx, vue, periode) {
  const coin = { projet: "grille.coinProjets", personne: "grille.coinPersonne" }[vue] ?? "grille.coinEquipe";
  return [
    el("div", { class: "entete entete-coin", texte: t(coin) }),
    vue === "projet" && el("div", { class: "entete entete-afaire", texte: t("grille.aPlanifier") }),
    ...periode.colonnes.map((d) => {
      if (periode.echelle === "semaine") {
        return el(
          "div",
          { class: classes("entete", semaineCourante(ctx, d) && "aujourdhui") },
          el("div", { class: "entete-titre", texte: t("grille.semaine", { n: numeroSemaine(d) }) }),
          el("div", { class: "entete-detail", texte: intervalle(d, ajouterJours(d, 6)) }),
        );
      }
      const indispo = indisponibiliteEquipe(ctx.planning, d);
      const detail = d === ctx.jour ? t("grille.aujourdhui") : indispo?.type === "ferie" ? indispo.nom : moisCourt(d);
      return el(
        "div",
        { class: classes("entete", d === ctx.jour && "aujourdhui", indispo !== null && "repos") },
        el("div", { class: "entete-titre", texte: jourTexte(d) }),
        el("div", { class: "entete-detail", texte: detail }),
      );
    }),
  ];
}

// ---------------------------------------------------------------------------
// Person rows

/**
 * The name and the information line of a row head.
 * @param {string} nom
 * @param {...import("./dom.js").Enfant} lignes
 * @returns {HTMLElement}
 */
const texteTete = (nom, ...lignes) => el("div", { class: "ligne-texte" }, el("div", { class: "ligne-nom", texte: nom }), lignes);

/**
 * A row head that opens its card, or closes it when it is open: the whole
 * head is the button, and the row is marked while its card is open.
 * @param {string} action
 * @param {string} id
 * @param {string} titre
 * @param {boolean} choisie its card is open
 * @param {string} classe the head's own classes
 * @param {import("./dom.js").Enfant[]} contenu
 * @param {HTMLElement | false} [vue] the button that shows the row's own view
 * @returns {HTMLElement}
 */
function teteOuvrante(action, id, titre, choisie, classe, contenu, vue = false) {
  return el(
    "div",
    { class: classes(classe, "ouvrante", choisie && "choisie") },
    el("button", { type: "button", class: "tete-bouton", "data-action": action, "data-valeur": id, title: titre, "aria-expanded": String(choisie) }, contenu),
    vue,
  );
}

/**
 * @param {Contexte} ctx
 * @param {any} personne
 * @param {string} vue the view drawn
 * @param {"jour" | "semaine"} echelle
 * @returns {HTMLElement}
 */
function tetePersonne(ctx, personne, vue, echelle) {
  const reglages = reglagesEffectifs(ctx.planning, personne);
  const contenu = [
    avatar(personne),
    texteTete(
      personne.nom,
      el("div", {
        class: "ligne-info",
        texte: t("grille.infoPersonne", { h: heuresTexte(reglages.heures_par_jour), jours: joursTravaillesTexte(reglages.jours_travailles) }),
      }),
    ),
  ];
  const classe = classes("ligne-tete", echelle === "semaine" && "seule");
  const equipe = vue === "equipe";
  if (ctx.lectureSeule === true) {
    // Read-only there is no card: the Team view's head shows the person's view.
    return el(
      "div",
      {
        class: classes(classe, equipe && "cliquable"),
        "data-action": equipe && "voir-personne",
        "data-ligne": equipe && personne.id,
        title: equipe && t("grille.voirVue", { nom: personne.nom }),
        // A button for the keyboard too: Enter or Space clicks it.
        role: equipe && "button",
        tabindex: equipe && "0",
      },
      contenu,
    );
  }
  const voir =
    equipe &&
    el("button", {
      type: "button",
      class: "bouton icone petite voir-vue",
      "data-action": "voir-personne",
      "data-ligne": personne.id,
      title: t("grille.voirVue", { nom: personne.nom }),
      "aria-label": t("grille.voirVue", { nom: personne.nom }),
      texte: "→",
    });
  const choisie = ctx.ecran?.type === "carte-personne" && ctx.ecran.id === personne.id;
  return teteOuvrante("carte-personne", personne.id, t("grille.ouvrirFiche", { nom: personne.nom }), choisie, classe, contenu, voir);
}

/**
 * @param {import("../noyau/calendrier.js").Indisponibilite} indispo the person's unavailability that day (calendar)
 * @param {string} date
 * @returns {string} the label of an unavailable day
 */
function texteIndispo(indispo, date) {
  if (indispo.type === "ferie") return t("grille.ferie", { nom: indispo.nom });
  if (indispo.type === "repos") return t(jourSemaine(date) >= 6 ? "grille.weekend" : "grille.nonTravaille");
  if (indispo.demi_journee === "matin") return t("grille.absentMatin");
  if (indispo.demi_journee === "apres_midi") return t("grille.absentApresMidi");
  return "Absent";
}

/**
 * @param {Contexte} ctx
 * @param {Personne} personne
 * @param {string} date
 * @param {Periode} periode
 * @returns {HTMLElement}
 */
function caseJourPersonne(ctx, personne, date, periode) {
  const indispo = indisponibilite(ctx.planning, personne, date);
  const calcule = indexCalcule(ctx);
  return el(
    "div",
    {
      class: classes(
        "case",
        indispo !== null && (indispo.partielle ? "demi" : "indispo"),
        date === ctx.jour && "aujourdhui",
        periode.etroites.has(date) && "etroite",
        periode.evidence.has(cleCase("jour", personne.id, date)) && "evidence",
      ),
      "data-cible": "jour",
      "data-ligne": personne.id,
      "data-date": date,
    },
    indispo !== null && etiquetteIndispo(texteIndispo(indispo, date)),
    contenu(ctx, "case-postits", ctx.index.jour(personne.id, date), calcule?.suites(personne.id, date) ?? [], {}),
    champRapide(ctx, { cible: "jour", ligne: personne.id, date }),
    jauge(ctx.charge.jour(personne.id, date)),
  );
}

/**
 * The labels of a person's week: absence days (a half day counts one half)
 * and the person's holidays; rest days are not labelled.
 * @param {Contexte} ctx
 * @param {Personne} personne
 * @param {string} debut
 * @returns {HTMLElement[]}
 */
function etiquettesSemaine(ctx, personne, debut) {
  let absences = 0;
  /** @type {string[]} */
  const feries = [];
  for (let i = 0; i < 7; i++) {
    const date = ajouterJours(debut, i);
    const indispo = indisponibilite(ctx.planning, personne, date);
    if (indispo?.type === "absence") absences += indispo.partielle ? 0.5 : 1;
    else if (indispo?.type === "ferie") feries.push(jourTexte(date));
  }
  /** @type {HTMLElement[]} */
  const etiquettes = [];
  if (absences > 0) etiquettes.push(etiquetteIndispo(t("grille.absentJours", { n: nombreTexte(absences) })));
  if (feries.length > 0) etiquettes.push(etiquetteIndispo(t("grille.ferie", { nom: feries.join(", ") })));
  return etiquettes;
}

/**
 * @param {Contexte} ctx
 * @param {Personne} personne
 * @param {Periode} periode
 * @returns {HTMLElement[]} the cells of a person's row
 */
function casesPersonne(ctx, personne, periode) {
  const id = personne.id;
  const calcule = indexCalcule(ctx);
  if (periode.echelle === "semaine") {
    return [
      ...periode.colonnes.map((debut) =>
        el(
          "div",
          {
            class: classes("case", semaineCourante(ctx, debut) && "aujourdhui", periode.evidence.has(cleCase("semaine", id, debut)) && "evidence"),
            "data-cible": "semaine",
            "data-ligne": id,
            "data-debut": debut,
          },
          etiquettesSemaine(ctx, personne, debut),
          contenu(ctx, "case-postits", ctx.index.semaine(id, debut), calcule?.suitesSemaine(id, debut) ?? [], { jour: true }),
          champRapide(ctx, { cible: "semaine", ligne: id, debut }),
          jauge(ctx.charge.semaine(id, debut)),
        ),
      ),
    ];
  }
  const debut = periode.debut;
  return [
    el(
      "div",
      {
        class: classes("bande", periode.evidence.has(cleCase("bande", id, debut)) && "evidence"),
        "data-cible": "bande",
        "data-ligne": id,
        "data-debut": debut,
      },
      el("span", { class: "bande-titre", texte: t("grille.dansSemaine") }),
      contenu(ctx, "bande-postits", ctx.index.bande(id, debut), [], { compact: true }),
      champRapide(ctx, { cible: "bande", ligne: id, debut }),
      jauge(ctx.charge.semaine(id, debut), t("barre.semaine")),
    ),
    ...periode.colonnes.map((date) => caseJourPersonne(ctx, personne, date, periode)),
  ];
}

// ---------------------------------------------------------------------------
// Project rows

/**
 * Per project, the tasks whose entered placement starts within the period,
 * whatever the display filter or mode: their number and hours.
 * @param {Planning} planning
 * @param {Periode} periode
 * @returns {Map<string, { n: number, heures: number }>}
 */
function tachesSurPeriode(planning, periode) {
  /** @type {Map<string, { n: number, heures: number }>} */
  const parProjet = new Map();
  for (const tache of planning.taches) {
    if (tache.placement === null) continue;
    const d = tache.placement.type === "jour" ? tache.placement.date : tache.placement.debut;
    if (d < periode.debut || d > periode.fin) continue;
    const somme = parProjet.get(tache.projet);
    if (somme === undefined) parProjet.set(tache.projet, { n: 1, heures: tache.duree_h ?? 0 });
    else {
      somme.n++;
      somme.heures += tache.duree_h ?? 0;
    }
  }
  return parProjet;
}

/**
 * Hours of a project cell: the durations of its tasks, or in the calculated
 * mode the hours laid within the cell's days by its tasks and continuations
 * (a task whose post-it stands on an earlier day counts too).
 * @param {Contexte} ctx
 * @param {readonly Tache[]} taches
 * @param {readonly Suite[]} suites
 * @param {string} de first day of the cell
 * @param {string} a last day of the cell
 * @returns {number}
 */
function heuresCase(ctx, taches, suites, de, a) {
  let somme = 0;
  if (ctx.calcul === null) {
    for (const tache of taches) somme += tache.duree_h ?? 0;
    return somme;
  }
  const vues = new Set([...taches, ...suites.map((s) => s.t)]);
  for (const tache of vues) {
    for (const part of ctx.calcul.taches.get(tache.id)?.parts ?? []) {
      if (part.date >= de && part.date <= a) somme += part.heures;
    }
  }
  return somme;
}

/**
 * @param {Planning} planning
 * @returns {import("../noyau/types.js").ChampProjet | undefined} the project field shown at the head of the rows
 */
const champEnTete = (planning) => planning.champs_projet.find((c) => c.entete && c.visible);

/**
 * @param {Contexte} ctx
 * @param {Projet} projet
 * @param {ChampProjet | undefined} champ the field shown at the head of the rows, if any
 * @param {{ n: number, heures: number }} surPeriode
 * @param {"jour" | "semaine"} echelle
 * @returns {HTMLElement}
 */
function teteProjet(ctx, projet, champ, surPeriode, echelle) {
  const valeur = champ === undefined ? "" : projet.champs[champ.id] ?? "";
  const contenu = [
    el("span", { class: "pastille-projet", texte: projet.code, style: { background: projet.couleur } }),
    texteTete(
      projet.archive ? t("grille.inactif", { nom: projet.nom }) : projet.nom,
      champ !== undefined && valeur !== "" && el("div", { class: "ligne-champ", title: champ.nom, texte: champ.nom + t("ponct.deuxPoints") + valeur }),
      el("div", { class: "ligne-info", texte: t("grille.infoProjet", { n: surPeriode.n, h: heuresTexte(surPeriode.heures) }) }),
    ),
  ];
  const classe = classes("ligne-tete", echelle === "semaine" && "seule", projet.archive && "inactif");
  if (ctx.lectureSeule === true) return el("div", { class: classe }, contenu);
  const choisie = ctx.ecran?.type === "carte-projet" && ctx.ecran.id === projet.id;
  return teteOuvrante("carte-projet", projet.id, t("grille.ouvrirFicheProjet", { nom: projet.nom }), choisie, classe, contenu);
}

/**
 * @param {Contexte} ctx
 * @param {Projet} projet
 * @param {Periode} periode
 * @returns {HTMLElement[]} the to-plan cell and the other cells of a project's row
 */
function casesProjet(ctx, projet, periode) {
  const id = projet.id;
  const calcule = indexCalcule(ctx);
  const qui = { qui: true };
  /** @param {string} debut @returns {[readonly Tache[], readonly Suite[], number]} */
  const semaine = (debut) => {
    const taches = ctx.index.semaine(id, debut);
    const suites = calcule?.suitesSemaine(id, debut) ?? [];
    return [taches, suites, heuresCase(ctx, taches, suites, debut, ajouterJours(debut, 6))];
  };
  const afaire = el(
    "div",
    {
      class: classes("case", "case-afaire", periode.echelle === "semaine" && "seule", periode.evidence.has(cleCase("afaire", id)) && "evidence"),
      "data-cible": "afaire",
      "data-ligne": id,
    },
    contenu(ctx, "case-postits", ctx.index.afaire(id), [], { compact: true, qui: true }),
    champRapide(ctx, { cible: "afaire", ligne: id }),
  );
  if (periode.echelle === "semaine") {
    return [
      afaire,
      ...periode.colonnes.map((debut) => {
        const [taches, suites, heures] = semaine(debut);
        return el(
          "div",
          {
            class: classes("case", semaineCourante(ctx, debut) && "aujourdhui", periode.evidence.has(cleCase("semaine", id, debut)) && "evidence"),
            "data-cible": "semaine",
            "data-ligne": id,
            "data-debut": debut,
          },
          contenu(ctx, "case-postits", taches, suites, { jour: true, qui: true }),
          total(heures),
        );
      }),
    ];
  }
  const debut = periode.debut;
  return [
    afaire,
    el(
      "div",
      {
        class: classes("bande", periode.evidence.has(cleCase("bande", id, debut)) && "evidence"),
        "data-cible": "bande",
        "data-ligne": id,
        "data-debut": debut,
      },
      el("span", { class: "bande-titre", texte: t("grille.dansSemaine") }),
      contenu(ctx, "bande-postits", ctx.index.bande(id, debut), [], { compact: true, qui: true }),
      total(semaine(debut)[2], t("barre.semaine")),
    ),
    ...periode.colonnes.map((date) => {
      const indispo = indisponibiliteEquipe(ctx.planning, date);
      const taches = ctx.index.jour(id, date);
      const suites = calcule?.suites(id, date) ?? [];
      return el(
        "div",
        {
          class: classes(
            "case",
            indispo !== null && "indispo",
            date === ctx.jour && "aujourdhui",
            periode.etroites.has(date) && "etroite",
            periode.evidence.has(cleCase("jour", id, date)) && "evidence",
          ),
          "data-cible": "jour",
          "data-ligne": id,
          "data-date": date,
        },
        indispo?.type === "ferie" && etiquetteIndispo(t("grille.ferie", { nom: indispo.nom })),
        contenu(ctx, "case-postits", taches, suites, qui),
        total(heuresCase(ctx, taches, suites, date, date)),
      );
    }),
  ];
}

// ---------------------------------------------------------------------------
// The grid

/**
 * The message of a grid without rows. An editable planning without a member
 * or an active project has the welcome instead; here rows are missing because
 * the project filter hides them all, or the planning is read-only.
 * @param {Contexte} ctx
 * @param {string} vue
 * @returns {string}
 */
function messageVide(ctx, vue) {
  if (vue !== "projet") return t("grille.aucunePersonne");
  return t(ctx.planning.projets.some((j) => !j.archive) ? "grille.aucunProjetSel" : "grille.aucunProjet");
}

/**
 * @typedef {object} Ligne one row of the grid
 * @property {string} cle the person or project
 * @property {() => HTMLElement} tete
 * @property {() => HTMLElement[]} cases
 *
 * @typedef {object} Disposition what the grid and its rows drawn later share
 * @property {string} vue
 * @property {Periode} periode
 * @property {Ligne[]} lignes in display order
 */

// Heights of the placeholder of a row whose cells are not drawn, in rem so
// that presentation mode's larger font scales them too: near enough to the
// drawn row's for the scroll height to hold.
const HAUT_CASE = 5.2;
const HAUT_POSTIT = 4.6;
const HAUT_PIED_CASE = 1.6;
const HAUT_BANDE = 2.4;
const HAUT_LIGNE_BANDE = 2.6;
const COMPACTS_PAR_LIGNE = 6;

/**
 * The estimated height of a row from the number of post-its of its fullest
 * cell (and of its band, in the day scale).
 * @param {Contexte} ctx
 * @param {string} id row key
 * @param {Periode} periode
 * @returns {number} rem
 */
function hauteurEstimee(ctx, id, periode) {
  const calcule = indexCalcule(ctx);
  const semaine = periode.echelle === "semaine";
  let plein = ctx.affichage.vue === "projet" ? ctx.index.afaire(id).length : 0;
  for (const d of periode.colonnes) {
    const n = semaine
      ? ctx.index.semaine(id, d).length + (calcule?.suitesSemaine(id, d).length ?? 0)
      : ctx.index.jour(id, d).length + (calcule?.suites(id, d).length ?? 0);
    plein = Math.max(plein, n);
  }
  const cases = Math.max(HAUT_CASE, HAUT_PIED_CASE + plein * HAUT_POSTIT);
  if (semaine) return cases;
  const bande = ctx.index.bande(id, periode.debut).length;
  return cases + Math.max(HAUT_BANDE, Math.ceil(bande / COMPACTS_PAR_LIGNE) * HAUT_LIGNE_BANDE);
}

/**
 * The period and rows of the Team, Person or Project grid.
 * @param {Contexte} ctx
 * @returns {Disposition}
 */
function disposer(ctx) {
  const { vue: demandee, debut } = ctx.affichage;
  const vue = demandee === "projet" || demandee === "personne" ? demandee : "equipe";
  const echelle = ctx.affichage.echelle === "jour" ? "jour" : "semaine";
  const colonnes = colonnesDe(echelle, debut);
  const fin = ajouterJours(colonnes[colonnes.length - 1], echelle === "jour" ? 0 : 6);
  const etroites = new Set(echelle === "jour" ? colonnes.filter((d) => indisponibiliteEquipe(ctx.planning, d)?.type === "repos") : []);
  /** @type {Periode} */
  const periode = { echelle, colonnes, debut, fin, evidence: casesEnEvidence(ctx, echelle), etroites };
  /** @type {Ligne[]} */
  const lignes = [];
  if (vue === "projet") {
    const surPeriode = tachesSurPeriode(ctx.planning, periode);
    const filtre = ctx.affichage.projets;
    const champ = champEnTete(ctx.planning);
    for (const projet of ctx.planning.projets) {
      const compte = surPeriode.get(projet.id) ?? { n: 0, heures: 0 };
      if ((filtre !== null && !filtre.has(projet.id)) || (projet.archive && compte.n === 0)) continue;
      lignes.push({
        cle: projet.id,
        tete: () => teteProjet(ctx, projet, champ, compte, echelle),
        cases: () => casesProjet(ctx, projet, periode),
      });
    }
  } else {
    const personnes =
      vue === "personne"
        ? [ctx.personnes.get(ctx.affichage.personneVue ?? "")].filter((p) => p !== undefined)
        : ctx.planning.personnes.filter((p) => !p.archivee);
    for (const personne of personnes) {
      lignes.push({
        cle: personne.id,
        tete: () => tetePersonne(ctx, personne, vue, echelle),
        cases: () => casesPersonne(ctx, personne, periode),
      });
    }
  }
  return { vue, periode, lignes };
}

/**
 * The rows always drawn whatever the visible rows: those of the selected
 * task and of the highlighted alert, which the controller scrolls into view.
 * @param {Contexte} ctx
 * @returns {Set<string>} row keys
 */
function lignesRetenues(ctx) {
  const projet = ctx.affichage.vue === "projet";
  /** @type {Set<string>} */
  const cles = new Set();
  for (const id of [ctx.selection, ctx.evidence?.tache]) {
    const tache = id === null || id === undefined ? undefined : ctx.taches.get(id);
    const cle = projet ? tache?.projet : tache?.personne;
    if (cle !== undefined && cle !== null) cles.add(cle);
  }
  if (ctx.evidence?.personne !== undefined) cles.add(ctx.evidence.personne);
  return cles;
}

/**
 * The board's content: the dashboard when it is shown, the Kanban view,
 * the welcome of a planning not set up yet, else the grid of the Team,
 * Person or Project view. Every row has its head;
 * the rows outside the context's visible rows have, instead of their cells,
 * a placeholder of their estimated height (`data-rang` for `rendreLignes`).
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function rendreGrille(ctx) {
  // The dashboard's figures are in the context whenever it is shown.
  if (ctx.affichage.tableau) return rendreTableau({ ...ctx, indicateurs: /** @type {import("../noyau/indicateurs.js").Indicateurs} */ (ctx.indicateurs) });
  if (ctx.affichage.vue === "kanban") return rendreKanban(ctx);
  if (accueilMontre(ctx)) return rendreAccueil(ctx);
  const { vue, periode, lignes } = disposer(ctx);
  const { echelle, colonnes, etroites } = periode;
  const visibles = ctx.lignesVisibles;
  const retenues = visibles === undefined ? new Set() : lignesRetenues(ctx);
  /** @type {HTMLElement[]} */
  const dessin = [];
  lignes.forEach((ligne, rang) => {
    dessin.push(ligne.tete());
    if (visibles === undefined || (rang >= visibles.de && rang < visibles.a) || retenues.has(ligne.cle)) {
      dessin.push(...ligne.cases());
    } else {
      dessin.push(
        el("div", {
          class: classes("ligne-attente", echelle === "semaine" && "seule"),
          "data-rang": String(rang),
          style: { height: `${hauteurEstimee(ctx, ligne.cle, periode)}rem` },
        }),
      );
    }
  });
  if (dessin.length === 0) dessin.push(el("div", { class: "aide vide-grille", texte: messageVide(ctx, vue) }));

  const pistes =
    echelle === "jour"
      ? colonnes.map((d) => (etroites.has(d) ? PISTE_REPOS : PISTE_JOUR))
      : colonnes.map(() => PISTE_SEMAINE);
  const tetes = vue === "projet" ? ["var(--col-tete)", "var(--col-afaire)"] : ["var(--col-tete)"];
  const modele = (/** @type {(p: { minimum: string, part: string }) => string} */ piste) => [...tetes, ...pistes.map(piste)].join(" ");
  return el(
    "div",
    {
      class: classes("grille", echelle, `vue-${vue}`),
      style: {
        "--modele": modele((p) => `minmax(${p.minimum}, ${p.part})`),
        "--modele-impression": modele((p) => `minmax(0, ${p.part})`),
      },
    },
    ligneEntete(ctx, vue, periode),
    dessin,
  );
}

/**
 * The cells of some rows of the grid that `rendreGrille` drew from the same
 * context, to put in place of their placeholders.
 * @param {Contexte} ctx
 * @param {readonly number[]} rangs
 * @returns {Map<number, HTMLElement[]>} the cells by rank, for the ranks that are rows
 */
export function rendreLignes(ctx, rangs) {
  const { lignes } = disposer(ctx);
  /** @type {Map<number, HTMLElement[]>} */
  const cases = new Map();
  for (const rang of rangs) {
    const ligne = lignes[rang];
    if (ligne !== undefined) cases.set(rang, ligne.cases());
  }
  return cases;
}

// ---------------------------------------------------------------------------
// Person view summary

/**
 * @param {string} valeur
 * @param {string} nom
 * @param {boolean} [danger]
 * @returns {HTMLElement}
 */
const tuile = (valeur, nom, danger = false) =>
  el("div", { class: classes("tuile", danger && "danger") }, el("span", { class: "tuile-valeur", texte: valeur }), el("span", { class: "tuile-nom", texte: nom }));

/**
 * The summary above the Person view: this week's load, open and late tasks,
 * the next deadline and the absences to come, over the whole planning
 * whatever the project filter.
 * @param {Contexte} ctx
 * @param {Personne} personne
 * @returns {HTMLElement}
 */
export function rendreResume(ctx, personne) {
  const semaine = ctx.charge.semaine(personne.id, debutSemaine(ctx.jour, ctx.planning.reglages.premier_jour_semaine));
  const ouvertes = ctx.planning.taches.filter((x) => x.personne === personne.id && x.statut !== "fait");
  const enRetard = ouvertes.filter((x) => ctx.alertesDe(x.id).some((a) => TYPES_RETARD.has(a.code))).length;
  /** @type {{ titre: string, echeance: string } | null} */
  let prochaine = null;
  for (const { titre, echeance } of ouvertes) {
    if (echeance !== null && echeance >= ctx.jour && (prochaine === null || echeance < prochaine.echeance)) prochaine = { titre, echeance };
  }
  const absences = personne.absences.filter((a) => a.fin >= ctx.jour).length;
  return el(
    "div",
    { class: "resume" },
    tuile(`${nombreTexte(semaine.heures)} / ${nombreTexte(semaine.capacite)} h`, t("grille.tuile.charge"), semaine.surcharge),
    tuile(String(ouvertes.length), t("grille.tuile.aFaire")),
    tuile(String(enRetard), t("grille.tuile.retard"), enRetard > 0),
    prochaine === null
      ? tuile("—", t("grille.tuile.aucuneEcheance"))
      : tuile(jourTexte(prochaine.echeance), t("grille.tuile.prochaine", { titre: prochaine.titre })),
    tuile(String(absences), t("grille.tuile.absences")),
  );
}
