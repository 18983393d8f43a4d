// The settings commands and in-place editing on the real page in jsdom: each
// command's change to the planning and its undo label, undone exactly; the
// refusals, which leave the planning as it was; the editor's states.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { langue } from "../../interface/i18n/i18n.js";
import { adopter } from "../../interface/controleur/etat.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { ONGLETS, REGLAGES } from "../../interface/rendu/panneau.js";
import { COMMANDES_REGLAGES, CHOIX_REGLAGES } from "../../interface/controleur/reglages.js";
import { commencerEdition, validerEdition } from "../../interface/controleur/edition.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { nouveauChampProjet } from "../../interface/noyau/modele.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

/**
 * A started controller on a small team, the settings shown.
 * @param {Parameters<typeof planningEssai>[0]} [description]
 */
async function reglages(description) {
  const essai = planningEssai(
    description ?? {
      personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit", feries_ajoutes: [{ date: "2026-06-01", nom: "Récup" }] } },
      projets: { banc: { nom: "Banc de test", code: "BANC" }, vide: { nom: "Vide", code: "VIDE" } },
      taches: {
        a: { qui: "alice", jour: "2026-03-12" },
        b: { qui: "alice", jour: "2026-03-13", statut: "fait" },
        c: { qui: "alice", jour: "2026-03-13" },
      },
      equipe: { feries_ajoutes: [{ date: "2026-05-15", nom: "Pont" }] },
    },
  );
  const c = await controleurDemarre(pontEssai());
  adopter(c, essai.planning);
  c.etat.ecran = REGLAGES;
  rendre(c);
  c.page.message.textContent = "";
  // The page's elements are read as the browser gives them, inputs and menus alike.
  return { c: /** @type {any} */ (c), ...essai };
}

/**
 * Clicks the one element of the panel matching a selector.
 * @param {any} c
 * @param {string} css
 */
function cliquer(c, css) {
  const trouves = c.page.panneau.querySelectorAll(css);
  assert.equal(trouves.length, 1, css);
  trouves[0].dispatchEvent(new c.page.document.defaultView.MouseEvent("click", { bubbles: true }));
}

/**
 * Chooses a value in the one menu of the panel with that choice name.
 * @param {any} c
 * @param {string} nom
 * @param {string} valeur
 */
function choisir(c, nom, valeur) {
  const menu = c.page.panneau.querySelector(`[data-choix="${nom}"]`);
  assert.ok(menu, nom);
  menu.value = valeur;
  menu.dispatchEvent(new c.page.document.defaultView.Event("change", { bubbles: true }));
}

/** @param {any} c */
const texteMessage = (c) => c.page.message.textContent;

/**
 * @typedef {object} Cas
 * @property {string} nom
 * @property {(c: any, e: any) => void} [avant] opens a card, fills a form…
 * @property {(c: any, e: any) => void} faire
 * @property {(p: any, e: any) => unknown} lire what the command changes
 * @property {unknown} attendu
 * @property {string} libelle the undo label
 * @property {string} [message]
 */

