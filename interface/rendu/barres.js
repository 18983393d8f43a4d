// The three bars around the board: the top bar (built once from the table
// below, its states, texts and counts following the display), the
// information banner and the filter bar (both built anew at every display).
// They read the render context and the few facts of the display it does not
// hold (`EtatBarres`). The application and the exported page draw the same
// bars: a read-only page simply has no undo, redo, export or settings button.
import { t } from "../i18n/i18n.js";
import { ajouterJours } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { avatar, papierPersonneCss } from "./postit.js";
import { dateLongue, prenom, textePeriode } from "./textes.js";
import { VUES } from "./vues.js";
import { entreeDe } from "./panneau.js";

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("../noyau/types.js").Personne} Personne
 * @typedef {import("../noyau/types.js").Projet} Projet
 * @typedef {import("../noyau/types.js").Reunion} Reunion
 *
 * @typedef {object} EtatBarres what the bars show beyond the render context
 * @property {boolean} panneauOuvert the side panel is open
 * @property {number | null} [largeurPanneau] the side panel's width as dragged, px; null or absent for its own
 * @property {string | null} ongletAffiche the tab the panel shows, null when something else takes it
 * @property {string | null} annulable the undo label of the last action, null when there is nothing to undo
 * @property {boolean} retablissable there is an action to redo
 * @property {boolean} presentation presentation mode is on
 * @property {string | null} vueAvantPersonne the view the Person view goes back to
 * @property {boolean} [filtreFaites] the filter bar offers to hide completed tasks
 * @property {boolean} [masquerFaites] completed tasks are hidden
 * @property {boolean} [conflits] a merge waits for the user's choices: saving is paused
 *
 * What the top bar is built for.
 * @typedef {object} OptionsBarre
 * @property {boolean} lectureSeule a read-only page: nothing to undo, export or set
 * @property {Reunion | null} [reunion] on a read-only page, the meeting its changes are counted from; no
 *   changes button without one
 */

/** @param {number} n */
const deuxChiffres = (n) => String(n).padStart(2, "0");

/**
 * A segment button naming its command, its fixed texts by key.
 * @param {string} action
 * @param {string} valeur
 * @param {string | null} texte key of its text; null for `brut`
 * @param {string | null} titre key of its title
 * @param {string} [brut] a text that is the same in every language
 */
const segment = (action, valeur, texte, titre, brut) =>
  el("button", { type: "button", class: "seg", "data-action": action, "data-valeur": valeur, "data-t": texte, "data-t-title": titre, texte: brut });

/**
 * A group of segment buttons, labelled by key.
 * @param {string} libelle
 * @param {HTMLElement[]} boutons
 */
const groupe = (libelle, boutons) => el("div", { class: "groupe", role: "group", "data-t-aria": libelle }, boutons);

/**
 * The controls of the top bar, after the page's own brand, their fixed texts
 * named by key for the page's translation. On a read-only page the counters
 * are phrases ("3 à planifier"), and the changes button exists only with a
 * meeting and says which.
 * @param {OptionsBarre} options
 * @returns {HTMLElement[]}
 */
