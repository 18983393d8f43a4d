// Meeting snapshots and what has changed since one.
//
// A snapshot keeps eight fields of every task at the moment a meeting is
// closed. The changes since a meeting compare those summaries with the tasks
// as they are now; nothing derived is stored, so every display computes them
// again: the comparison is one pass over the tasks with the summaries indexed
// by identifier, and the working days between the moved tasks' dates are
// counted once per call rather than once per task.
import { aTraduire, t } from "../i18n/i18n.js";
import { nettoyerTexte, nouvelIdentifiant } from "./modele.js";
import { ajouterJours, debutSemaine, ecartJours, joursOuvresEntre } from "./calendrier.js";
import { debutPlacement } from "./dependances.js";
import { creerObjet } from "./operations.js";

/**
 * @typedef {import("./types.js").Planning} Planning
 * @typedef {import("./types.js").Tache} Tache
 */

/** The change categories, in display order. */
export const CLES_CATEGORIES = /** @type {string[]} */ (
  Object.freeze(["ajoutees", "terminees", "decalees", "planifiees", "retirees", "reaffectees", "bloquees", "supprimees"])
);

// Categories that put a marker on a post-it: a deleted task has no post-it.
const CATEGORIES_REPERES = CLES_CATEGORIES.filter((cle) => cle !== "supprimees");

/**
 * @typedef {import("./types.js").Placement} Placement
 * @typedef {import("./types.js").ResumeTache} ResumeTache
 * @typedef {import("./types.js").Reunion} Reunion
 * @typedef {import("./historique.js").Changement} Changement
 * @typedef {{
 *   ajoutees: Array<{ id: string }>,
 *   terminees: Array<{ id: string }>,
 *   decalees: Array<{ id: string, de: string, a: string, ecart: number }>,
 *   planifiees: Array<{ id: string, a: string }>,
 *   retirees: Array<{ id: string, de: string }>,
 *   reaffectees: Array<{ id: string, de: string | null, a: string | null }>,
 *   bloquees: Array<{ id: string }>,
 *   supprimees: Array<{ id: string, titre: string, projet: string }>,
 *   nombre: number,
 * }} Changements
 */

/**
 * The name proposed for a meeting held on `jour`: "Réunion du 11 déc.".
 * @param {string} jour "AAAA-MM-JJ"
 * @returns {string}
 */
export function nomReunionPropose(jour) {
  const mois = /** @type {string[]} */ (t("date.mois"));
  return t("reunion.nomPropose", { j: Number(jour.slice(8, 10)), m: mois[Number(jour.slice(5, 7)) - 1] });
}

/**
 * The eight fields a snapshot keeps of a task, the placement copied.
 * @param {Tache} tache
 * @returns {ResumeTache}
 */
export function resumeTache(tache) {
  return {
    id: tache.id,
    titre: tache.titre,
    projet: tache.projet,
    personne: tache.personne,
    placement: tache.placement === null ? null : { ...tache.placement },
    statut: tache.statut,
    duree_h: tache.duree_h,
    echeance: tache.echeance,
  };
}

/**
 * A new snapshot of every task of the planning, in planning order.
 * @param {{ taches: any[] }} planning
 * @param {{ nom: unknown, date: string, heure: string }} donnees `heure` as "HH:MM"
 * @returns {Reunion}
 */
export function nouvelleReunion(planning, { nom, date, heure }) {
  return { id: nouvelIdentifiant("reunion"), nom: nettoyerTexte(nom), date, heure, taches: planning.taches.map(resumeTache) };
}

/**
 * Whether meeting `a` is more recent than `b`: later date, then later time;
 * at the same minute, the one closed later (further down the list).
 * @param {Reunion} a
 * @param {number} indexA
 * @param {Reunion} b
 * @param {number} indexB
 */
function plusRecente(a, indexA, b, indexB) {
  if (a.date !== b.date) return a.date > b.date;
  if (a.heure !== b.heure) return a.heure > b.heure;
  return indexA > indexB;
}

