// Generator of realistic, valid plannings of any size the format allows, for
// tests and benchmarks. The same seed always gives the same planning: every
// random choice, identifiers included, comes from one small seeded generator.
import {
  LIMITES,
  PREFIXES,
  LONGUEUR_IDENTIFIANT,
  STATUTS,
  PRIORITES,
  PALETTE_PERSONNES,
  PALETTE_PROJETS,
  planningVide,
  nouveauChampProjet,
  nouvellePersonne,
  nouveauProjet,
  nouvelleTache,
  placementJour,
  placementSemaine,
} from "../interface/noyau/modele.js";
import { ajouterJours, debutSemaine } from "../interface/noyau/calendrier.js";
import { tirage } from "./tirage.js";

const PRENOMS = ["Alice", "Bruno", "Chloé", "David", "Élodie", "Farid", "Gaëlle", "Hugo", "Inès", "Jules", "Karima", "Léo", "Manon", "Nicolas", "Océane", "Pierre", "Quentin", "Rose", "Samir", "Théo", "Ursula", "Victor", "Wendy", "Yanis", "Zoé"];
const NOMS = ["Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy", "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "David", "Bertrand", "Roux", "Vincent", "Fournier"];
const SUJETS = ["Banc moteur", "Ligne pilote", "Atelier peinture", "Site de Lyon", "Refonte ERP", "Contrôle qualité", "Étude thermique", "Maintenance presse", "Formation sécurité", "Salon industrie"];
const VERBES = ["Préparer", "Vérifier", "Rédiger", "Commander", "Tester", "Installer", "Relire", "Chiffrer", "Planifier", "Livrer"];
const OBJETS = ["le cahier des charges", "les plans", "le prototype", "la notice", "les pièces", "le devis", "le rapport d'essai", "la revue", "le câblage", "la recette"];
const ETIQUETTES = ["urgent", "client", "qualité", "interne", "revue", "sécurité", "achat", "essai"];
const MOTIFS = ["Congés", "Formation", "Rendez-vous", null];

/**
 * A valid planning of format 3, deterministic for its seed.
 * @param {{ graine?: number, personnes?: number, projets?: number, taches?: number, reunions?: number, jour: string }} options
 *   counts of records (tasks need at least one project); `jour` ("AAAA-MM-JJ") is the week the tasks are spread around
 * @returns {any} the planning
 */
export function genererPlanning({ graine = 1, personnes = 8, projets = 12, taches = 200, reunions = 2, jour }) {
  borner("personnes", personnes, LIMITES.personnes);
  borner("projets", projets, LIMITES.projets);
  borner("taches", taches, LIMITES.taches);
  borner("reunions", reunions, LIMITES.reunions);
  if (taches > 0 && projets === 0) throw new RangeError("des tâches demandent au moins un projet");

  const hasard = tirage(graine);
  /** @param {number} n */
  const entier = (n) => Math.floor(hasard() * n);
  /** @template T @param {readonly T[]} liste @returns {T} */
  const parmi = (liste) => liste[entier(liste.length)];
  /** @param {number} p */
  const chance = (p) => hasard() < p;
  /** @param {string} type */
  const identifiant = (type) => {
    let s = PREFIXES[type] + "-";
    for (let i = 0; i < LONGUEUR_IDENTIFIANT; i++) s += "abcdefghijklmnopqrstuvwxyz0123456789"[entier(36)];
    return s;
  };
  const lundi = debutSemaine(jour, 1);
  // A working day within `semaines` weeks either side of the week of `jour`.
  /** @param {number} semaines */
  const jourOuvre = (semaines) => ajouterJours(lundi, 7 * (entier(2 * semaines + 1) - semaines) + entier(5));

  const planning = planningVide(`Planning généré ${graine}`);
  planning.champs_projet = ["Responsable", "Numéro d'OF"].map((nom) => ({ ...nouveauChampProjet({ nom }), id: identifiant("champ") }));
  planning.reglages.equipe.feries_ajoutes = [{ date: ajouterJours(lundi, 18), nom: "Pont de l'entreprise" }];

  planning.personnes = Array.from({ length: personnes }, (_, i) => {
    const nom = `${PRENOMS[i % PRENOMS.length]} ${NOMS[(i * 7 + Math.floor(i / PRENOMS.length)) % NOMS.length]}`;
    const personne = { ...nouvellePersonne({ nom, couleur: PALETTE_PERSONNES[i % PALETTE_PERSONNES.length] }), id: identifiant("personne") };
    if (chance(0.2)) personne.heures_par_jour = parmi([6, 7.5, 7.75, 8]);
    if (chance(0.15)) personne.jours_travailles = [1, 2, 3, 4];
    if (chance(0.1)) personne.feries = "BE";
    personne.absences = Array.from({ length: entier(3) }, () => absence(jourOuvre(4), entier, parmi, chance));
    personne.archivee = i % 10 === 9;
    return personne;
  });

  const champs = planning.champs_projet.map((/** @type {any} */ c) => c.id);
  planning.projets = Array.from({ length: projets }, (_, i) => {
    const nom = projets > SUJETS.length ? `${SUJETS[i % SUJETS.length]} ${Math.floor(i / SUJETS.length) + 1}` : SUJETS[i];
    const projet = { ...nouveauProjet({ nom, couleur: PALETTE_PROJETS[i % PALETTE_PROJETS.length] }), id: identifiant("projet") };
    if (chance(0.5)) projet.description = `Suivi du projet ${nom}`;
    projet.champs = {};
    if (chance(0.7)) projet.champs[champs[0]] = parmi(planning.personnes.map((/** @type {any} */ p) => p.nom).concat(["Direction"]));
    if (chance(0.5)) projet.champs[champs[1]] = `OF-${1000 + entier(9000)}`;
    projet.archive = i % 15 === 14;
    return projet;
  });

  /** @type {any[]} */
  const liste = [];
  for (let i = 0; i < taches; i++) {
    const statut = parmi(STATUTS);
    const personne = personnes > 0 && chance(0.85) ? parmi(planning.personnes).id : null;
    let placement = null;
    if (personne !== null && chance(0.8)) {
      const date = jourOuvre(3);
      placement = chance(0.75) ? placementJour(date) : placementSemaine(debutSemaine(date, 1));
    }
    /** @type {string[]} */
    const dependances = [];
    // Only on earlier tasks, so that no loop can form.
    if (i > 0 && chance(0.3)) {
      for (let k = 1 + entier(3); k > 0; k--) {
        const dep = liste[Math.max(0, i - 1 - entier(50))].id;
        if (!dependances.includes(dep)) dependances.push(dep);
      }
    }
    const tache = nouvelleTache({
      titre: `${parmi(VERBES)} ${parmi(OBJETS)} ${i + 1}`,
      projet: parmi(planning.projets).id,
      description: chance(0.3) ? "Voir avec l'équipe.\n\t- points ouverts\n" : "",
      duree_h: chance(0.85) ? 0.5 * (1 + entier(32)) : null,
      echeance: chance(0.4) ? jourOuvre(5) : null,
      priorite: chance(0.05) ? null : parmi(PRIORITES),
      ordre: placement !== null && chance(0.3) ? entier(10) : null,
      statut,
      statut_depuis: statut === "bloque" || chance(0.5) ? ajouterJours(lundi, -entier(20)) : null,
      etiquettes: ETIQUETTES.filter(() => chance(0.12)),
      personne,
      placement,
      dependances,
    });
    liste.push({ ...tache, id: identifiant("tache") });
  }
  planning.taches = liste;

  planning.reunions = Array.from({ length: reunions }, (_, k) => {
    // The oldest meeting first; each one knew a growing share of the tasks.
    const connues = liste.slice(0, Math.round((taches * (k + 1)) / (reunions + 1)));
    return {
      id: identifiant("reunion"),
      nom: `Point d'équipe ${k + 1}`,
      date: ajouterJours(lundi, -7 * (reunions - k)),
      heure: parmi(["09:00", "09:30", "14:00", "16:45"]),
      taches: connues.map((x) => ({
        id: x.id,
        titre: x.titre,
        projet: x.projet,
        personne: x.personne,
        placement: x.placement === null ? null : { ...x.placement },
        statut: chance(0.7) ? x.statut : parmi(STATUTS),
        duree_h: x.duree_h,
        echeance: x.echeance,
      })),
    };
  });
  return planning;
}

/**
 * @param {string} debut
 * @param {(n: number) => number} entier
 * @param {<T>(liste: readonly T[]) => T} parmi
 * @param {(p: number) => boolean} chance
 * @returns {import("../interface/noyau/types.js").Absence}
 */
function absence(debut, entier, parmi, chance) {
  const demi = chance(0.2) ? parmi(/** @type {const} */ (["matin", "apres_midi"])) : null;
  return {
    debut,
    fin: demi === null ? ajouterJours(debut, entier(5)) : debut,
    demi_journee: demi,
    motif: parmi(MOTIFS),
  };
}

/** @param {string} nom @param {number} n @param {number} max */
function borner(nom, n, max) {
  if (!Number.isInteger(n) || n < 0 || n > max) throw new RangeError(`${nom} : entre 0 et ${max} attendu (${n})`);
}
