// How the side panel goes from one screen to the next, and what Escape closes
// first: pure functions of the display state, each giving the fields it
// changes. The screens themselves, with the screen one step back from each,
// are the table of rendu/panneau.js. Changing screen ends any edit in place:
// its input is not on the next screen.
import { ECRANS, ONGLETS, REGLAGES, entreeDe, retourDe } from "../rendu/panneau.js";

/**
 * @typedef {import("./afficheur.js").EtatAffichage} EtatAffichage
 * @typedef {import("../rendu/panneau.js").Ecran} Ecran
 * @typedef {Partial<EtatAffichage>} Changement the fields a transition changes
 */

/**
 * A screen of the settings group: the settings, a card, the backups.
 * @param {Ecran} ecran
 */
export const dansReglages = (ecran) => entreeDe(ecran).bouton === "reglages";

/**
 * Shows a screen, the panel open.
 * @param {Ecran} ecran
 * @returns {Changement}
 */
export const montrer = (ecran) => ({ ecran, panneauOuvert: true, edition: null });

/**
 * The sheet of a task, its split form folded.
 * @param {string} id
 * @returns {Ecran}
 */
export const ecranFiche = (id) => ({ type: "fiche", id, decoupe: false });

/**
 * The screen left when a task's sheet closes: the tabs instead of the sheet,
 * any other screen as it is.
 * @param {Ecran} ecran
 * @returns {Ecran}
 */
export const sansFiche = (ecran) => (ecran.type === "fiche" ? ONGLETS : ecran);

/**
 * The counters of the top bar: the panel on their tab, or closed when it
 * already shows that tab.
 * @param {EtatAffichage} etat
 * @param {string} onglet
 * @returns {Changement}
 */
export function basculerOnglet(etat, onglet) {
  const dejaLa = etat.panneauOuvert && etat.ecran.type === "onglets" && etat.onglet === onglet;
  return { ecran: ONGLETS, panneauOuvert: !dejaLa, onglet, edition: null };
}

/**
 * The settings button: the settings, or the panel closed when one of the
 * settings' screens is shown.
 * @param {EtatAffichage} etat
 * @returns {Changement}
 */
export function basculerReglages(etat) {
  return etat.panneauOuvert && dansReglages(etat.ecran) ? { ecran: ONGLETS, panneauOuvert: false, edition: null } : montrer(REGLAGES);
}

/**
 * The export button: the export screen over the settings or the tabs (not
 * over a sheet), proposing the person shown in the Person view; or back to
 * the screen under it when it is shown.
 * @param {EtatAffichage} etat
 * @returns {Changement}
 */
export function basculerExport(etat) {
  const ecran = etat.ecran;
  if (etat.panneauOuvert && ecran.type === "export") return { ecran: ecran.sous, edition: null };
  const sous = ecran.type === "export" ? ecran.sous : dansReglages(ecran) ? ecran : ONGLETS;
  return montrer({ type: "export", sorte: "equipe", personne: etat.vue === "personne" ? etat.personneVue : null, sous });
}

/**
 * A click on a post-it: its sheet, or the tabs when it is the one open.
 * @param {EtatAffichage} etat
 * @param {string} id
 * @returns {Changement}
 */
export function basculerFiche(etat, id) {
  const ouverte = etat.ecran.type === "fiche" && etat.ecran.id === id;
  return ouverte ? { ecran: ONGLETS, edition: null } : montrer(ecranFiche(id));
}

/**
 * A click on a row head of the grid: the card of its person or project, or
 * the tabs when it is the one open.
 * @param {EtatAffichage} etat
 * @param {"carte-personne" | "carte-projet"} type
 * @param {string} id
 * @returns {Changement}
 */
export function basculerCarte(etat, type, id) {
  const ecran = etat.ecran;
  const ouverte = etat.panneauOuvert && ecran.type === type && ecran.id === id;
  return ouverte ? { ecran: ONGLETS, edition: null } : montrer({ type, id, depuisLigne: true });
}

