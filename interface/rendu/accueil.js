// The welcome of a planning that is not set up yet: in place of a grid with
// no row, the steps that lead to a planned week (the team, the projects, the
// tasks), each with the button that does it, and the ways to start from an
// existing planning instead (the desktop's recent plannings among them).
// What is already done is shown done; the grid comes back as soon as the
// planning has both a member and a project.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { avatar } from "./postit.js";
import { planningsRecents } from "./reglages.js";

/** @typedef {import("./contexte.js").Contexte} Contexte */

/**
 * Whether the welcome takes the grid's place: an editable planning without
 * any member of the team or without any active project.
 * @param {Contexte} ctx
 * @returns {boolean}
 */
export function accueilMontre(ctx) {
  if (ctx.lectureSeule === true) return false;
  const { personnes, projets } = ctx.planning;
  return !personnes.some((/** @type {any} */ p) => !p.archivee) || !projets.some((/** @type {any} */ j) => !j.archive);
}

/**
 * One step: its title, what it already holds, and its button, the main one
 * when it is the next thing to do.
 * @param {string} titre
 * @param {boolean} faite
 * @param {boolean} suivante
 * @param {HTMLElement[] | string} contenu
 * @param {string} [action]
 * @param {string} [libelle]
 */
function etape(titre, faite, suivante, contenu, action, libelle) {
  return el(
    "li",
    { class: classes("accueil-etape", faite && "faite", suivante && "suivante") },
    el("h3", { texte: titre }),
    typeof contenu === "string" ? el("p", { class: "aide", texte: contenu }) : el("ul", { class: "accueil-liste" }, contenu),
    action !== undefined && el("button", { type: "button", class: classes("bouton", suivante && "principal"), "data-action": action, texte: libelle }),
  );
}

/**
 * The welcome.
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function rendreAccueil(ctx) {
  const membres = ctx.planning.personnes.filter((/** @type {any} */ p) => !p.archivee);
  const actifs = ctx.planning.projets.filter((/** @type {any} */ j) => !j.archive);
  const equipe = membres.length > 0;
  return el(
    "section",
    { class: "accueil", "aria-labelledby": "accueil-titre" },
    el("h2", { id: "accueil-titre", texte: t("accueil.titre") }),
    el("p", { class: "accueil-intro", texte: t("accueil.intro") }),
    el(
      "ol",
      { class: "accueil-etapes" },
      etape(
        t("accueil.equipe"),
        equipe,
        !equipe,
        equipe ? membres.map((p) => el("li", null, avatar(p, "avatar puce-avatar"), el("span", { texte: p.nom }))) : t("accueil.aucunePersonne"),
        "nouvelle-personne",
        t("accueil.ajouterPersonne"),
      ),
      etape(
        t("accueil.projets"),
        actifs.length > 0,
        equipe && actifs.length === 0,
        actifs.length > 0
          ? actifs.map((j) => el("li", null, el("span", { class: "pastille-projet", texte: j.code, style: { background: j.couleur } }), el("span", { texte: j.nom })))
          : t("accueil.aucunProjet"),
        "nouveau-projet",
        t("accueil.ajouterProjet"),
      ),
      etape(t("accueil.taches"), false, false, t("accueil.aideTaches")),
    ),
    el(
      "div",
      { class: "accueil-existant" },
      el("h3", { texte: t("accueil.existant") }),
      el(
        "div",
        { class: "accueil-boutons" },
        el("button", { type: "button", class: "bouton", "data-action": "ouvrir", title: "Ctrl+O", texte: t("accueil.ouvrir") }),
        el("button", { type: "button", class: "bouton", "data-action": "ouvrir-demonstration", title: t("accueil.demonstrationTitre"), texte: t("accueil.demonstration") }),
      ),
      planningsRecents(ctx.fichier?.recents ?? [], "accueil-recents"),
    ),
  );
}
