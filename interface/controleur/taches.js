// The commands of the task sheet and of the to-schedule list: the sheet's
// menus (project, person, new dependency) and buttons (priority, status,
// labels, links, deadline, date, deletion, split, duplicate, taking the
// post-it in hand), each for the task whose sheet is open. Every change goes through
// `executer`; a confirmation is shown only once the change was carried out.
import { aTraduire, t } from "../i18n/i18n.js";
import {
  ajouterDependance,
  changerStatut,
  decouperSurJours,
  decouperTache,
  deplacerTache,
  dupliquerTache,
  modifierTache,
  retirerDependance,
  supprimerTache,
} from "../noyau/operations.js";
import { PRIORITES, STATUTS } from "../noyau/modele.js";
import { messageNouvellePlace } from "../interactions/depot.js";
import { postit } from "../rendu/postit.js";
import { dateLongue, prenom } from "../rendu/textes.js";
import { jourDe, message } from "./afficheur.js";
import { ensuite, redessiner } from "./envoi.js";
import { executer } from "./executer.js";
import { ecranFiche } from "./ecrans.js";
import { ouvrirSaisieRapide } from "./saisierapide.js";
import { focaliserPostit } from "./clavier.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => unknown} Commande
 */

/**
 * The task whose sheet is open, in the planning being edited.
 * @param {Controleur} c
 * @returns {Tache | undefined}
 */
const tacheOuverte = (c) => {
  const ecran = c.etat.ecran;
  return ecran.type === "fiche" ? c.planning.taches.find((x) => x.id === ecran.id) : undefined;
};

/**
 * The split form of the open sheet, folded or unfolded.
 * @param {Controleur} c
 * @param {boolean} decoupe
 */
function deplier(c, decoupe) {
  const ecran = c.etat.ecran;
  if (ecran.type === "fiche") c.etat.ecran = { ...ecran, decoupe };
}

/**
 * A command for the open task; nothing without one.
 * @param {(c: Controleur, tache: Tache, valeur: string) => void} commande
 * @returns {Commande}
 */
const surTache = (commande) => (c, valeur) => {
  const tache = tacheOuverte(c);
  if (tache !== undefined) commande(c, tache, valeur);
};

/**
 * Carries out a change of the open task, then shows its message when it has one.
 * @param {Controleur} c
 * @param {import("../noyau/historique.js").Libelle} libelle
 * @param {() => import("../noyau/historique.js").Changement[]} changements
 * @param {string} [confirmation]
 */
function changer(c, libelle, changements, confirmation) {
  if (executer(c, libelle, changements()) && confirmation !== undefined) message(c, confirmation);
}

/**
 * Splits the open task into the number of parts chosen in the split form:
 * all the parts where the task is, or spread over the following days its
 * person works.
 * @param {Controleur} c
 * @param {Tache} tache
 * @param {boolean} surJours one part a day
 */
