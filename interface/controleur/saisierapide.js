// Quick entry of tasks, in the list of tasks to schedule or in a cell of the
// grid: a title typed (with its duration after it, "Maquette 3h"), Enter
// creates the task where the entry is, as one undoable change, and the entry
// stays open for the next one; Escape, or leaving it empty, ends it. Leaving
// it with a title typed creates that task first: what was typed is never
// lost. A planning without an active project is asked the project's name
// first, and the first task creates both together.
import { aTraduire, t } from "../i18n/i18n.js";
import { codeLibre, couleurProjetLibre, nouveauProjet, nouvelleTache } from "../noyau/modele.js";
import { creerObjet } from "../noyau/operations.js";
import { nouvelleTacheSur } from "../interactions/depot.js";
import { ONGLETS } from "../rendu/panneau.js";
import { message } from "./afficheur.js";
import { envoyer, ensuite } from "./envoi.js";
import { montrer as montrerEcran } from "./ecrans.js";
import { executer } from "./executer.js";
import { projetParDefaut } from "./creation.js";
import { ligneSaisie, titreEtDuree } from "./saisies.js";

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../interactions/depot.js").Cible} Cible
 * @typedef {import("./afficheur.js").SaisieRapide} SaisieRapide
 */

/**
 * The quick entry's input on the page.
 * @param {Controleur} c
 * @returns {HTMLInputElement | null}
 */
const champ = (c) => c.page.document.querySelector("[data-rapide]");

/**
 * Gives the entry the keyboard once the display has drawn it.
 * @param {Controleur} c
 */
function montrer(c) {
  ensuite(c, () => {
    const saisie = champ(c);
    saisie?.focus();
    saisie?.scrollIntoView?.({ block: "nearest" });
  });
}

/**
 * Opens a quick entry in a cell of the grid, or in the list of tasks to
 * schedule without a cell. In the Project view a task has no date without a
 * person: a cell of a project's row enters its tasks to schedule.
 * @param {Controleur} c
 * @param {Cible | null} cible
 */
export function ouvrirSaisieRapide(c, cible) {
  const projet = c.etat.vue === "projet" && cible !== null ? { cible: "afaire", ligne: cible.ligne ?? null } : cible;
  const ou = nouvelleTacheSur(c.planning, projet, { vue: c.etat.vue, echelle: c.etat.echelle, projetParDefaut: "" });
  if ("refus" in ou) {
    message(c, ou.refus);
    return;
  }
  c.etat.saisieRapide = {
    cible: projet === null ? null : { cible: projet.cible, ligne: projet.ligne ?? null, date: projet.date ?? null, debut: projet.debut ?? null },
    projet: null,
  };
  // The list of tasks to schedule is the panel's first tab.
  if (projet === null) Object.assign(c.etat, { onglet: "afaire" }, montrerEcran(ONGLETS));
  montrer(c);
}

/**
 * Ends the quick entry.
 * @param {Controleur} c
 */
export function fermerSaisieRapide(c) {
  c.etat.saisieRapide = null;
}

/**
 * The project of the tasks entered: the one proposed, or a new one named by
 * the entry's first step.
 * @param {Controleur} c
 * @param {SaisieRapide} saisie
 * @returns {{ id: string, creation: import("../noyau/historique.js").Changement[] } | null}
 */
function projetDe(c, saisie) {
  const existant = projetParDefaut(c);
  if (existant !== null) return { id: existant, creation: [] };
  if (saisie.projet === null) return null;
  const projet = nouveauProjet({ nom: saisie.projet, code: codeLibre(c.planning, saisie.projet), couleur: couleurProjetLibre(c.planning) });
  return { id: projet.id, creation: creerObjet("projets", projet) };
}

/**
 * Reads what was typed: the project's name at the first step of a planning
 * without a project, else a task, created where the entry is.
 * @param {Controleur} c
 * @param {HTMLInputElement} saisie
 * @returns {boolean} the text was taken (the entry is then empty)
 */
function valider(c, saisie) {
  const etat = c.etat.saisieRapide;
  if (etat === null) return false;
  if (saisie.getAttribute("data-rapide") === "projet") {
    const nom = ligneSaisie(saisie.value);
    if (nom === "") {
      message(c, String(t("app.s.nomProjetVide")));
      return false;
    }
    c.etat.saisieRapide = { ...etat, projet: nom };
    return true;
  }
  const lu = titreEtDuree(saisie.value);
  if ("refus" in lu) {
    message(c, String(t(lu.refus === "titre" ? "app.s.titreVide" : "app.s.duree")));
    return false;
  }
  const projet = projetDe(c, etat);
  if (projet === null) return false;
  const ou = nouvelleTacheSur(c.planning, etat.cible, { vue: c.etat.vue, echelle: c.etat.echelle, projetParDefaut: projet.id });
  if ("refus" in ou) {
    message(c, ou.refus);
    return false;
  }
  const tache = nouvelleTache({ titre: lu.titre, projet: ou.projet ?? projet.id, personne: ou.personne, placement: ou.placement, duree_h: lu.duree });
  const libelle = projet.creation.length === 0 ? aTraduire("h.creerTache") : aTraduire("h.creerProjetEtTache", { nom: /** @type {string} */ (etat.projet) });
  if (!executer(c, libelle, [...projet.creation, ...creerObjet("taches", tache)])) return false;
  c.etat.dernierProjet = tache.projet;
  c.etat.saisieRapide = { ...etat, projet: null };
  return true;
}

/**
 * Listens to the page for the quick entries: Enter takes what was typed and
 * keeps the entry open, Escape ends it, and leaving it takes what was typed,
 * then ends it.
 * @param {Controleur} c
 */
export function installerSaisieRapide(c) {
  const document = c.page.document;
  let enCours = false;
  document.addEventListener("keydown", (evenement) => {
    const saisie = /** @type {HTMLInputElement | null} */ (/** @type {Element | null} */ (evenement.target)?.closest?.("[data-rapide]") ?? null);
    if (saisie === null) return;
    if (evenement.key === "Escape") {
      evenement.preventDefault();
      const dansListe = c.etat.saisieRapide?.cible === null;
      envoyer(c, () => {
        fermerSaisieRapide(c);
        // The keyboard goes on from where the entry was opened.
        ensuite(c, () => /** @type {HTMLElement | null} */ (dansListe ? c.page.panneau.querySelector('[data-action="nouvelle-tache"]') : c.page.plateau)?.focus());
      });
    } else if (evenement.key === "Enter") {
      evenement.preventDefault();
      enCours = true;
      try {
        envoyer(c, () => {
          if (valider(c, saisie)) montrer(c);
        });
      } finally {
        enCours = false;
      }
    }
  });
  document.addEventListener("focusout", (evenement) => {
    const saisie = /** @type {HTMLInputElement | null} */ (/** @type {Element | null} */ (evenement.target)?.closest?.("[data-rapide]") ?? null);
    // A display that draws the entry anew is not the user leaving it.
    if (saisie === null || enCours || c.etat.saisieRapide === null) return;
    envoyer(c, () => {
      // A title that cannot be taken keeps the entry open, with its message.
      if (saisie.value.trim() !== "" && saisie.getAttribute("data-rapide") === "titre" && !valider(c, saisie)) return;
      fermerSaisieRapide(c);
    });
  });
}