/**
 * The meetings from the most recent to the oldest.
 * @param {{ reunions: Reunion[] }} planning
 * @returns {Reunion[]}
 */
export function reunionsRecentes(planning) {
  return planning.reunions
    .map((reunion, index) => ({ reunion, index }))
    .sort((x, y) => (plusRecente(x.reunion, x.index, y.reunion, y.index) ? -1 : 1))
    .map(({ reunion }) => reunion);
}

/**
 * The most recent meeting, or null when there is none.
 * @param {{ reunions: Reunion[] }} planning
 * @returns {Reunion | null}
 */
export function derniereReunion(planning) {
  let derniere = -1;
  planning.reunions.forEach((reunion, index) => {
    if (derniere < 0 || plusRecente(reunion, index, planning.reunions[derniere], derniere)) derniere = index;
  });
  return derniere < 0 ? null : planning.reunions[derniere];
}

/**
 * The meeting changes are counted from: the chosen one while it exists, else
 * the most recent; null without meetings.
 * @param {{ reunions: Reunion[] }} planning
 * @param {string | null} choisie identifier of the chosen meeting, or null
 * @returns {Reunion | null}
 */
export function reunionDeReference(planning, choisie) {
  return planning.reunions.find((reunion) => reunion.id === choisie) ?? derniereReunion(planning);
}

/** Days after the last meeting beyond which the user is reminded to close one. */
const RAPPEL_JOURS = 7;

/**
 * Whether to remind the user to close today's meeting: the most recent
 * meeting is more than 7 days before `jour`. Never without meetings.
 * @param {{ reunions: Reunion[] }} planning
 * @param {string} jour today, "AAAA-MM-JJ"
 * @returns {boolean}
 */
export function rappelReunion(planning, jour) {
  const derniere = derniereReunion(planning);
  return derniere !== null && ecartJours(derniere.date, jour) > RAPPEL_JOURS;
}

/**
 * The snapshot taken when a meeting is closed on `date` at `heure`, with its
 * change list and undo label for the history. The proposed name is given the
 * time when a meeting of that name already exists (a second meeting the same
 * day).
 * @param {{ taches: any[], reunions: Reunion[] }} planning
 * @param {string} date today, "AAAA-MM-JJ"
 * @param {string} heure the local time, "HH:MM"
 * @returns {{ reunion: Reunion, libelle: import("../i18n/i18n.js").ATraduire, changements: Changement[] }}
 */
export function cloture(planning, date, heure) {
  const propose = nomReunionPropose(date);
  const nom = planning.reunions.some((reunion) => reunion.nom === propose)
    ? `${propose} (${t("date.heureMinute", { h: heure.slice(0, 2), m: heure.slice(3, 5) })})`
    : propose;
  const reunion = nouvelleReunion(planning, { nom, date, heure });
  return { reunion, libelle: aTraduire("h.clore", { nom: reunion.nom }), changements: creerObjet("reunions", reunion) };
}

/**
 * The change list and undo label that delete a meeting, or null when the
 * planning has no meeting of that identifier.
 * @param {{ reunions: Reunion[] }} planning
 * @param {string} id
 * @returns {{ libelle: import("../i18n/i18n.js").ATraduire, changements: Changement[] } | null}
 */
export function suppressionReunion(planning, id) {
  const reunion = planning.reunions.find((r) => r.id === id);
  if (reunion === undefined) return null;
  return { libelle: aTraduire("h.supprimerReunion", { nom: reunion.nom }), changements: [{ collection: "reunions", id, apres: null }] };
}

/**
 * Signed number of team working days from `de` to `a`: positive when `a` is
 * later, negative when earlier, 0 when equal.
 * @param {Planning} planning
 * @param {string} de
 * @param {string} a
 * @returns {number}
 */
export function ecartOuvre(planning, de, a) {
  if (a > de) return joursOuvresEntre(planning, de, a);
  // 0 - n rather than -n: a move within non-working days is 0, never -0.
  if (a < de) return 0 - joursOuvresEntre(planning, a, de);
  return 0;
}

