// The display cycle: one render context per display, built from the state and
// today's date read again, then the bars, the board and the side panel drawn
// from it, with each board screen's scroll, its rows in view and the reader's
// place in the panel kept across displays. It only reads the state; the dispatcher
// (envoi.js) runs it once after each command. The same cycle draws the
// application and an exported page, each by its rules.
import { t, langue } from "../i18n/i18n.js";
import { PALETTE_PERSONNES, PALETTE_PROJETS } from "../noyau/modele.js";
import { reunionDeReference, reunionsRecentes, rappelReunion } from "../noyau/reunions.js";
import { toutesLesEtiquettes } from "../noyau/etiquettes.js";
import { construireContexte } from "../rendu/contexte.js";
import { rendreGrille, rendreResume } from "../rendu/grille.js";
import { rendrePanneau } from "../rendu/panneau.js";
import { TRANCHE } from "../rendu/listes.js";
import { dessinerBarres } from "./barres.js";
import { affiche, jourDe, personneMontree, selectionDe } from "./afficheur.js";
import { suivreSuites } from "./suites.js";
import { lignesEnVue, lireAncre, suivreLignes } from "./lignes.js";
import { accorderEnfants } from "./accord.js";

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("./afficheur.js").EtatAffichage} EtatAffichage
 * @typedef {import("./etat.js").Fichier} Fichier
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
 * @param {Fichier} fichier
 * @param {boolean} peutAnnuler the planning was changed since it was adopted
 * @returns {boolean}
 */
