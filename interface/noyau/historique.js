// The undoable history: every change to a planning is a list of change
// records {collection, id, apres, position} applied here as one action.
//
// An action keeps, for each record, independent copies of the object before
// and after, so undo and redo only put states back; nothing else of the
// planning is ever copied. After applying a list, only what it changed is
// validated (the settings excepted: they can invalidate any placed task), and
// a refusal puts every "before" state back in reverse order, which restores
// the lists exactly, field order included.
//
// Objects are found by identifier through one position index per list, kept
// up to date by the history's own insertions and removals; a position is
// trusted only when the object found there has the identifier sought.
//
// An action's label is kept as given, a text or a key with its parameters,
// and written in the current language each time it is read, so that the undo
// button and its messages follow a change of language.
import { t, traduire } from "../i18n/i18n.js";
import { copieJson } from "./json.js";
import { reporter } from "./fusion.js";
import { boucle } from "./dependances.js";
import {
  validerNomPlanning,
  validerReglages,
  validerTache,
  validerPersonne,
  validerProjet,
  validerReunion,
  validerChampsProjet,
} from "./validation.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 */

export * from "./operations.js";

/**
 * @typedef {{ collection: string, id: string, apres: any, position?: number | null }} Changement
 * @typedef {{ collection: string, id: string, index: number, position: number | null, avant: any, apres: any }} Prepare
 * @typedef {string | import("../i18n/i18n.js").ATraduire} Libelle an undo label, as the caller gives it
 * @typedef {{ libelle: Libelle, changements: Prepare[], reportee?: boolean }} Action
 *   `reportee`: kept across a change made elsewhere, which may have given its
 *   records new states or made others rely on them, so undoing or redoing it
 *   is checked like a new change
 * @typedef {{ type: "executer" | "annuler" | "retablir" | "integrer", libelle: string }} Evenement
 */

const LISTES = ["taches", "personnes", "projets", "champs_projet", "reunions"];
const VALEURS_PLANNING = ["nom", "reglages"];
const LIMITE_DEFAUT = 200;

/** The position of each object of one list of the planning, by identifier. */
class Repertoire {
  constructor() {
    /** @type {any[] | null} the list the positions describe; null when they must be rebuilt */
    this.liste = null;
    /** @type {Map<unknown, number>} */
    this.positions = new Map();
  }

  /** @param {any[]} liste */
  reconstruire(liste) {
    this.positions = new Map();
    liste.forEach((objet, i) => this.positions.set(objet?.id, i));
    this.liste = liste;
  }

  /**
   * @param {any[]} liste
   * @param {unknown} id
   * @returns {number} the object's index, -1 when absent
   */
  position(liste, id) {
    if (this.liste !== liste) this.reconstruire(liste);
    const i = this.positions.get(id);
    if (i !== undefined && liste[i]?.id === id) return i;
    // Identifiers are unique in a valid planning, so an index that covers the
    // whole list tells an absent object for sure.
    if (i === undefined && this.positions.size === liste.length) return -1;
    this.reconstruire(liste);
    return this.positions.get(id) ?? -1;
  }

  /** @param {any[]} liste @param {number} k @param {any} objet */
  inserer(liste, k, objet) {
    liste.splice(k, 0, objet);
    if (this.liste === liste && k === liste.length - 1) this.positions.set(objet.id, k);
    else this.liste = null;
  }

  /** @param {any[]} liste @param {number} k */
  retirer(liste, k) {
    const [objet] = liste.splice(k, 1);
    if (this.liste === liste && k === liste.length) this.positions.delete(objet?.id);
    else this.liste = null;
  }
}

export class Historique {
  /** @type {Record<string, Repertoire>} position index of each list */
  #repertoires;

