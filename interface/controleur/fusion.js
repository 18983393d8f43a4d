// A save refused because the file changed on disk since it was last read or
// written (another instance, a sync service): the three-way merge of that
// file with the planning in memory over the text last read or written.
//
// Disjoint changes merge by themselves: the merge is one undoable action
// (undo gives ours back), then saved over the disk's text named by its
// fingerprint. Conflicts pause automatic saving until the user settles each
// of them (ours or theirs) or takes the disk's file, ours kept as a copy; the
// planning in memory is never dropped before it is in a file. The merge's
// base is kept in the controller; the conflicts waiting for the user are
// display state, shown in place of the board (their commands: conflits.js).
import { aTraduire, t } from "../i18n/i18n.js";
import { lirePlanning } from "../noyau/validation.js";
import { fusionner } from "../noyau/fusion.js";
import { message } from "./afficheur.js";
import { estEchec } from "./echecs.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./afficheur.js").Conflits} Conflits
 * @typedef {import("../noyau/historique.js").Changement} Changement
 */

/**
 * The file now holds `texte` (opened or written): the new base, and no merge
 * waits any more.
 * @param {Controleur} c
 * @param {string} texte
 */
export function retenirBase(c, texte) {
  c.fusion = { base: texte, remplace: null };
  c.etat.conflits = null;
}

/**
 * The fingerprint the next save must name, or null.
 * @param {Controleur} c
 * @returns {string | null}
 */
export const empreinteRemplacee = (c) => c.fusion.remplace;

/**
 * The merge waiting for the user's choices, if any: saving is paused.
 * @param {Controleur} c
 * @returns {Conflits | null}
 */
export const fusionEnPause = (c) => c.etat.conflits;

/**
 * The disk's text and fingerprint carried by the native host's refusal of a
 * save over a file changed elsewhere, or null for any other failure.
 * @param {unknown} erreur
 * @returns {{ contenu: string, empreinte: string } | null}
 */
export function lireRefus(erreur) {
  if (!estEchec(erreur, "modifie_ailleurs")) return null;
  const { contenu, empreinte } = erreur.details;
  return typeof contenu === "string" && typeof empreinte === "string" ? { contenu, empreinte } : null;
}

/**
 * Executes a merged planning as one undoable action and asks for the save
 * over the disk's text. A meeting review shows another planning but does not
 * stop the merge of the one edited.
 * @param {Controleur} c
 * @param {{ nombre: number, changements: Changement[] }} fusion
 * @param {string} texte the disk's text, the new base
 * @param {string} empreinte
 */
export function appliquerFusion(c, fusion, texte, empreinte) {
  c.fusion = { base: texte, remplace: empreinte };
  c.etat.conflits = null;
  if (fusion.changements.length > 0) c.historique.executer(aTraduire("fusion.libelle"), fusion.changements);
  // The save loop that met the refusal writes the merged planning right away.
  const e = c.enregistrement;
  if (e.minuterie !== null) clearTimeout(e.minuterie);
  e.minuterie = null;
  e.encore = true;
  c.fichier.statut = "modifie";
  message(c, String(t("fusion.fusionne", { n: fusion.nombre })));
}

/**
 * Handles a failed save: a refusal over a file changed elsewhere is merged
 * or paused for the user; any other failure is left to the caller.
 * @param {Controleur} c
 * @param {unknown} erreur
 * @returns {boolean} whether the failure was such a refusal
 */
export function surRefus(c, erreur) {
  const refus = lireRefus(erreur);
  if (refus === null) return false;
  const leur = lirePlanning(refus.contenu);
  const base = lirePlanning(c.fusion.base ?? "");
  if (!leur.ok || !base.ok) {
    c.fichier.statut = "erreur";
    message(c, String(t("app.fichierRefuse", { nom: c.fichier.nom, e: (leur.ok ? base : leur).erreur })));
    return true;
  }
  const fusion = fusionner(base.planning, leur.planning, c.planning);
  if ("planning" in fusion) {
    appliquerFusion(c, fusion, refus.contenu, refus.empreinte);
    return true;
  }
  c.etat.conflits = { leur: leur.planning, texte: refus.contenu, empreinte: refus.empreinte, conflits: fusion.conflits, choix: {} };
  c.fichier.statut = "erreur";
  message(c, String(t("fusion.pause", { n: fusion.conflits.length })));
  return true;
}
