// The task sheet: every property of the selected task, each value a control
// that names what the user asks for (`data-editer` to edit it in place, then
// `data-saisie` on the input; `data-choix` on a menu; `data-action`). The
// controller interprets, validates and applies it. Read-only (a meeting under
// review, the exported page), the same values are plain text and only the
// controls that change nothing remain: close, go to a task, search a label,
// fold the project details.
import { t, collation, langue } from "../i18n/i18n.js";
import { ajouterJours } from "../noyau/calendrier.js";
import { debutPlacement, dependantes } from "../noyau/dependances.js";
import { LIMITES } from "../noyau/modele.js";
import { el, classes } from "./dom.js";
import { formulaireDecoupe } from "./decoupe.js";
import { saisieDate } from "./calendrier.js";
import { champConfig as champ } from "./edition.js";
import { avatar, bandeDe } from "./postit.js";
import { court, dateLongue, heuresTexte, intervalle, numeroSemaine } from "./textes.js";
import { requis } from "./contexte.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Projet} Projet
 * @typedef {import("../noyau/types.js").Placement} Placement
 */

/** @typedef {import("./contexte.js").Contexte} Contexte */

// The typed text of new labels, commas included.
const SAISIE_ETIQUETTES_MAX = 200;

const PRIORITES = /** @type {const} */ ([
  ["haute", "▲ "],
  ["moyenne", "● "],
  ["basse", "▼ "],
]);

const STATUTS = /** @type {const} */ ([
  ["a_faire", ""],
  ["en_cours", "◔ "],
  ["bloque", "⛔ "],
  ["fait", "✓ "],
]);

/**
 * A value shown as a button that starts its edit, or as plain text when read-only.
 * @param {Contexte} ctx
 * @param {string} cle the edited value's key
 * @param {string} texte
 * @param {boolean} vide the value is empty: `texte` says so
 * @param {{ titre?: string, etiquette?: string }} [options] the tooltip; what the value is, said before it
 */
function valeur(ctx, cle, texte, vide, { titre = t("pan.cliquerModifier"), etiquette } = {}) {
  if (ctx.lectureSeule) return el("span", { class: classes(vide && "vide"), texte });
  return el("button", {
    type: "button",
    class: classes("valeur-modifiable", vide && "vide"),
    "data-editer": cle,
    title: titre,
    "aria-label": etiquette !== undefined && `${etiquette}, ${texte}`,
    texte,
  });
}

/**
 * @param {Contexte} ctx
 * @param {string} cle
 * @returns {boolean} that value is being edited in place
 */
const enEdition = (ctx, cle) => !ctx.lectureSeule && ctx.edition === cle;

/**
 * A line that goes to a task: its title, when it is placed and, where the
 * link can be removed, the button that removes it.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {boolean} retirable
 */
function lienTache(ctx, tache, retirable) {
  const fait = tache.statut === "fait";
  const debut = debutPlacement(tache.placement);
  return el(
    "div",
    { class: classes("lien-tache", fait && "fait") },
    el("button", { type: "button", class: "lien", "data-action": "aller-resultat", "data-valeur": tache.id, title: t("pan.allerTache"), texte: (fait ? "✓ " : "") + tache.titre }),
    " · " + (debut === null ? t("reunion.repere.sansDate") : court(debut)),
    retirable &&
      el("button", {
        type: "button",
        class: "etiquette-retirer",
        "data-action": "retirer-dependance",
        "data-valeur": tache.id,
        title: t("pan.plusDependre", { titre: tache.titre }),
        "aria-label": t("pan.retirerDependance", { titre: tache.titre }),
        texte: "✕",
      }),
  );
}

/**
 * The title, as a heading, and the close button.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function entete(ctx, tache) {
  const titre = enEdition(ctx, "titre")
    ? el("input", { class: "saisie saisie-titre", "data-saisie": "titre", maxlength: LIMITES.titre, "aria-label": t("pan.titreTache"), value: tache.titre })
    : valeur(ctx, "titre", tache.titre, false, { etiquette: t("pan.titreTache") });
  return el(
    "div",
    { class: "fiche-entete" },
    el("h2", { class: "fiche-titre" }, titre),
    el("button", { type: "button", class: "bouton icone petite", "data-action": "fermer-fiche", title: t("commun.fermerEchap"), "aria-label": t("pan.fermerFiche"), texte: "✕" }),
  );
}

/**
 * The project menu: the active projects and the task's own, in planning order.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {Projet} projet the task's project
 */
