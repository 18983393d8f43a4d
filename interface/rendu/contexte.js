// The render context: everything one display of the planning reads, computed
// once from the planning, the display settings and today's date. The grid,
// the post-its, the Kanban view, the dashboard, the side panel and the top
// bar only read it, so the costly work (calculated mode, alerts, cell index,
// search, changes) is done here once per display and never inside a view.
// The context is built anew at every display and never updated in place; what
// it holds that depends only on the planning's state, today and the filter is
// taken from the display's cache when those are unchanged.
import { collation, langue } from "../i18n/i18n.js";
import { calculer } from "../noyau/calcul.js";
import { operationsDeCharge } from "../noyau/charge.js";
import { toutesLesAlertes, texteAlerte } from "../noyau/alertes.js";
import { indicateurs } from "../noyau/indicateurs.js";
import { changementsDepuis, reperes, CLES_CATEGORIES } from "../noyau/reunions.js";
import { rechercher } from "../noyau/recherche.js";
import { ajouterJours } from "../noyau/calendrier.js";
import { indexer, indexerCalcule, joursAffiches, listesAFaire } from "./disposition.js";
import { creerCache, enCache } from "./cache.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Projet} Projet
 * @typedef {import("../noyau/types.js").Personne} Personne
 */

/** Alert codes, the most urgent first: the order of the panel's alert list. */
export const ORDRE_ALERTES = /** @type {readonly string[]} */ (
  Object.freeze([
    "ECHEANCE_DEPASSEE",
    "APRES_ECHEANCE",
    "FIN_APRES_ECHEANCE",
    "HORS_HORIZON",
    "BLOQUEE",
    "DEPENDANCE",
    "INDISPONIBLE",
    "SURCHARGE_JOUR",
    "SURCHARGE_SEMAINE",
    "NON_AFFECTEE_PROCHE",
  ])
);

const RANG_ALERTE = new Map(ORDRE_ALERTES.map((code, i) => [code, i]));

/**
 * @typedef {import("../noyau/alertes.js").Alerte} Alerte
 * @typedef {import("../noyau/calcul.js").Calcul} Calcul
 * @typedef {import("../noyau/charge.js").OperationsDeCharge} OperationsDeCharge
 * @typedef {import("../noyau/indicateurs.js").Indicateurs} Indicateurs
 * @typedef {import("../noyau/reunions.js").Reunion} Reunion
 * @typedef {import("../noyau/reunions.js").Changements} Changements
 * @typedef {import("./disposition.js").IndexCases} IndexCases
 * @typedef {import("./disposition.js").IndexCalcule} IndexCalcule
 * @typedef {import("./disposition.js").Filtre} Filtre
 */

/**
 * The alert the user clicked, shown on the grid.
 * @typedef {object} Evidence
 * @property {string} cle
 * @property {string} titre
 * @property {string} texte
 * @property {string} [tache]
 * @property {string} [personne]
 * @property {string} [date]
 * @property {string} [debut]
 */

/**
 * The display settings of one display.
 * @typedef {object} Affichage
 * @property {string} vue "equipe", "projet", "personne" or "kanban"
 * @property {string} echelle "jour" or "semaine"
 * @property {string} debut first displayed day, a week start
 * @property {string | null} [personneVue] person shown by the Person view
 * @property {Set<string> | null} [projets] project filter; null shows every project
 * @property {string} [couleurPar] "projet" or "personne"
 * @property {string | null} [selection] task whose sheet is open
 * @property {Evidence | null} [evidence]
 * @property {boolean} [masquerFaites] hide completed tasks
 * @property {string} [recherche] search text; blank is no search
 * @property {Reunion | null} [reunion] reference meeting of the changes
 * @property {boolean} [reperes] put change markers on the post-its
 * @property {boolean} [tableau] the dashboard is shown instead of the grid
 * @property {string | null} [personneKanban] Kanban person filter
 * @property {string} [mode] "postit" or "calcule"
 */

/**
 * @typedef {{ cle: string, titre: string, texte: string, alerte: Alerte }} EntreeAlerte
 * @typedef {{ texte: string, trouvees: Set<string>, resultats: Tache[] }} Recherche
 * @typedef {{
 *   vue: string, echelle: string, debut: string, personneVue: string | null,
 *   projets: Set<string> | null, personneKanban: string | null, tableau: boolean,
 * }} AffichageCopie
 */

