// Build-time generator of the component licences shown by the licences
// window: the font's licence from its npm package, then, for every Debian
// package that provides a library the program links (read from the linked
// program with ldd, each library traced to its package with dpkg -S), and for
// the header-only packages named on the command line, the package's copyright
// file. Nothing is written by hand: the texts are those the packages ship.
//
//   node outils/licences-composants.js <sortie.js> <programme> <dossier-police> [paquet-entetes]...
//
// The output is a JavaScript module whose default export is the whole text:
// the page's policy allows loading a module of its own origin, not fetching
// a file.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, realpathSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";

/**
 * The libraries a program loads, as ldd resolves them.
 * @param {string} programme
 * @returns {string[]}
 */
function bibliotheques(programme) {
  const sortie = execFileSync("ldd", [programme], { encoding: "utf8" });
  return [...sortie.matchAll(/=>\s+(\/\S+)/g)].map((m) => m[1]);
}

/**
 * The Debian package of each library. Debian records a file under the path it
 * was installed at, which with the merged /usr may be the /lib form or the
 * /usr/lib form, and not necessarily the link ldd names: every form is asked
 * in one query (dpkg fails for the forms it does not know, and still lists
 * the others).
 * @param {string[]} fichiers
 * @returns {Map<string, string>} library → package
 */
function paquetsDe(fichiers) {
  /** @param {string} f */
  const formesDe = (f) => {
    const reel = realpathSync(f);
    return [...new Set([f, reel, reel.replace(/^\/usr\//, "/"), f.replace(/^\/usr\//, "/")])];
  };
  const formes = fichiers.flatMap(formesDe);
  let sortie;
  try {
    sortie = execFileSync("dpkg", ["-S", ...formes], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  } catch (erreur) {
    sortie = String(/** @type {{ stdout?: string }} */ (erreur).stdout ?? "");
  }
  /** @type {Map<string, string>} */
  const parChemin = new Map();
  for (const ligne of sortie.split("\n")) {
    const m = /^(\S+): (\/.*)$/.exec(ligne);
    if (m) parChemin.set(m[2], m[1].split(",")[0]);
  }
  /** @type {Map<string, string>} */
  const paquets = new Map();
  for (const f of fichiers) {
    const paquet = formesDe(f).map((forme) => parChemin.get(forme)).find((p) => p !== undefined);
    if (paquet === undefined) throw new Error(`aucun paquet Debian ne fournit ${f}`);
    paquets.set(f, paquet);
  }
  return paquets;
}

/**
 * @param {string} paquet
 * @returns {string}
 */
function version(paquet) {
  return execFileSync("dpkg-query", ["-W", "-f", "${Version}", paquet], { encoding: "utf8" });
}

/**
 * @param {string} titre
 * @param {string} texte
 */
const section = (titre, texte) => `${"=".repeat(72)}\n${titre}\n${"=".repeat(72)}\n\n${texte.trimEnd()}\n`;

const [sortie, programme, dossierPolice, ...entetes] = process.argv.slice(2);
if (!sortie || !programme || !dossierPolice) {
  console.error("usage : licences-composants.js <sortie.js> <programme> <dossier-police> [paquet-entetes]...");
  process.exit(2);
}

const police = JSON.parse(readFileSync(join(dossierPolice, "package.json"), "utf8"));
const sections = [section(`${police.name} ${police.version} (${police.license})`, readFileSync(join(dossierPolice, "LICENSE"), "utf8"))];

const paquets = new Set([...entetes, ...paquetsDe(bibliotheques(programme)).values()]);
for (const paquet of [...paquets].sort()) {
  // The package name without its architecture qualifier names its doc folder.
  const nom = paquet.replace(/:.*$/, "");
  const copyright = `/usr/share/doc/${nom}/copyright`;
  if (!existsSync(copyright)) throw new Error(`fichier de copyright introuvable pour ${nom} : ${copyright}`);
  sections.push(section(`${nom} ${version(paquet)}`, readFileSync(copyright, "utf8")));
}

// Written beside, then renamed: an interrupted build never leaves half a file.
writeFileSync(`${sortie}.tmp`, `export default ${JSON.stringify(sections.join("\n"))};\n`);
renameSync(`${sortie}.tmp`, sortie);
