// The commands that change what is displayed, never the planning: views,
// scales, modes and periods, filters, the panel's tabs and screens, going to
// an alert or a task, search, presentation mode, and closing one thing. The
// application and an exported page run the same commands; each leaves the
// display to the dispatcher and queues what must follow it (a scroll to the
// element it shows).
import { t } from "../i18n/i18n.js";
import { ajouterJours, debutSemaine } from "../noyau/calendrier.js";
import { dansKanban } from "../noyau/indicateurs.js";
import { estColoriage, estVue } from "../rendu/vues.js";
import { postitDe } from "../rendu/postit.js";
import { affiche, jourDe, message } from "./afficheur.js";
import { ensuite } from "./envoi.js";
import { ONGLETS } from "../rendu/panneau.js";
import { basculerFiche, basculerOnglet, dansReglages, fermer, fermetureDe, ecranFiche, montrer, sansFiche } from "./ecrans.js";

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").Commande} Commande
 * @typedef {import("../rendu/contexte.js").EntreeAlerte} EntreeAlerte
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/** The tabs of the panel. */
export const NOMS_ONGLETS = ["afaire", "alertes", "changements", "resultats"];

/**
 * The first day of the week holding a date, by the planning's first weekday.
 * @param {Afficheur} c
 * @param {string} date
 */
const semaineDe = (c, date) => debutSemaine(date, c.planning.reglages.premier_jour_semaine);

/**
 * A task of the planning shown, or undefined.
 * @param {Afficheur} c
 * @param {string | null | undefined} id
 * @returns {Tache | undefined}
 */
const tacheDe = (c, id) => (id == null ? undefined : affiche(c).taches.find((x) => x.id === id));

/**
 * The day or week a placed task sits in, or null.
 * @param {Tache | undefined} tache
 * @returns {string | null}
 */
const jourPlace = (tache) => {
  const placement = tache?.placement ?? null;
  return placement === null ? null : placement.type === "jour" ? placement.date : placement.debut;
};

/**
 * Moves the first displayed day by one period.
 * @param {Afficheur} c
 * @param {1 | -1} sens
 */
export function decaler(c, sens) {
  c.etat.debut = ajouterJours(c.etat.debut, sens * (c.etat.echelle === "semaine" ? 28 : 7));
}

/**
 * Back to the week holding today.
 * @param {Afficheur} c
 */
export function revenirAujourdhui(c) {
  c.etat.debut = semaineDe(c, jourDe(c));
}

/**
 * Scrolls the first element found on the board to the middle of the view,
 * once the display is done.
 * @param {Afficheur} c
 * @param {(plateau: HTMLElement) => (Element | null)[]} candidats
 */
function centrer(c, candidats) {
  ensuite(c, () => {
    const cible = candidats(c.page.plateau).find((e) => e !== null);
    cible?.scrollIntoView?.({ behavior: "smooth", block: "center", inline: "center" });
  });
}

/**
 * Makes a task visible through the filters: its project back in, completed
 * tasks shown again.
 * @param {Afficheur} c
 * @param {Tache} tache
 */
function montrerTache(c, tache) {
  const etat = c.etat;
  if (etat.projets !== null && !etat.projets.has(tache.projet)) etat.projets = null;
  if (etat.masquerFaites && tache.statut === "fait") etat.masquerFaites = false;
}

/**
 * Shows an alert of the list on the board, highlighted.
 * @param {Afficheur} c
 * @param {EntreeAlerte} entree
 */
export function allerVers(c, entree) {
  const etat = c.etat;
  const alerte = entree.alerte;
  const tache = tacheDe(c, alerte.tache);
  etat.tableau = false;
  if (etat.vue === "kanban") etat.vue = "equipe";
  const date = jourPlace(tache) ?? alerte.date ?? alerte.debut ?? null;
  if (date !== null) etat.debut = semaineDe(c, date);
  if (tache !== undefined) montrerTache(c, tache);
  if (tache === undefined && etat.vue === "projet") etat.vue = "equipe";
  const personne = tache?.personne ?? alerte.personne ?? null;
  if (etat.vue === "personne" && personne !== null) etat.personneVue = personne;
  Object.assign(etat, montrer(tache === undefined ? ONGLETS : ecranFiche(tache.id)));
  etat.evidence = {
    cle: entree.cle,
    titre: entree.titre,
    texte: entree.texte,
    tache: alerte.tache,
    personne: alerte.personne,
    date: alerte.date,
    debut: alerte.debut,
  };
  centrer(c, (plateau) => [plateau.querySelector(".postit.evidence"), plateau.querySelector(".morceau.evidence"), plateau.querySelector(".evidence")]);
}

