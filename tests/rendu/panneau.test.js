import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendrePanneau } from "../../interface/rendu/panneau.js";
import { listeResultats } from "../../interface/rendu/listes.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { placementJour } from "../../interface/noyau/modele.js";
import { identifiant, planningEssai } from "../commun/planning.js";
import { HOSTILES, attributs, contexte, installerDom, sansBalisage, textes, un } from "./panneau.fixture.js";

installerDom();

/**
 * The panel of a context, as one element to query.
 * @param {import("../../interface/rendu/contexte.js").Contexte} ctx
 */
function panneau(ctx) {
  const racine = document.createElement("div");
  racine.append(...rendrePanneau(ctx));
  return racine;
}

/** @param {HTMLElement} p @returns {string[]} the labels of the tabs, count included */
const onglets = (p) => textes(p, ".onglet");

// Four tasks to plan (one of them assigned), one placed.
const aPlanifier = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin" } },
    projets: { banc: { nom: "Banc d'essai", code: "BAN" } },
    taches: {
      cables: { titre: "Câbles", priorite: "basse" },
      devis: { titre: "Devis", priorite: "haute", qui: "alice" },
      achat: { titre: "Achat", priorite: "basse", ordre: 1 },
      moteur: { titre: "Moteur", priorite: "haute", echeance: "2026-04-01" },
      pose: { titre: "Pose", qui: "alice", jour: "2026-03-10", duree_h: 2 },
    },
  });

describe("screen choice", () => {
  test("a selected task shows its sheet alone; an unknown selection shows the lists", () => {
    const { planning, taches } = aPlanifier();
    const sheet = rendrePanneau(contexte(planning, { selection: taches.devis.id }));
    assert.equal(sheet.length, 1);
    assert.equal(sheet[0].className, "panneau-contenu");
    assert.equal(un(sheet[0], ".fiche-titre").textContent, "Devis");

    const listes = rendrePanneau(contexte(planning, { selection: "t-inconnue0000000" }));
    assert.deepEqual(
      listes.map((e) => e.className),
      ["onglets", "panneau-contenu cible"],
    );
  });
});

describe("tab bar", () => {
  test("two tabs without meetings tab or search, four with both; each names its tab and counts", () => {
    const { planning } = aPlanifier();
    const sans = panneau(contexte(planning, {}, { ongletChangements: false }));
    assert.deepEqual(onglets(sans), ["À planifier 4", "Alertes 0"]);
    const avec = panneau(contexte(planning, { recherche: "pose", reunion: nouvelleReunion(planning, { nom: "R", date: "2026-03-02", heure: "10:00" }) }));
    assert.deepEqual(onglets(avec), ["À planifier 4", "Alertes 0", "Changements 0", "Résultats 1"]);
    assert.deepEqual(attributs(avec, ".onglet", "data-action"), ["onglet", "onglet", "onglet", "onglet"]);
    assert.deepEqual(attributs(avec, ".onglet", "data-valeur"), ["afaire", "alertes", "changements", "resultats"]);
    assert.deepEqual(textes(avec, ".onglet .nb"), ["4", "0", "0", "1"]);
  });

  test("the tab shown is marked; one that cannot be shown falls back to the tasks to plan", () => {
    const { planning } = aPlanifier();
    /** @type {Array<[Partial<import("../../interface/rendu/contexte.js").Affichage>, Partial<import("../../interface/rendu/contexte.js").ChampsPanneau>, string, string]>} */
    const cas = [
      [{}, { onglet: "alertes" }, "alertes", "panneau-contenu"],
      [{}, { onglet: "changements" }, "changements", "panneau-contenu"],
      [{}, { onglet: "changements", ongletChangements: false }, "afaire", "panneau-contenu cible"],
      [{ recherche: "pose" }, { onglet: "resultats" }, "resultats", "panneau-contenu"],
      [{ recherche: "   " }, { onglet: "resultats" }, "afaire", "panneau-contenu cible"],
    ];
    for (const [affichage, champs, actif, contenu] of cas) {
      const p = panneau(contexte(planning, affichage, champs));
      assert.deepEqual(attributs(p, ".onglet.actif", "data-valeur"), [actif], JSON.stringify(champs));
      assert.equal(un(p, ".onglet.actif").getAttribute("aria-selected"), "true");
      assert.equal(/** @type {Element} */ (p.lastElementChild).className, contenu);
    }
  });

  test("read-only, the tasks to plan are the tasks not scheduled", () => {
    const { planning } = aPlanifier();
    assert.equal(onglets(panneau(contexte(planning, {}, { lectureSeule: true })))[0], "Non planifiées 4");
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning } = aPlanifier();
    const p = panneau(contexte(planning, { recherche: "pose" }));
    assert.deepEqual(onglets(p), ["To schedule 4", "Alerts 0", "Changes 0", "Results 1"]);
    assert.deepEqual(onglets(panneau(contexte(planning, {}, { lectureSeule: true }))).slice(0, 1), ["Not scheduled 4"]);
  });
});