function ligneProjet(ctx, tache, projet) {
  const choix = ctx.lectureSeule
    ? el("span", { texte: projet.nom })
    : el(
        "select",
        { "data-choix": "projet", "aria-label": t("csv.col.projet") },
        ctx.planning.projets
          .filter((j) => !j.archive || j.id === tache.projet)
          .map((j) =>
            el("option", { value: j.id, selected: j.id === tache.projet, texte: j.archive ? t("grille.inactif", { nom: j.nom }) : j.nom }),
          ),
      );
  return champ(t("csv.col.projet"), el("span", { class: "puce-couleur", style: { background: projet.couleur } }), choix);
}

/**
 * The project's description and field values, under a toggle; nothing when
 * the project has neither.
 * @param {Contexte} ctx
 * @param {Projet} projet
 */
function detailsProjet(ctx, projet) {
  const champs = ctx.planning.champs_projet.filter((c) => c.visible && Object.prototype.hasOwnProperty.call(projet.champs, c.id));
  if (projet.description === "" && champs.length === 0) return null;
  const ouverts = ctx.champsProjetOuverts !== false;
  return el(
    "div",
    { class: "details-projet" },
    el("button", {
      type: "button",
      class: "details-bascule",
      "data-action": "basculer-details-projet",
      "aria-expanded": String(ouverts),
      texte: (ouverts ? "▾ " : "▸ ") + t("pan.detailsProjet"),
    }),
    ouverts &&
      el(
        "dl",
        { class: "details-liste" },
        projet.description !== "" && [el("dt", { texte: t("csv.col.description") }), el("dd", { texte: projet.description })],
        champs.map((c) => [el("dt", { texte: c.nom }), el("dd", { texte: projet.champs[c.id] })]),
      ),
  );
}

/**
 * The person menu: nobody, then the active people and the task's own, in planning order.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function lignePersonne(ctx, tache) {
  const personne = tache.personne === null ? undefined : ctx.personnes.get(tache.personne);
  const choix = ctx.lectureSeule
    ? el("span", { class: classes(personne === undefined && "vide"), texte: personne?.nom ?? t("pan.nonAffectee") })
    : el(
        "select",
        { "data-choix": "personne", "aria-label": t("csv.col.personne") },
        el("option", { value: "", selected: tache.personne === null, texte: t("pan.nonAffectee") }),
        ctx.planning.personnes
          .filter((p) => !p.archivee || p.id === tache.personne)
          .map((p) =>
            el("option", { value: p.id, selected: p.id === tache.personne, texte: p.archivee ? t("pan.inactive", { nom: p.nom }) : p.nom }),
          ),
      );
  return champ(t("csv.col.personne"), personne !== undefined && avatar(personne, "puce-avatar"), choix);
}

/**
 * @param {Placement | null} placement
 * @returns {string} where the task is placed, in words
 */
function textePlacement(placement) {
  if (placement === null) return t("pan.nonPlanifiee");
  if (placement.type === "jour") return t("pan.le", { d: dateLongue(placement.date) });
  return t("pan.dansSemaine", { n: numeroSemaine(placement.debut), periode: intervalle(placement.debut, ajouterJours(placement.debut, 6)) });
}

/**
 * Where the calculated mode lays the task, and what it waits for; nothing
 * when the calculation has no result for it.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function ligneCalcul(ctx, tache) {
  const r = ctx.calcul?.taches.get(tache.id);
  if (r === undefined) return null;
  const { parts } = r;
  let texte;
  if (r.horsHorizon) texte = t("pan.calc.horsHorizon");
  else if (r.sansDuree) texte = t("pan.calc.sansDuree", { d: dateLongue(r.debut) });
  else if (parts.length === 0) texte = t("pan.calc.faite");
  else if (parts.length === 1) texte = t("pan.le", { d: dateLongue(parts[0].date) });
  else texte = t("pan.calc.duAu", { de: dateLongue(parts[0].date), a: dateLongue(parts[parts.length - 1].date), n: parts.length });
  const attendue = r.attendDe === null ? undefined : ctx.taches.get(r.attendDe);
  return champ(
    t("pan.calcul"),
    el(
      "div",
      { class: "calcul-fiche" },
      el("div", { texte }),
      attendue !== undefined && el("div", { class: "calcul-attente" }, t("pan.calc.attend"), lienTache(ctx, attendue, false)),
    ),
  );
}

/**
 * The duration in the interface language's decimal writing, exactly as
 * stored, so that confirming an untouched input changes nothing.
 * @param {number | null} duree
 */
