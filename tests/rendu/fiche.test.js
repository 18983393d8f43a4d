import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { fiche } from "../../interface/rendu/fiche.js";
import { apercuParts, formulaireDecoupe } from "../../interface/rendu/decoupe.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { decouperTache } from "../../interface/noyau/operations.js";
import { heuresTexte } from "../../interface/rendu/textes.js";
import { planningEssai } from "../commun/planning.js";
import { HOSTILES, attributs, contexte, installerDom, sansBalisage, textes, un } from "./panneau.fixture.js";

installerDom();

// The names an editing control carries, and the actions that change the planning.
const EDITION = "[data-editer], [data-saisie], [data-choix], input, select, textarea";
const ACTIONS_LECTURE = new Set(["fermer-fiche", "chercher-etiquette", "aller-resultat", "basculer-details-projet"]);

/**
 * A planning around one full task "Essai moteur" of project "Banc d'essai":
 * a person, a day, a duration, a deadline, labels, a dependency and a task
 * it blocks; plus an inactive project, a former member and other tasks.
 */
function complet() {
  const essai = planningEssai({
    personnes: { alice: { nom: "Alice Martin", couleur: "#336699" }, bob: { nom: "Bob Durand" }, zoe: { nom: "Zoé Ancienne", archivee: true } },
    projets: {
      banc: { nom: "Banc d'essai", code: "BAN", couleur: "#fbe38e", description: "Le banc du hall B" },
      moteur: { nom: "Moteur", code: "MOT", couleur: "#bfe0f5" },
      vieux: { nom: "Vieux projet", code: "VX", archive: true },
    },
    taches: {
      essai: {
        titre: "Essai moteur",
        qui: "alice",
        jour: "2026-03-12",
        duree_h: 1.5,
        echeance: "2026-03-20",
        etiquettes: ["achat", "client"],
        deps: ["cablage"],
        priorite: "haute",
        statut: "en_cours",
        description: "Ligne 1\nLigne 2",
      },
      cablage: { titre: "Câblage", semaine: "2026-03-09", statut: "fait", etiquettes: ["achat", "urgent"] },
      rapport: { titre: "Rapport", deps: ["essai"], etiquettes: ["urgent", "client"], projet: "moteur" },
      devis: { titre: "Devis", projet: "moteur" },
    },
  });
  const [responsable] = essai.planning.champs_projet;
  essai.projets.banc.champs = { [responsable.id]: "Jeanne" };
  return essai;
}

/**
 * The sheet of a task.
 * @param {any} planning
 * @param {any} tache
 * @param {Partial<import("../../interface/rendu/contexte.js").ChampsPanneau> & { decoupe?: boolean }} [panneau] with the split form open or not
 * @param {Partial<import("../../interface/rendu/contexte.js").Affichage>} [affichage]
 */
function dessiner(planning, tache, { decoupe = false, ...panneau } = {}, affichage = {}) {
  return fiche(contexte(planning, { selection: tache.id, ...affichage }, panneau), tache, decoupe);
}

/**
 * @param {HTMLElement} f a sheet
 * @param {string} nom a field's name
 * @returns {HTMLElement} the value area of that field
 */
function champ(f, nom) {
  const ligne = [...f.querySelectorAll(".champ")].find((c) => c.querySelector(".champ-nom")?.textContent === nom);
  assert.ok(ligne, `champ ${nom}`);
  return /** @type {HTMLElement} */ (ligne.querySelector(".champ-valeur"));
}

