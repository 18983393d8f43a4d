// The command line of the real binary: help and version in the system's
// language, an unknown option refused with its usage, and a planning given
// as a path or a file:// address opened at start.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFile, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, pagePrete, versionProjet } from "./tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");

/**
 * Runs the binary without a display, in a locale environment of its own.
 * @param {string[]} args
 * @param {NodeJS.ProcessEnv} locale
 */
function lancer(args, locale) {
  const env = { PATH: process.env.PATH, ...locale };
  return spawnSync(binaire(), args, { env, encoding: "utf8", timeout: 20000 });
}

describe("la ligne de commande", () => {
  test("--help et -h impriment l'aide dans la langue du système et quittent avec 0", () => {
    const cas = [
      { locale: { LANG: "fr_FR.UTF-8" }, debut: "Usage : tessel [OPTION…] [FICHIER…]\n", option: "affiche cette aide" },
      { locale: { LC_ALL: "fr_CA.UTF-8", LANG: "en_US.UTF-8" }, debut: "Usage : tessel", option: "affiche la version" },
      { locale: { LANGUAGE: "fr", LANG: "en_US.UTF-8" }, debut: "Usage : tessel", option: "affiche cette aide" },
      { locale: { LANG: "en_GB.UTF-8" }, debut: "Usage: tessel [OPTION…] [FILE…]\n", option: "show this help" },
      { locale: { LANG: "C.UTF-8", LANGUAGE: "fr" }, debut: "Usage: tessel", option: "show the version" },
      { locale: {}, debut: "Usage: tessel", option: "show this help" },
    ];
    for (const { locale, debut, option } of cas) {
      for (const aide of ["--help", "-h"]) {
        const sortie = lancer([aide], locale);
        const nom = `${aide} ${JSON.stringify(locale)}`;
        assert.equal(sortie.status, 0, nom);
        assert.ok(sortie.stdout.startsWith(debut), `${nom} : ${sortie.stdout}`);
        assert.ok(sortie.stdout.includes(option), nom);
        for (const o of ["-h, --help", "--version", "--automation"]) assert.ok(sortie.stdout.includes(o), `${nom} : ${o}`);
        assert.equal(sortie.stderr, "", nom);
      }
    }
  });

  test("--version imprime le nom et la version de la construction, quitte avec 0", () => {
    for (const locale of [{ LANG: "fr_FR.UTF-8" }, { LANG: "en_US.UTF-8" }]) {
      const sortie = lancer(["--version"], locale);
      assert.equal(sortie.status, 0);
      assert.equal(sortie.stdout, `Tessel' ${versionProjet()}\n`);
      assert.equal(sortie.stderr, "");
    }
  });

  test("une option inconnue sort avec 2 et une ligne d'usage sur la sortie d'erreur, rien sur la sortie", () => {
    const cas = [
      { args: ["--inconnue"], locale: { LANG: "fr_FR.UTF-8" }, attendu: "tessel : option inconnue « --inconnue » ; usage : tessel [OPTION…] [FICHIER…] (tessel --help)\n" },
      { args: ["-x", "--help"], locale: { LANG: "en_US.UTF-8" }, attendu: "tessel: unknown option “-x”; usage: tessel [OPTION…] [FILE…] (tessel --help)\n" },
      { args: ["a.tessel", "--automation=1"], locale: {}, attendu: "tessel: unknown option “--automation=1”; usage: tessel [OPTION…] [FILE…] (tessel --help)\n" },
    ];
    for (const { args, locale, attendu } of cas) {
      const sortie = lancer(args, locale);
      assert.equal(sortie.status, 2, args.join(" "));
      assert.equal(sortie.stderr, attendu);
      assert.equal(sortie.stdout, "");
    }
  });

  test("un planning donné par son chemin ou son adresse file:// s'ouvre au démarrage, verrou pris", async () => {
    const demonstration = join(RACINE, "demonstrations", "demonstration-atelier.tessel");
    for (const enAdresse of [false, true]) {
      const maison = await dossierTemporaire();
      try {
        const planning = join(maison.dossier, "Équipe à ouvrir.tessel");
        // A demonstration without its marker is an ordinary planning: the
        // text is the demonstration's, minus the "demonstration" field.
        const texte = JSON.parse(await readFile(demonstration, "utf8"));
        delete texte.demonstration;
        await writeFile(planning, JSON.stringify(texte));
        const argument = enAdresse ? pathToFileURL(planning).href : planning;
        const session = await ouvrirSession({ maison, args: ["--automation", argument] });
        try {
          await pagePrete(session);
          const etat = await dansLaPage(session, "return { nom: c.fichier.nom, statut: c.fichier.statut, planning: c.planning.nom };");
          assert.deepEqual(etat, { nom: "Équipe à ouvrir.tessel", statut: "enregistre", planning: texte.nom }, argument);
          assert.ok(existsSync(`${planning}.verrou`), "verrou pris");
        } finally {
          await session.fermer();
        }
      } finally {
        await maison.effacer();
      }
    }
  });
});