export function construireBarre({ lectureSeule, reunion = null }) {
  const ecriture = !lectureSeule;
  /** @param {string} id @param {string} phrase */
  const compte = (id, phrase) => (lectureSeule ? el("span", { id, "data-phrase": phrase }) : el("span", { class: "nb", id }));
  // Two lines, what is shown then what is done: see the stylesheet's top bar.
  const ligne = (/** @type {import("./dom.js").Enfant[]} */ elements) => el("div", { class: "barre-ligne" }, elements);
  return [
    ligne([
      groupe(
        "barre.vue",
        VUES.map((v) => segment("vue", v.nom, v.texte, v.titre, v.texte === null ? "Kanban" : undefined)),
      ),
      groupe("barre.echelle", [segment("echelle", "jour", "barre.jour", null), segment("echelle", "semaine", "barre.semaine", null)]),
      groupe("barre.mode", [segment("mode", "postit", "barre.postit", "barre.postitTitre"), segment("mode", "calcule", "barre.calcule", "barre.calculeTitre")]),
      el(
        "div",
        { class: "navigation" },
        el("button", { type: "button", class: "bouton icone", id: "precedent", "data-action": "decaler", "data-valeur": "-1", "data-t-title": "barre.precedente", "data-t-aria": "barre.precedente", texte: "‹" }),
        el("button", { type: "button", class: "bouton", id: "aujourdhui", "data-action": "aujourdhui", "data-t": "indic.aujourdhui" }),
        el("button", { type: "button", class: "bouton icone", id: "suivant", "data-action": "decaler", "data-valeur": "1", "data-t-title": "barre.suivante", "data-t-aria": "barre.suivante", texte: "›" }),
        el("span", { class: "periode", id: "periode" }),
      ),
    ]),
    ligne([
      ecriture && el("button", { type: "button", class: "bouton icone", id: "annuler", "data-action": "annuler", "data-t-aria": "barre.annuler", texte: "↶" }),
      ecriture && el("button", { type: "button", class: "bouton icone", id: "retablir", "data-action": "retablir", "data-t-title": "barre.retablirTitre", "data-t-aria": "barre.retablir", texte: "↷" }),
      el(
        "button",
        { type: "button", class: "bouton", id: "bouton-afaire", "data-action": "panneau", "data-valeur": "afaire", "data-t-title": "barre.afaireTitre" },
        ecriture && [el("span", { "data-t": "grille.aPlanifier" }), " "],
        compte("nb-afaire", "vis.nonPlanifiees"),
      ),
      el(
        "button",
        { type: "button", class: "bouton", id: "compteur-alertes", "data-action": "panneau", "data-valeur": "alertes", "data-t-title": "barre.alertesTitre" },
        el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }),
        " ",
        el("span", { class: "nb", id: "nb-alertes" }),
        " ",
        el("span", { "data-t": "barre.alertes" }),
      ),
      (ecriture || reunion !== null) &&
        el(
          "button",
          {
            type: "button",
            class: "bouton",
            id: "bouton-reunion",
            "data-action": "panneau",
            "data-valeur": "changements",
            "data-t-title": ecriture ? "barre.reunionTitre" : null,
            title: reunion === null ? null : t("vis.depuis", { nom: reunion.nom }),
          },
          ecriture && [el("span", { "data-t": "tab.col.reunion" }), " "],
          compte("nb-changements", "vis.changements"),
        ),
      el("button", { type: "button", class: "bouton", id: "bouton-tableau", "data-action": "tableau", "data-t": "tab.titre", "data-t-title": ecriture ? "barre.tableauTitre" : "vis.tableauTitre" }),
      el("button", { type: "button", class: "bouton", id: "presentation", "data-action": "presentation", "data-t": "barre.presentation", "data-t-title": "barre.presentationTitre" }),
      ecriture && el("button", { type: "button", class: "bouton", id: "exporter", "data-action": "exporter", "data-t": "barre.exporter", "data-t-title": "barre.exporterTitre" }),
      ecriture && el("button", { type: "button", class: "bouton icone", id: "reglages", "data-action": "reglages", "data-t-title": "cfg.titre", "data-t-aria": "cfg.titre", texte: "⚙" }),
    ]),
  ];
}

/**
 * Writes a count: the number alone, or on a read-only page the phrase its
 * element names.
 * @param {HTMLElement} element
 * @param {number} n
 */
function ecrireCompte(element, n) {
  const phrase = element.getAttribute("data-phrase");
  element.textContent = phrase === null ? String(n) : String(t(phrase, { n }));
}

/**
 * The last displayed day.
 * @param {{ debut: string, echelle: string }} affichage
 * @returns {string}
 */
export function dernierJour({ debut, echelle }) {
  return ajouterJours(debut, (echelle === "semaine" ? 28 : 7) - 1);
}

/**
 * The Kanban view without the dashboard: no time to navigate.
 * @param {Contexte} ctx
 */
const sansTemps = (ctx) => ctx.affichage.vue === "kanban" && !ctx.affichage.tableau;

/**
 * Sets the states, texts and counts of the top bar and the page classes.
 * A button the bar was built without is left out.
 * @param {Document} doc the page
 * @param {Contexte} ctx
 * @param {EtatBarres} barres
 */
