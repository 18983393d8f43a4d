import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { ONGLETS, REGLAGES, rendrePanneau, fichePersonne, ficheProjet } from "../../interface/rendu/panneau.js";
import { PALETTE_PERSONNES, PALETTE_PROJETS, nouveauChampProjet } from "../../interface/noyau/modele.js";
import { planningEssai } from "../commun/planning.js";
import { HOSTILES, attributs, contexte, installerDom, textes, un } from "./panneau.fixture.js";

installerDom();

/** A person with her own days and absences entered out of order, a project with fields. */
function essai() {
  const essai = planningEssai({
    personnes: {
      alice: {
        nom: "Alice Martin",
        couleur: PALETTE_PERSONNES[2],
        absences: [
          { debut: "2026-04-02", fin: "2026-04-04", demi_journee: null, motif: "Congés" },
          { debut: "2026-03-02", fin: "2026-03-02", demi_journee: null, motif: null },
          { debut: "2026-03-20", fin: "2026-03-20", demi_journee: "matin", motif: null },
        ],
      },
      bruno: { nom: "Bruno Petit", heures_par_jour: 6.5, jours_travailles: [1, 2, 4], feries: "BE" },
      carla: { nom: "Carla Roux", archivee: true, couleur: "#123456" },
    },
    projets: { banc: { nom: "Banc de test", code: "BANC", couleur: PALETTE_PROJETS[1], description: "Bancs d'essai" }, vide: { nom: "Vide", code: "VIDE" } },
    taches: {
      a: { qui: "alice", jour: "2026-03-12" },
      b: { qui: "alice", jour: "2026-03-13", statut: "fait" },
      c: { qui: "alice" },
      d: { qui: "bruno" },
    },
  });
  const visible = nouveauChampProjet({ nom: "Responsable" });
  const masque = { ...nouveauChampProjet({ nom: "OF" }), visible: false };
  essai.planning.champs_projet = [visible, masque];
  essai.projets.banc.champs = { [visible.id]: "Chloé" };
  return { ...essai, visible, masque };
}

/**
 * @param {any} planning
 * @param {Partial<import("../../interface/rendu/contexte.js").ChampsPanneau>} [panneau]
 */
const ctxCartes = (planning, panneau = {}) =>
  contexte(planning, {}, { ecran: REGLAGES, palettePersonnes: PALETTE_PERSONNES, paletteProjets: PALETTE_PROJETS, ...panneau });

describe("screen choice of the cards", () => {
  test("a project's card, a person's, the settings; a card whose record is missing falls back on the settings", () => {
    const { planning, personnes, projets } = essai();
    const titre = (/** @type {any} */ ecran) => {
      const p = rendrePanneau(ctxCartes(planning, { ecran }));
      return p.length === 1 ? p[0].querySelector("h2")?.textContent : p.map((e) => e.className).join(" ");
    };
    assert.equal(titre({ type: "carte-projet", id: projets.banc.id }), "Banc de test");
    assert.equal(titre({ type: "carte-personne", id: personnes.carla.id }), "Carla Roux");
    assert.equal(titre({ type: "carte-personne", id: "p-inconnue0000000" }), "Réglages et À propos");
    assert.equal(titre({ type: "carte-projet", id: "j-inconnu00000000" }), "Réglages et À propos");
    assert.equal(titre(ONGLETS), "onglets panneau-contenu cible");
  });
});

