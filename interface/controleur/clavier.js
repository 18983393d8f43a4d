// The keyboard shortcuts of the page: one table, one handler. A key typed in
// an input, a menu or a text area is left to it.
import { enregistrerMaintenant, enregistrerSous, ouvrirFichier } from "./fichiers.js";
import { annulerGeste } from "./gestes.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * Ctrl (or Command) shortcuts by lower-case letter; `maj` tells whether
 * Shift is held.
 * @type {Record<string, (c: Controleur, maj: boolean) => unknown>}
 */
const AVEC_CTRL = {
  s: (c, maj) => (maj || c.fichier.nom === null ? enregistrerSous(c) : enregistrerMaintenant(c)),
  o: (c) => ouvrirFichier(c),
};

/**
 * @param {EventTarget | null} cible
 * @returns {boolean}
 */
function dansSaisie(cible) {
  return (/** @type {Element | null} */ (cible)?.closest?.("input, select, textarea, [contenteditable]") ?? null) !== null;
}

/**
 * Listens to the keys of the whole page.
 * @param {Controleur} c
 */
export function installerClavier(c) {
  c.page.document.addEventListener("keydown", (evenement) => {
    if (evenement.key === "Escape" && !dansSaisie(evenement.target)) {
      if (annulerGeste(c)) evenement.preventDefault();
      return;
    }
    if (!(evenement.ctrlKey || evenement.metaKey) || evenement.altKey || dansSaisie(evenement.target)) return;
    const commande = AVEC_CTRL[evenement.key.toLowerCase()];
    if (commande === undefined) return;
    evenement.preventDefault();
    commande(c, evenement.shiftKey);
  });
}