const dureeSaisie = (duree) => (duree === null ? "" : langue() === "fr" ? String(duree).replace(".", ",") : String(duree));

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function ligneDuree(ctx, tache) {
  const duree = tache.duree_h;
  if (enEdition(ctx, "duree")) {
    return champ(
      t("imp.col.duree"),
      el("input", {
        class: "saisie saisie-courte",
        "data-saisie": "duree",
        inputmode: "decimal",
        placeholder: t("pan.dureeExemple"),
        "aria-label": t("pan.dureeHeures"),
        value: dureeSaisie(duree),
      }),
      " h",
    );
  }
  return champ(t("imp.col.duree"), valeur(ctx, "duree", duree === null ? t("pan.nonRenseignee") : heuresTexte(duree), duree === null, { etiquette: t("imp.col.duree") }));
}

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function ligneEcheance(ctx, tache) {
  const echeance = tache.echeance;
  if (enEdition(ctx, "echeance")) {
    const entree = saisieDate({
      cle: "echeance",
      valeur: echeance,
      jour: ctx.jour,
      premierJour: ctx.planning.reglages.premier_jour_semaine,
      etiquette: t("csv.col.echeance"),
    });
    return champ(t("csv.col.echeance"), entree);
  }
  return champ(
    t("csv.col.echeance"),
    valeur(ctx, "echeance", echeance === null ? t("tab.aucune") : dateLongue(echeance), echeance === null, { etiquette: t("csv.col.echeance") }),
    echeance !== null &&
      !ctx.lectureSeule &&
      el("button", {
        type: "button",
        class: "etiquette-retirer",
        "data-action": "effacer-echeance",
        title: t("pan.retirerEcheance"),
        "aria-label": t("pan.retirerEcheance"),
        texte: "✕",
      }),
  );
}

/**
 * The labels, each a search; and, while editable, their removal and the
 * input of new ones with the planning's other labels as suggestions.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function ligneEtiquettes(ctx, tache) {
  /** @type {string[]} */
  const etiquettes = tache.etiquettes;
  const pilules = etiquettes.map((e) =>
    el(
      "span",
      { class: "etiquette" },
      el("button", { type: "button", class: "etiquette-nom", "data-action": "chercher-etiquette", "data-valeur": e, title: t("pan.chercherEtiquette", { e }), texte: e }),
      !ctx.lectureSeule &&
        el("button", {
          type: "button",
          class: "etiquette-retirer",
          "data-action": "retirer-etiquette",
          "data-valeur": e,
          title: t("pan.retirerX", { x: e }),
          "aria-label": t("pan.retirerEtiquette", { e }),
          texte: "✕",
        }),
    ),
  );
  let ajout = null;
  if (enEdition(ctx, "etiquette")) {
    const portees = new Set(etiquettes);
    ajout = [
      el("input", {
        class: "saisie saisie-courte",
        "data-saisie": "etiquette",
        maxlength: SAISIE_ETIQUETTES_MAX,
        placeholder: t("pan.etiquettesExemple"),
        "aria-label": t("pan.nouvellesEtiquettes"),
        list: "suggestions-etiquettes",
      }),
      el(
        "datalist",
        { id: "suggestions-etiquettes" },
        (ctx.etiquettes ?? []).filter((e) => !portees.has(e)).map((e) => el("option", { value: e })),
      ),
    ];
  } else if (!ctx.lectureSeule) {
    ajout = valeur(ctx, "etiquette", "+ " + t("pan.etiquette"), true, { titre: t("pan.ajouterEtiquettes") });
  } else if (etiquettes.length === 0) {
    ajout = el("span", { class: "vide", texte: t("tab.aucune") });
  }
  return champ(t("csv.col.etiquettes"), el("div", { class: "etiquettes" }, pilules, ajout));
}