describe("sheet of a task", () => {
  test("every field, in order, with its value and its control", () => {
    const { planning, taches, projets, personnes } = complet();
    const f = dessiner(planning, taches.essai);
    assert.equal(f.className, "panneau-contenu");
    const bloc = un(f, ".fiche");
    assert.deepEqual(textes(f, ".champ-nom"), [
      "Projet",
      "Personne",
      "Placement",
      "Durée",
      "Échéance",
      "Étiquettes",
      "Dépend de",
      "Bloque",
      "Priorité",
      "Statut",
    ]);
    assert.deepEqual(
      [...bloc.children].map((e) => e.className),
      ["fiche-papier", "fiche-entete", "champ", "details-projet", "champ", "champ", "champ", "champ", "champ", "champ", "champ", "champ", "champ", "fiche-desc valeur-modifiable", "fiche-boutons"],
    );
    // The strip runs from the project colour's top band to the colour itself.
    assert.equal(un(f, ".fiche-papier").style.background, "linear-gradient(to right, hsl(47 100% 64%), #fbe38e)");

    const titre = un(f, ".fiche-titre [data-editer]");
    assert.deepEqual([titre.tagName, titre.dataset.editer, titre.textContent, titre.className, titre.title], ["BUTTON", "titre", "Essai moteur", "valeur-modifiable", "Cliquer pour modifier"]);
    // Each value edited in place is said with what it is, as its input will be.
    assert.deepEqual(
      [...f.querySelectorAll("[data-editer]")].map((b) => [b.getAttribute("data-editer"), b.getAttribute("aria-label")]).filter(([cle]) => cle !== "etiquette"),
      [["titre", "Titre de la tâche, Essai moteur"], ["duree", "Durée, 1,5 h"], ["echeance", "Échéance, ven. 20 mars"], ["description", `Description, ${f.querySelector('[data-editer="description"]')?.textContent}`]],
    );
    const fermer = un(f, '[data-action="fermer-fiche"]');
    assert.deepEqual([fermer.textContent, fermer.title, fermer.getAttribute("aria-label")], ["✕", "Fermer (Échap)", "Fermer la fiche"]);

    // Project: active projects and nothing inactive but the task's own.
    const projet = champ(f, "Projet");
    assert.equal(un(projet, ".puce-couleur").style.background, "rgb(251, 227, 142)");
    const menuProjet = /** @type {HTMLSelectElement} */ (un(projet, "select"));
    assert.equal(menuProjet.dataset.choix, "projet");
    assert.deepEqual(textes(menuProjet, "option"), ["Banc d'essai", "Moteur"]);
    assert.deepEqual(attributs(menuProjet, "option", "value"), [projets.banc.id, projets.moteur.id]);
    assert.equal(menuProjet.value, projets.banc.id);

    // Project details, unfolded: description, then the visible fields that have a value.
    const bascule = un(f, ".details-bascule");
    assert.deepEqual([bascule.textContent, bascule.dataset.action, bascule.getAttribute("aria-expanded")], ["▾ Détails du projet", "basculer-details-projet", "true"]);
    assert.deepEqual(textes(f, ".details-liste > *"), ["Description", "Le banc du hall B", planning.champs_projet[0].nom, "Jeanne"]);

    // Person: her avatar, then nobody and the active people.
    const personne = champ(f, "Personne");
    assert.deepEqual([un(personne, ".puce-avatar").textContent, un(personne, ".puce-avatar").title], ["AM", "Alice Martin"]);
    const menuPersonne = /** @type {HTMLSelectElement} */ (un(personne, "select"));
    assert.equal(menuPersonne.dataset.choix, "personne");
    assert.deepEqual(textes(menuPersonne, "option"), ["Non affectée", "Alice Martin", "Bob Durand"]);
    assert.deepEqual(attributs(menuPersonne, "option", "value"), ["", personnes.alice.id, personnes.bob.id]);
    assert.equal(menuPersonne.value, personnes.alice.id);

    assert.equal(champ(f, "Placement").textContent, "Le jeu. 12 mars");
    const duree = un(champ(f, "Durée"), "[data-editer]");
    assert.deepEqual([duree.dataset.editer, duree.textContent, duree.className], ["duree", "1,5 h", "valeur-modifiable"]);
    const echeance = champ(f, "Échéance");
    assert.deepEqual(attributs(echeance, "button", "data-editer"), ["echeance", null]);
    assert.equal(un(echeance, "[data-editer]").textContent, "ven. 20 mars");
    const effacer = un(echeance, '[data-action="effacer-echeance"]');
    assert.deepEqual([effacer.textContent, effacer.title, effacer.getAttribute("aria-label")], ["✕", "Retirer l'échéance", "Retirer l'échéance"]);

    // Labels: each a search and a removal, then the button to add some.
    const etiquettes = champ(f, "Étiquettes");
    assert.deepEqual(textes(etiquettes, ".etiquette-nom"), ["achat", "client"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette-nom", "data-action"), ["chercher-etiquette", "chercher-etiquette"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette-nom", "data-valeur"), ["achat", "client"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette-nom", "title"), ["Rechercher les tâches « achat »", "Rechercher les tâches « client »"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette .etiquette-retirer", "data-action"), ["retirer-etiquette", "retirer-etiquette"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette .etiquette-retirer", "data-valeur"), ["achat", "client"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette .etiquette-retirer", "title"), ["Retirer « achat »", "Retirer « client »"]);
    assert.deepEqual(attributs(etiquettes, ".etiquette .etiquette-retirer", "aria-label"), ["Retirer l'étiquette achat", "Retirer l'étiquette client"]);
    const ajout = un(etiquettes, '[data-editer="etiquette"]');
    assert.deepEqual([ajout.textContent, ajout.className, ajout.title], ["+ étiquette", "valeur-modifiable vide", "Ajouter des étiquettes"]);

    // Depends on: a link to the done task (its week start), with its removal.
    const deps = champ(f, "Dépend de");
    assert.deepEqual(textes(deps, ".lien-tache"), ["✓ Câblage · 09/03✕"]);
    assert.equal(un(deps, ".lien-tache").className, "lien-tache fait");
    const lien = un(deps, ".lien");
    assert.deepEqual([lien.dataset.action, lien.dataset.valeur, lien.title], ["aller-resultat", taches.cablage.id, "Aller à cette tâche"]);
    const retirer = un(deps, '[data-action="retirer-dependance"]');
    assert.deepEqual(
      [retirer.dataset.valeur, retirer.className, retirer.title, retirer.getAttribute("aria-label")],
      [taches.cablage.id, "etiquette-retirer", "Ne plus dépendre de « Câblage »", "Retirer la dépendance Câblage"],
    );
    // The only task left to depend on: the others are linked to this one already.
    const menu = un(deps, "select");
    assert.equal(menu.dataset.choix, "dependance.ajout");
    assert.deepEqual(textes(menu, "option"), ["+ autre tâche…", "Devis"]);

    // Blocks: the task waiting for this one, without removal.
    const bloque = champ(f, "Bloque");
    assert.deepEqual(textes(bloque, ".lien-tache"), ["Rapport · sans date"]);
    assert.equal(bloque.querySelectorAll(".etiquette-retirer").length, 0);

    const priorites = champ(f, "Priorité");
    assert.equal(un(priorites, ".choix").children.length, 3);
    assert.deepEqual(textes(priorites, "button"), ["▲ Haute", "● Moyenne", "▼ Basse"]);
    assert.deepEqual(attributs(priorites, "button", "data-action"), ["priorite", "priorite", "priorite"]);
    assert.deepEqual(attributs(priorites, "button", "data-valeur"), ["haute", "moyenne", "basse"]);
    assert.deepEqual(attributs(priorites, "button", "aria-pressed"), ["true", "false", "false"]);
    assert.deepEqual(textes(priorites, ".actif"), ["▲ Haute"]);
    const statuts = champ(f, "Statut");
    assert.deepEqual(textes(statuts, "button"), ["À faire", "◔ En cours", "⛔ Bloqué", "✓ Fait"]);
    assert.deepEqual(attributs(statuts, "button", "data-valeur"), ["a_faire", "en_cours", "bloque", "fait"]);
    assert.deepEqual(attributs(statuts, "button", "aria-pressed"), ["false", "true", "false", "false"]);

    // The description keeps its line break.
    const desc = un(f, ".fiche-desc");
    assert.deepEqual([desc.tagName, desc.dataset.editer, desc.textContent], ["BUTTON", "description", "Ligne 1\nLigne 2"]);

    // With a duration and a deadline, and placed before it, the task has no alert.
    assert.deepEqual(textes(f, ".alerte-ligne"), []);

    const boutons = un(f, ".fiche-boutons");
    assert.deepEqual(textes(boutons, "button"), ["Déplacer…", "Retirer la date", "Découper…", "Dupliquer", "Supprimer"]);
    assert.deepEqual(attributs(boutons, "button", "data-action"), ["planifier", "remettre", "decouper", "dupliquer", "supprimer"]);
    assert.deepEqual(attributs(boutons, "button", "title"), [
      "Prendre le post-it en main, puis cliquer sur une case du planning",
      "Retirer la date ; la personne est gardée",
      null,
      "Une copie à côté : même projet, même personne, même durée, mêmes étiquettes (Ctrl+D)",
      null,
    ]);
    assert.equal(un(boutons, '[data-action="decouper"]').getAttribute("aria-expanded"), "false");
    assert.equal(f.querySelectorAll(".form-decoupe").length, 0);
  });

  test("a task of an inactive project, without person, duration, deadline or label, not placed", () => {
    const { planning, taches, projets, personnes } = planningEssai({
      personnes: { alice: {}, zoe: { nom: "Zoé", archivee: true } },
      projets: { actif: {}, vieux: { nom: "Vieux", archive: true }, autre: { nom: "Autre", archive: true } },
      taches: { seule: { projet: "vieux" }, pas_ici: { qui: "zoe" } },
    });
    const f = dessiner(planning, taches.seule);
    const menu = /** @type {HTMLSelectElement} */ (un(champ(f, "Projet"), "select"));
    assert.deepEqual(textes(menu, "option"), ["actif", "Vieux (inactif)"]);
    assert.equal(menu.value, projets.vieux.id);
    const personne = champ(f, "Personne");
    assert.equal(personne.querySelectorAll(".puce-avatar").length, 0);
    assert.equal(/** @type {HTMLSelectElement} */ (un(personne, "select")).value, "");
    assert.deepEqual(textes(personne, "option"), ["Non affectée", "alice"]);
    assert.equal(champ(f, "Placement").textContent, "Non planifiée (sans date)");
    assert.deepEqual([un(champ(f, "Durée"), "button").textContent, un(champ(f, "Durée"), "button").className], ["non renseignée", "valeur-modifiable vide"]);
    assert.deepEqual(textes(champ(f, "Échéance"), "button"), ["aucune"]);
    assert.equal(champ(f, "Étiquettes").querySelectorAll(".etiquette").length, 0);
    assert.equal(f.querySelectorAll(".details-projet, .champ-nom + .champ-valeur .lien-tache").length, 0);
    assert.equal(textes(f, ".champ-nom").includes("Bloque"), false);
    const desc = un(f, ".fiche-desc");
    assert.deepEqual([desc.textContent, desc.className], ["Ajouter une description…", "fiche-desc valeur-modifiable vide"]);
    // The discreet markers are in the sheet, drawn apart.
    assert.deepEqual(textes(f, ".alerte-ligne"), ["Durée non renseignée", "Pas d'échéance"]);
    assert.deepEqual(attributs(f, ".alerte-ligne", "class"), ["alerte-ligne statique info", "alerte-ligne statique info"]);
    assert.deepEqual(textes(f, ".fiche-boutons button"), ["Planifier…", "Découper…", "Dupliquer", "Supprimer"]);

    // A former member is offered only on her own task, marked as such.
    const sienne = dessiner(planning, taches.pas_ici);
    assert.deepEqual(textes(champ(sienne, "Personne"), "option"), ["Non affectée", "alice", "Zoé (inactive)"]);
    assert.equal(/** @type {HTMLSelectElement} */ (un(champ(sienne, "Personne"), "select")).value, personnes.zoe.id);
  });

  test("alerts of the task, discreet markers after the others as raised", () => {
    const { planning, taches } = planningEssai({
      personnes: { alice: {} },
      taches: { tard: { qui: "alice", jour: "2026-03-09", echeance: "2026-03-10" } },
    });
    const f = dessiner(planning, taches.tard);
    assert.deepEqual(textes(f, ".alerte-ligne"), ["Échéance dépassée (10/03)", "Durée non renseignée"]);
    assert.deepEqual(attributs(f, ".alerte-ligne", "class"), ["alerte-ligne statique", "alerte-ligne statique info"]);
  });

  test("folded project details; none for a project without description or field value", () => {
    const { planning, taches, projets } = complet();
    const pliee = dessiner(planning, taches.essai, { champsProjetOuverts: false });
    assert.deepEqual([un(pliee, ".details-bascule").textContent, un(pliee, ".details-bascule").getAttribute("aria-expanded")], ["▸ Détails du projet", "false"]);
    assert.equal(pliee.querySelectorAll(".details-liste").length, 0);
    // A value of a hidden field does not count.
    planning.champs_projet[0].visible = false;
    projets.banc.description = "";
    assert.equal(dessiner(planning, taches.essai).querySelectorAll(".details-projet").length, 0);
  });

  test("a week placement reads the week's number and days", () => {
    const { planning, taches } = planningEssai({ taches: { a: { semaine: "2026-12-07" } } });
    assert.equal(champ(dessiner(planning, taches.a), "Placement").textContent, "Dans la semaine 50 (7 – 13 déc.)");
    choisirLangue("en");
    assert.equal(champ(dessiner(planning, taches.a), "Placement").textContent, "During week 50 (7 – 13 Dec)");
  });
});

