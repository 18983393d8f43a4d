// The commands that change what is displayed, never the planning (apart from
// undo and redo, which hand the history back its own steps): views, scales,
// modes and periods from the top bar, filters, panel tabs, going to an alert
// or a task, search, presentation mode and the licences window. Two tables:
// the top bar's buttons, and the `data-action` names of the drawn page.
import { langue, t } from "../i18n/i18n.js";
import { ajouterJours, debutSemaine } from "../noyau/calendrier.js";
import { dansKanban } from "../noyau/indicateurs.js";
import { lireCible } from "../interactions/glisser.js";
import { affiche, jourDe, message } from "./etat.js";
import { rendre } from "./affichage.js";
import { creerTacheKanban } from "./creation.js";
import { ouvrirSaisieRapide } from "./saisierapide.js";
import { enregistrerSous, nouveauPlanning, ouvrirDemonstration, ouvrirFichier } from "./fichiers.js";
import { COMMANDES_FUSION } from "./fusion.js";
import { memoriserPreferences } from "./preferences.js";
import { installerBordPanneau } from "../interactions/bordpanneau.js";
import { COMMANDES_COPIES } from "./copies.js";
import { ouvrirRecent, rafraichirRecents } from "./recents.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../rendu/contexte.js").EntreeAlerte} EntreeAlerte
 * @typedef {import("../rendu/licences.js").TextesLicences} TextesLicences
 * @typedef {(c: Controleur, valeur: string, element: Element) => void} Commande
 */

const VUES = ["equipe", "projet", "personne", "kanban"];

/**
 * The first day of the week holding a date, by the planning's first weekday.
 * @param {Controleur} c
 * @param {string} date
 */
const semaineDe = (c, date) => debutSemaine(date, c.planning.reglages.premier_jour_semaine);

/**
 * A task of the planning shown, or undefined.
 * @param {Controleur} c
 * @param {string | null | undefined} id
 */
const tacheDe = (c, id) => (id == null ? undefined : affiche(c).taches.find((/** @type {any} */ x) => x.id === id));

/**
 * The day or week a placed task sits in, or null.
 * @param {any} tache
 * @returns {string | null}
 */
const jourPlace = (tache) => tache?.placement?.date ?? tache?.placement?.debut ?? null;

/**
 * Moves the first displayed day by one period.
 * @param {Controleur} c
 * @param {1 | -1} sens
 */
export function decaler(c, sens) {
  c.etat.debut = ajouterJours(c.etat.debut, sens * (c.etat.echelle === "semaine" ? 28 : 7));
  rendre(c);
}

/**
 * Back to the week holding today.
 * @param {Controleur} c
 */
export function revenirAujourdhui(c) {
  c.etat.debut = semaineDe(c, jourDe(c));
  rendre(c);
}

/**
 * Opens the panel on a tab, or closes it when it already shows that tab.
 * @param {Controleur} c
 * @param {string} onglet
 */
export function basculerPanneau(c, onglet) {
  const etat = c.etat;
  const dejaLa = etat.panneauOuvert && etat.selection === null && !etat.apropos && etat.exporter === null && etat.onglet === onglet;
  etat.panneauOuvert = !dejaLa;
  etat.exporter = null;
  etat.selection = null;
  etat.apropos = false;
  etat.onglet = onglet;
  rendre(c);
}

/**
 * Folds the side panel away, or back with whatever it showed: the button on
 * its edge and F9. The board takes the width.
 * @param {Controleur} c
 */
export function basculerRepli(c) {
  c.etat.panneauOuvert = !c.etat.panneauOuvert;
  rendre(c);
}

/**
 * Keeps the width the panel's edge was dragged to (null: its own width), a
 * preference of this computer; the page already shows it.
 * @param {Controleur} c
 * @param {number | null} largeur px
 */
export function changerLargeurPanneau(c, largeur) {
  c.etat.largeurPanneau = largeur;
  memoriserPreferences(c);
}

/**
 * Opens or closes the settings screen in the panel.
 * @param {Controleur} c
 */
