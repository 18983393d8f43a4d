// Printing the board, on paper or as a PDF (Ctrl+P, and the export screen's
// two commands). The native host first asks where the print goes — the print
// dialog, or the save dialog of a PDF — and answers the size of a page as the
// print lays it out. The view shown is then drawn again whole (every row, not
// only those the board has in view) into a print document of its own, laid
// out at that size and cut into pages (`rendu/impression.js`); the host
// prints it, and the document is removed. The board, the planning and the
// display state are never touched.
//
// The document is laid out at the page's width, or wider, which the print
// shrinks onto the sheet (the host says how far it can): a print that holds
// on one sheet at some width is laid out at the narrowest such width, so that
// its text is as large as it can be; one that needs several sheets is laid
// out at the widest, so that each sheet holds as many rows as it can.
import { langue, t } from "../i18n/i18n.js";
import { dernierJour } from "../rendu/barres.js";
import { decouper, pageImprimee, texteEntete } from "../rendu/impression.js";
import { paginerColonnes } from "../rendu/pagination.js";
import { textePeriode } from "../rendu/textes.js";
import { ONGLETS } from "../rendu/panneau.js";
import { contexte, dessinPlateau } from "./affichage.js";
import { texteEchec } from "./echecs.js";
import { message } from "./afficheur.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../rendu/contexte.js").Contexte} Contexte
 * @typedef {import("../rendu/impression.js").Decoupe} Decoupe
 * @typedef {import("../stockage.js").FormatImpression} FormatImpression
 * @typedef {{ largeur: number, hauteur: number, pages: import("../rendu/pagination.js").Tranche[][] }} MiseEnPages
 *   the document's width, a page's height, and each page's pieces
 */

/** Room left free at the foot of every page against rounding, px. */
const JEU = 4;

/** Steps of the search for the narrowest width that holds on one sheet. */
const ESSAIS = 5;

/**
 * The render context of what is shown, for paper: every row drawn, and none
 * of the screen's passing states (the selected task, the highlighted alert,
 * the search, the changes' markers of the side panel).
 * @param {Controleur} c
 * @returns {Contexte}
 */
function contexteImpression(c) {
  const etat = { ...c.etat, ecran: ONGLETS, evidence: null, recherche: "", panneauOuvert: false };
  return { ...contexte({ ...c, etat }), lignesVisibles: undefined, lectureSeule: true };
}

/**
 * The period line of the top bar for this context.
 * @param {Contexte} ctx
 */
const periodeDe = (ctx) => textePeriode(ctx.affichage, dernierJour(ctx.affichage), ctx.affichage.vue === "kanban" && !ctx.affichage.tableau);

/**
 * @param {HTMLElement} e
 */
const rectangle = (e) => e.getBoundingClientRect();

/**
 * Lays the whole view out at one width and cuts it into pages there.
 * @param {HTMLElement} racine the print document
 * @param {Decoupe} decoupe
 * @param {string} entete
 * @param {FormatImpression} format
 * @param {number} largeur the document's width, px
 * @returns {MiseEnPages}
 */
function mettreEnPages(racine, decoupe, entete, format, largeur) {
  const hauteur = (format.hauteur * largeur) / format.largeur - JEU;
  const copies = () => decoupe.avant.map((e) => /** @type {HTMLElement} */ (e.cloneNode(true)));
  const vides = () => decoupe.assembler(decoupe.colonnes.map(() => []));
  // One layout for the three: everything on one page, and the first and the
  // other pages with no piece, whose heights leave the room for pieces.
  const pleine = pageImprimee(entete, [...copies(), decoupe.assembler(decoupe.colonnes)], 1, 1);
  const premiere = pageImprimee(entete, [...copies(), vides()], 1, 1);
  const suivante = pageImprimee(entete, [vides()], 1, 1);
  racine.style.width = `${largeur}px`;
  racine.replaceChildren(pleine, premiere, suivante);
  const hauteurs = decoupe.colonnes.map((morceaux) =>
    morceaux.map((morceau, i) => {
      const bas = i + 1 < morceaux.length ? rectangle(morceaux[i + 1][0]).top : Math.max(...morceau.map((e) => rectangle(e).bottom));
      return bas - rectangle(morceau[0]).top;
    }),
  );
  const place = { premiere: hauteur - rectangle(premiere).height, suivantes: hauteur - rectangle(suivante).height };
  return { largeur, hauteur, pages: paginerColonnes(hauteurs, place) };
}

/**
 * The print's width and pages (see the module's opening).
 * @param {(largeur: number) => MiseEnPages} essayer lays the view out at a width
 * @param {FormatImpression} format
 * @returns {MiseEnPages}
 */
function choisirLargeur(essayer, format) {
  const naturelle = essayer(format.largeur);
  if (naturelle.pages.length === 1) return naturelle;
  const large = essayer(format.maximum);
  if (large.pages.length > 1) return large;
  let [etroite, retenue] = [format.largeur, large];
  for (let i = 0; i < ESSAIS; i++) {
    const essai = essayer((etroite + retenue.largeur) / 2);
    if (essai.pages.length === 1) retenue = essai;
    else etroite = essai.largeur;
  }
  return retenue;
}

/**
 * Fills the print document with its pages.
 * @param {HTMLElement} racine
 * @param {Contexte} ctx
 * @param {string} entete
 * @param {FormatImpression} format
 */
export function remplirImpression(racine, ctx, entete, format) {
  const decoupe = decouper(dessinPlateau(ctx));
  const { largeur, hauteur, pages } = choisirLargeur((l) => mettreEnPages(racine, decoupe, entete, format, l), format);
  racine.style.width = `${largeur}px`;
  racine.replaceChildren(
    ...pages.map((tranches, n) => {
      const morceaux = tranches.map(([debut, fin], colonne) => decoupe.colonnes[colonne].slice(debut, fin));
      const page = pageImprimee(entete, [...(n === 0 ? decoupe.avant : []), decoupe.assembler(morceaux)], n + 1, pages.length);
      page.style.minHeight = `${hauteur}px`;
      return page;
    }),
  );
}

/**
 * "imprimer" and Ctrl+P, or "exporter-pdf": prints what is shown, through
 * the print dialog or to a PDF file chosen in the save dialog.
 * @param {Controleur} c
 * @param {boolean} versPdf
 */
export async function imprimer(c, versPdf) {
  // One print at a time.
  if (c.impressionEnCours || c.planning === null) return;
  c.impressionEnCours = true;
  const document = c.page.document;
  const racine = document.createElement("div");
  racine.className = "impression";
  racine.setAttribute("aria-hidden", "true");
  try {
    const ctx = contexteImpression(c);
    const periode = periodeDe(ctx);
    const format = versPdf
      ? await c.pont.preparerPdf(String(t("imp.nomPdf", { planning: c.planning.nom, periode })), langue())
      : await c.pont.preparerImpression(langue());
    if (format === null) return;
    document.body.append(racine);
    remplirImpression(racine, ctx, texteEntete(ctx, c.planning.nom, periode), format);
    const nom = await c.pont.imprimer();
    message(c, String(nom === null ? t("imp.imprime") : t("imp.pdfEnregistre", { nom })));
  } catch (erreur) {
    message(c, String(t("imp.impossible", { e: texteEchec(erreur) })));
  } finally {
    racine.remove();
    c.impressionEnCours = false;
  }
}
