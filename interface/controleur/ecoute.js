// The task, meeting and CSV import commands, heard as one table.
import { CHOIX_TACHES, COMMANDES_TACHES } from "./taches.js";
import { CHOIX_REUNIONS, COMMANDES_REUNIONS } from "./reunions.js";
import { COMMANDES_IMPORT, choixImport } from "./importcsv.js";
import { deleguer } from "./delegation.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./delegation.js").Commande} Commande
 */

/** @type {Record<string, Commande>} */
const COMMANDES = { ...COMMANDES_TACHES, ...COMMANDES_REUNIONS, ...COMMANDES_IMPORT };

/**
 * @param {string} nom a menu's `data-choix`
 * @returns {Commande | undefined}
 */
const choixDe = (nom) => (Object.hasOwn(CHOIX_TACHES, nom) ? CHOIX_TACHES[nom] : Object.hasOwn(CHOIX_REUNIONS, nom) ? CHOIX_REUNIONS[nom] : choixImport(nom));

/**
 * Listens to the page for the task, meeting and import commands.
 * @param {Controleur} c
 */
export function installerTaches(c) {
  deleguer(c, COMMANDES, choixDe);
}
