// The controller's state: the planning being edited with its history, the
// display state, the file state, and the timers and flags that coordinate
// saves, messages and preferences. Every command module is a set of functions
// over this one record; this module holds what they all need: creating it,
// adopting a planning and the message line.
import { Historique } from "../noyau/historique.js";
import { aujourdhui, debutSemaine } from "../noyau/calendrier.js";
import { TRANCHE } from "../rendu/listes.js";

/** How long a message stays on the message line, in ms. */
export const DUREE_MESSAGE = 3500;

/**
 * @typedef {typeof import("../stockage.js")} Pont the native commands, as `stockage` offers them
 *
 * @typedef {object} Fichier
 * @property {string | null} nom the current file as the native host names it; null without a file
 * @property {"vide" | "demo" | "enregistre" | "modifie" | "enregistrement" | "erreur"} statut
 * @property {Date | null} heure the last successful save since the planning was adopted
 * @property {boolean} [lectureSeule] the file is read-only: nothing is written over it (until a write succeeds)
 *
 * @typedef {object} EtatAffichage
 * @property {string} vue
 * @property {boolean} tableau
 * @property {string | null} personneKanban
 * @property {any} importCsv
 * @property {string} echelle
 * @property {string} mode
 * @property {string} debut
 * @property {Set<string> | null} projets
 * @property {string | null} personneVue
 * @property {string} onglet
 * @property {string | null} selection
 * @property {boolean} apropos
 * @property {string | null} licences
 * @property {boolean} raccourcis the shortcuts window is shown
 * @property {boolean} panneauOuvert
 * @property {number | null} largeurPanneau the side panel's width as the user dragged it, px; null for its own
 * @property {import("../rendu/contexte.js").Evidence | null} evidence
 * @property {Record<string, string>} couleurPar
 * @property {string | null} edition
 * @property {string | null} projetOuvert
 * @property {boolean} voirInactifs
 * @property {string | null} personneOuverte
 * @property {boolean} decoupe
 * @property {boolean} feriesOuverts
 * @property {{ liste: import("../stockage.js").Sauvegarde[], choix: any, chargement: boolean } | null} sauvegardes
 * @property {string | null} dernierProjet
 * @property {boolean} voirAnciens
 * @property {boolean} champsProjetOuverts
 * @property {string} recherche
 * @property {{ sorte: string, personne: string | null } | null} exporter
 * @property {string | null} vueAvantPersonne
 * @property {string | null} reunionRef
 * @property {import("./saisierapide.js").SaisieRapide | null} saisieRapide the quick entry of tasks open, if any
 * @property {string} theme the colour scheme chosen in the settings: "systeme", "clair" or "sombre"
 *
 * @typedef {object} Page the elements of the page the controller fills
 * @property {Document} document
 * @property {HTMLElement} nomPlanning
 * @property {HTMLElement} etatFichier
 * @property {HTMLElement} plateau
 * @property {HTMLElement} panneau
 * @property {HTMLElement} message
 *
 * @typedef {object} Controleur
 * @property {any} planning
 * @property {Historique} historique
 * @property {{ reunion: any, planning: any } | null} revue
 * @property {import("../rendu/contexte.js").Contexte | null} ctx
 * @property {{ version: string, textesLicences: any, themeSysteme: string | null, recents: { nom: string, chemin: string }[] }} infos
 *   what the host told: the version, the licence texts once loaded, the desktop's colour scheme (null until known), the desktop's recent plannings
 * @property {Fichier} fichier
 * @property {EtatAffichage} etat
 * @property {Page} page
 * @property {Pont} pont
 * @property {() => Date} maintenant the clock, read only here
 * @property {(evenement: import("../noyau/historique.js").Evenement) => void} surChangement run by the history after each change
 * @property {number} modifications changes, undos and redos so far: tells whether a written text is still the planning
 * @property {{ minuterie: ReturnType<typeof setTimeout> | null, enCours: Promise<void> | null, encore: boolean }} enregistrement
 * @property {{ appliquees: boolean, dernier: string | null, minuterie: ReturnType<typeof setTimeout> | null }} preferences
 * @property {ReturnType<typeof setTimeout> | null} minuterieMessage
 * @property {boolean} fermetureEnCours a close request is being decided
 * @property {{ enCours: boolean, encore: boolean }} reception the taking of the files handed to this window
 * @property {{ cle: string | null, ancre: { element: Element, selecteurs: string[] } | null, lignes: number, observateur: IntersectionObserver | null }} placePanneau
 *   the screen the panel shows, the control last acted on, the lines its long list has drawn and the watch on the rest
 * @property {import("../interactions/glisser.js").PoigneeGlisser | null} gestes the drag gestures, once installed
 * @property {{ ecran: string | null, positions: Map<string, { gauche: number, haut: number }> }} defilements
 *   the screen the board shows, and where each screen was left scrolled
 */

/**
 * The display state at start.
 * @returns {EtatAffichage}
 */
