// What a display of a planning is made of, in the application and in an
// exported page alike: the planning shown, the display state, the page it is
// drawn on and the rules of that display. The display state is one record:
// every command changes it, the display cycle only reads it. Which screen the
// side panel shows, what takes the board's place, presentation mode and the
// conflicts of a merge are fields of it like the view and the period.
import { aujourdhui } from "../noyau/calendrier.js";
import { coloriagesInitiaux } from "../rendu/vues.js";
import { ONGLETS } from "../rendu/panneau.js";

/** How long a message stays on the message line, in ms. */
export const DUREE_MESSAGE = 3500;

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../noyau/types.js").Reunion} Reunion
 * @typedef {import("../rendu/panneau.js").Ecran} Ecran
 * @typedef {import("../rendu/vues.js").NomVue} NomVue
 * @typedef {import("../rendu/vues.js").Coloriage} Coloriage
 * @typedef {import("../rendu/contexte.js").Contexte} Contexte
 * @typedef {import("../rendu/contexte.js").Evidence} Evidence
 *
 * What takes the board's place: the view itself, the licences window on one
 * of its tabs, the shortcuts window, or the preview of a CSV import.
 * @typedef {{ type: "vue" }
 *   | { type: "licences", onglet: "tessel" | "composants" }
 *   | { type: "raccourcis" }
 *   | { type: "import", nom: string, analyse: import("../noyau/csv.js").AnalyseCsv, choix: import("../noyau/csv.js").ChoixImport }} EcranPlateau
 *
 * A merge waiting for the user: the disk's planning, its text and
 * fingerprint, the conflicts of the last attempt and the choices made.
 * @typedef {{ leur: Planning, texte: string, empreinte: string, conflits: import("../noyau/fusion.js").Conflit[], choix: import("../noyau/fusion.js").Choix }} Conflits
 *
 * Where the base of a conflict copy's merge came from, to tell the user: a
 * text the file held here, a backup, or none.
 * @typedef {{ sorte: "connu", quand: number } | { sorte: "sauvegarde", nom: string } | { sorte: "aucune" }} Origine
 *
 * A sync engine's conflict copy whose merge waits for the user: its file
 * name, its planning, the base merged over and where it came from, the
 * conflicts of the last attempt and the choices made.
 * @typedef {{ copie: string, leur: Planning, base: Planning, origine: Origine, conflits: import("../noyau/fusion.js").Conflit[], choix: import("../noyau/fusion.js").Choix }} ConflitsCopie
 *
 * @typedef {object} EtatAffichage
 * @property {NomVue} vue
 * @property {boolean} tableau the dashboard is shown instead of the planning
 * @property {string | null} personneKanban
 * @property {"jour" | "semaine"} echelle
 * @property {"postit" | "calcule"} mode
 * @property {string} debut first displayed day
 * @property {Set<string> | null} projets the project filter; null shows every project
 * @property {string | null} personneVue
 * @property {string} onglet the panel tab, kept while another screen covers the tabs
 * @property {boolean} panneauOuvert
 * @property {number | null} largeurPanneau the side panel's width as the user dragged it, px; null for its own
 * @property {Ecran} ecran the screen of the side panel
 * @property {EcranPlateau} ecranPlateau what the board shows
 * @property {Conflits | null} conflits a merge waiting for the user's choices: they take the board
 * @property {ConflitsCopie | null} conflitsCopie a conflict copy's merge waiting for the user's choices: they take the board after the file's
 * @property {Evidence | null} evidence
 * @property {Record<NomVue, Coloriage>} couleurPar
 * @property {string | null} edition the key of the value edited in place
 * @property {boolean} voirInactifs
 * @property {boolean} feriesOuverts
 * @property {string | null} dernierProjet
 * @property {boolean} voirAnciens
 * @property {boolean} champsProjetOuverts
 * @property {string} recherche
 * @property {NomVue | null} vueAvantPersonne
 * @property {string | null} reunionRef
 * @property {boolean} presentation
 * @property {boolean} masquerFaites completed tasks are hidden
 * @property {string} theme the colour scheme chosen in the settings: "systeme", "clair" or "sombre"
 * @property {SaisieRapide | null} saisieRapide the quick entry of tasks open, if any
 *
 * A quick entry of tasks open: the cell it is in (null for the list of tasks
 * to schedule), and the name of the project its first task will create, once
 * typed in a planning without one.
 * @typedef {{ cible: { cible: string, ligne: string | null, date: string | null, debut: string | null } | null, projet: string | null }} SaisieRapide
 *
 * @typedef {(c: Afficheur, valeur: string, element: Element) => unknown} Commande
 *   a command named by a control, with its `data-valeur` and the control
 * @typedef {(c: Afficheur, evenement: KeyboardEvent) => unknown} Effet what a key does; false leaves the key its ordinary use
 * @typedef {{ effet: Effet, aides: import("../rendu/raccourcis.js").Aides }} Touche a key's command, and what the shortcuts window says it does
 *
 * What a display may do, as data: the application's and an exported page's
 * displays are the same code reading different rules.
 * @typedef {object} Regles
 * @property {boolean} lectureSeule nothing of the planning can ever change (an exported page)
 * @property {string} ongletDefaut the tab the panel shows when the current one cannot be
 * @property {boolean} changementsSansReunion the changes tab is offered before any meeting
 * @property {boolean} filtreFaites the filter bar offers to hide completed tasks
 * @property {boolean} clicPostit a click on a post-it opens its sheet (where no drag gesture takes the pointer)
 * @property {Readonly<Record<string, Commande>>} actions the commands by `data-action` name
 * @property {(nom: string) => Commande | undefined} choix the choices by `data-choix` name
 * @property {Readonly<Record<string, Touche>>} touchesCtrl Ctrl shortcuts by lower-case letter
 * @property {Readonly<Record<string, Touche>>} touchesSansCtrl keys without Ctrl of this display's own, outside any input
 * @property {Readonly<Record<string, Touche>>} touchesEnMain keys while a post-it is held in hand
 * @property {(c: Afficheur, actif: boolean) => void} pleinEcran the window's full screen, for presentation mode
 * @property {(c: Afficheur, ctx: Contexte, dessin: HTMLElement[]) => HTMLElement[]} plateau what the board
 *   draws instead of the view's drawing, or that drawing
 * @property {(c: Afficheur) => void} apresRendu what follows each display
 *
 * @typedef {object} Page the elements of the page the display fills
 * @property {Document} document
 * @property {HTMLElement} barre
 * @property {HTMLElement} nomPlanning
 * @property {HTMLElement} etatFichier
 * @property {HTMLElement} filtres
 * @property {HTMLInputElement} recherche
 * @property {HTMLElement} bandeau
 * @property {HTMLElement} plateau
 * @property {HTMLElement} panneau
 * @property {HTMLElement | null} message the message line; an exported page has none
 *
 * The bookkeeping of the dispatcher: how deep commands are nested, what the
 * last display read, whether a display is due whatever changed, and what
 * runs once the display is done.
 * @typedef {{ profondeur: number, lu: unknown[] | null, force: boolean, apres: (() => void)[] }} Envoi
 *
 * The screen the board showed at the last display, and where each screen was
 * left scrolled: each view keeps its own place, none opens at another's.
 * @typedef {{ ecran: string | null, positions: Map<string, { gauche: number, haut: number }> }} Defilements
 *
 * @typedef {object} Afficheur
 * @property {Planning} planning the planning edited, or the exported one
 * @property {{ reunion: Reunion, planning: Planning } | null} revue a past meeting shown read-only
 * @property {EtatAffichage} etat
 * @property {Page} page
 * @property {Regles} regles
 * @property {Contexte | null} ctx the render context of the last display
 * @property {() => Date} maintenant the clock, read only here
 * @property {number} modifications changes, undos and redos of the planning so far
 * @property {{ cle: string | null, ancre: { element: Element, selecteurs: string[] } | null, lignes: number, observateur: IntersectionObserver | null }} placePanneau
 *   the screen the panel shows, the control last acted on, the lines its long list has drawn and the watch on the rest
 * @property {import("../rendu/cache.js").Cache} cache what a display worked out that the next may reuse
 * @property {import("../interactions/glisser.js").PoigneeGlisser | null} gestes the drag gestures, where installed
 * @property {Envoi} envoi
 * @property {Defilements} defilements
 * @property {ReturnType<typeof setTimeout> | null} minuterieMessage
 * @property {import("../noyau/historique.js").Historique} [historique]
 * @property {import("./etat.js").Fichier} [fichier]
 * @property {{ version: string, textesLicences: import("../rendu/licences.js").TextesLicences | null, recents?: { nom: string, chemin: string }[] }} [infos]
 */