describe("values edited in place", () => {
  test("each key turns its value into an input carrying the same key", () => {
    const { planning, taches } = complet();
    /** @type {Array<[string, string, string, Record<string, string>]>} */
    const cas = [
      ["titre", "input.saisie.saisie-titre", "Essai moteur", { maxlength: "200", "aria-label": "Titre de la tâche" }],
      ["duree", "input.saisie.saisie-courte", "1,5", { inputmode: "decimal", placeholder: "ex. 2 ou 1,5", "aria-label": "Durée en heures" }],
      ["echeance", ".saisie-date > input.saisie", "20/03/2026", { type: "text", placeholder: "JJ/MM/AAAA", "aria-label": "Échéance" }],
      ["etiquette", "input.saisie.saisie-courte", "", { maxlength: "200", placeholder: "ex. achat, client", "aria-label": "Nouvelles étiquettes (séparées par des virgules)", list: "suggestions-etiquettes" }],
      ["description", "textarea.saisie.saisie-desc", "Ligne 1\nLigne 2", { rows: "5", maxlength: "5000", "aria-label": "Description" }],
    ];
    for (const [cle, css, valeur, attendus] of cas) {
      const f = dessiner(planning, taches.essai, { edition: cle });
      const saisie = /** @type {HTMLInputElement} */ (un(f, "[data-saisie]"));
      assert.ok(saisie.matches(css), `${cle} : ${css}`);
      assert.equal(saisie.dataset.saisie, cle);
      assert.equal(saisie.value, valeur, cle);
      for (const [nom, attendu] of Object.entries(attendus)) assert.equal(saisie.getAttribute(nom), attendu, `${cle} ${nom}`);
      assert.equal(f.querySelectorAll(`[data-editer="${cle}"]`).length, 0, cle);
    }
  });

  test("the duration input says 'h'; the deadline loses its clear button; the description its hint", () => {
    const { planning, taches } = complet();
    assert.equal(champ(dessiner(planning, taches.essai, { edition: "duree" }), "Durée").textContent, " h");
    assert.equal(dessiner(planning, taches.essai, { edition: "echeance" }).querySelectorAll('[data-action="effacer-echeance"]').length, 0);
    const desc = dessiner(planning, taches.essai, { edition: "description" });
    assert.equal(/** @type {Element} */ (un(desc, "textarea").nextElementSibling).textContent, "Ctrl+Entrée ou clic ailleurs pour valider, Échap pour annuler.");
  });

  test("an empty deadline and duration give empty inputs; English writes the duration with a point", () => {
    const { planning, taches } = planningEssai({ taches: { a: {}, b: { duree_h: 2.25 } } });
    assert.equal(/** @type {HTMLInputElement} */ (un(dessiner(planning, taches.a, { edition: "duree" }), "[data-saisie]")).value, "");
    assert.equal(/** @type {HTMLInputElement} */ (un(dessiner(planning, taches.a, { edition: "echeance" }), "[data-saisie]")).value, "");
    choisirLangue("en");
    const b = /** @type {HTMLInputElement} */ (un(dessiner(planning, taches.b, { edition: "duree" }), "[data-saisie]"));
    assert.equal(b.value, "2.25");
    assert.equal(b.placeholder, "e.g. 2 or 1.5");
  });

  test("label suggestions: the planning's other labels, most used first", () => {
    const { planning, taches } = complet();
    const f = dessiner(planning, taches.essai, { edition: "etiquette" });
    const liste = un(f, "datalist");
    assert.equal(liste.id, "suggestions-etiquettes");
    // "achat" and "client" are the task's own; "urgent" is the only other one.
    assert.deepEqual(attributs(liste, "option", "value"), ["urgent"]);
    const autre = dessiner(planning, { ...taches.essai, etiquettes: [] }, { edition: "etiquette" });
    assert.deepEqual(attributs(autre, "datalist option", "value"), ["achat", "client", "urgent"]);
  });
});

