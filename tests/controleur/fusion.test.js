// A save refused over a file changed elsewhere, on the real page in jsdom
// with a native host that answers as each test says: disjoint changes merged,
// saved over the disk's text and counted; conflicts pausing the saves, shown
// in the banner and the board, settled per record or by taking the disk's
// file with ours kept as a copy.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { ajouterDependance, modifierTache, supprimerTache } from "../../interface/noyau/historique.js";
import { ecrirePlanning, lirePlanning } from "../../interface/noyau/validation.js";
import { copieJson } from "../../interface/noyau/json.js";
import { ouvrirFichier } from "../../interface/controleur/fichiers.js";
import { DELAI_ENREGISTREMENT, enregistrerMaintenant } from "../../interface/controleur/enregistrement.js";
import { fusionEnPause } from "../../interface/controleur/fusion.js";
import { ErreurNative } from "../../interface/stockage.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, echecNatif, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

const EMPREINTE = "e".repeat(64);

/** The base: two tasks of Alice. */
function base() {
  return planningEssai({
    nom: "Équipe",
    personnes: { alice: { nom: "Alice Martin" } },
    taches: { a: { qui: "alice", jour: "2026-03-10", titre: "Rédiger" }, b: { qui: "alice", jour: "2026-03-11", titre: "Relire" } },
  });
}

/**
 * The planning as another writer left it: the base with `modifier` applied.
 * @param {any} planning the base
 * @param {(p: any) => void} modifier
 * @returns {string} its file text
 */
function leurTexte(planning, modifier) {
  const p = copieJson(planning);
  modifier(p);
  return ecrirePlanning(p);
}

/**
 * The refusal of a save over `contenu`, as the native host writes it.
 * @param {string} contenu
 * @param {string} [empreinte]
 */
const refus = (contenu, empreinte = EMPREINTE) => new ErreurNative("modifie_ailleurs", { contenu, empreinte });

/** @param {any} p @param {string} id */
const tache = (p, id) => p.taches.find((/** @type {any} */ x) => x.id === id);

/**
 * A controller on the base opened from "Équipe.tessel".
 * @param {ReturnType<typeof pontEssai>} hote
 */
async function surBase(hote) {
  const { planning, taches } = base();
  hote.repondre("rouvrirDernier", ouverture(planning));
  const c = await controleurDemarre(hote);
  return { c, planning, a: taches.a.id, b: taches.b.id };
}

/** @param {ReturnType<typeof pontEssai>} hote */
const enregistrements = (hote) => hote.appels.filter((a) => a.nom === "enregistrer");

/**
 * The change made here, then its automatic save.
 * @param {any} c
 * @param {any[]} changements
 * @param {any} t the test context
 */
async function changerPuisAttendre(c, changements, t) {
  c.historique.executer("Modifier", changements);
  t.mock.timers.tick(DELAI_ENREGISTREMENT);
  await laisserRepondre();
}

/** @param {any} c @param {string} action @param {string} [valeur] */
function cliquer(c, action, valeur) {
  const selecteur = valeur === undefined ? `[data-action="${action}"]` : `[data-action="${action}"][data-valeur="${valeur}"]`;
  const element = /** @type {HTMLElement | null} */ (c.page.document.querySelector(selecteur));
  assert.ok(element, `${selecteur} affiché`);
  element.click();
}

