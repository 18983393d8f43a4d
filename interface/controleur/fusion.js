// A save refused because the file changed on disk since it was last read or
// written (another instance, a sync service): the three-way merge of that
// file with the planning in memory over the text last read or written.
//
// Disjoint changes merge by themselves: the merge is one undoable action
// (undo gives ours back), then saved over the disk's text named by its
// fingerprint. Conflicts pause automatic saving until the user settles each
// of them (ours or theirs) or takes the disk's file, ours kept as a copy; the
// planning in memory is never dropped before it is in a file.
import { aTraduire, t } from "../i18n/i18n.js";
import { lirePlanning, ecrirePlanning } from "../noyau/validation.js";
import { fusionner } from "../noyau/fusion.js";
import { lireChoix, toutChoisi } from "../rendu/conflits.js";
import { el } from "../rendu/dom.js";
import { adopter, message } from "./etat.js";
import { rendre } from "./affichage.js";
import { enregistrerMaintenant } from "./fichiers.js";
import { estEchec, texteEchec } from "./echecs.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../noyau/fusion.js").Conflit} Conflit
 * @typedef {import("../noyau/fusion.js").Choix} Choix
 *
 * The merge waiting for the user: the disk's planning, its text and
 * fingerprint, the conflicts of the last attempt and the choices made.
 * @typedef {{ leur: any, texte: string, empreinte: string, conflits: Conflit[], choix: Choix }} Pause
 *
 * @typedef {object} EtatFusion
 * @property {string | null} base the text last read or written, the merge's base
 * @property {string | null} remplace the fingerprint of the disk's text merged against, until a save succeeds
 * @property {Pause | null} pause
 * @property {TexteConnu[]} connus the last texts the file held here, oldest first: bases for a conflict copy
 *
 * @typedef {{ texte: string, quand: number }} TexteConnu a text of the file and when it was known (ms since the epoch)
 */

/** How many of the file's last texts are kept for a conflict copy's base. */
const TEXTES_CONNUS = 6;

/** @type {WeakMap<Controleur, EtatFusion>} */
const etats = new WeakMap();

/**
 * @param {Controleur} c
 * @returns {EtatFusion}
 */
function etatDe(c) {
  let etat = etats.get(c);
  if (etat === undefined) {
    etat = { base: null, remplace: null, pause: null, connus: [] };
    etats.set(c, etat);
  }
  return etat;
}

/**
 * Remembers a text the file held, for the base of a conflict copy.
 * @param {Controleur} c
 * @param {string} texte
 */
function connaitre(c, texte) {
  const etat = etatDe(c);
  etat.connus = [...etat.connus.filter((connu) => connu.texte !== texte), { texte, quand: c.maintenant().getTime() }].slice(-TEXTES_CONNUS);
}

/**
 * The file now holds `texte` (opened or written): the new base.
 * @param {Controleur} c
 * @param {string} texte
 */
export function retenirBase(c, texte) {
  Object.assign(etatDe(c), { base: texte, remplace: null, pause: null });
  connaitre(c, texte);
}

/**
 * The disk holds `texte`, which another writer left and the planning now
 * takes in: the new base, and the text the next save replaces.
 * @param {Controleur} c
 * @param {string} texte
 * @param {string} empreinte
 */
export function retenirDisque(c, texte, empreinte) {
  Object.assign(etatDe(c), { base: texte, remplace: empreinte, pause: null });
  connaitre(c, texte);
}

/**
 * The last texts the file held here, oldest first.
 * @param {Controleur} c
 * @returns {readonly TexteConnu[]}
 */
export const textesConnus = (c) => etatDe(c).connus;

/**
 * The fingerprint of the disk's text the page already holds, when another
 * writer left it (merged, or waiting for the user's choices), or null.
 * @param {Controleur} c
 * @returns {string | null}
 */
export const empreinteConnue = (c) => etatDe(c).pause?.empreinte ?? etatDe(c).remplace;

/**
 * The fingerprint the next save must name, or null.
 * @param {Controleur} c
 * @returns {string | null}
 */
export const empreinteRemplacee = (c) => etatDe(c).remplace;

/**
 * The merge waiting for the user's choices, if any: saving is paused.
 * @param {Controleur} c
 * @returns {Pause | null}
 */
export const fusionEnPause = (c) => etatDe(c).pause;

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
 * @param {{ nombre: number, changements: any[] }} fusion
 * @param {string} texte the disk's text, the new base
 * @param {string} empreinte
 */