describe("dependencies", () => {
  test("the menu offers neither the task, nor what it depends on, nor what depends on it", () => {
    const { planning, taches } = planningEssai({
      projets: { banc: { nom: "Banc" }, moteur: { nom: "Moteur" }, vide: { nom: "Vide" } },
      taches: {
        a: { titre: "A" },
        b: { titre: "B", deps: ["a"] },
        c: { titre: "C", deps: ["b"] },
        zebre: { titre: "Zèbre", projet: "moteur" },
        eclair: { titre: "éclair", projet: "moteur", statut: "fait" },
        abricot: { titre: "abricot", projet: "moteur" },
        dans: { titre: "Dans banc", projet: "banc" },
      },
    });
    const menu = un(champ(dessiner(planning, taches.a), "Dépend de"), "select");
    assert.equal(menu.getAttribute("aria-label"), "Ajouter une tâche dont celle-ci dépend");
    assert.deepEqual(textes(menu, ":scope > option"), ["+ tâche à finir avant…"]);
    assert.deepEqual(attributs(menu, ":scope > option", "value"), [""]);
    assert.deepEqual(attributs(menu, "optgroup", "label"), ["Banc", "Moteur"]);
    assert.deepEqual(textes(menu, "optgroup option"), ["Dans banc", "abricot", "Zèbre", "✓ éclair"]);
    assert.deepEqual(attributs(menu, "optgroup option", "value"), [taches.dans.id, taches.abricot.id, taches.zebre.id, taches.eclair.id]);

    // Once a task depends on another: "another task"; its own project first.
    const zebre = un(champ(dessiner(planning, { ...taches.zebre, dependances: [taches.a.id] }), "Dépend de"), "select");
    assert.deepEqual(textes(zebre, ":scope > option"), ["+ autre tâche…"]);
    assert.deepEqual(attributs(zebre, "optgroup", "label"), ["Moteur", "Banc"]);
    assert.deepEqual(textes(zebre, "optgroup option"), ["abricot", "✓ éclair", "B", "C", "Dans banc"]);
  });

  test("links skip the tasks that no longer exist; no menu when nothing is left to add", () => {
    const { planning, taches } = planningEssai({ taches: { a: { titre: "A" }, b: { titre: "B", jour: "2026-03-10" } } });
    const f = dessiner(planning, { ...taches.a, dependances: ["t-disparue000000000", taches.b.id] });
    const deps = champ(f, "Dépend de");
    assert.deepEqual(textes(deps, ".lien"), ["B"]);
    assert.deepEqual(textes(deps, ".lien-tache"), ["B · 10/03✕"]);
    assert.equal(deps.querySelectorAll("select").length, 0);
  });

  test("English ordering follows the English collation and texts", () => {
    choisirLangue("en");
    const { planning, taches } = planningEssai({ taches: { a: { titre: "A" }, b: { titre: "b" } } });
    const menu = un(champ(dessiner(planning, taches.a), "Depends on"), "select");
    assert.deepEqual(textes(menu, ":scope > option"), ["+ task to finish first…"]);
  });
});

