// A crash of the web content process: the window stays, the page is loaded
// again and reopens the planning from the disk, and the host says nothing of
// signal handlers on its error output. Driven without WebKitWebDriver, whose
// automation session in the host does not outlive a crash of the page it
// drives (measured: the host then crashes inside WebKit's inspector
// dispatch); the message shown on the reloaded page is checked by the
// controller's tests.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, readFileSync, statSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, binaire, descendants, dossierTemporaire, finDuProcessus, pause } from "./webdriver.js";
import { demanderFermeture, fenetresAffichees } from "./tessel.js";
import { planningEssai } from "../commun/planning.js";

/** @param {number} pid @returns {string} its program's file name */
function programme(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0].split("/").pop() ?? "";
  } catch {
    return "";
  }
}

/** @param {number} pid */
const finie = (pid) => !existsSync(`/proc/${pid}`) || readFileSync(`/proc/${pid}/stat`, "utf8").includes(") Z");

describe("une panne du processus de la page", () => {
  test("kill -SEGV du WebKitWebProcess : la fenêtre reste, la page revient et rouvre le planning, aucun avertissement de GLib", async () => {
    const maison = await dossierTemporaire();
    const planning = join(maison.dossier, "Équipe.tessel");
    await writeFile(planning, JSON.stringify(planningEssai({ nom: "Équipe" }).planning));
    const memoire = join(maison.env.XDG_CONFIG_HOME ?? "", "fr.velmora.tessel", "dernier_fichier.txt");
    const tessel = spawn(binaire(), [planning], { env: maison.env, stdio: ["ignore", "ignore", "pipe"] });
    let erreurs = "";
    tessel.stderr?.on("data", (morceau) => {
      erreurs += morceau;
    });
    const pid = tessel.pid ?? 0;
    try {
      // The page has adopted the planning: it confirmed the opening, which
      // takes the lock and writes the last-file memory.
      await attendre(() => existsSync(`${planning}.verrou`) && existsSync(memoire), "planning ouvert");
      const avant = statSync(memoire).mtimeMs;
      const [page] = descendants(pid).filter((p) => programme(p) === "WebKitWebProcess");
      assert.ok(page, "processus de la page trouvé");
      await pause(50);

      // A SIGSEGV sent by kill may be absorbed by JavaScriptCore's own
      // handler (measured with this WebKit): the process then goes on, and
      // an abort, which nothing handles, ends it as a crash does.
      process.kill(page, "SIGSEGV");
      await attendre(() => finie(page), "fin de la page sur SIGSEGV", 3000).catch(() => process.kill(page, "SIGABRT"));
      await attendre(() => finie(page), "fin du processus de la page");

      await attendre(
        () => existsSync(memoire) && statSync(memoire).mtimeMs > avant,
        "page rechargée, planning rouvert et confirmé",
      );
      assert.equal(readFileSync(memoire, "utf8"), planning);
      assert.ok(!finie(pid), "le programme tourne encore");
      assert.ok(descendants(pid).some((p) => programme(p) === "WebKitWebProcess" && p !== page), "une nouvelle page");
      assert.equal(fenetresAffichees([pid]).length, 1, "la fenêtre est restée");
      assert.ok(existsSync(`${planning}.verrou`), "le verrou est gardé");

      demanderFermeture([pid]);
      assert.deepEqual(await finDuProcessus(tessel, "fin de l'application"), { code: 0, signal: null });
      assert.ok(!existsSync(`${planning}.verrou`), "verrou libéré à la fermeture");
      assert.doesNotMatch(erreurs, /\((tessel|fr\.velmora\.tessel):\d+\): [\w-]+-(WARNING|CRITICAL)|CRITICAL/, erreurs);
    } finally {
      if (tessel.exitCode === null && tessel.signalCode === null) tessel.kill("SIGTERM");
      await finDuProcessus(tessel, "fin de l'application arrêtée");
      await maison.effacer();
    }
  });
});
