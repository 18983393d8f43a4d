// The conflict copies that a sync engine leaves beside the planning when two
// writers changed it at once (Syncthing's "….sync-conflict-….tessel",
// Nextcloud's "… (conflicted copy …).tessel", Dropbox's, ownCloud's): each is
// another writer's version, which nobody would otherwise see. Found at
// opening and whenever one appears, each is merged three-way into the
// planning, oldest first, over the best common base we still have (noyau/
// ancetre.js: the backups and the texts the file held here); disjoint changes
// become one undoable action, conflicts go to the conflicts screen. Once the
// merge is saved, the copy is moved into the backups folder, never deleted,
// so that the sync engine stops showing it and it stays at hand. The copy
// whose conflicts wait for the user is display state, drawn in place of the
// board after the file's own; the passes and the copies left aside are the
// controller's.
import { aTraduire, t } from "../i18n/i18n.js";
import { lirePlanning } from "../noyau/validation.js";
import { fusionner } from "../noyau/fusion.js";
import { baseVide, choisirBase } from "../noyau/ancetre.js";
import { avecChoix, toutChoisi } from "../rendu/conflits.js";
import { heureTexte } from "../rendu/textes.js";
import { message } from "./afficheur.js";
import { envoyer } from "./envoi.js";
import { executer } from "./executer.js";
import { enregistrerMaintenant } from "./enregistrement.js";
import { texteEchec } from "./echecs.js";
import { fusionEnPause, textesConnus } from "./fusion.js";
import { serie } from "./serie.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./etat.js").SuiviCopies} SuiviCopies
 * @typedef {import("./afficheur.js").ConflitsCopie} ConflitsCopie
 * @typedef {import("./afficheur.js").Origine} Origine
 * @typedef {import("../stockage.js").CopieConflit} CopieConflit
 * @typedef {import("../stockage.js").Sauvegarde} Sauvegarde
 * @typedef {import("../noyau/historique.js").Changement} Changement
 */

/** How many backups older than a copy are read as candidate bases, newest first. */
const SAUVEGARDES_LUES = 3;

/**
 * The copies' follow-up of the current file, its passes created at the first.
 * @param {Controleur} c
 * @returns {SuiviCopies & { passes: import("./serie.js").Serie }}
 */
function suiviDe(c) {
  const suivi = c.copies;
  suivi.passes ??= serie(() => traiterUneFois(c));
  return /** @type {SuiviCopies & { passes: import("./serie.js").Serie }} */ (suivi);
}

/**
 * The copy whose conflicts are on screen, if any.
 * @param {Controleur} c
 * @returns {ConflitsCopie | null}
 */
export const copieEnConflit = (c) => c.etat.conflitsCopie;

/**
 * A new planning adopted: its copies are its own.
 * @param {Controleur} c
 */
export function oublierCopies(c) {
  c.copies = { passes: null, ecartees: new Set() };
  c.etat.conflitsCopie = null;
}

/**
 * The latest moment a backup's content can date from: the end of the hour,
 * day or second its name gives (local time), since it holds the file as it
 * was at the first save of that hour or day.
 * @param {Sauvegarde} s
 * @returns {number} ms since the epoch
 */
export function finDeSauvegarde(s) {
  const [a, m, j, h = 0, mi = 0, se = 0] = s.quand.split(/[-_]/).map(Number);
  if (s.sorte === "jour") return new Date(a, m - 1, j + 1).getTime();
  if (s.sorte === "heure") return new Date(a, m - 1, j, h + 1).getTime();
  return new Date(a, m - 1, j, h, mi, se + 1).getTime();
}

/**
 * The candidate bases of a copy: the texts the file held here, and the few
 * latest backups older than the copy, read now.
 * @param {Controleur} c
 * @param {CopieConflit} copie
 * @returns {Promise<import("../noyau/ancetre.js").Candidat<Origine>[]>}
 */
