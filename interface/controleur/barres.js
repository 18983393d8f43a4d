// The three bars drawn at every display from the render context and the few
// facts of the display it does not hold.
import { dessinerBarre, rendreBandeau, rendreFiltres } from "../rendu/barres.js";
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
 * Draws the top bar, the banner and the filter bar.
 * @param {Afficheur} c
 * @param {Contexte} ctx
 * @param {string | null} ongletAffiche
 */
export function dessinerBarres(c, ctx, ongletAffiche) {
  const { document, filtres, bandeau } = c.page;
  const barres = etatBarres(c, ongletAffiche);
  dessinerBarre(document, ctx, barres);
  accorderEnfants(filtres, rendreFiltres(ctx, barres));
  const { enfants, alerte } = rendreBandeau(ctx, c.gestes?.idEnMain ?? null, barres.conflits);
  accorderEnfants(bandeau, enfants);
  bandeau.hidden = enfants.length === 0;
  bandeau.classList.toggle("alerte", alerte);
}
