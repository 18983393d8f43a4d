// The application's own commands of the display, beside the shared ones of
// navigation.js: undo and redo (which hand the history back its own steps),
// the settings and export screens of the top bar, the licences and shortcuts
// windows, the panel's fold and width, the cards opened from the grid's row
// heads, the file commands of the settings screen and of the welcome, and
// the double click on the board that creates a task.
import { langue, t } from "../i18n/i18n.js";
import { lireCible } from "../interactions/glisser.js";
import { message } from "./afficheur.js";
import { envoyer } from "./envoi.js";
import { basculerCarte, basculerExport, basculerRaccourcis, basculerReglages, fermer, montrerSurPlateau, ouvrirParType, VUE } from "./ecrans.js";
import { creerTacheKanban } from "./creation.js";
import { ouvrirSaisieRapide } from "./saisierapide.js";
import { nouveauPlanning, ouvrirDemonstration, ouvrirFichier } from "./fichiers.js";
import { installerBordPanneau } from "../interactions/bordpanneau.js";
import { enregistrerSous } from "./enregistrement.js";
import { ouvrirRecent, rafraichirRecents } from "./recents.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../rendu/licences.js").TextesLicences} TextesLicences
 * @typedef {(c: Controleur, valeur: string, element: Element) => unknown} Commande
 */

/**
 * Undoes the last action; nothing during a meeting review.
 * @param {Controleur} c
 */