  /**
   * A history bound to a planning that is already valid; the planning is
   * changed in place from then on.
   * @param {Planning} planning
   * @param {{ limite?: number, surChangement?: (evenement: Evenement) => void }} [options]
   *   `limite`: actions kept for undo (200); `surChangement`: called after each change
   */
  constructor(planning, { limite = LIMITE_DEFAUT, surChangement } = {}) {
    if (!Number.isInteger(limite) || limite < 1) throw new RangeError(`limite d'historique invalide : ${limite}`);
    this.planning = planning;
    this.limite = limite;
    /** @type {(evenement: Evenement) => void} */
    this.surChangement = surChangement ?? (() => {});
    /** @type {Action[]} done actions, oldest first */
    this.passe = [];
    /** @type {Action[]} undone actions, the next one to redo last */
    this.futur = [];
    this.#repertoires = Object.fromEntries(LISTES.map((c) => [c, new Repertoire()]));
  }

  /** @returns {boolean} */
  get peutAnnuler() {
    return this.passe.length > 0;
  }

  /** @returns {boolean} */
  get peutRetablir() {
    return this.futur.length > 0;
  }

  /** @returns {string | null} the label of the last done action, in the current language */
  get dernierLibelle() {
    return this.passe.length > 0 ? traduire(this.passe[this.passe.length - 1].libelle) : null;
  }

  /**
   * Applies a list of change records as one undoable action, after checking
   * the result; a refused list raises its error and leaves the planning
   * exactly as it was.
   * @param {Libelle} libelle the undo label
   * @param {Changement[]} changements
   * @returns {boolean} true if applied and recorded, false if there was nothing to do
   */
  executer(libelle, changements) {
    const prepares = this.#appliquerListe(libelle, changements);
    if (prepares === null) return false;
    this.passe.push({ libelle, changements: prepares });
    if (this.passe.length > this.limite) this.passe.shift();
    this.futur = [];
    this.surChangement({ type: "executer", libelle: traduire(libelle) });
    return true;
  }

  /**
   * Undoes the last action. One carried over a change made elsewhere may no
   * longer fit the planning (it would delete a person their side has given a
   * task): it is then refused with the rule it breaks, and stays to undo.
   * @returns {string | null} the label of the undone action, null when there was none
   */
  annuler() {
    const action = this.passe[this.passe.length - 1];
    if (action === undefined) return null;
    this.#defaire(action.changements);
    if (action.reportee) this.#verifierOuRemettre(action, () => this.#refaire(action.changements), "avant");
    this.passe.pop();
    this.futur.push(action);
    const texte = traduire(action.libelle);
    this.surChangement({ type: "annuler", libelle: texte });
    return texte;
  }

  /**
   * Redoes the last undone action; refused as `annuler` is.
   * @returns {string | null} the label of the redone action, null when there was none
   */
  retablir() {
    const action = this.futur[this.futur.length - 1];
    if (action === undefined) return null;
    this.#refaire(action.changements);
    if (action.reportee) this.#verifierOuRemettre(action, () => this.#defaire(action.changements), "apres");
    this.futur.pop();
    this.passe.push(action);
    const texte = traduire(action.libelle);
    this.surChangement({ type: "retablir", libelle: texte });
    return texte;
  }

  /**
   * Takes in a change made elsewhere (another writer's file): applied and
   * checked like an action, but not one of ours, so not recorded for undo.
   * The states kept by the actions to undo and redo are carried over it
   * (`reporter`): undoing one of ours then puts back only what we changed,
   * never what their side did since.
   * @param {Libelle} libelle the label of the change, for a refusal
   * @param {Changement[]} changements
   * @returns {boolean} true if the planning changed
   */
  integrer(libelle, changements) {
    const prepares = this.#appliquerListe(libelle, changements);
    if (prepares === null) return false;
    const venus = new Map(prepares.map((p) => [`${p.collection}/${p.id}`, p]));
    for (const action of [...this.passe, ...this.futur]) {
      action.reportee = true;
      for (const p of action.changements) {
        const venu = venus.get(`${p.collection}/${p.id}`);
        if (venu === undefined) continue;
        p.avant = reporter(p.collection, p.id, venu.avant, venu.apres, p.avant);
        p.apres = reporter(p.collection, p.id, venu.avant, venu.apres, p.apres);
      }
    }
    this.surChangement({ type: "integrer", libelle: traduire(libelle) });
    return true;
  }

