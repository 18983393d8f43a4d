// One application per user session: on the session bus (a private one for
// each test), a second launch hands its planning to the running instance.
// The same planning brings its window forward and is never edited twice;
// another planning opens in a window of its own, with its own lock and saves.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, fenetresAffichees, pagePrete } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";

/** @param {string} nom */
const texte = (nom) => JSON.stringify(planningEssai({ nom }).planning);

describe("une seule application par session", () => {
  /** @type {import("./webdriver.js").Maison} */
  let maison;
  /** @type {Awaited<ReturnType<typeof ouvrirSession>>} */
  let session;
  let equipe = "";
  let atelier = "";
  /** @type {number[]} */
  let pids = [];

  /**
   * A second launch of the program on the first one's bus, as the file
   * manager makes it: it must end at once, its work handed over.
   * @param {string[]} args
   */
  const relancer = (args) => {
    const sortie = spawnSync(binaire(), args, {
      env: { ...maison.env, DBUS_SESSION_BUS_ADDRESS: session.bus },
      encoding: "utf8",
      timeout: 20000,
    });
    assert.equal(sortie.status, 0, `${args.join(" ")} : ${sortie.stderr}`);
  };
  /** @returns {number[]} the pids of the instances of the program */
  const instances = () =>
    session.processus().filter((pid) => {
      try {
        return spawnSync("readlink", [`/proc/${pid}/exe`], { encoding: "utf8" }).stdout.trim() === binaire();
      } catch {
        return false;
      }
    });

  before(async () => {
    maison = await dossierTemporaire();
    equipe = join(maison.dossier, "Équipe.tessel");
    atelier = join(maison.dossier, "Atelier.tessel");
    await writeFile(equipe, texte("Équipe"));
    await writeFile(atelier, texte("Atelier"));
    session = await ouvrirSession({ maison, args: ["--automation", equipe] });
    await pagePrete(session);
    pids = instances();
    assert.equal(pids.length, 1, "une instance");
  });
  after(async () => {
    await session?.fermer();
    await maison?.effacer();
  });

  test("relancée sur le planning ouvert, l'application montre sa fenêtre : une fenêtre, un verrou", async () => {
    const verrou = await readFile(`${equipe}.verrou`, "utf8");
    relancer([equipe]);
    relancer([`file://${equipe}`]);
    assert.deepEqual(instances(), pids, "aucune autre instance ne reste");
    assert.equal(fenetresAffichees(pids).length, 1);
    assert.deepEqual(await session.fenetres().then((f) => f.length), 1);
    assert.equal(await readFile(`${equipe}.verrou`, "utf8"), verrou);
    assert.deepEqual(await dansLaPage(session, "return c.fichier.nom;"), "Équipe.tessel");
  });

  test("relancée sans fichier, elle montre la dernière fenêtre et n'en ouvre pas d'autre", async () => {
    relancer([]);
    assert.deepEqual(instances(), pids);
    assert.equal(fenetresAffichees(pids).length, 1);
  });

  test("relancée sur un autre planning, elle l'ouvre dans une seconde fenêtre, chacune enregistrant son fichier", async () => {
    const [premiere] = await session.fenetres();
    relancer([atelier]);
    await attendre(async () => (await session.fenetres()).length === 2, "seconde fenêtre");
    const seconde = (await session.fenetres()).find((f) => f !== premiere) ?? "";
    await session.allerA(seconde);
    await pagePrete(session);
    await attendre(
      async () => (await dansLaPage(session, "return c.fichier.nom;")) === "Atelier.tessel",
      "Atelier ouvert dans la seconde fenêtre",
    );
    assert.match(await readFile(`${atelier}.verrou`, "utf8"), new RegExp(`\\(processus ${pids[0]}\\)$`));
    assert.equal(fenetresAffichees(pids).length, 2);

    // Each window renames its planning and saves it, into its own file.
    const renommer = async (/** @type {string} */ nom) =>
      dansLaPage(
        session,
        `const [nom] = args;
        c.historique.executer("Renommer", historique.renommerPlanning(nom));
        await enregistrement.enregistrerMaintenant(c);
        return c.fichier.statut;`,
        nom,
      );
    assert.equal(await renommer("Atelier renommé"), "enregistre");
    await session.allerA(premiere);
    assert.equal(await renommer("Équipe renommée"), "enregistre");
    assert.equal(JSON.parse(await readFile(atelier, "utf8")).nom, "Atelier renommé");
    assert.equal(JSON.parse(await readFile(equipe, "utf8")).nom, "Équipe renommée");

    // Ctrl+O in the first window on the second's planning brings that one forward instead.
    await session.allerA(premiere);
    const ouvert = await dansLaPage(
      session,
      `const [chemin] = args;
      await window.tessel.appeler("automatisation_dialogue", { chemin });
      return window.tessel.appeler("ouvrir", {});`,
      atelier,
    );
    assert.equal(ouvert, null);
    assert.equal(await dansLaPage(session, "return c.fichier.nom;"), "Équipe.tessel");
  });
});
