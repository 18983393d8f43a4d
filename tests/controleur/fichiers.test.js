// The file workflow of the controller on the real page in jsdom, with a
// native host that records its calls: the automatic save and its one save at
// a time, failed saves, opening (refused, demonstration, lock, conversion),
// save as, new planning, restore, and the close of the window.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { renommerPlanning } from "../../interface/noyau/historique.js";
import { nomDepuisFichier } from "../../interface/noyau/modele.js";
import { lirePlanning } from "../../interface/noyau/validation.js";
import {
  adopterFichier,
  choisirSauvegarde,
  fermer,
  nouveauPlanning,
  ouvrirFichier,
  ouvrirSauvegardes,
  restaurerSauvegarde,
} from "../../interface/controleur/fichiers.js";
import { DELAI_ENREGISTREMENT, enregistrerMaintenant, enregistrerSous } from "../../interface/controleur/enregistrement.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, detenteurIci, echecNatif, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

/**
 * A started controller on a planning opened from "Équipe.tessel".
 * @param {ReturnType<typeof pontEssai>} hote
 */
async function surFichier(hote) {
  hote.repondre("rouvrirDernier", ouverture(planningEssai({ nom: "Équipe", personnes: { alice: {} } }).planning));
  const c = await controleurDemarre(hote);
  assert.equal(c.fichier.statut, "enregistre");
  return c;
}

/** @param {any} c @param {string} nom */
const renommer = (c, nom) => c.historique.executer("Renommer", renommerPlanning(nom));

/** @param {ReturnType<typeof pontEssai>} hote @returns {string[]} the planning names written by `enregistrer` */
const ecrits = (hote) =>
  hote.appels.filter((a) => a.nom === "enregistrer").map((a) => /** @type {any} */ (lirePlanning(a.args[0])).planning.nom);

/** A promise and the function that settles it. */
function enAttente() {
  /** @type {(v: any) => void} */
  let resoudre = () => {};
  const promesse = new Promise((r) => (resoudre = r));
  return { promesse, resoudre };
}