describe("tasks to plan", () => {
  test("editable: a drop target holding the hint, the order line, the post-its in display order and the new-task button", () => {
    const { planning } = aPlanifier();
    const liste = un(panneau(contexte(planning)), ".panneau-contenu");
    assert.equal(liste.className, "panneau-contenu cible");
    assert.equal(liste.dataset.cible, "panneau");
    assert.deepEqual(
      [...liste.children].map((e) => e.className.split(" ")[0]),
      ["aide", "tri", "postit", "postit", "postit", "postit", "bouton-ajout"],
    );
    assert.match(textes(liste, ".aide")[0], /^Tâches sans date\. Glissez un post-it/);
    assert.equal(un(liste, ".tri").textContent, "Ordre choisi (glisser un post-it entre deux autres), puis priorité, puis échéance");
    // Manual order, then priority, then deadline (none last); the assigned task is there too.
    assert.deepEqual(textes(liste, ".postit-titre"), ["Achat", "Moteur", "Devis", "Câbles"]);
    assert.deepEqual(textes(liste, ".postit-proj"), ["Banc d'essai", "Banc d'essai", "Banc d'essai", "Banc d'essai"]);
    // The person's initials stand in place of the project code.
    assert.deepEqual(textes(liste, ".postit-qui"), ["AM"]);
    const bouton = un(liste, ".bouton-ajout");
    assert.equal(bouton.textContent, "+ Nouvelle tâche");
    assert.equal(bouton.dataset.action, "nouvelle-tache");
    assert.equal(bouton.hasAttribute("data-valeur"), false);
  });

  test("empty: all tasks are scheduled", () => {
    const { planning } = planningEssai({ personnes: { alice: {} }, taches: { pose: { qui: "alice", jour: "2026-03-10" } } });
    const liste = un(panneau(contexte(planning)), ".panneau-contenu");
    assert.deepEqual(textes(liste, "p"), [textes(liste, ".aide")[0], textes(liste, ".tri")[0], "Toutes les tâches sont planifiées."]);
    assert.equal(liste.querySelectorAll(".postit").length, 0);
    assert.equal(liste.querySelectorAll(".bouton-ajout").length, 1);
  });

  test("read-only: the order line and the post-its, no drop target, hint or button", () => {
    const { planning } = aPlanifier();
    const liste = un(panneau(contexte(planning, {}, { lectureSeule: true })), ".panneau-contenu");
    assert.equal(liste.className, "panneau-contenu");
    assert.equal(liste.hasAttribute("data-cible"), false);
    assert.deepEqual(
      [...liste.children].map((e) => e.className.split(" ")[0]),
      ["tri", "postit", "postit", "postit", "postit"],
    );
    assert.equal(un(liste, ".tri").textContent, "Tâches sans date : ordre choisi, puis priorité, puis échéance");
    const vide = panneau(contexte(planningEssai().planning, {}, { lectureSeule: true }));
    assert.deepEqual(textes(vide, ".panneau-contenu > *"), ["Tâches sans date : ordre choisi, puis priorité, puis échéance", "Toutes les tâches sont planifiées."]);
  });

  test("a project hidden by the filter hides its tasks from the list and the count", () => {
    const { planning, projets } = planningEssai({ projets: { banc: {}, moteur: {} }, taches: { a: { projet: "banc" }, b: { projet: "moteur" } } });
    const p = panneau(contexte(planning, { projets: new Set([projets.moteur.id]) }));
    assert.deepEqual(textes(p, ".postit-titre"), ["b"]);
    assert.equal(onglets(p)[0], "À planifier 1");
  });
});

