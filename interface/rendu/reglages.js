// The settings screen of the side panel: the file in use and the file
// commands, the team's people and the projects (each line opens its card),
// the project fields, the team settings with the upcoming holidays, the
// interface language and About. Every control only names what it asks for.
import { t, langue, LANGUES } from "../i18n/i18n.js";
import { reglagesEffectifs } from "../noyau/calendrier.js";
import { el, classes } from "./dom.js";
import { champConfig, choixJours, enPlace, joursFeriesEquipe, optionsCalendriers } from "./edition.js";
import { heuresTexte, joursTravaillesTexte } from "./textes.js";
import { avatar } from "./postit.js";

/** @typedef {import("./contexte.js").Contexte} Contexte */

/**
 * @param {string} cle heading text key
 * @param {...import("./dom.js").Enfant} contenu
 */
function section(cle, ...contenu) {
  return [el("h3", { class: "section", texte: t(cle) }), contenu];
}

/** @param {string} cle */
const aide = (cle) => el("p", { class: "aide", texte: t(cle) });

/**
 * A button of the file section.
 * @param {string} action
 * @param {string} cle label
 * @param {string | null} titre
 * @param {boolean} [inactif]
 */
function boutonFichier(action, cle, titre, inactif = false) {
  return el("button", { type: "button", class: "bouton", "data-action": action, title: titre, disabled: inactif, texte: t(cle) });
}

/**
 * The desktop's recent plannings, each opened by one click: its name, and
 * its folder to tell two of one name apart. Shown on the settings screen and
 * on the welcome, which may be on the page together: each names its title
 * by an id of its own.
 * @param {{ nom: string, chemin: string }[]} recents
 * @param {string} [idTitre]
 * @returns {HTMLElement | null} null when there is none
 */
export function planningsRecents(recents, idTitre = "titre-recents") {
  if (recents.length === 0) return null;
  return el(
    "div",
    { class: "recents" },
    el("p", { class: "recents-titre", id: idTitre, texte: t("cfg.recents") }),
    el(
      "ul",
      { class: "liste-recents", "aria-labelledby": idTitre },
      recents.map(({ nom, chemin }) =>
        el(
          "li",
          {},
          ligneConfig(
            "ouvrir-recent",
            chemin,
            t("cfg.ouvrirRecent", { chemin }),
            false,
            el("span", { class: "ligne-config-nom", texte: nom.replace(/\.tessel$/iu, "") }),
            el("span", { class: "ligne-config-info", texte: chemin.slice(0, Math.max(0, chemin.length - nom.length - 1)) }),
          ),
        ),
      ),
    ),
  );
}

/** @param {Contexte} ctx */
function fichier(ctx) {
  const f = ctx.fichier ?? { nom: null, statut: "", disponible: false, demo: false };
  const sansNatif = !f.disponible;
  return section(
    "cfg.fichier",
    champConfig(t("cfg.planning"), f.demo ? t("cfg.demonstration") : (f.nom ?? t("cfg.sansFichier"))),
    champConfig(t("cfg.etat"), f.statut),
    aide(f.disponible ? "cfg.aideFichier" : "cfg.aideNavigateur"),
    el(
      "div",
      { class: "boutons-fichier" },
      boutonFichier("nouveau-planning", "cfg.nouveau", t("cfg.nouveauTitre")),
      boutonFichier("nouveau-depuis-modele", "cfg.modele", t("cfg.modeleTitre")),
      boutonFichier("sauvegardes", "cfg.sauvegardes", t("cfg.sauvegardesTitre"), sansNatif || f.nom === null),
      boutonFichier("ouvrir", "cfg.ouvrir", "Ctrl+O", sansNatif),
      boutonFichier("enregistrer-sous", "cfg.enregistrerSous", t("cfg.raccourciEnregistrerSous"), sansNatif),
      boutonFichier("importer-csv", "cfg.importer", t("cfg.importerTitre")),
    ),
    planningsRecents(f.recents ?? []),
  );
}

/**
 * "+ " and a label: the button that adds a record.
 * @param {string} action
 * @param {string} cle
 */
const boutonAjout = (action, cle) => el("button", { type: "button", class: "bouton-ajout", "data-action": action, texte: `+ ${t(cle)}` });

/**
 * The check box that lists the hidden records too, with their number.
 * @param {string} action
 * @param {string} cle
 * @param {boolean} coche
 * @param {number} n
 */
function caseVoir(action, cle, coche, n) {
  return el("label", { class: "case-voir" }, el("input", { type: "checkbox", "data-action": action, checked: coche }), " ", t(cle, { n }));
}