/** @type {Cas[]} */
const CAS = [
  {
    nom: "a team weekday off",
    faire: (c) => cliquer(c, '[data-action="equipe-jour"][data-valeur="3"]'),
    lire: (p) => p.reglages.equipe.jours_travailles,
    attendu: [1, 2, 4, 5],
    libelle: "changer les jours travaillés de l'équipe",
  },
  {
    nom: "a team weekday on, sorted",
    faire: (c) => cliquer(c, '[data-action="equipe-jour"][data-valeur="6"]'),
    lire: (p) => p.reglages.equipe.jours_travailles,
    attendu: [1, 2, 3, 4, 5, 6],
    libelle: "changer les jours travaillés de l'équipe",
  },
  {
    nom: "a holiday worked by the team",
    avant: (c) => cliquer(c, '[data-action="basculer-feries"]'),
    faire: (c) => cliquer(c, '[data-action="ferie-chome"][data-valeur="2026-05-08"]'),
    lire: (p) => p.reglages.equipe.feries_retires,
    attendu: ["2026-05-08"],
    libelle: "jour férié chômé ou travaillé",
  },
  {
    nom: "a team day added from the form",
    avant: (c) => {
      cliquer(c, '[data-action="basculer-feries"]');
      c.page.document.getElementById("ferie-date").value = "2026-05-22";
      c.page.document.getElementById("ferie-nom").value = "  Fermeture   annuelle ";
    },
    faire: (c) => cliquer(c, '[data-action="ajouter-jour"]'),
    lire: (p) => p.reglages.equipe.feries_ajoutes,
    attendu: [
      { date: "2026-05-15", nom: "Pont" },
      { date: "2026-05-22", nom: "Fermeture annuelle" },
    ],
    libelle: "ajouter un jour non travaillé",
    message: "ven. 22 mai : « Fermeture annuelle », non travaillé pour toute l'équipe (Ctrl+Z pour annuler).",
  },
  {
    nom: "a team day without name",
    avant: (c) => cliquer(c, '[data-action="basculer-feries"]'),
    faire: (c) => cliquer(c, '[data-action="ajouter-jour"]'),
    lire: (p) => p.reglages.equipe.feries_ajoutes.at(-1),
    attendu: { date: "2026-03-11", nom: "Non travaillé" },
    libelle: "ajouter un jour non travaillé",
  },
  {
    nom: "a team day removed",
    avant: (c) => cliquer(c, '[data-action="basculer-feries"]'),
    faire: (c) => cliquer(c, '[data-action="retirer-jour-ajoute"][data-valeur="2026-05-15"]'),
    lire: (p) => p.reglages.equipe.feries_ajoutes,
    attendu: [],
    libelle: "retirer un jour non travaillé",
  },
  {
    nom: "the team's holiday calendar",
    faire: (c) => choisir(c, "equipe.feries", "BE"),
    lire: (p) => p.reglages.equipe.feries,
    attendu: "BE",
    libelle: "jours fériés de l'équipe",
  },
  {
    nom: "the first day of the week",
    faire: (c) => choisir(c, "semaine.premier", "7"),
    lire: (p) => p.reglages.premier_jour_semaine,
    attendu: 7,
    libelle: "premier jour de la semaine",
  },
  {
    nom: "a project field moved up",
    faire: (c, e) => cliquer(c, `[data-action="champ-monter"][data-valeur="${e.planning.champs_projet[1].id}"]`),
    lire: (p) => p.champs_projet.map((/** @type {any} */ c) => c.nom),
    attendu: ["Numéro d'OF", "Responsable"],
    libelle: "réordonner les champs",
  },
  {
    nom: "a project field hidden",
    faire: (c, e) => cliquer(c, `[data-action="champ-visible"][data-valeur="${e.planning.champs_projet[0].id}"]`),
    lire: (p) => p.champs_projet.map((/** @type {any} */ c) => c.visible),
    attendu: [false, true],
    libelle: "masquer un champ",
  },
  {
    nom: "a field at the head of the row, another one after it",
    avant: (c, e) => cliquer(c, `[data-action="champ-entete"][data-valeur="${e.planning.champs_projet[0].id}"]`),
    faire: (c, e) => cliquer(c, `[data-action="champ-entete"][data-valeur="${e.planning.champs_projet[1].id}"]`),
    lire: (p) => p.champs_projet.map((/** @type {any} */ c) => c.entete),
    attendu: [false, true],
    libelle: "champ en tête de ligne",
  },
  {
    nom: "the field at the head of the row, none after it",
    avant: (c, e) => cliquer(c, `[data-action="champ-entete"][data-valeur="${e.planning.champs_projet[0].id}"]`),
    faire: (c, e) => cliquer(c, `[data-action="champ-entete"][data-valeur="${e.planning.champs_projet[0].id}"]`),
    lire: (p) => p.champs_projet.map((/** @type {any} */ c) => c.entete),
    attendu: [false, false],
    libelle: "champ en tête de ligne",
  },
  {
    nom: "a new person, her card open and her name edited",
    faire: (c) => cliquer(c, '[data-action="nouvelle-personne"]'),
    lire: (p) => {
      const { nom, initiales } = p.personnes.at(-1);
      return { nom, initiales };
    },
    attendu: { nom: "Nouvelle personne", initiales: "NP" },
    libelle: "ajouter une personne",
  },
  {
    nom: "a new project, its card open and its name edited",
    faire: (c) => cliquer(c, '[data-action="nouveau-projet"]'),
    lire: (p) => {
      const { nom, code, archive } = p.projets.at(-1);
      return { nom, code, archive };
    },
    attendu: { nom: "Nouveau projet", code: "NOUV", archive: false },
    libelle: "créer un projet",
  },
  {
    nom: "a new project field, its name edited",
    faire: (c) => cliquer(c, '[data-action="nouveau-champ"]'),
    lire: (p) => {
      const { nom, visible, entete } = p.champs_projet.at(-1);
      return { nom, visible, entete };
    },
    attendu: { nom: "Nouveau champ", visible: true, entete: false },
    libelle: "ajouter un champ de projet",
  },
  {
    nom: "a day of a person who follows the team",
    avant: (c, e) => cliquer(c, `[data-action="ouvrir-personne"][data-valeur="${e.personnes.alice.id}"]`),
    faire: (c) => COMMANDES_REGLAGES["personne-jour"](c, "5"),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).jours_travailles,
    attendu: [1, 2, 3, 4],
    libelle: "changer les jours travaillés",
  },
  {
    nom: "back to the team's days",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      COMMANDES_REGLAGES["personne-jour"](c, "5");
    },
    faire: (c) => COMMANDES_REGLAGES["personne-jours-equipe"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).jours_travailles,
    attendu: null,
    libelle: "Revenir aux jours de l'équipe",
  },
  {
    nom: "a person's own calendar, then the team's again",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      CHOIX_REGLAGES["personne.feries"](c, "DE");
    },
    faire: (c) => CHOIX_REGLAGES["personne.feries"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).feries,
    attendu: null,
    libelle: "jours fériés",
  },
  {
    nom: "a holiday a person works",
    avant: (c, e) => (c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id }),
    faire: (c) => COMMANDES_REGLAGES["ferie-chome-personne"](c, "2026-04-06"),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).feries_retires,
    attendu: ["2026-04-06"],
    libelle: "jour férié de Alice Martin",
  },
  {
    nom: "a person's day, sorted by date",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id };
      cliquer(c, '[data-action="basculer-feries"]');
      c.page.document.getElementById("ferie-date").value = "2026-04-20";
      c.page.document.getElementById("ferie-nom").value = "Site fermé";
    },
    faire: (c) => COMMANDES_REGLAGES["ajouter-jour-personne"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).feries_ajoutes,
    attendu: [
      { date: "2026-04-20", nom: "Site fermé" },
      { date: "2026-06-01", nom: "Récup" },
    ],
    libelle: "jour non travaillé de Bruno Petit",
    message: "lun. 20 avr. : « Site fermé », non travaillé pour Bruno Petit (Ctrl+Z pour annuler).",
  },
  {
    nom: "a person's day removed",
    avant: (c, e) => (c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id }),
    faire: (c) => COMMANDES_REGLAGES["retirer-jour-ajoute-personne"](c, "2026-06-01"),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).feries_ajoutes,
    attendu: [],
    libelle: "retirer un jour non travaillé de Bruno Petit",
  },
  {
    nom: "an absence over two placed tasks not done",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      for (const [id, valeur] of [["absence-debut", "2026-03-12"], ["absence-fin", "13/03/2026"], ["absence-type", ""], ["absence-motif", " Formation "]]) {
        c.page.panneau.append(Object.assign(c.page.document.createElement("input"), { id, value: valeur }));
      }
    },
    faire: (c) => COMMANDES_REGLAGES["ajouter-absence"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).absences,
    attendu: [{ debut: "2026-03-12", fin: "2026-03-13", demi_journee: null, motif: "Formation" }],
    libelle: "absence de Alice Martin",
    message: "Absence ajoutée pour Alice : 2 tâches déjà placées sur ces jours, signalées en alerte (Ctrl+Z pour annuler).",
  },
  {
    nom: "a half-day absence ignores the end typed",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id };
      for (const [id, valeur] of [["absence-debut", "2026-03-16"], ["absence-fin", "2026-03-20"], ["absence-type", "matin"], ["absence-motif", ""]]) {
        c.page.panneau.append(Object.assign(c.page.document.createElement("input"), { id, value: valeur }));
      }
    },
    faire: (c) => COMMANDES_REGLAGES["ajouter-absence"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).absences,
    attendu: [{ debut: "2026-03-16", fin: "2026-03-16", demi_journee: "matin", motif: null }],
    libelle: "absence de Bruno Petit",
    message: "Absence ajoutée pour Bruno (Ctrl+Z pour annuler).",
  },
  // Dates that look mistyped are applied all the same, the message saying why they look odd.
  ...[
    ["an absence on 4 December 2027, more than a year away", "04/12/2027", "04/12/2027", "Absence ajoutée pour Alice, sam. 4 déc. 2027 : à plus d'un an d'aujourd'hui. Vérifiez la date (Ctrl+Z pour annuler)."],
    [
      "an absence on a weekend only",
      "14/03/2026",
      "15/03/2026",
      "Absence ajoutée pour Alice, du sam. 14 mars 2026 au dim. 15 mars 2026 : ces jours ne sont de toute façon pas travaillés. Vérifiez la date (Ctrl+Z pour annuler).",
    ],
  ].map(([nom, debut, fin, message]) => ({
    nom,
    avant: (/** @type {any} */ c, /** @type {any} */ e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      for (const [id, valeur] of [["absence-debut", debut], ["absence-fin", fin], ["absence-type", ""], ["absence-motif", ""]]) {
        c.page.panneau.append(Object.assign(c.page.document.createElement("input"), { id, value: valeur }));
      }
    },
    faire: (/** @type {any} */ c) => COMMANDES_REGLAGES["ajouter-absence"](c, ""),
    lire: (/** @type {any} */ p, /** @type {any} */ e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).absences.length,
    attendu: 1,
    libelle: "absence de Alice Martin",
    message,
  })),
  {
    nom: "a team day on a Saturday",
    avant: (c) => {
      cliquer(c, '[data-action="basculer-feries"]');
      c.page.document.getElementById("ferie-date").value = "21/03/2026";
      c.page.document.getElementById("ferie-nom").value = "Pont";
    },
    faire: (c) => cliquer(c, '[data-action="ajouter-jour"]'),
    lire: (p) => p.reglages.equipe.feries_ajoutes.map((/** @type {any} */ a) => a.date),
    attendu: ["2026-05-15", "2026-03-21"],
    libelle: "ajouter un jour non travaillé",
    message: "sam. 21 mars 2026 : « Pont » ajouté, mais ce jour n'est de toute façon pas travaillé. Vérifiez la date (Ctrl+Z pour annuler).",
  },
  {
    nom: "a person's day more than a year away",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id };
      cliquer(c, '[data-action="basculer-feries"]');
      c.page.document.getElementById("ferie-date").value = "06/04/2027";
      c.page.document.getElementById("ferie-nom").value = "Récupération";
    },
    faire: (c) => COMMANDES_REGLAGES["ajouter-jour-personne"](c, ""),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).feries_ajoutes.map((/** @type {any} */ a) => a.date),
    attendu: ["2026-06-01", "2027-04-06"],
    libelle: "jour non travaillé de Bruno Petit",
    message: "mar. 6 avr. 2027 : « Récupération » ajouté, à plus d'un an d'aujourd'hui. Vérifiez la date (Ctrl+Z pour annuler).",
  },
  {
    nom: "a former member",
    avant: (c, e) => (c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id }),
    faire: (c) => COMMANDES_REGLAGES["personne-active"](c, "ancien"),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).archivee,
    attendu: true,
    libelle: "Alice Martin : ancien membre",
    message:
      "Alice Martin n'apparaît plus dans le planning ni dans les menus. Attention : 2 tâches non terminées lui sont encore affectées : réaffectez-les.",
  },
  {
    nom: "a person without tasks deleted",
    avant: (c, e) => (c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id }),
    faire: (c) => COMMANDES_REGLAGES["supprimer-personne"](c, ""),
    lire: (p) => p.personnes.map((/** @type {any} */ x) => x.nom),
    attendu: ["Alice Martin"],
    libelle: "supprimer Bruno Petit",
    message: "Bruno Petit supprimée de l'équipe (Ctrl+Z pour annuler).",
  },
  {
    nom: "a person's colour",
    avant: (c, e) => (c.etat.ecran = { type: "carte-personne", id: e.personnes.bruno.id }),
    faire: (c) => COMMANDES_REGLAGES["couleur-personne"](c, "#0f766e"),
    lire: (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).couleur,
    attendu: "#0f766e",
    libelle: "changer la couleur",
  },
  {
    nom: "a project made inactive",
    avant: (c, e) => cliquer(c, `[data-action="ouvrir-projet"][data-valeur="${e.projets.banc.id}"]`),
    faire: (c) => COMMANDES_REGLAGES["projet-actif"](c, "inactif"),
    lire: (p, e) => p.projets.find((/** @type {any} */ x) => x.id === e.projets.banc.id).archive,
    attendu: true,
    libelle: "rendre un projet inactif",
    message: "« Banc de test » est inactif : il n'apparaît plus dans les filtres ni dans le menu des tâches. Ses tâches restent visibles.",
  },
  {
    nom: "a project without tasks deleted, and taken out of the filter",
    avant: (c, e) => {
      c.etat.ecran = { type: "carte-projet", id: e.projets.vide.id };
      c.etat.projets = new Set([e.projets.vide.id]);
    },
    faire: (c) => COMMANDES_REGLAGES["supprimer-projet"](c, ""),
    lire: (p) => p.projets.map((/** @type {any} */ x) => x.code),
    attendu: ["BANC"],
    libelle: "supprimer le projet « Vide »",
    message: "Projet « Vide » supprimé (Ctrl+Z pour annuler).",
  },
  {
    nom: "a project's colour",
    avant: (c, e) => (c.etat.ecran = { type: "carte-projet", id: e.projets.banc.id }),
    faire: (c) => COMMANDES_REGLAGES["couleur-projet"](c, "#b45309"),
    lire: (p, e) => p.projets.find((/** @type {any} */ x) => x.id === e.projets.banc.id).couleur,
    attendu: "#b45309",
    libelle: "changer la couleur du projet",
  },
];