export function etatInitial() {
  return {
    vue: "equipe",
    tableau: false,
    personneKanban: null,
    importCsv: null,
    echelle: "jour",
    mode: "postit",
    debut: "",
    projets: null,
    personneVue: null,
    onglet: "afaire",
    selection: null,
    apropos: false,
    licences: null,
    raccourcis: false,
    panneauOuvert: true,
    largeurPanneau: null,
    evidence: null,
    couleurPar: { equipe: "projet", personne: "projet", projet: "personne", kanban: "projet" },
    edition: null,
    projetOuvert: null,
    voirInactifs: false,
    personneOuverte: null,
    decoupe: false,
    feriesOuverts: false,
    sauvegardes: null,
    dernierProjet: null,
    voirAnciens: false,
    champsProjetOuverts: true,
    recherche: "",
    exporter: null,
    vueAvantPersonne: null,
    reunionRef: null,
    saisieRapide: null,
    theme: "systeme",
  };
}

/**
 * The elements of the page that the controller fills, by identifier.
 * @param {Document} document
 * @returns {Page}
 */
export function elementsDe(document) {
  /** @param {string} id */
  const trouver = (id) => {
    const element = document.getElementById(id);
    if (!element) throw new Error(`élément « ${id} » absent de la page`);
    return element;
  };
  return {
    document,
    nomPlanning: trouver("nom-planning"),
    etatFichier: trouver("etat-fichier"),
    plateau: trouver("plateau"),
    panneau: trouver("panneau"),
    message: trouver("message"),
  };
}

/**
 * A controller over a page, with no planning adopted yet.
 * @param {Document} document
 * @param {Pont} pont
 * @param {() => Date} [maintenant]
 * @returns {Controleur}
 */
export function creerControleur(document, pont, maintenant = () => new Date()) {
  return {
    planning: null,
    historique: /** @type {any} */ (null),
    revue: null,
    ctx: null,
    infos: { version: "…", textesLicences: null, themeSysteme: null, recents: [] },
    fichier: { nom: null, statut: "vide", heure: null },
    etat: etatInitial(),
    page: elementsDe(document),
    pont,
    maintenant,
    surChangement: () => {},
    modifications: 0,
    enregistrement: { minuterie: null, enCours: null, encore: false },
    preferences: { appliquees: false, dernier: null, minuterie: null },
    minuterieMessage: null,
    fermetureEnCours: false,
    reception: { enCours: false, encore: false },
    placePanneau: { cle: null, ancre: null, lignes: TRANCHE, observateur: null },
    gestes: null,
    defilements: { ecran: null, positions: new Map() },
  };
}

/**
 * Today's date as the planning core expects it, from the controller's clock.
 * @param {Controleur} c
 * @returns {string}
 */
export function jourDe(c) {
  return aujourdhui(c.maintenant());
}

/**
 * The planning shown: the reviewed meeting's planning during a review.
 * @param {Controleur} c
 * @returns {any}
 */
export function affiche(c) {
  return c.revue?.planning ?? c.planning;
}

/**
 * Puts a validated planning in place with a new history (undo does not cross
 * plannings) and resets what belongs to the previous planning. Does not
 * render; the caller sets the file state right after.
 * @param {Controleur} c
 * @param {any} p
 */
export function adopter(c, p) {
  // A save scheduled for the previous planning must not write this one to
  // the file the previous planning had.
  if (c.enregistrement.minuterie !== null) clearTimeout(c.enregistrement.minuterie);
  c.enregistrement.minuterie = null;
  c.enregistrement.encore = false;
  c.planning = p;
  c.revue = null;
  c.etat.reunionRef = null;
  c.historique = new Historique(p, {
    surChangement: (evenement) => {
      c.modifications += 1;
      c.surChangement(evenement);
    },
  });
  c.etat.debut = debutSemaine(jourDe(c), p.reglages.premier_jour_semaine);
  c.etat.personneVue = premierePersonne(p);
  c.etat.projets = null;
  c.etat.selection = null;
  c.etat.evidence = null;
  // A quick entry belongs to the planning it was opened in.
  c.etat.saisieRapide = null;
  // Another planning opens at the top of every view.
  c.defilements = { ecran: null, positions: new Map() };
}

/**
 * The first person of the list who is not a former member, or null.
 * @param {any} p
 * @returns {string | null}
 */
export function premierePersonne(p) {
  return p.personnes.find((/** @type {any} */ personne) => !personne.archivee)?.id ?? null;
}

/**
 * Shows a text on the message line; the last message wins and is cleared
 * 3.5 s after it was shown.
 * @param {Controleur} c
 * @param {string} texte
 */
export function message(c, texte) {
  const ligne = c.page.message;
  ligne.textContent = texte;
  ligne.classList.add("visible");
  if (c.minuterieMessage !== null) clearTimeout(c.minuterieMessage);
  c.minuterieMessage = setTimeout(() => {
    c.minuterieMessage = null;
    ligne.classList.remove("visible");
  }, DUREE_MESSAGE);
}
