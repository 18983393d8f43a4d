// A planning in a shared folder, on the real page in jsdom with a native host
// that answers as each test says: the file changed elsewhere taken in quietly
// or merged at once, the other holders of the lock said, and the conflict
// copies of a sync engine merged over the best base, through the conflicts
// screen when fields collide, then put away.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { modifierTache } from "../../interface/noyau/historique.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { copieJson } from "../../interface/noyau/json.js";
import { DELAI_ENREGISTREMENT } from "../../interface/controleur/enregistrement.js";
import { relire } from "../../interface/controleur/partage.js";
import { avertissementVerrous } from "../../interface/controleur/verrous.js";
import { copieEnConflit, finDeSauvegarde, traiterCopies } from "../../interface/controleur/copies.js";
import { annuler } from "../../interface/controleur/commandes.js";
import { planningEssai } from "../commun/planning.js";
import { MAINTENANT, controleurDemarre, detenteurIci, echecNatif, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

pageParTest();

const EMPREINTE = "d".repeat(64);

/** Two tasks of Alice, opened from "Équipe.tessel". */
function base() {
  return planningEssai({
    nom: "Équipe",
    personnes: { alice: { nom: "Alice Martin" } },
    taches: { a: { qui: "alice", jour: "2026-03-10", titre: "Rédiger" }, b: { qui: "alice", jour: "2026-03-11", titre: "Relire" } },
  });
}

/** @param {any} planning @param {(p: any) => void} modifier @returns {string} */
function version(planning, modifier) {
  const p = copieJson(planning);
  modifier(p);
  return ecrirePlanning(p);
}

/** @param {any} p @param {string} id */
const tache = (p, id) => p.taches.find((/** @type {any} */ x) => x.id === id);

/** @param {ReturnType<typeof pontEssai>} hote @param {Partial<import("../../interface/stockage.js").Ouverture>} [options] */
async function ouvert(hote, options = {}) {
  const { planning, taches } = base();
  hote.repondre("rouvrirDernier", { ...ouverture(planning), ...options });
  const c = await controleurDemarre(hote);
  return { c, planning, a: taches.a.id, b: taches.b.id };
}

/** @param {ReturnType<typeof pontEssai>} hote @param {string} nom */
const appels = (hote, nom) => hote.appels.filter((a) => a.nom === nom);

describe("le fichier modifié ailleurs", () => {
  test("rien des nôtres n'attend : pris tel quel, sans l'écrire, Ctrl+Z n'annule que notre action, et le prochain enregistrement nomme ce texte", async (t) => {
    const hote = pontEssai();
    const { c, planning, a, b } = await ouvert(hote);
    c.historique.executer("Modifier", modifierTache(c.planning, a, { duree_h: 2 }));
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    assert.equal(c.fichier.statut, "enregistre");

    const leur = version(planning, (p) => Object.assign(tache(p, a), { duree_h: 2 }, {}) && (tache(p, b).titre = "Relire ailleurs"));
    hote.repondre("relireFichier", { contenu: leur, empreinte: EMPREINTE });
    hote.evenement("surFichierModifie");
    await laisserRepondre();
    assert.equal(tache(c.planning, b).titre, "Relire ailleurs");
    assert.equal(ecrirePlanning(c.planning), leur);
    assert.equal(c.page.message.textContent, "Planning mis à jour : 1 modification venue d'ailleurs");
    assert.equal(c.fichier.statut, "enregistre");
    assert.equal(appels(hote, "enregistrer").length, 1, "le fichier tient déjà ce texte");
    assert.deepEqual(appels(hote, "relireFichier").map((x) => x.args[0]), [null]);

    annuler(c);
    assert.deepEqual([tache(c.planning, a).duree_h, tache(c.planning, b).titre], [null, "Relire ailleurs"]);
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    await laisserRepondre();
    const dernier = appels(hote, "enregistrer").at(-1);
    assert.equal(dernier?.args[2], EMPREINTE, "l'enregistrement remplace le texte pris ailleurs");

    // The same text told again is not taken twice.
    hote.evenement("surFichierModifie");
    await laisserRepondre();
    assert.equal(appels(hote, "relireFichier").at(-1)?.args[0], null);
  });

  test("un changement des nôtres attend : fusionné aussitôt et écrit sur le texte du disque", async () => {
    const hote = pontEssai();
    const { c, planning, a, b } = await ouvert(hote);
    c.historique.executer("Modifier", modifierTache(c.planning, a, { titre: "Rédiger ici" }));
    assert.equal(c.fichier.statut, "modifie");
    hote.repondre("relireFichier", { contenu: version(planning, (p) => (tache(p, b).titre = "Relire ailleurs")), empreinte: EMPREINTE });
    await relire(c);
    await laisserRepondre();
    const ecrit = appels(hote, "enregistrer");
    assert.equal(ecrit.length, 1, "sans attendre la seconde d'après");
    assert.equal(ecrit[0].args[2], EMPREINTE);
    const fichier = JSON.parse(ecrit[0].args[0]);
    assert.deepEqual([tache(fichier, a).titre, tache(fichier, b).titre], ["Rédiger ici", "Relire ailleurs"]);
  });

  test("le même champ changé des deux côtés : l'enregistrement suspendu, puis le texte suivant fusionné avec les choix déjà faits", async () => {
    const hote = pontEssai();
    const { c, planning, a } = await ouvert(hote);
    c.historique.executer("Modifier", modifierTache(c.planning, a, { titre: "Rédiger ici" }));
    hote.repondre("relireFichier", { contenu: version(planning, (p) => (tache(p, a).titre = "Rédiger ailleurs")), empreinte: EMPREINTE });
    await relire(c);
    assert.equal(c.fichier.statut, "erreur");
    assert.equal(c.page.document.querySelectorAll("#plateau .conflit-change").length, 1);
    /** @type {HTMLElement} */ (c.page.document.querySelector(`[data-valeur="taches/${a}/titre|notre"]`)).click();
    hote.repondre("relireFichier", { contenu: version(planning, (p) => (tache(p, a).titre = "Rédiger ailleurs, encore")), empreinte: "f".repeat(64) });
    await relire(c);
    assert.equal(appels(hote, "relireFichier").at(-1)?.args[0], EMPREINTE, "le texte en pause est connu");
    assert.ok(c.page.document.querySelector(`[data-valeur="taches/${a}/titre|notre"][aria-pressed="true"]`), "le choix est gardé");
    assert.equal(appels(hote, "enregistrer").length, 0);
  });

  test("un texte refusé du disque est dit, et le planning reste", async () => {
    const hote = pontEssai();
    const { c } = await ouvert(hote);
    const avant = ecrirePlanning(c.planning);
    hote.repondre("relireFichier", { contenu: "{ pas un planning", empreinte: EMPREINTE });
    await relire(c);
    assert.match(String(c.page.message.textContent), /^Le fichier « Équipe\.tessel » a été modifié ailleurs, mais sa nouvelle version est refusée : /);
    assert.equal(ecrirePlanning(c.planning), avant);
  });

  test("un enregistrement en cours passe d'abord : son refus porte le texte du disque, qui n'est pas repris une seconde fois", async (t) => {
    const hote = pontEssai();
    const { c, planning, b } = await ouvert(hote);
    const leur = version(planning, (p) => (tache(p, b).titre = "Relire ailleurs"));
    /** @type {(v: any) => void} */
    let repondreEnregistrer = () => {};
    hote.repondre("enregistrer", () => new Promise((r) => (repondreEnregistrer = r)), "Équipe.tessel");
    c.historique.executer("Modifier", modifierTache(c.planning, tache(c.planning, b).id, { duree_h: 4 }));
    t.mock.timers.tick(DELAI_ENREGISTREMENT);
    hote.repondre("relireFichier", null);
    const relecture = relire(c);
    repondreEnregistrer(echecNatif("modifie_ailleurs", { contenu: leur, empreinte: EMPREINTE }));
    await relecture;
    await laisserRepondre();
    assert.equal(tache(c.planning, b).titre, "Relire ailleurs");
    assert.equal(tache(c.planning, b).duree_h, 4);
    // Read after the merged save, which the host now knows as ours.
    assert.deepEqual(appels(hote, "relireFichier").map((x) => x.args[0]), [null]);
    assert.equal(appels(hote, "enregistrer").length, 2, "refusé, puis la fusion écrite");
  });
});

describe("les autres détenteurs du planning", () => {
  const maintenant = MAINTENANT.getTime();
  const heure = 3600 * 1000;
  /** @param {Partial<import("../../interface/stockage.js").Detenteur>} d */
  const ailleurs = (d) => ({ identite: "bruno@portable (processus 7)", utilisateur: "bruno", poste: "portable", processus: 7, cePoste: false, modifie: maintenant - heure, ...d });
  /** @type {Array<[string, any[], string | null]>} */
  const cas = [
    ["personne", [], null],
    ["une autre instance de ce poste : son identité", [detenteurIci("alice@bureau (processus 12)")], "Attention : « Équipe.tessel » semble déjà ouvert ailleurs (alice@bureau (processus 12)), ou Tessel' a été fermé anormalement."],
    ["un autre poste : l'utilisateur et le poste", [ailleurs({})], "Attention : « Équipe.tessel » est aussi ouvert par bruno sur le poste portable. "],
    ["un autre poste depuis plus d'un jour : peut-être abandonné", [ailleurs({ modifie: maintenant - 50 * heure })], "Attention : « Équipe.tessel » est aussi ouvert par bruno sur le poste portable depuis 2 jours, sans l'avoir refermé : Tessel' y a peut-être été fermé anormalement et ce verrou est peut-être abandonné."],
    ["un jour tout juste : pas encore", [ailleurs({ modifie: maintenant - 24 * heure })], "Attention : « Équipe.tessel » est aussi ouvert par bruno sur le poste portable. "],
    ["les deux", [detenteurIci("alice@bureau (processus 12)"), ailleurs({ modifie: maintenant - 30 * heure })], "Attention : « Équipe.tessel » est aussi ouvert par alice@bureau (processus 12), bruno sur le poste portable depuis 1 jour,"],
    ["un verrou d'un autre poste qu'on ne sait pas lire : son texte", [ailleurs({ utilisateur: null, poste: null, identite: "???" })], "Attention : « Équipe.tessel » est aussi ouvert par ???."],
  ];
  for (const [nom, detenteurs, debut] of cas) {
    test(nom, () => {
      const texte = avertissementVerrous("Équipe.tessel", detenteurs, maintenant);
      if (debut === null) assert.equal(texte, null);
      else assert.ok(texte?.startsWith(debut), texte ?? "");
    });
  }

  test("à l'ouverture, puis seulement pour un détenteur nouveau quand les verrous changent", async () => {
    const hote = pontEssai();
    const bruno = ailleurs({});
    const { c } = await ouvert(hote, { verrou: bruno.identite, verrous: [bruno] });
    c.page.message.textContent = "";
    hote.repondre("lireVerrous", [bruno], [bruno, ailleurs({ identite: "chloe@fixe (processus 9)", utilisateur: "chloe", poste: "fixe" })]);
    hote.evenement("surVerrous");
    await laisserRepondre();
    assert.equal(c.page.message.textContent, "", "bruno était connu");
    hote.evenement("surVerrous");
    await laisserRepondre();
    assert.match(String(c.page.message.textContent), /^Attention : « Équipe\.tessel » est aussi ouvert par chloe sur le poste fixe\. /);
  });
});

describe("les copies en conflit d'un service de synchronisation", () => {
  const COPIE = "Équipe.sync-conflict-20260311-140000-ABCDEF7.tessel";
  /** @param {number} modifie */
  const copie = (modifie) => ({ nom: COPIE, service: "syncthing", appareil: "ABCDEF7", taille: 10, modifie });

  test("fusionnée sur la dernière sauvegarde antérieure, en une action annulable, écrite, puis rangée ; la base est dite", async () => {
    const hote = pontEssai();
    const { planning, taches } = base();
    const [a, b] = [taches.a.id, taches.b.id];
    // Ours moved on from the backup (a's title), theirs too (b's title): over
    // the backup, both are kept; over our own text, theirs would undo ours.
    const sauvegarde = ecrirePlanning(planning);
    const notre = version(planning, (p) => (tache(p, a).titre = "Rédiger ici"));
    const leur = version(planning, (p) => (tache(p, b).titre = "Relire ailleurs"));
    hote.repondre("rouvrirDernier", ouverture(JSON.parse(notre)));
    hote.repondre("listerCopiesConflit", [copie(MAINTENANT.getTime())]);
    hote.repondre("listerSauvegardes", [
      { nom: "Équipe_2026-03-11_15.tessel", sorte: "heure", quand: "2026-03-11_15", taille: 1 },
      { nom: "Équipe_2026-03-11_09.tessel", sorte: "heure", quand: "2026-03-11_09", taille: 1 },
    ]);
    hote.repondre("lireSauvegarde", sauvegarde);
    hote.repondre("lireCopieConflit", leur);
    const c = await controleurDemarre(hote);
    await traiterCopies(c);
    await laisserRepondre();
    assert.deepEqual(appels(hote, "lireSauvegarde").map((x) => x.args[0]), ["Équipe_2026-03-11_09.tessel"], "seule la sauvegarde antérieure à la copie est lue");
    assert.deepEqual([tache(c.planning, a).titre, tache(c.planning, b).titre], ["Rédiger ici", "Relire ailleurs"]);
    assert.equal(JSON.parse(appels(hote, "enregistrer")[0].args[0]).taches[1].titre, "Relire ailleurs");
    assert.deepEqual(appels(hote, "rangerCopieConflit").map((x) => x.args[0]), [COPIE]);
    assert.equal(
      c.page.message.textContent,
      `Copie en conflit « ${COPIE} » fusionnée : 1 modification reprise, sur la base de la sauvegarde « Équipe_2026-03-11_09.tessel ». La copie est rangée dans les sauvegardes.`,
    );
    annuler(c);
    assert.equal(tache(c.planning, b).titre, "Relire", "la fusion s'annule comme une action");
  });

  test("en conflit : l'écran des conflits de la copie ; fusionner avec les choix l'écrit puis la range ; la laisser de côté ne la range pas", async () => {
    for (const geste of ["appliquer", "ecarter"]) {
      const hote = pontEssai();
      const { planning, taches } = base();
      const a = taches.a.id;
      hote.repondre("rouvrirDernier", ouverture(JSON.parse(version(planning, (p) => (tache(p, a).titre = "Rédiger ici")))));
      hote.repondre("listerCopiesConflit", [copie(MAINTENANT.getTime())], [copie(MAINTENANT.getTime())]);
      hote.repondre("lireCopieConflit", version(planning, (p) => (tache(p, a).titre = "Rédiger ailleurs")));
      // No backup older than the copy: the base is empty, the differing title a conflict.
      const c = await controleurDemarre(hote);
      await traiterCopies(c);
      await laisserRepondre();
      assert.equal(copieEnConflit(c)?.copie, COPIE);
      assert.ok(c.page.document.querySelector('[data-action="copie-appliquer"]'));
      assert.match(String(c.page.message.textContent), /1 modification contredit les vôtres/);
      assert.equal(c.fichier.statut, "enregistre", "nos enregistrements ne sont pas suspendus");
      if (geste === "appliquer") {
        /** @type {HTMLElement} */ (c.page.document.querySelector(`[data-action="copie-choisir"][data-valeur="taches/${a}/titre|leur"]`)).click();
        /** @type {HTMLElement} */ (c.page.document.querySelector('[data-action="copie-appliquer"]')).click();
        await laisserRepondre();
        assert.equal(tache(c.planning, a).titre, "Rédiger ailleurs");
        assert.deepEqual(appels(hote, "rangerCopieConflit").map((x) => x.args[0]), [COPIE]);
      } else {
        /** @type {HTMLElement} */ (c.page.document.querySelector('[data-action="copie-ecarter"]')).click();
        await laisserRepondre();
        assert.equal(tache(c.planning, a).titre, "Rédiger ici");
        assert.deepEqual(appels(hote, "rangerCopieConflit"), []);
        assert.equal(appels(hote, "lireCopieConflit").length, 1, "pas proposée de nouveau pendant cette ouverture");
      }
      assert.equal(copieEnConflit(c), null);
    }
  });

  test("la copie à l'écran fusionnée ailleurs et rangée : l'écran se ferme", async () => {
    const hote = pontEssai();
    const { planning, taches } = base();
    const a = taches.a.id;
    hote.repondre("rouvrirDernier", ouverture(JSON.parse(version(planning, (p) => (tache(p, a).titre = "Rédiger ici")))));
    hote.repondre("listerCopiesConflit", [copie(MAINTENANT.getTime())], []);
    hote.repondre("lireCopieConflit", version(planning, (p) => (tache(p, a).titre = "Rédiger ailleurs")));
    const c = await controleurDemarre(hote);
    await laisserRepondre();
    assert.ok(copieEnConflit(c));
    hote.evenement("surCopiesConflit");
    await laisserRepondre();
    assert.equal(copieEnConflit(c), null);
    assert.match(String(c.page.message.textContent), /a été fusionnée ailleurs et rangée/);
  });

  test("la fin du contenu d'une sauvegarde : la fin de son heure, de son jour, de sa seconde", () => {
    /** @type {Array<[string, string, Date]>} */
    const cas = [
      ["heure", "2026-03-11_09", new Date(2026, 2, 11, 10)],
      ["jour", "2026-03-31", new Date(2026, 3, 1)],
      ["avant_restauration", "2026-03-11_09-59-59", new Date(2026, 2, 11, 10, 0, 0)],
    ];
    for (const [sorte, quand, fin] of cas) assert.equal(finDeSauvegarde({ nom: "x", sorte, quand, taille: 0 }), fin.getTime(), `${sorte} ${quand}`);
  });
});
