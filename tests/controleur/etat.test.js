// The controller's state logic on the real page in jsdom: adoption, the file
// status texts, the message line's timer, the display preferences and the
// start-up sequence, with a native host that records its calls.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { adopter } from "../../interface/controleur/etat.js";
import { message, DUREE_MESSAGE } from "../../interface/controleur/afficheur.js";
import { ONGLETS } from "../../interface/rendu/panneau.js";
import { texteStatut, titreStatut, rendre } from "../../interface/controleur/affichage.js";
import { DELAI_PREFERENCES, prendrePreferences } from "../../interface/controleur/preferences.js";
import { renommerPlanning } from "../../interface/noyau/historique.js";
import { planningEssai } from "../commun/planning.js";
import { MAINTENANT, controleurDemarre, echecNatif, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

describe("adopter", () => {
  test("remet l'affichage à la semaine courante et à la première personne présente, garde le reste", async () => {
    const c = await controleurDemarre(pontEssai());
    const { planning, personnes } = planningEssai({
      premierJour: 7,
      personnes: { ancienne: { archivee: true }, bea: {}, chloe: {} },
    });
    Object.assign(c.etat, { vue: "projet", projets: new Set(["x"]), ecran: { type: "fiche", id: "t-x", decoupe: true }, evidence: { cle: "k" }, reunionRef: "r-1" });
    c.historique.executer("Renommer", renommerPlanning("Avant"));
    const ancienHistorique = c.historique;

    adopter(c, planning);

    assert.equal(c.planning, planning);
    // Wednesday 11 March 2026 in a week that starts on Sunday.
    assert.equal(c.etat.debut, "2026-03-08");
    assert.equal(c.etat.personneVue, personnes.bea.id);
    assert.deepEqual(
      [c.etat.projets, c.etat.ecran, c.etat.evidence, c.etat.reunionRef, c.etat.vue],
      [null, ONGLETS, null, null, "projet"],
    );
    assert.notEqual(c.historique, ancienHistorique);
    assert.equal(c.historique.peutAnnuler, false, "l'annulation ne traverse pas les plannings");
  });

  test("sans personne présente, la vue Personne n'a personne", async () => {
    const c = await controleurDemarre(pontEssai());
    adopter(c, planningEssai({ personnes: { ancienne: { archivee: true } } }).planning);
    assert.equal(c.etat.personneVue, null);
  });
});

describe("le statut du fichier", () => {
  const heure = new Date(2026, 2, 11, 9, 5);
  const cas = [
    { statut: "vide", nom: null, heure: null, fr: "non enregistré", en: "not saved", titre: /^Planning non enregistré/ },
    { statut: "demo", nom: null, heure: null, fr: "démonstration, non enregistrée", en: "demonstration, not saved", titre: /^Planning de démonstration/ },
    { statut: "enregistre", nom: "É.tessel", heure: null, fr: "à jour", en: "up to date", titre: /^Fichier : É\.tessel$/ },
    { statut: "enregistre", nom: "É.tessel", heure, fr: "enregistré à 09 h 05", en: "saved at 09:05", titre: /^Fichier : É\.tessel$/ },
    { statut: "modifie", nom: "É.tessel", heure, fr: "modifications en attente…", en: "changes pending…", titre: /^Fichier/ },
    { statut: "enregistrement", nom: "É.tessel", heure, fr: "enregistrement…", en: "saving…", titre: /^Fichier/ },
    { statut: "erreur", nom: "É.tessel", heure, fr: "⚠ non enregistré", en: "⚠ not saved", titre: /^Fichier/ },
  ];
  test("chaque statut a son texte dans les deux langues et son titre", () => {
    for (const { statut, nom, heure: h, fr, en, titre } of cas) {
      const fichier = /** @type {import("../../interface/controleur/etat.js").Fichier} */ ({ statut, nom, heure: h });
      choisirLangue("fr");
      assert.equal(texteStatut(fichier), fr, statut);
      assert.match(titreStatut(fichier), titre, statut);
      choisirLangue("en");
      assert.equal(texteStatut(fichier), en, statut);
    }
  });

  test("la barre montre le nom du planning, le texte, les classes et le titre du statut", async () => {
    const c = await controleurDemarre(pontEssai());
    c.fichier = { nom: "Équipe.tessel", statut: "erreur", heure: null };
    rendre(c);
    const etat = /** @type {HTMLElement} */ (page.document.getElementById("etat-fichier"));
    assert.equal(etat.textContent, "⚠ non enregistré");
    assert.equal(etat.className, "marque-fichier erreur");
    assert.equal(etat.title, "Fichier : Équipe.tessel");
    assert.equal(page.document.getElementById("nom-planning")?.textContent, "Nouveau planning");
  });
});

describe("la ligne de message", () => {
  test("le dernier message l'emporte et relance les 3,5 s", async (t) => {
    const c = await controleurDemarre(pontEssai());
    const ligne = /** @type {HTMLElement} */ (page.document.getElementById("message"));
    message(c, "premier");
    t.mock.timers.tick(DUREE_MESSAGE - 1000);
    message(c, "second");
    assert.equal(ligne.textContent, "second");
    t.mock.timers.tick(DUREE_MESSAGE - 1);
    assert.ok(ligne.classList.contains("visible"), "le second message a ses 3,5 s entières");
    t.mock.timers.tick(1);
    assert.ok(!ligne.classList.contains("visible"));
  });

  test("la ligne et le bandeau sont des régions annoncées, là dès la page chargée, que chaque message remplit", async () => {
    const c = await controleurDemarre(pontEssai());
    const ligne = /** @type {HTMLElement} */ (page.document.getElementById("message"));
    const bandeau = /** @type {HTMLElement} */ (page.document.getElementById("bandeau-info"));
    assert.deepEqual([ligne.getAttribute("role"), ligne.getAttribute("aria-live"), bandeau.getAttribute("role")], ["status", "polite", "status"]);
    message(c, "Annulé : renommer.");
    assert.equal(page.document.getElementById("message"), ligne, "le même élément, pour que le changement soit annoncé");
    assert.equal(ligne.textContent, "Annulé : renommer.");
  });
});

describe("les préférences d'affichage", () => {
  test("une valeur n'est prise que si elle est permise, clé par clé", async () => {
    const c = await controleurDemarre(pontEssai());
    const cas = [
      { texte: '{"vue":"kanban","mode":"x"}', attendu: { vue: "kanban", mode: "postit", echelle: "jour" }, langue: null },
      { texte: '[{"vue":"kanban"}]', attendu: { vue: "equipe", mode: "postit", echelle: "jour" }, langue: null },
      { texte: "pas du JSON", attendu: { vue: "equipe", mode: "postit", echelle: "jour" }, langue: null },
      { texte: '{"langue":"de","echelle":"semaine","mode":"calcule"}', attendu: { vue: "equipe", mode: "calcule", echelle: "semaine" }, langue: null },
      { texte: '{"langue":"en","vue":"Projet"}', attendu: { vue: "equipe", mode: "postit", echelle: "jour" }, langue: "en" },
    ];
    for (const { texte, attendu, langue } of cas) {
      Object.assign(c.etat, { vue: "equipe", mode: "postit", echelle: "jour" });
      assert.equal(prendrePreferences(c, texte), langue, texte);
      assert.deepEqual({ vue: c.etat.vue, mode: c.etat.mode, echelle: c.etat.echelle }, attendu, texte);
    }
    prendrePreferences(c, '{"couleurPar":{"equipe":"personne","projet":"rouge"},"champsProjetOuverts":false}');
    assert.deepEqual(c.etat.couleurPar, { equipe: "personne", personne: "projet", projet: "personne", kanban: "projet" });
    assert.equal(c.etat.champsProjetOuverts, false);
    // The folded panel and its width, within what a screen can show.
    /** @type {Array<[string, boolean, number | null]>} */
    const panneaux = [
      ['{"panneauOuvert":false,"largeurPanneau":420}', false, 420],
      ['{"panneauOuvert":"non","largeurPanneau":12}', false, 420],
      ['{"largeurPanneau":420.5}', false, 420],
      ['{"panneauOuvert":true,"largeurPanneau":null}', true, null],
      ['{"largeurPanneau":99999}', true, null],
    ];
    for (const [texte, ouvert, largeur] of panneaux) {
      prendrePreferences(c, texte);
      assert.deepEqual([c.etat.panneauOuvert, c.etat.largeurPanneau], [ouvert, largeur], texte);
    }
  });

  test("lire les préférences n'en écrit pas ; un changement est écrit 500 ms après le dernier, en JSON compact ordonné", async (t) => {
    const hote = pontEssai();
    hote.repondre("lirePreferences", '{ "vue": "projet", "langue": "fr" }');
    const c = await controleurDemarre(hote);
    assert.equal(c.etat.vue, "projet");
    t.mock.timers.tick(5000);
    rendre(c);
    t.mock.timers.tick(5000);
    assert.ok(!hote.noms().includes("ecrirePreferences"), "rien n'est écrit pour ce qui vient d'être lu");

    c.etat.echelle = "semaine";
    rendre(c);
    t.mock.timers.tick(300);
    c.etat.mode = "calcule";
    rendre(c);
    t.mock.timers.tick(DELAI_PREFERENCES - 1);
    assert.ok(!hote.noms().includes("ecrirePreferences"));
    t.mock.timers.tick(1);
    const ecrites = hote.appels.filter((a) => a.nom === "ecrirePreferences");
    assert.deepEqual(
      ecrites.map((a) => a.args[0]),
      ['{"langue":"fr","vue":"projet","echelle":"semaine","mode":"calcule","couleurPar":{"equipe":"projet","personne":"projet","projet":"personne","kanban":"projet"},"champsProjetOuverts":true,"theme":"systeme","panneauOuvert":true,"largeurPanneau":null}'],
    );
  });

  test("avant que les préférences lues soient appliquées, rien n'est écrit", async (t) => {
    const hote = pontEssai();
    /** @type {(texte: string) => void} */
    let lire = () => {};
    hote.repondre("lirePreferences", () => new Promise((r) => (lire = r)));
    const { creerControleur } = await import("../../interface/controleur/etat.js");
    const { REGLES_APPLICATION } = await import("../../interface/controleur/application.js");
    const { demarrer } = await import("../../interface/controleur/demarrage.js");
    const c = creerControleur(page.document, hote.pont, REGLES_APPLICATION, () => MAINTENANT);
    const demarrage = demarrer(c, "fr");
    c.etat.vue = "kanban";
    rendre(c);
    t.mock.timers.tick(1000);
    assert.ok(!hote.noms().includes("ecrirePreferences"));
    lire("{}");
    await laisserRepondre();
    await demarrage;
    assert.equal(c.etat.vue, "kanban", "une préférence absente ne remet pas la vue choisie entre-temps");
  });
});

describe("le démarrage", () => {
  test("sans préférences, un système anglais démarre en anglais sur un planning vide de la semaine, avec l'accueil", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote, { langue: "en-GB" });
    assert.deepEqual([c.etat.vue, c.etat.echelle, c.etat.mode], ["equipe", "jour", "postit"]);
    assert.equal(c.planning.nom, "New schedule");
    assert.equal(c.etat.debut, "2026-03-09");
    assert.equal(page.document.documentElement.lang, "en-GB");
    assert.equal(page.document.getElementById("etat-fichier")?.textContent, "not saved");
    assert.match(String(page.document.getElementById("message")?.textContent), /^New schedule, not saved yet/);
    assert.equal(c.infos.version, "2.1.0");
    assert.deepEqual(hote.noms().slice(0, 5), ["version", "themeSysteme", "lirePreferences", "themeFenetre", "rouvrirDernier"]);
  });

  test("une langue enregistrée l'emporte sur celle du système", async () => {
    const hote = pontEssai();
    hote.repondre("lirePreferences", '{"langue":"fr"}');
    const c = await controleurDemarre(hote, { langue: "en-US" });
    assert.equal(page.document.documentElement.lang, "fr");
    assert.equal(c.page.etatFichier.textContent, "non enregistré");
  });

  test("le dernier planning est rouvert sans message ; un échec le dit au lieu de l'accueil", async () => {
    const { planning } = planningEssai({ nom: "Bureau d'études" });
    const rouvert = pontEssai();
    rouvert.repondre("rouvrirDernier", ouverture(planning));
    const c = await controleurDemarre(rouvert);
    assert.equal(c.planning.nom, "Bureau d'études");
    assert.deepEqual(c.fichier, { nom: "Équipe.tessel", statut: "enregistre", heure: null });
    assert.equal(c.page.message.textContent, "");
    assert.deepEqual(rouvert.appels.find((a) => a.nom === "confirmerOuverture")?.args, [false]);

    const echec = pontEssai();
    echec.repondre("rouvrirDernier", echecNatif("lecture_impossible", { chemin: "/p/Équipe.tessel", erreur: "Permission denied" }));
    await controleurDemarre(echec);
    assert.equal(
      page.document.getElementById("message")?.textContent,
      "Impossible de rouvrir le dernier planning : « /p/Équipe.tessel » ne peut pas être lu (Permission denied)",
    );
  });

  test("après une panne de la page, le démarrage dit ce qui s'est passé, avec ou sans fichier rouvert", async () => {
    const { planning } = planningEssai({ nom: "Bureau d'études" });
    const cas = [
      { rouvert: ouverture(planning), attendu: /^La page de Tessel' s'est arrêtée : elle a été rechargée et le planning rouvert depuis le disque\./ },
      { rouvert: null, attendu: /^La page de Tessel' s'est arrêtée et a été rechargée : le planning, qui n'était pas enregistré/ },
    ];
    for (const { rouvert, attendu } of cas) {
      const hote = pontEssai();
      hote.repondre("rouvrirDernier", rouvert);
      hote.repondre("repriseApresPanne", true);
      await controleurDemarre(hote);
      assert.match(String(page.document.getElementById("message")?.textContent), attendu);
    }
    // An ordinary start says nothing of it, and a host that cannot answer is no crash.
    const ordinaire = pontEssai();
    ordinaire.repondre("repriseApresPanne", new Error("commande inconnue"));
    await controleurDemarre(ordinaire);
    assert.doesNotMatch(String(page.document.getElementById("message")?.textContent), /arrêtée/);
  });

  test("une version indisponible s'écrit « ? »", async () => {
    const hote = pontEssai();
    hote.repondre("version", new Error("?"));
    const c = await controleurDemarre(hote);
    assert.equal(c.infos.version, "?");
  });
});