/**
 * What `construireContexte` computes, shared by the application and the
 * exported page.
 * @typedef {object} ContexteRendu
 * @property {Planning} planning the planning displayed, never changed by a view
 * @property {string} jour today
 * @property {IndexCases | IndexCalcule} index the calculated index when `calcul` is set
 * @property {Map<string, Tache>} taches every task by identifier, whatever the filter
 * @property {Map<string, Projet>} projets
 * @property {Map<string, Personne>} personnes
 * @property {Filtre} visible the display filter
 * @property {Calcul | null} calcul
 * @property {OperationsDeCharge} charge day and week loads of a person
 * @property {"postit" | "calcule"} mode
 * @property {(Changements & { reunion: Reunion }) | null} changements since the reference meeting, filtered
 * @property {Indicateurs | null} indicateurs when the dashboard is shown
 * @property {Map<string, string[]> | null} reperes change words per task
 * @property {AffichageCopie} affichage
 * @property {(id: string, avecInfo?: boolean) => Alerte[]} alertesDe alerts of one task, whatever the filter
 * @property {(a: Alerte) => string} texteAlerte
 * @property {string | null} selection
 * @property {Evidence | null} evidence
 * @property {string} couleurPar
 * @property {readonly Tache[]} afaire visible tasks without placement, in display order
 * @property {Recherche | null} recherche
 * @property {EntreeAlerte[]} alertes the panel's alert list, most urgent first
 */

/**
 * Fields only the side panel reads (the grid and Kanban view read
 * `lectureSeule` too), added by the application or the export viewer after
 * `construireContexte`; those the viewer does not add are absent there.
 * @typedef {object} ChampsPanneau
 * @property {boolean} [lectureSeule] nothing may be changed
 * @property {string} [onglet] "afaire", "alertes", "changements" or "resultats"
 * @property {boolean} [ongletChangements] the changes tab is offered
 * @property {boolean} [champsProjetOuverts] the project details of the task sheet are unfolded
 * @property {Reunion[]} [reunions] meetings, most recent first
 * @property {boolean} [rappelReunion] the last meeting is more than a week old
 * @property {Reunion | null} [revue] the meeting being reviewed
 * @property {import("./panneau.js").Ecran} [ecran] the screen of the side panel
 * @property {string} [ongletDefaut] the tab shown when the current one cannot be
 * @property {string | null} [edition] key of the value edited in place
 * @property {readonly string[]} [paletteProjets]
 * @property {readonly string[]} [palettePersonnes]
 * @property {boolean} [voirAnciens] show former members in the settings
 * @property {boolean} [voirInactifs] show inactive projects in the settings
 * @property {boolean} [feriesOuverts] the holidays list of the settings is unfolded
 * @property {string[]} [etiquettes] every label, most used first
 * @property {number} [nbTachesCsv] tasks of the filtered projects
 * @property {number} [lignesPanneau] lines a long list of the panel draws at first; all when absent
 * @property {{ de: number, a: number }} [lignesVisibles] grid rows whose cells are drawn, by rank from `de` to `a` excluded (besides the rows of the selected or highlighted task); all when absent
 * @property {{ cible: { cible: string, ligne: string | null, date: string | null, debut: string | null } | null, etape: "projet" | "titre" } | null} [saisieRapide]
 *   the quick entry of tasks open, in a cell or (no target) the list of tasks to schedule, and what it asks for
 * @property {string} [version] application version
 * @property {string} [theme] the colour scheme chosen in the settings
 * @property {{ nom: string | null, statut: string, disponible: boolean, demo: boolean, recents?: { nom: string, chemin: string }[] }} [fichier]
 */

/** @typedef {ContexteRendu & ChampsPanneau} Contexte the one input of every view */

/**
 * The record an identifier of the displayed planning names: a valid planning
 * names only records it holds (a task its project, a change its task).
 * @template T
 * @param {Map<string, T>} table
 * @param {string} id
 * @returns {T}
 */
export function requis(table, id) {
  const trouve = table.get(id);
  if (trouve === undefined) throw new Error(`identifiant inconnu du planning : ${id}`);
  return trouve;
}

/**
 * The key of an alert, the same from one display to the next.
 * @param {Alerte} a
 * @returns {string}
 */
export function cleAlerte(a) {
  return [a.code, a.tache, a.personne, a.date, a.debut, a.dep].map((x) => x ?? "").join("|");
}