  /**
   * Applies a list of change records and checks the result; a refused list
   * raises its error and leaves the planning exactly as it was.
   * @param {Libelle} libelle
   * @param {Changement[]} changements
   * @returns {Prepare[] | null} the prepared records, null when there was nothing to do
   */
  #appliquerListe(libelle, changements) {
    if (changements.length === 0) return null;
    // Each record is prepared against the planning as the records before it
    // left it, then applied: its "before" state and index are then exactly
    // what undoing that one step needs, so putting the "before" states back
    // in reverse order restores every list, even after several deletions
    // from one list.
    /** @type {Prepare[]} */
    const prepares = [];
    try {
      for (const c of changements) {
        const p = this.#preparer(c);
        prepares.push(p);
        if (!sansEffet(p)) this.#appliquer(p, "apres");
      }
      if (prepares.every(sansEffet)) return null;
      this.#verifier(libelle, prepares);
    } catch (e) {
      this.#defaire(prepares);
      throw e;
    }
    return prepares;
  }

  /** Puts the "after" states of prepared records in, first first. @param {Prepare[]} prepares */
  #refaire(prepares) {
    for (const p of prepares) this.#appliquer(p, "apres");
  }

  /**
   * Checks the planning as one side of an action left it; a fault puts the
   * other side back and is raised.
   * @param {Action} action
   * @param {() => void} remettre
   * @param {"avant" | "apres"} cote the side now in the planning
   */
  #verifierOuRemettre(action, remettre, cote) {
    try {
      const etats = action.changements.map((p) => ({ ...p, avant: p[cote === "avant" ? "apres" : "avant"], apres: p[cote] }));
      this.#verifier(action.libelle, cote === "avant" ? etats.reverse() : etats);
    } catch (e) {
      remettre();
      throw e;
    }
  }

  /**
   * @param {Changement} c
   * @returns {Prepare}
   */
  #preparer(c) {
    const { collection, id } = c;
    const position = c.position ?? null;
    if (collection === "planning") {
      if (!VALEURS_PLANNING.includes(id) || c.apres == null || position !== null) {
        throw new Error(`valeur du planning invalide : ${id}`);
      }
      return { collection, id, index: 0, position: null, avant: copieJson(this.planning[id]), apres: copieJson(c.apres) };
    }
    if (!LISTES.includes(collection)) throw new Error(`collection inconnue : ${collection}`);
    const apres = c.apres ?? null;
    if (apres !== null && (typeof apres !== "object" || apres.id !== id)) {
      throw new Error("l'identifiant d'un objet ne peut pas changer");
    }
    const liste = this.planning[collection];
    const k = this.#repertoires[collection].position(liste, id);
    if (position !== null && (apres === null || k < 0 || !Number.isInteger(position) || position < 0 || position >= liste.length)) {
      throw new Error("position invalide");
    }
    return {
      collection,
      id,
      index: k < 0 ? Infinity : k,
      position,
      avant: k < 0 ? null : copieJson(liste[k]),
      apres: copieJson(apres),
    };
  }

  /** Puts back the "before" states of prepared records, last first. @param {Prepare[]} prepares */
  #defaire(prepares) {
    for (let i = prepares.length - 1; i >= 0; i--) this.#appliquer(prepares[i], "avant");
  }

  /**
   * Puts one side of a prepared record into the planning, as a fresh copy.
   * @param {Prepare} p
   * @param {"avant" | "apres"} cote
   */
  #appliquer(p, cote) {
    if (p.collection === "planning") {
      this.planning[p.id] = copieJson(p[cote]);
      return;
    }
    const liste = this.planning[p.collection];
    const repertoire = this.#repertoires[p.collection];
    const k = repertoire.position(liste, p.id);
    const etat = p[cote] === null ? null : copieJson(p[cote]);
    if (etat === null) {
      if (k >= 0) repertoire.retirer(liste, k);
    } else if (k < 0) {
      repertoire.inserer(liste, Math.min(p.index, liste.length), etat);
    } else if (p.position !== null) {
      repertoire.retirer(liste, k);
      repertoire.inserer(liste, cote === "apres" ? p.position : p.index, etat);
    } else {
      liste[k] = etat;
    }
  }

  /**
   * Checks the planning as the applied records left it: the changed objects,
   * then the deletions, then the dependency loops. Raises the first fault.
   * @param {Libelle} libelle
   * @param {Prepare[]} prepares
   */
  #verifier(libelle, prepares) {
    const planning = this.planning;
    prepares.forEach((p, i) => {
      if (p.apres === null) return;
      const chemin = `${traduire(libelle)} [${i}]`;
      switch (p.collection) {
        case "planning":
          if (p.id === "nom") {
            validerNomPlanning(p.apres, chemin);
          } else {
            validerReglages(p.apres, chemin);
            planning.taches.forEach((tache, k) => validerTache(planning, tache, `taches[${k}]`));
          }
          break;
        case "taches":
          validerTache(planning, p.apres, chemin);
          break;
        case "personnes":
          validerPersonne(p.apres, chemin);
          break;
        case "projets":
          validerProjet(p.apres, chemin, planning);
          break;
        case "reunions":
          validerReunion(p.apres, chemin);
          break;
        case "champs_projet":
          validerChampsProjet(planning.champs_projet, chemin);
          break;
      }
    });
    for (const p of prepares) if (p.apres === null) this.#verifierSuppression(p);
    if (prepares.some(ajouteDesLiens)) {
      const cycle = boucle(planning.taches);
      if (cycle !== null) {
        const chaine = cycle.map((id) => `« ${this.#trouver("taches", id)?.titre} »`).join(" → ");
        throw new Error(t("hist.boucle", { chaine }));
      }
    }
  }

  /** A deleted object must no longer be referred to. @param {Prepare} p */
  #verifierSuppression(p) {
    const { projets, taches } = this.planning;
    if (p.collection === "champs_projet") {
      const projet = projets.find((j) => Object.prototype.hasOwnProperty.call(j.champs, p.id));
      if (projet) throw new Error(t("hist.suppressionChamp", { nom: projet.nom }));
    } else if (p.collection === "personnes" || p.collection === "projets") {
      const champ = p.collection === "personnes" ? "personne" : "projet";
      const tache = taches.find((x) => x[champ] === p.id);
      if (tache) throw new Error(t("hist.suppressionReference", { titre: tache.titre }));
    } else if (p.collection === "taches") {
      const tache = taches.find((x) => x.dependances.includes(p.id));
      if (tache) throw new Error(t("hist.suppressionDependance", { titre: tache.titre }));
    }
  }

  /**
   * @param {string} collection
   * @param {unknown} id
   * @returns {any} the object of that list with that identifier, or undefined
   */
  #trouver(collection, id) {
    const liste = this.planning[collection];
    const k = this.#repertoires[collection].position(liste, id);
    return k < 0 ? undefined : liste[k];
  }
}

/**
 * A record that leaves its object as it is: same JSON text before and after,
 * and no move.
 * @param {Prepare} p
 * @returns {boolean}
 */
function sansEffet(p) {
  return JSON.stringify(p.avant) === JSON.stringify(p.apres) && (p.position === null || p.position === p.index);
}

/**
 * A task record that gives its task a dependency it did not have. Every
 * state the history reaches is free of loops, so a new loop needs a new
 * link: without one, the search over the whole task list (thousands of
 * tasks) would find nothing and is skipped.
 * @param {Prepare} p
 * @returns {boolean}
 */
function ajouteDesLiens(p) {
  if (p.collection !== "taches" || p.apres === null) return false;
  const avant = new Set(p.avant?.dependances ?? []);
  return p.apres.dependances.some((/** @type {string} */ d) => !avant.has(d));
}