describe("calculation row", () => {
  // Alice works 7 h a day; today is Wednesday 11 March: nothing is laid before.
  const calcule = () =>
    planningEssai({
      personnes: { alice: {} },
      taches: {
        long: { titre: "Long", qui: "alice", jour: "2026-03-09", duree_h: 10 },
        apres: { titre: "Après", qui: "alice", jour: "2026-03-09", duree_h: 2, deps: ["long"] },
        inconnue: { titre: "Inconnue", qui: "alice", jour: "2026-03-16" },
        faite: { titre: "Faite", qui: "alice", jour: "2026-03-20", duree_h: 2, statut: "fait" },
        libre: { titre: "Libre" },
      },
    });

  test("where the calculation lays each task, and what it waits for", () => {
    const { planning, taches } = calcule();
    const cas = [
      [taches.long, ["Du mer. 11 mars au jeu. 12 mars · 2 jours"]],
      [taches.apres, ["Le jeu. 12 mars", "Attend la fin de Long · 09/03"]],
      [taches.inconnue, ["Le lun. 16 mars, durée inconnue (0 h)"]],
      [taches.faite, ["Faite, rien à poser avant aujourd'hui"]],
    ];
    for (const [tache, lignes] of cas) {
      const calcul = un(champ(dessiner(planning, tache, {}, { mode: "calcule" }), "Calcul"), ".calcul-fiche");
      assert.deepEqual(textes(calcul, ":scope > div"), lignes, tache.titre);
    }
    const attente = un(champ(dessiner(planning, taches.apres, {}, { mode: "calcule" }), "Calcul"), ".lien");
    assert.deepEqual([attente.dataset.action, attente.dataset.valeur], ["aller-resultat", taches.long.id]);
  });

  test("a task that cannot be fitted", () => {
    const { planning, taches } = calcule();
    const ctx = contexte(planning, { mode: "calcule", selection: taches.long.id });
    const calcul = /** @type {import("../../interface/noyau/calcul.js").Calcul} */ (ctx.calcul);
    const resultat = /** @type {any} */ (calcul.taches.get(taches.long.id));
    calcul.taches.set(taches.long.id, { ...resultat, horsHorizon: true });
    assert.equal(champ(fiche(ctx, taches.long), "Calcul").textContent, "Impossible à caser : aucun temps disponible");
  });

  test("no row in Post-it mode or for a task the calculation does not lay", () => {
    const { planning, taches } = calcule();
    assert.equal(textes(dessiner(planning, taches.long), ".champ-nom").includes("Calcul"), false);
    assert.equal(textes(dessiner(planning, taches.libre, {}, { mode: "calcule" }), ".champ-nom").includes("Calcul"), false);
  });
});

