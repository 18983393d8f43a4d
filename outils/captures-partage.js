// Screenshots of a planning shared through a synced folder, in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-partage.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. A small planning is opened whose lock, written on another
// machine two days ago, is still there (the warning that says who and that
// it may be abandoned); the script then rewrites the file as a sync engine
// does (the message of a quiet update), and lays a Syncthing conflict copy
// whose title contradicts ours (the conflicts screen of a copy, in French and
// in English), each in the light colour scheme and in the dark one
// ("-sombre", the message line kept). Each PNG is written to the folder (a
// new temporary one by default) for a person to look at.
import { mkdtemp, rename, utimes, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { planningEssai } from "../tests/commun/planning.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { copieJson } from "../interface/noyau/json.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { SCHEMAS, choisirSchema } from "./scenes.js";

const { planning, taches } = planningEssai({
  nom: "Atelier",
  personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
  taches: {
    cuve: { qui: "alice", jour: aujourdhui(), titre: "Souder la cuve", duree_h: 4 },
    banc: { qui: "bruno", jour: aujourdhui(), titre: "Monter le banc", duree_h: 3 },
  },
});
const [CUVE, BANC] = [taches.cuve.id, taches.banc.id];

/** @param {any} p @param {string} id */
const tache = (p, id) => p.taches.find((/** @type {any} */ t) => t.id === id);

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-partage-"));
const session = await ouvrirSession();

/** @param {string} nom */
async function capturer(nom) {
  for (const [schema, suffixe] of SCHEMAS) {
    await choisirSchema(session, schema, { garderMessage: true });
    // The screenshot shows the last painted frame: let one be painted.
    await pause(300);
    const fichier = join(dossier, `${nom}${suffixe}.png`);
    await writeFile(fichier, await session.capture(), "base64");
    console.log(fichier);
  }
}

try {
  await pagePrete(session);
  const chemin = join(session.dossier, "Atelier.tessel");
  await writeFile(chemin, ecrirePlanning(planning));
  await writeFile(`${chemin}.verrou`, "bruno@portable-bruno (processus 4242)");
  const avantHier = new Date(Date.now() - 2 * 24 * 3600 * 1000);
  await utimes(`${chemin}.verrou`, avantHier, avantHier);
  await mettreEnFile(session, chemin);
  await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  await capturer("verrou-ancien");

  // Another member's change, as a sync engine brings it: renamed over the file.
  const leur = copieJson(planning);
  tache(leur, BANC).titre = "Monter le banc d'essai";
  const ailleurs = join(session.dossier, ".syncthing.Atelier.tessel.tmp");
  await writeFile(ailleurs, ecrirePlanning(leur));
  await rename(ailleurs, chemin);
  await attendre(async () => (await dansLaPage(session, "return c.page.message.textContent;")).startsWith("Planning mis à jour"), "mise à jour montrée");
  await capturer("mis-a-jour");

  // Ours retitles a task; a conflict copy holds another title for it.
  await dansLaPage(session, "c.historique.executer('Modifier', historique.modifierTache(c.planning, args[0], { titre: 'Souder et poncer la cuve' }));", CUVE);
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "enregistre", "enregistré");
  const copie = copieJson(leur);
  Object.assign(tache(copie, CUVE), { titre: "Souder la cuve inox", duree_h: 6 });
  await writeFile(ailleurs, ecrirePlanning(copie));
  await rename(ailleurs, join(session.dossier, "Atelier.sync-conflict-20260311-101500-ABCDEF7.tessel"));
  await attendre(async () => (await dansLaPage(session, "return document.querySelectorAll('.conflit').length;")) === 1, "conflits de la copie montrés");
  await capturer("copie-conflits");
  await dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, 'en', false);");
  await capturer("copie-conflits-en");
} finally {
  await session.fermer();
}
