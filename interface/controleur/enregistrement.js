// The planning's save: the automatic save one second after the last change
// (one save at a time, a save requested meanwhile run right after), the save
// before the planning is replaced or left, and "save as".
//
// Nothing the user changed is ever dropped while it is not on disk: a failed
// save keeps the planning in memory with the status "erreur", and the next
// change or Ctrl+S tries again. A save refused because the file changed
// elsewhere goes to the merge (fusion.js), which may pause saving until the
// user chooses; one refused because the file is read-only keeps the planning
// on screen and points to "Enregistrer sous…", as the banner does.
import { aTraduire, dansChaqueLangue, t } from "../i18n/i18n.js";
import { nomDepuisFichier } from "../noyau/modele.js";
import { renommerPlanning } from "../noyau/operations.js";
import { ecrirePlanning } from "../noyau/validation.js";
import { message } from "./afficheur.js";
import { afficherStatut } from "./affichage.js";
import { envoyer } from "./envoi.js";
import { empreinteRemplacee, fusionEnPause, retenirBase, surRefus } from "./fusion.js";
import { estEchec, texteEchec } from "./echecs.js";
import { executer } from "./executer.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/** How long after the last change the planning is saved, in ms. */
export const DELAI_ENREGISTREMENT = 1000;


/**
 * The status after a successful write: a change made during the write still
 * waits for its own save. A file written is not read-only (any more).
 * @param {Controleur} c
 * @param {number} modifications the change count when the written text was made
 */
function apresEcriture(c, modifications) {
  c.fichier.heure = c.maintenant();
  c.fichier.statut = c.modifications === modifications ? "enregistre" : "modifie";
  delete c.fichier.lectureSeule;
  afficherStatut(c);
}

/**
 * Schedules the automatic save, after every change, undo and redo. A planning
 * without a file (new, or a demonstration) is never written.
 * @param {Controleur} c
 */
export function programmerEnregistrement(c) {
  // A merge waiting for the user's choices keeps the failed status.
  if (c.fichier.nom === null || fusionEnPause(c) !== null) return;
  c.fichier.statut = "modifie";
  afficherStatut(c);
  const e = c.enregistrement;
  if (e.minuterie !== null) clearTimeout(e.minuterie);
  e.minuterie = setTimeout(() => {
    e.minuterie = null;
    enregistrerMaintenant(c);
  }, DELAI_ENREGISTREMENT);
}

/**
 * One write of the planning as it is now.
 * @param {Controleur} c
 */
async function ecrire(c) {
  const planning = c.planning;
  const modifications = c.modifications;
  c.fichier.statut = "enregistrement";
  afficherStatut(c);
  const texte = ecrirePlanning(planning);
  try {
    const nom = await c.pont.enregistrer(texte, c.maintenant(), empreinteRemplacee(c));
    // Another planning adopted meanwhile has a file state of its own.
    if (c.planning !== planning) return;
    // Writable again, a read-only file loses its banner.
    envoyer(c, () => {
      c.fichier.nom = nom;
      retenirBase(c, texte);
      apresEcriture(c, modifications);
    });
  } catch (erreur) {
    if (c.planning !== planning) return;
    if (envoyer(c, () => surRefus(c, erreur))) {
      afficherStatut(c);
      return;
    }
    c.fichier.statut = "erreur";
    if (estEchec(erreur, "lecture_seule")) {
      // Made read-only since it was opened: the banner says so from now on.
      envoyer(c, () => {
        c.fichier.lectureSeule = true;
      });
      message(c, String(t("app.lectureSeuleRefus", { nom: c.fichier.nom })));
      afficherStatut(c);
      return;
    }
    message(c, String(t("app.enregistrementImpossibleAuto", { e: texteEchec(erreur) })));
  }
  afficherStatut(c);
}

/**
 * Saves now. While a save runs, another is remembered and run right after
 * it; the promise ends when both have.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export function enregistrerMaintenant(c) {
  const e = c.enregistrement;
  if (e.minuterie !== null) clearTimeout(e.minuterie);
  e.minuterie = null;
  if (c.fichier.nom === null || fusionEnPause(c) !== null) return Promise.resolve();
  if (e.enCours !== null) {
    e.encore = true;
    return e.enCours;
  }
  e.enCours = (async () => {
    try {
      do {
        e.encore = false;
        await ecrire(c);
      } while (e.encore && c.fichier.nom !== null && fusionEnPause(c) === null);
    } finally {
      e.enCours = null;
    }
  })();
  return e.enCours;
}

/**
 * @param {Controleur} c
 * @returns {boolean} whether the file holds the planning as of its last write (no failed save)
 */
export const surDisque = (c) => c.fichier.statut !== "erreur";

/**
 * Before the planning is replaced or left: writes what is not on disk yet and
 * waits for it.
 * @param {Controleur} c
 * @returns {Promise<boolean>} false when the file does not hold the planning (the save failed)
 */
export async function terminerEnregistrement(c) {
  const { statut } = c.fichier;
  if (statut === "modifie" || statut === "erreur" || c.enregistrement.enCours !== null) await enregistrerMaintenant(c);
  return surDisque(c);
}

/**
 * "Enregistrer sous…": the planning gets the chosen file, saved
 * automatically from then on; a demonstration becomes an ordinary planning.
 * A planning that still bears the default name, in either language, is named
 * after its file as a new one is, by one undoable change; a name the user
 * gave stays.
 * @param {Controleur} c
 */
export async function enregistrerSous(c) {
  const modifications = c.modifications;
  const texte = ecrirePlanning(c.planning);
  let nom;
  try {
    nom = await c.pont.enregistrerSous(texte, c.planning.nom);
  } catch (erreur) {
    message(c, String(t("app.enregistrementImpossible", { e: texteEchec(erreur) })));
    return;
  }
  if (nom === null) return;
  envoyer(c, () => {
    c.fichier.nom = nom;
    retenirBase(c, texte);
    apresEcriture(c, modifications);
    const nomPlanning = nomDepuisFichier(nom);
    if (nomPlanning !== "" && dansChaqueLangue("modele.nouveauPlanning").includes(c.planning.nom)) {
      executer(c, aTraduire("h.nomDuFichier"), renommerPlanning(nomPlanning));
    }
  });
  message(c, String(t("app.enregistreDans", { nom })));
  // Changes made while the dialog was open were not scheduled: there was no file.
  if (c.fichier.statut === "modifie") programmerEnregistrement(c);
}