// An overdue deadline, an overload of Alice on Thursday 12 March and a task
// without person whose deadline is near.
const avecAlertes = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin" } },
    projets: { banc: { code: "BAN" } },
    taches: {
      gros: { titre: "Gros lot", qui: "alice", jour: "2026-03-12", duree_h: 9, echeance: "2026-03-31" },
      retard: { titre: "En retard", qui: "alice", jour: "2026-03-09", duree_h: 1, echeance: "2026-03-10" },
      proche: { titre: "Sans personne", duree_h: 1, echeance: "2026-03-13" },
    },
  });

describe("alerts list", () => {
  test("one line per alert, most urgent first, carrying its position; the highlighted one marked", () => {
    const { planning } = avecAlertes();
    const ctx = contexte(planning, {}, { onglet: "alertes" });
    const codes = ctx.alertes.map((e) => e.alerte.code);
    assert.deepEqual(codes, ["ECHEANCE_DEPASSEE", "SURCHARGE_JOUR", "NON_AFFECTEE_PROCHE"]);
    const evidence = { cle: ctx.alertes[1].cle, titre: ctx.alertes[1].titre, texte: ctx.alertes[1].texte };
    const p = panneau(contexte(planning, { evidence }, { onglet: "alertes" }));
    assert.equal(onglets(p)[1], "Alertes 3");
    const lignes = [...p.querySelectorAll(".alerte-ligne")];
    assert.deepEqual(attributs(p, ".alerte-ligne", "data-action"), ["aller-alerte", "aller-alerte", "aller-alerte"]);
    assert.deepEqual(attributs(p, ".alerte-ligne", "data-valeur"), ["0", "1", "2"]);
    assert.deepEqual(
      lignes.map((l) => l.className),
      ["alerte-ligne", "alerte-ligne actif", "alerte-ligne"],
    );
    assert.deepEqual(textes(p, ".pastille-alerte"), ["!", "!", "!"]);
    assert.deepEqual(textes(p, ".alerte-titre"), ["En retard", "Alice Martin", "Sans personne"]);
    assert.deepEqual(
      lignes.map((l) => l.querySelector(".alerte-titre")?.nextElementSibling?.textContent),
      ctx.alertes.map((e) => e.texte),
    );
  });

  test("empty: no alerts", () => {
    const p = panneau(contexte(planningEssai().planning, {}, { onglet: "alertes" }));
    assert.deepEqual(textes(p, ".panneau-contenu > *"), ["Aucune alerte."]);
    choisirLangue("en");
    assert.deepEqual(textes(panneau(contexte(planningEssai().planning, {}, { onglet: "alertes" })), ".panneau-contenu > *"), ["No alerts."]);
  });
});

// Four tasks found by "pompe": on a day, in a week, done, without date or person.
const aChercher = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bob: { nom: "Bob Durand" } },
    projets: { banc: { code: "BAN", couleur: "#bfe0f5" }, moteur: { code: "MOT" } },
    taches: {
      libre: { titre: "Pompe libre" },
      jeudi: { titre: "Pompe jeudi", qui: "alice", jour: "2026-03-12" },
      semaine: { titre: "Pompe semaine", qui: "bob", semaine: "2026-03-09", statut: "fait", projet: "moteur" },
      mardi: { titre: "Pompe mardi", jour: "2026-03-10" },
      autre: { titre: "Vanne" },
    },
  });