async function candidats(c, copie) {
  /** @type {import("../noyau/ancetre.js").Candidat<Origine>[]} */
  const liste = [];
  for (const connu of textesConnus(c)) {
    const lecture = lirePlanning(connu.texte);
    if (lecture.ok) liste.push({ planning: lecture.planning, quand: connu.quand, origine: { sorte: "connu", quand: connu.quand } });
  }
  /** @type {Sauvegarde[]} */
  let sauvegardes = [];
  try {
    sauvegardes = await c.pont.listerSauvegardes();
  } catch {
    // Without the backups, the texts known here remain.
  }
  const anterieures = sauvegardes.filter((s) => finDeSauvegarde(s) < copie.modifie).slice(0, SAUVEGARDES_LUES);
  for (const s of anterieures) {
    const lecture = lirePlanning(await c.pont.lireSauvegarde(s.nom).catch(() => ""));
    if (lecture.ok) liste.push({ planning: lecture.planning, quand: finDeSauvegarde(s), origine: { sorte: "sauvegarde", nom: s.nom } });
  }
  return liste;
}

/**
 * How the base was chosen, for the message.
 * @param {Origine} origine
 * @returns {string}
 */
function texteOrigine(origine) {
  if (origine.sorte === "connu") {
    const quand = new Date(origine.quand);
    const heure = heureTexte(`${String(quand.getHours()).padStart(2, "0")}:${String(quand.getMinutes()).padStart(2, "0")}`);
    return String(t("copies.baseConnue", { heure }));
  }
  if (origine.sorte === "sauvegarde") return String(t("copies.baseSauvegarde", { nom: origine.nom }));
  return String(t("copies.baseAucune"));
}

/**
 * The merge is saved: the copy goes to the backups folder.
 * @param {Controleur} c
 * @param {string} copie
 * @param {number} n the records the merge changed
 * @param {Origine} origine
 */
async function ranger(c, copie, n, origine) {
  await enregistrerMaintenant(c);
  if (c.fichier.statut !== "enregistre") {
    // Not on disk yet: the copy stays where it is, offered again.
    c.copies.ecartees.add(copie);
    return;
  }
  try {
    await c.pont.rangerCopieConflit(copie);
  } catch (erreur) {
    c.copies.ecartees.add(copie);
    message(c, String(t("copies.rangementImpossible", { copie, e: texteEchec(erreur) })));
    return;
  }
  message(c, String(t("copies.fusionnee", { copie, n, base: texteOrigine(origine) })));
}

/**
 * Executes a copy's merged planning as one undoable action, then saves and
 * puts the copy away.
 * @param {Controleur} c
 * @param {string} copie
 * @param {{ nombre: number, changements: Changement[] }} fusion
 * @param {Origine} origine
 */
async function appliquer(c, copie, fusion, origine) {
  if (fusion.changements.length > 0 && !executer(c, aTraduire("copies.libelle", { copie }), fusion.changements)) {
    c.copies.ecartees.add(copie);
    return;
  }
  await ranger(c, copie, fusion.nombre, origine);
}

/**
 * Merges one copy; its conflicts, if any, go on screen.
 * @param {Controleur} c
 * @param {CopieConflit} copie
 */
async function fusionnerCopie(c, copie) {
  const suivi = c.copies;
  let texte;
  try {
    texte = await c.pont.lireCopieConflit(copie.nom);
  } catch (erreur) {
    suivi.ecartees.add(copie.nom);
    message(c, String(t("copies.illisible", { copie: copie.nom, e: texteEchec(erreur) })));
    return;
  }
  const lecture = lirePlanning(texte);
  if (!lecture.ok) {
    suivi.ecartees.add(copie.nom);
    message(c, String(t("copies.refusee", { copie: copie.nom, e: lecture.erreur })));
    return;
  }
  const planning = c.planning;
  const choisie = choisirBase(await candidats(c, copie), lecture.planning, c.planning, copie.modifie);
  if (c.planning !== planning) return;
  const base = choisie?.planning ?? baseVide();
  const origine = choisie?.origine ?? { sorte: "aucune" };
  const fusion = fusionner(base, lecture.planning, c.planning);
  if ("planning" in fusion) {
    await appliquer(c, copie.nom, fusion, origine);
    return;
  }
  envoyer(c, () => {
    c.etat.conflitsCopie = { copie: copie.nom, leur: lecture.planning, base, origine, conflits: fusion.conflits, choix: {} };
  });
  message(c, String(t("copies.conflits", { copie: copie.nom, n: fusion.conflits.length })));
}

