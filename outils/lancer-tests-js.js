// Runs the JavaScript test files under tests/ with node's built-in runner.
//   node outils/lancer-tests-js.js --sans=e2e   every file except those under tests/e2e
//   node outils/lancer-tests-js.js --dans=e2e   only tests/e2e, one file after another
// Files are listed here rather than by a glob so that the command behaves the
// same on every node version from 18 on. End-to-end files each start the real
// application, so they run one at a time.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { spawnSync } from "node:child_process";

/** @param {string} dossier @returns {string[]} */
function fichiersDeTest(dossier) {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((entree) => {
    const chemin = join(dossier, entree.name);
    if (entree.isDirectory()) return fichiersDeTest(chemin);
    return entree.name.endsWith(".test.js") ? [chemin] : [];
  });
}

/** @param {string} prefixe */
const valeurs = (prefixe) =>
  process.argv.slice(2).filter((a) => a.startsWith(prefixe)).map((a) => join("tests", a.slice(prefixe.length)));
const exclus = valeurs("--sans=");
const seuls = valeurs("--dans=");

const fichiers = fichiersDeTest("tests")
  .filter((f) => !exclus.some((e) => f.startsWith(e + "/")))
  .filter((f) => seuls.length === 0 || seuls.some((s) => f.startsWith(s + "/")))
  .sort();
if (fichiers.length === 0) {
  console.error("aucun fichier de test trouvé sous tests/");
  process.exit(1);
}

// Node 18 (Debian 12's own) exposes the Web Crypto API as a global only on
// request; the web view and later versions always do.
const options = process.versions.node.startsWith("18.") ? ["--experimental-global-webcrypto"] : [];

/** @param {string[]} liste */
const lancer = (liste) => spawnSync(process.execPath, [...options, "--test", ...liste], { stdio: "inherit" }).status ?? 1;
const statut = seuls.length > 0 ? fichiers.reduce((s, f) => lancer([f]) || s, 0) : lancer(fichiers);
process.exit(statut);