/**
 * Shows a task on the board with its sheet open.
 * @param {Afficheur} c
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
  Object.assign(etat, { evidence: null }, montrer(ecranFiche(id)));
  centrer(c, (plateau) => [postitDe(plateau, id), [...plateau.querySelectorAll(".morceau[data-id]")].find((e) => e.getAttribute("data-id") === id) ?? null]);
}

/**
 * Opens the sheet of a task, or closes it when it is the one open.
 * @param {Afficheur} c
 * @param {string} id
 */
export function selectionner(c, id) {
  Object.assign(c.etat, basculerFiche(c.etat, id));
}

/**
 * Searches for a text, opening the results when a search starts.
 * @param {Afficheur} c
 * @param {string} texte
 */
export function chercher(c, texte) {
  const etat = c.etat;
  const avantVide = etat.recherche.trim() === "";
  const vide = texte.trim() === "";
  etat.recherche = texte;
  const ecran = etat.ecran;
  if (!vide && avantVide && ecran.type !== "fiche" && !dansReglages(ecran)) {
    etat.panneauOuvert = true;
    etat.onglet = "resultats";
  }
  if (vide && etat.onglet === "resultats") etat.onglet = c.regles.ongletDefaut;
}

/**
 * Turns presentation mode on or off, with the window's own full screen: the
 * side panel closes while it is on.
 * @param {Afficheur} c
 */
export function basculerPresentation(c) {
  const actif = !c.etat.presentation;
  Object.assign(c.etat, { presentation: actif, panneauOuvert: !actif });
  c.regles.pleinEcran(c, actif);
}

/**
 * Cancels a drag in progress or puts down the post-it in hand.
 * @param {Afficheur} c
 * @returns {boolean} true when there was one
 */
export function annulerGeste(c) {
  if (c.gestes === null || !c.gestes.annuler()) return false;
  message(c, String(t("app.placementAnnule")));
  return true;
}

/**
 * Ends the review of a past meeting, back to the planning being edited.
 * @param {Afficheur} c
 */
export function finirRevue(c) {
  const nom = c.revue?.reunion.nom ?? "";
  c.revue = null;
  c.etat.ecran = sansFiche(c.etat.ecran);
  message(c, String(t("app.retourActuel", { nom })));
}

/**
 * Escape outside any input: closes the first thing open (see `FERMETURES`),
 * then the meeting review, then presentation mode.
 * @param {Afficheur} c
 * @returns {boolean} something was closed
 */
export function fermerUneChose(c) {
  const fermeture = fermetureDe(c.etat);
  if (fermeture !== null) Object.assign(c.etat, fermeture);
  else if (c.revue !== null) finirRevue(c);
  else if (c.etat.presentation) basculerPresentation(c);
  else return false;
  return true;
}

/**
 * The search box of the page.
 * @param {Afficheur} c
 */
export const champRecherche = (c) => c.page.recherche;

/**
 * A person of the planning who is not a former member.
 * @param {Afficheur} c
 * @param {string | null} id
 */
const membre = (c, id) => c.planning.personnes.some((p) => p.id === id && !p.archivee);

/**
 * A project of the planning.
 * @param {Afficheur} c
 * @param {string} id
 */
const projetExiste = (c, id) => c.planning.projets.some((j) => j.id === id);

/**
 * Each display command, by `data-action` name; values outside their lists
 * change nothing.
 * @type {Record<string, Commande>}
 */
