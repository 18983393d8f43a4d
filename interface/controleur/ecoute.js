// How the page reaches the commands: one listener per kind of event on the
// whole document, whatever the views drew since, each handing its command to
// the dispatcher. A click on an element naming a `data-action` runs the
// display's command of that name (a disabled button sends no click; a value
// being edited in place is left to the editing); a change of a menu naming a
// `data-choix` runs its choice; the search box searches as it is typed; a key
// runs what the keyboard's tables say, and a command that answers false did
// not apply, the key keeping its ordinary effect.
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
  document.addEventListener("change", (evenement) => {
    const element = /** @type {HTMLSelectElement | null} */ (/** @type {Element | null} */ (evenement.target)?.closest?.("[data-choix]") ?? null);
    const commande = element === null ? undefined : choix(element.getAttribute("data-choix") ?? "");
    if (element !== null && commande !== undefined) envoyer(c, () => commande(c, element.value, element));
  });
  recherche.addEventListener("input", () => envoyer(c, () => chercher(c, recherche.value)));
  document.addEventListener("keydown", (evenement) => {
    const commande = commandeDeTouche(c, evenement);
    if (commande === undefined) return;
    const resultat = envoyer(c, commande);
    if (resultat !== false) evenement.preventDefault();
  });
}
