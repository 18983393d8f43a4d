// The other instances that hold the planning, as their lock files say: one on
// this machine by its lock's identity (its process tells it apart); one on
// another machine, whose lock came through the shared folder, by its user and
// machine, and as possibly abandoned when its lock is more than a day old,
// since nothing here can check whether that process still runs. Told at
// opening, and again whenever a holder not seen yet appears.
import { t } from "../i18n/i18n.js";
import { texteVisible } from "../rendu/textes.js";
import { message } from "./afficheur.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../stockage.js").Detenteur} Detenteur
 */

/** A lock from another machine older than this may have been left behind. */
export const AGE_VERROU_ANCIEN_MS = 24 * 3600 * 1000;

/**
 * How one holder is named in the warning.
 * @param {Detenteur} d
 * @param {number} maintenant ms since the epoch
 * @returns {string}
 */
function qui(d, maintenant) {
  // Written by whoever could write beside the file: shown, never obeyed.
  if (d.cePoste || d.utilisateur === null || d.poste === null) return texteVisible(d.identite);
  const [utilisateur, poste] = [texteVisible(d.utilisateur), texteVisible(d.poste)];
  const age = maintenant - d.modifie;
  if (age <= AGE_VERROU_ANCIEN_MS) return String(t("verrou.ailleurs", { utilisateur, poste }));
  return String(t("verrou.ancien", { utilisateur, poste, n: Math.floor(age / (24 * 3600 * 1000)) }));
}

/**
 * The warning about the other holders of a planning, or null when there is none.
 * @param {string} nom the file name
 * @param {Detenteur[]} detenteurs
 * @param {number} maintenant ms since the epoch
 * @returns {string | null}
 */
export function avertissementVerrous(nom, detenteurs, maintenant) {
  if (detenteurs.length === 0) return null;
  const noms = detenteurs.map((d) => qui(d, maintenant)).join(", ");
  // Only instances of this machine: a crash here is as likely as a second window.
  if (detenteurs.every((d) => d.cePoste)) return String(t("app.dejaOuvert", { nom, verrou: noms }));
  return String(t("verrou.partage", { nom, qui: noms }));
}

/**
 * The holders known at opening: not told again.
 * @param {Controleur} c
 * @param {Detenteur[]} detenteurs
 */
export function retenirDetenteurs(c, detenteurs) {
  c.detenteurs = new Set(detenteurs.map((d) => d.identite));
}

/**
 * The lock files changed: tells of the holders not seen yet.
 * @param {Controleur} c
 */
export async function signalerNouveauxDetenteurs(c) {
  const nom = c.fichier.nom;
  if (nom === null) return;
  let detenteurs;
  try {
    detenteurs = await c.pont.lireVerrous();
  } catch {
    // The lock is advisory: a lock that cannot be read now is read again at the next change.
    return;
  }
  if (c.fichier.nom !== nom) return;
  const connus = c.detenteurs;
  const nouveaux = detenteurs.filter((d) => !connus.has(d.identite));
  c.detenteurs = new Set(detenteurs.map((d) => d.identite));
  const texte = avertissementVerrous(nom, nouveaux, c.maintenant().getTime());
  if (texte !== null) message(c, texte);
}
