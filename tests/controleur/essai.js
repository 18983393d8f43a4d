// What the controller's tests share: the real page in jsdom, a native host
// that records every call and answers as the test says, and a started
// controller over them.
import { readFileSync } from "node:fs";
import { beforeEach, afterEach } from "node:test";
import { JSDOM } from "jsdom";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { adopter, creerControleur } from "../../interface/controleur/etat.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { REGLES_APPLICATION } from "../../interface/controleur/application.js";
import { demarrer } from "../../interface/controleur/demarrage.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { ErreurNative } from "../../interface/stockage.js";

const PAGE = readFileSync(new URL("../../interface/index.html", import.meta.url), "utf8");

/** Today for every controller test: a Wednesday. */
export const MAINTENANT = new Date(2026, 2, 11, 14, 5, 0);

/**
 * The page in jsdom, its document made global for the element helper.
 * @returns {{ document: Document, fermer: () => void }}
 */
export function pageEssai() {
  const dom = new JSDOM(PAGE);
  globalThis.document = dom.window.document;
  return {
    document: dom.window.document,
    fermer: () => {
      // @ts-ignore the global exists only for these tests
      delete globalThis.document;
      dom.window.close();
    },
  };
}

/**
 * A new page for each test of the file that calls it, closed after the test,
 * French again whatever language the test chose. Unless told otherwise the
 * test's timers are mocked (the hook gets the context of the test it runs
 * before), so that the controller's delays pass only when the test says.
 * @param {{ minuteries?: boolean }} [options] `minuteries: false` keeps the real timers
 * @returns {{ readonly document: Document, renouveler: () => void }} the current page; `renouveler` closes it and opens another
 */
export function pageParTest({ minuteries = true } = {}) {
  /** @type {ReturnType<typeof pageEssai> | null} */
  let page = null;
  beforeEach((/** @type {any} */ t) => {
    if (minuteries) t.mock.timers.enable({ apis: ["setTimeout"] });
    page = pageEssai();
  });
  afterEach(() => {
    page?.fermer();
    page = null;
    choisirLangue("fr");
  });
  return {
    get document() {
      if (page === null) throw new Error("aucune page hors d'un test");
      return page.document;
    },
    renouveler() {
      page?.fermer();
      page = pageEssai();
    },
  };
}

/**
 * @typedef {{ nom: string, args: any[] }} Appel
 * @typedef {any | Error | ((...args: any[]) => any)} Reponse a value, a failure, or a function of the
 *   arguments giving either (or a promise of one)
 */

/**
 * A native host for the tests: each command answers with the next queued
 * answer, else its default one.
 * @returns {{ pont: any, appels: Appel[], noms: () => string[], repondre: (nom: string, ...r: Reponse[]) => void, fermeture: () => void, themeSysteme: (theme: unknown) => void, evenement: (nom: string) => void }}
 *   `themeSysteme` tells the page, as the host's event does, that the desktop's preference changed;
 *   `evenement` sends another host's event to the page, by the name of the function that subscribes to it ("surFichierModifie")
 */