/**
 * The display state at start; `debut` and `personneVue` are set when a
 * planning is adopted.
 * @returns {EtatAffichage}
 */
export function etatInitial() {
  return {
    vue: "equipe",
    tableau: false,
    personneKanban: null,
    echelle: "jour",
    mode: "postit",
    debut: "",
    projets: null,
    personneVue: null,
    onglet: "afaire",
    panneauOuvert: true,
    largeurPanneau: null,
    ecran: ONGLETS,
    ecranPlateau: { type: "vue" },
    conflits: null,
    conflitsCopie: null,
    evidence: null,
    couleurPar: coloriagesInitiaux(),
    edition: null,
    voirInactifs: false,
    feriesOuverts: false,
    dernierProjet: null,
    voirAnciens: false,
    champsProjetOuverts: true,
    recherche: "",
    vueAvantPersonne: null,
    reunionRef: null,
    presentation: false,
    masquerFaites: false,
    theme: "systeme",
    saisieRapide: null,
  };
}

/**
 * The dispatcher's bookkeeping of a new display.
 * @returns {Envoi}
 */
export const envoiInitial = () => ({ profondeur: 0, lu: null, force: false, apres: [] });

/**
 * No screen shown yet: every view opens at its top.
 * @returns {Defilements}
 */
export const defilementsInitiaux = () => ({ ecran: null, positions: new Map() });