describe("person card", () => {
  test("in French: header, values in place, palette, working time as the team, absences by date, state, tasks", () => {
    const { planning, personnes } = essai();
    const e = fichePersonne(ctxCartes(planning), personnes.alice);
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(PALETTE_PERSONNES[2].slice(i, i + 2), 16));
    assert.equal(un(e, ".fiche-papier").style.background, `rgb(${r}, ${g}, ${b})`);
    const retour = un(e, '[data-action="fermer-personne"]');
    assert.deepEqual([retour.textContent, retour.title, retour.getAttribute("aria-label")], ["‹", "Retour aux réglages (Échap)", "Retour aux réglages"]);
    const fermer = un(e, '[data-action="fermer-apropos"]');
    assert.deepEqual([fermer.title, fermer.getAttribute("aria-label")], ["Fermer", "Fermer les réglages"]);
    assert.equal(un(e, ".fiche-entete .avatar").textContent, personnes.alice.initiales);
    assert.equal(un(e, 'h2 [data-editer="personne.nom"]').textContent, "Alice Martin");
    assert.equal(un(e, '[data-editer="personne.initiales"]').textContent, personnes.alice.initiales);

    const disques = [...e.querySelectorAll('.palette[aria-label="Couleur de la personne"] [data-action="couleur-personne"]')];
    assert.deepEqual(disques.map((d) => d.getAttribute("data-valeur")), [...PALETTE_PERSONNES]);
    assert.deepEqual(attributs(e, ".palette .actif", "data-valeur"), [PALETTE_PERSONNES[2]]);
    assert.equal(un(e, ".palette .actif").getAttribute("aria-pressed"), "true");
    assert.equal(disques[0].getAttribute("aria-label"), `Couleur ${PALETTE_PERSONNES[0]}`);

    assert.deepEqual(textes(e, "h3.section"), ["Temps de travail", "Absences", "État"]);
    const heures = un(e, '[data-editer="personne.heures"]');
    assert.deepEqual([heures.textContent, heures.className], ["comme l'équipe (7 h)", "valeur-modifiable vide"]);
    const jours = un(e, ".jours");
    assert.ok(jours.classList.contains("herite"));
    assert.deepEqual(attributs(jours, ".actif", "data-valeur"), ["1", "2", "3", "4", "5"]);
    assert.equal(e.querySelector('[data-action="personne-jours-equipe"]'), null);
    const calendrier = /** @type {HTMLSelectElement} */ (un(e, 'select[data-choix="personne.feries"]'));
    assert.equal(calendrier.getAttribute("aria-label"), "Jours fériés de la personne");
    assert.deepEqual([calendrier.options[0].value, calendrier.options[0].textContent, calendrier.value], ["", "comme l'équipe (France)", ""]);
    assert.equal(un(e, ".jours-feries .details-bascule").textContent?.startsWith("▸ Ses jours fériés à venir"), true);

    assert.deepEqual(textes(e, ".ligne-absence .ligne-absence-texte"), ["lun. 2 mars", "ven. 20 mars (matin)", "du jeu. 2 avr. au sam. 4 avr."]);
    assert.deepEqual(textes(e, ".ligne-absence .ligne-absence-statut"), ["", "", "Congés"]);
    assert.deepEqual(attributs(e, '[data-action="supprimer-absence"]', "data-valeur"), ["1", "2", "0"]);
    assert.deepEqual(attributs(e, ".ligne-absence", "class"), ["ligne-absence passee", "ligne-absence", "ligne-absence"]);
    const retirer = e.querySelectorAll('[data-action="supprimer-absence"]')[1];
    assert.deepEqual([retirer.getAttribute("title"), retirer.getAttribute("aria-label")], ["Retirer cette absence", "Retirer l'absence ven. 20 mars (matin)"]);

    const form = un(e, ".form-absence");
    assert.deepEqual(attributs(form, "input", "id"), ["absence-debut", "absence-fin", "absence-motif"]);
    // Both dates on today, written day first whatever the system's locale, each with its calendar.
    assert.deepEqual(attributs(form, '.saisie-date input[type="text"]', "value"), ["11/03/2026", "11/03/2026"]);
    assert.equal(form.querySelectorAll(".saisie-date .saisie-date-bouton").length, 2);
    assert.deepEqual(attributs(form, "#absence-type option", "value"), ["", "matin", "apres_midi"]);
    assert.deepEqual(textes(form, "#absence-type option"), ["journées entières", "matin (un seul jour)", "après-midi (un seul jour)"]);
    const motif = /** @type {HTMLInputElement} */ (un(form, "#absence-motif"));
    assert.deepEqual([motif.maxLength, motif.placeholder, motif.getAttribute("aria-label")], [60, "motif (facultatif, jamais exporté)", "Motif de l'absence"]);
    assert.equal(un(form, '[data-action="ajouter-absence"]').textContent, "Ajouter l'absence");

    const membre = [...e.querySelectorAll('[data-action="personne-active"]')];
    assert.deepEqual(membre.map((b) => [b.textContent, b.getAttribute("data-valeur"), b.getAttribute("aria-pressed")]), [
      ["Actif", "actif", "true"],
      ["Ancien membre", "ancien", "false"],
    ]);
    assert.ok(textes(e, ".aide").includes(
      "3 tâches affectées, dont 2 non terminées. Une personne qui a des tâches ne peut pas être supprimée : passez-la en « ancien membre », elle disparaît du planning et l'historique est gardé.",
    ));
    const supprimer = /** @type {HTMLButtonElement} */ (un(e, '[data-action="supprimer-personne"]'));
    assert.deepEqual([supprimer.textContent, supprimer.disabled, supprimer.title], [
      "Supprimer la personne",
      true,
      "Impossible : la personne a des tâches (passez-la en ancien membre)",
    ]);
  });

  test("her own hours and days: the value, the ↺ button, the days not faded; her calendar selected", () => {
    const { planning, personnes } = essai();
    const e = fichePersonne(ctxCartes(planning), personnes.bruno);
    assert.equal(un(e, '[data-editer="personne.heures"]').textContent, "6,5 h");
    assert.ok(!un(e, ".jours").classList.contains("herite"));
    assert.deepEqual(attributs(e, ".jours .actif", "data-valeur"), ["1", "2", "4"]);
    const revenir = un(e, '[data-action="personne-jours-equipe"]');
    assert.deepEqual([revenir.textContent, revenir.title, revenir.getAttribute("aria-label")], ["↺", "Revenir aux jours de l'équipe", "Revenir aux jours de l'équipe"]);
    assert.equal(/** @type {HTMLSelectElement} */ (un(e, 'select[data-choix="personne.feries"]')).value, "BE");
    assert.ok(textes(e, ".aide").includes(
      "1 tâche affectée, dont 1 non terminée. Une personne qui a des tâches ne peut pas être supprimée : passez-la en « ancien membre », elle disparaît du planning et l'historique est gardé.",
    ));
  });

  test("without tasks nor absences, a former member with a colour off the palette", () => {
    const { planning, personnes } = essai();
    const e = fichePersonne(ctxCartes(planning), personnes.carla);
    assert.equal(e.querySelectorAll(".palette .actif").length, 0);
    assert.ok(textes(e, ".aide").includes("Aucune absence."));
    assert.ok(textes(e, ".aide").includes("Aucune tâche affectée : la personne peut être supprimée."));
    assert.deepEqual(attributs(e, '[data-action="personne-active"]', "aria-pressed"), ["false", "true"]);
    const supprimer = /** @type {HTMLButtonElement} */ (un(e, '[data-action="supprimer-personne"]'));
    assert.deepEqual([supprimer.disabled, supprimer.title], [false, "Supprimer cette personne (Ctrl+Z pour annuler)"]);
  });

  test("edited values become inputs with their limits", () => {
    const { planning, personnes } = essai();
    const cas = [
      ["personne.nom", 80, "Alice Martin", "Nom de la personne"],
      ["personne.initiales", 3, personnes.alice.initiales, "Initiales"],
      ["personne.heures", 200, "", "Heures par jour"],
    ];
    for (const [cle, max, valeur, etiquette] of cas) {
      const saisie = /** @type {HTMLInputElement} */ (un(fichePersonne(ctxCartes(planning, { edition: String(cle) }), personnes.alice), `[data-saisie="${cle}"]`));
      assert.deepEqual([saisie.maxLength, saisie.value, saisie.getAttribute("aria-label")], [max, valeur, etiquette], String(cle));
    }
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning, personnes } = essai();
    const e = fichePersonne(ctxCartes(planning), personnes.alice);
    assert.deepEqual(textes(e, "h3.section"), ["Working time", "Absences", "Status"]);
    assert.equal(un(e, '[data-editer="personne.heures"]').textContent, "same as the team (7 h)");
    assert.deepEqual(textes(e, ".ligne-absence-texte"), ["Mon 2 Mar", "Fri 20 Mar (morning)", "from Thu 2 Apr to Sat 4 Apr"]);
    assert.ok(textes(e, ".aide").includes(
      "3 tasks assigned, 2 not completed. A person with tasks cannot be deleted: make them a “former member”; they disappear from the schedule and the history is kept.",
    ));
    assert.deepEqual(textes(e, '[data-action="personne-active"]'), ["Active", "Former member"]);
    assert.equal(un(e, '[data-action="supprimer-personne"]').title, "Not possible: the person has tasks (make them a former member)");
  });
});