describe("les changements faits ailleurs et les nôtres sont disjoints", () => {
  test("fusionnés en une action annulable, enregistrés sur le texte du disque nommé, comptés ; « remplace » jusqu'à un enregistrement réussi", async (t) => {
    const hote = pontEssai();
    const { c, planning, a, b } = await surBase(hote);
    const leur = leurTexte(planning, (p) => Object.assign(tache(p, b), { titre: "Relire ailleurs", placement: { type: "jour", date: "2026-03-12" } }));
    hote.repondre("enregistrer", refus(leur), echecNatif("ecriture_impossible", { chemin: "/p/Équipe.tessel", erreur: "No space left on device" }));
    await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Rédiger ici" }), t);

    const appels = enregistrements(hote);
    assert.equal(appels.length, 2, "refusé, puis le planning fusionné écrit aussitôt (en échec), puis rien avant la modification suivante");
    assert.deepEqual(appels.map((x) => x.args[2]), [null, EMPREINTE]);
    const ecrit = /** @type {any} */ (lirePlanning(appels[1].args[0])).planning;
    assert.deepEqual([tache(ecrit, a).titre, tache(ecrit, b).titre, tache(ecrit, b).placement.date], ["Rédiger ici", "Relire ailleurs", "2026-03-12"]);
    assert.deepEqual(c.planning, ecrit, "l'écran montre le planning fusionné");
    assert.equal(c.fichier.statut, "erreur");

    // The failed save after the merge still names the disk's text.
    await changerPuisAttendre(c, modifierTache(c.planning, a, { duree_h: 3 }), t);
    assert.equal(enregistrements(hote).at(-1)?.args[2], EMPREINTE);
    assert.equal(c.fichier.statut, "enregistre");
    await changerPuisAttendre(c, modifierTache(c.planning, a, { duree_h: 2 }), t);
    assert.equal(enregistrements(hote).at(-1)?.args[2], null, "après un enregistrement réussi, plus de texte remplacé");

    c.historique.annuler();
    c.historique.annuler();
    assert.equal(c.historique.dernierLibelle, "Fusion des modifications faites ailleurs");
    c.historique.annuler();
    assert.deepEqual([tache(c.planning, a).titre, tache(c.planning, b).titre], ["Rédiger ici", "Relire"], "annuler revient à notre version");
  });

  test("une même tâche changée des deux côtés, dans des champs différents : fusionnée sans pause, les deux changements gardés", async (t) => {
    const hote = pontEssai();
    const { c, planning, a } = await surBase(hote);
    const leur = leurTexte(planning, (p) => {
      tache(p, a).priorite = "haute";
    });
    hote.repondre("enregistrer", refus(leur));
    await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Rédiger ici" }), t);
    assert.equal(fusionEnPause(c), null);
    assert.equal(c.page.document.querySelector(".ecran-conflits"), null);
    const ecrit = /** @type {any} */ (lirePlanning(/** @type {any} */ (enregistrements(hote).at(-1)).args[0])).planning;
    assert.deepEqual([tache(ecrit, a).titre, tache(ecrit, a).priorite], ["Rédiger ici", "haute"]);
    assert.deepEqual(c.planning, ecrit);
    assert.equal(c.fichier.statut, "enregistre");
    assert.match(String(c.page.message.textContent), /^Le fichier avait été modifié ailleurs : 1 modification fusionnée avec les vôtres/);
  });

  test("le nombre de changements venus d'ailleurs est dit sur la ligne de message, dans les deux langues", async (t) => {
    for (const [langue, attendu] of /** @type {const} */ ([
      ["fr", /^Le fichier avait été modifié ailleurs : 2 modifications fusionnées avec les vôtres/],
      ["en", /^The file had been changed elsewhere: 2 changes merged with yours/],
    ])) {
      const hote = pontEssai();
      hote.repondre("lirePreferences", JSON.stringify({ langue }));
      const { c, planning, a, b } = await surBase(hote);
      const leur = leurTexte(planning, (p) => {
        tache(p, b).titre = "Relire ailleurs";
        p.nom = "Équipe B";
      });
      // The message shown at the merge, before the save that follows clears nothing.
      hote.repondre("enregistrer", refus(leur));
      await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Rédiger ici" }), t);
      assert.match(String(c.page.message.textContent), attendu);
      assert.equal(c.planning.nom, "Équipe B");
      page.renouveler();
    }
  });

  test("le fichier changé de nouveau avant l'enregistrement fusionné : fusionné sur le texte de la première fusion, le nouveau texte nommé", async (t) => {
    const hote = pontEssai();
    const { c, planning, a, b } = await surBase(hote);
    const premier = leurTexte(planning, (p) => {
      tache(p, b).titre = "Relire ailleurs";
    });
    const second = leurTexte(planning, (p) => Object.assign(tache(p, b), { titre: "Relire ailleurs", duree_h: 7 }));
    hote.repondre("enregistrer", refus(premier), refus(second, "f".repeat(64)));
    await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Rédiger ici" }), t);
    const appels = enregistrements(hote);
    assert.deepEqual(appels.map((x) => x.args[2]), [null, EMPREINTE, "f".repeat(64)]);
    const ecrit = /** @type {any} */ (lirePlanning(appels[2].args[0])).planning;
    assert.deepEqual([tache(ecrit, a).titre, tache(ecrit, b).titre, tache(ecrit, b).duree_h], ["Rédiger ici", "Relire ailleurs", 7]);
    assert.equal(c.fichier.statut, "enregistre");
  });

  test("un fichier illisible sur le disque est refusé comme à l'ouverture, sans pause : la modification suivante réessaie", async (t) => {
    const hote = pontEssai();
    const { c, a } = await surBase(hote);
    hote.repondre("enregistrer", refus('{"format":"tessel"'));
    await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Rédiger ici" }), t);
    assert.match(String(c.page.message.textContent), /^Fichier « Équipe\.tessel » refusé : /);
    assert.equal(c.fichier.statut, "erreur");
    assert.equal(fusionEnPause(c), null);
    await changerPuisAttendre(c, modifierTache(c.planning, a, { duree_h: 2 }), t);
    assert.equal(enregistrements(hote).length, 2);
  });
});

