// The close sequence decides afresh at every request: work that would be lost
// (a planning with changes and no file, a failed save) is never closed away
// without the user's answer, whether the request comes from the window
// manager or from Ctrl+W.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { pause } from "./webdriver.js";
import { appeler, dansLaPage, demanderFermeture, fenetresAffichees, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";

/**
 * Queues the answer of the next close question.
 * @param {import("./webdriver.js").Session} session
 * @param {"enregistrer" | "fermer" | "annuler"} reponse
 */
async function repondreFermeture(session, reponse) {
  assert.deepEqual(await appeler(session, "automatisation_fermeture", { reponse }), { resultat: null });
}

/**
 * Asks the window to close as its window manager does, and gives the page
 * time to decide.
 * @param {import("./webdriver.js").Session} session
 */
async function fermerParLeGestionnaire(session) {
  demanderFermeture(session.processus());
  await pause(700);
}

/** @param {import("./webdriver.js").Session} session @returns {boolean} the window is still shown */
const ouverte = (session) => fenetresAffichees(session.processus()).length === 1;

/** @param {import("./webdriver.js").Session} session @param {string} nom */
const renommer = (session, nom) =>
  dansLaPage(session, "c.historique.executer('Renommer', historique.renommerPlanning(args[0]));", nom);

describe("la séquence de fermeture", () => {
  test("un nouveau planning modifié : chaque demande pose la question ; fermer sans enregistrer, par Ctrl+W, ferme", async () => {
    const { session, statut, fermer } = await sessionAvecStatut();
    try {
      await renommer(session, "Brouillon");
      // No answer queued: the question is cancelled, twice; the window stays.
      await fermerParLeGestionnaire(session);
      await fermerParLeGestionnaire(session);
      assert.ok(ouverte(session), "deux demandes sans réponse : la fenêtre reste");
      await repondreFermeture(session, "fermer");
      await session.actions([
        {
          type: "key",
          id: "clavier",
          actions: [{ type: "keyDown", value: "\uE009" }, { type: "keyDown", value: "w" }, { type: "keyUp", value: "w" }, { type: "keyUp", value: "\uE009" }],
        },
      ]).catch(() => {});
      assert.equal(await statut(), "0");
    } finally {
      await fermer();
    }
  });

  test("un enregistrement qui échoue : deux demandes ne ferment pas ; « Enregistrer sous… » garde le travail puis ferme", async () => {
    const { session, statut, fermer } = await sessionAvecStatut();
    try {
      const dossier = join(session.dossier, "Plannings");
      await mkdir(dossier);
      const planning = join(dossier, "Équipe.tessel");
      await writeFile(planning, JSON.stringify(planningEssai({ nom: "Équipe" }).planning));
      await appeler(session, "automatisation_dialogue", { chemin: planning });
      assert.equal(await dansLaPage(session, "await fichiers.ouvrirFichier(c); return c.fichier.nom;"), "Équipe.tessel");
      await rm(dossier, { recursive: true });
      await renommer(session, "Précieux");

      await fermerParLeGestionnaire(session);
      await fermerParLeGestionnaire(session);
      assert.ok(ouverte(session), "l'enregistrement a échoué : la fenêtre reste");
      assert.equal(await dansLaPage(session, "return c.fichier.statut;"), "erreur");

      const copie = join(session.dossier, "Copie.tessel");
      await repondreFermeture(session, "enregistrer");
      await appeler(session, "automatisation_dialogue", { chemin: copie });
      demanderFermeture(session.processus());
      assert.equal(await statut(), "0");
      assert.equal(JSON.parse(await readFile(copie, "utf8")).nom, "Précieux");
      assert.ok(!existsSync(`${copie}.verrou`), "verrou libéré");
    } finally {
      await fermer();
    }
  });
});