describe("l'enregistrement automatique", () => {
  test("trois modifications en moins d'une seconde : un seul enregistrement, une seconde après la troisième", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const statuts = [];
    for (const nom of ["A", "B", "C"]) {
      renommer(c, nom);
      statuts.push(c.page.etatFichier.textContent);
      t.mock.timers.tick(400);
    }
    t.mock.timers.tick(DELAI_ENREGISTREMENT - 401);
    assert.deepEqual(ecrits(hote), []);
    t.mock.timers.tick(1);
    statuts.push(c.page.etatFichier.textContent);
    await laisserRepondre();
    statuts.push(c.page.etatFichier.textContent);
    assert.deepEqual(ecrits(hote), ["C"]);
    assert.deepEqual(statuts, [
      "modifications en attente…",
      "modifications en attente…",
      "modifications en attente…",
      "enregistrement…",
      "enregistré à 14 h 05",
    ]);
    const [, horodatage] = hote.appels.find((a) => a.nom === "enregistrer")?.args ?? [];
    assert.deepEqual(horodatage, new Date(2026, 2, 11, 14, 5, 0), "l'heure de la copie horaire vient de l'horloge");
  });

  test("une modification pendant un enregistrement est écrite par un second, juste après", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const premier = enAttente();
    hote.repondre("enregistrer", () => premier.promesse);
    renommer(c, "A");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    renommer(c, "B");
    enregistrerMaintenant(c);
    assert.deepEqual(ecrits(hote), ["A"], "un seul enregistrement à la fois");
    premier.resoudre("Équipe.tessel");
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["A", "B"]);
    assert.equal(c.fichier.statut, "enregistre");
  });

  test("le statut ne dit pas « enregistré » quand une modification attend encore", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const premier = enAttente();
    hote.repondre("enregistrer", () => premier.promesse);
    renommer(c, "A");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    renommer(c, "B");
    premier.resoudre("Équipe.tessel");
    await laisserRepondre();
    assert.equal(c.page.etatFichier.textContent, "modifications en attente…");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["A", "B"]);
    assert.equal(c.fichier.statut, "enregistre");
  });

  test("un échec garde tout en mémoire, le dit, et la modification suivante réenregistre", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    hote.repondre("enregistrer", echecNatif("ecriture_impossible", { chemin: "/p/Équipe.tessel", erreur: "No space left on device" }));
    renommer(c, "A");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.equal(c.page.etatFichier.textContent, "⚠ non enregistré");
    assert.equal(
      c.page.message.textContent,
      "Enregistrement impossible : « /p/Équipe.tessel » ne peut pas être écrit (No space left on device). Vos modifications sont toujours à l'écran : réessayez (Ctrl+S) ou « Enregistrer sous… ».",
    );
    assert.equal(c.planning.nom, "A");
    t.mock.timers.tick(10 * DELAI_ENREGISTREMENT);
    assert.equal(ecrits(hote).length, 1, "pas de nouvel essai sans modification ni Ctrl+S");

    renommer(c, "B");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["A", "B"]);
    assert.equal(c.fichier.statut, "enregistre");
  });

  test("d'une erreur native, le message dit l'opération une fois, puis la cause, son chemin et quoi faire", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const cause = { code: "pas_un_dossier", details: { chemin: "/p/Équipe.tessel.sauvegardes", sorte: "fichier" } };
    hote.repondre("enregistrer", echecNatif("copie_sauvegarde_impossible", { cause }));
    renommer(c, "A");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.match(
      String(c.page.message.textContent),
      /^Enregistrement impossible : la copie de sauvegarde a échoué : « \/p\/Équipe\.tessel\.sauvegardes » devrait être un dossier mais c'est un fichier : déplacez-le ou renommez-le\. Vos/,
    );
  });

  test("sans fichier, rien n'est jamais écrit et le statut reste « non enregistré »", async (t) => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    renommer(c, "A");
    t.mock.timers.tick(10 * DELAI_ENREGISTREMENT);
    await enregistrerMaintenant(c);
    assert.deepEqual(ecrits(hote), []);
    assert.equal(c.page.etatFichier.textContent, "non enregistré");
  });
});

