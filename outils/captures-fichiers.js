// Screenshots of what the application says about a planning's files, in the
// real application, in French and in English: a read-only planning (its
// banner), the refusal of its save, a lock that is a named pipe, a backups
// location that is a plain file, and an opening refused with the host's code:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-fichiers.js [folder]
// Each PNG is written to the folder (a new temporary one by default) for a
// person to look at.
import { chmod, mkdtemp, rm, writeFile } from "node:fs/promises";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { attendre, dossierTemporaire, ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { planningEssai } from "../tests/commun/planning.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { ecrireCapture } from "./scenes.js";

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-captures-"));
const maison = await dossierTemporaire();

/** @param {string} nom */
const texte = (nom) =>
  ecrirePlanning(
    planningEssai({
      nom,
      personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
      taches: { a: { qui: "alice", jour: aujourdhui() }, b: { qui: "bruno", jour: aujourdhui() } },
    }).planning,
  );

const session = await ouvrirSession({ maison, env: { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" } });
try {
  await pagePrete(session);
  /** @param {string} nom */
  const capturer = async (nom) => {
    console.log(await ecrireCapture(session, dossier, nom));
  };
  /** @param {string} chemin */
  const ouvrir = async (chemin) => {
    await mettreEnFile(session, chemin);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  };
  /** Renames the planning and waits for the end of its save. */
  const modifier = async (/** @type {string} */ nom) => {
    await dansLaPage(session, "c.historique.executer('Renommer', historique.renommerPlanning(args[0]));", nom);
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "erreur", "enregistrement refusé", 10000);
  };
  /** @param {string} l */
  const langue = (l) => dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, args[0], false);", l);

  // Each failure is mended before the next opening, which first saves what
  // the previous planning still has on screen.
  for (const l of ["fr", "en"]) {
    await langue(l);
    const fifo = join(maison.dossier, `Planning tube ${l}.tessel`);
    spawnSync("mkfifo", [fifo]);
    await ouvrir(fifo);
    await capturer(`ouverture-refusee-${l}.png`);

    const tube = join(maison.dossier, `Tube ${l}.tessel`);
    await writeFile(tube, texte(`Tube ${l}`));
    spawnSync("mkfifo", [`${tube}.verrou`]);
    await ouvrir(tube);
    await capturer(`verrou-tube-${l}.png`);

    const protege = join(maison.dossier, `Protégé ${l}.tessel`);
    await writeFile(protege, texte(`Protégé ${l}`));
    await chmod(protege, 0o444);
    await ouvrir(protege);
    await capturer(`lecture-seule-${l}.png`);
    await modifier(`Protégé ${l}, modifié`);
    await capturer(`lecture-seule-refus-${l}.png`);
    await chmod(protege, 0o644);

    const equipe = join(maison.dossier, `Équipe ${l}.tessel`);
    await writeFile(equipe, texte(`Équipe ${l}`));
    await writeFile(`${equipe}.sauvegardes`, "un fichier à la place du dossier");
    await ouvrir(equipe);
    await modifier(`Équipe ${l}, modifiée`);
    await capturer(`sauvegardes-fichier-${l}.png`);
    await rm(`${equipe}.sauvegardes`);
  }
} finally {
  await session.fermer();
  await maison.effacer();
}