/**
 * Today's date as the planning core expects it, from the display's clock.
 * @param {Afficheur} c
 * @returns {string}
 */
export function jourDe(c) {
  return aujourdhui(c.maintenant());
}

/**
 * The planning shown: the reviewed meeting's planning during a review.
 * @param {Afficheur} c
 * @returns {Planning}
 */
export function affiche(c) {
  return c.revue?.planning ?? c.planning;
}

/**
 * The task whose sheet the panel shows, or null.
 * @param {EtatAffichage} etat
 * @returns {string | null}
 */
export const selectionDe = (etat) => (etat.ecran.type === "fiche" ? etat.ecran.id : null);

/**
 * The first person of the list who is not a former member, or null.
 * @param {Planning} p
 * @returns {string | null}
 */
export function premierePersonne(p) {
  return p.personnes.find((personne) => !personne.archivee)?.id ?? null;
}

/**
 * The person the Person view shows: the chosen one while she is a member,
 * else the first member.
 * @param {Afficheur} c
 * @returns {string | null}
 */
export function personneMontree(c) {
  const id = c.etat.personneVue;
  return c.planning.personnes.some((p) => p.id === id && !p.archivee) ? id : premierePersonne(c.planning);
}

/**
 * Shows a text on the message line; the last message wins and is cleared
 * 3.5 s after it was shown. A page without a message line shows nothing.
 * @param {Afficheur} c
 * @param {string} texte
 */
export function message(c, texte) {
  const ligne = c.page.message;
  if (ligne === null) return;
  ligne.textContent = texte;
  ligne.classList.add("visible");
  if (c.minuterieMessage !== null) clearTimeout(c.minuterieMessage);
  c.minuterieMessage = setTimeout(() => {
    c.minuterieMessage = null;
    ligne.classList.remove("visible");
  }, DUREE_MESSAGE);
}