describe("settings commands", () => {
  for (const cas of CAS) {
    test(cas.nom, async () => {
      const { c, ...e } = await reglages();
      cas.avant?.(c, e);
      const avant = ecrirePlanning(c.planning);
      const actions = c.historique.passe.length;
      cas.faire(c, e);
      assert.deepEqual(cas.lire(c.planning, e), cas.attendu);
      assert.equal(c.historique.passe.length, actions + 1, "one undoable action");
      assert.equal(c.historique.dernierLibelle, cas.libelle);
      if (cas.message !== undefined) assert.equal(texteMessage(c), cas.message);
      c.historique.annuler();
      assert.equal(ecrirePlanning(c.planning), avant, "undo restores the planning exactly");
    });
  }

  test("the cards and edits the creations open", async () => {
    const { c } = await reglages();
    cliquer(c, '[data-action="nouvelle-personne"]');
    assert.deepEqual(c.etat.ecran, { type: "carte-personne", id: c.planning.personnes.at(-1).id });
    assert.equal(c.etat.edition, "personne.nom");
    cliquer(c, '[data-action="fermer-apropos"]');
    assert.deepEqual([c.etat.ecran, c.etat.edition], [ONGLETS, null]);
    c.etat.ecran = REGLAGES;
    COMMANDES_REGLAGES["nouveau-projet"](c, "");
    assert.deepEqual([c.etat.ecran, c.etat.edition], [{ type: "carte-projet", id: c.planning.projets.at(-1).id }, "projet.nom"]);
    COMMANDES_REGLAGES["fermer-projet"](c, "");
    rendre(c);
    cliquer(c, '[data-action="nouveau-champ"]');
    const champ = c.planning.champs_projet.at(-1);
    assert.equal(c.etat.edition, `champ.nom.${champ.id}`);
    assert.equal(c.page.document.activeElement?.getAttribute("data-saisie"), `champ.nom.${champ.id}`);
  });

  test("display toggles change no planning", async () => {
    const { c } = await reglages();
    for (const [action, champ] of [["voir-anciens", "voirAnciens"], ["voir-inactifs", "voirInactifs"], ["basculer-feries", "feriesOuverts"]]) {
      COMMANDES_REGLAGES[action](c, "");
      assert.equal(/** @type {any} */ (c.etat)[champ], true, action);
      COMMANDES_REGLAGES[action](c, "");
      assert.equal(/** @type {any} */ (c.etat)[champ], false, action);
    }
    assert.equal(c.historique.peutAnnuler, false);
  });

  test("the language, a setting of the computer", async () => {
    const { c } = await reglages();
    choisir(c, "langue", "en");
    assert.equal(langue(), "en");
    assert.equal(c.page.panneau.querySelector("h2")?.textContent, "Settings and About");
    assert.equal(c.historique.peutAnnuler, false);
  });
});

