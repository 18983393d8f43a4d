// The display cycle: one render context per display, built from the state and
// today's date read again, then the top bar, the board and the side panel
// rebuilt from it, with each board screen's scroll and the reader's place in
// the panel kept across displays.
import { t } from "../i18n/i18n.js";
import { PALETTE_PERSONNES, PALETTE_PROJETS } from "../noyau/modele.js";
import { reunionDeReference, reunionsRecentes, rappelReunion } from "../noyau/reunions.js";
import { toutesLesEtiquettes } from "../noyau/etiquettes.js";
import { construireContexte } from "../rendu/contexte.js";
import { rendreGrille, rendreResume } from "../rendu/grille.js";
import { rendrePanneau } from "../rendu/panneau.js";
import { TRANCHE } from "../rendu/listes.js";
import { rendreLicences } from "../rendu/licences.js";
import { rendreRaccourcis } from "../rendu/raccourcis.js";
import { rendreImport } from "../rendu/importcsv.js";
import { rendreConflits } from "../rendu/conflits.js";
import { dessinerBarres } from "./barres.js";
import { fusionEnPause } from "./fusion.js";
import { copieEnConflit } from "./copies.js";
import { affiche, jourDe, premierePersonne } from "./etat.js";
import { memoriserPreferences } from "./preferences.js";
import { suivreSuites } from "./suites.js";
import { lignesEnVue, lireAncre, suivreLignes } from "./lignes.js";
import { accorderEnfants } from "./accord.js";
import { projetParDefaut } from "./creation.js";
import { raccourcis } from "./clavier.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./etat.js").Fichier} Fichier
 * @typedef {import("./etat.js").EtatAffichage} EtatAffichage
 * @typedef {import("../rendu/contexte.js").Contexte} Contexte
 */

/** @param {number} n */
const deuxChiffres = (n) => String(n).padStart(2, "0");

/**
 * The file status as the top bar writes it.
 * @param {Fichier} fichier
 * @returns {string}
 */
export function texteStatut(fichier) {
  switch (fichier.statut) {
    case "enregistre":
      return fichier.heure === null
        ? String(t("app.f.aJour"))
        : String(
            t("app.f.enregistreA", {
              h: t("date.heureMinute", { h: deuxChiffres(fichier.heure.getHours()), m: deuxChiffres(fichier.heure.getMinutes()) }),
            }),
          );
    case "demo":
      return String(t("app.f.demo"));
    case "modifie":
      return String(t("app.f.modifie"));
    case "enregistrement":
      return String(t("app.f.enregistrement"));
    case "erreur":
      return String(t("app.f.erreur"));
    default:
      return String(t("app.f.vide"));
  }
}

/**
 * The title of the file status: the file's name, or why there is none.
 * @param {Fichier} fichier
 * @returns {string}
 */
export function titreStatut(fichier) {
  if (fichier.nom !== null) return String(t("app.fichierX", { nom: fichier.nom }));
  return String(t(fichier.statut === "demo" ? "app.demoTitre" : "app.videTitre"));
}

/**
 * Whether changes wait for their save: to be written, being written, refused,
 * or with no file to go to (a new planning or a demonstration, changed).
 * @param {Controleur} c
 * @returns {boolean}
 */
export function changementsEnAttente(c) {
  const { statut, nom } = c.fichier;
  if (statut === "modifie" || statut === "enregistrement" || statut === "erreur") return true;
  return nom === null && (c.historique?.peutAnnuler ?? false);
}

/**
 * The window's title, which the native host gives its window: the planning's
 * name, marked while changes wait for their save.
 * @param {string} nom
 * @param {boolean} enAttente
 * @returns {string}
 */
export const titreFenetre = (nom, enAttente) => `${enAttente ? "• " : ""}${nom} — Tessel'`;

/**
 * Writes the file status into the top bar and the window's title; called at
 * every display and at every change of status between displays.
 * @param {Controleur} c
 */
export function afficherStatut(c) {
  const element = c.page.etatFichier;
  element.textContent = texteStatut(c.fichier);
  element.className = `marque-fichier ${c.fichier.statut}`;
  element.title = titreStatut(c.fichier);
  c.page.document.title = titreFenetre(c.planning.nom, changementsEnAttente(c));
}

