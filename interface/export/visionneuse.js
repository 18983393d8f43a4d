// The read-only viewer inside an exported page. It reads the planning of the
// "donnees" element, validates it like an opened file, and shows it with the
// application's own display: the same bars, views, rows drawn in view only,
// commands and keys, under the rules of a read-only page (no command that
// changes the planning, the alerts' tab first, a filter hiding completed
// tasks, the browser's full screen). Nothing is stored and nothing leaves the
// page.
import { t, choisirLangue } from "../i18n/i18n.js";
import { aujourdhui } from "../noyau/calendrier.js";
import { semaineDe } from "../noyau/charge.js";
import { derniereReunion } from "../noyau/reunions.js";
import { validerPlanning } from "../noyau/validation.js";
import { el } from "../rendu/dom.js";
import { construireBarre } from "../rendu/barres.js";
import { TRANCHE } from "../rendu/listes.js";
import { creerCache } from "../rendu/cache.js";
import { traduirePage } from "../rendu/textes.js";
import { VUES, coloriagesInitiaux, estColoriage, estVue } from "../rendu/vues.js";
import { defilementsInitiaux, envoiInitial, etatInitial, premierePersonne } from "../controleur/afficheur.js";
import { rendre, suivreAncre } from "../controleur/affichage.js";
import { ecouter } from "../controleur/ecoute.js";
import { envoyer } from "../controleur/envoi.js";
import { COMMANDES_AFFICHAGE, basculerPresentation } from "../controleur/navigation.js";

const DATE = /^\d{4}-\d{2}-\d{2}$/;

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../controleur/afficheur.js").Afficheur} Afficheur
 * @typedef {import("../controleur/afficheur.js").EtatAffichage} EtatAffichage
 * @typedef {import("../controleur/afficheur.js").Regles} Regles
 * @typedef {import("../controleur/afficheur.js").Page} Page
 *
 * The export record of the page: how the application displayed the planning
 * when it was exported, for whom and when. Read from the page, so untrusted.
 * @typedef {{ vue?: unknown, echelle?: unknown, mode?: unknown, debut?: unknown, couleurPar?: Record<string, unknown> | null, pour?: unknown, genereLe?: unknown, langue?: unknown }} Export
 */

/** What a read-only page may do. */
/** @type {Regles} */
const REGLES = Object.freeze({
  lectureSeule: true,
  ongletDefaut: "alertes",
  changementsSansReunion: false,
  filtreFaites: true,
  clicPostit: true,
  actions: COMMANDES_AFFICHAGE,
  choix: () => undefined,
  touchesCtrl: {},
  touchesSansCtrl: {},
  touchesEnMain: {},
  pleinEcran: (_c, actif) => {
    if (actif) document.documentElement.requestFullscreen?.().catch(() => {});
    else if (document.fullscreenElement) document.exitFullscreen?.().catch(() => {});
  },
  plateau: (_c, _ctx, dessin) => dessin,
  apresRendu: () => {},
});

/**
 * The display state the page opens on: the export's view, scale, mode,
 * colourings and week, each when it is one the application knows.
 * @param {Planning} planning
 * @param {Export} exp
 * @param {string} jour
 * @returns {EtatAffichage}
 */
function etatDeLExport(planning, exp, jour) {
  const couleurPar = coloriagesInitiaux();
  for (const { nom } of VUES) {
    const choisie = exp.couleurPar?.[nom];
    if (estColoriage(choisie)) couleurPar[nom] = choisie;
  }
  const debut = typeof exp.debut === "string" && DATE.test(exp.debut) ? exp.debut : jour;
  return {
    ...etatInitial(),
    vue: estVue(exp.vue) ? exp.vue : "equipe",
    echelle: exp.echelle === "semaine" ? "semaine" : "jour",
    mode: exp.mode === "calcule" ? "calcule" : "postit",
    debut: semaineDe(planning, debut),
    personneVue: premierePersonne(planning),
    couleurPar,
    onglet: "alertes",
  };
}

/**
 * The export line of the brand: for whom, and when.
 * @param {Export} exp
 */
function ligneExport(exp) {
  const pour = typeof exp.pour === "string" && exp.pour !== "" ? t("vis.pour", { nom: exp.pour }) + " · " : "";
  const moment = typeof exp.genereLe === "string" ? new Date(exp.genereLe) : null;
  if (moment === null || Number.isNaN(moment.getTime())) return pour + t("vis.lectureSeule");
  const deux = (/** @type {number} */ n) => String(n).padStart(2, "0");
  const h = t("date.heureMinute", { h: deux(moment.getHours()), m: deux(moment.getMinutes()) });
  return pour + t("vis.genere", { j: moment.getDate(), m: t("date.moisLongs")[moment.getMonth()], a: moment.getFullYear(), h });
}