describe("results list", () => {
  test("the hint, then placed tasks by date and tasks without date, each going to its task", () => {
    const { planning, taches } = aChercher();
    const p = panneau(contexte(planning, { recherche: "pompe", selection: null }, { onglet: "resultats" }));
    assert.equal(un(p, ".aide").textContent, "4 tâches pour « pompe », dans tout le planning. Cliquer pour y aller.");
    assert.deepEqual(textes(p, ".resultat-titre"), ["Pompe semaine", "Pompe mardi", "Pompe jeudi", "Pompe libre"]);
    assert.deepEqual(textes(p, ".resultat-detail"), [
      "MOT · Bob Durand · semaine 11",
      "BAN · non affectée · mar. 10 mars",
      "BAN · Alice Martin · jeu. 12 mars",
      "BAN · non affectée · sans date",
    ]);
    assert.deepEqual(attributs(p, ".resultat", "data-action"), ["aller-resultat", "aller-resultat", "aller-resultat", "aller-resultat"]);
    assert.deepEqual(attributs(p, ".resultat", "data-valeur"), [taches.semaine.id, taches.mardi.id, taches.jeudi.id, taches.libre.id]);
    const points = [...p.querySelectorAll(".resultat .pastille")].map((e) => /** @type {HTMLElement} */ (e).style.background);
    assert.deepEqual(points, ["rgb(251, 227, 142)", "rgb(191, 224, 245)", "rgb(191, 224, 245)", "rgb(191, 224, 245)"]);
  });

  test("the selected task is marked, a completed one too", () => {
    const { planning, taches } = aChercher();
    const ctx = contexte(planning, { recherche: "pompe", selection: taches.mardi.id });
    const marque = listeResultats(ctx, /** @type {any} */ (ctx.recherche));
    assert.deepEqual(
      [...marque.querySelectorAll(".resultat")].map((e) => e.className),
      ["resultat fait", "resultat actif", "resultat", "resultat"],
    );
  });

  test("one result, none, and results of hidden projects left out", () => {
    const { planning, projets } = aChercher();
    const un_ = panneau(contexte(planning, { recherche: "vanne" }, { onglet: "resultats" }));
    assert.equal(un(un_, ".aide").textContent, "1 tâche pour « vanne », dans tout le planning. Cliquer pour y aller.");
    const aucun = panneau(contexte(planning, { recherche: "grue" }, { onglet: "resultats" }));
    assert.deepEqual(textes(aucun, ".panneau-contenu > *"), [
      "Aucune tâche pour « grue » (titre, description, projet, champs du projet, personne, étiquettes).",
    ]);
    assert.equal(onglets(aucun)[3], "Résultats 0");
    const filtre = panneau(contexte(planning, { recherche: "pompe", projets: new Set([projets.moteur.id]) }, { onglet: "resultats" }));
    assert.deepEqual(textes(filtre, ".resultat-titre"), ["Pompe semaine"]);
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning } = aChercher();
    const p = panneau(contexte(planning, { recherche: "pompe" }, { onglet: "resultats" }));
    assert.equal(un(p, ".aide").textContent, "4 tasks for “pompe”, across the whole schedule. Click to go there.");
    assert.deepEqual(textes(p, ".resultat-detail").slice(0, 2), ["MOT · Bob Durand · week 11", "BAN · unassigned · Tue 10 Mar"]);
    const aucun = panneau(contexte(planning, { recherche: "grue" }, { onglet: "resultats" }));
    assert.equal(un(aucun, ".aide").textContent, "No task for “grue” (title, description, project, project fields, person, tags).");
  });
});

/**
 * A planning, a meeting held on Tuesday 10 March 2026 at 09:05, and the
 * planning changed since: every category has one item.
 */
function depuisReunion() {
  const essai = planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bob: { nom: "Bob Durand" }, chloe: { nom: "Chloé" } },
    projets: { banc: { code: "BAN" }, vieux: { code: "VX", couleur: "#dcdcdc" } },
    taches: {
      finie: { titre: "Finie", qui: "alice", jour: "2026-03-09" },
      decalee: { titre: "Décalée", qui: "alice", jour: "2026-03-10" },
      planifiee: { titre: "Planifiée", qui: "bob" },
      retiree: { titre: "Retirée", qui: "bob", jour: "2026-03-11" },
      passee: { titre: "Passée", qui: "alice" },
      partie: { titre: "Partie", qui: "chloe" },
      bloquee: { titre: "Bloquée", qui: "bob", jour: "2026-03-12" },
      jetee: { titre: "Jetée" },
      orpheline: { titre: "Orpheline", projet: "vieux" },
    },
  });
  const { planning, taches } = essai;
  const reunion = nouvelleReunion(planning, { nom: "Point lundi", date: "2026-03-10", heure: "09:05" });
  const modifier = (/** @type {any} */ tache, /** @type {any} */ champs) => Object.assign(tache, champs);
  modifier(taches.finie, { statut: "fait" });
  // Tuesday to the following Monday: four working days.
  modifier(taches.decalee, { placement: placementJour("2026-03-16") });
  modifier(taches.planifiee, { placement: placementJour("2026-03-13") });
  modifier(taches.retiree, { placement: null });
  modifier(taches.passee, { personne: essai.personnes.bob.id });
  modifier(taches.bloquee, { statut: "bloque" });
  // Chloé leaves the team with her task reassigned to nobody.
  planning.personnes = planning.personnes.filter((/** @type {any} */ p) => p.id !== essai.personnes.chloe.id);
  modifier(taches.partie, { personne: null });
  planning.taches = planning.taches.filter((/** @type {any} */ x) => x !== taches.jetee && x !== taches.orpheline);
  planning.projets = planning.projets.filter((/** @type {any} */ j) => j.code !== "VX");
  planning.taches.push({ ...taches.jetee, id: identifiant("t", "nouvelle"), titre: "Nouvelle" });
  return { ...essai, reunion };
}