/**
 * The panel tab shown: none while a task sheet, the settings or the export
 * screen takes the panel, or when it is closed.
 * @param {EtatAffichage} etat
 * @returns {string | null}
 */
export function ongletAffiche(etat) {
  return etat.panneauOuvert && etat.selection === null && !etat.apropos && etat.exporter === null ? etat.onglet : null;
}

/**
 * The render context of the current state.
 * @param {Controleur} c
 * @returns {Contexte}
 */
export function contexte(c) {
  const { etat, planning, revue } = c;
  const jour = jourDe(c);
  const onglet = ongletAffiche(etat);
  const base = construireContexte(
    affiche(c),
    {
      vue: etat.vue,
      echelle: etat.echelle,
      debut: etat.debut,
      personneVue: etat.personneVue,
      projets: etat.projets,
      couleurPar: etat.couleurPar[etat.vue],
      selection: etat.selection,
      evidence: etat.evidence,
      recherche: etat.recherche,
      reunion: revue === null ? reunionDeReference(planning, etat.reunionRef) : null,
      reperes: revue === null && onglet === "changements",
      tableau: etat.tableau,
      personneKanban: etat.personneKanban,
      mode: etat.mode,
    },
    jour,
  );
  const projets = etat.projets;
  return {
    ...base,
    ongletChangements: true,
    reunions: reunionsRecentes(planning),
    rappelReunion: rappelReunion(planning, jour),
    revue: revue?.reunion ?? null,
    lectureSeule: revue !== null,
    onglet: etat.onglet,
    apropos: etat.apropos,
    edition: etat.edition,
    projetOuvert: etat.projetOuvert,
    personneOuverte: etat.personneOuverte,
    voirAnciens: etat.voirAnciens,
    voirInactifs: etat.voirInactifs,
    decoupe: etat.decoupe,
    feriesOuverts: etat.feriesOuverts,
    sauvegardes: etat.sauvegardes,
    exporter: etat.exporter,
    champsProjetOuverts: etat.champsProjetOuverts,
    paletteProjets: PALETTE_PROJETS,
    palettePersonnes: PALETTE_PERSONNES,
    // The labels and the CSV count are read by one screen each, and cost on a
    // large planning: worked out only while that screen is shown.
    etiquettes: etat.edition === "etiquette" ? toutesLesEtiquettes(planning) : undefined,
    lignesPanneau: clePanneau(etat) === c.placePanneau.cle ? c.placePanneau.lignes : TRANCHE,
    nbTachesCsv:
      etat.exporter === null ? undefined : planning.taches.filter((/** @type {any} */ tache) => projets === null || projets.has(tache.projet)).length,
    lignesVisibles: lignesEnVue(c.page.plateau),
    saisieRapide:
      etat.saisieRapide === null
        ? null
        : { cible: etat.saisieRapide.cible, etape: etat.saisieRapide.projet === null && projetParDefaut(c) === null ? "projet" : "titre" },
    version: c.infos.version,
    theme: etat.theme,
    fichier: {
      nom: c.fichier.nom,
      statut: texteStatut(c.fichier),
      disponible: true,
      demo: c.fichier.statut === "demo",
      recents: c.infos.recents,
    },
  };
}

/**
 * What the board shows: in the Person view, the person's summary above the
 * grid; the dashboard instead of the grid when it is shown.
 * @param {Contexte} ctx
 * @returns {HTMLElement[]}
 */
export function dessinPlateau(ctx) {
  const { vue, tableau, personneVue } = ctx.affichage;
  const personne = vue === "personne" && !tableau && personneVue !== null ? ctx.personnes.get(personneVue) : undefined;
  return personne === undefined ? [rendreGrille(ctx)] : [rendreResume(ctx, personne), rendreGrille(ctx)];
}

/**
 * Draws the board from the context.
 * @param {Controleur} c
 * @param {Contexte} ctx
 */
