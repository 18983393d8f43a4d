// The interface's controller in the real application: the first start, the
// demonstrations installed beside the program, opening files (valid, refused,
// format 1, locked elsewhere), the automatic save and its backup copies, save
// as, new planning, restore, a failing save and its recovery, the close with a
// pending save, and the reopening at the next start.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { mkdir, rm, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { attendre, binaire, dossierTemporaire } from "./webdriver.js";
import { dansLaPage, demanderFermeture, mettreEnFile, NOMS_DU_SYSTEME, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

// The interface's language follows the system's: the C locale names none,
// which the interface takes as French, the language of the texts checked here.
const LOCALE_C = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };

/** What the page shows of the controller's state. */
const ETAT = `return {
  nom: c.planning.nom,
  fichier: c.fichier.nom,
  statut: c.fichier.statut,
  texte: c.page.etatFichier.textContent,
  message: c.page.message.textContent,
  debut: c.etat.debut,
  peutAnnuler: c.historique.peutAnnuler,
};`;

/** @param {import("./tessel.js").SessionTessel} session */
const etat = (session) => dansLaPage(session, ETAT);

/**
 * Renames the planning through the history, as any change goes.
 * @param {import("./tessel.js").SessionTessel} session
 * @param {string} nom
 */
const renommer = (session, nom) =>
  dansLaPage(session, "c.historique.executer('Renommer', historique.renommerPlanning(args[0]));", nom);

/**
 * Presses a Ctrl shortcut on the page.
 * @param {import("./tessel.js").SessionTessel} session
 * @param {string} touche
 * @param {boolean} [maj]
 */
const raccourci = (session, touche, maj = false) =>
  session.executer(
    "document.body.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], ctrlKey: true, shiftKey: arguments[1], bubbles: true }));",
    touche,
    maj,
  );

/** @param {string} chemin @returns {string} the planning name in a file */
const nomDans = (chemin) => JSON.parse(readFileSync(chemin, "utf8")).nom;

/**
 * Waits until the page's state matches.
 * @param {import("./tessel.js").SessionTessel} session
 * @param {(e: any) => boolean} condition
 * @param {string} quoi
 */
async function attendreEtat(session, condition, quoi) {
  /** @type {any} */
  let dernier;
  await attendre(async () => condition((dernier = await etat(session))), `${quoi} (${JSON.stringify(dernier)})`, 10000).catch(
    (erreur) => {
      throw new Error(`${erreur.message} : ${JSON.stringify(dernier)}`);
    },
  );
  return dernier;
}

/** A planning file of the tests, as the application writes it. */
const texteEquipe = (nom = "Équipe") =>
  ecrirePlanning(
    planningEssai({ nom, personnes: { alice: { nom: "Alice Martin" } }, taches: { a: { qui: "alice", jour: aujourdhui() } } })
      .planning,
  );

