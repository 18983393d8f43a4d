// The CSV import as the controller carries it out: the file asked of the
// native host (or handed to the window) and analysed, its rows checked
// against the planning's rules, and the preview opened in place of the grid
// with its default project. The preview's commands: apercu.js.
import { t } from "../i18n/i18n.js";
import { analyserCsv, cleTexte } from "../noyau/csv.js";
import { nouveauProjet, nouvelleTache } from "../noyau/modele.js";
import { ErreurValidation, validerProjet, validerTache } from "../noyau/validation.js";
import { ONGLETS } from "../rendu/panneau.js";
import { message } from "./afficheur.js";
import { envoyer } from "./envoi.js";
import { texteEchec } from "./echecs.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 */

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../noyau/csv.js").AnalyseCsv} AnalyseCsv
 * @typedef {import("../noyau/csv.js").LigneImport} LigneImport
 * @typedef {Extract<import("./afficheur.js").EcranPlateau, { type: "import" }>} EtatImport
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
 * @param {Planning} planning
 * @param {AnalyseCsv} analyse
 * @returns {AnalyseCsv} a new analysis; the rows already in error are kept as they are
 */
export function verifierLignes(planning, analyse) {
  const essai = nouveauProjet({ nom: "essai", code: "ESSAI" });
  const references = { projets: [essai], personnes: [], taches: [], reglages: planning.reglages };
  const connus = new Set(planning.projets.map((j) => cleTexte(j.nom)));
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
  const actifs = projets.filter((j) => !j.archive);
  if (projet !== null && projets.some((j) => j.id === projet)) return projet;
  const cleNom = cleTexte(nom.replace(EXTENSION, ""));
  const nomme = [...actifs]
    .sort((a, b) => cleTexte(b.nom).length - cleTexte(a.nom).length)
    .find((j) => cleTexte(j.nom) !== "" && cleNom.includes(cleTexte(j.nom)));
  if (nomme !== undefined) return nomme.id;
  const filtre = c.etat.projets;
  if (filtre !== null && filtre.size === 1) {
    const [seul] = filtre;
    if (actifs.some((j) => j.id === seul)) return seul;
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
  envoyer(c, () => {
    c.revue = null;
  });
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
  const etat = { type: "import", nom: fichier.nom, analyse: verifierLignes(c.planning, analyse), choix: { defaut, inconnus } };
  envoyer(c, () => {
    Object.assign(c.etat, { ecranPlateau: etat, tableau: false, ecran: ONGLETS, edition: null });
    if (c.etat.vue === "kanban") c.etat.vue = "equipe";
  });
  return true;
}
