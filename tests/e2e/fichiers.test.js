// The file store and the exports of the real application, called from the
// page through the bridge, with the file dialogs answered under --automation:
// what lands on the disk, what the page is told, and the refusals' exact codes
// and details, with the words the page gives them in each language.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { existsSync, readFileSync } from "node:fs";
import { mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import {
  appeler,
  appelerAvecDialogue,
  appelerEnJson,
  mettreEnFile,
  motsDeLEchec,
  NOMS_DU_SYSTEME,
  pagePrete,
  quitter,
  sessionAvecStatut,
} from "./tessel.js";

/**
 * The lock identity comes from the system's user and host names, whatever
 * the environment says: these variables, which once made it, are set to be
 * ignored.
 */
const IDENTITE = { USERNAME: "anne", COMPUTERNAME: "poste-1", USER: "anne", HOSTNAME: "poste-1" };
const NOM_SAUVEGARDE_HEURE = "Équipe_2026-12-22_10.tessel";

/** @param {string} texte @returns {Uint8Array} its UTF-8 form */
const utf8 = (texte) => new TextEncoder().encode(texte);

/**
 * One byte per character, its code: how a single-byte code page such as
 * Windows-1252 is written out here.
 * @param {string} texte characters below U+0100 only
 * @returns {Uint8Array}
 */
const unOctetParCaractere = (texte) => Uint8Array.from(texte, (c) => c.charCodeAt(0));

describe("un planning ouvert, enregistré, enregistré sous, puis rouvert au démarrage suivant", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>> | undefined} */
  let premiere;
  /** @type {import("./tessel.js").SessionTessel | undefined} */
  let seconde;
  let dossier = "";
  let planning = "";
  /** The current file and its last content, as the steps leave them. */
  let courant = { chemin: "", contenu: "" };

  before(async () => {
    maison = await dossierTemporaire();
    dossier = join(maison.dossier, "Plannings");
    planning = join(dossier, "Équipe.tessel");
    await mkdir(dossier);
    premiere = await sessionAvecStatut({ maison, env: IDENTITE });
  });
  after(async () => {
    try {
      await premiere?.fermer();
    } finally {
      try {
        await seconde?.fermer();
      } finally {
        await maison?.effacer();
      }
    }
  });

  /** @returns {NonNullable<typeof premiere>} the first run, while it lasts */
  const lancement = () => {
    if (!premiere) throw new Error("l'application n'a pas démarré");
    return premiere;
  };
  /** @param {string} commande @param {object} args */
  const appel = (commande, args) => appeler(lancement().session, commande, args);

  /**
   * Checks that this process, and only it, holds the lock of `chemin`.
   * @param {string} chemin
   */
  const verifierVerrou = (chemin) => {
    const identite = readFileSync(`${chemin}.verrou`, "utf8");
    const trouve = new RegExp(`^${NOMS_DU_SYSTEME} \\(processus (\\d+)\\)$`).exec(identite);
    assert.ok(trouve, `identité du verrou : ${identite}`);
    const pid = Number(trouve[1]);
    assert.ok(lancement().session.processus().includes(pid), `le processus ${pid} est celui de l'application`);
    assert.equal(readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0], binaire());
  };

  test("avant tout fichier, les commandes du fichier courant refusent avec leur code, que la page dit dans chaque langue", async () => {
    const aucunFichier = { code: "aucun_fichier_ouvert", details: {} };
    const cas = [
      { commande: "enregistrer", args: { contenu: "{}", horodatage: "2026-12-22_10" }, erreur: aucunFichier },
      { commande: "lister_sauvegardes", args: {}, erreur: aucunFichier },
      { commande: "lire_sauvegarde", args: { nom: NOM_SAUVEGARDE_HEURE }, erreur: aucunFichier },
      { commande: "copie_avant_restauration", args: { horodatage: "2026-12-22_10-00-00" }, erreur: aucunFichier },
      { commande: "confirmer_ouverture", args: { demonstration: false }, erreur: { code: "aucune_ouverture", details: {} } },
    ];
    for (const { commande, args, erreur } of cas) {
      assert.deepEqual(await appel(commande, args), { erreur }, commande);
    }
    assert.deepEqual(await motsDeLEchec(lancement().session, aucunFichier), {
      fr: "aucun fichier ouvert : utilisez « Enregistrer sous… »",
      en: "no file open: use “Save as…”",
    });
  });

  test("ouvrir rend l'ouverture ; la confirmer, une seule fois, prend le verrou au nom du processus", async () => {
    const contenu = '{"format":"tessel","essai":"première version"}';
    await writeFile(planning, contenu);
    const { session } = lancement();

    // As JSON text, to see the keys in their order.
    await mettreEnFile(session, planning);
    assert.deepEqual(await appelerEnJson(session, "ouvrir", {}), {
      resultat: JSON.stringify({ nom: "Équipe.tessel", contenu, verrou: null, verrou_irregulier: null, lecture_seule: false, verrous: [] }),
    });
    assert.ok(!existsSync(`${planning}.verrou`), "ouvrir ne fait que lire");

    assert.deepEqual(await appel("confirmer_ouverture", { demonstration: false }), { resultat: null });
    verifierVerrou(planning);
    assert.deepEqual(await appel("confirmer_ouverture", { demonstration: false }), {
      erreur: { code: "aucune_ouverture", details: {} },
    });
    courant = { chemin: planning, contenu };
  });

  test("enregistrer écrit le texte et garde, de l'état d'avant, une copie par jour et une par heure", async () => {
    const premier = courant.contenu;
    const versions = [
      { contenu: '{"format":"tessel","essai":"10 h, première"}', horodatage: "2026-12-22_10" },
      { contenu: '{"format":"tessel","essai":"10 h, seconde"}', horodatage: "2026-12-22_10" },
      { contenu: '{"format":"tessel","essai":"11 h"}', horodatage: "2026-12-22_11" },
    ];
    for (const version of versions) {
      assert.deepEqual(await appel("enregistrer", version), { resultat: "Équipe.tessel" }, version.horodatage);
      assert.equal(await readFile(planning, "utf8"), version.contenu);
    }

    // The hour's copy holds the file as it was before the hour's first save,
    // the day's copy as it was before the day's first.
    const copies = [
      { nom: "Équipe_2026-12-22_11.tessel", sorte: "heure", quand: "2026-12-22_11", contenu: versions[1].contenu },
      { nom: NOM_SAUVEGARDE_HEURE, sorte: "heure", quand: "2026-12-22_10", contenu: premier },
      { nom: "Équipe_jour_2026-12-22.tessel", sorte: "jour", quand: "2026-12-22", contenu: premier },
    ];
    const dossierCopies = `${planning}.sauvegardes`;
    assert.deepEqual((await readdir(dossierCopies)).sort(), copies.map((c) => c.nom).sort());
    for (const { nom, contenu } of copies) {
      assert.equal(await readFile(join(dossierCopies, nom), "utf8"), contenu, nom);
    }

    assert.deepEqual(await appelerEnJson(lancement().session, "lister_sauvegardes", {}), {
      resultat: JSON.stringify(
        copies.map(({ nom, sorte, quand, contenu }) => ({ nom, sorte, quand, taille: utf8(contenu).length })),
      ),
    });
    assert.deepEqual(await appel("lire_sauvegarde", { nom: NOM_SAUVEGARDE_HEURE }), { resultat: premier });
    assert.deepEqual((await readdir(dossier)).filter((n) => n.endsWith(".tmp")), []);
    courant = { chemin: planning, contenu: versions[2].contenu };
  });

  test("sur le fichier courant, une sauvegarde hors du dossier ou un horodatage mal formé est refusé", async () => {
    const cas = [
      { commande: "lire_sauvegarde", args: { nom: "../x.tessel" }, erreur: { code: "sauvegarde_inconnue", details: { nom: "../x.tessel" } } },
      {
        commande: "lire_sauvegarde",
        args: { nom: "../Équipe.tessel" },
        erreur: { code: "sauvegarde_inconnue", details: { nom: "../Équipe.tessel" } },
      },
      {
        commande: "enregistrer",
        args: { contenu: "{}", horodatage: "2026-12-22 12" },
        erreur: { code: "horodatage_invalide", details: { horodatage: "2026-12-22 12" } },
      },
    ];
    for (const { commande, args, erreur } of cas) {
      assert.deepEqual(await appel(commande, args), { erreur }, `${commande} ${JSON.stringify(args)}`);
    }
    assert.equal(await readFile(planning, "utf8"), courant.contenu, "rien n'est écrit");
  });

  test("un fichier modifié ailleurs n'est pas remplacé tant que l'appel ne nomme pas le texte qu'il remplace", async () => {
    // A NUL and accents: the text crosses the bridge whole.
    const ailleurs = '{"format":"tessel","essai":"écrit ailleurs"}\u0000fin';
    await writeFile(planning, ailleurs);
    const args = { contenu: '{"format":"tessel","essai":"fusion"}', horodatage: "2026-12-22_11" };
    const refus = await appel("enregistrer", args);
    const surDisque = { contenu: ailleurs, empreinte: createHash("sha256").update(ailleurs).digest("hex") };
    assert.deepEqual(refus, { erreur: { code: "modifie_ailleurs", details: surDisque } });
    assert.deepEqual(await appel("enregistrer", args), refus, "refusé de nouveau sans « remplace »");
    assert.equal(await readFile(planning, "utf8"), ailleurs);

    assert.deepEqual(await appel("enregistrer", { ...args, remplace: surDisque.empreinte }), { resultat: "Équipe.tessel" });
    assert.equal(await readFile(planning, "utf8"), args.contenu);
    courant = { chemin: planning, contenu: args.contenu };
  });

  test("enregistrer_sous écrit au chemin choisi, en .tessel, et y déplace le verrou", async () => {
    const { session } = lancement();
    const cas = [
      { choisi: "rapport.json", nom: "rapport.tessel" },
      { choisi: "Bilan.TESSEL", nom: "Bilan.tessel" },
      { choisi: "bilan", nom: "bilan.tessel" },
      { choisi: "Équipe 2027.tessel", nom: "Équipe 2027.tessel" },
    ];
    for (const { choisi, nom } of cas) {
      const contenu = `{"format":"tessel","essai":"${choisi}"}`;
      const chemin = join(dossier, nom);
      const reponse = await appelerAvecDialogue(session, join(dossier, choisi), "enregistrer_sous", {
        contenu,
        nomPropose: "Équipe",
      });
      assert.deepEqual(reponse, { resultat: nom }, choisi);
      assert.equal(await readFile(chemin, "utf8"), contenu, choisi);
      verifierVerrou(chemin);
      assert.ok(!existsSync(`${courant.chemin}.verrou`), `verrou de ${courant.chemin} libéré`);
      courant = { chemin, contenu };
    }
    assert.ok(!existsSync(join(dossier, "rapport.json")), "le nom choisi prend l'extension .tessel");

    // The file saved as is now the one `enregistrer` writes.
    const contenu = '{"format":"tessel","essai":"après enregistrer sous"}';
    assert.deepEqual(await appel("enregistrer", { contenu, horodatage: "2026-12-22_12" }), {
      resultat: "Équipe 2027.tessel",
    });
    assert.equal(await readFile(courant.chemin, "utf8"), contenu);
    courant = { chemin: courant.chemin, contenu };
  });

  test("quitter libère le verrou et termine l'application avec le statut 0", async () => {
    const { session, statut } = lancement();
    await quitter(session);
    assert.equal(await statut(), "0");
    assert.ok(!existsSync(`${courant.chemin}.verrou`), "verrou libéré par quitter");
    assert.equal(await readFile(courant.chemin, "utf8"), courant.contenu);
  });

  test("au démarrage suivant, rouvrir_dernier rend le dernier fichier, sans verrou d'un autre", async () => {
    await premiere?.fermer();
    premiere = undefined;
    seconde = await ouvrirSession({ maison });
    await pagePrete(seconde);
    assert.deepEqual(await appeler(seconde, "rouvrir_dernier", {}), {
      resultat: { nom: "Équipe 2027.tessel", contenu: courant.contenu, verrou: null, verrou_irregulier: null, lecture_seule: false, verrous: [] },
    });
  });
});

