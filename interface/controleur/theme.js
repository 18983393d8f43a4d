// The page's colour scheme: the person's choice in the settings (follow the
// system, light or dark), the desktop's preference as the native host reads
// it and tells its changes, and the scheme in force, set on the root element
// for the stylesheet and handed to the host for the window's decorations.
import { THEMES } from "../rendu/reglages.js";
import { envoyer } from "./envoi.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

const SCHEMAS = ["clair", "sombre"];

/**
 * The scheme the page shows: the choice, or the desktop's when the choice
 * follows it; null while the desktop's is not known yet.
 * @param {string} choix "systeme", "clair" or "sombre"
 * @param {string | null} systeme
 * @returns {string | null}
 */
function themeEnVigueur(choix, systeme) {
  return choix === "systeme" ? systeme : choix;
}

/**
 * Puts the scheme in force on the page and on the window. Until it is known
 * (the stored choice read, and the desktop's preference when the choice
 * follows it) the page keeps the engine's own guess, which the host has
 * already pointed at the desktop's preference.
 * @param {Controleur} c
 */
export function appliquerTheme(c) {
  if (!c.preferences.appliquees) return;
  const theme = themeEnVigueur(c.etat.theme, c.infos.themeSysteme);
  const racine = c.page.document.documentElement;
  if (theme === null || racine.dataset.theme === theme) return;
  racine.dataset.theme = theme;
  // The decorations are a nicety: a host that cannot change them is no fault.
  c.pont.themeFenetre(theme === "sombre").catch(() => {});
}

/**
 * The settings' choice; remembered with the display preferences, shown in the
 * settings' menu by the display that follows the command.
 * @param {Controleur} c
 * @param {unknown} choix
 */
export function choisirTheme(c, choix) {
  if (typeof choix !== "string" || !THEMES.includes(choix)) return;
  c.etat.theme = choix;
  appliquerTheme(c);
}

/**
 * @param {Controleur} c
 * @param {unknown} theme what the host says of the desktop
 */
function prendreThemeSysteme(c, theme) {
  if (typeof theme !== "string" || !SCHEMAS.includes(theme)) return;
  c.infos.themeSysteme = theme;
  appliquerTheme(c);
}

/**
 * Asks the host for the desktop's preference and follows its changes.
 * @param {Controleur} c
 * @returns {Promise<void>} settled once the host's first answer is taken
 */
export function suivreThemeSysteme(c) {
  c.pont.surThemeSysteme((theme) => envoyer(c, () => prendreThemeSysteme(c, theme)));
  // Without an answer the page keeps the engine's guess.
  return c.pont.themeSysteme().then(
    (theme) => envoyer(c, () => prendreThemeSysteme(c, theme)),
    () => {},
  );
}