/**
 * The change categories with their labels in the current language.
 * @returns {Array<{ cle: string, libelle: string }>}
 */
export function categories() {
  return CLES_CATEGORIES.map((cle) => ({ cle, libelle: t("reunion.cat." + cle) }));
}

/**
 * What has changed since a meeting, task by task in planning order, then the
 * tasks of the snapshot that no longer exist, in snapshot order.
 * @param {Planning} planning
 * @param {Reunion} reunion
 * @returns {Changements}
 */
export function changementsDepuis(planning, reunion) {
  /** @type {Changements} */
  const c = { ajoutees: [], terminees: [], decalees: [], planifiees: [], retirees: [], reaffectees: [], bloquees: [], supprimees: [], nombre: 0 };
  const avant = new Map(reunion.taches.map((resume) => [resume.id, resume]));
  const touchees = new Set();
  /** @template {{ id: string }} I @param {I[]} liste @param {I} item */
  const noter = (liste, item) => {
    liste.push(item);
    touchees.add(item.id);
  };
  for (const tache of planning.taches) {
    const id = tache.id;
    const resume = avant.get(id);
    if (resume === undefined) {
      noter(c.ajoutees, { id });
      continue;
    }
    if (tache.statut === "fait" && resume.statut !== "fait") noter(c.terminees, { id });
    if (tache.statut === "bloque" && resume.statut !== "bloque") noter(c.bloquees, { id });
    const d0 = debutPlacement(resume.placement);
    const d1 = debutPlacement(tache.placement);
    if (d0 === null && d1 !== null) noter(c.planifiees, { id, a: d1 });
    else if (d0 !== null && d1 === null) noter(c.retirees, { id, de: d0 });
    else if (d0 !== null && d1 !== null && d0 !== d1) noter(c.decalees, { id, de: d0, a: d1, ecart: 0 });
    if (tache.personne !== resume.personne) noter(c.reaffectees, { id, de: resume.personne, a: tache.personne });
  }
  const presentes = new Set(planning.taches.map((tache) => tache.id));
  for (const resume of reunion.taches) {
    if (!presentes.has(resume.id)) noter(c.supprimees, { id: resume.id, titre: resume.titre, projet: resume.projet });
  }
  if (c.decalees.length > 0) {
    let origine = c.decalees[0].de;
    for (const d of c.decalees) {
      if (d.de < origine) origine = d.de;
      if (d.a < origine) origine = d.a;
    }
    const rang = rangOuvre(planning, origine);
    for (const d of c.decalees) d.ecart = rang(d.a) - rang(d.de);
  }
  c.nombre = touchees.size;
  return c;
}

/**
 * The rank of a day among the team working days after `origine`: the number
 * of working days in (origine, date]. The gap between two days is then the
 * difference of their ranks, whichever comes first, and the days are counted
 * once per call however many tasks moved across them.
 * @param {Planning} planning
 * @param {string} origine no later than any date asked for
 * @returns {(date: string) => number}
 */
function rangOuvre(planning, origine) {
  const rangs = [0];
  return (date) => {
    const k = ecartJours(origine, date);
    for (let n = rangs.length; n <= k; n++) {
      rangs.push(rangs[n - 1] + joursOuvresEntre(planning, ajouterJours(origine, n - 1), ajouterJours(origine, n)));
    }
    return rangs[k];
  };
}

/**
 * The shift text of a move by `n` team working days: "+3 j", "−2 j" (with the
 * minus sign), or "déplacée" for 0.
 * @param {number} n
 * @returns {string}
 */
export function texteEcart(n) {
  return n === 0 ? t("reunion.ecartNul") : t("reunion.ecart", { n });
}

/**
 * The marker words of each task still in the planning, most important first.
 * @param {Changements} changements
 * @returns {Map<string, string[]>} task id → words
 */
