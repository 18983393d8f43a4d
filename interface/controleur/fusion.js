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
 * @typedef {import("./etat.js").TexteConnu} TexteConnu
 * @typedef {import("./afficheur.js").Conflits} Conflits
 * @typedef {import("../noyau/historique.js").Changement} Changement
 */

/** How many of the file's last texts are kept for a conflict copy's base. */
const TEXTES_CONNUS = 6;

/**
 * The file holds `texte` (opened, written, or left by another writer): the
 * merge's new base, `remplace` the fingerprint the next save names, the text
 * remembered among the last ones, and no merge waits any more.
 * @param {Controleur} c
 * @param {string} texte
 * @param {string | null} remplace
 */
function retenir(c, texte, remplace) {
  const connus = [...c.fusion.connus.filter((connu) => connu.texte !== texte), { texte, quand: c.maintenant().getTime() }].slice(-TEXTES_CONNUS);
  c.fusion = { base: texte, remplace, connus };
  c.etat.conflits = null;
}

/**
 * The file now holds `texte` (opened or written): the new base.
 * @param {Controleur} c
 * @param {string} texte
 */
export function retenirBase(c, texte) {
  retenir(c, texte, null);
}

/**
 * The disk holds `texte`, which another writer left and the planning now
 * takes in: the new base, and the text the next save replaces.
 * @param {Controleur} c
 * @param {string} texte
 * @param {string} empreinte
 */
export function retenirDisque(c, texte, empreinte) {
  retenir(c, texte, empreinte);
}

/**
 * The last texts the file held here, oldest first.
 * @param {Controleur} c
 * @returns {readonly TexteConnu[]}
 */
export const textesConnus = (c) => c.fusion.connus;

/**
 * The fingerprint of the disk's text the page already holds, when another
 * writer left it (merged, or waiting for the user's choices), or null.
 * @param {Controleur} c
 * @returns {string | null}
 */
export const empreinteConnue = (c) => c.etat.conflits?.empreinte ?? c.fusion.remplace;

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
  retenirDisque(c, texte, empreinte);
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
  fusionnerAvecDisque(c, refus);
  return true;
}

/**
 * Merges the disk's text, which another writer left, with the planning in
 * memory over the base: disjoint changes become one undoable action that a
 * save must then write (the caller's, or the one running), conflicts pause
 * saving for the user's choices. A pause already shown is merged again with
 * the new text, the choices made kept.
 * @param {Controleur} c
 * @param {{ contenu: string, empreinte: string }} disque
 * @returns {boolean} whether the merged planning waits for a save (no pause, no fault)
 */
export function fusionnerAvecDisque(c, disque) {
  const leur = lirePlanning(disque.contenu);
  const base = lirePlanning(c.fusion.base ?? "");
  if (!leur.ok || !base.ok) {
    c.fichier.statut = "erreur";
    message(c, String(t("app.fichierRefuse", { nom: c.fichier.nom, e: (leur.ok ? base : leur).erreur })));
    return false;
  }
  // Choices made for an earlier text are kept on screen, not applied: they
  // were made against another version of theirs.
  const choix = c.etat.conflits?.choix ?? {};
  const fusion = fusionner(base.planning, leur.planning, c.planning);
  if ("planning" in fusion) {
    appliquerFusion(c, fusion, disque.contenu, disque.empreinte);
    return true;
  }
  c.etat.conflits = { leur: leur.planning, texte: disque.contenu, empreinte: disque.empreinte, conflits: fusion.conflits, choix };
  c.fichier.statut = "erreur";
  message(c, String(t("fusion.pause", { n: fusion.conflits.length })));
  return false;
}