export function dessinerBarre(doc, ctx, barres) {
  const { affichage } = ctx;
  const trouver = (/** @type {string} */ id) => /** @type {HTMLButtonElement | null} */ (doc.getElementById(id));
  const kanban = sansTemps(ctx);
  const revue = ctx.revue ?? null;
  for (const [action, valeur] of /** @type {const} */ ([
    ["vue", affichage.vue],
    ["echelle", affichage.echelle],
    ["mode", ctx.mode],
  ])) {
    for (const bouton of /** @type {NodeListOf<HTMLButtonElement>} */ (doc.querySelectorAll(`.barre [data-action="${action}"]`))) {
      bouton.classList.toggle("actif", bouton.getAttribute("data-valeur") === valeur);
      if (action !== "vue") bouton.disabled = kanban;
    }
  }
  for (const id of ["precedent", "suivant", "aujourdhui"]) {
    const bouton = trouver(id);
    if (bouton !== null) bouton.disabled = kanban;
  }
  const periode = trouver("periode");
  if (periode !== null) {
    periode.textContent = textePeriode(affichage, dernierJour(affichage), kanban);
    // Its place is fixed and may cut a long period: the whole of it on hover.
    periode.title = periode.textContent;
  }

  trouver("bouton-tableau")?.classList.toggle("ouvert", affichage.tableau === true);
  const alertes = trouver("compteur-alertes");
  const nbAlertes = trouver("nb-alertes");
  if (nbAlertes !== null) nbAlertes.textContent = String(ctx.alertes.length);
  alertes?.classList.toggle("zero", ctx.alertes.length === 0);
  const afaire = trouver("nb-afaire");
  if (afaire !== null) ecrireCompte(afaire, ctx.afaire.length);
  const changements = trouver("nb-changements");
  if (changements !== null) {
    ecrireCompte(changements, ctx.changements?.nombre ?? 0);
    changements.hidden = ctx.changements === null || revue !== null;
  }

  const onglet = barres.ongletAffiche;
  trouver("bouton-afaire")?.classList.toggle("ouvert", onglet === "afaire");
  alertes?.classList.toggle("ouvert", onglet === "alertes");
  const reunion = trouver("bouton-reunion");
  reunion?.classList.toggle("ouvert", onglet === "changements" || revue !== null);
  reunion?.classList.toggle("rappel", ctx.rappelReunion === true);
  const bouton = ctx.ecran === undefined ? null : entreeDe(ctx.ecran).bouton;
  trouver("reglages")?.classList.toggle("ouvert", barres.panneauOuvert && bouton === "reglages");
  trouver("exporter")?.classList.toggle("ouvert", barres.panneauOuvert && bouton === "exporter");
  trouver("presentation")?.classList.toggle("actif", barres.presentation);

  const annuler = trouver("annuler");
  if (annuler !== null) {
    annuler.disabled = barres.annulable === null || revue !== null;
    annuler.title = barres.annulable === null ? t("app.rienAAnnuler") : t("app.annulerX", { x: barres.annulable });
  }
  const retablir = trouver("retablir");
  if (retablir !== null) retablir.disabled = !barres.retablissable || revue !== null;

  // The panel's edge, where the page has one (an exported page has none).
  const replier = trouver("replier-panneau");
  if (replier !== null) {
    replier.textContent = barres.panneauOuvert ? "›" : "‹";
    replier.title = t(barres.panneauOuvert ? "barre.replierPanneau" : "barre.deplierPanneau");
    replier.setAttribute("aria-label", replier.title);
    replier.setAttribute("aria-expanded", String(barres.panneauOuvert));
  }
  const largeur = barres.largeurPanneau ?? null;
  if (largeur === null) doc.body.style.removeProperty("--largeur-panneau");
  else doc.body.style.setProperty("--largeur-panneau", `${largeur}px`);

  const corps = doc.body.classList;
  corps.toggle("mode-calcule", ctx.mode === "calcule");
  corps.toggle("avec-tableau", affichage.tableau === true);
  corps.toggle("panneau-ferme", !barres.panneauOuvert);
  corps.toggle("revue", revue !== null);
  corps.toggle("presentation", barres.presentation);
}

/**
 * The banner of a planning whose file is read-only, with the way to keep
 * its changes: "Enregistrer sous…".
 * @param {string} nom the file's name
 * @returns {{ enfants: HTMLElement[], alerte: boolean }}
 */