describe("changes list", () => {
  test("every category with its heading, count and detail, in order", () => {
    const { planning, reunion, taches } = depuisReunion();
    planning.reunions.push(reunion);
    const p = panneau(contexte(planning, { reunion }, { onglet: "changements" }));
    assert.equal(onglets(p)[2], "Changements 10");
    assert.deepEqual(textes(p, ".titre-changements"), [
      "Nouvelles (1)",
      "Terminées (1)",
      "Décalées (1)",
      "Planifiées (1)",
      "Retirées du planning (1)",
      "Réaffectées (2)",
      "Bloquées (1)",
      "Supprimées (2)",
    ]);
    const lignes = [...p.querySelectorAll(".resultat")].map((e) => [e.querySelector(".resultat-titre")?.textContent, e.querySelector(".resultat-detail")?.textContent]);
    assert.deepEqual(lignes, [
      ["Nouvelle", "BAN · non affectée · sans date"],
      ["Finie", "BAN · Alice Martin · lun. 9 mars"],
      ["Décalée", "BAN · mar. 10 mars → lun. 16 mars (+4 j) · Alice Martin"],
      ["Planifiée", "BAN · planifiée le ven. 13 mars · Bob Durand"],
      ["Retirée", "BAN · était prévue le mer. 11 mars"],
      ["Passée", "BAN · Alice Martin → Bob Durand"],
      ["Partie", "BAN · une autre personne → non affectée"],
      ["Bloquée", "BAN · Bob Durand · jeu. 12 mars"],
      ["Jetée", "BAN"],
      ["Orpheline", "projet supprimé"],
    ]);
    assert.deepEqual(
      attributs(p, "button.resultat", "data-valeur"),
      [identifiant("t", "nouvelle"), taches.finie.id, taches.decalee.id, taches.planifiee.id, taches.retiree.id, taches.passee.id, taches.partie.id, taches.bloquee.id],
    );
    assert.deepEqual(attributs(p, "button.resultat", "data-action").filter((a) => a !== "aller-resultat"), []);
    // Deleted tasks are static lines; the one of a deleted project has the dot of an unknown colour.
    const supprimees = [...p.querySelectorAll(".resultat.supprimee")];
    assert.deepEqual(supprimees.map((e) => e.tagName), ["DIV", "DIV"]);
    assert.equal(/** @type {HTMLElement} */ (supprimees[1].querySelector(".pastille")).style.background, "var(--pastille-inconnue)");
  });

  test("the hint: since the meeting, when, how long ago, what the markers mean", () => {
    const cas = [
      ["2026-03-11", "aujourd'hui"],
      ["2026-03-10", "hier"],
      ["2026-03-03", "il y a 8 jours"],
    ];
    for (const [date, ilYa] of cas) {
      const { planning } = planningEssai({ taches: { a: {} } });
      const reunion = nouvelleReunion(planning, { nom: "Point", date, heure: "09:05" });
      planning.reunions.push(reunion);
      const aide = /** @type {HTMLElement} */ (panneau(contexte(planning, { reunion }, { onglet: "changements" })).querySelector(".aide"));
      assert.match(aide.textContent ?? "", new RegExp(`^Depuis « Point » \\(\\S+ \\d+ mars, 09 h 05 · ${ilYa}\\)\\. Les post-it concernés portent un repère tant que cet onglet est ouvert\\.$`));
      assert.equal(un(aide, "strong").textContent, "Point");
    }
  });

  test("editable: comparison menu, reminder, close button, nothing changed, the meetings with their buttons", () => {
    const { planning } = planningEssai({ taches: { a: {}, b: {} } });
    const ancienne = nouvelleReunion(planning, { nom: "Ancienne", date: "2026-02-20", heure: "14:30" });
    const recente = nouvelleReunion(planning, { nom: "Récente", date: "2026-03-02", heure: "09:00" });
    planning.reunions.push(ancienne, recente);
    const ctx = contexte(planning, { reunion: ancienne }, { onglet: "changements", rappelReunion: true, edition: "reunion.nom." + recente.id });
    const p = un(panneau(ctx), ".panneau-contenu");
    assert.deepEqual(
      [...p.children].map((e) => e.className || e.tagName),
      ["aide", "champ-ligne", "rappel", "bouton-ajout", "aide", "titre-reunions", "reunion-ligne", "reunion-ligne actif"],
    );
    const menu = un(p, "select");
    assert.equal(menu.dataset.choix, "reunion.ref");
    assert.deepEqual(textes(menu, "option"), ["Récente (02/03)", "Ancienne (20/02)"]);
    assert.deepEqual(attributs(menu, "option", "value"), [recente.id, ancienne.id]);
    assert.equal(/** @type {HTMLSelectElement} */ (menu).value, ancienne.id);
    assert.equal(un(p, ".champ-ligne").textContent?.startsWith("Comparer avec"), true);
    assert.equal(un(p, ".rappel").textContent, "Dernière réunion il y a 9 jours. Pensez à clore la réunion du jour à la fin.");
    const clore = un(p, ".bouton-ajout");
    assert.equal(clore.textContent, "📷 Clore la réunion");
    assert.equal(clore.dataset.action, "clore-reunion");
    assert.equal(clore.title, "Garder une photo du planning : les prochains changements seront comptés à partir de maintenant");
    assert.equal(textes(p, ".aide")[1], "Rien n'a changé depuis cette réunion.");
    assert.equal(un(p, ".titre-reunions").textContent, "Réunions (2)");

    // The most recent first; the one being renamed is an input, the other a value button.
    const [ligneRecente, ligneAncienne] = p.querySelectorAll(".reunion-ligne");
    const saisie = /** @type {HTMLInputElement} */ (un(ligneRecente, "input"));
    assert.equal(saisie.dataset.saisie, "reunion.nom." + recente.id);
    assert.equal(saisie.value, "Récente");
    assert.equal(saisie.maxLength, 80);
    assert.equal(saisie.getAttribute("aria-label"), "Nom de la réunion");
    const nom = un(ligneAncienne, "[data-editer]");
    assert.equal(nom.dataset.editer, "reunion.nom." + ancienne.id);
    assert.equal(nom.textContent, "Ancienne");
    assert.equal(nom.title, "Cliquer pour renommer");
    assert.equal(un(ligneRecente, ".reunion-quand").textContent, "lun. 2 mars, 09 h 00 · 2 tâches");
    // Compare is offered except on the reference meeting.
    assert.deepEqual(attributs(ligneRecente, "button", "data-action"), ["comparer-reunion", "revoir-reunion", "supprimer-reunion"]);
    assert.deepEqual(attributs(ligneAncienne, "button", "data-action"), [null, "revoir-reunion", "supprimer-reunion"]);
    assert.deepEqual(attributs(ligneRecente, "button", "data-valeur"), [recente.id, recente.id, recente.id]);
    const supprimer = un(ligneRecente, '[data-action="supprimer-reunion"]');
    assert.equal(supprimer.textContent, "✕");
    assert.equal(supprimer.title, "Supprimer cette réunion (Ctrl+Z pour annuler)");
    assert.equal(supprimer.getAttribute("aria-label"), "Supprimer Récente");
    assert.equal(un(ligneRecente, '[data-action="comparer-reunion"]').title, "Voir ce qui a changé depuis cette réunion");
    assert.equal(un(ligneRecente, '[data-action="revoir-reunion"]').title, "Afficher le planning tel qu'il était (lecture seule)");
  });

  test("one meeting: no comparison menu; no reminder unless the controller asks", () => {
    const { planning } = planningEssai({ taches: { a: {} } });
    const reunion = nouvelleReunion(planning, { nom: "Seule", date: "2026-03-09", heure: "10:00" });
    planning.reunions.push(reunion);
    const p = panneau(contexte(planning, { reunion }, { onglet: "changements" }));
    assert.equal(p.querySelectorAll("select, .rappel").length, 0);
    assert.equal(p.querySelectorAll(".reunion-ligne").length, 1);
  });

  test("without meetings: the help, the close button", () => {
    const p = un(panneau(contexte(planningEssai().planning, {}, { onglet: "changements" })), ".panneau-contenu");
    assert.deepEqual(textes(p, ":scope > *"), [
      "Aucune réunion enregistrée. En fin de réunion, « Clore la réunion » garde une photo du planning : vous verrez ensuite ce qui a changé depuis (tâches nouvelles, terminées, décalées, réaffectées, supprimées).",
      "📷 Clore la réunion",
    ]);
    const lecture = un(panneau(contexte(planningEssai().planning, {}, { onglet: "changements", lectureSeule: true })), ".panneau-contenu");
    assert.deepEqual(textes(lecture, ":scope > *"), ["Aucune réunion enregistrée."]);
  });

  test("read-only: the hint, the changes, nothing else", () => {
    const { planning, reunion } = depuisReunion();
    planning.reunions.push(reunion, nouvelleReunion(planning, { nom: "Autre", date: "2026-02-01", heure: "08:00" }));
    const p = un(panneau(contexte(planning, { reunion }, { onglet: "changements", lectureSeule: true, rappelReunion: true })), ".panneau-contenu");
    assert.match(textes(p, ".aide")[0], /Les post-it concernés portent un repère\.$/);
    assert.equal(p.querySelectorAll("select, .rappel, .bouton-ajout, .reunion-ligne, [data-editer]").length, 0);
    assert.equal(p.querySelectorAll(".titre-changements").length, 8);
  });

  test("reviewing a past meeting: only the hint and the way back", () => {
    const { planning } = planningEssai({ taches: { a: {} } });
    const revue = nouvelleReunion(planning, { nom: "Point", date: "2026-03-02", heure: "16:45" });
    const p = un(panneau(contexte(planning, { reunion: revue }, { onglet: "changements", lectureSeule: true, revue })), ".panneau-contenu");
    assert.deepEqual(textes(p, ":scope > *"), [
      "Vous regardez le planning tel qu'il était à « Point » (lun. 2 mars, 16 h 45). Rien n'est modifiable.",
      "Revenir au planning",
    ]);
    assert.equal(un(p, "button").dataset.action, "revenir-planning");
  });

  test("in English", () => {
    choisirLangue("en");
    const { planning, reunion } = depuisReunion();
    planning.reunions.push(reunion);
    const p = panneau(contexte(planning, { reunion }, { onglet: "changements" }));
    assert.equal(textes(p, ".aide")[0], "Since “Point lundi” (Tue 10 Mar, 09:05 · yesterday). The post-its concerned carry a marker while this tab is open.");
    assert.deepEqual(textes(p, ".titre-changements").slice(0, 3), ["New (1)", "Completed (1)", "Moved (1)"]);
    assert.deepEqual(textes(p, ".resultat-detail").slice(2, 7), [
      "BAN · Tue 10 Mar → Mon 16 Mar (+4 d) · Alice Martin",
      "BAN · scheduled for Fri 13 Mar · Bob Durand",
      "BAN · was planned for Wed 11 Mar",
      "BAN · Alice Martin → Bob Durand",
      "BAN · someone else → unassigned",
    ]);
    assert.equal(textes(p, ".resultat-detail")[9], "deleted project");
    assert.equal(un(p, ".titre-reunions").textContent, "Meetings (1)");
  });
});

describe("hostile texts", () => {
  test("titles, names and a searched text are shown as text in every list", () => {
    /** @param {string[]} noms */
    const dessiner = (noms) => {
      const [a, b, c] = noms;
      const { planning } = planningEssai({
        personnes: { alice: { nom: b } },
        projets: { banc: { nom: c, code: "BAN" } },
        taches: { z: { titre: a }, x: { titre: a, etiquettes: ["pompe"] }, y: { titre: a, qui: "alice", jour: "2026-03-12", duree_h: 9, etiquettes: ["pompe"] } },
      });
      const reunion = nouvelleReunion(planning, { nom: a, date: "2026-03-02", heure: "10:00" });
      planning.reunions.push(reunion);
      planning.taches[1].placement = placementJour("2026-03-13");
      const racine = document.createElement("div");
      for (const onglet of ["afaire", "alertes", "resultats", "changements"]) {
        racine.append(...rendrePanneau(contexte(planning, { recherche: "pompe", reunion }, { onglet })));
      }
      return racine;
    };
    const attendus = dessiner(["A", "B", "C"]).querySelectorAll("*").length;
    sansBalisage(dessiner(HOSTILES), attendus);
  });
});
