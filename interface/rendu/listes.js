// The tabbed lists of the side panel that read the planning as it is now:
// the tasks to plan, the alerts and the search results; and the task line
// that the results and the changes lists share. Controls only name an action
// (`data-action`, `data-valeur`) for the controller.
import { t } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { postit } from "./postit.js";
import { champRapide } from "./saisierapide.js";
import { dateLongue, numeroSemaine } from "./textes.js";
import { requis } from "./contexte.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/** @typedef {import("./contexte.js").Contexte} Contexte */

/**
 * A person as the lists name her: her name, "une autre personne" when she
 * no longer exists, "non affectée" for nobody.
 * @param {Contexte} ctx
 * @param {string | null} id
 * @returns {string}
 */
export function nomPersonne(ctx, id) {
  if (id === null) return t("reunion.repere.nonAffectee");
  return ctx.personnes.get(id)?.nom ?? t("pan.autrePersonne");
}

/**
 * When a task is placed: "sans date", the long date of its day, or "semaine 50".
 * @param {{ type: string, date?: string, debut?: string } | null} placement
 * @returns {string}
 */
export function quand(placement) {
  if (placement === null) return t("reunion.repere.sansDate");
  if (placement.type === "semaine") return t("pan.semaineN", { n: numeroSemaine(/** @type {string} */ (placement.debut)) });
  return dateLongue(/** @type {string} */ (placement.date));
}

/**
 * Where a task is: its person and when.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @returns {string}
 */
export function ouQuand(ctx, tache) {
  return `${nomPersonne(ctx, tache.personne)} · ${quand(tache.placement)}`;
}

/**
 * @param {string} couleur
 * @returns {HTMLElement} a dot of a project's colour
 */
export function pastille(couleur) {
  return el("span", { class: "pastille", style: { background: couleur } });
}

/**
 * A line that goes to a task: its project's dot, its title in bold, and
 * "{project code} · {detail}".
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {string} detail
 * @returns {HTMLElement}
 */
export function ligneTache(ctx, tache, detail) {
  const projet = requis(ctx.projets, tache.projet);
  return el(
    "button",
    {
      type: "button",
      class: classes("resultat", ctx.selection === tache.id && "actif", tache.statut === "fait" && "fait"),
      "data-action": "aller-resultat",
      "data-valeur": tache.id,
    },
    pastille(projet.couleur),
    el("span", { class: "resultat-texte" }, el("strong", { class: "resultat-titre", texte: tache.titre }), el("span", { class: "resultat-detail", texte: `${projet.code} · ${detail}` })),
  );
}

/**
 * @param {string} texte
 * @returns {HTMLElement} a hint line
 */
export function aide(texte) {
  return el("p", { class: "aide", texte });
}

/**
 * Lines a long list of the panel draws at first. A large planning has
 * thousands of tasks to plan or alerts, and drawing them all would cost a
 * second at every display: the controller draws the next lines, a slice at a
 * time, as the reader nears the end of what is drawn (`ctx.lignesPanneau`
 * tells how many a display starts with; all of them when absent).
 */
export const TRANCHE = 80;

/**
 * Lines `debut` to `fin` (excluded) of a long list and, when lines are left
 * after them, the marker from which the controller draws the next ones.
 * @template T
 * @param {string} liste the list's name in `LIGNES`
 * @param {readonly T[]} elements
 * @param {number} debut
 * @param {number} fin
 * @param {(x: T, i: number) => HTMLElement} ligne
 * @returns {HTMLElement[]}
 */
function tranche(liste, elements, debut, fin, ligne) {
  const bout = Math.min(fin, elements.length);
  const lignes = [];
  for (let i = debut; i < bout; i++) lignes.push(ligne(elements[i], i));
  if (bout < elements.length) {
    lignes.push(el("div", { class: "suite-liste", "data-liste": liste, "data-depuis": String(bout), "aria-hidden": "true" }));
  }
  return lignes;
}

/**
 * The lines of each long list of the panel, from `debut` to `fin`.
 * @type {Record<string, (ctx: Contexte, debut: number, fin: number) => HTMLElement[]>}
 */
export const LIGNES = {
  afaire: (ctx, debut, fin) => tranche("afaire", ctx.afaire, debut, fin, (tache) => postit(ctx, tache, { projetVisible: true, qui: true })),
  alertes: (ctx, debut, fin) => {
    const cle = ctx.evidence?.cle ?? null;
    return tranche("alertes", ctx.alertes, debut, fin, (entree, i) =>
      el(
        "button",
        { type: "button", class: classes("alerte-ligne", entree.cle === cle && "actif"), "data-action": "aller-alerte", "data-valeur": String(i) },
        el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }),
        el("span", { class: "alerte-texte" }, el("strong", { class: "alerte-titre", texte: entree.titre }), el("span", { texte: entree.texte })),
      ),
    );
  },
  resultats: (ctx, debut, fin) =>
    tranche("resultats", ctx.recherche?.resultats ?? [], debut, fin, (tache) => ligneTache(ctx, tache, ouQuand(ctx, tache))),
};

/**
 * @param {Contexte} ctx
 * @returns {number} the lines a long list starts with
 */
const premieres = (ctx) => ctx.lignesPanneau ?? Infinity;

/**
 * The tasks without a date, as post-its; while editable, the whole content
 * area is where a post-it is dropped to lose its date.
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function listeAfaire(ctx) {
  const vide = ctx.afaire.length === 0 && aide(t("pan.toutesPlanifiees"));
  const postits = LIGNES.afaire(ctx, 0, premieres(ctx));
  if (ctx.lectureSeule) {
    return el("div", { class: "panneau-contenu" }, el("p", { class: "tri", texte: t("pan.triSansDate") }), vide, postits);
  }
  return el(
    "div",
    { class: "panneau-contenu cible", "data-cible": "panneau" },
    aide(t("pan.aideAfaire")),
    el("p", { class: "tri", texte: t("pan.triAfaire") }),
    vide,
    postits,
    champRapide(ctx, null) ?? el("button", { type: "button", class: "bouton-ajout", "data-action": "nouvelle-tache", texte: "+ " + t("pan.nouvelleTache") }),
  );
}

/**
 * The alerts of the display, most urgent first; the one shown on the grid is
 * marked. A line carries its position, by which the controller finds the
 * entry again in the same context.
 * @param {Contexte} ctx
 * @returns {HTMLElement}
 */
export function listeAlertes(ctx) {
  if (ctx.alertes.length === 0) return el("div", { class: "panneau-contenu" }, aide(t("pan.aucuneAlerte")));
  return el("div", { class: "panneau-contenu" }, LIGNES.alertes(ctx, 0, premieres(ctx)));
}

/**
 * The tasks found by the search, placed ones by date first.
 * @param {Contexte} ctx
 * @param {import("./contexte.js").Recherche} recherche
 * @returns {HTMLElement}
 */
export function listeResultats(ctx, recherche) {
  const { texte, resultats } = recherche;
  return el(
    "div",
    { class: "panneau-contenu" },
    aide(resultats.length === 0 ? t("pan.aucunResultat", { texte }) : t("pan.resultatsN", { n: resultats.length, texte })),
    LIGNES.resultats(ctx, 0, premieres(ctx)),
  );
}