describe("split form", () => {
  test("offered numbers of parts and their preview", () => {
    /** @type {Array<[number | null, string[]]>} */
    const cas = [
      [2.5, ["2 parts (1,5 h + 1 h)", "3 parts (1 h + 1 h + 0,5 h)", "4 parts (1 h + 0,5 h + 0,5 h + 0,5 h)", "5 parts (0,5 h + 0,5 h + 0,5 h + 0,5 h + 0,5 h)"]],
      [1, ["2 parts (0,5 h + 0,5 h)"]],
      [null, [2, 3, 4, 5, 6, 8, 10].map((n) => `${n} parts (durée non renseignée)`)],
    ];
    for (const [duree, options] of cas) {
      const form = formulaireDecoupe({ duree_h: duree });
      assert.equal(form.className, "form-decoupe");
      const menu = /** @type {HTMLSelectElement} */ (un(form, "select"));
      assert.deepEqual([menu.id, menu.getAttribute("aria-label")], ["decoupe-parts", "Nombre de parts"]);
      assert.deepEqual(textes(menu, "option"), options, String(duree));
      assert.equal(menu.value, "2");
      assert.deepEqual(textes(form, "label"), ["Découper en"]);
      assert.deepEqual(attributs(form, "button", "data-action"), ["valider-decoupe", "decouper"]);
      assert.deepEqual(textes(form, "button"), ["Découper", "Annuler"]);
    }
  });

  test("a task on a day with its person may also be split over her following days", () => {
    const { personnes } = planningEssai({ personnes: { alice: { nom: "Alice Martin" } } });
    /** @type {Array<[string, any, any, string[]]>} */
    const cas = [
      ["on a day, with its person", { type: "jour", date: "2026-03-10" }, personnes.alice, ["Découper", "Découper sur ses jours suivants", "Annuler"]],
      ["in a week", { type: "semaine", debut: "2026-03-09" }, personnes.alice, ["Découper", "Annuler"]],
      ["without a person", null, undefined, ["Découper", "Annuler"]],
    ];
    for (const [nom, placement, personne, boutons] of cas) {
      const form = formulaireDecoupe({ duree_h: 3, placement }, personne);
      assert.deepEqual(textes(form, "button"), boutons, nom);
    }
    const repartir = un(formulaireDecoupe({ duree_h: 3, placement: { type: "jour", date: "2026-03-10" } }, personnes.alice), '[data-valeur="jours"]');
    assert.equal(repartir.getAttribute("data-action"), "valider-decoupe");
    assert.equal(repartir.getAttribute("title"), "Une part par jour où Alice travaille, à partir du mar. 10 mars : absences et jours non travaillés sont sautés");
  });

  test("under one hour: the hint instead of the form", () => {
    for (const duree of [0.5, 0.25]) {
      const indice = formulaireDecoupe({ duree_h: duree });
      assert.deepEqual([indice.tagName, indice.textContent], ["P", "Durée trop courte pour être découpée (0,5 h par part au moins)."]);
    }
  });

  test("the preview is the split the history performs", () => {
    for (const duree of [1, 1.5, 2.5, 3, 7.75, 13]) {
      for (const n of [2, 3, 4, 5, 6, 8, 10].filter((k) => k <= Math.round(duree * 2))) {
        const { planning, taches } = planningEssai({ taches: { a: { duree_h: duree } } });
        const parts = decouperTache(planning, taches.a.id, n).map((c) => heuresTexte(c.apres.duree_h));
        assert.equal(apercuParts(duree, n), parts.join(" + "), `${duree} h en ${n}`);
      }
    }
    assert.equal(apercuParts(3, 4), "1 h + 1 h + 0,5 h + 0,5 h");
  });

  test("opened from the sheet: the split button is marked", () => {
    const { planning, taches } = complet();
    const f = dessiner(planning, taches.essai, { decoupe: true });
    const bouton = un(f, '[data-action="decouper"].bouton.actif');
    assert.equal(bouton.getAttribute("aria-expanded"), "true");
    assert.equal(/** @type {Element} */ (un(f, ".fiche-boutons").nextElementSibling).className, "form-decoupe");
  });

  test("in English", () => {
    choisirLangue("en");
    assert.deepEqual(textes(formulaireDecoupe({ duree_h: null }), "option")[0], "2 parts (no duration entered)");
    assert.equal(formulaireDecoupe({ duree_h: 0.5 }).textContent, "Duration too short to be split (at least 0.5 h per part).");
  });
});

