// Carrying out a change: the only way commands change the planning. A
// refusal is always shown on the message line, never swallowed.
import { t } from "../i18n/i18n.js";
import { message } from "./afficheur.js";

/**
 * Hands the change records to the history as one undoable action.
 * @param {import("./etat.js").Controleur} c
 * @param {import("../noyau/historique.js").Libelle} libelle the undo label, best as a key and its
 *   parameters, so that it is shown in the language of each display
 * @param {import("../noyau/historique.js").Changement[]} changements
 * @returns {boolean} false when refused (meeting review, or the history refused it)
 */
export function executer(c, libelle, changements) {
  if (c.revue !== null) {
    message(c, String(t("app.revueLectureSeule")));
    return false;
  }
  try {
    c.historique.executer(libelle, changements);
  } catch (erreur) {
    message(c, String(t("app.modificationRefusee", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
    return false;
  }
  return true;
}