/**
 * A line that opens a card.
 * @param {string} action
 * @param {string} id
 * @param {string} titre
 * @param {boolean} inactif
 * @param {...import("./dom.js").Enfant} contenu
 */
function ligneConfig(action, id, titre, inactif, ...contenu) {
  return el(
    "button",
    { type: "button", class: classes("ligne-config", inactif && "inactif"), "data-action": action, "data-valeur": id, title: titre },
    contenu,
    el("span", { class: "chevron", "aria-hidden": "true", texte: "›" }),
  );
}

/** @param {Contexte} ctx */
function equipe(ctx) {
  const { planning, jour } = ctx;
  const personnes = planning.personnes;
  const anciens = personnes.filter((p) => p.archivee).length;
  const listees = personnes.filter((p) => !p.archivee || ctx.voirAnciens === true);
  return section(
    "grille.coinEquipe",
    listees.length === 0 && aide("cfg.aucunePersonne"),
    listees.map((p) => {
      const effectifs = reglagesEffectifs(planning, p);
      const info = p.archivee
        ? t("cfg.ancienMembre")
        : t("cfg.infoPersonne", {
            h: heuresTexte(effectifs.heures_par_jour),
            jours: joursTravaillesTexte(effectifs.jours_travailles),
            abs: p.absences.filter((a) => a.fin >= jour).length,
          });
      return ligneConfig(
        "ouvrir-personne",
        p.id,
        t("cfg.ouvrirPersonne"),
        p.archivee,
        avatar(p, "puce-avatar"),
        el("span", { class: "ligne-config-nom", texte: p.nom }),
        el("span", { class: "ligne-config-info", texte: info }),
      );
    }),
    el(
      "div",
      { class: "ligne-ajout" },
      boutonAjout("nouvelle-personne", "cfg.nouvellePersonne"),
      anciens > 0 && caseVoir("voir-anciens", "cfg.voirAnciens", ctx.voirAnciens === true, anciens),
    ),
  );
}

/** @param {Contexte} ctx */
function projets(ctx) {
  const liste = ctx.planning.projets;
  const inactifs = liste.filter((j) => j.archive).length;
  /** @type {Map<string, number>} */
  const taches = new Map();
  for (const tache of ctx.planning.taches) taches.set(tache.projet, (taches.get(tache.projet) ?? 0) + 1);
  return section(
    "grille.coinProjets",
    liste
      .filter((j) => !j.archive || ctx.voirInactifs === true)
      .map((j) =>
        ligneConfig(
          "ouvrir-projet",
          j.id,
          t("cfg.ouvrirProjet"),
          j.archive,
          el("span", { class: "pastille-projet", texte: j.code, style: { background: j.couleur } }),
          el("span", { class: "ligne-config-nom", texte: j.nom }),
          el("span", { class: "ligne-config-info", texte: j.archive ? t("cfg.inactifMin") : t("tab.nTaches", { n: taches.get(j.id) ?? 0 }) }),
        ),
      ),
    el(
      "div",
      { class: "ligne-ajout" },
      boutonAjout("nouveau-projet", "cfg.nouveauProjet"),
      inactifs > 0 && caseVoir("voir-inactifs", "cfg.voirInactifs", ctx.voirInactifs === true, inactifs),
    ),
  );
}

/**
 * A check box of a project field.
 * @param {string} action
 * @param {string} id
 * @param {boolean} coche
 * @param {string} cle label
 * @param {string} titre
 */
function caseChamp(action, id, coche, cle, titre) {
  return el(
    "label",
    { class: "case-champ", title: t(titre) },
    el("input", { type: "checkbox", "data-action": action, "data-valeur": id, checked: coche }),
    " ",
    t(cle),
  );
}

/** @param {Contexte} ctx */
function champsProjet(ctx) {
  const champs = ctx.planning.champs_projet;
  return section(
    "cfg.champsProjets",
    aide("cfg.aideChamps"),
    champs.map((c, i) =>
      el(
        "div",
        { class: classes("ligne-champ-config", !c.visible && "inactif") },
        enPlace(ctx, "champ.nom." + c.id, c.nom, { max: 40, etiquette: t("cfg.nomChamp") }),
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "champ-monter",
          "data-valeur": c.id,
          disabled: i === 0,
          title: t("cfg.monter"),
          "aria-label": t("cfg.monterX", { x: c.nom }),
          texte: "↑",
        }),
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "champ-descendre",
          "data-valeur": c.id,
          disabled: i === champs.length - 1,
          title: t("cfg.descendre"),
          "aria-label": t("cfg.descendreX", { x: c.nom }),
          texte: "↓",
        }),
        caseChamp("champ-visible", c.id, c.visible, "cfg.affiche", "cfg.afficheTitre"),
        caseChamp("champ-entete", c.id, c.entete, "cfg.entete", "cfg.enteteTitre"),
      ),
    ),
    boutonAjout("nouveau-champ", "cfg.ajouterChamp"),
  );
}