describe("l'ouverture d'un fichier", () => {
  test("un fichier refusé garde le planning, son fichier et son statut, donne le chemin de la faute et abandonne l'ouverture", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const avant = c.planning;
    const { planning } = planningEssai();
    planning.reglages.equipe.heures_par_jour = 30;
    hote.repondre("ouvrir", ouverture(planning, { nom: "Faux.tessel" }));
    await ouvrirFichier(c);
    assert.equal(c.planning, avant);
    assert.deepEqual([c.fichier.nom, c.fichier.statut], ["Équipe.tessel", "enregistre"]);
    assert.match(String(c.page.message.textContent), /^Fichier « Faux\.tessel » refusé : reglages\.equipe\.heures_par_jour : .+\.$/);
    assert.deepEqual(hote.noms().slice(-2), ["ouvrir", "abandonnerOuverture"]);
  });

  test("une démonstration est ramenée à la semaine, sans fichier, et jamais confirmée comme fichier courant", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const { planning } = planningEssai({ nom: "Démo", personnes: { alice: {} }, taches: { a: { qui: "alice", jour: "2026-01-06" } } });
    const texte = JSON.stringify({ ...planning, demonstration: "2026-01-05" }, null, 2);
    assert.ok(await adopterFichier(c, { nom: "demo.tessel", contenu: texte, verrou: "quelqu'un", verrous: [detenteurIci("quelqu'un")] }, false));
    assert.deepEqual(c.fichier, { nom: null, statut: "demo", heure: null });
    assert.ok(!("demonstration" in c.planning));
    assert.deepEqual(c.planning.taches[0].placement, { type: "jour", date: "2026-03-10" }, "le mardi de la référence devient celui de la semaine");
    assert.deepEqual(hote.appels.filter((a) => a.nom === "confirmerOuverture").at(-1)?.args, [true]);
    assert.match(String(c.page.message.textContent), /^Démonstration « Démo » ouverte/);
  });

  test("un seul message : le verrou d'abord (d'une autre instance, puis celui qui n'est pas un fichier), puis la conversion, puis « ouvert » sauf en silence", async () => {
    const { planning } = planningEssai({ nom: "Équipe Sud" });
    const formatDeux = JSON.parse(JSON.stringify(planning));
    formatDeux.version = 2;
    delete formatDeux.reunions;
    delete formatDeux.reglages.alertes.bloquee_jours;
    const cas = [
      { contenu: JSON.stringify(formatDeux), verrou: "anne sur poste-1", irregulier: null, silencieux: false, attendu: /^Attention : « Équipe\.tessel » semble déjà ouvert ailleurs \(anne sur poste-1\)/ },
      // A lock's content is anyone's: what could hide or turn the warning around is shown as a code.
      { contenu: undefined, verrou: "anne\u202E)1-etsop ruS\n\u001B[2J", irregulier: null, silencieux: true, attendu: /^Attention : « Équipe\.tessel » semble déjà ouvert ailleurs \(anne\[U\+202E\]\)1-etsop ruS\[U\+000A\]\[U\+001B\]\[2J\), ou/ },
      { contenu: JSON.stringify(formatDeux), verrou: null, irregulier: "fifo", silencieux: true, attendu: /^Attention : « Équipe\.tessel\.verrou », qui signale aux autres instances de Tessel' que ce planning est ouvert, n'était pas un fichier mais un tube nommé \(FIFO\) : Tessel' l'a remplacé par son propre verrou\.$/ },
      { contenu: undefined, verrou: null, irregulier: "lien", silencieux: false, attendu: /^Attention : « Équipe\.tessel\.verrou ».* mais un lien symbolique : Tessel' l'a remplacé/ },
      { contenu: undefined, verrou: null, irregulier: "dossier", silencieux: false, attendu: /^Attention : « Équipe\.tessel\.verrou » est un dossier : Tessel' ne peut pas y poser son verrou/ },
      { contenu: JSON.stringify(formatDeux), verrou: null, irregulier: null, silencieux: true, attendu: /^Planning « Équipe Sud » ouvert\. Il venait d'une version précédente de Tessel' \(format 2\)/ },
      { contenu: undefined, verrou: null, irregulier: null, silencieux: false, attendu: /^Planning « Équipe Sud » ouvert\.$/ },
      { contenu: undefined, verrou: null, irregulier: null, silencieux: true, attendu: /^$/ },
    ];
    for (const { contenu, verrou, irregulier, silencieux, attendu } of cas) {
      const hote = pontEssai();
      const c = await controleurDemarre(hote);
      c.page.message.textContent = "";
      assert.ok(await adopterFichier(c, ouverture(planning, { contenu, verrou, irregulier }), silencieux));
      assert.match(String(c.page.message.textContent), attendu);
      assert.deepEqual(c.fichier, { nom: "Équipe.tessel", statut: "enregistre", heure: null });
      assert.ok(!hote.noms().includes("enregistrer"), "ouvrir n'écrit pas le fichier");
    }
  });

  test("une modification en attente est écrite avant l'ouverture ; un échec de cet enregistrement arrête l'ouverture", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    renommer(c, "Modifié");
    hote.repondre("enregistrer", echecNatif("ecriture_impossible", { chemin: "/p/Équipe.tessel", erreur: "Read-only file system" }));
    await ouvrirFichier(c);
    assert.ok(!hote.noms().includes("ouvrir"), "le planning modifié n'est pas remplacé");
    assert.equal(c.planning.nom, "Modifié");
    assert.equal(c.fichier.statut, "erreur");

    hote.repondre("ouvrir", ouverture(planningEssai({ nom: "Autre" }).planning, { nom: "Autre.tessel" }));
    await ouvrirFichier(c);
    assert.deepEqual(ecrits(hote), ["Modifié", "Modifié"]);
    assert.equal(c.planning.nom, "Autre");
    // The conflict copies a sync engine left are looked for once the file is adopted.
    assert.deepEqual(hote.noms().slice(-4), ["enregistrer", "ouvrir", "confirmerOuverture", "listerCopiesConflit"]);
  });
});