/**
 * @param {Controleur} c
 */
async function traiterUneFois(c) {
  const suivi = c.copies;
  if (c.fichier.nom === null || c.revue !== null || fusionEnPause(c) !== null) return;
  let liste;
  try {
    liste = await c.pont.listerCopiesConflit();
  } catch (erreur) {
    message(c, String(t("copies.listeImpossible", { e: texteEchec(erreur) })));
    return;
  }
  // Another member merged the copy on screen and put it away: the file now
  // holds what they chose, which reaches us as any change from elsewhere.
  const ecran = copieEnConflit(c);
  if (ecran !== null) {
    if (liste.some((copie) => copie.nom === ecran.copie)) return;
    envoyer(c, () => {
      c.etat.conflitsCopie = null;
    });
    message(c, String(t("copies.disparue", { copie: ecran.copie })));
  }
  const planning = c.planning;
  for (const copie of liste) {
    if (suivi.ecartees.has(copie.nom)) continue;
    if (c.planning !== planning || copieEnConflit(c) !== null || fusionEnPause(c) !== null) return;
    await fusionnerCopie(c, copie);
  }
}

/**
 * Merges the conflict copies of the planning, one pass at a time (a pass
 * asked for meanwhile runs right after); stops at a copy whose conflicts
 * wait for the user.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export const traiterCopies = (c) => suiviDe(c).passes.lancer();

/**
 * "copie-choisir": a side for one conflict of the copy on screen.
 * @param {Controleur} c
 * @param {string} valeur the conflict's key and the side, "taches/t-…/titre|notre"
 */
export function choisirCoteCopie(c, valeur) {
  const ecran = copieEnConflit(c);
  const choisie = ecran === null ? null : avecChoix(ecran, valeur);
  if (choisie !== null) c.etat.conflitsCopie = choisie;
}

/**
 * "copie-appliquer": the copy merged with the choices over the planning as
 * it is now; conflicts left stay on screen; then the next copies.
 * @param {Controleur} c
 */
export async function appliquerChoixCopie(c) {
  const ecran = copieEnConflit(c);
  if (ecran === null || !toutChoisi(ecran)) return;
  const fusion = fusionner(ecran.base, ecran.leur, c.planning, ecran.choix);
  if (!("planning" in fusion)) {
    envoyer(c, () => {
      c.etat.conflitsCopie = { ...ecran, conflits: fusion.conflits };
    });
    return;
  }
  envoyer(c, () => {
    c.etat.conflitsCopie = null;
  });
  await appliquer(c, ecran.copie, fusion, ecran.origine);
  await traiterCopies(c);
}

/**
 * "copie-ecarter": the copy left where it is, unmerged (offered again at the
 * next opening); then the next copies.
 * @param {Controleur} c
 */
export async function ecarterCopie(c) {
  const ecran = copieEnConflit(c);
  if (ecran === null) return;
  envoyer(c, () => {
    c.copies.ecartees.add(ecran.copie);
    c.etat.conflitsCopie = null;
  });
  message(c, String(t("copies.ecartee", { copie: ecran.copie })));
  await traiterCopies(c);
}

/**
 * The commands of the conflicts screen of a copy, by `data-action` name.
 * @type {Record<string, (c: Controleur, valeur: string) => void>}
 */
export const COMMANDES_COPIES = {
  "copie-choisir": choisirCoteCopie,
  "copie-appliquer": (c) => {
    appliquerChoixCopie(c);
  },
  "copie-ecarter": (c) => {
    ecarterCopie(c);
  },
};
