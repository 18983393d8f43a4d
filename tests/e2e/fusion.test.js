// One planning file open in two instances of the real application (each with
// its own home, the second told of the first's lock and going on), and one
// replaced as a whole by a sync service: disjoint changes merged into the
// file and onto both screens by each side's next save, different fields of
// one task too; a title changed on both sides shown as a conflict of that
// field alone, each choice (mine, theirs, the disk's file with mine kept as a
// copy) giving the expected file with nothing lost.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { rename, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { cliquerDans as cliquer, dansLaPage, mettreEnFile, modifierTache as modifier, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

/** @typedef {import("./tessel.js").SessionTessel} SessionTessel */

// The C locale names no language: the interface speaks French.
const IDENTITE = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };

/** A day of this week other than today, where the grid shows a moved post-it. */
const lundi = debutSemaine(aujourdhui(), 1);
const AUTRE_JOUR = lundi === aujourdhui() ? ajouterJours(lundi, 1) : lundi;

/** @param {string} chemin @returns {any} the planning in a file */
const lu = (chemin) => JSON.parse(readFileSync(chemin, "utf8"));

/** @param {any} planning @param {string} id */
const tache = (planning, id) => planning.taches.find((/** @type {any} */ t) => t.id === id);

/**
 * What a session shows: its planning's two tasks, the post-its' texts, the
 * banner, the conflicts screen (its cards and the changes in them), the
 * message and the file state.
 * @param {SessionTessel} session
 */
const ecran = (session) =>
  dansLaPage(
    session,
    `return {
      taches: c.planning.taches.map((t) => ({ id: t.id, titre: t.titre, priorite: t.priorite, placement: t.placement })),
      postits: [...document.querySelectorAll("#plateau .postit[data-id]")].map((e) => e.textContent),
      bandeau: document.getElementById("bandeau-info").hidden ? "" : document.getElementById("bandeau-info").textContent,
      conflits: document.querySelectorAll("#plateau .ecran-conflits .conflit").length,
      changes: [...document.querySelectorAll("#plateau .ecran-conflits .conflit-change")].map((e) => e.dataset.cle),
      message: c.page.message.textContent,
      fichier: c.fichier.nom,
      statut: c.fichier.statut,
    };`,
  );

/**
 * Waits until a session's screen matches.
 * @param {SessionTessel} session
 * @param {(e: any) => boolean} condition
 * @param {string} quoi
 */
async function attendreEcran(session, condition, quoi) {
  /** @type {any} */
  let dernier;
  await attendre(async () => condition((dernier = await ecran(session))), quoi, 10000).catch((erreur) => {
    throw new Error(`${erreur.message} : ${JSON.stringify(dernier)}`);
  });
  return dernier;
}

