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
import { toutChoisi } from "../rendu/conflits.js";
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
 */

/** @type {WeakMap<Controleur, EtatFusion>} */
const etats = new WeakMap();

/**
 * @param {Controleur} c
 * @returns {EtatFusion}
 */
function etatDe(c) {
  let etat = etats.get(c);
  if (etat === undefined) {
    etat = { base: null, remplace: null, pause: null };
    etats.set(c, etat);
  }
  return etat;
}

/**
 * The file now holds `texte` (opened or written): the new base.
 * @param {Controleur} c
 * @param {string} texte
 */
export function retenirBase(c, texte) {
  Object.assign(etatDe(c), { base: texte, remplace: null, pause: null });
}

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
  const etat = etatDe(c);
  Object.assign(etat, { base: texte, remplace: empreinte, pause: null });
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
  const etat = etatDe(c);
  const leur = lirePlanning(refus.contenu);
  const base = lirePlanning(etat.base ?? "");
  if (!leur.ok || !base.ok) {
    c.fichier.statut = "erreur";
    message(c, String(t("app.fichierRefuse", { nom: c.fichier.nom, e: (leur.ok ? base : leur).erreur })));
    return true;
  }
  const fusion = fusionner(base.planning, leur.planning, c.planning);
  if ("planning" in fusion) {
    appliquer(c, fusion, refus.contenu, refus.empreinte);
    return true;
  }
  etat.pause = { leur: leur.planning, texte: refus.contenu, empreinte: refus.empreinte, conflits: fusion.conflits, choix: {} };
  c.fichier.statut = "erreur";
  message(c, String(t("fusion.pause", { n: fusion.conflits.length })));
  rendre(c);
  return true;
}

/**
 * "fusion-choisir": a side for one conflict, valued by its key and the side
 * ("taches/t-…/titre|notre").
 * @param {Controleur} c
 * @param {string} valeur
 */
export function choisirCote(c, valeur) {
  const pause = fusionEnPause(c);
  const separation = valeur.lastIndexOf("|");
  const [cle, cote] = [valeur.slice(0, separation), valeur.slice(separation + 1)];
  if (pause === null || (cote !== "notre" && cote !== "leur")) return;
  pause.choix[cle] = cote;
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