describe("read-only sheet", () => {
  test("the same values as text, and no control that changes anything", () => {
    const { planning, taches } = complet();
    const modifiable = dessiner(planning, taches.essai);
    const f = dessiner(planning, taches.essai, { lectureSeule: true, edition: "titre", decoupe: true });
    assert.equal(f.querySelectorAll(EDITION).length, 0);
    assert.deepEqual(attributs(f, "[data-action]", "data-action").filter((a) => !ACTIONS_LECTURE.has(/** @type {string} */ (a))), []);
    assert.equal(f.querySelectorAll(".fiche-boutons, .form-decoupe, .etiquette-retirer").length, 0);
    assert.equal(un(f, ".fiche-titre").textContent, "Essai moteur");
    assert.deepEqual(textes(f, ".champ-nom"), textes(modifiable, ".champ-nom"));
    const valeurs = [
      ["Projet", "Banc d'essai"],
      ["Personne", "AMAlice Martin"],
      ["Placement", "Le jeu. 12 mars"],
      ["Durée", "1,5 h"],
      ["Échéance", "ven. 20 mars"],
      ["Étiquettes", "achatclient"],
      ["Dépend de", "✓ Câblage · 09/03"],
      ["Bloque", "Rapport · sans date"],
      ["Priorité", "▲ Haute"],
      ["Statut", "◔ En cours"],
    ];
    for (const [nom, texte] of valeurs) assert.equal(champ(f, nom).textContent, texte, nom);
    assert.deepEqual([un(f, ".fiche-desc").tagName, un(f, ".fiche-desc").textContent], ["DIV", "Ligne 1\nLigne 2"]);
    // What stays: closing, labels that search, links to tasks, the details toggle.
    assert.deepEqual(attributs(f, "[data-action]", "data-action"), [
      "fermer-fiche",
      "basculer-details-projet",
      "chercher-etiquette",
      "chercher-etiquette",
      "aller-resultat",
      "aller-resultat",
    ]);
  });

  test("empty values read as such", () => {
    const { planning, taches } = planningEssai({ taches: { a: { priorite: null } } });
    const f = dessiner(planning, taches.a, { lectureSeule: true });
    const valeurs = [
      ["Personne", "Non affectée"],
      ["Durée", "non renseignée"],
      ["Échéance", "aucune"],
      ["Étiquettes", "aucune"],
      ["Dépend de", "aucune"],
      ["Priorité", ""],
      ["Statut", "À faire"],
    ];
    for (const [nom, texte] of valeurs) assert.equal(champ(f, nom).textContent, texte, nom);
    assert.deepEqual(attributs(f, ".champ-valeur .vide", "class"), ["vide", "vide", "vide", "vide", "vide"]);
    assert.deepEqual([un(f, ".fiche-desc").textContent, un(f, ".fiche-desc").className], ["Pas de description.", "fiche-desc vide"]);
    assert.equal(f.querySelectorAll(EDITION).length, 0);
  });
});

