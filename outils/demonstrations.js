// Writes the demonstration plannings delivered beside the program:
//   node outils/demonstrations.js
// Their content is described here and written through the application's own
// writer after strict validation, so that the committed files are always
// valid and in the exact text form. Identifiers are derived from the names,
// so running the script again gives the same files.
import { createHash } from "node:crypto";
import { writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { choisirLangue } from "../interface/i18n/i18n.js";
import { PREFIXES, planningVide, nouveauChampProjet, nouvellePersonne, nouveauProjet, nouvelleTache, placementJour, placementSemaine } from "../interface/noyau/modele.js";
import { ajouterJours } from "../interface/noyau/calendrier.js";
import { validerPlanning, ecrirePlanning } from "../interface/noyau/validation.js";

/** The Monday of the week the demonstrations are written around. */
const REFERENCE = "2026-03-09";

/** @param {number} n days from the reference Monday */
const jour = (n) => ajouterJours(REFERENCE, n);

/**
 * A stable identifier made from a label.
 * @param {string} type
 * @param {string} libelle
 */
function identifiant(type, libelle) {
  const octets = createHash("sha256").update(type + ":" + libelle).digest();
  let s = PREFIXES[type] + "-";
  for (let i = 0; i < 16; i++) s += "abcdefghijklmnopqrstuvwxyz0123456789"[octets[i] % 36];
  return s;
}

/**
 * @typedef {{ nom: string, initiales?: string, couleur: string, reglages?: object, absences?: [number, number, string | null, string | null][], archivee?: boolean }} DescriptionPersonne
 * @typedef {{ nom: string, code?: string, couleur: string, description?: string, champs?: string[] }} DescriptionProjet
 * @typedef {[titre: string, projet: number, personne: number | null, placement: string | null, statut: string, duree: number | null, echeance: number | null, etiquettes: string[], dependances: number[], priorite?: string, description?: string]} DescriptionTache
 * @typedef {{ fichier: string, langue: string, nom: string, champs: [string, boolean, boolean][], feries: string, ajoutes: [number, string][], personnes: DescriptionPersonne[], projets: DescriptionProjet[], taches: DescriptionTache[], reunions: [string, number, string][] }} Description
 */

/**
 * @param {Description} d
 * @returns {any}
 */
function construire(d) {
  choisirLangue(d.langue);
  const p = planningVide(d.nom);
  p.reglages.equipe.feries = d.feries;
  p.reglages.equipe.feries_ajoutes = d.ajoutes.map(([n, nom]) => ({ date: jour(n), nom }));
  p.champs_projet = d.champs.map(([nom, visible, entete]) => ({ ...nouveauChampProjet({ nom }), id: identifiant("champ", d.fichier + nom), visible, entete }));
  p.personnes = d.personnes.map((x) => ({
    ...nouvellePersonne({ nom: x.nom, initiales: x.initiales, couleur: x.couleur }),
    id: identifiant("personne", d.fichier + x.nom),
    ...x.reglages,
    absences: (x.absences ?? []).map(([debut, fin, demi_journee, motif]) => ({ debut: jour(debut), fin: jour(fin), demi_journee, motif })),
    archivee: x.archivee ?? false,
  }));
  p.projets = d.projets.map((x) => ({
    ...nouveauProjet({ nom: x.nom, code: x.code, couleur: x.couleur }),
    id: identifiant("projet", d.fichier + x.nom),
    description: x.description ?? "",
    champs: Object.fromEntries((x.champs ?? []).map((v, i) => [p.champs_projet[i].id, v]).filter(([, v]) => v !== "")),
  }));
  const ids = d.taches.map(([titre]) => identifiant("tache", d.fichier + titre));
  p.taches = d.taches.map(([titre, projet, personne, place, statut, duree, echeance, etiquettes, dependances, priorite = "moyenne", description = ""], i) => ({
    ...nouvelleTache({
      titre,
      projet: p.projets[projet].id,
      description,
      duree_h: duree,
      echeance: echeance === null ? null : jour(echeance),
      priorite,
      statut,
      statut_depuis: statut === "a_faire" ? null : jour(statut === "bloque" ? -8 : -3),
      etiquettes,
      personne: personne === null ? null : p.personnes[personne].id,
      placement: placementDe(place),
      dependances: dependances.map((k) => ids[k]),
    }),
    id: ids[i],
  }));
  p.reunions = d.reunions.map(([nom, n, heure]) => ({
    id: identifiant("reunion", d.fichier + nom),
    nom,
    date: jour(n),
    heure,
    taches: p.taches
      .filter((/** @type {any} */ t) => t.statut !== "a_faire" || t.placement !== null)
      .map((/** @type {any} */ t) => ({
        id: t.id,
        titre: t.titre,
        projet: t.projet,
        personne: t.personne,
        placement: t.placement,
        statut: t.statut === "fait" && n < 0 ? "en_cours" : t.statut,
        duree_h: t.duree_h,
        echeance: t.echeance,
      })),
  }));
  p.demonstration = REFERENCE;
  return p;
}

/** "j+1": the day one day after the reference Monday; "s-1": the week before. @param {string | null} code */
function placementDe(code) {
  if (code === null) return null;
  const n = Number(code.slice(1));
  return code[0] === "j" ? placementJour(jour(n)) : placementSemaine(jour(7 * n));
}

/** @type {Description[]} */
export const DEMONSTRATIONS = [
  {
    fichier: "demonstration-atelier.tessel",
    langue: "fr",
    nom: "Atelier Prototypes — démonstration",
    champs: [["Responsable", true, true], ["Numéro d'OF", true, false], ["Client", false, false]],
    feries: "FR",
    ajoutes: [[67, "Pont de l'Ascension"]],
    personnes: [
      { nom: "Claire Dumas", couleur: "#336699", absences: [[10, 14, null, "Congés"]] },
      { nom: "Julien Morel", couleur: "#995e33", reglages: { heures_par_jour: 7.5 }, absences: [[2, 2, "apres_midi", "Rendez-vous médical"]] },
      { nom: "Sofia Benali", couleur: "#339944", reglages: { jours_travailles: [1, 2, 4, 5] } },
      { nom: "Marc-Antoine Petit", initiales: "MAP", couleur: "#883399", absences: [[-3, 1, null, "Formation"]] },
      { nom: "Hélène Roux", couleur: "#999133", archivee: true },
    ],
    projets: [
      { nom: "Banc d'essai moteur", code: "BANC", couleur: "#fbe38e", description: "Nouveau banc pour les essais d'endurance", champs: ["Claire Dumas", "OF-2026-114", "Mécanor"] },
      { nom: "Ligne pilote", code: "LIGNE", couleur: "#bfe0f5", champs: ["Julien Morel", "OF-2026-087", ""] },
      { nom: "Étude thermique", code: "ETUDE", couleur: "#f8cad5", description: "Dissipation du carter", champs: ["Sofia Benali", "", "Thermia"] },
      { nom: "Salon Industrie 2025", code: "SALON", couleur: "#dcdcdc", champs: ["", "", ""] },
    ],
    taches: [
      ["Rédiger le cahier des charges", 0, 0, "j-4", "fait", 6, null, ["revue"], []],
      ["Commander les capteurs", 0, 1, "j0", "fait", 1.5, 1, ["achat"], [0], "haute"],
      ["Monter le châssis du banc", 0, 3, "j2", "en_cours", 12, 4, [], [1], "haute", "Prévoir deux personnes pour la levée.\nOutillage au magasin B."],
      ["Câbler l'acquisition", 0, 1, "j3", "a_faire", 8, 9, [], [2]],
      ["Premier essai à vide", 0, 0, "s1", "a_faire", 4, 11, ["essai"], [3]],
      ["Rapport d'essai", 0, null, null, "a_faire", 3, 18, ["revue"], [4], "basse"],
      ["Régler la presse 2", 1, 1, "j1", "en_cours", 5, null, [], []],
      ["Former l'équipe de nuit", 1, 3, "s0", "a_faire", 6, 6, ["formation"], [], "moyenne"],
      ["Attendre les pièces du fournisseur", 1, 1, "j4", "bloque", 2, 3, ["achat", "urgent"], [], "haute", "Relancé le fournisseur lundi."],
      ["Qualifier la ligne", 1, 0, "s1", "a_faire", 10, 16, ["qualité"], [6, 8]],
      ["Modèle thermique du carter", 2, 2, "j0", "en_cours", 14, 8, [], []],
      ["Mesures au thermocouple", 2, 2, "j3", "a_faire", 4, null, ["essai"], [10]],
      ["Synthèse pour le client", 2, null, null, "a_faire", null, 25, ["client"], [11], "haute"],
      ["Revue de sécurité du banc", 0, 0, "j-1", "fait", 2, null, ["sécurité"], []],
      ["Inventaire du stand", 3, 3, "s-1", "fait", 3, null, [], [], "basse"],
    ],
    reunions: [
      ["Point hebdomadaire", -7, "09:30"],
      ["Point hebdomadaire du lundi", 0, "09:30"],
    ],
  },
  {
    fichier: "demonstration-studio.tessel",
    langue: "en",
    nom: "Product Studio — demonstration",
    champs: [["Manager", true, false], ["Work order no.", true, false]],
    feries: "DE",
    ajoutes: [[24, "Company offsite"]],
    personnes: [
      { nom: "Emma Clarke", couleur: "#336699", absences: [[3, 4, null, "Holiday"]] },
      { nom: "Oliver Hughes", couleur: "#339991", reglages: { heures_par_jour: 6, feries: "BE" } },
      { nom: "Priya Shah", couleur: "#99335d", absences: [[0, 0, "matin", null]] },
      { nom: "Tom Becker", couleur: "#443399", absences: [[14, 18, null, "Parental leave"]] },
    ],
    projets: [
      { nom: "Mobile app redesign", code: "APP", couleur: "#cdeabf", description: "New navigation and onboarding", champs: ["Emma Clarke", "WO-5521"] },
      { nom: "Customer portal", code: "PORTAL", couleur: "#ffd3a8", champs: ["Oliver Hughes", ""] },
      { nom: "Data migration", code: "DATA", couleur: "#d9cdf2", champs: ["", "WO-5530"] },
    ],
    taches: [
      ["Interview five customers", 0, 0, "j-3", "fait", 5, null, ["research"], []],
      ["Sketch the onboarding flow", 0, 2, "j1", "en_cours", 6, 3, ["design"], [0], "haute"],
      ["Usability test of the prototype", 0, 2, "s1", "a_faire", 8, 12, ["research"], [1]],
      ["Write release notes", 0, null, null, "a_faire", 2, 20, [], [2], "basse"],
      ["Single sign-on", 1, 1, "j0", "en_cours", 12, 5, ["security"], [], "haute"],
      ["Invoice download page", 1, 1, "j2", "a_faire", 4, null, [], [4]],
      ["Security review", 1, 3, "j4", "bloque", 3, 4, ["security", "urgent"], [4], "haute", "Waiting for the penetration test report."],
      ["Export legacy accounts", 2, 3, "j1", "fait", 3, null, [], []],
      ["Clean duplicate records", 2, 3, "s0", "en_cours", 10, 9, ["quality"], [7]],
      ["Dry run of the migration", 2, 0, "j9", "a_faire", 6, 11, [], [8], "moyenne", "Use the staging copy.\n\tRollback plan in the wiki."],
      ["Archive the old database", 2, null, null, "a_faire", null, null, [], [9], "basse"],
    ],
    reunions: [["Weekly sync", 0, "14:00"]],
  },
];

/** Builds, validates and writes every demonstration file into `dossier`. @param {string} dossier */
export function ecrireDemonstrations(dossier) {
  for (const d of DEMONSTRATIONS) {
    const p = construire(d);
    const r = validerPlanning(p);
    if (!r.ok) throw new Error(`${d.fichier} : ${r.erreur}`);
    writeFileSync(`${dossier}/${d.fichier}`, ecrirePlanning(p));
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  ecrireDemonstrations(fileURLToPath(new URL("../demonstrations", import.meta.url)));
}
