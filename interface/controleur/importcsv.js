// The CSV import as the controller carries it out: the file asked of the
// native host and analysed, the preview opened in place of the grid with its
// default project, the choices of the preview, and the import of every
// importable row as one undoable action.
import { aTraduire, t } from "../i18n/i18n.js";
import { analyserCsv, changementsImport, cleTexte } from "../noyau/csv.js";
import { nouveauProjet, nouvelleTache } from "../noyau/modele.js";
import { ErreurValidation, validerProjet, validerTache } from "../noyau/validation.js";
import { rendre } from "./affichage.js";
import { message } from "./etat.js";
import { executer } from "./executer.js";
import { texteEchec } from "./echecs.js";
import { prendreFichiersRecus } from "./recus.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../noyau/csv.js").AnalyseCsv} AnalyseCsv
 * @typedef {import("../noyau/csv.js").LigneImport} LigneImport
 * @typedef {{ nom: string, analyse: AnalyseCsv, choix: import("../noyau/csv.js").ChoixImport }} EtatImport
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

const EXTENSION = /\.(csv|txt)$/i;

/** The column of each field the planning checks, for the row's error. */
const COLONNE_DU_CHAMP = [
  ["tache.titre", "csv.col.titre"],
  ["tache.description", "csv.col.description"],
  ["tache.etiquettes", "csv.col.etiquettes"],
  ["projet.nom", "csv.col.projet"],
];

/**
 * A refusal of the planning's rules as a row's error: the column, then why.
 * @param {ErreurValidation} erreur
 * @returns {string}
 */
function erreurDeColonne(erreur) {
  const colonne = COLONNE_DU_CHAMP.find(([prefixe]) => erreur.chemin.startsWith(prefixe));
  const pourquoi = erreur.message.slice(erreur.chemin.length + String(t("ponct.deuxPoints")).length);
  return colonne === undefined ? erreur.message : `${t(colonne[1])}${t("ponct.deuxPoints")}${pourquoi}`;
}

/**
 * The analysis with, as errors of their own rows, the values the planning
 * would refuse (a control or invisible character, a line break in a title or
 * label, a project name to create that is no valid name): the history checks
 * the whole import at once, and one such row would otherwise refuse every
 * other row with it.
 * @param {any} planning
 * @param {AnalyseCsv} analyse
 * @returns {AnalyseCsv} a new analysis; the rows already in error are kept as they are
 */
export function verifierLignes(planning, analyse) {
  const essai = nouveauProjet({ nom: "essai", code: "ESSAI" });
  const references = { projets: [essai], personnes: [], taches: [], reglages: planning.reglages };
  const connus = new Set(planning.projets.map((/** @type {any} */ j) => cleTexte(j.nom)));
  const lignes = analyse.lignes.map((ligne) => {
    if (ligne.erreurs.length > 0) return ligne;
    const { titre, description, duree_h, priorite, echeance, etiquettes } = ligne.champs;
    try {
      validerTache(references, nouvelleTache({ titre, projet: essai.id, description, duree_h, priorite, echeance, etiquettes }));
      if (ligne.projetNom !== "" && !connus.has(cleTexte(ligne.projetNom))) validerProjet({ ...essai, nom: ligne.projetNom });
    } catch (erreur) {
      if (!(erreur instanceof ErreurValidation)) throw erreur;
      return { ...ligne, erreurs: [erreurDeColonne(erreur)] };
    }
    return ligne;
  });
  return { ...analyse, lignes };
}

/**
 * The default project of the rows without project name, first that applies:
 * the entry point's project, the project named in the file name (longest
 * names first), the only filtered project, the first active one.
 * @param {Controleur} c
 * @param {string} nom the file's name
 * @param {string | null} projet the entry point's project
 * @returns {string | null}
 */
export function projetParDefautImport(c, nom, projet) {
  const projets = c.planning.projets;
  const actifs = projets.filter((/** @type {any} */ j) => !j.archive);
  if (projet !== null && projets.some((/** @type {any} */ j) => j.id === projet)) return projet;
  const cleNom = cleTexte(nom.replace(EXTENSION, ""));
  const nomme = [...actifs]
    .sort((/** @type {any} */ a, /** @type {any} */ b) => cleTexte(b.nom).length - cleTexte(a.nom).length)
    .find((/** @type {any} */ j) => cleTexte(j.nom) !== "" && cleNom.includes(cleTexte(j.nom)));
  if (nomme !== undefined) return nomme.id;
  const filtre = c.etat.projets;
  if (filtre !== null && filtre.size === 1) {
    const [seul] = filtre;
    if (actifs.some((/** @type {any} */ j) => j.id === seul)) return seul;
  }
  return actifs[0]?.id ?? null;
}

