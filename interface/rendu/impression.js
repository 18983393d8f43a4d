// The board on paper. The view shown (the grid, under the Person view's
// summary; the Kanban; the dashboard), drawn whole, is cut into the pieces a
// page may hold without splitting them — a person's or a project's row, a
// card, a line of the dashboard — in columns, and each page gets its share
// of the view again, with what repeats on every page (the grid's header row,
// the Kanban's column titles, the dashboard's section headings), between the
// header line and the page number. How many pieces fit on a page is measured
// by the controller, which lays the print out (`pagination.js`).
import { t } from "../i18n/i18n.js";
import { el } from "./dom.js";
import { dateLongue } from "./textes.js";

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {HTMLElement[]} Morceau the elements of one piece, never split
 * @typedef {object} Decoupe a drawn view cut for paper
 * @property {HTMLElement[]} avant what only the first page shows above the pieces
 * @property {Morceau[][]} colonnes each column's pieces, top to bottom
 * @property {(colonnes: Morceau[][]) => HTMLElement} assembler one page's view holding these pieces, column by column
 */

/** @param {Element} e */
const copie = (e) => /** @type {HTMLElement} */ (e.cloneNode(true));
/** @param {Element} e */
const coquille = (e) => /** @type {HTMLElement} */ (e.cloneNode(false));
/** @param {Element} e */
const enfants = (e) => /** @type {HTMLElement[]} */ ([...e.children]);

/**
 * The grid: its rows, each its head and cells, under the header row that
 * every page repeats. The grid's own element, copied for each page, keeps
 * the column template, so every page's columns are the same.
 * @param {HTMLElement} grille
 * @param {HTMLElement[]} avant
 * @returns {Decoupe}
 */
function decouperGrille(grille, avant) {
  const tous = enfants(grille);
  const entete = tous.filter((e) => e.classList.contains("entete"));
  /** @type {Morceau[]} */
  const lignes = [];
  for (const e of tous.filter((x) => !entete.includes(x))) {
    if (e.classList.contains("ligne-tete") || lignes.length === 0) lignes.push([e]);
    else lignes[lignes.length - 1].push(e);
  }
  return {
    avant,
    colonnes: [lignes],
    assembler: ([morceaux]) => {
      const page = coquille(grille);
      page.append(...entete.map(copie), ...morceaux.flat());
      return page;
    },
  };
}

/**
 * The Kanban: each column's cards, under its title on every page.
 * @param {HTMLElement} kanban
 * @returns {Decoupe}
 */
function decouperKanban(kanban) {
  const colonnes = enfants(kanban).map((colonne) => {
    const [titre, cartes] = enfants(colonne);
    return { colonne, titre, cartes, morceaux: enfants(cartes).map((carte) => [carte]) };
  });
  return {
    avant: [],
    colonnes: colonnes.map((c) => c.morceaux),
    assembler: (morceaux) => {
      const page = coquille(kanban);
      colonnes.forEach((c, i) => {
        const colonne = coquille(c.colonne);
        const cartes = coquille(c.cartes);
        cartes.append(...morceaux[i].flat());
        colonne.append(copie(c.titre), cartes);
        page.append(colonne);
      });
      return page;
    },
  };
}

/**
 * The dashboard: its header and tiles on the first page, then its four
 * sections in two columns as on screen, each section's lines its pieces; a
 * section continued on the next page has its heading again.
 * @param {HTMLElement} tableau
 * @returns {Decoupe}
 */
function decouperTableau(tableau) {
  const [entete, tuiles, sections] = enfants(tableau);
  const [charge, avancement, retards, evolution] = enfants(sections);
  /** @type {Map<HTMLElement, { section: HTMLElement, titre: HTMLElement }>} the section of each piece's first element */
  const sectionDe = new Map();
  /** @param {HTMLElement} section */
  const morceaux = (section) => {
    const [titre, sous, ...contenu] = enfants(section);
    /** @type {Morceau[]} */
    const liste = [[titre, sous, ...contenu.slice(0, 1)], ...contenu.slice(1).map((e) => [e])];
    for (const [premier] of liste) sectionDe.set(premier, { section, titre });
    return liste;
  };
  return {
    avant: [entete, tuiles],
    colonnes: [
      [...morceaux(charge), ...morceaux(retards)],
      [...morceaux(avancement), ...morceaux(evolution)],
    ],
    assembler: (colonnes) => {
      const page = coquille(tableau);
      const grille = coquille(sections);
      for (const liste of colonnes) {
        const colonne = el("div", { class: "tableau-colonne-impression" });
        /** @type {HTMLElement | null} */
        let source = null;
        for (const morceau of liste) {
          const { section, titre } = /** @type {{ section: HTMLElement, titre: HTMLElement }} */ (sectionDe.get(morceau[0]));
          if (section !== source) {
            colonne.append(coquille(section));
            if (morceau[0] !== titre) colonne.lastElementChild?.append(copie(titre));
            source = section;
          }
          colonne.lastElementChild?.append(...morceau);
        }
        grille.append(colonne);
      }
      page.append(grille);
      return page;
    },
  };
}

/**
 * The board's drawing cut for paper.
 * @param {HTMLElement[]} dessin what the board shows: the grid, under the Person view's summary; the Kanban; or the dashboard
 * @returns {Decoupe}
 */
export function decouper(dessin) {
  const vue = dessin[dessin.length - 1];
  if (vue.classList.contains("kanban")) return decouperKanban(vue);
  if (vue.classList.contains("tableau")) return decouperTableau(vue);
  return decouperGrille(vue, dessin.slice(0, -1));
}

/**
 * The name of the view on paper.
 * @param {Contexte} ctx
 * @returns {string}
 */
function nomVue(ctx) {
  const { vue, tableau, personneVue } = ctx.affichage;
  if (tableau) return String(t("tab.titre"));
  if (vue === "kanban") return "Kanban";
  if (vue === "personne") return String(t("imp.vuePersonne", { nom: ctx.personnes.get(personneVue ?? "")?.nom ?? "" }));
  return String(t(vue === "projet" ? "grille.coinProjets" : "grille.coinEquipe"));
}

/**
 * The line at the top of every page: the planning, the view (with its project
 * filter), the period, and the day it was printed.
 * @param {Contexte} ctx
 * @param {string} nomPlanning
 * @param {string} periode the period line of the top bar
 * @returns {string}
 */
export function texteEntete(ctx, nomPlanning, periode) {
  const filtre = ctx.affichage.projets;
  const projets =
    filtre === null || filtre === undefined
      ? []
      : ctx.planning.projets.filter((p) => filtre.has(p.id)).map((p) => p.nom);
  const vue = projets.length === 0 ? nomVue(ctx) : String(t("imp.vueFiltree", { vue: nomVue(ctx), projets: projets.join(", ") }));
  return String(t("imp.entete", { planning: nomPlanning, vue, periode, date: `${dateLongue(ctx.jour)} ${ctx.jour.slice(0, 4)}` }));
}

/**
 * One sheet: the header line, its share of the view, its number.
 * @param {string} entete
 * @param {HTMLElement[]} contenu
 * @param {number} numero from 1
 * @param {number} total
 * @returns {HTMLElement}
 */
export function pageImprimee(entete, contenu, numero, total) {
  return el(
    "section",
    { class: "page-impression" },
    el("header", { class: "impression-entete", texte: entete }),
    el("div", { class: "impression-contenu" }, contenu),
    el("footer", { class: "impression-pied", texte: t("imp.page", { x: numero, y: total }) }),
  );
}