export function rendreBandeauLectureSeule(nom) {
  return {
    enfants: [
      el("span", { "aria-hidden": "true", texte: "🔒" }),
      el("span", { texte: t("app.lectureSeuleBandeau", { nom }) }),
      el("button", { type: "button", class: "bouton", "data-action": "enregistrer-sous", texte: t("cfg.enregistrerSous") }),
    ],
    alerte: true,
  };
}

/** The discreet "or Esc" that ends every banner. */
const ouEchap = () => el("span", { class: "ou-echap", texte: t("app.ouEchap") });

/**
 * The information banner: paused saving, else the meeting under review,
 * else the post-it in hand, else the highlighted alert; nothing otherwise.
 * Paused saving comes before anything else: changes are not on disk.
 * @param {Contexte} ctx
 * @param {string | null} enMain the task whose post-it is held in hand
 * @param {boolean} [conflits] a merge waits for the user's choices
 * @returns {{ enfants: HTMLElement[], alerte: boolean }}
 */
export function rendreBandeau(ctx, enMain, conflits = false) {
  if (conflits) return { enfants: [el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }), el("strong", { texte: t("fusion.bandeau") })], alerte: true };
  const revue = ctx.revue ?? null;
  if (revue !== null) {
    const texte = t("app.revueBandeau", { d: dateLongue(revue.date), h: heureReunion(revue.heure) });
    return {
      enfants: [
        el("span", { "aria-hidden": "true", texte: "📷" }),
        el("strong", { texte: revue.nom }),
        el("span", { texte }),
        el("button", { type: "button", class: "bouton", "data-action": "revenir-planning", texte: t("tab.revenir") }),
        ouEchap(),
      ],
      alerte: false,
    };
  }
  const tache = enMain === null ? undefined : ctx.taches.get(enMain);
  if (tache !== undefined) {
    const cle = ctx.affichage.vue === "projet" ? "app.enMainProjet" : "app.enMain";
    return {
      enfants: [
        el("span", { "aria-hidden": "true", texte: "✋" }),
        el("span", { texte: t(cle, { titre: tache.titre }) }),
        el("span", { class: "en-main-clavier", texte: t("app.enMainClavier") }),
        el("button", { type: "button", class: "bouton", "data-action": "lacher", texte: t("commun.annuler") }),
        ouEchap(),
      ],
      alerte: false,
    };
  }
  const evidence = ctx.evidence;
  if (evidence !== null) {
    return {
      enfants: [
        el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }),
        el("strong", { texte: evidence.titre }),
        el("span", { texte: evidence.texte }),
        el("button", { type: "button", class: "bouton", "data-action": "fermer-evidence", texte: t("commun.fermer") }),
        ouEchap(),
      ],
      alerte: true,
    };
  }
  return { enfants: [], alerte: false };
}

/** A thin separator between the groups of the filter bar. */
const separateur = () => el("span", { class: "separateur", "aria-hidden": "true" });

/** @param {string} cle */
const legende = (cle) => el("span", { class: "legende-titre", texte: t(cle) });

/**
 * The person filters of the current view.
 * @param {Contexte} ctx
 * @param {Personne[]} personnes members, in the planning's order
 * @param {string | null} vueAvantPersonne
 * @returns {HTMLElement[]}
 */
function filtresPersonnes(ctx, personnes, vueAvantPersonne) {
  const { affichage } = ctx;
  if (sansTemps(ctx)) {
    return personnes.map((p) => {
      const actif = affichage.personneKanban === p.id;
      return el(
        "button",
        {
          type: "button",
          class: classes("filtre-personne", actif && "actif"),
          "aria-pressed": String(actif),
          "data-action": "filtre-personne-kanban",
          "data-valeur": p.id,
          title: actif ? t("exp.equipe") : t("flt.seulement", { nom: p.nom }),
        },
        avatar(p),
      );
    });
  }
  if (affichage.vue === "personne") {
    return personnes.map((p) => {
      const montre = affichage.personneVue === p.id;
      const retour = vueAvantPersonne === "projet" ? "flt.revenirProjet" : "flt.revenirEquipe";
      return el(
        "button",
        {
          type: "button",
          class: classes("puce", montre && "actif"),
          "data-action": "choisir-personne",
          "data-valeur": p.id,
          title: montre ? t(retour) : t("flt.voir", { nom: p.nom }),
        },
        avatar(p, "avatar puce-avatar"),
        p.nom,
      );
    });
  }
  return personnes.map((p) => {
    const libelle = t("tab.voirPlanningDe", { nom: p.nom });
    // The name said starts with the initials shown, for a voice command that names them.
    return el(
      "button",
      { type: "button", class: "filtre-personne", "data-action": "voir-personne-rapide", "data-valeur": p.id, title: libelle, "aria-label": `${p.initiales}, ${libelle}` },
      avatar(p),
    );
  });
}