function appliquer(c, fusion, texte, empreinte) {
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
  const etat = etatDe(c);
  const leur = lirePlanning(disque.contenu);
  const base = lirePlanning(etat.base ?? "");
  if (!leur.ok || !base.ok) {
    c.fichier.statut = "erreur";
    message(c, String(t("app.fichierRefuse", { nom: c.fichier.nom, e: (leur.ok ? base : leur).erreur })));
    return false;
  }
  // Choices made for an earlier text are kept on screen, not applied: they
  // were made against another version of theirs.
  const choix = etat.pause?.choix ?? {};
  const fusion = fusionner(base.planning, leur.planning, c.planning);
  if ("planning" in fusion) {
    appliquer(c, fusion, disque.contenu, disque.empreinte);
    return true;
  }
  etat.pause = { leur: leur.planning, texte: disque.contenu, empreinte: disque.empreinte, conflits: fusion.conflits, choix };
  c.fichier.statut = "erreur";
  message(c, String(t("fusion.pause", { n: fusion.conflits.length })));
  rendre(c);
  return false;
}

/**
 * "fusion-choisir": a side for one conflict, valued by its key and the side
 * ("taches/t-…/titre|notre").
 * @param {Controleur} c
 * @param {string} valeur
 */
export function choisirCote(c, valeur) {
  const pause = fusionEnPause(c);
  const choix = lireChoix(valeur);
  if (pause === null || choix === null) return;
  pause.choix[choix.cle] = choix.cote;
  rendre(c);
}

/**
 * "fusion-appliquer": the merge again with the choices, over the planning as
 * it is now; conflicts left (or new ones) stay on screen.
 * @param {Controleur} c
 */
export async function appliquerChoix(c) {
  const etat = etatDe(c);
  const pause = etat.pause;
  if (pause === null || etat.base === null || !toutChoisi(pause)) return;
  const base = /** @type {any} */ (lirePlanning(etat.base)).planning;
  const fusion = fusionner(base, pause.leur, c.planning, pause.choix);
  if (!("planning" in fusion)) {
    pause.conflits = fusion.conflits;
    rendre(c);
    return;
  }
  appliquer(c, fusion, pause.texte, pause.empreinte);
  rendre(c);
  await enregistrerMaintenant(c);
}

/**
 * "fusion-prendre-disque": the planning becomes the disk's file, ours first
 * written as a copy under a name the user chooses. The opening of the file
 * is prepared before the copy (saving as makes the copy the current file,
 * the prepared opening makes the planning's file current again); nothing is
 * adopted unless the copy is written and the file is current again.
 * @param {Controleur} c
 */
export async function prendreDisque(c) {
  const pause = fusionEnPause(c);
  if (pause === null) return;
  const nomFichier = c.fichier.nom;
  let ouverture;
  try {
    ouverture = await c.pont.rouvrirDernier();
  } catch (erreur) {
    message(c, String(t("fusion.copieImpossible", { e: texteEchec(erreur) })));
    return;
  }
  const lecture = ouverture === null ? null : lirePlanning(ouverture.contenu);
  if (ouverture === null || ouverture.nom !== nomFichier || lecture === null || !lecture.ok) {
    if (ouverture !== null) await c.pont.abandonnerOuverture().catch(() => {});
    message(c, String(t("fusion.copieImpossible", { e: t("fusion.fichierPerdu", { nom: nomFichier }) })));
    return;
  }
  let copie;
  try {
    copie = await c.pont.enregistrerSous(ecrirePlanning(c.planning), String(t("fusion.nomCopie", { nom: c.planning.nom })));
  } catch (erreur) {
    await c.pont.abandonnerOuverture().catch(() => {});
    message(c, String(t("fusion.copieImpossible", { e: texteEchec(erreur) })));
    return;
  }
  if (copie === null) {
    await c.pont.abandonnerOuverture().catch(() => {});
    return;
  }
  try {
    await c.pont.confirmerOuverture(false);
  } catch (erreur) {
    // Ours is in the copy, now the current file: go on editing it there.
    retenirBase(c, ecrirePlanning(c.planning));
    c.fichier = { nom: copie, statut: "enregistre", heure: c.maintenant() };
    rendre(c);
    message(c, String(t("app.ouvertureImpossible", { e: texteEchec(erreur) })));
    return;
  }
  adopter(c, lecture.planning);
  retenirBase(c, ouverture.contenu);
  c.fichier = { nom: ouverture.nom, statut: "enregistre", heure: null };
  rendre(c);
  message(c, String(t("fusion.disquePris", { nom: ouverture.nom, copie })));
}

/**
 * The commands of the conflicts screen, by `data-action` name.
 * @type {Record<string, (c: Controleur, valeur: string) => void>}
 */
export const COMMANDES_FUSION = {
  "fusion-choisir": choisirCote,
  "fusion-appliquer": (c) => {
    appliquerChoix(c);
  },
  "fusion-prendre-disque": (c) => {
    prendreDisque(c);
  },
};

/**
 * The banner while saving is paused, or null.
 * @param {Controleur} c
 * @returns {{ enfants: HTMLElement[], alerte: boolean } | null}
 */
export function bandeauFusion(c) {
  if (fusionEnPause(c) === null) return null;
  return { enfants: [el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }), el("strong", { texte: t("fusion.bandeau") })], alerte: true };
}
