// The change of the interface language at run time, a command of its own
// (joining the one it is run by): the page's static texts are translated
// again, every other text follows at the display that the change brings, and
// the native host's dialogs follow as well.
import { LANGUES, choisirLangue } from "../i18n/i18n.js";
import { traduirePage } from "../rendu/textes.js";
import { memoriserPreferences } from "./preferences.js";
import { envoyer } from "./envoi.js";

/**
 * @param {import("./etat.js").Controleur} c
 * @param {unknown} l "fr" or "en"; anything else is ignored
 * @param {boolean} memoriser write the preferences (not when applying the stored ones)
 */
export function changerLangue(c, l, memoriser) {
  if (typeof l !== "string" || !LANGUES.includes(l)) return;
  envoyer(c, () => {
    choisirLangue(l);
    traduirePage(c.page.document);
    // The licence texts are loaded in the language they are shown in.
    c.infos = { ...c.infos, textesLicences: null };
    if (memoriser) memoriserPreferences(c);
  });
  // The native file dialogs speak it too.
  c.pont.langueInterface(l).catch(() => {});
}