function redessinerPlateau(c, ctx) {
  const plateau = c.page.plateau;
  const dessin = dessinPlateau(ctx);
  // The licences window takes the place of the grid, under the person's summary.
  if (c.etat.licences !== null) dessin.splice(-1, 1, rendreLicences(c.etat.licences, c.infos.textesLicences));
  // So does the shortcuts window.
  if (c.etat.raccourcis) dessin.splice(-1, 1, rendreRaccourcis(raccourcis()));
  // The CSV import preview takes the place of the whole board.
  if (c.etat.importCsv !== null) dessin.splice(0, dessin.length, rendreImport(c.planning, c.etat.importCsv));
  // A merge waiting for the user's choices takes the place of the whole board:
  // the file's first, which holds the saves, then a conflict copy's.
  const pause = fusionEnPause(c);
  const copie = copieEnConflit(c);
  if (pause !== null) dessin.splice(0, dessin.length, rendreConflits(ctx, pause));
  else if (copie !== null) dessin.splice(0, dessin.length, rendreConflits(ctx, copie));
  accorderEnfants(plateau, dessin);
  plateau.classList.toggle("avec-evidence", plateau.querySelector(".evidence") !== null);
  plateau.classList.toggle("avec-recherche", ctx.recherche !== null);
}

/**
 * Identifies the screen shown by the board: each keeps its own scroll
 * position, and none opens at another one's.
 * @param {Controleur} c
 * @returns {string}
 */
function clePlateau(c) {
  const etat = c.etat;
  if (fusionEnPause(c) !== null) return "fusion";
  if (copieEnConflit(c) !== null) return "copie";
  if (etat.importCsv !== null) return "import";
  if (etat.licences !== null) return "licences";
  return etat.tableau ? "tableau" : etat.vue;
}

/**
 * Identifies the screen shown by the panel: a new screen starts at its top.
 * @param {EtatAffichage} etat
 * @returns {string}
 */
function clePanneau(etat) {
  return [
    etat.apropos,
    etat.projetOuvert,
    etat.personneOuverte,
    etat.selection,
    etat.onglet,
    etat.sauvegardes !== null,
    etat.exporter !== null,
  ].join("|");
}

/**
 * @typedef {{ memeEcran: boolean, defilement: number, ancre: { element: Element, selecteurs: string[] } | null, hauteurAncre: number }} PlaceLue
 */

/**
 * Reads the panel's place before the display changes the page.
 * @param {Controleur} c
 * @returns {PlaceLue}
 */
function lirePanneau(c) {
  const place = c.placePanneau;
  const ancien = c.page.panneau.querySelector(".panneau-contenu");
  const memeEcran = clePanneau(c.etat) === place.cle && ancien !== null;
  const ancre = memeEcran && place.ancre !== null && ancien.contains(place.ancre.element) ? place.ancre : null;
  return {
    memeEcran,
    defilement: memeEcran ? ancien.scrollTop : 0,
    ancre,
    hauteurAncre: ancre === null ? 0 : ancre.element.getBoundingClientRect().top,
  };
}

/**
 * Redraws the side panel.
 * @param {Controleur} c
 * @param {Contexte} ctx
 */
function redessinerPanneau(c, ctx) {
  accorderEnfants(c.page.panneau, rendrePanneau(ctx));
  c.placePanneau.cle = clePanneau(c.etat);
  c.placePanneau.ancre = null;
  c.placePanneau.lignes = ctx.lignesPanneau ?? TRANCHE;
  suivreSuites(c);
}

/**
 * Puts the panel back at the reader's place: the same scroll offset on the
 * same screen, and the element the user last acted on at the same place on
 * screen.
 * @param {Controleur} c
 * @param {PlaceLue} lu the panel's place before the display
 */
function replacerPanneau(c, lu) {
  const contenu = c.page.panneau.querySelector(".panneau-contenu");
  if (contenu === null) return;
  // A new screen starts at its top, even where the drawing kept the scrolled
  // element of the screen before it.
  contenu.scrollTop = lu.memeEcran ? lu.defilement : 0;
  if (!lu.memeEcran) return;
  if (lu.ancre === null) return;
  const { selecteurs } = lu.ancre;
  const retrouve = selecteurs.map((s) => contenu.querySelector(s)).find((e) => e !== null);
  if (retrouve) {
    contenu.scrollTop += retrouve.getBoundingClientRect().top - lu.hauteurAncre;
    c.placePanneau.ancre = { element: retrouve, selecteurs };
  }
}