describe("un premier démarrage, puis les démonstrations", () => {
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  before(async () => {
    tessel = await sessionAvecStatut({ env: LOCALE_C });
  });
  after(() => tessel?.fermer());

  test("un premier démarrage montre un planning vide de la semaine courante et l'accueil", async () => {
    const e = await etat(tessel.session);
    assert.equal(e.nom, "Nouveau planning");
    assert.equal(e.debut, debutSemaine(aujourdhui(), 1));
    assert.deepEqual([e.fichier, e.statut, e.texte], [null, "vide", "non enregistré"]);
    assert.match(e.message, /^Nouveau planning, pas encore enregistré .* Les fichiers de démonstration sont dans le dossier de Tessel'\.$/);
    const dessin = await tessel.session.executer(
      "return [document.querySelector('#plateau .accueil') !== null, document.querySelector('#panneau').children.length]",
    );
    assert.deepEqual(dessin, [true, 2], "la grille au plateau, les onglets et leur liste au panneau");
    // Without meeting there is no count of changes: hidden, and not drawn.
    const reunion = await tessel.session.executer(
      "const nb = document.getElementById('nb-changements'); return [nb.hidden, nb.getClientRects().length, document.getElementById('bouton-reunion').innerText.trim()];",
    );
    assert.deepEqual(reunion, [true, 0, "Réunion"]);
  });

  test("une démonstration installée à côté du programme s'ouvre ramenée à la semaine, sans rien écrire dans son fichier", async () => {
    const dossierProgramme = dirname(binaire());
    const demos = readdirSync(dossierProgramme).filter((n) => n.endsWith(".tessel"));
    assert.ok(demos.length >= 2, `démonstrations à côté du programme : ${demos}`);
    const chemin = join(dossierProgramme, demos[0]);
    const avant = readFileSync(chemin, "utf8");
    await mettreEnFile(tessel.session, chemin);
    await raccourci(tessel.session, "o");
    const e = await attendreEtat(tessel.session, (x) => x.statut === "demo", "démonstration ouverte");
    assert.equal(e.texte, "démonstration, non enregistrée");
    assert.match(e.message, /^Démonstration « .+ » ouverte, dates ramenées à cette semaine\./);
    const semaine = await dansLaPage(
      tessel.session,
      "return c.planning.taches.filter((t) => t.placement?.type === 'jour').map((t) => t.placement.date);",
    );
    const lundi = debutSemaine(aujourdhui(), 1);
    assert.ok(semaine.some((/** @type {string} */ d) => d >= lundi && d < `${lundi.slice(0, 8)}99`), `dates : ${semaine}`);

    await renommer(tessel.session, "Mes essais");
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(readFileSync(chemin, "utf8"), avant, "le fichier de démonstration n'est jamais écrit");
    assert.ok(!existsSync(`${chemin}.verrou`), "ni verrouillé");
    assert.equal((await etat(tessel.session)).statut, "demo");
  });

  test("enregistrer sous (Ctrl+Maj+S) donne un fichier à la démonstration, qui s'enregistre ensuite seule", async () => {
    const chemin = join(tessel.session.dossier, "Essais.tessel");
    await mettreEnFile(tessel.session, chemin);
    await raccourci(tessel.session, "S", true);
    const e = await attendreEtat(tessel.session, (x) => x.fichier === "Essais.tessel", "enregistré sous");
    assert.match(e.texte, /^enregistré à \d\d h \d\d$/);
    assert.match(e.message, /^Planning enregistré dans « Essais\.tessel »/);
    const ecrit = JSON.parse(readFileSync(chemin, "utf8"));
    assert.equal(ecrit.nom, "Mes essais");
    assert.ok(!("demonstration" in ecrit));
    await renommer(tessel.session, "Mes essais gardés");
    await attendre(() => nomDans(chemin) === "Mes essais gardés", "enregistrement automatique", 5000);
  });
});

describe("ouvrir des fichiers, enregistrer, créer, restaurer, fermer, redémarrer", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>> | undefined} */
  let premiere;
  let dossier = "";
  let equipe = "";
  before(async () => {
    maison = await dossierTemporaire();
    dossier = join(maison.dossier, "Plannings");
    equipe = join(dossier, "Équipe.tessel");
    await mkdir(dossier);
    await writeFile(equipe, texteEquipe());
    premiere = await sessionAvecStatut({ maison, env: LOCALE_C });
  });
  after(async () => {
    try {
      await premiere?.fermer();
    } finally {
      await maison?.effacer();
    }
  });
  const session = () => {
    if (!premiere) throw new Error("l'application n'a pas démarré");
    return premiere.session;
  };

  /**
   * Opens a file through Ctrl+O and waits for the message that follows.
   * @param {string} chemin
   * @param {RegExp} attendu
   */
  async function ouvrir(chemin, attendu) {
    await dansLaPage(session(), "c.page.message.textContent = '';");
    await mettreEnFile(session(), chemin);
    await raccourci(session(), "o");
    return attendreEtat(session(), (x) => attendu.test(x.message), `message ${attendu}`);
  }

  test("un fichier invalide est refusé avec le chemin de sa faute ; le planning affiché reste", async () => {
    const faux = join(dossier, "Faux.tessel");
    const invalide = JSON.parse(texteEquipe("Faux"));
    invalide.taches[0].duree_h = -3;
    await writeFile(faux, JSON.stringify(invalide));
    const e = await ouvrir(faux, /refusé/);
    assert.match(e.message, /^Fichier « Faux\.tessel » refusé : taches\[0\]\.duree_h : .+\.$/);
    assert.deepEqual([e.nom, e.statut], ["Nouveau planning", "vide"]);
    assert.ok(!existsSync(`${faux}.verrou`));
  });

  test("un fichier valide s'ouvre à jour et prend son verrou", async () => {
    const e = await ouvrir(equipe, /ouvert/);
    assert.equal(e.message, "Planning « Équipe » ouvert.");
    assert.deepEqual([e.nom, e.fichier, e.texte], ["Équipe", "Équipe.tessel", "à jour"]);
    assert.match(readFileSync(`${equipe}.verrou`, "utf8"), new RegExp(`^${NOMS_DU_SYSTEME} \\(processus \\d+\\)$`));
  });

  test("une modification est sur le disque une seconde plus tard, avec ses copies horaire et journalière", async () => {
    const avant = readFileSync(equipe, "utf8");
    const debut = Date.now();
    await renommer(session(), "Équipe modifiée");
    assert.equal((await etat(session())).texte, "modifications en attente…");
    await attendre(() => nomDans(equipe) === "Équipe modifiée", "fichier écrit", 5000);
    const delai = Date.now() - debut;
    assert.ok(delai >= 900 && delai < 3000, `écrit après ${delai} ms`);
    const copies = readdirSync(`${equipe}.sauvegardes`);
    const horaire = copies.find((n) => /^Équipe_\d{4}-\d\d-\d\d_\d\d\.tessel$/.test(n));
    const journaliere = copies.find((n) => /^Équipe_jour_\d{4}-\d\d-\d\d\.tessel$/.test(n));
    assert.ok(horaire && journaliere, `copies : ${copies}`);
    assert.equal(readFileSync(join(`${equipe}.sauvegardes`, horaire), "utf8"), avant, "la copie garde le fichier d'avant");
    const e = await attendreEtat(session(), (x) => x.statut === "enregistre", "statut enregistré");
    assert.match(e.texte, /^enregistré à \d\d h \d\d$/);
  });

  test("la restauration d'une copie en garde une de l'état d'avant et écrit la copie dans le fichier", async () => {
    const r = await dansLaPage(
      session(),
      `await fichiers.ouvrirSauvegardes(c);
      const copie = c.etat.ecran.liste.find((s) => s.sorte === "heure");
      await fichiers.choisirSauvegarde(c, copie.nom);
      await fichiers.restaurerSauvegarde(c, (s) => s.nom);
      return { liste: c.etat.ecran.liste.map((s) => s.sorte), peutAnnuler: c.historique.peutAnnuler };`,
    );
    assert.equal(nomDans(equipe), "Équipe", "la copie horaire est le fichier d'avant la modification");
    assert.ok(r.liste.includes("avant_restauration"), `copies : ${r.liste}`);
    assert.equal(r.peutAnnuler, false);
    const avantRestauration = readdirSync(`${equipe}.sauvegardes`).find((n) => n.startsWith("Équipe_avant-restauration_"));
    assert.ok(avantRestauration, "copie d'avant la restauration sur le disque");
    assert.equal(
      JSON.parse(readFileSync(join(`${equipe}.sauvegardes`, avantRestauration), "utf8")).nom,
      "Équipe modifiée",
    );
    assert.match((await etat(session())).message, /^Planning restauré : /);
  });

  test("un enregistrement qui échoue garde la modification, le dit, et la suivante réussit une fois le dossier revenu", async () => {
    const cas = [
      { nom: "dossier supprimé", casser: () => rm(dossier, { recursive: true }), reparer: () => mkdir(dossier) },
      {
        nom: "fichier remplacé par un dossier",
        casser: async () => {
          await rm(equipe);
          await mkdir(equipe);
        },
        reparer: () => rm(equipe, { recursive: true }),
      },
    ];
    for (const { nom, casser, reparer } of cas) {
      await casser();
      await renommer(session(), `Perdu ? (${nom})`);
      const e = await attendreEtat(session(), (x) => x.statut === "erreur", `échec (${nom})`);
      assert.equal(e.texte, "⚠ non enregistré", nom);
      assert.match(e.message, /^Enregistrement impossible : .+\. Vos modifications sont toujours à l'écran/, nom);
      assert.equal(e.nom, `Perdu ? (${nom})`, "la modification reste en mémoire");
      await reparer();
      await renommer(session(), `Retrouvé (${nom})`);
      await attendreEtat(session(), (x) => x.statut === "enregistre", `reprise (${nom})`);
      assert.equal(nomDans(equipe), `Retrouvé (${nom})`, nom);
    }
  });

  test("un fichier au format 1 s'ouvre converti, et reste à l'ancien format sur le disque", async () => {
    const ancien = join(dossier, "Ancien.tessel");
    const p = JSON.parse(texteEquipe("Ancien"));
    p.version = 1;
    delete p.champs_projet;
    delete p.reunions;
    delete p.reglages.alertes.bloquee_jours;
    for (const j of p.projets) {
      delete j.description;
      delete j.champs;
    }
    for (const t of p.taches) delete t.statut_depuis;
    const texte = JSON.stringify(p);
    await writeFile(ancien, texte);
    const e = await ouvrir(ancien, /version précédente/);
    assert.match(e.message, /^Planning « Ancien » ouvert\. Il venait d'une version précédente de Tessel' \(format 1\)/);
    assert.equal(readFileSync(ancien, "utf8"), texte);
  });

  test("un fichier verrouillé par un autre poste s'ouvre avec l'avertissement", async () => {
    const partage = join(dossier, "Partagé.tessel");
    await writeFile(partage, texteEquipe("Partagé"));
    await writeFile(`${partage}.verrou`, "bruno@poste-2 (processus 4242)");
    const e = await ouvrir(partage, /Attention/);
    // Another machine's lock came through the shared folder: its user and machine.
    assert.match(e.message, /^Attention : « Partagé\.tessel » est aussi ouvert par bruno sur le poste poste-2\. /);
    assert.equal(e.nom, "Partagé");
    assert.match(readFileSync(`${partage}.verrou`, "utf8"), new RegExp(`^${NOMS_DU_SYSTEME} `), "le verrou est repris");
  });

  test("un nouveau planning prend le nom de son fichier et y est écrit une seconde après", async () => {
    const nord = join(dossier, "Équipe Nord.tessel");
    await mettreEnFile(session(), nord);
    const r = await dansLaPage(session(), "await fichiers.nouveauPlanning(c, false); return [c.planning.nom, c.etat.ecran.type === 'reglages'];");
    assert.deepEqual(r, ["Équipe Nord", true]);
    await attendre(() => existsSync(nord) && nomDans(nord) === "Équipe Nord", "nom écrit dans le fichier", 5000);
    assert.ok(!existsSync(join(dossier, "Partagé.tessel.verrou")), "le verrou passe au nouveau fichier");
  });

  test("fermer avec un enregistrement en attente : le fichier a la modification, les préférences sont écrites, le verrou part, statut 0", async () => {
    const nord = join(dossier, "Équipe Nord.tessel");
    await renommer(session(), "Nord, dernière main");
    demanderFermeture(session().processus());
    assert.equal(await premiere?.statut(), "0");
    assert.equal(nomDans(nord), "Nord, dernière main");
    assert.ok(!existsSync(`${nord}.verrou`), "verrou libéré");
    const preferences = JSON.parse(readFileSync(join(maison.env.XDG_CONFIG_HOME ?? "", "fr.velmora.tessel", "affichage.json"), "utf8"));
    assert.deepEqual(Object.keys(preferences), ["langue", "vue", "echelle", "mode", "couleurPar", "champsProjetOuverts", "theme", "panneauOuvert", "largeurPanneau"]);
  });

  test("un second démarrage rouvre le dernier planning, sans message", async () => {
    await premiere?.fermer().catch(() => {});
    premiere = await sessionAvecStatut({ maison, env: LOCALE_C });
    const e = await etat(session());
    assert.deepEqual([e.nom, e.fichier, e.texte, e.message], ["Nord, dernière main", "Équipe Nord.tessel", "à jour", ""]);
  });
});

