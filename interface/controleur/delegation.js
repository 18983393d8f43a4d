// How a table of commands hears the page: one listener for the clicks and one
// for the menu changes on the whole document, whatever the view drew since.

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

/**
 * Runs a table's commands: a click on an element whose `data-action` names
 * one of them, with its `data-valeur` (a disabled button sends no click; a
 * value being edited in place is left to the editing), and a change of a menu
 * whose `data-choix` names one of the choices, with its value.
 * @param {Controleur} c
 * @param {Record<string, Commande>} commandes
 * @param {(nom: string) => Commande | undefined} choix
 */
export function deleguer(c, commandes, choix) {
  const document = c.page.document;
  document.addEventListener("click", (evenement) => {
    const cible = /** @type {Element | null} */ (evenement.target);
    if (cible?.closest?.("[data-editer]")) return;
    const element = cible?.closest?.("[data-action]") ?? null;
    const nom = element?.getAttribute("data-action") ?? "";
    if (element && Object.hasOwn(commandes, nom)) commandes[nom](c, element.getAttribute("data-valeur") ?? "");
  });
  document.addEventListener("change", (evenement) => {
    const element = /** @type {HTMLSelectElement | null} */ (/** @type {Element | null} */ (evenement.target)?.closest?.("[data-choix]") ?? null);
    const commande = element === null ? undefined : choix(element.getAttribute("data-choix") ?? "");
    if (element !== null && commande !== undefined) commande(c, element.value);
  });
}

/**
 * The choice of that name in a table of choices.
 * @param {Record<string, Commande>} table
 * @returns {(nom: string) => Commande | undefined}
 */
export const dansTable = (table) => (nom) => (Object.hasOwn(table, nom) ? table[nom] : undefined);
