// The save of the largest planning through the real bridge, stage by stage,
// beside reading the file and writing a flushed copy of it in the same run:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/bench-enregistrement.js
// The page's side runs in build/tessel --automation (WebKitWebDriver, a
// temporary HOME): serialising, the whole `enregistrer` call, a call that
// carries nothing (the bridge's fixed cost), and Ctrl+S pressed until the
// file is replaced on disk, seen from here by polling its inode. The host's
// stages (decoding the message, digest, write, flushes, backups, the whole
// command until its answer, and the digest computed after it) are timed
// alone by bench_enregistrement, beside the binary under test, on the same
// text; what the call costs beyond the command is the hand-over between the
// page and the host. Targets: the save with its copies at most 2× the copy, Ctrl+S
// at most 150 ms.
import { execFileSync } from "node:child_process";
import { statSync } from "node:fs";
import { mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { binaire, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { charge, ecrireGrandPlanning, ligne, mediane } from "./banc.js";

const TOURS = 9;

// Runs in the page: each stage's median over `tours`, with a new hourly
// stamp per save (a copy each time) and then with one stamp (no copy).
const ETAPES = `
  const [tours] = args;
  const { ecrirePlanning } = await module("noyau/validation.js");
  const stockage = await module("stockage.js");
  const mediane = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
  // Saves come at least a second apart (the automatic save's delay): the
  // host has finished the previous one's digest when the next arrives.
  const temps = async (f) => {
    const l = [];
    for (let i = 0; i < tours; i++) {
      await new Promise((r) => setTimeout(r, 200));
      const t0 = performance.now();
      await f(i);
      l.push(performance.now() - t0);
    }
    return mediane(l);
  };
  const texte = ecrirePlanning(c.planning);
  const parse = await temps(() => JSON.parse(texte));
  const serialisation = await temps(() => ecrirePlanning(c.planning));
  const vide = await temps(() => stockage.appeler("version"));
  const avecCopies = await temps((i) => stockage.enregistrer(texte, new Date(2030, 0, 1 + i, 10)));
  const sansCopie = await temps(() => stockage.enregistrer(texte, new Date(2030, 5, 1, 10)));
  return { parse, serialisation, vide, avecCopies, sansCopie };`;

// Records in the page when Ctrl+S reaches it, on the clock of this machine.
const GUETTER = `
  window.__toucheS = null;
  const guetteur = (e) => {
    if (e.key !== "s" || !e.ctrlKey) return;
    window.__toucheS = performance.timeOrigin + performance.now();
    document.removeEventListener("keydown", guetteur, { capture: true });
  };
  document.addEventListener("keydown", guetteur, { capture: true });
  c.historique.executer("Renommer", historique.renommerPlanning("Mesure " + args[0]));`;

const dossier = await mkdtemp(join(tmpdir(), "tessel-bench-enregistrement-"));
try {
  const { chemin, texte } = await ecrireGrandPlanning(dossier, aujourdhui());
  console.log(`plus grand planning : ${(Buffer.byteLength(texte) / 1048576).toFixed(1)} Mo ; médianes de ${TOURS} tours ; ${charge()}`);

  const config = join(dossier, "config");
  await mkdir(config);
  const natif = JSON.parse(
    execFileSync(join(dirname(binaire()), "bench_enregistrement"), [chemin, dossier, String(TOURS)], {
      encoding: "utf8",
      env: { ...process.env, HOME: dossier, XDG_CONFIG_HOME: config },
    }),
  );
  const base = natif.base;
  console.log(`${"base : lire le fichier, écrire une copie, fsync".padEnd(44)} ${base.toFixed(1).padStart(8)} ms`);

  const session = await ouvrirSession();
  try {
    await pagePrete(session);
    await mettreEnFile(session, chemin);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c); if (c.fichier.nom === null) throw new Error('planning non adopté');");
    const page = await dansLaPage(session, ETAPES, TOURS);

    console.log("-- dans la page (vue web réelle)");
    ligne("JSON.parse du texte", page.parse, base, "repère");
    ligne("sérialiser (ecrirePlanning)", page.serialisation, base, "");
    ligne("appel vide par le pont (version)", page.vide, base, "coût fixe d'un appel");
    ligne("enregistrer, copies du jour et de l'heure", page.avecCopies, base, "chaque fois ; cible ≤ 2×");
    ligne("enregistrer, copies déjà faites", page.sansCopie, base, "");
    ligne("sérialiser + enregistrer avec copies", page.serialisation + page.avecCopies, base, "ce que coûte une sauvegarde");
    console.log("-- dans l'hôte (build/bench_enregistrement, même texte)");
    ligne("lire le corps de l'appel, joindre le texte", natif.decodage, base, "JSON des arguments, contrôle UTF-8 du texte");
    ligne("empreinte SHA-256 du texte", natif.empreinte, base, "");
    ligne("écrire sans fsync", natif.ecritureSeule, base, "");
    ligne("écriture atomique (fsync fichier et dossier)", natif.ecriture, base, "");
    ligne("copies du jour et de l'heure", natif.copies, base, "");
    ligne("commande jusqu'à sa réponse, copies comprises", natif.commandeAvecCopies, base, "");
    ligne("commande jusqu'à sa réponse, sans copie", natif.commandeSansCopie, base, "");
    ligne("  puis, après la réponse, l'empreinte", natif.ensuite, base, "avant la commande suivante");
    ligne("remise page → hôte → page", page.avecCopies - natif.commandeAvecCopies - natif.decodage, base, "appel moins commande et décodage");

    // Ctrl+S: from the key in the page to the file replaced on disk.
    const ctrlS = [];
    for (let i = 0; i < TOURS; i++) {
      await dansLaPage(session, "await enregistrement.enregistrerMaintenant(c);");
      const avant = statSync(chemin).ino;
      await dansLaPage(session, GUETTER, i);
      const envoi = session.actions([{ type: "key", id: "clavier", actions: [
        { type: "keyDown", value: "\uE009" }, { type: "keyDown", value: "s" }, { type: "keyUp", value: "s" }, { type: "keyUp", value: "\uE009" }] }]);
      const limite = Date.now() + 10000;
      let remplace = 0;
      while (remplace === 0) {
        if (Date.now() > limite) throw new Error("le fichier n'a pas été remplacé après Ctrl+S");
        if (statSync(chemin).ino !== avant) remplace = performance.timeOrigin + performance.now();
        else await pause(1);
      }
      await envoi;
      const touche = await session.executer("return window.__toucheS;");
      if (touche === null) throw new Error("Ctrl+S n'a pas atteint la page");
      ctrlS.push(remplace - touche);
    }
    console.log("-- Ctrl+S");
    ligne("Ctrl+S → fichier remplacé sur le disque", mediane(ctrlS), base, "cible ≤ 150 ms");
  } finally {
    await session.fermer();
  }
} finally {
  await rm(dossier, { recursive: true, force: true });
}
