// The commands of the screens that leave the planning for a file: the backups
// screen (list, preview, restore) and the export screen (its kind and person,
// the HTML page or pages, the CSV table, the print), with the blank CSV
// template of a project's card. One table by `data-action` name, one by
// `data-choix` name. A cancelled dialog is not a failure and shows nothing.
import { t } from "../i18n/i18n.js";
import { exporterTaches, modeleVierge } from "../noyau/csv.js";
import { nomExport, pageExport, planningPourPersonne } from "../export/exporter.js";
import { libelleSauvegarde } from "../rendu/sauvegardes.js";
import { rendre } from "./affichage.js";
import { jourDe, message } from "./etat.js";
import { annulerChoixSauvegarde, choisirSauvegarde, fermerSauvegardes, ouvrirSauvegardes, restaurerSauvegarde } from "./fichiers.js";
import { deleguer, dansTable } from "./delegation.js";
import { texteEchec } from "./echecs.js";
import { imprimer } from "./impression.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

const SORTES = ["equipe", "personne", "chacun"];

/**
 * The display settings the page opens on, in the given view.
 * @param {Controleur} c
 * @param {string} vue
 * @param {string | null} pour the person's name on a one-person page
 * @returns {import("../export/exporter.js").OptionsExport}
 */
function optionsPage(c, vue, pour) {
  const { debut, echelle, couleurPar, mode } = c.etat;
  return { genereLe: c.maintenant(), debut, vue, echelle, couleurPar: { ...couleurPar }, mode, pour };
}

/**
 * One person's page and its name.
 * @param {Controleur} c
 * @param {any} personne
 */
function pagePersonne(c, personne) {
  return {
    nom: nomExport(c.planning, jourDe(c), personne.nom),
    contenu: pageExport(planningPourPersonne(c.planning, personne.id), optionsPage(c, "personne", personne.nom)),
  };
}

/**
 * "lancer-export": the page or pages of the export screen's kind, written
 * where the user chooses.
 * @param {Controleur} c
 */
export async function lancerExport(c) {
  const { sorte, personne: id } = c.etat.exporter ?? { sorte: "equipe", personne: null };
  /** @type {any[]} */
  const actives = c.planning.personnes.filter((/** @type {any} */ p) => !p.archivee);
  try {
    if (sorte === "chacun") {
      const resultat = await c.pont.exporterHtmlDossier(actives.map((p) => pagePersonne(c, p)));
      if (resultat !== null) message(c, String(t("app.pagesEcrites", { dossier: resultat[0], n: resultat[1] })));
      return;
    }
    let page;
    if (sorte === "personne") {
      const personne = actives.find((p) => p.id === id);
      if (personne === undefined) {
        message(c, String(t("app.choisirPersonneDabord")));
        return;
      }
      page = pagePersonne(c, personne);
    } else {
      page = { nom: nomExport(c.planning, jourDe(c)), contenu: pageExport(c.planning, optionsPage(c, c.etat.vue, null)) };
    }
    const nom = await c.pont.exporterHtml(page.contenu, page.nom);
    if (nom !== null) message(c, String(t("app.exportEnregistre", { nom })));
  } catch (erreur) {
    message(c, String(t("app.exportImpossible", { e: texteEchec(erreur) })));
  }
}

/**
 * "export-csv": the tasks of the filtered projects, as a CSV table.
 * @param {Controleur} c
 */
export async function exporterCsv(c) {
  const filtre = c.etat.projets;
  const taches = c.planning.taches.filter((/** @type {any} */ tache) => filtre === null || filtre.has(tache.projet));
  try {
    const texte = exporterTaches(c.planning, taches);
    const nom = await c.pont.exporterCsv(texte, String(t("app.nomExportCsv", { nom: c.planning.nom, jour: jourDe(c) })));
    if (nom !== null) message(c, String(t("app.csvExporte", { n: taches.length, nom })));
  } catch (erreur) {
    message(c, String(t("app.exportImpossible", { e: texteEchec(erreur) })));
  }
}

/**
 * "modele-csv": the blank template for the open project's card.
 * @param {Controleur} c
 */
export async function enregistrerModeleCsv(c) {
  const projet = c.planning.projets.find((/** @type {any} */ j) => j.id === c.etat.projetOuvert);
  if (projet === undefined) return;
  try {
    const nom = await c.pont.exporterCsv(modeleVierge(), String(t("app.nomModeleCsv", { nom: projet.nom })));
    if (nom !== null) message(c, String(t("app.modeleEnregistre", { nom })));
  } catch (erreur) {
    message(c, String(t("app.enregistrementImpossible", { e: texteEchec(erreur) })));
  }
}

/**
 * A change of the export screen's state, then a display; nothing when the
 * screen is closed.
 * @param {(exporter: { sorte: string, personne: string | null }, valeur: string) => void} changer
 * @returns {Commande}
 */
const surExport = (changer) => (c, valeur) => {
  if (c.etat.exporter === null) return;
  changer(c.etat.exporter, valeur);
  rendre(c);
};

/** @type {Record<string, Commande>} */
export const COMMANDES_ECHANGES = {
  sauvegardes: ouvrirSauvegardes,
  "choisir-sauvegarde": choisirSauvegarde,
  "annuler-choix-sauvegarde": annulerChoixSauvegarde,
  "fermer-sauvegardes": fermerSauvegardes,
  "restaurer-sauvegarde": (c) => restaurerSauvegarde(c, libelleSauvegarde),
  "fermer-export": (c) => {
    c.etat.exporter = null;
    rendre(c);
  },
  "export-sorte": surExport((exporter, sorte) => {
    if (SORTES.includes(sorte)) exporter.sorte = sorte;
  }),
  "lancer-export": lancerExport,
  "export-csv": exporterCsv,
  imprimer: (c) => imprimer(c, false),
  "exporter-pdf": (c) => imprimer(c, true),
  "modele-csv": enregistrerModeleCsv,
};

/** @type {Record<string, Commande>} */
export const CHOIX_ECHANGES = {
  "export.personne": surExport((exporter, id) => {
    exporter.personne = id === "" ? null : id;
  }),
};

/**
 * Listens to the page for these commands: a click on an element that names
 * one of them (a disabled button sends none), a change of a menu that names
 * one of the choices.
 * @param {Controleur} c
 */
export function installerEchanges(c) {
  deleguer(c, COMMANDES_ECHANGES, dansTable(CHOIX_ECHANGES));
}
