// How a failure is written for the user. The native host says what failed: a
// code and its details (the path, the system's own description of the
// error, a size…); the page words it here, once, in the interface language,
// and the operation's message puts it after its own prefix ("Could not open:
// …"). Any other failure (a fault of the page itself) shows its message.
import { nombre, t } from "../i18n/i18n.js";
import { ErreurNative } from "../stockage.js";

/**
 * The entry of `cle` when the French dictionary, the reference, has one.
 * @param {string} cle
 * @param {Record<string, any>} [p]
 * @returns {string | null}
 */
function entree(cle, p) {
  const texte = t(cle, p);
  return texte === cle ? null : String(texte);
}

/**
 * A size in bytes as the messages give it: kilobytes of 1,024 bytes, the
 * remainder dropped.
 * @param {unknown} octets
 * @returns {string}
 */
const ko = (octets) => nombre(Math.floor(Number(octets) / 1024));

/**
 * The description of one failure of the host, from its code and details.
 * @param {string} code
 * @param {Record<string, any>} details
 * @returns {string}
 */
function decrire(code, details) {
  const p = { ...details };
  if (details.taille !== undefined) p.taille = ko(details.taille);
  if (details.limite !== undefined) p.limite = ko(details.limite);
  if (typeof details.sorte === "string") p.sorte = entree(`natif.sorte.${details.sorte}`) ?? details.sorte;
  if (typeof details.attendu === "string") p.attendu = entree(`natif.attendu.${details.attendu}`) ?? details.attendu;
  const cause = details.cause;
  if (cause !== null && typeof cause === "object" && typeof cause.code === "string") {
    p.cause = decrire(cause.code, cause.details ?? {});
  }
  return entree(`natif.${code}`, p) ?? String(t("natif.inconnu", { code }));
}

/**
 * The text of a failure, to put in an operation's message as its {e}.
 * @param {unknown} erreur what a native call (or the page's own code) threw
 * @returns {string}
 */
export function texteEchec(erreur) {
  if (erreur instanceof ErreurNative) return decrire(erreur.code, erreur.details);
  return erreur instanceof Error ? erreur.message : String(erreur);
}

/**
 * Whether a failure is the host's refusal of that code.
 * @param {unknown} erreur
 * @param {string} code
 * @returns {erreur is ErreurNative}
 */
export const estEchec = (erreur, code) => erreur instanceof ErreurNative && erreur.code === code;