/**
 * Runs mount or umount; false when the system refuses (no privilege).
 * @param {string} commande
 * @param {string[]} args
 */
const monter = (commande, args) => spawnSync(commande, args, { encoding: "utf8" }).status === 0;

describe("un enregistrement sur un système de fichiers plein ou en lecture seule, puis réparé", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>> | undefined} */
  let tessel;
  let monte = "";
  let possible = false;
  before(async () => {
    maison = await dossierTemporaire();
    monte = join(maison.dossier, "Disque");
    await mkdir(monte);
    // A small file system of its own, so that it can be filled and made read-only.
    possible = monter("mount", ["-t", "tmpfs", "-o", "size=512k", "tmpfs", monte]);
    if (possible) tessel = await sessionAvecStatut({ maison, env: LOCALE_C });
  });
  after(async () => {
    try {
      await tessel?.fermer();
    } finally {
      if (possible) monter("umount", [monte]);
      await maison?.effacer();
    }
  });

  test("l'erreur est dite, la modification reste, et la suivante est écrite", async (t) => {
    if (!tessel) {
      t.skip("montage d'un système de fichiers refusé ici");
      return;
    }
    const session = tessel.session;
    const chemin = join(monte, "Équipe.tessel");
    await writeFile(chemin, texteEquipe());
    await mettreEnFile(session, chemin);
    await raccourci(session, "o");
    await attendreEtat(session, (x) => x.fichier === "Équipe.tessel", "fichier ouvert");
    const remplissage = join(monte, "remplissage");
    const cas = [
      {
        nom: "plein",
        casser: () => spawnSync("dd", ["if=/dev/zero", `of=${remplissage}`, "bs=4k"], { stdio: "ignore" }),
        reparer: () => rm(remplissage),
        message: /^Enregistrement impossible : .+\. Vos modifications sont toujours à l'écran/,
      },
      {
        // The file is then read-only: nothing is tried on it, and the way out is said.
        nom: "lecture seule",
        casser: () => assert.ok(monter("mount", ["-o", "remount,ro", monte])),
        reparer: () => assert.ok(monter("mount", ["-o", "remount,rw", monte])),
        message: /^« Équipe\.tessel » est en lecture seule : rien n'y a été écrit\. Vos modifications sont toujours à l'écran : « Enregistrer sous… »/,
      },
    ];
    for (const { nom, casser, reparer, message } of cas) {
      await casser();
      await renommer(session, `En attente (${nom})`);
      const e = await attendreEtat(session, (x) => x.statut === "erreur", `échec (${nom})`);
      assert.match(e.message, message, nom);
      assert.equal(e.nom, `En attente (${nom})`, nom);
      await reparer();
      await renommer(session, `Écrit (${nom})`);
      await attendreEtat(session, (x) => x.statut === "enregistre", `reprise (${nom})`);
      assert.equal(nomDans(chemin), `Écrit (${nom})`, nom);
    }
  });
});

