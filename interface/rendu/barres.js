// The three bars around the board: the top bar (its buttons are fixed in the
// page, their states and counts follow the display), the information banner
// and the filter bar (both built anew at every display). They read the render
// context and the few controller facts it does not hold (`EtatBarres`).
import { t } from "../i18n/i18n.js";
import { ajouterJours } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { avatar, papierPersonneCss } from "./postit.js";
import { dateLongue, prenom, textePeriode } from "./textes.js";

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 *
 * @typedef {object} EtatBarres what the bars show beyond the render context
 * @property {boolean} panneauOuvert the side panel is open
 * @property {number | null} largeurPanneau the side panel's width as dragged, px; null for its own
 * @property {string | null} ongletAffiche the tab the panel shows, null when something else takes it
 * @property {string | null} annulable the undo label of the last action, null when there is nothing to undo
 * @property {boolean} retablissable there is an action to redo
 * @property {boolean} presentation presentation mode is on
 * @property {string | null} vueAvantPersonne the view the Person view goes back to
 */

/** @param {number} n */
const deuxChiffres = (n) => String(n).padStart(2, "0");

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
 * @param {Document} doc the page
 * @param {Contexte} ctx
 * @param {EtatBarres} barres
 */
export function dessinerBarre(doc, ctx, barres) {
  const { affichage } = ctx;
  const trouver = (/** @type {string} */ id) => /** @type {HTMLButtonElement} */ (doc.getElementById(id));
  const kanban = sansTemps(ctx);
  const revue = ctx.revue ?? null;
  for (const [attribut, valeur] of /** @type {const} */ ([
    ["data-vue", affichage.vue],
    ["data-echelle", affichage.echelle],
    ["data-mode", ctx.mode],
  ])) {
    for (const bouton of /** @type {NodeListOf<HTMLButtonElement>} */ (doc.querySelectorAll(`.barre [${attribut}]`))) {
      bouton.classList.toggle("actif", bouton.getAttribute(attribut) === valeur);
      if (attribut !== "data-vue") bouton.disabled = kanban;
    }
  }
  for (const id of ["precedent", "suivant", "aujourdhui"]) trouver(id).disabled = kanban;
  const periode = trouver("periode");
  periode.textContent = textePeriode(affichage, dernierJour(affichage), kanban);
  // Its place is fixed and may cut a long period: the whole of it on hover.
  periode.title = periode.textContent;

  trouver("bouton-tableau").classList.toggle("ouvert", affichage.tableau === true);
  const alertes = trouver("compteur-alertes");
  trouver("nb-alertes").textContent = String(ctx.alertes.length);
  alertes.classList.toggle("zero", ctx.alertes.length === 0);
  trouver("nb-afaire").textContent = String(ctx.afaire.length);
  const changements = trouver("nb-changements");
  changements.textContent = String(ctx.changements?.nombre ?? 0);
  changements.hidden = ctx.changements === null || revue !== null;

  const onglet = barres.ongletAffiche;
  trouver("bouton-afaire").classList.toggle("ouvert", onglet === "afaire");
  alertes.classList.toggle("ouvert", onglet === "alertes");
  const reunion = trouver("bouton-reunion");
  reunion.classList.toggle("ouvert", onglet === "changements" || revue !== null);
  reunion.classList.toggle("rappel", ctx.rappelReunion === true);
  trouver("reglages").classList.toggle("ouvert", barres.panneauOuvert && ctx.apropos === true && !ctx.exporter);
  trouver("exporter").classList.toggle("ouvert", barres.panneauOuvert && Boolean(ctx.exporter));
  trouver("presentation").classList.toggle("actif", barres.presentation);

  const annuler = trouver("annuler");
  annuler.disabled = barres.annulable === null || revue !== null;
  annuler.title = barres.annulable === null ? t("app.rienAAnnuler") : t("app.annulerX", { x: barres.annulable });
  trouver("retablir").disabled = !barres.retablissable || revue !== null;

  const replier = trouver("replier-panneau");
  replier.textContent = barres.panneauOuvert ? "›" : "‹";
  replier.title = t(barres.panneauOuvert ? "barre.replierPanneau" : "barre.deplierPanneau");
  replier.setAttribute("aria-label", replier.title);
  replier.setAttribute("aria-expanded", String(barres.panneauOuvert));
  if (barres.largeurPanneau === null) doc.body.style.removeProperty("--largeur-panneau");
  else doc.body.style.setProperty("--largeur-panneau", `${barres.largeurPanneau}px`);

  const corps = doc.body.classList;
  corps.toggle("mode-calcule", ctx.mode === "calcule");
  corps.toggle("avec-tableau", affichage.tableau === true);
  corps.toggle("panneau-ferme", !barres.panneauOuvert);
  corps.toggle("revue", revue !== null);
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
 * The information banner: the meeting under review, else the post-it in
 * hand, else the highlighted alert; nothing otherwise.
 * @param {Contexte} ctx
 * @param {string | null} enMain the task whose post-it is held in hand
 * @returns {{ enfants: HTMLElement[], alerte: boolean }}
 */
export function rendreBandeau(ctx, enMain) {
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
 * @param {any[]} personnes members, in the planning's order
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
      .filter((/** @type {any} */ j) => !j.archive)
      .map((/** @type {any} */ j) =>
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
export function rendreFiltres(ctx, { vueAvantPersonne }) {
  const { affichage } = ctx;
  const couleur = ctx.couleurPar;
  const segment = (/** @type {string} */ valeur, /** @type {string} */ texte, /** @type {string} */ titre) =>
    el("button", { type: "button", class: classes("seg", couleur === valeur && "actif"), "data-action": "couleur-par", "data-valeur": valeur, title: t(titre), texte: t(texte) });
  const personnes = ctx.planning.personnes.filter((/** @type {any} */ p) => !p.archivee);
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
