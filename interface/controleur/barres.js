// The three bars drawn at every display from the render context and the few
// facts of the display it does not hold.
import { dessinerBarre, rendreBandeau, rendreBandeauLectureSeule, rendreFiltres } from "../rendu/barres.js";
import { accorderEnfants } from "./accord.js";

/**
 * @typedef {import("./afficheur.js").Afficheur} Afficheur
 * @typedef {import("../rendu/contexte.js").Contexte} Contexte
 */

/**
 * What the bars show beyond the render context.
 * @param {Afficheur} c
 * @param {string | null} ongletAffiche
 * @returns {import("../rendu/barres.js").EtatBarres}
 */
function etatBarres(c, ongletAffiche) {
  const { etat, historique } = c;
  return {
    panneauOuvert: etat.panneauOuvert,
    largeurPanneau: etat.largeurPanneau,
    ongletAffiche,
    annulable: historique?.dernierLibelle ?? null,
    retablissable: historique?.peutRetablir ?? false,
    presentation: etat.presentation,
    vueAvantPersonne: etat.vueAvantPersonne,
    filtreFaites: c.regles.filtreFaites,
    masquerFaites: etat.masquerFaites,
    conflits: etat.conflits !== null,
  };
}

/**
 * The information banner: what passes (paused saving, a review, a post-it
 * in hand, an alert), else, for a file that is read-only, that it is.
 * @param {Afficheur} c
 * @param {Contexte} ctx
 * @param {boolean} conflits
 */
function bandeau(c, ctx, conflits) {
  const passager = rendreBandeau(ctx, c.gestes?.idEnMain ?? null, conflits);
  const fichier = c.fichier;
  if (passager.enfants.length > 0 || fichier?.lectureSeule !== true || fichier.nom === null) return passager;
  return rendreBandeauLectureSeule(fichier.nom);
}

/**
 * Draws the top bar, the banner and the filter bar.
 * @param {Afficheur} c
 * @param {Contexte} ctx
 * @param {string | null} ongletAffiche
 */
export function dessinerBarres(c, ctx, ongletAffiche) {
  const { document, filtres, bandeau: element } = c.page;
  const barres = etatBarres(c, ongletAffiche);
  dessinerBarre(document, ctx, barres);
  accorderEnfants(filtres, rendreFiltres(ctx, barres));
  const { enfants, alerte } = bandeau(c, ctx, barres.conflits === true);
  accorderEnfants(element, enfants);
  element.hidden = enfants.length === 0;
  element.classList.toggle("alerte", alerte);
}