/**
 * The page skeleton, built once: the application's page, with the export
 * line in the brand and no message line.
 * @param {Planning} planning
 * @param {Export} exp
 * @returns {Page}
 */
function squelette(planning, exp) {
  const ligne = ligneExport(exp);
  const nomPlanning = el("span", { class: "nom-planning", id: "nom-planning", title: planning.nom });
  const etatFichier = el("span", { class: "marque-fichier", id: "etat-fichier", title: ligne, texte: ligne });
  const barre = el(
    "header",
    { class: "barre" },
    el(
      "div",
      { class: "marque" },
      el("span", { class: "marque-logo", "aria-hidden": "true", texte: "T'" }),
      el("div", { class: "marque-texte" }, el("h1", { class: "marque-nom", title: "Tessel'", texte: "Tessel'" }), nomPlanning, etatFichier),
    ),
    construireBarre({ lectureSeule: true, reunion: derniereReunion(planning) }),
  );
  const filtres = el("div", { class: "filtres", id: "filtres", role: "group", "data-t-aria": "barre.filtres" });
  const recherche = /** @type {HTMLInputElement} */ (
    el("input", {
      type: "search",
      class: "champ-recherche",
      id: "recherche",
      "data-t-placeholder": "barre.recherche",
      "data-t-aria": "barre.rechercheAria",
      "data-t-title": "barre.rechercheTitre",
      maxlength: "100",
      spellcheck: "false",
      autocomplete: "off",
    })
  );
  const bandeau = el("div", { class: "bandeau-info", id: "bandeau-info", role: "status", hidden: true });
  const plateau = el("main", { class: "plateau", id: "plateau", tabindex: "0", "data-t-aria": "cfg.planning" });
  const panneau = el("aside", { class: "panneau", id: "panneau", "data-t-aria": "barre.panneau" });
  document.body.replaceChildren(
    barre,
    // As in the application: every part of the page in a landmark.
    el("div", { class: "ligne-filtres", role: "search", "data-t-aria": "barre.filtres" }, filtres, el("label", { class: "recherche" }, el("span", { "aria-hidden": "true", texte: "⌕" }), recherche)),
    bandeau,
    el("div", { class: "corps" }, plateau, panneau),
  );
  document.body.classList.add("lecture-seule");
  traduirePage(document);
  return { document, barre, nomPlanning, etatFichier, filtres, recherche, bandeau, plateau, panneau, message: null };
}

/**
 * The error page: one paragraph, nothing else.
 * @param {string} message
 */
function pageErreur(message) {
  document.body.replaceChildren(el("p", { class: "erreur-export", texte: t("vis.erreur", { e: message }) }));
}

/** Reads, validates and shows the embedded planning. */
function demarrer() {
  let donnees;
  try {
    donnees = JSON.parse(document.getElementById("donnees")?.textContent ?? "");
  } catch {
    pageErreur(t("vis.illisible"));
    return;
  }
  /** @type {Export} */
  const exp = donnees !== null && typeof donnees === "object" && donnees.export !== null && typeof donnees.export === "object" ? donnees.export : {};
  choisirLangue(exp.langue === "en" ? "en" : "fr");
  document.documentElement.lang = t("langue.code");
  const lecture = validerPlanning(donnees?.planning);
  if (!lecture.ok) {
    pageErreur(/** @type {string} */ (lecture.erreur));
    return;
  }
  /** @type {Planning} */
  const planning = lecture.planning;
  /** @type {Afficheur} */
  const v = {
    planning,
    revue: null,
    etat: etatDeLExport(planning, exp, aujourdhui()),
    page: squelette(planning, exp),
    regles: REGLES,
    ctx: null,
    maintenant: () => new Date(),
    modifications: 0,
    placePanneau: { cle: null, ancre: null, lignes: TRANCHE, observateur: null },
    cache: creerCache(),
    gestes: null,
    envoi: envoiInitial(),
    defilements: defilementsInitiaux(),
    minuterieMessage: null,
  };
  suivreAncre(v);
  ecouter(v);
  // Leaving the browser's full screen by its own keys ends presentation mode.
  document.addEventListener("fullscreenchange", () => {
    if (document.fullscreenElement === null && v.etat.presentation) envoyer(v, () => basculerPresentation(v));
  });
  rendre(v);
}

// The script stands at the end of the body; waiting for the end of parsing
// leaves nothing of the page's text behind the body it writes.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", demarrer);
else demarrer();