describe("un planning en lecture seule", () => {
  /** @param {any} c @returns {HTMLElement} */
  const bandeau = (c) => /** @type {HTMLElement} */ (c.page.document.getElementById("bandeau-info"));

  test("ouvert comme tel : le bandeau le dit et offre « Enregistrer sous… », l'enregistrement refusé le dit, la modification reste", async (t) => {
    const hote = pontEssai();
    hote.repondre("rouvrirDernier", ouverture(planningEssai({ nom: "Équipe" }).planning, { lectureSeule: true }));
    const c = await controleurDemarre(hote);
    assert.equal(c.fichier.lectureSeule, true);
    assert.ok(!bandeau(c).hidden);
    assert.ok(bandeau(c).classList.contains("alerte"));
    assert.match(String(bandeau(c).textContent), /« Équipe\.tessel » est en lecture seule : vos modifications restent à l'écran mais ne peuvent pas y être enregistrées\./);
    assert.equal(bandeau(c).querySelector("button")?.getAttribute("data-action"), "enregistrer-sous");

    hote.repondre("enregistrer", echecNatif("lecture_seule", { chemin: "/p/Équipe.tessel" }));
    renommer(c, "Modifié");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.equal(c.fichier.statut, "erreur");
    assert.equal(c.planning.nom, "Modifié");
    assert.equal(
      c.page.message.textContent,
      "« Équipe.tessel » est en lecture seule : rien n'y a été écrit. Vos modifications sont toujours à l'écran : « Enregistrer sous… » (Ctrl+Maj+S) pour les garder dans un autre fichier.",
    );

    // Saved as another file: an ordinary planning again, the banner gone.
    hote.repondre("enregistrerSous", "Copie.tessel");
    /** @type {HTMLElement} */ (bandeau(c).querySelector("button")).click();
    await laisserRepondre();
    assert.deepEqual(c.fichier.nom, "Copie.tessel");
    assert.equal(c.fichier.lectureSeule, undefined);
    assert.ok(bandeau(c).hidden);
  });

  test("devenu lecture seule après son ouverture : le refus le dit et le bandeau l'affiche ; de nouveau inscriptible, plus de bandeau", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    assert.ok(bandeau(c).hidden);
    hote.repondre("enregistrer", echecNatif("lecture_seule", { chemin: "/p/Équipe.tessel" }));
    renommer(c, "A");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.match(String(bandeau(c).textContent), /est en lecture seule/);
    renommer(c, "B");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.equal(c.fichier.statut, "enregistre");
    assert.ok(bandeau(c).hidden);
  });
});

