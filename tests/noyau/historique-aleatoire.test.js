// Seeded random sequences of editing operations, undos and redos on a
// generated planning. At every step: an accepted action leaves a valid
// planning, and undo and redo give back the exact texts on either side; a
// refused or empty action leaves the text as it was. A failure names its seed
// (GRAINE=<seed> runs that seed alone).
import { test } from "node:test";
import assert from "node:assert/strict";
import { nouvelleTache, nouvellePersonne, placementJour, placementSemaine } from "../../interface/noyau/modele.js";
import { ajouterJours, debutSemaine } from "../../interface/noyau/calendrier.js";
import { validerPlanning, ecrirePlanning } from "../../interface/noyau/validation.js";
import { genererPlanning } from "../../outils/generateur.js";
import {
  Historique,
  deplacerTache,
  deposerDansCase,
  modifierTache,
  changerStatut,
  ajouterDependance,
  retirerDependance,
  supprimerTache,
  decouperTache,
  creerObjet,
  valeurChampProjet,
  champEnTete,
  deplacerChampProjet,
  modifierReglages,
} from "../../interface/noyau/historique.js";
import { tirage } from "../../outils/tirage.js";

const LUNDI = "2026-03-09";
const ETAPES = 300;
const GRAINES = process.env.GRAINE ? [Number(process.env.GRAINE)] : [1, 2, 3];

/** Raised when an edit finds nothing to work on. */
class SansCandidat extends Error {}

/**
 * The edits a user could ask for, each a function of the planning and of a
 * draw: a label and a change list, or a refusal raised while building it.
 * @param {() => number} hasard
 */
function editions(hasard) {
  /** @template T @param {T[]} liste @returns {T} */
  const un = (liste) => {
    if (liste.length === 0) throw new SansCandidat();
    return liste[Math.floor(hasard() * liste.length)];
  };
  /** @param {any} p */
  const placement = (p) => {
    const date = ajouterJours(LUNDI, Math.floor(hasard() * 21) - 7);
    return hasard() < 0.7 ? placementJour(date) : placementSemaine(debutSemaine(date, p.reglages.premier_jour_semaine));
  };
  /** @type {Array<(p: any) => [string, any[]]>} */
  return [
    (p) => ["placer", deplacerTache(p, un(p.taches).id, hasard() < 0.1 ? null : un(p.personnes).id, hasard() < 0.1 ? null : placement(p))],
    (p) => {
      const tache = un(p.taches);
      const cible = un(p.taches.filter((/** @type {any} */ x) => x.personne !== null && x.placement !== null));
      const autres = p.taches.filter((/** @type {any} */ x) => x.id !== tache.id && x.personne === cible.personne && JSON.stringify(x.placement) === JSON.stringify(cible.placement));
      const ordre = autres.map((/** @type {any} */ x) => x.id);
      ordre.splice(Math.floor(hasard() * (ordre.length + 1)), 0, tache.id);
      return ["ranger", deposerDansCase(p, tache.id, cible.personne, cible.placement, ordre)];
    },
    (p) => ["statut", changerStatut(p, un(p.taches).id, un(["a_faire", "en_cours", "bloque", "fait"]), LUNDI)],
    (p) => ["dépendance", ajouterDependance(p, un(p.taches).id, un(p.taches).id)],
    (p) => {
      const tache = un(p.taches.filter((/** @type {any} */ x) => x.dependances.length > 0));
      return ["sans dépendance", retirerDependance(p, tache.id, un(tache.dependances))];
    },
    (p) => ["supprimer", supprimerTache(p, un(p.taches).id)],
    (p) => ["découper", decouperTache(p, un(p.taches).id, 2 + Math.floor(hasard() * 4))],
    (p) => ["créer", creerObjet("taches", nouvelleTache({ titre: `Tâche ${Math.floor(hasard() * 1000)}`, projet: un(p.projets).id }))],
    // A title that breaks a rule now and then: the refusal must leave nothing behind.
    (p) => ["titre", modifierTache(p, un(p.taches).id, { titre: hasard() < 0.3 ? " espace" : `Titre ${Math.floor(hasard() * 1000)}` })],
    // Links written directly: loops and links to itself must be refused by the history.
    (p) => {
      const tache = un(p.taches);
      return ["liens", [{ collection: "taches", id: tache.id, apres: { ...structuredClone(tache), dependances: [un(p.taches).id] } }]];
    },
    (p) => ["semaine", modifierReglages(p, { premier_jour_semaine: un([1, 1, 1, 2, 7]) })],
    (p) => ["équipe", modifierReglages(p, { equipe: { feries: un(["FR", "BE", "DE"]) }, alertes: { bloquee_jours: 1 + Math.floor(hasard() * 30) } })],
    (p) => ["en tête", champEnTete(p, hasard() < 0.3 ? null : un(p.champs_projet).id)],
    (p) => ["champs", deplacerChampProjet(p, un(p.champs_projet).id, hasard() < 0.5 ? -1 : 1)],
    (p) => ["valeur", valeurChampProjet(p, un(p.projets).id, un(p.champs_projet).id, hasard() < 0.3 ? "" : `V${Math.floor(hasard() * 100)}`)],
    (p) => ["supprimer le champ", [{ collection: "champs_projet", id: un(p.champs_projet).id, apres: null }]],
    (p) => ["supprimer la personne", [{ collection: "personnes", id: un(p.personnes).id, apres: null }]],
    (p) => ["ajouter une personne", creerObjet("personnes", nouvellePersonne({ nom: `Personne ${Math.floor(hasard() * 100)}` }))],
    (p) => ["deux suppressions", p.taches.slice(0, 2).map((/** @type {any} */ x) => ({ collection: "taches", id: x.id, apres: null }))],
  ];
}

