// The three bars drawn at every display from the render context and the few
// controller facts it does not hold; the banner also when a post-it is taken
// in hand or put down.
import { dessinerBarre, rendreBandeau, rendreBandeauLectureSeule, rendreFiltres } from "../rendu/barres.js";
import { bandeauFusion } from "./fusion.js";
import { accorderEnfants } from "./accord.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../rendu/contexte.js").Contexte} Contexte
 */

/**
 * What the bars show beyond the render context.
 * @param {Controleur} c
 * @param {string | null} ongletAffiche
 * @returns {import("../rendu/barres.js").EtatBarres}
 */
function etatBarres(c, ongletAffiche) {
  const historique = c.historique;
  return {
    panneauOuvert: c.etat.panneauOuvert,
    largeurPanneau: c.etat.largeurPanneau,
    ongletAffiche,
    annulable: historique.dernierLibelle,
    retablissable: historique.peutRetablir,
    presentation: c.page.document.body.classList.contains("presentation"),
    vueAvantPersonne: c.etat.vueAvantPersonne,
  };
}

/**
 * Redraws the information banner from the last render context.
 * @param {Controleur} c
 */
export function dessinerBandeau(c) {
  const element = c.page.document.getElementById("bandeau-info");
  if (element === null || c.ctx === null) return;
  // Paused saving is said before anything else: changes are not on disk. A
  // read-only file is said whenever nothing passing (a review, a post-it in
  // hand, an alert) takes the banner.
  const passager = rendreBandeau(c.ctx, c.gestes?.idEnMain ?? null);
  const { nom, lectureSeule } = c.fichier;
  const permanent = lectureSeule === true && nom !== null ? rendreBandeauLectureSeule(nom) : passager;
  const { enfants, alerte } = bandeauFusion(c) ?? (passager.enfants.length > 0 ? passager : permanent);
  accorderEnfants(element, enfants);
  element.hidden = enfants.length === 0;
  element.classList.toggle("alerte", alerte);
}

/**
 * Draws the top bar, the banner and the filter bar.
 * @param {Controleur} c
 * @param {Contexte} ctx
 * @param {string | null} ongletAffiche
 */
export function dessinerBarres(c, ctx, ongletAffiche) {
  const document = c.page.document;
  const barres = etatBarres(c, ongletAffiche);
  dessinerBarre(document, ctx, barres);
  const filtres = document.getElementById("filtres");
  if (filtres !== null) accorderEnfants(filtres, rendreFiltres(ctx, barres));
  dessinerBandeau(c);
}