describe("enregistrer sous et nouveau planning", () => {
  test("le nom du planning vient de celui du fichier", () => {
    const cas = [
      ["Équipe Nord.tessel", "Équipe Nord"],
      [".tessel", ""],
      [".tessel.tessel", ""],
      [" .Tessel.tessel", ""],
      ["  Atelier \t  bleu .TESSEL", "Atelier bleu"],
      ["planning.tessel.tessel", "planning.tessel"],
      ["e\u0301quipe.tessel", "équipe"],
      [`${"x".repeat(99)} 😀😀.tessel`, `${"x".repeat(99)}`],
    ];
    for (const [fichier, nom] of cas) assert.equal(nomDepuisFichier(fichier), nom, fichier);
  });

  test("enregistrer sous donne un fichier à une démonstration, qui s'enregistre ensuite d'elle-même", async (t) => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    const { planning } = planningEssai({ nom: "Démo" });
    await adopterFichier(c, { nom: "d.tessel", contenu: JSON.stringify({ ...planning, demonstration: "2026-03-09" }), verrou: null, verrous: [] }, true);
    hote.repondre("enregistrerSous", "Essais.tessel");
    await enregistrerSous(c);
    assert.deepEqual([c.fichier.nom, c.page.etatFichier.textContent], ["Essais.tessel", "enregistré à 14 h 05"]);
    assert.ok(!("demonstration" in /** @type {any} */ (lirePlanning(hote.appels.at(-1)?.args[0])).planning));
    assert.match(String(c.page.message.textContent), /^Planning enregistré dans « Essais\.tessel »/);
    renommer(c, "Mes essais");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["Mes essais"]);
  });

  test("enregistrer sous nomme d'après son fichier un planning qui porte encore le nom par défaut, d'une modification annulable", async (t) => {
    /** @type {Array<[string, string, string]>} name before, file chosen, name after */
    const cas = [
      ["Nouveau planning", "Agence-semaine1.tessel", "Agence-semaine1"],
      // Created while the interface was in English.
      ["New schedule", "Team  week.tessel", "Team week"],
      ["Atelier", "Autre.tessel", "Atelier"],
      ["Nouveau planning", ".tessel", "Nouveau planning"],
    ];
    for (const [avant, fichier, apres] of cas) {
      page.renouveler();
      const hote = pontEssai();
      const c = await controleurDemarre(hote);
      if (avant !== c.planning.nom) renommer(c, avant);
      const actions = c.historique.passe.length;
      hote.repondre("enregistrerSous", fichier);
      await enregistrerSous(c);
      assert.equal(c.planning.nom, apres, fichier);
      assert.equal(c.page.nomPlanning.textContent, apres);
      assert.match(String(c.page.message.textContent), /^Planning enregistré dans/);
      if (avant === apres) {
        assert.equal(c.historique.passe.length, actions, `${fichier}: nothing to undo`);
        continue;
      }
      assert.equal(c.historique.dernierLibelle, "nommer le planning d'après son fichier");
      t.mock.timers.tick(DELAI_ENREGISTREMENT);
      await laisserRepondre();
      assert.deepEqual(ecrits(hote), [apres], "the name is written to the file");
      c.historique.annuler();
      assert.equal(c.planning.nom, avant);
    }
  });

  test("une modification faite pendant le dialogue d'un planning sans fichier est enregistrée ensuite", async (t) => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    const dialogue = enAttente();
    hote.repondre("enregistrerSous", () => dialogue.promesse);
    const sous = enregistrerSous(c);
    renommer(c, "Pendant le dialogue");
    dialogue.resoudre("Nouveau.tessel");
    await sous;
    assert.equal(c.fichier.statut, "modifie");
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["Pendant le dialogue"]);
  });

  test("un nouveau planning prend le nom de son fichier, ouvre les réglages et s'enregistre une seconde après", async (t) => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    hote.repondre("enregistrerSous", "Équipe Nord.tessel");
    await nouveauPlanning(c, false);
    assert.equal(c.planning.nom, "Équipe Nord");
    assert.deepEqual([c.fichier.nom, c.fichier.statut], ["Équipe Nord.tessel", "modifie"]);
    assert.equal(c.etat.ecran.type, "reglages");
    assert.match(String(c.page.message.textContent), /^Nouveau planning : ajoutez les personnes/);
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.deepEqual(ecrits(hote), ["Équipe Nord"]);
  });

  test("un nouveau planning enregistré sous « .tessel » garde son nom par défaut, que le dialogue suivant propose", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    // The host adds the extension to a name that is only a dot and a word.
    hote.repondre("enregistrerSous", ".tessel.tessel");
    await nouveauPlanning(c, false);
    assert.deepEqual([c.planning.nom, c.fichier.nom], ["Nouveau planning", ".tessel.tessel"]);
    hote.repondre("enregistrerSous", null);
    await enregistrerSous(c);
    assert.equal(hote.appels.at(-1)?.args[1], "Nouveau planning", "the name proposed to the dialog");
  });

  test("un nouveau planning à partir de celui-ci, dialogue annulé : rien ne change", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    const avant = { planning: c.planning, historique: c.historique, fichier: { ...c.fichier } };
    await nouveauPlanning(c, true);
    assert.deepEqual({ planning: c.planning, historique: c.historique, fichier: c.fichier }, avant);
    assert.equal(JSON.parse(/** @type {any} */ (hote.appels.at(-1)).args[0]).personnes.length, 1, "le modèle garde l'équipe");
  });
});