describe("la place du lecteur dans le panneau", () => {
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  before(async () => {
    tessel = await sessionAvecStatut({ env: LOCALE_C });
  });
  after(() => tessel?.fermer());

  test("un affichage garde le défilement de l'écran du panneau ; un autre écran commence en haut", async () => {
    /** @type {Record<string, any>} */
    const taches = {};
    for (let i = 0; i < 60; i += 1) taches[`t${String(i).padStart(2, "0")}`] = { titre: `Tâche sans date ${i}` };
    const chemin = join(tessel.session.dossier, "Long.tessel");
    await writeFile(chemin, ecrirePlanning(planningEssai({ nom: "Long", taches }).planning));
    await mettreEnFile(tessel.session, chemin);
    await raccourci(tessel.session, "o");
    await attendreEtat(tessel.session, (x) => x.nom === "Long", "planning ouvert");
    const r = await dansLaPage(
      tessel.session,
      `const { rendre } = await module("controleur/affichage.js");
      const contenu = () => c.page.panneau.querySelector(".panneau-contenu");
      contenu().scrollTop = 400;
      const avant = contenu().scrollTop;
      c.historique.executer("Renommer", historique.renommerPlanning("Long, renommé"));
      const memeEcran = contenu().scrollTop;
      c.etat.onglet = "alertes";
      rendre(c);
      c.etat.onglet = "afaire";
      rendre(c);
      return { avant, memeEcran, nouvelEcran: contenu().scrollTop };`,
    );
    assert.ok(r.avant > 0, `le panneau défile : ${JSON.stringify(r)}`);
    assert.deepEqual(r, { avant: r.avant, memeEcran: r.avant, nouvelEcran: 0 });
  });
});

describe("un système en anglais", () => {
  test("l'interface démarre en anglais, avec son accueil", async () => {
    const tessel = await sessionAvecStatut({ env: { ...LOCALE_C, LANG: "en_GB.UTF-8" } });
    try {
      const e = await etat(tessel.session);
      assert.deepEqual([e.nom, e.texte], ["New schedule", "not saved"]);
      assert.match(e.message, /^New schedule, not saved yet/);
      assert.equal(await tessel.session.executer("return document.documentElement.lang"), "en-GB");
    } finally {
      await tessel.fermer();
    }
  });
});