export function decouper(c, tache, surJours) {
  const choisi = /** @type {HTMLSelectElement | null} */ (c.page.document.getElementById("decoupe-parts"))?.value ?? "";
  if (choisi === "") return;
  const n = Number(choisi);
  let changements;
  try {
    changements = surJours ? decouperSurJours(c.planning, tache.id, n) : decouperTache(c.planning, tache.id, n);
  } catch (erreur) {
    message(c, String(t("app.decoupageImpossible", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
    return;
  }
  const titre = tache.titre;
  if (!executer(c, aTraduire(surJours ? "h.decouperSurJours" : "h.decouper", { titre, n }), changements)) return;
  deplier(c, false);
  if (!surJours) {
    message(c, String(t("app.decoupee", { titre, n })));
    return;
  }
  const personne = c.planning.personnes.find((p) => p.id === tache.personne);
  const dates = [changements[0], changements[changements.length - 1]].map((x) => /** @type {{ placement: { date: string } }} */ (x.apres).placement.date);
  message(c, String(t("app.decoupeeSurJours", { titre, n, nom: personne === undefined ? "" : prenom(personne), de: dateLongue(dates[0]), a: dateLongue(dates[1]) })));
}

/**
 * Opens or closes the split form; opened, it comes into view at the foot of
 * the sheet with the keyboard on its menu.
 * @param {Controleur} c
 */
function basculerDecoupe(c) {
  const ouvert = !(c.etat.ecran.type === "fiche" && c.etat.ecran.decoupe);
  deplier(c, ouvert);
  if (!ouvert) return;
  ensuite(c, () => {
    const formulaire = c.page.panneau.querySelector(".form-decoupe, .fiche-boutons + .aide");
    formulaire?.scrollIntoView?.({ block: "nearest" });
    /** @type {HTMLElement | null} */ (formulaire?.querySelector("#decoupe-parts") ?? null)?.focus();
  });
}

/**
 * Copies a task beside itself as one undoable change; a sheet open on the
 * task follows the copy, as does the keyboard on its post-it.
 * @param {Controleur} c
 * @param {string} id
 * @returns {boolean} whether there was such a task
 */
export function dupliquer(c, id) {
  const tache = c.planning.taches.find((x) => x.id === id);
  if (tache === undefined) return false;
  const changements = dupliquerTache(c.planning, id);
  const titre = tache.titre;
  if (!executer(c, aTraduire("h.dupliquer", { titre }), changements)) return true;
  const copie = changements[0].id;
  const focus = c.page.document.activeElement;
  const surPostit = focus?.matches?.(".postit[data-id]") === true && focus.getAttribute("data-id") === id;
  const ecran = c.etat.ecran;
  if (ecran.type === "fiche" && ecran.id === id) c.etat.ecran = ecranFiche(copie);
  if (surPostit) ensuite(c, () => focaliserPostit(c, copie));
  message(c, String(t("app.dupliquee", { titre })));
  return true;
}

/**
 * Takes the post-it of a task in hand: the grid is shown when the Kanban
 * view or the dashboard hides it, then the drag module keeps a compact
 * drawing of it under the pointer until a cell is clicked.
 * @param {Controleur} c
 * @param {Tache} tache
 */
export function prendreEnMain(c, tache) {
  const gestes = c.gestes;
  const ctx = c.ctx;
  if (gestes === null || ctx === null || c.revue !== null) return;
  c.etat.tableau = false;
  if (c.etat.vue === "kanban") c.etat.vue = "equipe";
  gestes.prendreEnMain(tache.id, postit(ctx, tache, { compact: true }));
}

/** @type {Record<string, Commande>} */
export const COMMANDES_TACHES = {
  "nouvelle-tache": (c) => ouvrirSaisieRapide(c, null),
  priorite: surTache((c, tache, priorite) => {
    if (!PRIORITES.includes(priorite) || tache.priorite === priorite) return;
    changer(c, aTraduire("h.priorite"), () => modifierTache(c.planning, tache.id, { priorite }));
  }),
  statut: surTache((c, tache, statut) => {
    if (!STATUTS.includes(statut) || tache.statut === statut) return;
    changer(c, aTraduire("h.statut"), () => changerStatut(c.planning, tache.id, statut, jourDe(c)));
  }),
  "retirer-etiquette": surTache((c, tache, e) => {
    if (!tache.etiquettes.includes(e)) return;
    changer(c, aTraduire("h.retirerEtiquette", { e }), () =>
      modifierTache(c.planning, tache.id, { etiquettes: tache.etiquettes.filter((/** @type {string} */ x) => x !== e) }),
    );
  }),
  "retirer-dependance": surTache((c, tache, id) => {
    if (!tache.dependances.includes(id)) return;
    changer(c, aTraduire("h.retirerDependance"), () => retirerDependance(c.planning, tache.id, id));
  }),
  "effacer-echeance": surTache((c, tache) => {
    if (tache.echeance === null) return;
    changer(c, aTraduire("pan.retirerEcheance"), () => modifierTache(c.planning, tache.id, { echeance: null }));
  }),
  remettre: surTache((c, tache) => {
    if (tache.placement === null) return;
    const titre = tache.titre;
    changer(c, aTraduire("h.retirerDate", { titre }), () => deplacerTache(c.planning, tache.id, tache.personne, null), String(t("app.plusDeDate", { titre })));
  }),
  supprimer: surTache((c, tache) => {
    const titre = tache.titre;
    changer(c, aTraduire("h.supprimerTache", { titre }), () => supprimerTache(c.planning, tache.id), String(t("app.tacheSupprimee", { titre })));
  }),
  decouper: surTache(basculerDecoupe),
  "valider-decoupe": surTache((c, tache, valeur) => decouper(c, tache, valeur === "jours")),
  dupliquer: surTache((c, tache) => {
    dupliquer(c, tache.id);
  }),
  planifier: surTache(prendreEnMain),
  lacher: (c) => {
    if (c.gestes === null || !c.gestes.lacher()) return;
    message(c, String(t("app.placementAnnule")));
  },
};

/** @type {Record<string, Commande>} */
export const CHOIX_TACHES = {
  projet: surTache((c, tache, id) => {
    const projet = c.planning.projets.find((j) => j.id === id);
    if (projet === undefined || id === tache.projet) return;
    changer(c, aTraduire("h.changerProjet"), () => modifierTache(c.planning, tache.id, { projet: id }), String(t("app.dansProjet", { titre: tache.titre, nom: projet.nom })));
  }),
  personne: surTache((c, tache, valeur) => {
    const personne = valeur === "" ? null : valeur;
    if (personne === tache.personne) return;
    if (personne !== null && !c.planning.personnes.some((p) => p.id === personne)) return;
    const placement = personne === null ? null : tache.placement;
    changer(
      c,
      aTraduire(personne === null ? "h.retirerPersonne" : "h.changerPersonne"),
      () => deplacerTache(c.planning, tache.id, personne, placement),
      messageNouvellePlace(c.planning, tache, personne, placement),
    );
  }),
  "dependance.ajout": surTache((c, tache, id) => {
    if (id === "") return;
    let changements;
    try {
      changements = ajouterDependance(c.planning, tache.id, id);
    } catch (erreur) {
      message(c, String(t("app.dependanceRefusee", { e: erreur instanceof Error ? erreur.message : String(erreur) })));
      // The menu must show no choice again.
      redessiner(c);
      return;
    }
    // The menu is drawn anew without the task chosen: the keyboard stays on it.
    const surLeMenu = c.page.document.activeElement?.getAttribute("data-choix") === "dependance.ajout";
    if (executer(c, aTraduire("h.ajouterDependance"), changements) && surLeMenu) {
      ensuite(c, () => /** @type {HTMLElement | null} */ (c.page.panneau.querySelector('[data-choix="dependance.ajout"]'))?.focus());
    }
  }),
};
