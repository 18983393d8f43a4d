// How the page reaches the commands: one listener per kind of event on the
// whole document, whatever the views drew since, each handing its command to
// the dispatcher. A click on an element naming a `data-action` runs the
// display's command of that name (a disabled button sends no click; a value
// being edited in place is left to the editing); a change of a menu naming a
// `data-choix` runs its choice; the search box searches as it is typed; a key
// runs what the keyboard's tables say, and a command that answers false did
// not apply, the key keeping its ordinary effect.
//
// A menu marked `data-choix-explicite` applies only what the user chose: the
// web view changes a closed menu's value with each arrow or letter typed on
// it, which would apply every option passed over. A change made while a key
// is down on such a menu is that travel and is left alone; Enter then
// applies the option reached, and a pick from the open list or by pointer
// applies at once.
import { envoyer } from "./envoi.js";
import { commandeDeTouche } from "./clavier.js";
import { chercher, selectionner } from "./navigation.js";

/** @typedef {import("./afficheur.js").Afficheur} Afficheur */

/**
 * Listens to the page for the display's commands.
 * @param {Afficheur} c
 */
export function ecouter(c) {
  const { document, recherche } = c.page;
  const { actions, choix, clicPostit } = c.regles;
  document.addEventListener("click", (evenement) => {
    const cible = /** @type {Element | null} */ (evenement.target);
    if (cible?.closest?.("[data-editer]")) return;
    const element = cible?.closest?.("[data-action]") ?? null;
    const nom = element?.getAttribute("data-action") ?? "";
    if (element !== null && Object.hasOwn(actions, nom)) {
      envoyer(c, () => actions[nom](c, element.getAttribute("data-valeur") ?? "", element));
      return;
    }
    const postit = clicPostit ? (cible?.closest?.(".postit[data-id], .morceau[data-id]") ?? null) : null;
    if (postit !== null) envoyer(c, () => selectionner(c, postit.getAttribute("data-id") ?? ""));
  });
  /** @param {EventTarget | null} cible @returns {HTMLSelectElement | null} */
  const menuDe = (cible) => /** @type {HTMLSelectElement | null} */ (/** @type {Element | null} */ (cible)?.closest?.("[data-choix]") ?? null);
  /** @param {HTMLSelectElement} menu */
  const commandeDe = (menu) => choix(menu.getAttribute("data-choix") ?? "");
  /** The explicit menu on which a key is down: its changes are travel, not choices. @type {HTMLSelectElement | null} */
  let parcouru = null;
  document.addEventListener("change", (evenement) => {
    const element = menuDe(evenement.target);
    const commande = element === null ? undefined : commandeDe(element);
    if (element === null || commande === undefined || element === parcouru) return;
    envoyer(c, () => commande(c, element.value, element));
  });
  document.addEventListener("keydown", (evenement) => {
    const menu = menuDe(evenement.target);
    if (menu === null || !menu.hasAttribute("data-choix-explicite")) return;
    const commande = commandeDe(menu);
    if (evenement.key !== "Enter") parcouru = menu;
    else if (commande !== undefined && menu.value !== "") {
      evenement.preventDefault();
      envoyer(c, () => commande(c, menu.value, menu));
    }
  });
  // Wherever the key comes up (Tab takes the focus away first).
  document.addEventListener("keyup", () => {
    parcouru = null;
  });
  recherche.addEventListener("input", () => envoyer(c, () => chercher(c, recherche.value)));
  document.addEventListener("keydown", (evenement) => {
    const commande = commandeDeTouche(c, evenement);
    if (commande === undefined) return;
    const resultat = envoyer(c, commande);
    if (resultat !== false) evenement.preventDefault();
  });
}