/**
 * @template {{ id: string }} T
 * @param {readonly T[]} liste
 * @returns {Map<string, T>}
 */
const parIdentifiant = (liste) => new Map(liste.map((x) => [x.id, x]));

/**
 * @param {Tache} t a placed or unplaced task
 * @returns {string} "0" and its placement's day for a placed task, "1" otherwise
 */
const cleResultat = (t) => (t.placement === null ? "1" : "0" + (t.placement.type === "semaine" ? t.placement.debut : t.placement.date));

/**
 * The panel's alert list: no discreet marker, no alert of a hidden task;
 * by urgency, then by date or week start (none first), else as raised.
 * @param {Alerte[]} toutes
 * @param {Map<string, Tache>} taches
 * @param {Map<string, Personne>} personnes
 * @param {Filtre} visible
 * @param {(a: Alerte) => string} texte
 * @returns {EntreeAlerte[]}
 */
function listeAlertes(toutes, taches, personnes, visible, texte) {
  const gardees = toutes.filter((a) => {
    const tache = a.tache === undefined ? undefined : taches.get(a.tache);
    return a.info !== true && (tache === undefined || visible(tache));
  });
  // The sort keys are read once per alert rather than at each comparison.
  const triees = gardees
    .map((alerte) => ({ alerte, rang: RANG_ALERTE.get(alerte.code) ?? ORDRE_ALERTES.length, moment: alerte.date ?? alerte.debut ?? "" }))
    .sort((a, b) => a.rang - b.rang || (a.moment === b.moment ? 0 : a.moment < b.moment ? -1 : 1));
  // A large planning raises thousands of alerts and a display shows few of
  // them: each key and text is written when first read, then kept.
  return triees.map(({ alerte }) => {
    /** @type {string | null} */
    let cle = null;
    /** @type {string | null} */
    let ecrit = null;
    return {
      get cle() {
        if (cle === null) cle = cleAlerte(alerte);
        return cle;
      },
      titre: alerte.tache !== undefined ? taches.get(alerte.tache)?.titre ?? "" : personnes.get(alerte.personne ?? "")?.nom ?? "",
      get texte() {
        if (ecrit === null) ecrit = texte(alerte);
        return ecrit;
      },
      alerte,
    };
  });
}

/**
 * The changes since the reference meeting, restricted to what the filter
 * shows: a task still there if it is visible, a deleted one if its recorded
 * project passes the project filter; the count is taken again.
 * @param {Planning} planning
 * @param {Reunion} reunion
 * @param {Map<string, Tache>} taches
 * @param {Filtre} visible
 * @param {Set<string> | null} projets
 * @returns {Changements & { reunion: Reunion }}
 */
function changementsFiltres(planning, reunion, taches, visible, projets) {
  const tous = changementsDepuis(planning, reunion);
  /** @type {any} */
  const filtres = { reunion };
  const ids = new Set();
  for (const cle of CLES_CATEGORIES) {
    filtres[cle] = /** @type {any[]} */ (/** @type {any} */ (tous)[cle]).filter((item) => {
      const tache = taches.get(item.id);
      const garde = tache !== undefined ? visible(tache) : projets === null || projets.has(item.projet);
      if (garde) ids.add(item.id);
      return garde;
    });
  }
  filtres.nombre = ids.size;
  return filtres;
}

/**
 * How a display may reuse the work of the one before: the cache, and the
 * version of the planning's state (the planning is changed in place, so its
 * identity alone does not tell a change).
 * @typedef {{ cache: import("./cache.js").Cache, version: unknown }} Reprise
 */

/**
 * The render context of one display.
 * @param {Planning} planning a valid planning, read only
 * @param {Affichage} affichage
 * @param {string} jour today, read again at every display
 * @param {Reprise} [reprise] without it, everything is worked out anew
 * @returns {ContexteRendu}
 */
