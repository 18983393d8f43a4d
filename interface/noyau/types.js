// The records of a planning as the file holds them and as every module passes
// them: plain records, lists and texts that refer to one another only by
// identifier. Types only: the rules a stored planning obeys are checked by
// validation.js, and new records are built by modele.js.

/**
 * A day "AAAA-MM-JJ", from 2000-01-01 to 2100-12-31.
 * @typedef {string} Jour
 */

/**
 * @typedef {"a_faire" | "en_cours" | "bloque" | "fait"} Statut
 * @typedef {"haute" | "moyenne" | "basse"} Priorite
 * @typedef {"matin" | "apres_midi"} DemiJournee
 */

/**
 * Where a task is placed: one day, or somewhere in the week starting on `debut`.
 * @typedef {{ type: "jour", date: Jour } | { type: "semaine", debut: Jour }} Placement
 */

/**
 * A day off named for the team or one person.
 * @typedef {object} JourAjoute
 * @property {Jour} date
 * @property {string} nom
 */

/**
 * @typedef {object} Absence
 * @property {Jour} debut
 * @property {Jour} fin not before `debut`; equal to it for a half day
 * @property {DemiJournee | null} demi_journee
 * @property {string | null} motif never exported
 */

/**
 * The team's working settings, which every person inherits unless she has her own.
 * @typedef {object} ReglagesEquipe
 * @property {number} heures_par_jour
 * @property {number[]} jours_travailles weekdays, 1 = Monday … 7 = Sunday
 * @property {string} feries holiday calendar code
 * @property {JourAjoute[]} feries_ajoutes
 * @property {Jour[]} feries_retires calendar holidays the team works
 */

/**
 * @typedef {object} ReglagesAlertes
 * @property {number} seuil_echeance_jours
 * @property {number} bloquee_jours
 */

/**
 * @typedef {object} Reglages
 * @property {number} premier_jour_semaine 1 = Monday … 7 = Sunday
 * @property {ReglagesEquipe} equipe
 * @property {ReglagesAlertes} alertes
 */

/**
 * Free-text information each project may fill in.
 * @typedef {object} ChampProjet
 * @property {string} id
 * @property {string} nom
 * @property {boolean} visible
 * @property {boolean} entete shown at the head of the project's row
 */

/**
 * A member of the team; a null working setting means "as the team".
 * @typedef {object} Personne
 * @property {string} id
 * @property {string} nom
 * @property {string} initiales
 * @property {string} couleur "#rrggbb"
 * @property {number | null} heures_par_jour
 * @property {number[] | null} jours_travailles
 * @property {string | null} feries
 * @property {JourAjoute[]} feries_ajoutes
 * @property {Jour[]} feries_retires
 * @property {Absence[]} absences
 * @property {boolean} archivee a former member
 */

/**
 * @typedef {object} Projet
 * @property {string} id
 * @property {string} nom
 * @property {string} code
 * @property {string} couleur "#rrggbb"
 * @property {string} description
 * @property {boolean} archive inactive
 * @property {Record<string, string>} champs values by project field identifier
 */

/**
 * @typedef {object} Tache
 * @property {string} id
 * @property {string} titre
 * @property {string} projet
 * @property {string} description
 * @property {number | null} duree_h
 * @property {Jour | null} echeance
 * @property {Priorite | null} priorite
 * @property {number | null} ordre manual order inside its cell
 * @property {Statut} statut
 * @property {Jour | null} statut_depuis
 * @property {string[]} etiquettes
 * @property {string | null} personne
 * @property {Placement | null} placement
 * @property {string[]} dependances tasks to finish first
 */

/**
 * A task as a meeting snapshot keeps it.
 * @typedef {object} ResumeTache
 * @property {string} id
 * @property {string} titre
 * @property {string} projet
 * @property {string | null} personne
 * @property {Placement | null} placement
 * @property {Statut} statut
 * @property {number | null} duree_h
 * @property {Jour | null} echeance
 */

/**
 * @typedef {object} Reunion
 * @property {string} id
 * @property {string} nom
 * @property {Jour} date
 * @property {string} heure "HH:MM"
 * @property {ResumeTache[]} taches
 */

/**
 * @typedef {object} Planning
 * @property {"tessel"} format
 * @property {number} version
 * @property {string} nom
 * @property {Reglages} reglages
 * @property {ChampProjet[]} champs_projet
 * @property {Personne[]} personnes
 * @property {Projet[]} projets
 * @property {Tache[]} taches
 * @property {Reunion[]} reunions
 * @property {Jour} [demonstration] the Monday a demonstration file was written around
 */

export {};