/**
 * @typedef {object} Refus
 * @property {string} nom
 * @property {Parameters<typeof planningEssai>[0]} [planning]
 * @property {(c: any) => void} [avant] fills the planning past what a description gives
 * @property {(c: any, e: any) => void} faire
 * @property {string} message
 */

/** @type {Refus[]} */
const REFUS = [
  {
    nom: "the team's only working day",
    planning: { equipe: { jours_travailles: [2] } },
    faire: (c) => cliquer(c, '[data-action="equipe-jour"][data-valeur="2"]'),
    message: "Au moins un jour travaillé.",
  },
  {
    nom: "a person's only working day",
    planning: { personnes: { alice: { jours_travailles: [1] } } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      COMMANDES_REGLAGES["personne-jour"](c, "1");
    },
    message: "Au moins un jour travaillé.",
  },
  {
    nom: "a day without date",
    faire: (c) => {
      cliquer(c, '[data-action="basculer-feries"]');
      c.page.document.getElementById("ferie-date").value = "31/02/2026";
      cliquer(c, '[data-action="ajouter-jour"]');
    },
    message: "Date attendue.",
  },
  {
    nom: "a team day added twice",
    planning: { equipe: { feries_ajoutes: [{ date: "2026-03-11", nom: "Pont" }] } },
    faire: (c) => {
      cliquer(c, '[data-action="basculer-feries"]');
      cliquer(c, '[data-action="ajouter-jour"]');
    },
    message: "Ce jour est déjà ajouté.",
  },
  {
    nom: "a person's day that the whole team already has",
    planning: { equipe: { feries_ajoutes: [{ date: "2026-03-11", nom: "Pont" }] }, personnes: { alice: {} } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      cliquer(c, '[data-action="basculer-feries"]');
      COMMANDES_REGLAGES["ajouter-jour-personne"](c, "");
    },
    message: "Ce jour est déjà non travaillé pour toute l'équipe.",
  },
  {
    nom: "a holiday a person cannot change when the team works it",
    planning: { equipe: { feries_retires: ["2026-04-06"] }, personnes: { alice: {} } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      COMMANDES_REGLAGES["ferie-chome-personne"](c, "2026-04-06");
    },
    message: "",
  },
  {
    nom: "a person who has only completed tasks",
    planning: { personnes: { alice: { nom: "Alice" } }, taches: { a: { qui: "alice", statut: "fait" } } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      COMMANDES_REGLAGES["supprimer-personne"](c, "");
    },
    message: "Alice a des tâches : passez-la en « ancien membre ».",
  },
  {
    nom: "a project with tasks",
    planning: { projets: { banc: { nom: "Banc" } }, taches: { a: {} } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-projet", id: e.projets.banc.id };
      COMMANDES_REGLAGES["supprimer-projet"](c, "");
    },
    message: "« Banc » a des tâches : il ne peut pas être supprimé. Rendez-le inactif.",
  },
  {
    nom: "a 31st project field",
    avant: (c) => {
      const champs = Array.from({ length: 28 }, (_, i) => nouveauChampProjet({ nom: `Champ ${i}` }));
      adopter(c, { ...c.planning, champs_projet: [...c.planning.champs_projet, ...champs] });
      rendre(c);
    },
    faire: (c) => cliquer(c, '[data-action="nouveau-champ"]'),
    message: "30 champs au plus.",
  },
  {
    nom: "the first day of the week while a task is placed in the week",
    planning: { taches: { a: { semaine: "2026-03-09" } } },
    faire: (c) => choisir(c, "semaine.premier", "7"),
    message: "Impossible pour l'instant : des tâches sont placées « dans la semaine ». Placez-les sur un jour précis, puis recommencez.",
  },
  {
    nom: "an absence without start",
    planning: { personnes: { alice: {} } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      COMMANDES_REGLAGES["ajouter-absence"](c, "");
    },
    message: "Date de début de l'absence attendue.",
  },
  {
    nom: "an absence that ends before it starts",
    planning: { personnes: { alice: {} } },
    faire: (c, e) => {
      c.etat.ecran = { type: "carte-personne", id: e.personnes.alice.id };
      for (const [id, valeur] of [["absence-debut", "2026-03-12"], ["absence-fin", "2026-03-10"]]) {
        c.page.panneau.append(Object.assign(c.page.document.createElement("input"), { id, value: valeur }));
      }
      COMMANDES_REGLAGES["ajouter-absence"](c, "");
    },
    message: "La fin de l'absence est avant son début.",
  },
  {
    nom: "any change during a meeting review",
    faire: (c) => {
      c.revue = { reunion: nouvelleReunion(c.planning, { nom: "Point", date: "2026-03-02", heure: "09:30" }), planning: c.planning };
      cliquer(c, '[data-action="equipe-jour"][data-valeur="1"]');
    },
    message: "Réunion passée : lecture seule. « Revenir au planning » pour modifier.",
  },
];

