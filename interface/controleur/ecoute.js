// Listens to the page for the task, meeting and CSV import commands: a click
// on an element that names one of them (a disabled button sends none, a
// value being edited in place is left to the editing), a change of a menu
// that names one of the choices.
import { CHOIX_TACHES, COMMANDES_TACHES } from "./taches.js";
import { CHOIX_REUNIONS, COMMANDES_REUNIONS } from "./reunions.js";
import { COMMANDES_IMPORT, choixImport } from "./importcsv.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

/** @type {Record<string, Commande>} */
const COMMANDES = { ...COMMANDES_TACHES, ...COMMANDES_REUNIONS, ...COMMANDES_IMPORT };

/**
 * @param {string} nom a menu's `data-choix`
 * @returns {Commande | undefined}
 */
const choixDe = (nom) => (Object.hasOwn(CHOIX_TACHES, nom) ? CHOIX_TACHES[nom] : Object.hasOwn(CHOIX_REUNIONS, nom) ? CHOIX_REUNIONS[nom] : choixImport(nom));

/**
 * @param {Controleur} c
 */
export function installerTaches(c) {
  const document = c.page.document;
  document.addEventListener("click", (evenement) => {
    const cible = /** @type {Element | null} */ (evenement.target);
    if (cible?.closest?.("[data-editer]")) return;
    const element = cible?.closest?.("[data-action]") ?? null;
    const nom = element?.getAttribute("data-action") ?? "";
    if (element && Object.hasOwn(COMMANDES, nom)) COMMANDES[nom](c, element.getAttribute("data-valeur") ?? "");
  });
  document.addEventListener("change", (evenement) => {
    const element = /** @type {HTMLSelectElement | null} */ (/** @type {Element | null} */ (evenement.target)?.closest?.("[data-choix]") ?? null);
    const commande = element === null ? undefined : choixDe(element.getAttribute("data-choix") ?? "");
    if (element !== null && commande !== undefined) commande(c, element.value);
  });
}