/**
 * A number of days edited in place, followed by what it counts.
 * @param {Contexte} ctx
 * @param {string} cle
 * @param {number} n
 * @param {string} etiquette
 * @param {string} suite
 */
const joursEnPlace = (ctx, cle, n, etiquette, suite) => [
  enPlace(ctx, cle, String(n), { etiquette: t(etiquette) }),
  " ",
  el("span", { class: "champ-suite", texte: t(suite) }),
];

/** @param {Contexte} ctx */
function reglagesEquipe(ctx) {
  const { planning } = ctx;
  const { equipe: e, alertes } = planning.reglages;
  const longs = /** @type {string[]} */ (t("date.joursLongs"));
  return section(
    "cfg.reglagesEquipe",
    aide("cfg.aideHeritage"),
    champConfig(t("cfg.nomPlanning"), enPlace(ctx, "planning.nom", planning.nom, { max: 100, etiquette: t("cfg.nomPlanning") })),
    champConfig(t("cfg.heuresParJour"), enPlace(ctx, "equipe.heures", heuresTexte(e.heures_par_jour), { etiquette: t("cfg.heuresParJour") })),
    champConfig(t("cfg.joursTravailles"), choixJours("equipe-jour", e.jours_travailles)),
    champConfig(
      t("cfg.joursFeries"),
      el("select", { "data-choix": "equipe.feries", "aria-label": t("cfg.feriesEquipe") }, optionsCalendriers(e.feries)),
    ),
    joursFeriesEquipe(ctx),
    champConfig(
      t("cfg.debutSemaine"),
      el(
        "select",
        { "data-choix": "semaine.premier", "aria-label": t("cfg.premierJour") },
        longs.map((nom, i) => el("option", { value: String(i + 1), selected: planning.reglages.premier_jour_semaine === i + 1, texte: nom })),
      ),
    ),
    champConfig(t("cfg.alerteEcheance"), joursEnPlace(ctx, "alertes.seuil", alertes.seuil_echeance_jours, "cfg.seuilEcheance", "cfg.joursOuvresAvant")),
    champConfig(t("cfg.alerteBloquee"), joursEnPlace(ctx, "alertes.bloquee", alertes.bloquee_jours, "cfg.seuilBloquee", "cfg.joursApresBloque")),
  );
}

/** The colour schemes the settings offer: the desktop's, light, dark. */
export const THEMES = Object.freeze(["systeme", "clair", "sombre"]);

/** @param {Contexte} ctx */
function choixTheme(ctx) {
  return section(
    "cfg.apparence",
    champConfig(
      t("cfg.theme"),
      el(
        "select",
        { "data-choix": "theme", "aria-label": t("cfg.theme") },
        THEMES.map((theme) => el("option", { value: theme, selected: theme === (ctx.theme ?? "systeme"), texte: t(`cfg.theme.${theme}`) })),
      ),
    ),
    aide("cfg.aideTheme"),
  );
}

function choixLangue() {
  return section(
    "cfg.langue",
    champConfig(
      t("cfg.langueInterface"),
      el(
        "select",
        { "data-choix": "langue", "aria-label": t("cfg.langueInterface") },
        LANGUES.map((l) => el("option", { value: l, selected: l === langue(), texte: t(`langue.${l}`) })),
      ),
    ),
    aide("cfg.aideLangue"),
  );
}

/** @param {Contexte} ctx */
function aProposDe(ctx) {
  return section(
    "cfg.aPropos",
    champConfig(t("cfg.application"), `Tessel' ${ctx.version ?? ""}`),
    el("button", { type: "button", class: "bouton", "data-action": "licences", title: t("cfg.licencesTitre"), texte: t("cfg.licences") }),
  );
}

/**
 * The settings screen.
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function aPropos(ctx) {
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche reglages" },
      el(
        "div",
        { class: "fiche-entete" },
        el("h2", { class: "fiche-titre", texte: t("cfg.titre") }),
        el("button", {
          type: "button",
          class: "bouton icone petite",
          "data-action": "fermer-apropos",
          title: t("commun.fermerEchap"),
          "aria-label": t("commun.fermer"),
          texte: "✕",
        }),
      ),
      fichier(ctx),
      equipe(ctx),
      projets(ctx),
      champsProjet(ctx),
      reglagesEquipe(ctx),
      ctx.lectureSeule !== true && choixLangue(),
      ctx.lectureSeule !== true && choixTheme(ctx),
      aProposDe(ctx),
    ),
  );
}