/**
 * The backups screen shown, or null.
 * @param {import("../../interface/controleur/etat.js").Controleur} c
 */
const ecranSauvegardes = (c) => (c.etat.ecran.type === "sauvegardes" ? c.etat.ecran : null);

describe("la restauration d'une copie", () => {
  const copie = { nom: "Équipe_2026-03-11_09.tessel", sorte: "heure", quand: "2026-03-11_09", taille: 900 };

  test("la copie de sécurité d'abord, puis la copie écrite dans le fichier ; Ctrl+Z ne revient pas avant", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    hote.repondre("listerSauvegardes", [copie], [copie]);
    hote.repondre("lireSauvegarde", ouverture(planningEssai({ nom: "Équipe d'avant" }).planning).contenu);
    await ouvrirSauvegardes(c);
    await choisirSauvegarde(c, "inconnue.tessel");
    assert.equal(ecranSauvegardes(c)?.choix, null, "un nom hors de la liste est ignoré");
    await choisirSauvegarde(c, copie.nom);
    assert.equal(ecranSauvegardes(c)?.choix?.differences.reglages, true);
    renommer(c, "Modifié");

    await restaurerSauvegarde(c, (s, jour) => `${s.nom} vu le ${jour}`);
    assert.deepEqual(ecrits(hote), ["Modifié", "Équipe d'avant"]);
    const ordre = hote.noms().filter((n) => n === "enregistrer" || n === "copieAvantRestauration");
    assert.deepEqual(ordre, ["enregistrer", "copieAvantRestauration", "enregistrer"]);
    assert.equal(c.planning.nom, "Équipe d'avant");
    assert.equal(c.historique.peutAnnuler, false);
    assert.equal(ecranSauvegardes(c)?.chargement, false, "l'écran des sauvegardes est relu");
    assert.match(String(c.page.message.textContent), /^Planning restauré : Équipe_2026-03-11_09\.tessel vu le 2026-03-11\./);
  });

  test("sans copie de sécurité, rien n'est changé", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    hote.repondre("listerSauvegardes", [copie]);
    hote.repondre("lireSauvegarde", ouverture(planningEssai({ nom: "Ancien" }).planning).contenu);
    await ouvrirSauvegardes(c);
    await choisirSauvegarde(c, copie.nom);
    const chemin = "/p/Équipe.tessel.sauvegardes/Équipe_avant-restauration_2026-03-11_14-05-00.tessel";
    hote.repondre("copieAvantRestauration", echecNatif("ecriture_impossible", { chemin, erreur: "Permission denied" }));
    await restaurerSauvegarde(c, (s) => s.nom);
    assert.equal(c.planning.nom, "Équipe");
    assert.equal(
      c.page.message.textContent,
      `Restauration abandonnée : copie de sécurité impossible (« ${chemin} » ne peut pas être écrit (Permission denied)). Rien n'a été changé.`,
    );
  });
});

