// What others leave beside a planning, in the real application: a lock that
// is a named pipe or a link, a planning made read-only, a backups location
// that is a plain file, the temporaries of a killed save, another instance
// that deletes the lock it took over, a rewrite in place whose time is set
// back to the nanosecond, a planning that is a named pipe. Nothing waits,
// nothing is written over, and each case is said in the interface language.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { chmod, mkdir, readdir, readFile, rm, stat, symlink, writeFile } from "node:fs/promises";
import { existsSync, lstatSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { appeler, dansLaPage, demanderFermeture, mettreEnFile, motsDeLEchec, NOMS_DU_SYSTEME, sessionAvecStatut } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";

// The C locale makes the interface French.
const LOCALE_C = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };
const NOTRE_VERROU = new RegExp(`^${NOMS_DU_SYSTEME} \\(processus (\\d+)\\)$`);

/** A planning file of the tests, as the application writes it. */
const texteEquipe = (nom = "Équipe") => ecrirePlanning(planningEssai({ nom, personnes: { alice: { nom: "Alice Martin" } } }).planning);

/** @param {string} chemin */
function creerTube(chemin) {
  const fait = spawnSync("mkfifo", [chemin]);
  assert.equal(fait.status, 0, String(fait.stderr));
}

/**
 * Opens a file as the settings' "Ouvrir…" does, and what the page then shows.
 * @param {import("./tessel.js").SessionTessel} session
 * @param {string} chemin
 */
async function ouvrirDansLaPage(session, chemin) {
  await mettreEnFile(session, chemin);
  return dansLaPage(
    session,
    `c.page.message.textContent = "";
    await fichiers.ouvrirFichier(c);
    const bandeau = document.getElementById("bandeau-info");
    return { nom: c.fichier.nom, statut: c.fichier.statut, message: c.page.message.textContent,
             bandeau: bandeau.hidden ? null : bandeau.textContent };`,
  );
}

/**
 * Renames the planning through the history, as any change goes, then waits
 * for its save to end.
 * @param {import("./tessel.js").SessionTessel} session
 * @param {string} nom
 */
async function renommerPuisAttendre(session, nom) {
  await dansLaPage(session, "c.historique.executer('Renommer', historique.renommerPlanning(args[0]));", nom);
  /** @type {any} */
  let dernier;
  await attendre(
    async () => {
      dernier = await dansLaPage(
        session,
        "return { statut: c.fichier.statut, message: c.page.message.textContent, enCours: c.enregistrement.enCours !== null || c.enregistrement.minuterie !== null };",
      );
      return !dernier.enCours && (dernier.statut === "enregistre" || dernier.statut === "erreur");
    },
    "fin de l'enregistrement",
    10000,
  );
  return dernier;
}

/**
 * Checks that `verrou` is a regular file holding this run's identity.
 * @param {string} verrou
 * @param {number[]} pids the application's processes
 */
function verifierNotreVerrou(verrou, pids) {
  assert.ok(lstatSync(verrou).isFile(), `${verrou} est un fichier`);
  const trouve = NOTRE_VERROU.exec(readFileSync(verrou, "utf8"));
  assert.ok(trouve, readFileSync(verrou, "utf8"));
  assert.ok(pids.includes(Number(trouve[1])), `le processus ${trouve[1]} est celui de l'application`);
}