describe("les exports et l'import CSV", () => {
  /** @type {import("./tessel.js").SessionTessel} */
  let session;
  let exports = "";
  before(async () => {
    session = await ouvrirSession();
    exports = join(session.dossier, "Exports");
    await mkdir(exports);
    await pagePrete(session);
  });
  after(() => session?.fermer());

  test("exporter_html écrit la page sous le nom choisi, en .html sauf s'il finit en .htm", async () => {
    const cas = [
      { choisi: "planning.txt", nom: "planning.html" },
      { choisi: "planning.htm", nom: "planning.htm" },
      { choisi: "Semaine.HTML", nom: "Semaine.html" },
      { choisi: "Équipe", nom: "Équipe.html" },
    ];
    for (const { choisi, nom } of cas) {
      const contenu = `<!DOCTYPE html><title>${choisi} — équipe</title>\n`;
      const reponse = await appelerAvecDialogue(session, join(exports, choisi), "exporter_html", {
        contenu,
        nomPropose: "Équipe",
      });
      assert.deepEqual(reponse, { resultat: nom }, choisi);
      assert.equal(await readFile(join(exports, nom), "utf8"), contenu, choisi);
    }
    assert.ok(!existsSync(join(exports, "planning.txt")));
  });

  test("exporter_html_dossier écrit une page par personne sous des noms distincts", async () => {
    const pages = join(exports, "Pages");
    await mkdir(pages);
    const cas = [
      { nom: "Anne", fichier: "Anne.html" },
      { nom: "anne", fichier: "anne (2).html" },
      { nom: "Anne!", fichier: "Anne (3).html" },
    ];
    const reponse = await appelerAvecDialogue(session, pages, "exporter_html_dossier", {
      pages: cas.map(({ nom }) => ({ nom, contenu: `<!DOCTYPE html><title>${nom}</title>` })),
    });
    assert.deepEqual(reponse, { resultat: ["Pages", 3] });
    assert.deepEqual((await readdir(pages)).sort(), cas.map((c) => c.fichier).sort());
    for (const { nom, fichier } of cas) {
      assert.equal(await readFile(join(pages, fichier), "utf8"), `<!DOCTYPE html><title>${nom}</title>`, fichier);
    }
  });

  test("exporter_csv écrit le texte tel quel, marque d'ordre et fins de ligne CR LF comprises", async () => {
    const contenu = "\uFEFFTitre;Heures\r\nÉté;3\r\n";
    const cas = [
      { choisi: "tâches.txt", nom: "tâches.csv" },
      { choisi: "Tâches.CSV", nom: "Tâches.csv" },
      { choisi: "export", nom: "export.csv" },
    ];
    for (const { choisi, nom } of cas) {
      const reponse = await appelerAvecDialogue(session, join(exports, choisi), "exporter_csv", {
        contenu,
        nomPropose: "Tâches",
      });
      assert.deepEqual(reponse, { resultat: nom }, choisi);
      assert.deepEqual(new Uint8Array(await readFile(join(exports, nom))), utf8(contenu), choisi);
    }
  });

  test("importer_csv rend le texte décodé, d'UTF-8 ou de Windows-1252", async () => {
    const cas = [
      {
        nom: "tableur.csv",
        // "É" 0xC9, "é" 0xE9, "€" 0x80 in Windows-1252; 0x81 is unassigned there.
        octets: unOctetParCaractere("Titre;Montant\r\n\xC9t\xE9;5 \x80\r\n\x81"),
        contenu: "Titre;Montant\r\nÉté;5 €\r\n\u0081",
      },
      {
        nom: "liste.txt",
        octets: utf8("\uFEFFTitre\r\nÉté €\r\n"),
        contenu: "\uFEFFTitre\r\nÉté €\r\n",
      },
    ];
    for (const { nom, octets: donnees, contenu } of cas) {
      const chemin = join(exports, nom);
      await writeFile(chemin, donnees);
      await mettreEnFile(session, chemin);
      const attendu = { resultat: JSON.stringify({ nom, contenu }) };
      assert.deepEqual(await appelerEnJson(session, "importer_csv", {}), attendu, nom);
    }
  });

  test("un dialogue annulé rend null, sans erreur", async () => {
    const page = { nom: "Anne", contenu: "<!DOCTYPE html>" };
    const cas = [
      { commande: "ouvrir", args: {} },
      { commande: "enregistrer_sous", args: { contenu: "{}", nomPropose: "Équipe" } },
      { commande: "exporter_html", args: { contenu: "<!DOCTYPE html>", nomPropose: "Équipe" } },
      { commande: "exporter_html_dossier", args: { pages: [page] } },
      { commande: "exporter_csv", args: { contenu: "\uFEFF", nomPropose: "Tâches" } },
      { commande: "importer_csv", args: {} },
    ];
    for (const { commande, args } of cas) {
      assert.deepEqual(await appelerAvecDialogue(session, "", commande, args), { resultat: null }, commande);
    }
    assert.deepEqual(await appeler(session, "enregistrer", { contenu: "{}", horodatage: "2026-12-22_10" }), {
      erreur: { code: "aucun_fichier_ouvert", details: {} },
    });
  });
});