describe("hostile texts and English", () => {
  test("titles, names, labels, fields and the description are shown as text", () => {
    /** @param {string[]} textesEssai */
    const dessin = (textesEssai) => {
      const [a, b, c] = textesEssai;
      const { planning, taches } = planningEssai({
        personnes: { alice: { nom: b } },
        projets: { banc: { nom: c, description: a } },
        taches: { x: { titre: a, qui: "alice", description: b, etiquettes: [c.slice(0, 40)], deps: ["y"] }, y: { titre: b }, z: { titre: c, deps: ["x"] } },
      });
      planning.projets[0].champs = { [planning.champs_projet[0].id]: c };
      return dessiner(planning, taches.x, { edition: "etiquette" });
    };
    const attendus = dessin(["A", "B", "C"]).querySelectorAll("*").length;
    sansBalisage(dessin(HOSTILES), attendus);
  });

  test("the sheet in English", () => {
    choisirLangue("en");
    const { planning, taches } = complet();
    const f = dessiner(planning, taches.essai);
    assert.deepEqual(textes(f, ".champ-nom"), ["Project", "Person", "Placement", "Duration", "Deadline", "Tags", "Depends on", "Blocks", "Priority", "Status"]);
    assert.equal(champ(f, "Placement").textContent, "On Thu 12 Mar");
    assert.equal(un(champ(f, "Duration"), "button").textContent, "1.5 h");
    assert.deepEqual(textes(champ(f, "Priority"), "button"), ["▲ High", "● Medium", "▼ Low"]);
    assert.deepEqual(textes(champ(f, "Status"), "button"), ["To do", "◔ In progress", "⛔ Blocked", "✓ Done"]);
    assert.deepEqual(textes(f, ".fiche-boutons button"), ["Move…", "Remove the date", "Split…", "Duplicate", "Delete"]);
    assert.equal(un(f, ".details-bascule").textContent, "▾ Project details");
    assert.equal(un(f, '[data-action="fermer-fiche"]').title, "Close (Esc)");
    const lecture = dessiner(planning, { ...taches.essai, description: "" }, { lectureSeule: true });
    assert.equal(un(lecture, ".fiche-desc").textContent, "No description.");
  });
});