describe("un verrou qui n'est pas un fichier", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  before(async () => {
    maison = await dossierTemporaire();
  });
  after(() => maison?.effacer());

  test("un tube nommé : l'ouverture finit, le dit, le remplace par notre verrou, et la fenêtre se ferme à la demande", async () => {
    const planning = join(maison.dossier, "Tube.tessel");
    await writeFile(planning, texteEquipe());
    creerTube(`${planning}.verrou`);
    const tessel = await sessionAvecStatut({ maison, env: LOCALE_C });
    try {
      const e = await ouvrirDansLaPage(tessel.session, planning);
      assert.deepEqual([e.nom, e.statut], ["Tube.tessel", "enregistre"]);
      assert.equal(
        e.message,
        "Attention : « Tube.tessel.verrou », qui signale aux autres instances de Tessel' que ce planning est ouvert, n'était pas un fichier mais un tube nommé (FIFO) : Tessel' l'a remplacé par son propre verrou.",
      );
      verifierNotreVerrou(`${planning}.verrou`, tessel.session.processus());
      demanderFermeture(tessel.session.processus());
      assert.equal(await tessel.statut(), "0");
      assert.ok(!existsSync(`${planning}.verrou`), "libéré à la fermeture");
    } finally {
      await tessel.fermer();
    }
  });

  test("un lien : le fichier qu'il désigne n'est ni montré ni touché, et le lien est remplacé par notre verrou", async () => {
    const planning = join(maison.dossier, "Lien.tessel");
    const secret = join(maison.dossier, "secret.txt");
    await writeFile(planning, texteEquipe());
    await writeFile(secret, "mot de passe : hunter2");
    await symlink(secret, `${planning}.verrou`);
    const tessel = await sessionAvecStatut({ maison, env: LOCALE_C });
    try {
      const e = await ouvrirDansLaPage(tessel.session, planning);
      assert.match(e.message, /^Attention : « Lien\.tessel\.verrou ».* n'était pas un fichier mais un lien symbolique : Tessel' l'a remplacé par son propre verrou\.$/);
      assert.doesNotMatch(e.message, /hunter2/);
      verifierNotreVerrou(`${planning}.verrou`, tessel.session.processus());
      assert.equal(await readFile(secret, "utf8"), "mot de passe : hunter2");
    } finally {
      await tessel.fermer();
    }
  });
});

describe("un planning en lecture seule, un planning qui est un tube nommé, un emplacement de sauvegardes qui est un fichier", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  before(async () => {
    maison = await dossierTemporaire();
    tessel = await sessionAvecStatut({ maison, env: LOCALE_C });
  });
  after(async () => {
    try {
      await tessel?.fermer();
    } finally {
      await maison?.effacer();
    }
  });

  test("0444 : ouvert en lecture seule, un bandeau le dit, l'enregistrement est refusé sans rien écrire, « Enregistrer sous… » le garde ailleurs", async () => {
    const planning = join(maison.dossier, "Protégé.tessel");
    const texte = texteEquipe("Protégé");
    await writeFile(planning, texte);
    await chmod(planning, 0o444);
    const e = await ouvrirDansLaPage(tessel.session, planning);
    assert.equal(e.bandeau, "🔒« Protégé.tessel » est en lecture seule : vos modifications restent à l'écran mais ne peuvent pas y être enregistrées.Enregistrer sous…");

    const refus = await renommerPuisAttendre(tessel.session, "Protégé, modifié");
    assert.equal(refus.statut, "erreur");
    assert.equal(
      refus.message,
      "« Protégé.tessel » est en lecture seule : rien n'y a été écrit. Vos modifications sont toujours à l'écran : « Enregistrer sous… » (Ctrl+Maj+S) pour les garder dans un autre fichier.",
    );
    assert.equal(await readFile(planning, "utf8"), texte);
    assert.equal((await stat(planning)).mode & 0o777, 0o444);
    assert.ok(!existsSync(`${planning}.sauvegardes`), "pas même ses copies");

    // The banner's button is "Enregistrer sous…".
    const copie = join(maison.dossier, "Protégé, copie.tessel");
    await mettreEnFile(tessel.session, copie);
    await tessel.session.executer("document.querySelector('#bandeau-info [data-action=\"enregistrer-sous\"]').click();");
    await attendre(async () => existsSync(copie) && JSON.parse(await readFile(copie, "utf8")).nom === "Protégé, modifié", "copie écrite", 10000);
    // The file is written before the host answers the page.
    await attendre(async () => (await dansLaPage(tessel.session, "return c.fichier.nom;")) !== "Protégé.tessel", "réponse de l'enregistrement", 10000);
    const apres = await dansLaPage(tessel.session, "return { nom: c.fichier.nom, bandeau: document.getElementById('bandeau-info').hidden };");
    assert.deepEqual(apres, { nom: "Protégé, copie.tessel", bandeau: true });
    assert.equal(await readFile(planning, "utf8"), texte);
  });

  test("un planning qui est un tube nommé : refusé sans attendre, dans chaque langue", async () => {
    const tube = join(maison.dossier, "Tube.tessel");
    creerTube(tube);
    const fr = await ouvrirDansLaPage(tessel.session, tube);
    assert.equal(fr.message, `Ouverture impossible : « ${tube} » n'est pas un fichier mais un tube nommé (FIFO)`);
    await dansLaPage(tessel.session, "(await module('controleur/langue.js')).changerLangue(c, 'en', false);");
    try {
      const en = await ouvrirDansLaPage(tessel.session, tube);
      assert.equal(en.message, `Could not open: “${tube}” is not a file but a named pipe (FIFO)`);
    } finally {
      await dansLaPage(tessel.session, "(await module('controleur/langue.js')).changerLangue(c, 'fr', false);");
    }
  });

  test("l'emplacement des sauvegardes est un fichier : l'enregistrement le dit, dans chaque langue, et ne touche à rien", async () => {
    const planning = join(maison.dossier, "Équipe.tessel");
    const texte = texteEquipe();
    await writeFile(planning, texte);
    await writeFile(`${planning}.sauvegardes`, "un fichier à la place du dossier");
    await ouvrirDansLaPage(tessel.session, planning);
    const e = await renommerPuisAttendre(tessel.session, "Équipe modifiée");
    assert.equal(e.statut, "erreur");
    const lieu = `${planning}.sauvegardes`;
    assert.equal(
      e.message,
      `Enregistrement impossible : la copie de sauvegarde a échoué : « ${lieu} » devrait être un dossier mais c'est un fichier : déplacez-le ou renommez-le. Vos modifications sont toujours à l'écran : réessayez (Ctrl+S) ou « Enregistrer sous… ».`,
    );
    const refus = await appeler(tessel.session, "enregistrer", { contenu: "{}", horodatage: "2026-12-22_10" });
    const cause = { code: "pas_un_dossier", details: { chemin: lieu, sorte: "fichier" } };
    assert.deepEqual(refus, { erreur: { code: "copie_sauvegarde_impossible", details: { cause } } });
    assert.deepEqual(await motsDeLEchec(tessel.session, /** @type {any} */ (refus.erreur)), {
      fr: `la copie de sauvegarde a échoué : « ${lieu} » devrait être un dossier mais c'est un fichier : déplacez-le ou renommez-le`,
      en: `the backup copy failed: “${lieu}” should be a folder but is a file: move or rename it`,
    });
    assert.equal(await readFile(planning, "utf8"), texte);
    assert.equal(await readFile(lieu, "utf8"), "un fichier à la place du dossier");
  });
});

