// First controller: shows the product's name and the version the native host
// reports, and acknowledges the close request.
import { appeler, ecouter } from "./stockage.js";

const version = /** @type {HTMLElement} */ (document.getElementById("version"));
const message = /** @type {HTMLElement} */ (document.getElementById("message"));

ecouter("tessel://fermeture", () => {
  message.textContent = "Fermeture demandée : fermez la fenêtre une seconde fois pour quitter.";
});

appeler("version", {}).then(
  (texte) => {
    version.textContent = `version ${texte}`;
  },
  (/** @type {Error} */ erreur) => {
    message.textContent = `Version inconnue : ${erreur.message}`;
  },
);