export function basculerReglages(c) {
  const etat = c.etat;
  c.revue = null;
  const ouverts = etat.panneauOuvert && etat.apropos && etat.exporter === null;
  Object.assign(etat, { exporter: null, selection: null, projetOuvert: null, personneOuverte: null, sauvegardes: null, edition: null });
  etat.apropos = !ouverts;
  etat.panneauOuvert = !ouverts;
  rendre(c);
  if (!ouverts) rafraichirRecents(c);
}

/**
 * Scrolls the first element found on the board to the middle of the view.
 * @param {(Element | null)[]} candidats
 */
function centrer(candidats) {
  const cible = candidats.find((e) => e !== null);
  cible?.scrollIntoView?.({ behavior: "smooth", block: "center", inline: "center" });
}

/**
 * The post-it of a task on the board, if drawn.
 * @param {Controleur} c
 * @param {string} id
 */
const postitDe = (c, id) => [...c.page.plateau.querySelectorAll(".postit[data-id]")].find((e) => e.getAttribute("data-id") === id) ?? null;

/**
 * Shows an alert of the list on the board, highlighted.
 * @param {Controleur} c
 * @param {EntreeAlerte} entree
 */
export function allerVers(c, entree) {
  const etat = c.etat;
  const alerte = entree.alerte;
  const tache = tacheDe(c, alerte.tache);
  etat.tableau = false;
  if (etat.vue === "kanban") etat.vue = "equipe";
  const date = tache !== undefined && jourPlace(tache) !== null ? jourPlace(tache) : (alerte.date ?? alerte.debut ?? null);
  if (date !== null) etat.debut = semaineDe(c, date);
  if (tache !== undefined && etat.projets !== null && !etat.projets.has(tache.projet)) etat.projets = null;
  if (tache === undefined && etat.vue === "projet") etat.vue = "equipe";
  const personne = tache?.personne ?? alerte.personne ?? null;
  if (etat.vue === "personne" && personne !== null) etat.personneVue = personne;
  etat.selection = tache?.id ?? null;
  etat.apropos = false;
  etat.exporter = null;
  etat.evidence = {
    cle: entree.cle,
    titre: entree.titre,
    texte: entree.texte,
    tache: alerte.tache,
    personne: alerte.personne,
    date: alerte.date,
    debut: alerte.debut,
  };
  etat.panneauOuvert = true;
  rendre(c);
  const plateau = c.page.plateau;
  centrer([plateau.querySelector(".postit.evidence"), plateau.querySelector(".evidence")]);
}

/**
 * Shows a task on the board with its sheet open.
 * @param {Controleur} c
 * @param {string} id
 */
export function allerVersTache(c, id) {
  const tache = tacheDe(c, id);
  if (tache === undefined) return;
  const etat = c.etat;
  etat.tableau = false;
  if (etat.vue === "kanban" && !dansKanban(tache, jourDe(c))) etat.vue = "equipe";
  const jour = jourPlace(tache);
  if (jour !== null) etat.debut = semaineDe(c, jour);
  if (etat.projets !== null && !etat.projets.has(tache.projet)) etat.projets = null;
  if (etat.vue === "personne" && tache.personne !== null) etat.personneVue = tache.personne;
  Object.assign(etat, { evidence: null, edition: null, decoupe: false, apropos: false, exporter: null, selection: id, panneauOuvert: true });
  rendre(c);
  centrer([postitDe(c, id)]);
}

/**
 * Searches for a text, opening the results when a search starts.
 * @param {Controleur} c
 * @param {string} texte
 */
export function chercher(c, texte) {
  const etat = c.etat;
  const avantVide = etat.recherche.trim() === "";
  const vide = texte.trim() === "";
  etat.recherche = texte;
  if (!vide && avantVide && etat.selection === null && !etat.apropos) {
    etat.panneauOuvert = true;
    etat.onglet = "resultats";
  }
  if (vide && etat.onglet === "resultats") etat.onglet = "afaire";
  rendre(c);
}

/**
 * The search box of the page.
 * @param {Controleur} c
 */
export const champRecherche = (c) => /** @type {HTMLInputElement} */ (c.page.document.getElementById("recherche"));

/**
 * Undoes the last action; nothing during a meeting review.
 * @param {Controleur} c
 */