/**
 * The identifiers of every task that depends on `id`, directly or through
 * other tasks: one walk over the links read backwards.
 * @param {Tache[]} taches
 * @param {string} id
 * @returns {Set<string>}
 */
function dependantesToutes(taches, id) {
  /** @type {Map<string, string[]>} */
  const inverses = new Map();
  for (const x of taches) {
    for (const d of x.dependances) {
      const liste = inverses.get(d);
      if (liste === undefined) inverses.set(d, [x.id]);
      else liste.push(x.id);
    }
  }
  const vues = new Set();
  const pile = [id];
  while (pile.length > 0) {
    for (const x of inverses.get(/** @type {string} */ (pile.pop())) ?? []) {
      if (!vues.has(x)) {
        vues.add(x);
        pile.push(x);
      }
    }
  }
  return vues;
}

/**
 * The menu of the tasks this one may come to depend on, grouped by project
 * (its own first): neither itself, nor a task it already depends on, nor one
 * that depends on it (that would close a loop). Null when none is left.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {boolean} dejaLiee the task already has dependencies
 */
function menuDependance(ctx, tache, dejaLiee) {
  const exclues = dependantesToutes(ctx.planning.taches, tache.id);
  exclues.add(tache.id);
  for (const d of tache.dependances) exclues.add(d);
  /** @type {Map<string, Tache[]>} */
  const parProjet = new Map();
  for (const x of ctx.planning.taches) {
    if (exclues.has(x.id)) continue;
    const liste = parProjet.get(x.projet);
    if (liste === undefined) parProjet.set(x.projet, [x]);
    else liste.push(x);
  }
  if (parProjet.size === 0) return null;
  const ordre = collation();
  const projets = ctx.planning.projets.filter((j) => parProjet.has(j.id));
  projets.sort((a, b) => Number(b.id === tache.projet) - Number(a.id === tache.projet));
  return el(
    "select",
    // Passing over an option with the keyboard must not add it: only Enter or a pick does.
    { "data-choix": "dependance.ajout", "data-choix-explicite": true, "aria-label": t("pan.ajouterDependance"), title: t("pan.ajouterDependance") },
    el("option", { value: "", selected: true, texte: t(dejaLiee ? "pan.autreTache" : "pan.tacheAvant") }),
    projets.map((j) => {
      const candidates = /** @type {Tache[]} */ (parProjet.get(j.id)).sort(
        (a, b) => Number(a.statut === "fait") - Number(b.statut === "fait") || ordre.compare(a.titre, b.titre),
      );
      return el(
        "optgroup",
        { label: j.nom },
        candidates.map((x) => el("option", { value: x.id, texte: (x.statut === "fait" ? "✓ " : "") + x.titre })),
      );
    }),
  );
}

/**
 * The tasks this one depends on, with their removal and the menu to add one
 * while editable.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
export function listeDependances(ctx, tache) {
  const deps = tache.dependances.map((/** @type {string} */ d) => ctx.taches.get(d)).filter((x) => x !== undefined);
  if (ctx.lectureSeule) return deps.length === 0 ? el("span", { class: "vide", texte: t("tab.aucune") }) : deps.map((x) => lienTache(ctx, x, false));
  return [deps.map((x) => lienTache(ctx, x, true)), menuDependance(ctx, tache, deps.length > 0)];
}

/**
 * The tasks that depend on this one, as links; nothing when there is none.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function ligneBloque(ctx, tache) {
  const bloquees = dependantes(ctx.planning, tache.id);
  return bloquees.length > 0 && champ(t("pan.bloque"), bloquees.map((x) => lienTache(ctx, x, false)));
}

/**
 * A row of buttons of which the task's value is the current one; read-only,
 * the current one's text.
 * @param {Contexte} ctx
 * @param {string} action "priorite" or "statut"
 * @param {readonly (readonly [string, string])[]} valeurs value and symbol
 * @param {string | null} actuelle
 */