/**
 * One step back from the screen shown (Escape).
 * @param {EtatAffichage} etat
 * @returns {Changement}
 */
export const reculer = (etat) => ({ ecran: retourDe(etat.ecran) ?? ONGLETS, edition: null });

/**
 * A close button of a screen of that type: back from it until another screen
 * (a sheet's close button folds its split form with it, the backups' leaves
 * the chosen copy with them); the settings' own close button leaves the whole
 * group. A screen of another type stays.
 * @param {EtatAffichage} etat
 * @param {Ecran["type"]} type
 * @returns {Changement}
 */
export function fermer(etat, type) {
  if (type === "reglages") return dansReglages(etat.ecran) ? { ecran: ONGLETS, edition: null } : {};
  /** @type {Ecran | null} */
  let ecran = etat.ecran;
  if (ecran.type !== type) return {};
  while (ecran !== null && ecran.type === type) ecran = retourDe(ecran);
  return { ecran: ecran ?? ONGLETS, edition: null };
}

/**
 * A screen opened by its type alone (`data-action="ecran"`), when its entry
 * allows it.
 * @param {string} type
 * @returns {Changement}
 */
export function ouvrirParType(type) {
  const entree = Object.hasOwn(ECRANS, type) ? /** @type {{ ouvrir?: () => Ecran }} */ (ECRANS[/** @type {Ecran["type"]} */ (type)]) : undefined;
  return entree?.ouvrir === undefined ? {} : montrer(entree.ouvrir());
}

/** The board's own view, with nothing in its place. */
export const VUE = Object.freeze({ type: /** @type {const} */ ("vue") });

/** The shortcuts window in the board. */
export const RACCOURCIS = Object.freeze({ type: /** @type {const} */ ("raccourcis") });

/**
 * A window shown in the board in place of the view (the licences, the
 * shortcuts), or nothing over a CSV import's preview, which keeps the board
 * until it is validated or cancelled.
 * @param {EtatAffichage} etat
 * @param {EtatAffichage["ecranPlateau"]} ecranPlateau
 * @returns {Changement}
 */
export const montrerSurPlateau = (etat, ecranPlateau) => (etat.ecranPlateau.type === "import" ? {} : { ecranPlateau });

/**
 * The shortcuts window opened, or closed when it is shown.
 * @param {EtatAffichage} etat
 * @returns {Changement}
 */
export const basculerRaccourcis = (etat) => (etat.ecranPlateau.type === "raccourcis" ? { ecranPlateau: VUE } : montrerSurPlateau(etat, RACCOURCIS));

/**
 * Escape outside any input closes the first of these that is open, in this
 * order (a drag or a post-it in hand comes before, the meeting review and
 * presentation mode after): each gives whether it applies and what closing
 * it changes. The screens of the panel go back one step at a time.
 * @type {[(etat: EtatAffichage) => boolean, (etat: EtatAffichage) => Changement][]}
 */
export const FERMETURES = [
  [(e) => e.ecranPlateau.type === "raccourcis", () => ({ ecranPlateau: VUE })],
  [(e) => e.ecranPlateau.type === "licences", () => ({ ecranPlateau: VUE })],
  [(e) => e.ecran.type === "export", reculer],
  [(e) => e.evidence !== null, () => ({ evidence: null })],
  [(e) => retourDe(e.ecran) !== null, reculer],
  [(e) => e.ecranPlateau.type === "import", () => ({ ecranPlateau: VUE })],
  [(e) => e.tableau, () => ({ tableau: false })],
];

/**
 * What Escape closes in the display state, or null when nothing there is open.
 * @param {EtatAffichage} etat
 * @returns {Changement | null}
 */
export function fermetureDe(etat) {
  const fermeture = FERMETURES.find(([ouvert]) => ouvert(etat));
  return fermeture === undefined ? null : fermeture[1](etat);
}