/**
 * @param {number} graine
 */
function parcourir(graine) {
  const hasard = tirage(graine);
  const p = genererPlanning({ graine, personnes: 6, projets: 8, taches: 120, reunions: 2, jour: LUNDI });
  const h = new Historique(p);
  const choix = editions(hasard);
  // Texts of the states the history can move between, and where it stands.
  const etats = [ecrirePlanning(p)];
  let ici = 0;
  let bas = 0;
  for (let etape = 0; etape < ETAPES; etape++) {
    const tirageAction = hasard();
    const texte = ecrirePlanning(p);
    assert.equal(texte, etats[ici], `étape ${etape} : état inattendu`);
    if (tirageAction < 0.15) {
      const libelle = h.annuler();
      if (ici > bas) {
        assert.notEqual(libelle, null, `étape ${etape} : rien à annuler`);
        ici--;
      } else {
        assert.equal(libelle, null);
      }
      assert.equal(ecrirePlanning(p), etats[ici], `étape ${etape} : annulation inexacte`);
      continue;
    }
    if (tirageAction < 0.25) {
      const libelle = h.retablir();
      if (ici < etats.length - 1) {
        assert.notEqual(libelle, null, `étape ${etape} : rien à rétablir`);
        ici++;
      } else {
        assert.equal(libelle, null);
      }
      assert.equal(ecrirePlanning(p), etats[ici], `étape ${etape} : rétablissement inexact`);
      continue;
    }
    const edition = choix[Math.floor(hasard() * choix.length)];
    let libelle;
    let changements;
    try {
      [libelle, changements] = edition(p);
    } catch (e) {
      // Refused while building (itself, loop, too short …) or nothing to
      // draw from: nothing changed. A fault of the program is not a refusal.
      if (e instanceof TypeError || e instanceof RangeError || e instanceof ReferenceError) throw e;
      assert.equal(ecrirePlanning(p), texte, `étape ${etape} : une opération a changé le planning`);
      continue;
    }
    let fait = false;
    try {
      fait = h.executer(libelle, changements);
    } catch (e) {
      assert.equal(ecrirePlanning(p), texte, `étape ${etape} : refus de « ${libelle} » non restauré (${/** @type {Error} */ (e).message})`);
      continue;
    }
    const apres = ecrirePlanning(p);
    if (!fait) {
      assert.equal(apres, texte, `étape ${etape} : « ${libelle} » sans effet a changé le planning`);
      continue;
    }
    const lecture = validerPlanning(p);
    assert.equal(lecture.ok, true, `étape ${etape} : « ${libelle} » laisse un planning invalide : ${lecture.erreur}`);
    etats.length = ici + 1;
    etats.push(apres);
    ici++;
    bas = Math.max(bas, ici - h.limite);
    assert.equal(h.annuler(), libelle);
    assert.equal(ecrirePlanning(p), texte, `étape ${etape} : annulation de « ${libelle} » inexacte`);
    assert.equal(h.retablir(), libelle);
    assert.equal(ecrirePlanning(p), apres, `étape ${etape} : rétablissement de « ${libelle} » inexact`);
  }
}

for (const graine of GRAINES) {
  test(`random editing, undo and redo keep every state exact (seed ${graine})`, () => {
    try {
      parcourir(graine);
    } catch (e) {
      console.error(`échec avec la graine ${graine} (GRAINE=${graine} pour la rejouer)`);
      throw e;
    }
  });
}