function choix(ctx, action, valeurs, actuelle) {
  if (ctx.lectureSeule) {
    const courante = valeurs.find(([v]) => v === actuelle);
    return courante === undefined ? null : el("span", { texte: courante[1] + t(`${action}.${courante[0]}`) });
  }
  return el(
    "div",
    { class: "choix" },
    valeurs.map(([v, symbole]) =>
      el("button", {
        type: "button",
        class: classes(v === actuelle && "actif"),
        "data-action": action,
        "data-valeur": v,
        "aria-pressed": String(v === actuelle),
        texte: symbole + t(`${action}.${v}`),
      }),
    ),
  );
}

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function description(ctx, tache) {
  const texte = tache.description;
  if (ctx.lectureSeule) return el("div", { class: classes("fiche-desc", texte === "" && "vide"), texte: texte === "" ? t("pan.pasDescription") : texte });
  if (enEdition(ctx, "description")) {
    return [
      el("textarea", { class: "saisie saisie-desc", "data-saisie": "description", rows: 5, maxlength: LIMITES.description, "aria-label": t("csv.col.description"), texte }),
      el("p", { class: "aide", texte: t("pan.aideDescription") }),
    ];
  }
  return el("button", {
    type: "button",
    class: classes("fiche-desc", "valeur-modifiable", texte === "" && "vide"),
    "data-editer": "description",
    title: t("pan.cliquerModifier"),
    // Empty, its text already says what it edits.
    "aria-label": texte !== "" && `${t("csv.col.description")}, ${texte}`,
    texte: texte === "" ? t("pan.ajouterDescription") : texte,
  });
}

/**
 * Every alert of the task, discreet markers included.
 * @param {Contexte} ctx
 * @param {Tache} tache
 */
function alertes(ctx, tache) {
  return ctx
    .alertesDe(tache.id, true)
    .map((a) => el("div", { class: classes("alerte-ligne", "statique", a.info === true && "info"), texte: ctx.texteAlerte(a) }));
}

/**
 * Schedule or move, remove the date, split, duplicate, delete.
 * @param {Tache} tache
 * @param {boolean} decoupe the split form is open
 */
function boutons(tache, decoupe) {
  const place = tache.placement !== null;
  return el(
    "div",
    { class: "fiche-boutons" },
    el("button", { type: "button", class: "bouton principal", "data-action": "planifier", title: t("pan.planifierTitre"), texte: t(place ? "pan.deplacer" : "pan.planifier") }),
    place && el("button", { type: "button", class: "bouton", "data-action": "remettre", title: t("pan.retirerDateTitre"), texte: t("pan.retirerDate") }),
    el("button", { type: "button", class: classes("bouton", decoupe && "actif"), "data-action": "decouper", "aria-expanded": String(decoupe), texte: t("pan.decouper") }),
    el("button", { type: "button", class: "bouton", "data-action": "dupliquer", title: t("pan.dupliquerTitre"), texte: t("pan.dupliquer") }),
    el("button", { type: "button", class: "bouton", "data-action": "supprimer", texte: t("commun.supprimer") }),
  );
}

/**
 * The sheet of a task.
 * @param {Contexte} ctx
 * @param {Tache} tache a task of the context
 * @param {boolean} [decoupe] the split form is open
 * @returns {HTMLElement}
 */
export function fiche(ctx, tache, decoupe = false) {
  const projet = requis(ctx.projets, tache.projet);
  const lecture = ctx.lectureSeule === true;
  return el(
    "div",
    { class: "panneau-contenu" },
    el(
      "div",
      { class: "fiche" },
      el("div", { class: "fiche-papier", style: { background: `linear-gradient(to right, ${bandeDe(projet.couleur)}, ${projet.couleur})` } }),
      entete(ctx, tache),
      ligneProjet(ctx, tache, projet),
      detailsProjet(ctx, projet),
      lignePersonne(ctx, tache),
      champ(t("pan.placement"), textePlacement(tache.placement)),
      ligneCalcul(ctx, tache),
      ligneDuree(ctx, tache),
      ligneEcheance(ctx, tache),
      ligneEtiquettes(ctx, tache),
      champ(t("csv.col.dependances"), listeDependances(ctx, tache)),
      ligneBloque(ctx, tache),
      champ(t("csv.col.priorite"), choix(ctx, "priorite", PRIORITES, tache.priorite)),
      champ(t("csv.col.statut"), choix(ctx, "statut", STATUTS, tache.statut)),
      description(ctx, tache),
      alertes(ctx, tache),
      !lecture && boutons(tache, decoupe),
      !lecture && decoupe && formulaireDecoupe(tache, tache.personne === null ? undefined : ctx.personnes.get(tache.personne)),
    ),
  );
}
