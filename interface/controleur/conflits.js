// The commands of the conflicts screen, shown while a merge waits for the
// user (fusion.js): a side chosen for each conflicting record, the merge
// applied again with the choices and saved, or the disk's file taken with
// ours kept as a copy.
import { t } from "../i18n/i18n.js";
import { lirePlanning, ecrirePlanning } from "../noyau/validation.js";
import { fusionner } from "../noyau/fusion.js";
import { avecChoix, toutChoisi } from "../rendu/conflits.js";
import { message } from "./afficheur.js";
import { envoyer } from "./envoi.js";
import { adopter } from "./etat.js";
import { appliquerFusion, fusionEnPause, retenirBase } from "./fusion.js";
import { enregistrerMaintenant } from "./enregistrement.js";
import { texteEchec } from "./echecs.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * "fusion-choisir": a side for one conflict, valued by its key and the side
 * ("taches/t-…/titre|notre").
 * @param {Controleur} c
 * @param {string} valeur
 */
export function choisirCote(c, valeur) {
  const pause = fusionEnPause(c);
  const choisie = pause === null ? null : avecChoix(pause, valeur);
  if (choisie !== null) c.etat.conflits = choisie;
}

/**
 * "fusion-appliquer": the merge again with the choices, over the planning as
 * it is now; conflicts left (or new ones) stay on screen.
 * @param {Controleur} c
 */
export async function appliquerChoix(c) {
  const pause = fusionEnPause(c);
  const base = c.fusion.base;
  if (pause === null || base === null || !toutChoisi(pause)) return;
  const lue = lirePlanning(base);
  if (!lue.ok) return;
  const fusion = fusionner(lue.planning, pause.leur, c.planning, pause.choix);
  if (!("planning" in fusion)) {
    envoyer(c, () => {
      c.etat.conflits = { ...pause, conflits: fusion.conflits };
    });
    return;
  }
  envoyer(c, () => appliquerFusion(c, fusion, pause.texte, pause.empreinte));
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
    envoyer(c, () => {
      retenirBase(c, ecrirePlanning(c.planning));
      c.fichier = { nom: copie, statut: "enregistre", heure: c.maintenant() };
    });
    message(c, String(t("app.ouvertureImpossible", { e: texteEchec(erreur) })));
    return;
  }
  const planning = lecture.planning;
  envoyer(c, () => {
    adopter(c, planning);
    retenirBase(c, ouverture.contenu);
    c.fichier = { nom: ouverture.nom, statut: "enregistre", heure: null };
  });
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