describe("les deux côtés ont changé le même élément", () => {
  /**
   * A and B retitled the same task: the refusal and the pause.
   * @param {any} t
   */
  async function enConflit(t) {
    const hote = pontEssai();
    const { c, planning, a, b } = await surBase(hote);
    const leur = leurTexte(planning, (p) => {
      tache(p, a).titre = "Titre ailleurs";
      tache(p, b).duree_h = 6;
    });
    hote.repondre("enregistrer", refus(leur));
    await changerPuisAttendre(c, modifierTache(c.planning, a, { titre: "Titre ici" }), t);
    return { hote, c, a, b, leur };
  }

  test("l'enregistrement est suspendu, le bandeau le dit, l'écran des conflits montre les deux versions ; rien ne quitte la mémoire", async (t) => {
    const { hote, c, a } = await enConflit(t);
    const document = c.page.document;
    const bandeau = /** @type {HTMLElement} */ (document.getElementById("bandeau-info"));
    assert.equal(bandeau.hidden, false);
    assert.match(String(bandeau.textContent), /Enregistrement automatique suspendu/);
    assert.ok(bandeau.classList.contains("alerte"));
    const conflits = [...document.querySelectorAll("#plateau .ecran-conflits .conflit")];
    assert.equal(conflits.length, 1, "la durée changée ailleurs seulement n'est pas en conflit");
    assert.match(String(conflits[0].textContent), /Tâche « Titre ici ».*Votre version.*Titre.*Titre ici.*Version du fichier.*Titre.*Titre ailleurs/);
    assert.ok(/** @type {HTMLButtonElement} */ (document.querySelector('[data-action="fusion-appliquer"]')).disabled);
    assert.match(String(c.page.message.textContent), /1 modification en conflit/);

    await changerPuisAttendre(c, modifierTache(c.planning, a, { duree_h: 2 }), t);
    await enregistrerMaintenant(c);
    await ouvrirFichier(c);
    assert.equal(enregistrements(hote).length, 1, "ni l'enregistrement automatique, ni Ctrl+S n'écrivent");
    assert.ok(!hote.noms().includes("ouvrir"), "un autre planning n'est pas ouvert sur des modifications non écrites");
    assert.equal(c.fichier.statut, "erreur");
  });

  for (const [cote, titre] of /** @type {const} */ ([
    ["notre", "Titre ici"],
    ["leur", "Titre ailleurs"],
  ])) {
    test(`le choix « ${cote} » donne le planning attendu, enregistré sur le texte du disque et l'enregistrement repris`, async (t) => {
      const { hote, c, a, b } = await enConflit(t);
      cliquer(c, "fusion-choisir", `taches/${a}/titre|${cote}`);
      assert.ok(c.page.document.querySelector(`[data-valeur="taches/${a}/titre|${cote}"]`)?.classList.contains("actif"));
      cliquer(c, "fusion-appliquer");
      await laisserRepondre();
      const dernier = /** @type {any} */ (enregistrements(hote).at(-1));
      assert.equal(dernier.args[2], EMPREINTE);
      const ecrit = /** @type {any} */ (lirePlanning(dernier.args[0])).planning;
      assert.deepEqual([tache(ecrit, a).titre, tache(ecrit, b).duree_h], [titre, 6]);
      assert.equal(fusionEnPause(c), null);
      assert.equal(c.page.document.querySelector(".ecran-conflits"), null);
      assert.equal(/** @type {HTMLElement} */ (c.page.document.getElementById("bandeau-info")).hidden, true);
      assert.equal(c.fichier.statut, "enregistre");
    });
  }

  test("une dépendance vers une tâche supprimée ailleurs est un conflit nommant la faute ; prendre leur version la règle", async (t) => {
    const hote = pontEssai();
    const { c, planning, a, b } = await surBase(hote);
    const leur = leurTexte(planning, (p) => {
      p.taches = p.taches.filter((/** @type {any} */ x) => x.id !== b);
    });
    hote.repondre("enregistrer", refus(leur));
    await changerPuisAttendre(c, ajouterDependance(c.planning, a, b), t);
    const conflit = c.page.document.querySelector(".conflit");
    assert.match(String(conflit?.querySelector(".conflit-message")?.textContent), /^Le planning fusionné serait refusé : /);
    cliquer(c, "fusion-choisir", `taches/${a}/dependances|leur`);
    cliquer(c, "fusion-appliquer");
    await laisserRepondre();
    const ecrit = /** @type {any} */ (lirePlanning(/** @type {any} */ (enregistrements(hote).at(-1)).args[0])).planning;
    assert.deepEqual(ecrit.taches.map((/** @type {any} */ x) => [x.id, x.dependances]), [[a, []]]);
  });

  test("prendre le fichier du disque : notre version écrite en copie d'abord, puis le fichier du disque redevient le fichier courant", async (t) => {
    const { hote, c, a, leur } = await enConflit(t);
    // The disk may have changed again since the refusal: what is reopened is taken.
    const relu = lirePlanning(leur);
    hote.repondre("rouvrirDernier", ouverture(/** @type {any} */ (relu).planning, { verrou: "bob@poste:12" }));
    hote.repondre("enregistrerSous", "Équipe (ma version).tessel");
    const avant = hote.appels.length;
    cliquer(c, "fusion-prendre-disque");
    await laisserRepondre();
    assert.deepEqual(hote.noms().slice(avant), ["rouvrirDernier", "enregistrerSous", "confirmerOuverture"]);
    const [texteCopie, nomPropose] = /** @type {any} */ (hote.appels.find((x) => x.nom === "enregistrerSous")).args;
    assert.equal(tache(/** @type {any} */ (lirePlanning(texteCopie)).planning, a).titre, "Titre ici");
    assert.equal(nomPropose, "Équipe (ma version)");
    assert.deepEqual(hote.appels.at(-1)?.args, [false]);
    assert.equal(tache(c.planning, a).titre, "Titre ailleurs");
    assert.deepEqual(c.fichier, { nom: "Équipe.tessel", statut: "enregistre", heure: null });
    assert.equal(fusionEnPause(c), null);
    assert.match(String(c.page.message.textContent), /gardée dans « Équipe \(ma version\)\.tessel »/);

    await changerPuisAttendre(c, modifierTache(c.planning, a, { duree_h: 1 }), t);
    assert.equal(enregistrements(hote).at(-1)?.args[2], null, "le texte relu est la nouvelle base");
  });

  test("prendre le fichier du disque sans copie écrite, ou sans le relire, ne change rien : la pause reste", async (t) => {
    for (const [cas, reponses, appelsAttendus] of /** @type {const} */ ([
      ["fenêtre annulée", { enregistrerSous: null }, ["rouvrirDernier", "enregistrerSous", "abandonnerOuverture"]],
      ["copie refusée", { enregistrerSous: echecNatif("ecriture_impossible", { chemin: "/p/Équipe (ma version).tessel", erreur: "No space left on device" }) }, ["rouvrirDernier", "enregistrerSous", "abandonnerOuverture"]],
      ["dernier fichier d'un autre nom", { rouvrirDernier: "autre" }, ["rouvrirDernier", "abandonnerOuverture"]],
      ["fichier disparu", { rouvrirDernier: null }, ["rouvrirDernier"]],
    ])) {
      const { hote, c, a, leur } = await enConflit(t);
      const relu = /** @type {any} */ (lirePlanning(leur)).planning;
      const rouvert = !("rouvrirDernier" in reponses) ? ouverture(relu) : reponses.rouvrirDernier && ouverture(relu, { nom: "Autre.tessel" });
      hote.repondre("rouvrirDernier", rouvert);
      if ("enregistrerSous" in reponses) hote.repondre("enregistrerSous", reponses.enregistrerSous);
      const avant = hote.appels.length;
      cliquer(c, "fusion-prendre-disque");
      await laisserRepondre();
      assert.deepEqual(hote.noms().slice(avant), appelsAttendus, cas);
      assert.equal(tache(c.planning, a).titre, "Titre ici", cas);
      assert.notEqual(fusionEnPause(c), null, cas);
      assert.equal(c.fichier.nom, "Équipe.tessel", cas);
      page.renouveler();
    }
  });

  test("l'ouverture du fichier refusée après la copie : on continue dans la copie, qui tient notre version", async (t) => {
    const { hote, c, a, leur } = await enConflit(t);
    hote.repondre("rouvrirDernier", ouverture(/** @type {any} */ (lirePlanning(leur)).planning));
    hote.repondre("enregistrerSous", "Équipe (ma version).tessel");
    hote.repondre("confirmerOuverture", echecNatif("aucune_ouverture"));
    cliquer(c, "fusion-prendre-disque");
    await laisserRepondre();
    assert.equal(tache(c.planning, a).titre, "Titre ici");
    assert.equal(c.fichier.nom, "Équipe (ma version).tessel");
    assert.equal(fusionEnPause(c), null);
    await changerPuisAttendre(c, supprimerTache(c.planning, a), t);
    assert.equal(enregistrements(hote).at(-1)?.args[2], null);
  });
});
