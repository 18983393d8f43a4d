// Conversion of planning documents of formats 1 and 2 to the current format.
// A step only adds what the newer format requires and never repairs
// anything: a document broken before is still broken after, and validation
// refuses it with its own message.
import { FORMAT, champsProjetDefaut, nouveauChampProjet } from "./modele.js";
import { clesDe, copieJson, objetOrdonne } from "./json.js";

/** @param {unknown} v @returns {v is Record<string, any>} */
const estObjet = (v) => typeof v === "object" && v !== null && !Array.isArray(v);

const aLui = Object.prototype.hasOwnProperty;

/**
 * The top level rebuilt with `ordre` first, then the other fields in their
 * own order; `ajouts` gives a value to the fields the document lacks.
 * @param {Record<string, unknown>} doc
 * @param {string[]} ordre
 * @param {Record<string, unknown>} ajouts
 */
function reordonner(doc, ordre, ajouts) {
  /** @type {Array<[string, unknown]>} */
  const champs = [];
  for (const cle of ordre) {
    if (aLui.call(doc, cle)) champs.push([cle, doc[cle]]);
    else if (aLui.call(ajouts, cle)) champs.push([cle, ajouts[cle]]);
  }
  for (const cle of clesDe(doc)) if (!ordre.includes(cle)) champs.push([cle, doc[cle]]);
  return objetOrdonne(champs);
}

const ORDRE_2 = ["format", "version", "nom", "reglages", "champs_projet", "personnes", "projets", "taches"];
const ORDRE_3 = [...ORDRE_2, "reunions"];

/** Format 1 to 2: project fields, project description and field values. @param {Record<string, any>} doc */
function versionDeux(doc) {
  doc.version = 2;
  if (Array.isArray(doc.projets)) {
    doc.projets = doc.projets.map((projet) =>
      estObjet(projet) ? avecApres(avecApres(projet, null, "description", ""), null, "champs", {}) : projet,
    );
  }
  const champs_projet = champsProjetDefaut().map((nom) => nouveauChampProjet({ nom }));
  return reordonner(doc, ORDRE_2, { champs_projet });
}

/** Format 2 to 3: meeting snapshots, blocked-alert threshold, date of the last change of status. @param {Record<string, any>} doc */
function versionTrois(doc) {
  doc.version = 3;
  const reglages = doc.reglages;
  if (estObjet(reglages) && estObjet(reglages.alertes)) {
    reglages.alertes = avecApres(reglages.alertes, "seuil_echeance_jours", "bloquee_jours", 5);
  }
  if (Array.isArray(doc.taches)) {
    doc.taches = doc.taches.map((tache) =>
      estObjet(tache) && !aLui.call(tache, "statut_depuis") ? avecApres(tache, "statut", "statut_depuis", null) : tache,
    );
  }
  return reordonner(doc, ORDRE_3, { reunions: [] });
}

/**
 * The record with `cle` set to `valeur`: in place when it is there, else right
 * after the field `repere`, else last.
 * @param {Record<string, unknown>} objet
 * @param {string | null} repere
 * @param {string} cle
 * @param {unknown} valeur
 */
function avecApres(objet, repere, cle, valeur) {
  if (aLui.call(objet, cle)) {
    objet[cle] = valeur;
    return objet;
  }
  /** @type {Array<[string, unknown]>} */
  const champs = clesDe(objet).map((k) => [k, objet[k]]);
  const position = repere === null ? -1 : clesDe(objet).indexOf(repere);
  champs.splice(position < 0 ? champs.length : position + 1, 0, [cle, valeur]);
  return objetOrdonne(champs);
}

/** Conversion steps by the version they start from. */
export const ETAPES = new Map([
  [1, versionDeux],
  [2, versionTrois],
]);

/**
 * Converts a decoded document to the current format. The value given is
 * never modified.
 * @param {unknown} objet
 * @returns {{ objet: unknown, depuis: number | null }} `depuis`: the version before conversion, null when no step ran
 */
export function migrer(objet) {
  if (!estObjet(objet) || !aLui.call(objet, "format") || objet.format !== FORMAT) return { objet, depuis: null };
  const depuis = objet.version;
  let doc = objet;
  let etape = ETAPES.get(doc.version);
  if (etape === undefined) return { objet, depuis: null };
  while (etape !== undefined) {
    doc = etape(copieJson(doc));
    etape = ETAPES.get(doc.version);
  }
  return { objet: doc, depuis };
}