export function annuler(c) {
  if (c.revue !== null) return;
  // An action kept across a change made elsewhere may no longer fit.
  try {
    const libelle = c.historique.annuler();
    if (libelle !== null) message(c, String(t("app.annule", { x: libelle })));
  } catch (erreur) {
    message(c, String(t("app.annulationRefusee", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
  }
}

/**
 * Redoes the last undone action; nothing during a meeting review.
 * @param {Controleur} c
 */
export function retablir(c) {
  if (c.revue !== null) return;
  try {
    const libelle = c.historique.retablir();
    if (libelle !== null) message(c, String(t("app.retabli", { x: libelle })));
  } catch (erreur) {
    message(c, String(t("app.retablissementRefuse", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
  }
}

/**
 * The two texts of the licences window, shipped as modules of the program:
 * the terms of use in the interface's language and the component licences
 * gathered when the program was built.
 * @param {string} l "fr" or "en"
 * @returns {Promise<{ tessel: string, composants: string }>}
 */
async function chargerTextesLicences(l) {
  // A module path held in a variable: the component licences exist only in
  // the built program.
  const composants = "../licences/composants.js";
  const [conditions, liste] = await Promise.all([import(`../licences/conditions.${l}.js`), import(composants)]);
  return { tessel: conditions.default, composants: liste.default };
}

/**
 * Opens the licences window on the terms of use, loading its texts once.
 * @param {Controleur} c
 * @param {(l: string) => Promise<{ tessel: string, composants: string }>} [charger]
 */
export async function ouvrirLicences(c, charger = chargerTextesLicences) {
  envoyer(c, () => {
    Object.assign(c.etat, montrerSurPlateau(c.etat, { type: "licences", onglet: "tessel" }));
  });
  if (c.etat.ecranPlateau.type !== "licences" || c.infos.textesLicences !== null) return;
  /** @type {TextesLicences} */
  let textes;
  try {
    textes = await charger(langue());
  } catch (erreur) {
    textes = { erreur: erreur instanceof Error ? erreur.message : String(erreur) };
  }
  envoyer(c, () => {
    c.infos = { ...c.infos, textesLicences: textes };
  });
}

/**
 * A double click on a cell of the board creates a task there; not on a
 * post-it, not while one is dragged or in hand, not in a meeting review.
 * @param {Controleur} c
 * @param {MouseEvent} evenement
 */
export function doubleClic(c, evenement) {
  const cible = /** @type {Element | null} */ (evenement.target);
  if (cible?.closest?.(".postit[data-id], .morceau[data-id]") || c.revue !== null || (c.gestes?.occupe ?? false)) return;
  const lue = lireCible(evenement.clientX, evenement.clientY, c.page.document);
  if (lue === null || lue.cible === "panneau") return;
  evenement.preventDefault();
  // A cell of the grid opens a quick entry there; a Kanban column gets a task at once.
  if (lue.cible === "kanban") creerTacheKanban(c, lue);
  else ouvrirSaisieRapide(c, lue);
}

/**
 * A file operation that may change the planning shown, then the desktop's
 * recent plannings asked again: the one left joins them, the one shown
 * leaves them. A button and its key run the same one.
 * @param {(c: Controleur) => Promise<unknown>} operation
 * @returns {(c: Controleur) => Promise<void>}
 */
const puisRecents = (operation) => (c) => operation(c).then(() => rafraichirRecents(c));

export const ouvrirPuisRecents = puisRecents((c) => ouvrirFichier(c));
export const nouveauPuisRecents = puisRecents((c) => nouveauPlanning(c, false));
export const enregistrerSousPuisRecents = puisRecents((c) => enregistrerSous(c));
const modelePuisRecents = puisRecents((c) => nouveauPlanning(c, true));
const demonstrationPuisRecents = puisRecents((c) => ouvrirDemonstration(c));

/**
 * The card of a person or a project opened from its row head, or closed;
 * the card works on the planning being edited.
 * @param {"carte-personne" | "carte-projet"} type
 * @returns {Commande}
 */
const carteDeLigne = (type) => (c, id) => {
  const liste = type === "carte-personne" ? c.planning.personnes : c.planning.projets;
  if (!liste.some((x) => x.id === id)) return;
  c.revue = null;
  Object.assign(c.etat, basculerCarte(c.etat, type, id));
};

/**
 * Folds the side panel away, or back with whatever it showed: the button on
 * its edge and F9. The board takes the width.
 * @param {Controleur} c
 */
export function basculerRepli(c) {
  c.etat.panneauOuvert = !c.etat.panneauOuvert;
}

/**
 * The application's display commands, by `data-action` name.
 * @type {Record<string, Commande>}
 */
export const COMMANDES_APPLICATION = {
  annuler: (c) => annuler(c),
  retablir: (c) => retablir(c),
  reglages: (c) => {
    // The settings work on the planning being edited.
    c.revue = null;
    Object.assign(c.etat, basculerReglages(c.etat));
    // Their list of recent plannings is the desktop's, which others change too.
    if (c.etat.ecran.type === "reglages") rafraichirRecents(c);
  },
  exporter: (c) => {
    c.revue = null;
    Object.assign(c.etat, basculerExport(c.etat));
  },
  // A screen of the panel opened by its type alone (a screen whose record is its type).
  ecran: (c, type) => {
    Object.assign(c.etat, ouvrirParType(type));
  },
  "fermer-apropos": (c) => {
    Object.assign(c.etat, fermer(c.etat, "reglages"));
  },
  "fermer-export": (c) => {
    Object.assign(c.etat, fermer(c.etat, "export"));
  },
  licences: (c) => {
    ouvrirLicences(c);
  },
  "onglet-licences": (c, onglet) => {
    if (c.etat.ecranPlateau.type === "licences" && (onglet === "tessel" || onglet === "composants")) c.etat.ecranPlateau = { type: "licences", onglet };
  },
  "fermer-licences": (c) => {
    if (c.etat.ecranPlateau.type === "licences") c.etat.ecranPlateau = VUE;
  },
  "fermer-raccourcis": (c) => {
    if (c.etat.ecranPlateau.type === "raccourcis") c.etat.ecranPlateau = VUE;
  },
  "replier-panneau": basculerRepli,
  "carte-personne": carteDeLigne("carte-personne"),
  "carte-projet": carteDeLigne("carte-projet"),
  // The file commands of the settings screen and of the welcome, each
  // followed by the desktop's recent plannings.
  ouvrir: (c) => {
    ouvrirPuisRecents(c);
  },
  "ouvrir-recent": (c, chemin) => {
    ouvrirRecent(c, chemin);
  },
  "nouveau-planning": (c) => {
    nouveauPuisRecents(c);
  },
  "nouveau-depuis-modele": (c) => {
    modelePuisRecents(c);
  },
  "enregistrer-sous": (c) => {
    enregistrerSousPuisRecents(c);
  },
  "ouvrir-demonstration": (c) => {
    demonstrationPuisRecents(c);
  },
};

/**
 * F1 and Ctrl+?: the shortcuts window, or closes it.
 * @param {Controleur} c
 */
export function basculerFenetreRaccourcis(c) {
  Object.assign(c.etat, basculerRaccourcis(c.etat));
}

/**
 * Listens to the board for the double click that creates a task, and to the
 * panel's edge for the drag that resizes the panel: the width it is left at
 * is kept, a preference of this computer.
 * @param {Controleur} c
 */
export function ecouterDoubleClic(c) {
  c.page.plateau.addEventListener("dblclick", (evenement) => envoyer(c, () => doubleClic(c, evenement)));
  const document = c.page.document;
  const poignee = document.getElementById("poignee-panneau");
  if (poignee === null) return;
  installerBordPanneau({
    document,
    poignee,
    panneau: c.page.panneau,
    surLargeur: (largeur) =>
      envoyer(c, () => {
        c.etat.largeurPanneau = largeur;
      }),
  });
}
