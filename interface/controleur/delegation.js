// How a table of commands hears the page: one listener for the clicks and one
// for the menu changes on the whole document, whatever the view drew since.
//
// A menu marked `data-choix-explicite` applies only what the user chose: the
// web view changes a closed menu's value with each arrow or letter typed on
// it, which would apply every option passed over. A change made while a key
// is down on such a menu is that travel and is left alone; Enter then
// applies the option reached, and a pick from the open list or by pointer
// applies at once.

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
  /** @param {EventTarget | null} cible @returns {HTMLSelectElement | null} */
  const menuDe = (cible) => /** @type {HTMLSelectElement | null} */ (/** @type {Element | null} */ (cible)?.closest?.("[data-choix]") ?? null);
  /** @param {HTMLSelectElement} menu */
  const commandeDe = (menu) => choix(menu.getAttribute("data-choix") ?? "");
  document.addEventListener("change", (evenement) => {
    const element = menuDe(evenement.target);
    const commande = element === null ? undefined : commandeDe(element);
    if (element === null || commande === undefined || element === parcouru) return;
    commande(c, element.value);
  });
  document.addEventListener("keydown", (evenement) => {
    const menu = menuDe(evenement.target);
    if (menu === null || !menu.hasAttribute("data-choix-explicite")) return;
    const commande = commandeDe(menu);
    if (evenement.key !== "Enter") parcouru = menu;
    else if (commande !== undefined && menu.value !== "") {
      evenement.preventDefault();
      commande(c, menu.value);
    }
  });
  // Wherever the key comes up (Tab takes the focus away first).
  document.addEventListener("keyup", () => {
    parcouru = null;
  });
}

/**
 * The explicit menu on which a key is down: its changes are travel, not choices.
 * @type {HTMLSelectElement | null}
 */
let parcouru = null;

/**
 * The choice of that name in a table of choices.
 * @param {Record<string, Commande>} table
 * @returns {(nom: string) => Commande | undefined}
 */
export const dansTable = (table) => (nom) => (Object.hasOwn(table, nom) ? table[nom] : undefined);