describe("un planning ouvert dans deux instances, ou remplacé par un service de synchronisation", () => {
  /** @type {Awaited<ReturnType<typeof dossierTemporaire>>} */
  let dossier;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>[]} */
  const instances = [];
  let chemin = "";
  /** @type {Record<string, string>} */
  let ids = {};
  /** @type {SessionTessel} */
  let A;
  /** @type {SessionTessel} */
  let B;

  before(async () => {
    dossier = await dossierTemporaire();
    chemin = join(dossier.dossier, "Équipe.tessel");
    const { planning, taches } = planningEssai({
      nom: "Équipe",
      personnes: { alice: { nom: "Alice Martin" } },
      taches: { un: { qui: "alice", jour: aujourdhui(), titre: "Rédiger" }, deux: { qui: "alice", jour: aujourdhui(), titre: "Relire" } },
    });
    ids = { un: taches.un.id, deux: taches.deux.id };
    await writeFile(chemin, ecrirePlanning(planning));
    for (const premier of [true, false]) {
      const instance = await sessionAvecStatut({ env: IDENTITE });
      instances.push(instance);
      await mettreEnFile(instance.session, chemin);
      await dansLaPage(instance.session, "await fichiers.ouvrirFichier(c);");
      const e = await attendreEcran(instance.session, (x) => x.fichier === "Équipe.tessel", "planning ouvert");
      // The second opening is only warned of the first instance's lock.
      if (!premier) assert.match(e.message, /^Attention : « Équipe\.tessel » semble déjà ouvert ailleurs/);
    }
    [A, B] = instances.map((i) => i.session);
  });
  after(async () => {
    for (const instance of instances) await instance.fermer();
    await dossier?.effacer();
  });

  test("A déplace la tâche 1 pendant que B renomme la tâche 2 : les deux changements dans le fichier et sur les deux écrans", async () => {
    await modifier(A, ids.un, { placement: { type: "jour", date: AUTRE_JOUR } });
    await attendre(() => tache(lu(chemin), ids.un).placement.date === AUTRE_JOUR, "déplacement de A écrit", 5000);

    await modifier(B, ids.deux, { titre: "Relire à deux" });
    await attendre(() => tache(lu(chemin), ids.deux).titre === "Relire à deux", "renommage de B écrit", 5000);
    assert.equal(tache(lu(chemin), ids.un).placement.date, AUTRE_JOUR, "le déplacement de A est resté dans le fichier");
    const b = await attendreEcran(B, (x) => x.statut === "enregistre", "B enregistré");
    assert.equal(tache(b, ids.un).placement.date, AUTRE_JOUR, "B montre le déplacement de A");
    assert.ok(b.postits.some((/** @type {string} */ t) => t.includes("Relire à deux")));
    assert.match(b.message, /^Le fichier avait été modifié ailleurs : 1 modification fusionnée avec les vôtres/);

    // A's next save merges B's change.
    await modifier(A, ids.un, { duree_h: 3 });
    await attendre(() => tache(lu(chemin), ids.un).duree_h === 3, "modification suivante de A écrite", 5000);
    const fichier = lu(chemin);
    assert.deepEqual(
      [tache(fichier, ids.un).placement.date, tache(fichier, ids.deux).titre],
      [AUTRE_JOUR, "Relire à deux"],
    );
    const a = await attendreEcran(A, (x) => x.statut === "enregistre", "A enregistré");
    assert.equal(tache(a, ids.deux).titre, "Relire à deux", "A montre le renommage de B");
    assert.ok(a.postits.some((/** @type {string} */ t) => t.includes("Relire à deux")));
  });

  test("A change la priorité de la tâche 1 pendant que B change son titre : les deux gardés, sans écran des conflits", async () => {
    await modifier(A, ids.un, { priorite: "haute" });
    await attendre(() => tache(lu(chemin), ids.un).priorite === "haute", "priorité de A écrite", 5000);

    await modifier(B, ids.un, { titre: "Rédiger à deux" });
    await attendre(() => tache(lu(chemin), ids.un).titre === "Rédiger à deux", "titre de B écrit", 5000);
    assert.equal(tache(lu(chemin), ids.un).priorite, "haute", "la priorité de A est restée dans le fichier");
    const b = await attendreEcran(B, (x) => x.statut === "enregistre", "B enregistré");
    assert.deepEqual([b.conflits, b.bandeau], [0, ""]);
    assert.deepEqual([tache(b, ids.un).titre, tache(b, ids.un).priorite], ["Rédiger à deux", "haute"], "B montre la priorité de A");
    assert.match(b.message, /^Le fichier avait été modifié ailleurs : 1 modification fusionnée avec les vôtres/);

    // A's next save merges B's title.
    await modifier(A, ids.un, { duree_h: 2 });
    await attendre(() => tache(lu(chemin), ids.un).duree_h === 2, "modification suivante de A écrite", 5000);
    const fichier = lu(chemin);
    assert.deepEqual([tache(fichier, ids.un).titre, tache(fichier, ids.un).priorite], ["Rédiger à deux", "haute"]);
    const a = await attendreEcran(A, (x) => x.statut === "enregistre", "A enregistré");
    assert.deepEqual([a.conflits, a.bandeau], [0, ""]);
    assert.equal(tache(a, ids.un).titre, "Rédiger à deux", "A montre le titre de B");
    assert.ok(a.postits.some((/** @type {string} */ t) => t.includes("Rédiger à deux")));
  });

  test("A et B changent le titre de la même tâche : le conflit est montré, rien n'est perdu, et chaque choix donne le fichier attendu", async () => {
    // B keeps its own title.
    await modifier(A, ids.un, { titre: "Titre de A" });
    await attendre(() => tache(lu(chemin), ids.un).titre === "Titre de A", "titre de A écrit", 5000);
    await modifier(B, ids.un, { titre: "Titre de B" });
    let b = await attendreEcran(B, (x) => x.conflits === 1, "conflit montré à B");
    assert.deepEqual(b.changes, [`taches/${ids.un}/titre`], "seul le titre est en conflit");
    assert.match(b.bandeau, /Enregistrement automatique suspendu/);
    assert.equal(b.statut, "erreur");
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(tache(lu(chemin), ids.un).titre, "Titre de A", "rien n'est écrit pendant la pause");
    await cliquer(B, `[data-action="fusion-choisir"][data-valeur="taches/${ids.un}/titre|notre"]`);
    await cliquer(B, '[data-action="fusion-appliquer"]');
    await attendre(() => tache(lu(chemin), ids.un).titre === "Titre de B", "choix de B écrit", 5000);
    b = await attendreEcran(B, (x) => x.conflits === 0 && x.bandeau === "", "pause levée chez B");
    assert.equal(tache(lu(chemin), ids.deux).titre, "Relire à deux");

    // A, whose base still holds its own title, meets B's choice and takes it.
    await modifier(A, ids.un, { titre: "Titre de A, encore" });
    await attendreEcran(A, (x) => x.conflits === 1, "conflit montré à A");
    assert.equal(tache(lu(chemin), ids.un).titre, "Titre de B");
    await cliquer(A, `[data-action="fusion-choisir"][data-valeur="taches/${ids.un}/titre|leur"]`);
    await cliquer(A, '[data-action="fusion-appliquer"]');
    const a = await attendreEcran(A, (x) => x.conflits === 0 && x.statut === "enregistre", "choix de A appliqué");
    assert.equal(tache(a, ids.un).titre, "Titre de B");
    assert.equal(tache(lu(chemin), ids.un).titre, "Titre de B");

    // B takes the disk's file, its own title kept in a copy.
    await modifier(A, ids.un, { titre: "Titre de A, enfin" });
    await attendre(() => tache(lu(chemin), ids.un).titre === "Titre de A, enfin", "nouveau titre de A écrit", 5000);
    await modifier(B, ids.un, { titre: "Titre de B, gardé" });
    await attendreEcran(B, (x) => x.conflits === 1, "second conflit montré à B");
    const copie = join(dossier.dossier, "Équipe (ma version).tessel");
    await mettreEnFile(B, copie);
    await cliquer(B, '[data-action="fusion-prendre-disque"]');
    b = await attendreEcran(B, (x) => x.conflits === 0 && x.fichier === "Équipe.tessel" && tache(x, ids.un).titre === "Titre de A, enfin", "fichier du disque pris par B");
    assert.match(b.message, /votre version est gardée dans « Équipe \(ma version\)\.tessel »/);
    assert.equal(tache(lu(copie), ids.un).titre, "Titre de B, gardé");
    assert.equal(tache(lu(chemin), ids.un).titre, "Titre de A, enfin");
    // The file B edits is the shared one again.
    await modifier(B, ids.deux, { duree_h: 5 });
    await attendre(() => tache(lu(chemin), ids.deux).duree_h === 5, "B écrit de nouveau dans le fichier partagé", 5000);
    assert.notEqual(tache(lu(copie), ids.deux).duree_h, 5);
  });

  test("un service de synchronisation remplace le fichier entier pendant une modification non enregistrée : fusionnée à l'enregistrement", async () => {
    // A's base is older than the file (B wrote since): its next save merges that too.
    const remplacant = lu(chemin);
    tache(remplacant, ids.deux).titre = "Relire, synchronisé";
    await modifier(A, ids.un, { duree_h: 1 });
    // Within the second before the automatic save: written elsewhere, renamed over the file.
    const ailleurs = join(dossier.dossier, ".Équipe.tessel.sync");
    await writeFile(ailleurs, ecrirePlanning(remplacant));
    await rename(ailleurs, chemin);
    await attendre(() => tache(lu(chemin), ids.un).duree_h === 1, "modification de A écrite", 5000);
    const fichier = lu(chemin);
    assert.deepEqual([tache(fichier, ids.deux).titre, tache(fichier, ids.deux).duree_h], ["Relire, synchronisé", 5]);
    const a = await attendreEcran(A, (x) => x.statut === "enregistre", "A enregistré");
    assert.equal(tache(a, ids.deux).titre, "Relire, synchronisé");
    assert.match(a.message, /^Le fichier avait été modifié ailleurs : \d+ modifications? fusionnées? avec les vôtres/);
    assert.ok(!existsSync(ailleurs));
  });
});