describe("la vie du fichier courant, d'un enregistrement à l'autre", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  let planning = "";
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let a;
  before(async () => {
    maison = await dossierTemporaire();
    planning = join(maison.dossier, "Équipe.tessel");
    await writeFile(planning, texteEquipe());
    a = await sessionAvecStatut({ maison, env: LOCALE_C });
    await mettreEnFile(a.session, planning);
    assert.ok((await appeler(a.session, "ouvrir", {})).resultat);
    assert.deepEqual(await appeler(a.session, "confirmer_ouverture", { demonstration: false }), { resultat: null });
  });
  after(async () => {
    try {
      await a?.fermer();
    } finally {
      await maison?.effacer();
    }
  });
  /** @param {string} contenu @param {string} horodatage */
  const enregistrer = (contenu, horodatage = "2026-12-22_10") => appeler(a.session, "enregistrer", { contenu, horodatage });

  test("une autre instance qui prend le fichier puis le quitte enlève le verrou : le suivant enregistrement le reprend", async () => {
    // A home of its own: it does not reopen A's last planning at its start.
    const maisonB = await dossierTemporaire();
    const b = await sessionAvecStatut({ maison: maisonB, env: LOCALE_C });
    try {
      await mettreEnFile(b.session, planning);
      const ouverture = /** @type {any} */ ((await appeler(b.session, "ouvrir", {})).resultat);
      assert.match(ouverture.verrou, NOTRE_VERROU, "B est prévenu que A l'a ouvert");
      assert.deepEqual(await appeler(b.session, "confirmer_ouverture", { demonstration: false }), { resultat: null });
      verifierNotreVerrou(`${planning}.verrou`, b.session.processus());
      const autre = join(maison.dossier, "Autre.tessel");
      await writeFile(autre, texteEquipe("Autre"));
      await mettreEnFile(b.session, autre);
      assert.ok((await appeler(b.session, "ouvrir", {})).resultat);
      assert.deepEqual(await appeler(b.session, "confirmer_ouverture", { demonstration: false }), { resultat: null });
      assert.ok(!existsSync(`${planning}.verrou`), "B, parti, a supprimé le verrou qu'il avait pris");
    } finally {
      await b.fermer();
      await maisonB.effacer();
    }
    const texte = texteEquipe("Équipe, encore");
    assert.deepEqual(await enregistrer(texte), { resultat: "Équipe.tessel" });
    verifierNotreVerrou(`${planning}.verrou`, a.session.processus());
  });

  test("les temporaires qu'une sauvegarde tuée a laissés sont supprimés par la suivante ; ce qui n'en est pas reste", async () => {
    const dossier = `${planning}.sauvegardes`;
    await mkdir(dossier, { recursive: true });
    const reliquats = ["Équipe_2026-12-22_11.tessel.k3v9q2xw.tmp", "Équipe_jour_2026-12-23.tessel.0a1b2c3d.tmp"];
    const autres = ["notes.tmp", "Autre_2026-12-22_11.tessel.k3v9q2xw.tmp"];
    for (const nom of [...reliquats, ...autres]) await writeFile(join(dossier, nom), "reste d'un enregistrement tué");
    assert.deepEqual(await enregistrer(texteEquipe("Équipe, le lendemain"), "2026-12-23_09"), { resultat: "Équipe.tessel" });
    const restes = await readdir(dossier);
    for (const nom of reliquats) assert.ok(!restes.includes(nom), `${nom} supprimé`);
    for (const nom of autres) assert.ok(restes.includes(nom), `${nom} gardé`);
    assert.ok(restes.includes("Équipe_jour_2026-12-23.tessel") && restes.includes("Équipe_2026-12-23_09.tessel"), `${restes}`);
  });

  test("une réécriture sur place, même taille, sa date remise à la nanoseconde, est vue comme une modification d'ailleurs", async () => {
    const notre = texteEquipe("Équipe AAAA");
    assert.deepEqual(await enregistrer(notre), { resultat: "Équipe.tessel" });
    const avant = await stat(planning, { bigint: true });
    const leur = texteEquipe("Équipe BBBB");
    assert.equal(Buffer.byteLength(leur), Buffer.byteLength(notre));
    // The change time moves at the clock's tick: rewritten until it has.
    let apres = avant;
    await attendre(
      async () => {
        await writeFile(planning, leur);
        const date = `@${avant.mtimeNs / 1_000_000_000n}.${String(avant.mtimeNs % 1_000_000_000n).padStart(9, "0")}`;
        assert.equal(spawnSync("touch", ["-m", "-d", date, planning]).status, 0);
        apres = await stat(planning, { bigint: true });
        return apres.ctimeNs !== avant.ctimeNs;
      },
      "nouvelle date de changement",
      5000,
    );
    assert.deepEqual([apres.size, apres.ino, apres.mtimeNs], [avant.size, avant.ino, avant.mtimeNs]);
    const refus = await enregistrer(texteEquipe("Équipe CCCC"));
    assert.equal(/** @type {any} */ (refus.erreur)?.code, "modifie_ailleurs", JSON.stringify(refus).slice(0, 200));
    assert.equal(/** @type {any} */ (refus.erreur).details.contenu, leur);
    assert.equal(await readFile(planning, "utf8"), leur, "leur version reste");
  });
});

describe("le planning courant devenu tube nommé", () => {
  test("l'enregistrement le refuse sans attendre, et l'application se ferme", async () => {
    const maison = await dossierTemporaire();
    const planning = join(maison.dossier, "Équipe.tessel");
    await writeFile(planning, texteEquipe());
    const tessel = await sessionAvecStatut({ maison, env: LOCALE_C });
    try {
      await ouvrirDansLaPage(tessel.session, planning);
      await rm(planning);
      creerTube(planning);
      const refus = await appeler(tessel.session, "enregistrer", { contenu: "{}", horodatage: "2026-12-22_10" });
      assert.deepEqual(refus, { erreur: { code: "pas_un_fichier", details: { chemin: planning, sorte: "fifo" } } });
      assert.deepEqual(await motsDeLEchec(tessel.session, /** @type {any} */ (refus.erreur)), {
        fr: `« ${planning} » n'est pas un fichier mais un tube nommé (FIFO)`,
        en: `“${planning}” is not a file but a named pipe (FIFO)`,
      });
      demanderFermeture(tessel.session.processus());
      assert.equal(await tessel.statut(), "0");
    } finally {
      await tessel.fermer();
      await maison.effacer();
    }
  });
});