export function reperes(changements) {
  /** @type {Map<string, string[]>} */
  const mots = new Map();
  /** @param {string} id @param {string} mot */
  const ajouter = (id, mot) => {
    const liste = mots.get(id);
    if (liste === undefined) mots.set(id, [mot]);
    else liste.push(mot);
  };
  for (const cle of CATEGORIES_REPERES) {
    for (const item of /** @type {any[]} */ (changements[cle])) ajouter(item.id, motRepere(cle, item));
  }
  return mots;
}

/**
 * @param {string} cle
 * @param {any} item
 * @returns {string}
 */
function motRepere(cle, item) {
  switch (cle) {
    case "ajoutees": return t("reunion.repere.nouveau");
    case "terminees": return t("reunion.repere.fait");
    case "decalees": return texteEcart(item.ecart);
    case "planifiees": return t("reunion.repere.planifiee");
    case "retirees": return t("reunion.repere.sansDate");
    case "reaffectees": return t(item.a === null ? "reunion.repere.nonAffectee" : "reunion.repere.reaffectee");
    default: return t("reunion.repere.bloquee");
  }
}

/**
 * The planning as it was at a meeting, for the read-only review: the current
 * team, projects, fields and settings, no meetings, and as tasks the
 * snapshot's summaries whose project still exists, completed from the current
 * task of the same identifier where there is one. A summary whose person was
 * deleted since loses its person and its date (a dated task needs a person);
 * a week placement is moved to the start of its week under the current first
 * day of the week, which may have changed since. The result is frozen.
 * @param {Planning} planning left unchanged
 * @param {Reunion} reunion
 * @returns {Planning} a valid planning
 */
export function planningDeReunion(planning, reunion) {
  const projets = new Set(planning.projets.map((projet) => projet.id));
  const personnes = new Set(planning.personnes.map((personne) => personne.id));
  const actuelles = new Map(planning.taches.map((tache) => [tache.id, tache]));
  const premierJour = planning.reglages.premier_jour_semaine;
  const taches = reunion.taches
    .filter((resume) => projets.has(resume.projet))
    .map((resume) => {
      const actuelle = actuelles.get(resume.id);
      const personne = resume.personne !== null && personnes.has(resume.personne) ? resume.personne : null;
      return {
        id: resume.id,
        titre: resume.titre,
        projet: resume.projet,
        description: actuelle === undefined ? "" : actuelle.description,
        duree_h: resume.duree_h,
        echeance: resume.echeance,
        priorite: actuelle === undefined ? "moyenne" : actuelle.priorite,
        ordre: null,
        statut: resume.statut,
        statut_depuis: null,
        etiquettes: actuelle === undefined ? [] : [...actuelle.etiquettes],
        personne,
        placement: personne === null ? null : placementAuJour(resume.placement, premierJour),
        dependances: [],
      };
    });
  /** @type {Record<string, any>} */
  const vue = {};
  for (const cle of Object.keys(planning)) {
    if (cle === "taches") vue.taches = taches;
    else if (cle === "reunions") vue.reunions = [];
    else vue[cle] = structuredClone(planning[cle]);
  }
  return gelerProfond(/** @type {Planning} */ (vue));
}

/**
 * @param {Placement | null} placement
 * @param {number} premierJour
 * @returns {Placement | null}
 */
function placementAuJour(placement, premierJour) {
  if (placement === null) return null;
  if (placement.type === "jour") return { type: "jour", date: placement.date };
  return { type: "semaine", debut: debutSemaine(placement.debut, premierJour) };
}

/**
 * @template T
 * @param {T} racine
 * @returns {T}
 */
function gelerProfond(racine) {
  const pile = [racine];
  while (pile.length > 0) {
    const valeur = pile.pop();
    if (typeof valeur !== "object" || valeur === null || Object.isFrozen(valeur)) continue;
    Object.freeze(valeur);
    for (const enfant of Object.values(valeur)) pile.push(enfant);
  }
  return racine;
}
