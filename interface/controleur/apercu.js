// The CSV import's preview, in place of the grid: its choices (the default
// project, what each unknown project name becomes), its cancel, and the
// import of every importable row as one undoable action. Once it closes,
// the next CSV file handed to the window, if any, has the preview.
import { aTraduire, t } from "../i18n/i18n.js";
import { changementsImport } from "../noyau/csv.js";
import { ONGLETS } from "../rendu/panneau.js";
import { message } from "./afficheur.js";
import { montrer, VUE } from "./ecrans.js";
import { executer } from "./executer.js";
import { ouvrirImport } from "./importcsv.js";
import { prendreFichiersRecus } from "./recus.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("./importcsv.js").EtatImport} EtatImport
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

/**
 * Imports every importable row as one undoable action; a refusal keeps the
 * preview open.
 * @param {Controleur} c
 */
export function validerImport(c) {
  const etat = c.etat.ecranPlateau;
  if (etat.type !== "import") return;
  let resultat;
  try {
    resultat = changementsImport(c.planning, etat.analyse, etat.choix);
  } catch (erreur) {
    message(c, String(t("app.importImpossible", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
    return;
  }
  if (resultat.nbTaches === 0) {
    message(c, String(t("app.aucuneLigne")));
    return;
  }
  if (!executer(c, aTraduire("h.import", { n: resultat.nbTaches }), resultat.changements)) return;
  Object.assign(c.etat, { ecranPlateau: VUE, onglet: "afaire" }, montrer(ONGLETS));
  message(c, String(t("app.importees", { n: resultat.nbTaches, j: resultat.nbProjets })));
  // The next CSV file handed to this window, if any, now has the preview.
  prendreFichiersRecus(c);
}

/**
 * A choice of the preview: the choices it makes, the preview's others kept;
 * nothing when the preview is closed.
 * @param {(etat: EtatImport, valeur: string, c: Controleur) => EtatImport["choix"] | null} choisir null for a value that changes nothing
 * @returns {Commande}
 */
const surImport = (choisir) => (c, valeur) => {
  const etat = c.etat.ecranPlateau;
  if (etat.type !== "import") return;
  const choix = choisir(etat, valeur, c);
  if (choix !== null) c.etat.ecranPlateau = { ...etat, choix };
};

/**
 * @param {Controleur} c
 * @param {string} id
 */
const existe = (c, id) => c.planning.projets.some((j) => j.id === id);

/** @type {Record<string, Commande>} */
export const COMMANDES_IMPORT = {
  "importer-csv": (c, projet) => ouvrirImport(c, projet),
  "annuler-import": (c) => {
    if (c.etat.ecranPlateau.type !== "import") return;
    c.etat.ecranPlateau = VUE;
    // The next CSV file handed to this window, if any, now has the preview.
    prendreFichiersRecus(c);
  },
  "valider-import": validerImport,
};

/**
 * The preview's menus: the default project, and one per unknown project
 * name by its position ("import.inconnu.0", …).
 * @param {string} nom the menu's `data-choix`
 * @returns {Commande | undefined}
 */
export function choixImport(nom) {
  if (nom === "import.defaut") {
    return surImport((etat, id, c) => (existe(c, id) ? { ...etat.choix, defaut: id } : null));
  }
  const position = /^import\.inconnu\.(\d+)$/.exec(nom);
  if (position === null) return undefined;
  return surImport((etat, valeur, c) => {
    const inconnu = etat.analyse.projetsInconnus[Number(position[1])];
    return inconnu !== undefined && (valeur === "" || valeur === "creer" || existe(c, valeur)) ? { ...etat.choix, inconnus: { ...etat.choix.inconnus, [inconnu]: valeur } } : null;
  });
}