export const COMMANDES_AFFICHAGE = {
  vue: (c, vue) => {
    if (estVue(vue)) Object.assign(c.etat, { vue, vueAvantPersonne: null, tableau: false });
  },
  echelle: (c, echelle) => {
    if (echelle === "jour" || echelle === "semaine") c.etat.echelle = echelle;
  },
  mode: (c, mode) => {
    if (mode !== "postit" && mode !== "calcule") return;
    c.etat.mode = mode;
    message(c, String(t(mode === "calcule" ? "app.modeCalcule" : "app.modePostit")));
  },
  decaler: (c, valeur) => {
    if (valeur === "1" || valeur === "-1") decaler(c, valeur === "1" ? 1 : -1);
  },
  aujourdhui: (c) => revenirAujourdhui(c),
  panneau: (c, onglet) => {
    if (NOMS_ONGLETS.includes(onglet)) Object.assign(c.etat, basculerOnglet(c.etat, onglet));
  },
  tableau: (c) => {
    Object.assign(c.etat, { tableau: !c.etat.tableau, evidence: null });
  },
  "voir-personne": (c, _valeur, element) => {
    const id = element.getAttribute("data-ligne");
    if (membre(c, id)) Object.assign(c.etat, { vue: "personne", personneVue: id });
  },
  "voir-personne-rapide": (c, id) => {
    if (!membre(c, id)) return;
    const etat = c.etat;
    Object.assign(etat, { vueAvantPersonne: etat.vue === "personne" ? etat.vueAvantPersonne : etat.vue, vue: "personne", personneVue: id });
  },
  "choisir-personne": (c, id) => {
    const etat = c.etat;
    if (etat.vue === "personne" && etat.personneVue === id && etat.vueAvantPersonne !== null) {
      Object.assign(etat, { vue: etat.vueAvantPersonne, vueAvantPersonne: null });
    } else if (membre(c, id)) {
      Object.assign(etat, { vue: "personne", personneVue: id });
    }
  },
  "tous-projets": (c) => {
    c.etat.projets = null;
  },
  "basculer-projet": (c, id) => {
    if (!projetExiste(c, id)) return;
    const projets = new Set(c.etat.projets ?? []);
    if (projets.has(id)) projets.delete(id);
    else projets.add(id);
    c.etat.projets = projets.size === 0 ? null : projets;
  },
  "couleur-par": (c, valeur) => {
    if (estColoriage(valeur)) c.etat.couleurPar = { ...c.etat.couleurPar, [c.etat.vue]: valeur };
  },
  "filtre-personne-kanban": (c, id) => {
    c.etat.personneKanban = c.etat.personneKanban === id ? null : id;
  },
  "masquer-faites": (c) => {
    c.etat.masquerFaites = !c.etat.masquerFaites;
  },
  onglet: (c, onglet) => {
    if (NOMS_ONGLETS.includes(onglet)) c.etat.onglet = onglet;
  },
  "aller-alerte": (c, index) => {
    const entree = c.ctx?.alertes[Number(index)];
    if (entree !== undefined) allerVers(c, entree);
  },
  "aller-resultat": (c, id) => allerVersTache(c, id),
  "voir-fiche": (c, id) => {
    if (tacheDe(c, id) !== undefined) Object.assign(c.etat, montrer(ecranFiche(id)));
  },
  "chercher-etiquette": (c, etiquette) => {
    champRecherche(c).value = etiquette;
    Object.assign(c.etat, { ecran: sansFiche(c.etat.ecran), panneauOuvert: true, onglet: "resultats" });
    chercher(c, etiquette);
  },
  "fermer-fiche": (c) => {
    Object.assign(c.etat, fermer(c.etat, "fiche"));
  },
  "fermer-evidence": (c) => {
    c.etat.evidence = null;
  },
  "fermer-tableau": (c) => {
    c.etat.tableau = false;
  },
  "tableau-personne": (c, id) => {
    if (c.ctx?.personnes.get(id) !== undefined) Object.assign(c.etat, { tableau: false, vueAvantPersonne: null, vue: "personne", personneVue: id });
  },
  "tableau-projet": (c, id) => {
    if (c.ctx?.projets.get(id) !== undefined) Object.assign(c.etat, { tableau: false, vue: "projet", projets: new Set([id]) });
  },
  "tableau-alertes": (c) => {
    Object.assign(c.etat, { tableau: false }, montrer(ONGLETS), { onglet: "alertes" });
  },
  presentation: (c) => basculerPresentation(c),
  "basculer-details-projet": (c) => {
    c.etat.champsProjetOuverts = !c.etat.champsProjetOuverts;
  },
};