/** The attributes that make an element a control, in the order they are sought. */
const ATTRIBUTS_COMMANDE = ["data-editer", "data-saisie", "data-choix", "data-action"];

/**
 * A text as the inside of a double-quoted CSS string: its quotes and
 * backslashes escaped, its line breaks as code points.
 * @param {string} texte
 * @returns {string}
 */
const chaineCss = (texte) =>
  texte.replace(/["\\]/g, "\\$&").replace(/[\n\r\f]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `);

/**
 * The selectors that find a control again after a redraw: a value being
 * edited becomes its input and back, so each finds the other.
 * @param {Element} element
 * @returns {string[]}
 */
function selecteursDe(element) {
  const valeur = (/** @type {string} */ nom) => chaineCss(element.getAttribute(nom) ?? "");
  if (element.hasAttribute("data-editer")) {
    const v = valeur("data-editer");
    return [`[data-saisie="${v}"]`, `[data-editer="${v}"]`];
  }
  if (element.hasAttribute("data-saisie")) {
    const v = valeur("data-saisie");
    return [`[data-editer="${v}"]`, `[data-saisie="${v}"]`];
  }
  if (element.hasAttribute("data-choix")) return [`[data-choix="${valeur("data-choix")}"]`];
  const action = valeur("data-action");
  return element.hasAttribute("data-valeur")
    ? [`[data-action="${action}"][data-valeur="${valeur("data-valeur")}"]`]
    : [`[data-action="${action}"]`];
}

/**
 * Follows the last control the user acted on, before its own handlers run,
 * so that a redraw of the panel keeps it in view.
 * @param {Controleur} c
 */
export function suivreAncre(c) {
  const selecteur = ATTRIBUTS_COMMANDE.map((a) => `[${a}]`).join(",");
  /** @param {Event} evenement */
  const noter = (evenement) => {
    const cible = /** @type {Element | null} */ (evenement.target)?.closest?.(selecteur) ?? null;
    c.placePanneau.ancre =
      cible !== null && c.page.panneau.contains(cible) ? { element: cible, selecteurs: selecteursDe(cible) } : null;
  };
  for (const type of ["pointerdown", "keydown", "change"]) c.page.document.addEventListener(type, noter, true);
}

/**
 * Draws the top bar with the planning name and file status, the banner and
 * the filter bar.
 * @param {Controleur} c
 * @param {Contexte} ctx
 */
function redessinerBarre(c, ctx) {
  // The planning being edited, also while a past meeting is reviewed.
  c.page.nomPlanning.textContent = c.planning.nom;
  afficherStatut(c);
  dessinerBarres(c, ctx, ongletAffiche(c.etat));
}

/**
 * One display of the current state.
 * @param {Controleur} c
 */
export function rendre(c) {
  const { etat } = c;
  const montre = affiche(c);
  if (etat.selection !== null && !montre.taches.some((/** @type {any} */ tache) => tache.id === etat.selection)) {
    etat.selection = null;
  }
  const personne = c.planning.personnes.find((/** @type {any} */ p) => p.id === etat.personneVue);
  if (!personne || personne.archivee) etat.personneVue = premierePersonne(c.planning);
  const ctx = contexte(c);
  c.ctx = ctx;
  // Every position is read before the page changes and put back after both
  // drawings, so that the display costs one layout, not one per region.
  const plateau = c.page.plateau;
  const defilements = c.defilements;
  const ecran = clePlateau(c);
  const memeEcran = ecran === defilements.ecran;
  const actuelle = { gauche: plateau.scrollLeft, haut: plateau.scrollTop };
  if (defilements.ecran !== null && !memeEcran) defilements.positions.set(defilements.ecran, actuelle);
  const { gauche, haut } = memeEcran ? actuelle : (defilements.positions.get(ecran) ?? { gauche: 0, haut: 0 });
  defilements.ecran = ecran;
  const ancre = memeEcran ? lireAncre(plateau) : null;
  const lu = lirePanneau(c);
  redessinerBarre(c, ctx);
  redessinerPlateau(c, ctx);
  redessinerPanneau(c, ctx);
  plateau.scrollLeft = gauche;
  plateau.scrollTop = haut;
  suivreLignes(c, ancre);
  replacerPanneau(c, lu);
  memoriserPreferences(c);
}
