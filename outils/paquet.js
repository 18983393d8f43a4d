// Generator of the export viewer's bundle, interface/export/paquet.js: the
// viewer and the modules it imports as one browser script, the stylesheet with
// both fonts inlined, and the SHA-256 fingerprints every exported page's policy
// names.
//   node outils/paquet.js [sortie]   writes the bundle (default interface/export/paquet.js)
//
// The build runs it before embedding the interface; the export tests run it
// before importing the page builder. The bundle is never committed, so it can
// never be stale: any change of a module or of the stylesheet gives a new one.
//
// esbuild follows the imports from the viewer and joins the modules into one
// strict function invoked at once, in the order the browser would evaluate
// them as modules. Its metafile says which modules went in: the generator
// refuses the bundle when one of them changes the planning, stores or talks
// to the host, lies outside the interface, or is named in a way a browser
// would not load.
import { createHash } from "node:crypto";
import { readFileSync, renameSync, utimesSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { buildSync } from "esbuild";

const RACINE = join(dirname(fileURLToPath(import.meta.url)), "..");
const INTERFACE = join(RACINE, "interface");
const POLICES = join(RACINE, "node_modules", "@fontsource", "atkinson-hyperlegible", "files");
export const SORTIE = join(INTERFACE, "export", "paquet.js");

/** The module that starts the viewer; the bundle is the closure of its imports. */
const ENTREE = "export/visionneuse.js";

/**
 * The modules of the controller that make the display itself, shared with the
 * application: its state and rules, its cycle, bars, rows and lists drawn as
 * they come into view, the dispatcher, the panel's screens, the display
 * commands, the keyboard and the page's listeners.
 */
const AFFICHAGE_PARTAGE = ["accord", "affichage", "afficheur", "barres", "clavier", "ecoute", "ecrans", "envoi", "lignes", "navigation", "suites"];

/**
 * What a read-only page must not hold: it changes, stores or exchanges (every
 * other module of the controller: the file workflow, the history, editing, the
 * exchanges…).
 */
const EXCLUS = [
  /^app$/,
  /^stockage$/,
  new RegExp(`^controleur/(?!(?:${AFFICHAGE_PARTAGE.join("|")})$)`),
  /^interactions\//,
  /^noyau\/(csv|historique|demonstration)$/,
  /^rendu\/importcsv$/,
];

const POLICES_STYLE = [
  ["../polices/atkinson-400.woff2", "atkinson-hyperlegible-latin-400-normal.woff2"],
  ["../polices/atkinson-700.woff2", "atkinson-hyperlegible-latin-700-normal.woff2"],
];

const REGLES_EXPORT = `
/* Export HTML (lecture seule) */
body.lecture-seule .postit {
  cursor: pointer;
}
body.lecture-seule .ligne-tete.cliquable {
  cursor: pointer;
}
.erreur-export {
  margin: 3rem auto;
  max-width: 40rem;
  font-size: 1.1rem;
  color: var(--danger, #b3261e);
}
`;

/**
 * @param {string} message
 * @returns {never}
 */
function echec(message) {
  throw new Error(`paquet : ${message}`);
}

/**
 * @typedef {object} ModulePaquet
 * @property {string} nom path under the interface's folder, without ".js"
 * @property {string[]} imports the modules it imports
 */

/**
 * The modules of the bundle in the order of the script, checked against the
 * rules of a read-only page.
 * @param {import("esbuild").Metafile} metafile
 * @returns {ModulePaquet[]}
 */
function modulesVerifies(metafile) {
  const sortie = Object.values(metafile.outputs)[0];
  const externe = sortie.imports.find((i) => i.external);
  if (externe) echec(`le script chargerait « ${externe.path} » à part`);
  const nomDe = (/** @type {string} */ chemin) => chemin.replace(/\.js$/, "");
  /** @type {ModulePaquet[]} */
  const modules = [];
  for (const chemin of Object.keys(sortie.inputs)) {
    const nom = nomDe(chemin);
    const importeurs = Object.entries(metafile.inputs)
      .filter(([, entree]) => entree.imports.some((i) => i.path === chemin))
      .map(([importeur]) => nomDe(importeur));
    const par = importeurs.length > 0 ? ` (importé par ${importeurs.join(", ")})` : "";
    if (chemin.startsWith("../") || !chemin.endsWith(".js")) echec(`${chemin} n'est pas un module de l'interface${par}`);
    if (EXCLUS.some((motif) => motif.test(nom))) echec(`${nom} ne peut pas faire partie d'une page en lecture seule${par}`);
    const imports = metafile.inputs[chemin].imports;
    // The application loads these modules in the browser itself, which takes
    // a specifier as it is written: no search for a file and its extension.
    for (const { original } of imports) {
      if (!/^\.\.?\//.test(original ?? "") || !original?.endsWith(".js")) echec(`${nom} importe « ${original} », que le navigateur ne chargerait pas`);
    }
    modules.push({ nom, imports: imports.map((i) => nomDe(i.path)) });
  }
  return modules;
}

/**
 * esbuild's errors or warnings as one line, each with its file.
 * @param {import("esbuild").Message[]} messages
 * @returns {string}
 */
export function messagesEsbuild(messages) {
  return messages.map((m) => `${m.location?.file ?? ""} ${m.text}`.trim()).join(" ; ");
}

/** @param {string} texte */
export function empreinte(texte) {
  return "sha256-" + createHash("sha256").update(texte, "utf8").digest("base64");
}

/**
 * The viewer program as one browser script.
 * @param {string} [dossier] the interface's folder
 * @returns {{ script: string, modules: ModulePaquet[] }}
 */
export function genererScript(dossier = INTERFACE) {
  let resultat;
  try {
    resultat = buildSync({
      entryPoints: [ENTREE],
      // Paths in the metafile and the script's comments are relative to the
      // interface's folder, so the bytes do not depend on where the sources lie.
      absWorkingDir: dossier,
      // The project's tsconfig.json is the type checker's, not the bundle's.
      tsconfigRaw: {},
      // Modules are strict by nature; joined into a classic script, they stay
      // so only by the directive.
      banner: { js: '"use strict";' },
      outfile: "paquet.js",
      bundle: true,
      format: "iife",
      platform: "browser",
      charset: "utf8",
      metafile: true,
      write: false,
      logLevel: "silent",
    });
  } catch (/** @type {any} */ e) {
    echec(messagesEsbuild(e.errors ?? []) || String(e));
  }
  // A warning is code that would not work the same in the page (import.meta,
  // an import the bundler cannot follow): refused like an error.
  if (resultat.warnings.length > 0) echec(messagesEsbuild(resultat.warnings));
  const modules = modulesVerifies(/** @type {import("esbuild").Metafile} */ (resultat.metafile));
  const script = resultat.outputFiles[0].text;
  // The script is the text of an inline element: these would end it early or
  // change how the browser reads it.
  const interdit = /<\/script|<!--|<script/i.exec(script);
  if (interdit) echec(`le script contient « ${interdit[0]} », qui couperait la page`);
  return { script, modules };
}

/** The stylesheet with both fonts inside, then the read-only page's rules. */
export function genererStyle() {
  let style = readFileSync(join(INTERFACE, "styles", "tessel.css"), "utf8");
  for (const [reference, fichier] of POLICES_STYLE) {
    const motif = `url("${reference}")`;
    if (style.split(motif).length !== 2) echec(`la feuille de style doit citer ${motif} une fois`);
    const donnees = readFileSync(join(POLICES, fichier)).toString("base64");
    style = style.replace(motif, () => `url("data:font/woff2;base64,${donnees}")`);
  }
  style = style.trimEnd() + "\n" + REGLES_EXPORT;
  if (/<\/style/i.test(style)) echec("la feuille de style contient « </style », qui couperait la page");
  return style;
}

/** The text of the bundle module. */
export function genererPaquet() {
  const { script, modules } = genererScript();
  const style = genererStyle();
  return [
    `// Generated by outils/paquet.js (${modules.length} modules and the stylesheet); never edited, never committed.`,
    `export const SCRIPT = ${JSON.stringify(script)};`,
    `export const STYLE = ${JSON.stringify(style)};`,
    `export const EMPREINTE_SCRIPT = ${JSON.stringify(empreinte(script))};`,
    `export const EMPREINTE_STYLE = ${JSON.stringify(empreinte(style))};`,
    "",
  ].join("\n");
}

/**
 * Writes the bundle when its text changed, through a temporary file so that a
 * reader never sees half of it; an unchanged one is only touched, so that the
 * build sees it newer than its sources.
 * @param {string} [sortie]
 * @returns {boolean} whether the file was written
 */
export function ecrirePaquet(sortie = SORTIE) {
  const texte = genererPaquet();
  let actuel = null;
  try {
    actuel = readFileSync(sortie, "utf8");
  } catch {
    // absent: written below
  }
  if (actuel === texte) {
    const maintenant = new Date();
    utimesSync(sortie, maintenant, maintenant);
    return false;
  }
  const temporaire = `${sortie}.${process.pid}.tmp`;
  writeFileSync(temporaire, texte);
  renameSync(temporaire, sortie);
  return true;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const sortie = process.argv[2] ?? SORTIE;
  const ecrit = ecrirePaquet(sortie);
  console.log(`${relative(process.cwd(), sortie)} ${ecrit ? "écrit" : "inchangé"}`);
}
