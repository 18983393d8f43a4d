// Screenshots of Tessel' as a desktop application, in the real program, in
// French and in English: the shortcuts window (F1), the settings screen with
// the desktop's recent plannings, and the native "Open" dialog in the
// interface's language (the program started without automation, Ctrl+O
// pressed through XTEST, the whole screen taken):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-bureau.js [folder]
// Each PNG is written to the folder (a new temporary one by default) for a
// person to look at.
import { spawn, spawnSync } from "node:child_process";
import { mkdir, mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, binaire, dossierTemporaire, finDuProcessus, ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, fenetresAffichees, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { ecrireCapture } from "./scenes.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const DIALOGUE = join(RACINE, "outils", "dialogue-natif.py");
const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-captures-"));
const DEMONSTRATIONS = ["demonstration-atelier.tessel", "demonstration-studio.tessel"].map((n) => join(RACINE, "demonstrations", n));

const maison = await dossierTemporaire();
try {
  // Two plannings opened one after the other: the first becomes a recent one.
  const plannings = [join(maison.dossier, "Atelier Prototypes.tessel"), join(maison.dossier, "Studio Lumen.tessel")];
  const session = await ouvrirSession({ maison, env: { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" } });
  try {
    await pagePrete(session);
    for (const [i, planning] of plannings.entries()) {
      await mettreEnFile(session, DEMONSTRATIONS[i]);
      await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
      await mettreEnFile(session, planning);
      await dansLaPage(session, "await enregistrement.enregistrerSous(c);");
    }
    /** @param {string} nom */
    const capturer = async (nom) => {
      console.log(await ecrireCapture(session, dossier, nom));
    };
    for (const l of ["fr", "en"]) {
      await dansLaPage(session, "(await module('controleur/langue.js')).changerLangue(c, args[0], false);", l);
      await session.executer("document.getElementById('reglages').click();");
      await attendre(async () => (await session.executer("return document.querySelectorAll('.liste-recents li').length;")) > 0, "plannings récents");
      await capturer(`reglages-recents-${l}.png`);
      await session.executer("document.getElementById('reglages').click();");
      await session.actions([{ type: "key", id: "clavier", actions: [{ type: "keyDown", value: "\uE031" }, { type: "keyUp", value: "\uE031" }] }]);
      await capturer(`raccourcis-${l}.png`);
      await session.actions([{ type: "key", id: "clavier", actions: [{ type: "keyDown", value: "\uE00C" }, { type: "keyUp", value: "\uE00C" }] }]);
    }
  } finally {
    await session.fermer();
  }

  // The native dialog: the interface's language from the stored preferences.
  for (const l of ["fr", "en"]) {
    const configuration = join(maison.env.XDG_CONFIG_HOME ?? "", "fr.velmora.tessel");
    await mkdir(configuration, { recursive: true });
    await writeFile(join(configuration, "affichage.json"), JSON.stringify({ langue: l }));
    const tessel = spawn(binaire(), [], { env: { ...maison.env, LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" }, stdio: "ignore" });
    try {
      const pid = tessel.pid ?? 0;
      await attendre(() => fenetresAffichees([pid]).some((f) => f.titre.endsWith(" — Tessel'")), "fenêtre de Tessel'");
      const sortie = join(dossier, `dialogue-ouvrir-${l}.png`);
      const fait = spawnSync("/usr/bin/python3", [DIALOGUE, "--pid", String(pid), "--sortie", sortie], { encoding: "utf8", timeout: 30000 });
      if (fait.status !== 0) throw new Error(`dialogue-natif.py : ${fait.stderr}`);
      console.log(sortie);
    } finally {
      tessel.kill("SIGTERM");
      await finDuProcessus(tessel, "fin de Tessel'");
    }
  }
} finally {
  await maison.effacer();
}