export function changementsEnAttente({ statut, nom }, peutAnnuler) {
  if (statut === "modifie" || statut === "enregistrement" || statut === "erreur") return true;
  return nom === null && peutAnnuler;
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
 * Writes the file status into the top bar and the window's title: at every
 * display, and at every change of status between displays (a save does not
 * draw the page again). A display without a file (an exported page) keeps
 * the line and the title it was given.
 * @param {Afficheur} c
 */
export function afficherStatut(c) {
  if (c.fichier === undefined) return;
  const element = c.page.etatFichier;
  element.textContent = texteStatut(c.fichier);
  element.className = `marque-fichier ${c.fichier.statut}`;
  element.title = titreStatut(c.fichier);
  c.page.document.title = titreFenetre(c.planning.nom, changementsEnAttente(c.fichier, c.historique?.peutAnnuler ?? false));
}

/**
 * The panel tab shown: none while another screen takes the panel, or when
 * it is closed.
 * @param {EtatAffichage} etat
 * @returns {string | null}
 */
export function ongletAffiche(etat) {
  return etat.panneauOuvert && etat.ecran.type === "onglets" ? etat.onglet : null;
}

/**
 * What a display reads: the dispatcher displays again when one of these is
 * no longer what the last display read. Records of the state are replaced,
 * never changed in place, so that comparing them is comparing identities.
 * The file's status is not among them: it is written on its own (a save
 * must leave what is typed in the panel's forms as it is).
 * @param {Afficheur} c
 * @returns {unknown[]}
 */
export function lus(c) {
  return [c.planning, c.modifications, c.revue, c.fichier?.nom, c.fichier?.lectureSeule, c.infos, c.gestes?.idEnMain ?? null, langue(), ...Object.values(c.etat)];
}

/**
 * The render context of the current state.
 * @param {Afficheur} c
 * @returns {Contexte}
 */
export function contexte(c) {
  const { etat, planning, revue, regles } = c;
  const jour = jourDe(c);
  const onglet = ongletAffiche(etat);
  const reunion = revue === null ? reunionDeReference(planning, etat.reunionRef) : null;
  const montre = affiche(c);
  // The edited planning changes in place, its history tells its states
  // apart; a reviewed meeting's planning and an exported one never change.
  const version = montre === planning ? c.historique?.version ?? null : null;
  const base = construireContexte(
    montre,
    {
      vue: etat.vue,
      echelle: etat.echelle,
      debut: etat.debut,
      personneVue: personneMontree(c),
      projets: etat.projets,
      couleurPar: etat.couleurPar[etat.vue],
      selection: selectionDe(etat),
      evidence: etat.evidence,
      masquerFaites: etat.masquerFaites,
      recherche: etat.recherche,
      reunion,
      reperes: revue === null && onglet === "changements",
      tableau: etat.tableau,
      personneKanban: etat.personneKanban,
      mode: etat.mode,
    },
    jour,
    { cache: c.cache, version },
  );
  const projets = etat.projets;
  const ecran = etat.ecran;
  return {
    ...base,
    ecran,
    ongletDefaut: regles.ongletDefaut,
    ongletChangements: regles.changementsSansReunion || reunion !== null,
    reunions: reunionsRecentes(planning),
    // A read-only page has no meeting to hold.
    rappelReunion: !regles.lectureSeule && rappelReunion(planning, jour),
    revue: revue?.reunion ?? null,
    lectureSeule: regles.lectureSeule || revue !== null,
    onglet: etat.onglet,
    edition: etat.edition,
    voirAnciens: etat.voirAnciens,
    voirInactifs: etat.voirInactifs,
    feriesOuverts: etat.feriesOuverts,
    champsProjetOuverts: etat.champsProjetOuverts,
    paletteProjets: PALETTE_PROJETS,
    palettePersonnes: PALETTE_PERSONNES,
    // The labels and the CSV count are read by one screen each, and cost on a
    // large planning: worked out only while that screen is shown.
    etiquettes: etat.edition === "etiquette" ? toutesLesEtiquettes(planning) : undefined,
    lignesPanneau: clePanneau(etat) === c.placePanneau.cle ? c.placePanneau.lignes : TRANCHE,
    nbTachesCsv: ecran.type === "export" ? planning.taches.filter((tache) => projets === null || projets.has(tache.projet)).length : undefined,
    lignesVisibles: lignesEnVue(c.page.plateau),
    saisieRapide: saisieRapideDe(c),
    version: c.infos?.version,
    theme: etat.theme,
    fichier:
      c.fichier === undefined
        ? undefined
        : { nom: c.fichier.nom, statut: texteStatut(c.fichier), disponible: true, demo: c.fichier.statut === "demo", recents: c.infos?.recents },
  };
}

/**
 * The quick entry as the views draw it: asking first for a project's name in
 * a planning without an active project, until one is typed.
 * @param {Afficheur} c
 * @returns {Contexte["saisieRapide"]}
 */
function saisieRapideDe(c) {
  const saisie = c.etat.saisieRapide;
  if (saisie === null) return null;
  const sansProjet = saisie.projet === null && !c.planning.projets.some((j) => !j.archive);
  return { cible: saisie.cible, etape: sansProjet ? "projet" : "titre" };
}

/**
 * What the board shows of the view: in the Person view, the person's
 * summary above the grid; the dashboard instead of the grid when it is shown.
 * @param {Contexte} ctx
 * @returns {HTMLElement[]}
 */
export function dessinPlateau(ctx) {
  const { vue, tableau, personneVue } = ctx.affichage;
  const personne = vue === "personne" && !tableau && personneVue !== null ? ctx.personnes.get(personneVue) : undefined;
  return personne === undefined ? [rendreGrille(ctx)] : [rendreResume(ctx, personne), rendreGrille(ctx)];
}

/**
 * Draws the board from the context, or what the display's rules put in its
 * place.
 * @param {Afficheur} c
 * @param {Contexte} ctx
 */
function redessinerPlateau(c, ctx) {
  const plateau = c.page.plateau;
  accorderEnfants(plateau, c.regles.plateau(c, ctx, dessinPlateau(ctx)));
  plateau.classList.toggle("avec-evidence", plateau.querySelector(".evidence") !== null);
  plateau.classList.toggle("avec-recherche", ctx.recherche !== null);
}

/**
 * Identifies the screen shown by the board: each keeps its own scroll
 * position, and none opens at another one's.
 * @param {EtatAffichage} etat
 * @returns {string}
 */
function clePlateau(etat) {
  if (etat.conflits !== null) return "conflits";
  if (etat.conflitsCopie !== null) return "conflits-copie";
  if (etat.ecranPlateau.type !== "vue") return etat.ecranPlateau.type;
  return etat.tableau ? "tableau" : etat.vue;
}

/**
 * Where the board is to be scrolled after this display: where it is when it
 * shows the same screen, else where its new screen was left (its top the
 * first time), the screen left keeping its own place.
 * @param {Afficheur} c
 * @returns {{ gauche: number, haut: number, memeEcran: boolean }}
 */
function placePlateau(c) {
  const plateau = c.page.plateau;
  const defilements = c.defilements;
  const ecran = clePlateau(c.etat);
  const actuelle = { gauche: plateau.scrollLeft, haut: plateau.scrollTop };
  if (ecran === defilements.ecran) return { ...actuelle, memeEcran: true };
  if (defilements.ecran !== null) defilements.positions.set(defilements.ecran, actuelle);
  defilements.ecran = ecran;
  return { ...(defilements.positions.get(ecran) ?? { gauche: 0, haut: 0 }), memeEcran: false };
}

/**
 * Identifies the screen shown by the panel: a new screen starts at its top.
 * The tabs are one screen per tab; a record's screen, one per record.
 * @param {EtatAffichage} etat
 * @returns {string}
 */
function clePanneau(etat) {
  const ecran = etat.ecran;
  if (ecran.type === "onglets") return `onglets|${etat.onglet}`;
  return "id" in ecran ? `${ecran.type}|${ecran.id}` : ecran.type;
}

/**
 * @typedef {{ memeEcran: boolean, defilement: number, ancre: { element: Element, selecteurs: string[] } | null, hauteurAncre: number }} PlaceLue
 */

/**
 * Reads the panel's place before the display changes the page.
 * @param {Afficheur} c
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
 * @param {Afficheur} c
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
 * @param {Afficheur} c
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
 * @param {Afficheur} c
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
 * One display of the current state; it changes nothing of it.
 * @param {Afficheur} c
 */
export function rendre(c) {
  c.envoi.lu = lus(c);
  const ctx = contexte(c);
  c.ctx = ctx;
  // Every position is read before the page changes and put back after both
  // drawings, so that the display costs one layout, not one per region.
  const plateau = c.page.plateau;
  const place = placePlateau(c);
  const ancre = place.memeEcran ? lireAncre(plateau) : null;
  const lu = lirePanneau(c);
  // The planning being edited, also while a past meeting is reviewed.
  c.page.nomPlanning.textContent = c.planning.nom;
  afficherStatut(c);
  dessinerBarres(c, ctx, ongletAffiche(c.etat));
  redessinerPlateau(c, ctx);
  redessinerPanneau(c, ctx);
  plateau.scrollLeft = place.gauche;
  plateau.scrollTop = place.haut;
  suivreLignes(c, ancre);
  replacerPanneau(c, lu);
  c.regles.apresRendu(c);
}
