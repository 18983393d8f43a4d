// The commands of the screens that leave the planning for a file: the backups
// screen (list, preview, restore) and the export screen (its kind and person,
// the HTML page or pages, the CSV table, the print), with the blank CSV
// template of a project's card. One table by `data-action` name, one by
// `data-choix` name. A cancelled dialog is not a failure and shows nothing.
import { t } from "../i18n/i18n.js";
import { exporterTaches, modeleVierge } from "../noyau/csv.js";
import { libelleSauvegarde } from "../rendu/sauvegardes.js";
import { SORTES } from "../rendu/ecranexport.js";
import { jourDe, message } from "./afficheur.js";
import { fermer } from "./ecrans.js";
import { annulerChoixSauvegarde, choisirSauvegarde, ouvrirSauvegardes, restaurerSauvegarde } from "./fichiers.js";
import { texteEchec } from "./echecs.js";
import { imprimer } from "./impression.js";

/**
 * @typedef {import("../noyau/types.js").Personne} Personne
 */

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 * @typedef {import("../rendu/ecranexport.js").EcranExport} EcranExport
 */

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
 * @param {typeof import("../export/exporter.js")} exporteur
 * @param {Controleur} c
 * @param {Personne} personne
 */
function pagePersonne({ nomExport, pageExport, planningPourPersonne }, c, personne) {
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
  const ecran = c.etat.ecran;
  const { sorte, personne: id } = ecran.type === "export" ? ecran : { sorte: "equipe", personne: null };
  const actives = c.planning.personnes.filter((p) => !p.archivee);
  try {
    // The exporter carries the viewer's whole bundle: loaded with the first
    // export, not with the page.
    const exporteur = await import("../export/exporter.js");
    if (sorte === "chacun") {
      const resultat = await c.pont.exporterHtmlDossier(actives.map((p) => pagePersonne(exporteur, c, p)));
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
      page = pagePersonne(exporteur, c, personne);
    } else {
      page = {
        nom: exporteur.nomExport(c.planning, jourDe(c)),
        contenu: exporteur.pageExport(c.planning, optionsPage(c, c.etat.vue, null)),
      };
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
  const taches = c.planning.taches.filter((tache) => filtre === null || filtre.has(tache.projet));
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
  const ecran = c.etat.ecran;
  const projet = ecran.type === "carte-projet" ? c.planning.projets.find((j) => j.id === ecran.id) : undefined;
  if (projet === undefined) return;
  try {
    const nom = await c.pont.exporterCsv(modeleVierge(), String(t("app.nomModeleCsv", { nom: projet.nom })));
    if (nom !== null) message(c, String(t("app.modeleEnregistre", { nom })));
  } catch (erreur) {
    message(c, String(t("app.enregistrementImpossible", { e: texteEchec(erreur) })));
  }
}

/**
 * A change of the export screen: the fields it changes; nothing when the
 * screen is closed.
 * @param {(ecran: EcranExport, valeur: string) => Partial<EcranExport>} changer
 * @returns {Commande}
 */
const surExport = (changer) => (c, valeur) => {
  const ecran = c.etat.ecran;
  if (ecran.type !== "export") return;
  const champs = changer(ecran, valeur);
  if (Object.keys(champs).length > 0) c.etat.ecran = { ...ecran, ...champs };
};

/** @type {Record<string, Commande>} */
export const COMMANDES_ECHANGES = {
  sauvegardes: ouvrirSauvegardes,
  "choisir-sauvegarde": choisirSauvegarde,
  "annuler-choix-sauvegarde": annulerChoixSauvegarde,
  "fermer-sauvegardes": (c) => {
    Object.assign(c.etat, fermer(c.etat, "sauvegardes"));
  },
  "restaurer-sauvegarde": (c) => restaurerSauvegarde(c, libelleSauvegarde),
  "export-sorte": surExport((ecran, sorte) => {
    const connue = SORTES.find(([valeur]) => valeur === sorte);
    return connue === undefined ? {} : { sorte: connue[0] };
  }),
  "lancer-export": lancerExport,
  "export-csv": exporterCsv,
  imprimer: (c) => imprimer(c, false),
  "exporter-pdf": (c) => imprimer(c, true),
  "modele-csv": enregistrerModeleCsv,
};

/** @type {Record<string, Commande>} */
export const CHOIX_ECHANGES = {
  "export.personne": surExport((ecran, id) => ({ personne: id === "" ? null : id })),
};