export function construireContexte(planning, affichage, jour, { cache, version } = { cache: creerCache(), version: null }) {
  const etatPlanning = [planning, version];
  /** @type {<T>(nom: string, cles: readonly unknown[], calculer: () => T) => T} */
  const retenu = (nom, cles, calculer) => enCache(cache, nom, cles, calculer);
  const filtreProjets = affichage.projets ?? null;
  const masquerFaites = affichage.masquerFaites === true;
  /** @type {Filtre} */
  const visible = retenu("visible", [filtreProjets, masquerFaites], () => (t) =>
    (filtreProjets === null || filtreProjets.has(t.projet)) && !(masquerFaites && t.statut === "fait"),
  );
  const { taches, projets, personnes } = retenu("tables", etatPlanning, () => ({
    taches: parIdentifiant(planning.taches),
    projets: parIdentifiant(planning.projets),
    personnes: parIdentifiant(planning.personnes),
  }));
  const tableau = affichage.tableau === true;

  // The Kanban view and the dashboard always show tasks where they were put.
  const calcul =
    affichage.mode === "calcule" && affichage.vue !== "kanban" && !tableau
      ? retenu("calcul", [...etatPlanning, jour], () => calculer(planning, jour))
      : null;

  const { toutes, alertesParTache } = retenu("alertes", [...etatPlanning, jour, calcul], () => {
    const toutes = toutesLesAlertes(planning, jour, { calcul });
    /** @type {Map<string, Alerte[]>} */
    const alertesParTache = new Map();
    for (const a of toutes) {
      if (a.tache === undefined) continue;
      const liste = alertesParTache.get(a.tache);
      if (liste === undefined) alertesParTache.set(a.tache, [a]);
      else liste.push(a);
    }
    return { toutes, alertesParTache };
  });
  /** @param {Alerte} a */
  const texte = (a) => texteAlerte(planning, a);

  // Cells and to-plan lists are ordered by title in the language's collation.
  // The cells are filed for the displayed days only: another period files
  // its own, and takes the to-plan lists as they were.
  const listes = retenu("listes-afaire", [...etatPlanning, visible, langue()], () => listesAFaire(planning, visible));
  const { debut, echelle } = affichage;
  const index = retenu("index", [...etatPlanning, visible, calcul, langue(), debut, echelle], () => {
    const options = { fenetre: { de: debut, a: ajouterJours(debut, joursAffiches(echelle)) }, afaire: listes };
    return calcul === null ? indexer(planning, visible, options) : indexerCalcule(planning, visible, calcul, options);
  });
  const afaire = listes();

  const texteRecherche = affichage.recherche ?? "";
  const trouvees = retenu("trouvees", [...etatPlanning, texteRecherche], () => rechercher(planning, texteRecherche));
  /** @type {Recherche | null} */
  const recherche = retenu("recherche", [trouvees, visible, langue()], () => {
    if (trouvees === null) return null;
    const ordre = collation();
    const resultats = planning.taches
      .filter((t) => trouvees.has(t.id) && visible(t))
      .map((t) => ({ t, cle: cleResultat(t) }))
      .sort((a, b) => (a.cle === b.cle ? ordre.compare(a.t.titre, b.t.titre) : a.cle < b.cle ? -1 : 1))
      .map((r) => r.t);
    return { texte: texteRecherche, trouvees, resultats };
  });

  const reunion = affichage.reunion ?? null;
  const changements = retenu("changements", [...etatPlanning, reunion, visible], () =>
    reunion === null ? null : changementsFiltres(planning, reunion, taches, visible, filtreProjets),
  );

  return {
    planning,
    jour,
    index,
    taches,
    projets,
    personnes,
    visible,
    calcul,
    charge: retenu("charge", [...etatPlanning, calcul], () => operationsDeCharge(planning, calcul)),
    mode: calcul === null ? "postit" : "calcule",
    changements,
    indicateurs: tableau
      ? indicateurs(planning, { jour, debut: affichage.debut, nbJours: joursAffiches(affichage.echelle), visible })
      : null,
    reperes: changements !== null && affichage.reperes === true ? reperes(changements) : null,
    affichage: {
      vue: affichage.vue,
      echelle: affichage.echelle,
      debut: affichage.debut,
      personneVue: affichage.personneVue ?? null,
      projets: filtreProjets,
      personneKanban: affichage.personneKanban ?? null,
      tableau,
    },
    alertesDe: (id, avecInfo = false) => {
      const liste = alertesParTache.get(id) ?? [];
      return avecInfo ? liste : liste.filter((a) => a.info !== true);
    },
    texteAlerte: texte,
    selection: affichage.selection ?? null,
    evidence: affichage.evidence ?? null,
    couleurPar: affichage.couleurPar ?? "projet",
    afaire,
    recherche,
    alertes: retenu("liste-alertes", [toutes, visible, langue()], () => listeAlertes(toutes, taches, personnes, visible, texte)),
  };
}
