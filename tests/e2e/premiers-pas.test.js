// A first start in the real application: the welcome takes the grid's place
// and each of its buttons does its job in one click, a planning saved before
// offered among them; a task typed while the planning has no project ends
// with the project and the task, undone in one step; ten tasks entered with
// the keyboard alone, their durations typed after their titles; a task
// duplicated beside itself, and the copy undone.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { attendre, binaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete, taper } from "./tessel.js";
import { ARRETE, auditer, decrire, IMPACTS_BLOQUANTS } from "./axe.js";

// The interface in French, whatever the machine's language.
const FRANCAIS = { LANG: "fr_FR.UTF-8", LANGUAGE: "", LC_ALL: "" };

const TOUCHE = { Entree: "\uE007", Echap: "\uE00C", Ctrl: "\uE009", Maj: "\uE008" };

/**
 * A fresh application, started for one test and stopped after it.
 * @param {(session: import("./webdriver.js").Session & { dossier: string }) => Promise<void>} corps
 */
async function premierDemarrage(corps) {
  const session = await ouvrirSession({ env: FRANCAIS });
  try {
    await pagePrete(session);
    await corps(session);
  } finally {
    await session.fermer();
  }
}

/**
 * Clicks the one element matching a selector.
 * @param {import("./webdriver.js").Session} session
 * @param {string} css
 */
async function cliquer(session, css) {
  const n = await session.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css);
  assert.equal(n, 1, css);
}

/** What the planning holds, as the test reads it. */
const CONTENU = `return {
  personnes: c.planning.personnes.map((p) => p.nom),
  projets: c.planning.projets.map((j) => j.nom),
  taches: c.planning.taches.map((t) => [t.titre, c.planning.projets.find((j) => j.id === t.projet)?.nom ?? null, t.duree_h]),
  actions: c.historique.passe.length,
  accueil: document.querySelector("#plateau .accueil") !== null,
};`;

