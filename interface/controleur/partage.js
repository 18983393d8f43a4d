// A planning in a folder that a sync engine (Syncthing, Nextcloud) or a
// network share keeps the same for a whole team: what another writer leaves
// in the file is taken as soon as the host sees it, not at our next save.
//
// The host says the file changed (our own writes too: it cannot tell them
// apart at that moment) and answers `relireFichier` with the disk's text only
// when it is neither the one it last wrote nor the one the page already has.
// With nothing of ours waiting for a save, that text is taken in as it is,
// through the history so that undo still takes back our own actions and
// only them; with a change of ours waiting, the two are merged at once.
import { aTraduire, t } from "../i18n/i18n.js";
import { lirePlanning } from "../noyau/validation.js";
import { fusionner } from "../noyau/fusion.js";
import { message } from "./afficheur.js";
import { envoyer } from "./envoi.js";
import { enregistrerMaintenant } from "./enregistrement.js";
import { texteEchec } from "./echecs.js";
import { empreinteConnue, fusionEnPause, fusionnerAvecDisque, retenirDisque } from "./fusion.js";
import { signalerNouveauxDetenteurs } from "./verrous.js";
import { traiterCopies } from "./copies.js";
import { serie } from "./serie.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * The readings of the file, one at a time, created at the first.
 * @param {Controleur} c
 * @returns {import("./serie.js").Serie}
 */
function relectureDe(c) {
  c.relecture ??= serie(() => relireUneFois(c));
  return c.relecture;
}

/**
 * Whether the planning holds a change of ours that the file does not: a save
 * pending or failed, or a merge waiting for the user.
 * @param {Controleur} c
 */
const changementEnAttente = (c) =>
  c.enregistrement.minuterie !== null || c.fichier.statut === "modifie" || c.fichier.statut === "erreur" || fusionEnPause(c) !== null;

/**
 * Takes the disk's planning in as it is: nothing of ours is waiting, so it
 * is the planning merged with ours.
 * @param {Controleur} c
 * @param {{ contenu: string, empreinte: string }} disque
 */
function prendreEnSilence(c, disque) {
  const lecture = lirePlanning(disque.contenu);
  if (!lecture.ok) {
    message(c, String(t("partage.fichierRefuse", { nom: c.fichier.nom, e: lecture.erreur })));
    return;
  }
  const fusion = fusionner(c.planning, lecture.planning, c.planning);
  if (!("planning" in fusion)) return;
  try {
    c.historique.integrer(aTraduire("partage.libelle"), fusion.changements);
  } catch (erreur) {
    message(c, String(t("partage.fichierRefuse", { nom: c.fichier.nom, e: texteEchec(erreur) })));
    return;
  }
  retenirDisque(c, disque.contenu, disque.empreinte);
  if (fusion.nombre > 0) message(c, String(t("partage.misAJour", { n: fusion.nombre })));
}

/**
 * @param {Controleur} c
 */
async function relireUneFois(c) {
  if (c.fichier.nom === null) return;
  // A save under way meets the disk's text itself, and a refusal merges it.
  if (c.enregistrement.enCours !== null) await c.enregistrement.enCours;
  const planning = c.planning;
  let disque;
  try {
    disque = await c.pont.relireFichier(empreinteConnue(c));
  } catch (erreur) {
    message(c, String(t("partage.relectureImpossible", { nom: c.fichier.nom, e: texteEchec(erreur) })));
    return;
  }
  if (disque === null || c.planning !== planning || c.fichier.nom === null) return;
  // A save that started meanwhile goes first: it knows better what is ours.
  if (c.enregistrement.enCours !== null) {
    relectureDe(c).redemander();
    return;
  }
  if (!changementEnAttente(c)) {
    envoyer(c, () => prendreEnSilence(c, disque));
    return;
  }
  const aEcrire = envoyer(c, () => fusionnerAvecDisque(c, disque));
  if (aEcrire) await enregistrerMaintenant(c);
}

/**
 * The file changed on disk: takes in what another writer left there.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export const relire = (c) => relectureDe(c).lancer();

/**
 * Listens to the host's watch over the planning's folder.
 * @param {Controleur} c
 */
export function installerPartage(c) {
  c.pont.surFichierModifie(() => relire(c));
  c.pont.surCopiesConflit(() => traiterCopies(c));
  c.pont.surVerrous(() => signalerNouveauxDetenteurs(c));
}
