// The desktop's recent plannings, offered on the settings screen beside
// "Ouvrir…". The list is the native host's (GTK's recent files, which other
// windows and programs change too): asked again when the screen opens and
// after each of its file commands. One click opens a planning of it as
// "Ouvrir…" opens the file chosen.
import { envoyer } from "./envoi.js";
import { ouvrirFichier } from "./fichiers.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * Asks the host for the list, displayed once it is there; a failure leaves it empty.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export async function rafraichirRecents(c) {
  const recents = await c.pont.planningsRecents().catch(() => []);
  envoyer(c, () => {
    c.infos = { ...c.infos, recents };
  });
}

/**
 * Opens a planning of the list, then asks for the list again.
 * @param {Controleur} c
 * @param {string} chemin as the list gives it
 * @returns {Promise<void>}
 */
export async function ouvrirRecent(c, chemin) {
  await ouvrirFichier(c, () => c.pont.ouvrirRecent(chemin));
  await rafraichirRecents(c);
}