/**
 * The project filter: "All", then one chip per active project.
 * @param {Contexte} ctx
 * @returns {HTMLElement[]}
 */
function filtreProjets(ctx) {
  const filtre = ctx.affichage.projets ?? null;
  return [
    legende("flt.projets"),
    el("button", { type: "button", class: classes("puce", filtre === null && "actif"), "data-action": "tous-projets", texte: t("flt.tous") }),
    ...ctx.planning.projets
      .filter((j) => !j.archive)
      .map((j) =>
        el(
          "button",
          {
            type: "button",
            class: classes("puce", filtre?.has(j.id) && "actif", filtre !== null && !filtre.has(j.id) && "eteinte"),
            "data-action": "basculer-projet",
            "data-valeur": j.id,
            title: t("flt.basculerProjet"),
          },
          el("span", { class: "puce-point", style: { background: j.couleur } }),
          j.nom,
        ),
      ),
  ];
}

/**
 * The filter bar: colouring, people, projects and legends.
 * @param {Contexte} ctx
 * @param {EtatBarres} barres
 * @returns {HTMLElement[]}
 */
export function rendreFiltres(ctx, { vueAvantPersonne, filtreFaites = false, masquerFaites = false }) {
  const { affichage } = ctx;
  const couleur = ctx.couleurPar;
  const segment = (/** @type {string} */ valeur, /** @type {string} */ texte, /** @type {string} */ titre) =>
    el("button", { type: "button", class: classes("seg", couleur === valeur && "actif"), "data-action": "couleur-par", "data-valeur": valeur, title: t(titre), texte: t(texte) });
  const personnes = ctx.planning.personnes.filter((p) => !p.archivee);
  const enfants = [
    legende("flt.couleur"),
    el(
      "div",
      { class: "groupe petit", role: "group", "aria-label": t("flt.colorerPar") },
      segment("projet", "csv.col.projet", "flt.colorerProjet"),
      segment("personne", "csv.col.personne", "flt.colorerPersonne"),
    ),
    separateur(),
    legende("flt.personne"),
    ...filtresPersonnes(ctx, personnes, vueAvantPersonne),
  ];
  if (affichage.vue !== "personne") enfants.push(separateur(), ...filtreProjets(ctx));
  if (filtreFaites) {
    enfants.push(
      el("button", { type: "button", class: classes("puce", masquerFaites && "actif"), "aria-pressed": String(masquerFaites), "data-action": "masquer-faites", texte: t("flt.masquerFaites") }),
    );
  }
  if (couleur === "personne" && affichage.vue !== "personne") {
    enfants.push(
      el(
        "span",
        { class: "legende", role: "group", "aria-label": t("flt.couleurChaque") },
        ...personnes.map((p) =>
          el(
            "span",
            { class: "legende-personne", title: p.nom },
            el("span", { class: "legende-couleur", style: { background: papierPersonneCss(p.couleur), borderColor: p.couleur } }),
            prenom(p),
          ),
        ),
      ),
    );
  }
  enfants.push(
    el(
      "span",
      { class: "legende-symboles" },
      el("span", { texte: t("flt.legPriorite") }),
      el("span", { texte: t("flt.legStatut") }),
      el("span", { texte: t("flt.legEcheance") }),
    ),
  );
  return enfants;
}

/**
 * The time of a meeting for "date.heureMinute", from its "HH:MM".
 * @param {string} heure
 */
function heureReunion(heure) {
  const [h, m] = heure.split(":").map(Number);
  return t("date.heureMinute", { h: deuxChiffres(h), m: deuxChiffres(m) });
}