export function pontEssai() {
  /** @type {Appel[]} */
  const appels = [];
  /** @type {Map<string, Reponse[]>} */
  const files = new Map();
  /** @type {() => void} */
  let surFermeture = () => {};
  /** @type {Map<string, () => void>} the host's events, by the function that subscribes to each */
  const evenements = new Map();
  /** @type {(theme: unknown) => void} */
  let surTheme = () => {};
  /** @type {Record<string, Reponse>} */
  const defauts = {
    ouvrir: null,
    rouvrirDernier: null,
    ouvrirDemonstration: new Error("aucune démonstration"),
    repriseApresPanne: false,
    planningsRecents: [],
    ouvrirRecent: null,
    planningRecu: null,
    csvRecu: null,
    langueInterface: null,
    confirmerOuverture: null,
    abandonnerOuverture: null,
    enregistrer: "Équipe.tessel",
    enregistrerSous: null,
    listerSauvegardes: [],
    lireSauvegarde: (/** @type {string} */ nom) => new ErreurNative("sauvegarde_inconnue", { nom }),
    copieAvantRestauration: null,
    lirePreferences: "{}",
    ecrirePreferences: null,
    version: "2.1.0",
    pleinEcran: null,
    demanderFermeture: "annuler",
    fermerTout: null,
    quitter: null,
    relireFichier: null,
    lireVerrous: [],
    listerCopiesConflit: [],
    lireCopieConflit: (/** @type {string} */ nom) => new ErreurNative("copie_conflit_inconnue", { nom }),
    rangerCopieConflit: null,
    themeSysteme: "clair",
    themeFenetre: null,
  };
  /** @param {string} nom @param {any[]} args */
  const appeler = async (nom, args) => {
    appels.push({ nom, args });
    const file = files.get(nom) ?? [];
    const reponse = file.length > 0 ? file.shift() : defauts[nom];
    const valeur = await (typeof reponse === "function" ? reponse(...args) : reponse);
    if (valeur instanceof Error) throw valeur;
    return valeur;
  };
  /** @type {Record<string, any>} */
  const pont = Object.fromEntries(Object.keys(defauts).map((nom) => [nom, (/** @type {any[]} */ ...args) => appeler(nom, args)]));
  pont.surFermeture = (/** @type {() => void} */ fonction) => {
    surFermeture = fonction;
    return () => {};
  };
  for (const nom of ["surFichierModifie", "surCopiesConflit", "surVerrous", "surFichiersRecus"]) {
    pont[nom] = (/** @type {() => void} */ fonction) => {
      evenements.set(nom, fonction);
      return () => {};
    };
  }
  pont.surThemeSysteme = (/** @type {(theme: unknown) => void} */ fonction) => {
    surTheme = fonction;
    return () => {};
  };
  return {
    pont,
    appels,
    noms: () => appels.map((a) => a.nom),
    repondre: (nom, ...reponses) => files.set(nom, [...(files.get(nom) ?? []), ...reponses]),
    fermeture: () => surFermeture(),
    themeSysteme: (theme) => surTheme(theme),
    evenement: (nom) => evenements.get(nom)?.(),
  };
}

/**
 * Lets every promise that can settle settle (native answers, awaits).
 * @returns {Promise<void>}
 */
export async function laisserRepondre() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

/**
 * A controller started on the page with a native host for the test; the
 * host's queued answers apply from the start (preferences, reopening).
 * @param {ReturnType<typeof pontEssai>} hote
 * @param {{ langue?: string, maintenant?: () => Date }} [options]
 */
export async function controleurDemarre(hote, { langue = "fr-FR", maintenant = () => MAINTENANT } = {}) {
  const c = creerControleur(globalThis.document, hote.pont, REGLES_APPLICATION, maintenant);
  const demarrage = demarrer(c, langue);
  await laisserRepondre();
  await demarrage;
  return c;
}

/**
 * Another instance of this machine holding the planning, as the host lists it.
 * @param {string} identite
 * @returns {import("../../interface/stockage.js").Detenteur}
 */
export const detenteurIci = (identite) => ({ identite, utilisateur: null, poste: null, processus: null, cePoste: true, modifie: 0 });

/**
 * An opening of a planning file, as `ouvrir` or `rouvrir_dernier` answers;
 * a lock `verrou` comes from an instance of this machine unless `verrous`
 * lists the holders.
 * @param {any} planning
 * @param {{ nom?: string, verrou?: string | null, verrous?: import("../../interface/stockage.js").Detenteur[], contenu?: string, irregulier?: string | null, lectureSeule?: boolean }} [options]
 * @returns {import("../../interface/stockage.js").Ouverture}
 */
export function ouverture(planning, { nom = "Équipe.tessel", verrou = null, verrous, contenu, irregulier = null, lectureSeule = false } = {}) {
  return {
    nom,
    contenu: contenu ?? ecrirePlanning(planning),
    verrou,
    verrou_irregulier: irregulier,
    lecture_seule: lectureSeule,
    verrous: verrous ?? (verrou === null ? [] : [detenteurIci(verrou)]),
  };
}

/**
 * A failure of the native host, as `stockage` hands it on: a code and its details.
 * @param {string} code
 * @param {Record<string, any>} [details]
 */
export const echecNatif = (code, details = {}) => new ErreurNative(code, details);

/**
 * Puts a planning in place as if opened from its file, displays it, and
 * clears the message line.
 * @param {any} c a started controller
 * @param {any} planning
 * @param {string} fichier the file's name
 */
export function afficherDepuisFichier(c, planning, fichier) {
  adopter(c, planning);
  c.fichier = { nom: fichier, statut: "enregistre", heure: null };
  rendre(c);
  c.page.message.textContent = "";
}
