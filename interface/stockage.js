// The interface's only door to the native host: commands go out through the
// bridge that the host injects as `window.tessel`, events come back through it.
// Outside the application (a plain browser) there is no bridge: calls are
// refused with a clear text and subscriptions do nothing.

/**
 * @typedef {object} PontNatif
 * @property {(commande: string, args: object) => Promise<any>} appeler
 * @property {(evenement: string, fonction: (donnees: any) => void) => () => void} ecouter
 */

const ABSENT = "pont natif absent : cette page doit être ouverte par l'application Tessel'";

/** @returns {PontNatif | undefined} */
function pont() {
  return /** @type {{ tessel?: PontNatif }} */ (/** @type {unknown} */ (globalThis)).tessel;
}

/**
 * Calls a native command.
 * @param {string} commande the command's name, e.g. "enregistrer"
 * @param {object} [args] its named arguments
 * @returns {Promise<any>} its JSON result; rejected with an Error whose message is the host's French text
 */
export function appeler(commande, args = {}) {
  const natif = pont();
  if (!natif) return Promise.reject(new Error(ABSENT));
  return natif.appeler(commande, args);
}

/**
 * Subscribes to a native event such as "tessel://fermeture".
 * @param {string} evenement
 * @param {(donnees: any) => void} fonction called with the event's payload
 * @returns {() => void} ends the subscription
 */
export function ecouter(evenement, fonction) {
  const natif = pont();
  if (!natif) return () => {};
  return natif.ecouter(evenement, fonction);
}