describe("a first start", () => {
  test("the welcome in place of the grid, free of any moderate finding; its buttons add a person and a project, each named at once", () =>
    premierDemarrage(async (session) => {
      assert.deepEqual(await dansLaPage(session, CONTENU), { personnes: [], projets: [], taches: [], actions: 0, accueil: true });
      // Audited once settled: the start's message kept on its line for the
      // audit's time, and not caught halfway through its fading in.
      await dansLaPage(session, "clearTimeout(c.minuterieMessage ?? undefined); c.minuterieMessage = null;");
      await attendre(() => session.executer(ARRETE), "fin des transitions", 10000);
      const violations = (await auditer(session.executer, {})).filter((v) => IMPACTS_BLOQUANTS.includes(v.impact));
      assert.deepEqual(violations, [], decrire(violations));
      await cliquer(session, '.accueil [data-action="nouvelle-personne"]');
      assert.equal(await session.executer("return document.activeElement?.getAttribute('data-saisie');"), "personne.nom");
      await taper(session, ["Alice Martin", TOUCHE.Entree]);
      await cliquer(session, '.accueil [data-action="nouvelle-personne"]');
      await taper(session, ["Bruno Petit", TOUCHE.Entree]);
      assert.deepEqual(await session.executer("return [...document.querySelectorAll('.accueil .accueil-liste li')].map((li) => li.textContent);"), ["AMAlice Martin", "BPBruno Petit"]);
      await cliquer(session, '.accueil [data-action="nouveau-projet"]');
      await taper(session, ["Agence Web", TOUCHE.Entree]);
      const contenu = await dansLaPage(session, CONTENU);
      assert.deepEqual([contenu.personnes, contenu.projets, contenu.accueil], [["Alice Martin", "Bruno Petit"], ["Agence Web"], false]);
      assert.equal(await session.executer("return document.querySelectorAll('#plateau .grille .ligne-tete').length;"), 2, "the grid, one row each");
    }));

  test("its « open a planning » button shows the dialog, and its demonstration button opens the demonstration of the language", () =>
    premierDemarrage(async (session) => {
      await mettreEnFile(session, join(dirname(binaire()), "demonstration-studio.tessel"));
      await cliquer(session, '.accueil [data-action="ouvrir"]');
      await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "planning ouvert par le dialogue");
      assert.match(await dansLaPage(session, "return c.planning.nom;"), /^Product Studio/);
    }).then(() =>
      premierDemarrage(async (session) => {
        await cliquer(session, '.accueil [data-action="ouvrir-demonstration"]');
        await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
        assert.match(await dansLaPage(session, "return c.planning.nom;"), /^Atelier Prototypes/);
        assert.equal(await session.executer("return document.querySelector('#plateau .accueil');"), null);
      }),
    ));

  test("a planning saved before is offered on the welcome of a new one, and opens in one click", () =>
    premierDemarrage(async (session) => {
      const atelier = join(session.dossier, "Atelier.tessel");
      const fichierOuvert = () => dansLaPage(session, "return c.fichier.nom;");
      await cliquer(session, '.accueil [data-action="ouvrir-demonstration"]');
      await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
      await mettreEnFile(session, atelier);
      await taper(session, [[TOUCHE.Ctrl, TOUCHE.Maj, "s"]]);
      await attendre(async () => (await fichierOuvert()) === "Atelier.tessel", "démonstration enregistrée sous Atelier.tessel");
      await mettreEnFile(session, join(session.dossier, "Semaine 2.tessel"));
      await taper(session, [[TOUCHE.Ctrl, "n"]]);
      await attendre(
        async () => (await session.executer("return [...document.querySelectorAll('.accueil [data-action=\"ouvrir-recent\"]')].map((b) => b.dataset.valeur).join();")) === atelier,
        "le planning enregistré offert sur l'accueil du nouveau",
      );
      await cliquer(session, '.accueil [data-action="ouvrir-recent"]');
      await attendre(async () => (await fichierOuvert()) === "Atelier.tessel", "planning récent rouvert");
      assert.match(await dansLaPage(session, "return c.planning.nom;"), /^Atelier Prototypes/);
      assert.equal(await session.executer("return document.querySelector('#plateau .accueil');"), null);
    }));

  test("a task typed while there is no project ends with the project and the task, undone in one step", () =>
    premierDemarrage(async (session) => {
      await cliquer(session, '#panneau [data-action="nouvelle-tache"]');
      assert.equal(await session.executer("return document.activeElement?.getAttribute('data-rapide');"), "projet");
      await taper(session, ["Agence Web", TOUCHE.Entree, "Maquette 3h", TOUCHE.Entree, TOUCHE.Echap]);
      const apres = await dansLaPage(session, CONTENU);
      assert.deepEqual([apres.projets, apres.taches, apres.actions], [["Agence Web"], [["Maquette", "Agence Web", 3]], 1]);
      await session.executer("document.activeElement?.blur();");
      await taper(session, [[TOUCHE.Ctrl, "z"]]);
      const annule = await dansLaPage(session, CONTENU);
      assert.deepEqual([annule.projets, annule.taches, annule.actions], [[], [], 0]);
    }));

  test("ten tasks entered with the keyboard alone, each with the duration typed after its title", () =>
    premierDemarrage(async (session) => {
      await dansLaPage(
        session,
        `const { nouveauProjet } = await module("noyau/modele.js");
        c.historique.executer("Projet", historique.creerObjet("projets", nouveauProjet({ nom: "Atelier", code: "ATE", couleur: "#fbe38e" })));`,
      );
      await session.executer("document.querySelector('#panneau [data-action=\"nouvelle-tache\"]').focus();");
      const lignes = Array.from({ length: 10 }, (_, i) => [`Tâche ${i + 1} ${(i % 4) + 1},5 h`, TOUCHE.Entree]).flat();
      await taper(session, [TOUCHE.Entree, ...lignes, TOUCHE.Echap]);
      const contenu = await dansLaPage(session, CONTENU);
      assert.deepEqual(
        contenu.taches,
        Array.from({ length: 10 }, (_, i) => [`Tâche ${i + 1}`, "Atelier", (i % 4) + 1.5]),
      );
      assert.equal(contenu.actions, 11, "one undoable action per task");
      assert.equal(await session.executer("return document.querySelector('[data-rapide]');"), null, "Escape ended the entry");
      assert.equal(await session.executer("return document.activeElement?.getAttribute('data-action');"), "nouvelle-tache");
    }));

  test("Ctrl+D on a post-it and « Dupliquer » in its sheet copy the task beside itself; the copy is undone alone", () =>
    premierDemarrage(async (session) => {
      const original = await dansLaPage(
        session,
        `const { nouvellePersonne, nouveauProjet, nouvelleTache } = await module("noyau/modele.js");
        const personne = nouvellePersonne({ nom: "Alice Martin", couleur: "#336699" });
        const projet = nouveauProjet({ nom: "Atelier", code: "ATE", couleur: "#fbe38e" });
        const tache = nouvelleTache({ titre: "Gabarit", projet: projet.id, personne: personne.id, placement: { type: "jour", date: c.etat.debut }, duree_h: 2, etiquettes: ["usinage"], statut: "en_cours", statut_depuis: c.etat.debut });
        c.historique.executer("Essai", [...historique.creerObjet("personnes", personne), ...historique.creerObjet("projets", projet), ...historique.creerObjet("taches", tache)]);
        return tache.id;`,
      );
      await session.executer("document.querySelector(`#plateau .postit[data-id=\"${arguments[0]}\"]`).focus();", original);
      await taper(session, [[TOUCHE.Ctrl, "d"]]);
      const copies = await dansLaPage(
        session,
        `return c.planning.taches.map((t) => [t.id === args[0], t.titre, t.personne !== null, t.placement?.date === c.etat.debut, t.duree_h, t.etiquettes, t.statut]);`,
        original,
      );
      assert.deepEqual(copies, [
        [true, "Gabarit", true, true, 2, ["usinage"], "en_cours"],
        [false, "Gabarit", true, true, 2, ["usinage"], "a_faire"],
      ]);
      const focus = await session.executer("return document.activeElement?.getAttribute('data-id');");
      assert.notEqual(focus, original, "the keyboard on the copy");
      assert.equal(await session.executer("return document.querySelectorAll('#plateau .postit[data-id]').length;"), 2, "both in the same cell");
      await taper(session, [[TOUCHE.Ctrl, "z"]]);
      assert.equal(await dansLaPage(session, "return c.planning.taches.length;"), 1, "the copy undone, the task kept");

      await session.executer("document.querySelector('#plateau .postit[data-id]').focus();");
      await taper(session, [TOUCHE.Entree]);
      await cliquer(session, '#panneau [data-action="dupliquer"]');
      assert.equal(await dansLaPage(session, "return c.planning.taches.length;"), 2);
      assert.match(await session.executer("return document.getElementById('message').textContent;"), /^« Gabarit » dupliquée/);
    }));
});
