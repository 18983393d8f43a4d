// The files the native host hands to this window: a planning dropped on it
// opens as "Ouvrir…" opens the file chosen (its save first, the lock
// warning, the refusal of an invalid file); a CSV file, dropped or given to
// a later launch, goes to the import preview. Plannings first, so that a CSV
// file given with a planning goes into that planning; one CSV preview at a
// time, the next taken once it closes. One taking runs at a time, files
// handed over meanwhile taken right after.
import { ouvrirFichier } from "./fichiers.js";
import { ouvrirImport } from "./importcsv.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * Takes what the host holds for this window.
 * @param {Controleur} c
 * @returns {Promise<void>}
 */
export async function prendreFichiersRecus(c) {
  const reception = c.reception;
  if (reception.enCours) {
    reception.encore = true;
    return;
  }
  reception.enCours = true;
  try {
    do {
      reception.encore = false;
      while (await ouvrirFichier(c, () => c.pont.planningRecu()));
      while (c.etat.ecranPlateau.type !== "import" && (await ouvrirImport(c, "", () => c.pont.csvRecu())));
    } while (reception.encore);
  } finally {
    reception.enCours = false;
  }
}
