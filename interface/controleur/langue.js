// The change of the interface language at run time: the page's static texts
// are translated again, every other text follows at the next display, and
// the native host's dialogs follow as well.
import { LANGUES, choisirLangue } from "../i18n/i18n.js";
import { traduirePage } from "../rendu/textes.js";
import { rendre } from "./affichage.js";
import { memoriserPreferences } from "./preferences.js";

/**
 * @param {import("./etat.js").Controleur} c
 * @param {unknown} l "fr" or "en"; anything else is ignored
 * @param {boolean} memoriser write the preferences (not when applying the stored ones)
 */
export function changerLangue(c, l, memoriser) {
  if (typeof l !== "string" || !LANGUES.includes(l)) return;
  choisirLangue(l);
  traduirePage(c.page.document);
  // The licence texts are loaded in the language they are shown in.
  c.infos.textesLicences = null;
  if (memoriser) memoriserPreferences(c);
  // The native file dialogs speak it too.
  c.pont.langueInterface(l).catch(() => {});
  rendre(c);
}