describe("la fermeture de la fenêtre", () => {
  test("avec une modification en attente : enregistrer, écrire les préférences, puis quitter", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    renommer(c, "Dernier mot");
    hote.fermeture();
    await laisserRepondre();
    assert.deepEqual(hote.noms().slice(-3), ["enregistrer", "ecrirePreferences", "quitter"]);
    assert.deepEqual(ecrits(hote), ["Dernier mot"]);
  });

  test("un planning sans fichier modifié fait poser la question à chaque demande ; chaque réponse fait ce qu'elle dit", async () => {
    const cas = [
      { reponses: ["annuler", "annuler"], quitte: false, enregistreSous: 0 },
      { reponses: ["fermer"], quitte: true, enregistreSous: 0 },
      { reponses: ["enregistrer"], sous: "Brouillon.tessel", quitte: true, enregistreSous: 1 },
      // Save as cancelled: nothing saved, so the window stays.
      { reponses: ["enregistrer"], sous: null, quitte: false, enregistreSous: 1 },
      { reponses: [new Error("Tessel' se ferme")], quitte: false, enregistreSous: 0 },
    ];
    for (const { reponses, sous, quitte, enregistreSous } of cas) {
      const nom = JSON.stringify(reponses.map(String));
      const hote = pontEssai();
      const c = await controleurDemarre(hote);
      renommer(c, "Brouillon");
      hote.repondre("demanderFermeture", ...reponses);
      if (sous !== undefined) hote.repondre("enregistrerSous", sous);
      for (const _ of reponses) await fermer(c);
      const questions = hote.appels.filter((a) => a.nom === "demanderFermeture");
      assert.equal(questions.length, reponses.length, `${nom} : une question par demande`);
      assert.equal(questions[0].args[0].message, "Le planning « Brouillon » n'est enregistré dans aucun fichier.", nom);
      assert.equal(questions[0].args[0].enregistrer, "Enregistrer sous…", nom);
      assert.equal(hote.noms().includes("quitter"), quitte, nom);
      assert.equal(hote.noms().filter((n) => n === "enregistrerSous").length, enregistreSous, nom);
    }

    const annule = pontEssai();
    const d = await controleurDemarre(annule);
    renommer(d, "Essai");
    d.historique.annuler();
    await fermer(d);
    assert.equal(annule.noms().at(-1), "quitter", "sans modification, la fenêtre se ferme sans question");
    assert.ok(!annule.noms().includes("demanderFermeture"));
  });

  test("la question suit la langue de l'interface", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote, { langue: "en-GB" });
    renommer(c, "Draft");
    await fermer(c);
    const [question] = hote.appels.filter((a) => a.nom === "demanderFermeture").map((a) => a.args[0]);
    assert.deepEqual(question, {
      titre: "Close Tessel'",
      message: "The schedule “Draft” is not saved to any file.",
      detail: "If you close without saving, your changes will be lost.",
      enregistrer: "Save as…",
      fermer: "Close without saving",
      annuler: "Cancel",
    });
  });

  test("après un enregistrement qui a échoué, chaque demande réessaie puis pose la question ; jamais fermé sans réponse", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    renommer(c, "Précieux");
    const echec = new Error("enregistrement impossible : le dossier n'existe plus");
    hote.repondre("enregistrer", echec, echec, echec);
    hote.repondre("demanderFermeture", "annuler", "annuler", "fermer");
    await fermer(c);
    await fermer(c);
    assert.ok(!hote.noms().includes("quitter"), "deux demandes, deux refus : la fenêtre reste");
    const [question] = hote.appels.filter((a) => a.nom === "demanderFermeture").map((a) => a.args[0]);
    assert.equal(question.message, "Le planning « Précieux » n'a pas pu être enregistré.");
    await fermer(c);
    assert.deepEqual(hote.noms().slice(-3), ["demanderFermeture", "ecrirePreferences", "quitter"]);
  });

  test("un enregistrement qui échoue à la fermeture garde la fenêtre ouverte avec son erreur", async () => {
    const hote = pontEssai();
    const c = await surFichier(hote);
    renommer(c, "Précieux");
    hote.repondre("enregistrer", echecNatif("ecriture_impossible", { chemin: "/p/Équipe.tessel", erreur: "No such file or directory" }));
    await fermer(c);
    assert.ok(!hote.noms().includes("quitter"));
    assert.match(String(c.page.message.textContent), /^Enregistrement impossible : « \/p\/Équipe\.tessel » ne peut pas être écrit \(No such file or directory\)/);
    await fermer(c);
    assert.equal(hote.noms().at(-1), "quitter", "le dossier revenu, la fermeture suivante enregistre et quitte");
    assert.deepEqual(ecrits(hote), ["Précieux", "Précieux"]);
  });
});