/**
 * Asks the native host for a CSV file and opens its preview. A CSV file the
 * host hands over otherwise (dropped on the window, given to a later
 * launch) opens the same way, `demander` reading it.
 * @param {Controleur} c
 * @param {string} projet the project of the card it was asked from, "" from the settings
 * @param {() => Promise<{ nom: string, contenu: string } | null>} [demander]
 * @returns {Promise<boolean>} whether the host answered with a file or its failure (not "nothing")
 */
export async function ouvrirImport(c, projet, demander = () => c.pont.importerCsv()) {
  // Importing works on the planning being edited.
  c.revue = null;
  let fichier;
  try {
    fichier = await demander();
  } catch (erreur) {
    message(c, String(t("app.lectureImpossible", { e: texteEchec(erreur) })));
    return true;
  }
  if (fichier === null) return false;
  const analyse = analyserCsv(c.planning, fichier.contenu);
  if ("erreur" in analyse) {
    message(c, String(t("app.importImpossible", { e: analyse.erreur })));
    return true;
  }
  if (analyse.lignes.length === 0) {
    message(c, String(t("app.csvVide")));
    return true;
  }
  const defaut = projetParDefautImport(c, fichier.nom, projet === "" ? null : projet);
  const inconnus = Object.fromEntries(analyse.projetsInconnus.map((nom) => [nom, ""]));
  /** @type {EtatImport} */
  const etat = { nom: fichier.nom, analyse: verifierLignes(c.planning, analyse), choix: { defaut, inconnus } };
  Object.assign(c.etat, {
    importCsv: etat,
    tableau: false,
    apropos: false,
    projetOuvert: null,
    personneOuverte: null,
    sauvegardes: null,
    selection: null,
    edition: null,
    exporter: null,
    decoupe: false,
  });
  if (c.etat.vue === "kanban") c.etat.vue = "equipe";
  rendre(c);
  return true;
}

/**
 * Imports every importable row as one undoable action; a refusal keeps the
 * preview open.
 * @param {Controleur} c
 */
export function validerImport(c) {
  /** @type {EtatImport | null} */
  const etat = c.etat.importCsv;
  if (etat === null) return;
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
  Object.assign(c.etat, { importCsv: null, panneauOuvert: true, onglet: "afaire", selection: null });
  rendre(c);
  message(c, String(t("app.importees", { n: resultat.nbTaches, j: resultat.nbProjets })));
  // The next CSV file handed to this window, if any, now has the preview.
  prendreFichiersRecus(c);
}

/**
 * A choice of the preview, then a display; nothing when it is closed.
 * @param {(etat: EtatImport, valeur: string, c: Controleur) => void} choisir
 * @returns {Commande}
 */
const surImport = (choisir) => (c, valeur) => {
  if (c.etat.importCsv === null) return;
  choisir(c.etat.importCsv, valeur, c);
  rendre(c);
};

/**
 * @param {Controleur} c
 * @param {string} id
 */
const existe = (c, id) => c.planning.projets.some((/** @type {any} */ j) => j.id === id);

/** @type {Record<string, Commande>} */
export const COMMANDES_IMPORT = {
  "importer-csv": (c, projet) => ouvrirImport(c, projet),
  "annuler-import": (c) => {
    if (c.etat.importCsv === null) return;
    c.etat.importCsv = null;
    rendre(c);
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
    return surImport((etat, id, c) => {
      if (existe(c, id)) etat.choix.defaut = id;
    });
  }
  const position = /^import\.inconnu\.(\d+)$/.exec(nom);
  if (position === null) return undefined;
  return surImport((etat, valeur, c) => {
    const inconnu = etat.analyse.projetsInconnus[Number(position[1])];
    if (inconnu !== undefined && (valeur === "" || valeur === "creer" || existe(c, valeur))) etat.choix = { ...etat.choix, inconnus: { ...etat.choix.inconnus, [inconnu]: valeur } };
  });
}