describe("refused settings commands change nothing", () => {
  for (const refus of REFUS) {
    test(refus.nom, async () => {
      const { c, ...e } = await reglages(refus.planning ?? {});
      refus.avant?.(c);
      const avant = ecrirePlanning(c.planning);
      refus.faire(c, e);
      assert.equal(ecrirePlanning(c.planning), avant);
      assert.equal(c.historique.peutAnnuler, false);
      assert.equal(texteMessage(c), refus.message);
    });
  }

  test("the refused first day of the week: the menu shows the day in force", async () => {
    const { c } = await reglages({ taches: { a: { semaine: "2026-03-09" } } });
    choisir(c, "semaine.premier", "7");
    assert.equal(c.page.panneau.querySelector('[data-choix="semaine.premier"]').value, "1");
  });
});

/**
 * Edits a key as the user does: a click on the value (or, for a card not drawn
 * by the settings screen, the card's input put in the panel), the text typed,
 * then Enter.
 * @param {any} c
 * @param {string} cle
 * @param {string} texte
 * @param {boolean} [dessine] the settings screen draws the value
 */
function saisir(c, cle, texte, dessine = true) {
  if (dessine) cliquer(c, `[data-editer="${cle}"]`);
  else {
    commencerEdition(c, cle);
    const saisie = c.page.document.createElement("input");
    saisie.setAttribute("data-saisie", cle);
    c.page.panneau.append(saisie);
  }
  const saisie = [...c.page.panneau.querySelectorAll("[data-saisie]")].find((s) => s.getAttribute("data-saisie") === cle);
  assert.ok(saisie, `input of ${cle}`);
  saisie.value = texte;
  saisie.dispatchEvent(new c.page.document.defaultView.KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
}

/** @type {Array<[string, string, string, boolean, (p: any, e: any) => unknown, unknown, string]>} key, typed, why, drawn, read, expected, label */
const EDITIONS = [
  ["planning.nom", "  Atelier   Nord ", "the planning's name", true, (p) => p.nom, "Atelier Nord", "modifier les réglages"],
  ["equipe.heures", "7,75", "the team's hours", true, (p) => p.reglages.equipe.heures_par_jour, 7.75, "modifier les réglages"],
  ["alertes.seuil", "", "an empty threshold counts as 0", true, (p) => p.reglages.alertes.seuil_echeance_jours, 0, "modifier les réglages"],
  ["alertes.bloquee", "12", "the blocked delay", true, (p) => p.reglages.alertes.bloquee_jours, 12, "modifier les réglages"],
  ["projet.nom", "Moteur", "the code follows the name", false, (p, e) => p.projets.find((/** @type {any} */ j) => j.id === e.projets.banc.id).code, "MOTE", "modifier le nom du projet"],
  ["projet.code", "of-118", "the code typed", false, (p, e) => p.projets.find((/** @type {any} */ j) => j.id === e.projets.banc.id).code, "OF118", "modifier le code du projet"],
  ["personne.nom", "Alice Dupont", "the initials follow the name", false, (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.alice.id).initiales, "AD", "modifier Alice Martin"],
  ["duree", "1,5 h", "a duration typed with its unit", true, (p) => p.taches[0].duree_h, 1.5, "modifier la durée"],
  ["duree", " ", "an empty duration is unknown", true, (p) => p.taches[0].duree_h, null, "modifier la durée"],
  ["echeance", "2026-02-03", "a deadline typed year first", true, (p) => p.taches[0].echeance, "2026-02-03", "modifier l'échéance"],
  ["echeance", "04/01/2027", "a deadline typed day first", true, (p) => p.taches[0].echeance, "2027-01-04", "modifier l'échéance"],
  ["titre", " Monter  le banc ", "the task's title", true, (p) => p.taches[0].titre, "Monter le banc", "modifier le titre"],
  ["personne.heures", "", "empty hours follow the team", false, (p, e) => p.personnes.find((/** @type {any} */ x) => x.id === e.personnes.bruno.id).heures_par_jour, null, "modifier Bruno Petit"],
];

describe("in-place editing", () => {
  for (const [cle, texte, pourquoi, dessine, lire, attendu, libelle] of EDITIONS) {
    test(`${cle}: ${pourquoi}`, async () => {
      const { c, ...e } = await reglages({
        personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit", heures_par_jour: 6 } },
        projets: { banc: { nom: "Banc de test", code: "BANC" } },
        taches: { a: { duree_h: 4 } },
      });
      if (!cle.includes(".")) {
        c.etat.ecran = { type: "fiche", id: e.taches.a.id, decoupe: false };
        rendre(c);
      }
      if (cle.startsWith("projet.")) c.etat.ecran = { type: "carte-projet", id: e.projets.banc.id };
      if (cle.startsWith("personne.")) c.etat.ecran = { type: "carte-personne", id: (cle === "personne.heures" ? e.personnes.bruno : e.personnes.alice).id };
      saisir(c, cle, texte, dessine);
      assert.deepEqual(lire(c.planning, e), attendu);
      assert.equal(c.historique.dernierLibelle, libelle);
      assert.equal(c.etat.edition, null);
      assert.equal(c.page.panneau.querySelector("[data-saisie]"), null);
      if (dessine) assert.equal(c.page.document.activeElement?.getAttribute("data-editer"), cle, "the focus back on the value edited");
    });
  }

  test("a click turns the value into its input, focused and selected; Escape gives up", async () => {
    const { c } = await reglages();
    cliquer(c, '[data-editer="planning.nom"]');
    const saisie = c.page.panneau.querySelector('[data-saisie="planning.nom"]');
    assert.equal(c.page.document.activeElement, saisie);
    assert.equal(saisie.selectionEnd - saisie.selectionStart, "Essai".length);
    saisie.value = "Autre";
    saisie.dispatchEvent(new c.page.document.defaultView.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    assert.equal(c.planning.nom, "Essai");
    assert.equal(c.etat.edition, null);
    assert.equal(c.page.panneau.querySelector('[data-editer="planning.nom"]')?.textContent, "Essai");
    assert.equal(c.page.document.activeElement, c.page.panneau.querySelector('[data-editer="planning.nom"]'), "the focus back on the value");
  });

  test("leaving the input validates it", async () => {
    const { c } = await reglages();
    cliquer(c, '[data-editer="alertes.bloquee"]');
    const saisie = c.page.panneau.querySelector('[data-saisie="alertes.bloquee"]');
    saisie.value = "9";
    saisie.dispatchEvent(new c.page.document.defaultView.FocusEvent("focusout", { bubbles: true }));
    assert.equal(c.planning.reglages.alertes.bloquee_jours, 9);
  });

  test("a deadline picked in its calendar applies at once; going to the calendar does not end the edit", async () => {
    const { c, taches } = await reglages();
    c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
    rendre(c);
    cliquer(c, '[data-editer="echeance"]');
    const fenetre = c.page.document.defaultView;
    const saisie = c.page.panneau.querySelector('[data-saisie="echeance"]');
    const bouton = saisie.closest(".saisie-date").querySelector(".saisie-date-bouton");
    saisie.dispatchEvent(new fenetre.FocusEvent("focusout", { bubbles: true, relatedTarget: bouton }));
    assert.equal(c.etat.edition, "echeance");
    bouton.dispatchEvent(new fenetre.MouseEvent("click", { bubbles: true }));
    const jour = c.page.panneau.querySelector('.calendrier td[data-date="2026-03-27"]');
    assert.ok(jour, "the calendar opens on today's month");
    jour.dispatchEvent(new fenetre.MouseEvent("click", { bubbles: true }));
    assert.equal(c.planning.taches[0].echeance, "2026-03-27");
    assert.equal(c.historique.dernierLibelle, "modifier l'échéance");
    assert.equal(c.etat.edition, null);
  });

  test("an invalid entry keeps the input open with its message and changes nothing", async () => {
    for (const [cle, texte, message] of [
      ["equipe.heures", "7,755", "Heures par jour de 0,25 à 24, au centième (ex. 7, 7,75 ou 8,25)."],
      ["equipe.heures", "", "Heures par jour de 0,25 à 24, au centième (ex. 7, 7,75 ou 8,25)."],
      ["planning.nom", "   ", "Le nom du planning ne peut pas être vide."],
      ["alertes.seuil", "61", "Nombre de jours ouvrés de 0 à 60."],
      ["alertes.bloquee", "", "Nombre de jours de 1 à 365."],
      ["duree", "1,25", "Durée en heures, par pas de 0,5 (ex. 2 ou 1,5) ; laisser vide si elle n'est pas connue."],
      ["titre", "  ", "Le titre ne peut pas être vide."],
      ["echeance", "2027/01/04", "Date attendue (calendrier, ou JJ/MM/AAAA)."],
    ]) {
      const { c, taches } = await reglages();
      if (!cle.includes(".")) {
        c.etat.ecran = { type: "fiche", id: taches.a.id, decoupe: false };
        rendre(c);
      }
      const avant = ecrirePlanning(c.planning);
      saisir(c, cle, texte);
      assert.equal(texteMessage(c), message, cle);
      assert.equal(c.etat.edition, cle);
      assert.equal(c.page.document.activeElement?.getAttribute("data-saisie"), cle);
      assert.equal(ecrirePlanning(c.planning), avant);
      page.renouveler();
    }
  });

  test("refusals of the cards' values: a code taken, initials too long, an empty field name", async () => {
    const { c, planning, projets, personnes } = await reglages({
      personnes: { alice: { nom: "Alice Martin" } },
      projets: { banc: { code: "BANC" }, of: { code: "OF118" } },
    });
    const avant = ecrirePlanning(planning);
    c.etat.ecran = { type: "carte-projet", id: projets.banc.id };
    saisir(c, "projet.code", "of 118", false);
    assert.equal(texteMessage(c), "Le code OF118 est déjà pris par un autre projet.");
    c.etat.ecran = REGLAGES;
    c.etat.ecran = { type: "carte-personne", id: personnes.alice.id };
    saisir(c, "personne.initiales", "ABCD", false);
    assert.equal(texteMessage(c), "Initiales : 1 à 3 caractères.");
    c.etat.ecran = REGLAGES;
    rendre(c);
    saisir(c, `champ.nom.${planning.champs_projet[0].id}`, " ");
    assert.equal(texteMessage(c), "Le nom du champ ne peut pas être vide (décochez « affiché » pour le masquer).");
    assert.equal(ecrirePlanning(c.planning), avant);
  });

  test("names chosen by hand do not follow: a code set to B1, initials set to ALI", async () => {
    const { c, projets, personnes } = await reglages({
      personnes: { alice: { nom: "Alice Martin", initiales: "ALI" } },
      projets: { banc: { nom: "Banc de test", code: "B1" } },
    });
    c.etat.ecran = { type: "carte-projet", id: projets.banc.id };
    saisir(c, "projet.nom", "Moteur", false);
    assert.equal(c.planning.projets[0].code, "B1");
    c.etat.ecran = REGLAGES;
    c.etat.ecran = { type: "carte-personne", id: personnes.alice.id };
    saisir(c, "personne.nom", "Alice Dupont", false);
    assert.equal(c.planning.personnes[0].initiales, "ALI");
  });

  test("an unchanged value closes the input without any change", async () => {
    const { c } = await reglages();
    saisir(c, "equipe.heures", "7 h");
    assert.equal(c.etat.edition, null);
    assert.equal(c.historique.peutAnnuler, false);
    assert.equal(c.page.panneau.querySelector("[data-saisie]"), null);
  });

  test("a valid entry the history refuses closes the input with the refusal", async () => {
    const { c } = await reglages();
    saisir(c, "planning.nom", "x".repeat(101));
    assert.match(texteMessage(c), /^Modification refusée : /);
    assert.equal(c.planning.nom, "Essai");
    assert.equal(c.etat.edition, null);
    assert.equal(c.page.panneau.querySelector("[data-saisie]"), null);
  });

  test("a key that is not valid now is not edited", async () => {
    const { c, planning } = await reglages();
    c.etat.ecran = ONGLETS;
    commencerEdition(c, "planning.nom");
    assert.equal(c.etat.edition, null);
    c.etat.ecran = REGLAGES;
    commencerEdition(c, "champ.nom.c-inconnu0000000000");
    commencerEdition(c, "projet.nom");
    commencerEdition(c, "inconnue");
    assert.equal(c.etat.edition, null);
    // An edit whose target went away ends without change.
    commencerEdition(c, `champ.nom.${planning.champs_projet[0].id}`);
    c.etat.ecran = ONGLETS;
    assert.equal(validerEdition(c), true);
    assert.equal(c.etat.edition, null);
    assert.equal(c.historique.peutAnnuler, false);
  });
});
