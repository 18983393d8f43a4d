// Generator of the page the web view loads: interface/index.html with, before
// its module script, a preload of every module the entry point imports at any
// depth, and of the fonts the stylesheet names.
//   node outils/page.js sortie
//
// A browser finds a module's imports only once it has read the module: the
// start-up's modules would arrive in waves, one per level of the import
// tree, each wave a round trip to the host. Named in the document, they are
// all asked for at once, while the document is read; so are the fonts,
// rather than once the stylesheet has been applied. The build serves the
// result as index.html; the file in interface/ stays the one the tests read.
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { buildSync } from "esbuild";
import { messagesEsbuild } from "./paquet.js";

const INTERFACE = join(dirname(fileURLToPath(import.meta.url)), "..", "interface");
const ENTREE = "app.js";
const SCRIPT_ENTREE = `<script type="module" src="${ENTREE}"></script>`;

/**
 * @param {string} message
 * @returns {never}
 */
function echec(message) {
  throw new Error(`page : ${message}`);
}

/**
 * The modules the entry point imports, directly or not, by import statements
 * (a module imported by `import()` is loaded when it is needed), as paths
 * under the interface's folder, sorted.
 * @param {string} [dossier] the interface's folder
 * @returns {string[]}
 */
export function modulesDuDemarrage(dossier = INTERFACE) {
  let resultat;
  try {
    resultat = buildSync({
      entryPoints: [ENTREE],
      absWorkingDir: dossier,
      // The project's tsconfig.json is the type checker's.
      tsconfigRaw: {},
      bundle: true,
      format: "esm",
      platform: "browser",
      metafile: true,
      write: false,
      logLevel: "silent",
    });
  } catch (/** @type {any} */ e) {
    echec(messagesEsbuild(e.errors ?? []) || String(e));
  }
  const entrees = /** @type {import("esbuild").Metafile} */ (resultat.metafile).inputs;
  const vus = new Set([ENTREE]);
  const aVoir = [ENTREE];
  while (aVoir.length > 0) {
    const module = /** @type {string} */ (aVoir.pop());
    // esbuild lists the files an `import()` of a template may load as an
    // external import statement of their pattern: not loaded at the start.
    for (const { path, kind, external } of entrees[module]?.imports ?? []) {
      if (kind !== "import-statement" || external || vus.has(path)) continue;
      if (path.startsWith("../") || !path.endsWith(".js")) echec(`${module} importe ${path}, hors des modules de l'interface`);
      vus.add(path);
      aVoir.push(path);
    }
  }
  vus.delete(ENTREE);
  return [...vus].sort();
}

/**
 * The fonts of the stylesheet, as paths under the interface's folder.
 * @param {string} style the stylesheet's text
 * @returns {string[]}
 */
export function policesDuStyle(style) {
  return [...style.matchAll(/url\("\.\.\/(polices\/[^"]+\.woff2)"\)/g)].map((m) => m[1]);
}

/**
 * The page's text: the source page, its module script preceded by the
 * preloads. Fonts are fetched without credentials, as the stylesheet's are:
 * a preload asked otherwise would not serve them.
 * @param {string} source interface/index.html
 * @param {string[]} modules
 * @param {string[]} polices
 * @returns {string}
 */
export function genererPage(source, modules, polices) {
  if (source.split(SCRIPT_ENTREE).length !== 2) echec(`la page doit contenir ${SCRIPT_ENTREE} une fois`);
  const liens = [
    ...polices.map((p) => `<link rel="preload" href="${p}" as="font" type="font/woff2" crossorigin>`),
    ...modules.map((m) => `<link rel="modulepreload" href="${m}">`),
  ];
  return source.replace(SCRIPT_ENTREE, () => [...liens, SCRIPT_ENTREE].join("\n"));
}

/**
 * Writes the page through a temporary file, so that a reader never sees half of it.
 * @param {string} sortie
 */
export function ecrirePage(sortie) {
  const source = readFileSync(join(INTERFACE, "index.html"), "utf8");
  const style = readFileSync(join(INTERFACE, "styles", "tessel.css"), "utf8");
  const temporaire = `${sortie}.${process.pid}.tmp`;
  writeFileSync(temporaire, genererPage(source, modulesDuDemarrage(), policesDuStyle(style)));
  renameSync(temporaire, sortie);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const sortie = process.argv[2];
  if (!sortie) {
    console.error("usage : node outils/page.js SORTIE");
    process.exit(2);
  }
  ecrirePage(sortie);
}