describe("project card", () => {
  test("in French: strip, header, code, palette, state, description, fields with the hidden one, tasks, CSV, delete", () => {
    const { planning, projets, visible, masque } = essai();
    const e = ficheProjet(ctxCartes(planning), projets.banc);
    assert.match(un(e, ".fiche-papier").style.background, /^linear-gradient\(to right, /);
    assert.equal(un(e, '[data-action="fermer-projet"]').title, "Retour aux réglages (Échap)");
    assert.equal(un(e, 'h2 [data-editer="projet.nom"]').textContent, "Banc de test");
    assert.equal(un(e, '[data-editer="projet.code"]').textContent, "BANC");
    assert.ok(textes(e, ".champ-suite").includes("affiché sur les post-it"));
    assert.deepEqual(attributs(e, '.palette[aria-label="Couleur du projet"] .actif', "data-valeur"), [PALETTE_PROJETS[1]]);
    assert.deepEqual(attributs(e, '[data-action="projet-actif"]', "aria-pressed"), ["true", "false"]);
    assert.deepEqual(textes(e, '[data-action="projet-actif"]'), ["Actif", "Inactif"]);
    assert.equal(un(e, '[data-editer="projet.description"]').textContent, "Bancs d'essai");
    assert.deepEqual(textes(e, ".champ-nom"), ["Code", "Couleur", "État", "Description", "Responsable", "OF (masqué)"]);
    assert.deepEqual(textes(e, `[data-editer="projet.champ.${visible.id}"], [data-editer="projet.champ.${masque.id}"]`), ["Chloé", "—"]);
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("4 tâches dans ce projet, dont 3 non terminées. Un projet qui a des tâches")));
    assert.deepEqual(textes(e, "h3.section"), ["Liste de tâches (CSV)", "Supprimer"]);
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("Le modèle est un fichier CSV vide")));
    assert.equal(un(e, '[data-action="modele-csv"]').title, "Enregistrer un modèle CSV vierge pour ce projet");
    const importer = un(e, '[data-action="importer-csv"]');
    assert.deepEqual([importer.textContent, importer.getAttribute("data-valeur")], ["Importer des tâches…", projets.banc.id]);
    const supprimer = /** @type {HTMLButtonElement} */ (un(e, '[data-action="supprimer-projet"]'));
    assert.deepEqual([supprimer.disabled, supprimer.title], [true, "Impossible : le projet a des tâches (rendez-le inactif)"]);
  });

  test("an empty, inactive project: no description, deletable", () => {
    const { planning, projets } = essai();
    planning.projets[1].archive = true;
    const e = ficheProjet(ctxCartes(planning), projets.vide);
    assert.deepEqual(attributs(e, '[data-action="projet-actif"]', "aria-pressed"), ["false", "true"]);
    const desc = un(e, '[data-editer="projet.description"]');
    assert.deepEqual([desc.textContent, desc.classList.contains("vide")], ["Ajouter une description…", true]);
    assert.ok(textes(e, ".aide").includes("Aucune tâche dans ce projet : il peut être supprimé."));
    const supprimer = /** @type {HTMLButtonElement} */ (un(e, '[data-action="supprimer-projet"]'));
    assert.deepEqual([supprimer.disabled, supprimer.title], [false, "Supprimer ce projet (Ctrl+Z pour annuler)"]);
  });

  test("edited values become inputs with their limits, the description a text area", () => {
    const { planning, projets, masque } = essai();
    const cas = [
      ["projet.nom", "INPUT", 80],
      ["projet.code", "INPUT", 6],
      ["projet.description", "TEXTAREA", 500],
      [`projet.champ.${masque.id}`, "INPUT", 200],
    ];
    for (const [cle, balise, max] of cas) {
      const saisie = /** @type {HTMLInputElement} */ (un(ficheProjet(ctxCartes(planning, { edition: String(cle) }), projets.banc), `[data-saisie="${cle}"]`));
      assert.deepEqual([saisie.tagName, saisie.maxLength], [balise, max], String(cle));
    }
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning, projets } = essai();
    const e = ficheProjet(ctxCartes(planning), projets.banc);
    assert.deepEqual(textes(e, ".champ-nom"), ["Code", "Colour", "Status", "Description", "Responsable", "OF (hidden)"]);
    assert.deepEqual(textes(e, "h3.section"), ["Task list (CSV)", "Delete"]);
    assert.ok(textes(e, ".aide").some((a) => a.startsWith("4 tasks in this project, 3 not completed.")));
    assert.deepEqual(textes(e, ".boutons-fichier button"), ["CSV template…", "Import tasks…"]);
  });
});

test("the cards show the planning's texts as text", () => {
  const { planning, personnes, projets } = planningEssai({
    personnes: { x: { nom: HOSTILES[0], absences: [{ debut: "2026-03-12", fin: "2026-03-12", demi_journee: null, motif: HOSTILES[1] }] } },
    projets: { y: { nom: HOSTILES[2], description: HOSTILES[1] } },
  });
  for (const e of [fichePersonne(ctxCartes(planning), personnes.x), ficheProjet(ctxCartes(planning), projets.y)]) {
    assert.equal(e.querySelectorAll("img, script, b").length, 0);
  }
  assert.ok((fichePersonne(ctxCartes(planning), personnes.x).textContent ?? "").includes(HOSTILES[1]));
  assert.ok((ficheProjet(ctxCartes(planning), projets.y).textContent ?? "").includes(HOSTILES[2]));
});