export function annuler(c) {
  if (c.revue !== null) return;
  // An action kept across a change made elsewhere may no longer fit.
  try {
    const libelle = c.historique.annuler();
    if (libelle !== null) message(c, String(t("app.annule", { x: libelle })));
  } catch (erreur) {
    message(c, String(t("app.annulationRefusee", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
  }
}

/**
 * Redoes the last undone action; nothing during a meeting review.
 * @param {Controleur} c
 */
export function retablir(c) {
  if (c.revue !== null) return;
  try {
    const libelle = c.historique.retablir();
    if (libelle !== null) message(c, String(t("app.retabli", { x: libelle })));
  } catch (erreur) {
    message(c, String(t("app.retablissementRefuse", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
  }
}

/**
 * Presentation mode is on.
 * @param {Controleur} c
 */
export const enPresentation = (c) => c.page.document.body.classList.contains("presentation");

/**
 * Turns presentation mode on or off, with the window's own full screen.
 * @param {Controleur} c
 */
export function basculerPresentation(c) {
  const actif = !enPresentation(c);
  c.page.document.body.classList.toggle("presentation", actif);
  c.etat.panneauOuvert = !actif;
  rendre(c);
  c.pont.pleinEcran(actif).catch(() => {});
}

/**
 * The two texts of the licences window, shipped as modules of the program:
 * the terms of use in the interface's language and the component licences
 * gathered when the program was built.
 * @param {string} l "fr" or "en"
 * @returns {Promise<{ tessel: string, composants: string }>}
 */
async function chargerTextesLicences(l) {
  // A module path held in a variable: the component licences exist only in
  // the built program.
  const composants = "../licences/composants.js";
  const [conditions, liste] = await Promise.all([import(`../licences/conditions.${l}.js`), import(composants)]);
  return { tessel: conditions.default, composants: liste.default };
}

/**
 * Opens the licences window on the terms of use, loading its texts once.
 * @param {Controleur} c
 * @param {(l: string) => Promise<{ tessel: string, composants: string }>} [charger]
 */
export async function ouvrirLicences(c, charger = chargerTextesLicences) {
  c.etat.licences = "tessel";
  c.etat.raccourcis = false;
  rendre(c);
  if (c.infos.textesLicences !== null) return;
  /** @type {TextesLicences} */
  let textes;
  try {
    textes = await charger(langue());
  } catch (erreur) {
    textes = { erreur: erreur instanceof Error ? erreur.message : String(erreur) };
  }
  c.infos.textesLicences = textes;
  rendre(c);
}

/**
 * Opens or closes the export screen in the panel.
 * @param {Controleur} c
 */
export function basculerExport(c) {
  const etat = c.etat;
  c.revue = null;
  const ouvert = etat.panneauOuvert && etat.exporter !== null;
  etat.exporter = ouvert ? null : { sorte: "equipe", personne: etat.vue === "personne" ? etat.personneVue : null };
  if (!ouvert) etat.panneauOuvert = true;
  etat.selection = null;
  etat.edition = null;
  rendre(c);
}

/**
 * Ends the review of a past meeting, back to the planning being edited.
 * @param {Controleur} c
 */
function finirRevue(c) {
  const nom = c.revue?.reunion.nom ?? "";
  c.revue = null;
  c.etat.selection = null;
  message(c, String(t("app.retourActuel", { nom })));
}

/**
 * The shortcuts window (F1, Ctrl+?), shown in the board in place of the
 * licences window, or closed.
 * @param {Controleur} c
 */
export function basculerRaccourcis(c) {
  c.etat.raccourcis = !c.etat.raccourcis;
  c.etat.licences = null;
  rendre(c);
}

/**
 * Escape outside any input: closes the first thing open, in this order.
 * The drag or post-it in hand comes before, in the keyboard's table.
 * @type {[(c: Controleur) => boolean, (c: Controleur) => void][]}
 */
export const FERMETURES = [
  [(c) => c.etat.raccourcis, (c) => (c.etat.raccourcis = false)],
  [(c) => c.etat.licences !== null, (c) => (c.etat.licences = null)],
  [(c) => c.etat.exporter !== null, (c) => (c.etat.exporter = null)],
  [(c) => c.etat.evidence !== null, (c) => (c.etat.evidence = null)],
  [(c) => c.etat.decoupe, (c) => (c.etat.decoupe = false)],
  [(c) => c.etat.selection !== null, (c) => (c.etat.selection = null)],
  [(c) => c.etat.apropos && c.etat.projetOuvert !== null, (c) => (c.etat.projetOuvert = null)],
  [(c) => c.etat.apropos && c.etat.personneOuverte !== null, (c) => (c.etat.personneOuverte = null)],
  [(c) => (c.etat.sauvegardes?.choix ?? null) !== null, (c) => (/** @type {any} */ (c.etat.sauvegardes).choix = null)],
  [(c) => c.etat.sauvegardes !== null, (c) => (c.etat.sauvegardes = null)],
  [(c) => c.etat.apropos, (c) => (c.etat.apropos = false)],
  [(c) => c.etat.importCsv !== null, (c) => (c.etat.importCsv = null)],
  [(c) => c.etat.tableau, (c) => (c.etat.tableau = false)],
  [(c) => c.revue !== null, finirRevue],
];

/**
 * Closes one thing, then displays; presentation mode ends last.
 * @param {Controleur} c
 * @returns {boolean} something was closed
 */
export function fermerUneChose(c) {
  const fermeture = FERMETURES.find(([ouvert]) => ouvert(c));
  if (fermeture !== undefined) {
    fermeture[1](c);
    rendre(c);
    return true;
  }
  if (!enPresentation(c)) return false;
  basculerPresentation(c);
  return true;
}

/**
 * A person of the planning who is not a former member.
 * @param {Controleur} c
 * @param {string | null} id
 */
const membre = (c, id) => c.planning.personnes.some((/** @type {any} */ p) => p.id === id && !p.archivee);

/**
 * Opens the card of a person or a project in the panel from its row of the
 * grid, or closes it when it is the one open; the card belongs to the
 * settings, whose opening ends a meeting review.
 * @param {Controleur} c
 * @param {"personneOuverte" | "projetOuvert"} champ
 * @param {string} id
 */
function basculerCarte(c, champ, id) {
  const etat = c.etat;
  const ouverte = etat.panneauOuvert && etat.apropos && etat.exporter === null && etat.sauvegardes === null && etat[champ] === id;
  c.revue = null;
  Object.assign(etat, { exporter: null, selection: null, sauvegardes: null, edition: null, decoupe: false, personneOuverte: null, projetOuvert: null });
  if (!ouverte) Object.assign(etat, { apropos: true, panneauOuvert: true, [champ]: id });
  else etat.apropos = false;
  rendre(c);
}

/**
 * Each display command, by `data-action` name; each ends with a display
 * unless it returns early.
 * @type {Record<string, Commande>}
 */
export const COMMANDES_AFFICHAGE = {
  "voir-personne": (c, _valeur, element) => {
    const id = element.getAttribute("data-ligne");
    if (!membre(c, id)) return;
    Object.assign(c.etat, { vue: "personne", personneVue: id });
    rendre(c);
  },
  "carte-personne": (c, id) => {
    if (c.planning.personnes.some((/** @type {any} */ p) => p.id === id)) basculerCarte(c, "personneOuverte", id);
  },
  "carte-projet": (c, id) => {
    if (c.planning.projets.some((/** @type {any} */ j) => j.id === id)) basculerCarte(c, "projetOuvert", id);
  },
  "voir-personne-rapide": (c, id) => {
    if (!membre(c, id)) return;
    c.etat.vueAvantPersonne = c.etat.vue === "personne" ? c.etat.vueAvantPersonne : c.etat.vue;
    Object.assign(c.etat, { vue: "personne", personneVue: id });
    rendre(c);
  },
  "choisir-personne": (c, id) => {
    const etat = c.etat;
    if (etat.vue === "personne" && etat.personneVue === id && etat.vueAvantPersonne !== null) {
      Object.assign(etat, { vue: etat.vueAvantPersonne, vueAvantPersonne: null });
    } else if (membre(c, id)) {
      Object.assign(etat, { vue: "personne", personneVue: id });
    } else return;
    rendre(c);
  },
  "tous-projets": (c) => {
    c.etat.projets = null;
    rendre(c);
  },
  "basculer-projet": (c, id) => {
    const projets = new Set(c.etat.projets ?? []);
    if (projets.has(id)) projets.delete(id);
    else projets.add(id);
    c.etat.projets = projets.size === 0 ? null : projets;
    rendre(c);
  },
  "couleur-par": (c, valeur) => {
    if (valeur !== "projet" && valeur !== "personne") return;
    c.etat.couleurPar[c.etat.vue] = valeur;
    rendre(c);
  },
  "filtre-personne-kanban": (c, id) => {
    c.etat.personneKanban = c.etat.personneKanban === id ? null : id;
    rendre(c);
  },
  onglet: (c, onglet) => {
    c.etat.onglet = onglet;
    rendre(c);
  },
  "aller-alerte": (c, index) => {
    const entree = c.ctx?.alertes[Number(index)];
    if (entree !== undefined) allerVers(c, entree);
  },
  "aller-resultat": (c, id) => allerVersTache(c, id),
  "voir-fiche": (c, id) => {
    if (tacheDe(c, id) === undefined) return;
    Object.assign(c.etat, { selection: id, panneauOuvert: true });
    rendre(c);
  },
  "chercher-etiquette": (c, etiquette) => {
    champRecherche(c).value = etiquette;
    c.etat.selection = null;
    c.etat.panneauOuvert = true;
    c.etat.onglet = "resultats";
    chercher(c, etiquette);
  },
  "fermer-fiche": (c) => {
    c.etat.selection = null;
    rendre(c);
  },
  "fermer-evidence": (c) => {
    c.etat.evidence = null;
    rendre(c);
  },
  "fermer-tableau": (c) => {
    c.etat.tableau = false;
    rendre(c);
  },
  "tableau-personne": (c, id) => {
    if (c.ctx?.personnes.get(id) === undefined) return;
    Object.assign(c.etat, { tableau: false, vueAvantPersonne: null, vue: "personne", personneVue: id });
    rendre(c);
  },
  "tableau-projet": (c, id) => {
    if (c.ctx?.projets.get(id) === undefined) return;
    Object.assign(c.etat, { tableau: false, vue: "projet", projets: new Set([id]) });
    rendre(c);
  },
  "tableau-alertes": (c) => {
    c.etat.tableau = false;
    basculerPanneau(c, "alertes");
    if (!c.etat.panneauOuvert) basculerPanneau(c, "alertes");
  },
  licences: (c) => {
    ouvrirLicences(c);
  },
  "onglet-licences": (c, onglet) => {
    if (onglet !== "tessel" && onglet !== "composants") return;
    c.etat.licences = onglet;
    rendre(c);
  },
  "fermer-licences": (c) => {
    c.etat.licences = null;
    rendre(c);
  },
  "replier-panneau": basculerRepli,
  "fermer-raccourcis": (c) => {
    c.etat.raccourcis = false;
    rendre(c);
  },
};

/**
 * A file operation that may change the planning shown, then the desktop's
 * recent plannings asked again: the one left joins them, the one shown
 * leaves them. A button and its key run the same one.
 * @param {(c: Controleur) => Promise<unknown>} operation
 * @returns {(c: Controleur) => Promise<void>}
 */
const puisRecents = (operation) => (c) => operation(c).then(() => rafraichirRecents(c));

export const ouvrirPuisRecents = puisRecents((c) => ouvrirFichier(c));
export const nouveauPuisRecents = puisRecents((c) => nouveauPlanning(c, false));
export const enregistrerSousPuisRecents = puisRecents((c) => enregistrerSous(c));
const modelePuisRecents = puisRecents((c) => nouveauPlanning(c, true));
const demonstrationPuisRecents = puisRecents((c) => ouvrirDemonstration(c));

/**
 * The file commands of the settings screen and of the welcome, by
 * `data-action` name.
 * @type {Record<string, Commande>}
 */
export const COMMANDES_FICHIERS = {
  ouvrir: (c) => {
    ouvrirPuisRecents(c);
  },
  "ouvrir-recent": (c, chemin) => {
    ouvrirRecent(c, chemin);
  },
  "nouveau-planning": (c) => {
    nouveauPuisRecents(c);
  },
  "nouveau-depuis-modele": (c) => {
    modelePuisRecents(c);
  },
  "enregistrer-sous": (c) => {
    enregistrerSousPuisRecents(c);
  },
  "ouvrir-demonstration": (c) => {
    demonstrationPuisRecents(c);
  },
};

/**
 * The top bar's buttons by identifier; the view, scale and mode buttons are
 * found by their attribute.
 * @type {Record<string, (c: Controleur) => void>}
 */
export const BOUTONS_BARRE = {
  "bouton-tableau": (c) => {
    c.etat.tableau = !c.etat.tableau;
    c.etat.evidence = null;
    rendre(c);
  },
  precedent: (c) => decaler(c, -1),
  suivant: (c) => decaler(c, 1),
  aujourdhui: revenirAujourdhui,
  annuler,
  retablir,
  "bouton-afaire": (c) => basculerPanneau(c, "afaire"),
  "compteur-alertes": (c) => basculerPanneau(c, "alertes"),
  "bouton-reunion": (c) => basculerPanneau(c, "changements"),
  reglages: basculerReglages,
  presentation: basculerPresentation,
  exporter: basculerExport,
};

/**
 * Runs the top bar command of a clicked button.
 * @param {Controleur} c
 * @param {HTMLButtonElement} bouton
 */
export function commandeBarre(c, bouton) {
  const etat = c.etat;
  const vue = bouton.getAttribute("data-vue");
  const echelle = bouton.getAttribute("data-echelle");
  const mode = bouton.getAttribute("data-mode");
  if (vue !== null && VUES.includes(vue)) {
    Object.assign(etat, { vue, vueAvantPersonne: null, tableau: false });
    rendre(c);
  } else if (echelle === "jour" || echelle === "semaine") {
    etat.echelle = echelle;
    rendre(c);
  } else if (mode === "postit" || mode === "calcule") {
    etat.mode = mode;
    rendre(c);
    message(c, String(t(mode === "calcule" ? "app.modeCalcule" : "app.modePostit")));
  } else if (Object.hasOwn(BOUTONS_BARRE, bouton.id)) BOUTONS_BARRE[bouton.id](c);
}

/**
 * A double click on a cell of the board creates a task there; not on a
 * post-it, not while one is dragged or in hand, not in a meeting review.
 * @param {Controleur} c
 * @param {MouseEvent} evenement
 */
export function doubleClic(c, evenement) {
  const cible = /** @type {Element | null} */ (evenement.target);
  if (cible?.closest?.(".postit[data-id], .morceau[data-id]") || c.revue !== null || (c.gestes?.occupe ?? false)) return;
  const lue = lireCible(evenement.clientX, evenement.clientY, c.page.document);
  if (lue === null || lue.cible === "panneau") return;
  evenement.preventDefault();
  // A cell of the grid opens a quick entry there; a Kanban column gets a task at once.
  if (lue.cible === "kanban") creerTacheKanban(c, lue);
  else ouvrirSaisieRapide(c, lue);
}

/**
 * Listens to the page for the display commands: the top bar's buttons, a
 * click on an element naming one of them, the search box, and a double
 * click on the board.
 * @param {Controleur} c
 */
export function installerCommandes(c) {
  const document = c.page.document;
  document.addEventListener("click", (evenement) => {
    const cible = /** @type {Element | null} */ (evenement.target);
    if (cible?.closest?.("[data-editer]")) return;
    const bouton = /** @type {HTMLButtonElement | null} */ (cible?.closest?.(".barre button") ?? null);
    if (bouton !== null) {
      if (!bouton.disabled) commandeBarre(c, bouton);
      return;
    }
    const element = cible?.closest?.("[data-action]") ?? null;
    const nom = element?.getAttribute("data-action") ?? "";
    const table = [COMMANDES_AFFICHAGE, COMMANDES_FICHIERS, COMMANDES_FUSION, COMMANDES_COPIES].find((commandes) => Object.hasOwn(commandes, nom));
    if (element && table !== undefined) table[nom](c, element.getAttribute("data-valeur") ?? "", element);
  });
  const recherche = champRecherche(c);
  recherche.addEventListener("input", () => chercher(c, recherche.value));
  c.page.plateau.addEventListener("dblclick", (evenement) => doubleClic(c, evenement));
  const poignee = document.getElementById("poignee-panneau");
  if (poignee !== null) {
    installerBordPanneau({ document, poignee, panneau: c.page.panneau, surLargeur: (largeur) => changerLargeurPanneau(c, largeur) });
  }
}
