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
// Each module becomes a function evaluated once, in an order where every module
// comes after those it imports. Its source is kept as written, except that each
// import declaration becomes a look-up of the imported names in the table entry
// of the module imported, and each `export` keyword or export list goes, the
// exported names being returned as the module's record. Modules are parsed with
// acorn, so that only real declarations are rewritten, never text in a string
// or a comment.
import { createHash } from "node:crypto";
import { readFileSync, renameSync, utimesSync, writeFileSync } from "node:fs";
import { dirname, join, posix, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { parse } from "acorn";

const RACINE = join(dirname(fileURLToPath(import.meta.url)), "..");
const INTERFACE = join(RACINE, "interface");
const POLICES = join(RACINE, "node_modules", "@fontsource", "atkinson-hyperlegible", "files");
export const SORTIE = join(INTERFACE, "export", "paquet.js");

/** The module that starts the viewer; the bundle is the closure of its imports. */
const ENTREE = "export/visionneuse";

/**
 * The documented order of the bundle. A module it does not name (a helper
 * split off since) is placed just before the first module that imports it.
 */
const ORDRE = [
  "i18n/fr", "i18n/en", "i18n/i18n",
  "noyau/calendrier", "noyau/charge", "noyau/dependances", "noyau/modele", "noyau/migration", "noyau/validation",
  "noyau/reunions", "noyau/indicateurs", "noyau/alertes", "noyau/recherche", "noyau/calcul",
  "rendu/disposition", "rendu/contexte", "rendu/dom", "rendu/textes", "rendu/postit", "rendu/kanban",
  "rendu/tableau", "rendu/grille", "rendu/panneau", "export/visionneuse",
];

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

/** The table of modules inside the script; no module may declare this name. */
const TABLE = "modulesPaquet";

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
 * @typedef {object} Module
 * @property {string} nom path under interface/ without ".js"
 * @property {string} source
 * @property {any} arbre acorn's tree of the source
 * @property {string[]} imports modules imported, in source order
 */

/** @param {string} message */
function echec(message) {
  throw new Error(`paquet : ${message}`);
}

/**
 * Every node under `noeud`, depth first.
 * @param {any} noeud
 * @param {(n: any) => void} visite
 */
function parcourir(noeud, visite) {
  visite(noeud);
  for (const valeur of Object.values(noeud)) {
    for (const enfant of Array.isArray(valeur) ? valeur : [valeur]) {
      if (enfant !== null && typeof enfant === "object" && typeof enfant.type === "string") parcourir(enfant, visite);
    }
  }
}

/**
 * @param {string} depuis module name of the importer
 * @param {string} specifiant
 */
function resoudre(depuis, specifiant) {
  if (!specifiant.startsWith("./") && !specifiant.startsWith("../")) echec(`${depuis} importe « ${specifiant} », qui n'est pas un module de l'interface`);
  if (!specifiant.endsWith(".js")) echec(`${depuis} importe « ${specifiant} » sans l'extension .js`);
  const nom = posix.normalize(posix.join(posix.dirname(depuis), specifiant.slice(0, -3)));
  if (nom.startsWith("../")) echec(`${depuis} importe « ${specifiant} », hors de l'interface`);
  return nom;
}

/**
 * @param {string} nom
 * @returns {Module}
 */
function lireModule(nom) {
  if (EXCLUS.some((motif) => motif.test(nom))) echec(`${nom} ne peut pas faire partie d'une page en lecture seule`);
  const source = readFileSync(join(INTERFACE, nom + ".js"), "utf8");
  const arbre = parse(source, { ecmaVersion: "latest", sourceType: "module" });
  parcourir(arbre, (n) => {
    if (n.type === "ImportExpression") echec(`${nom} : import dynamique`);
    if (n.type === "MetaProperty" && n.meta.name === "import") echec(`${nom} : import.meta`);
  });
  const imports = [];
  for (const n of arbre.body) {
    if (n.type === "ExportAllDeclaration" || n.type === "ExportDefaultDeclaration") echec(`${nom} : ${n.type} non pris en charge`);
    if (n.type === "ExportNamedDeclaration" && n.source) echec(`${nom} : réexportation depuis un autre module non prise en charge`);
    if (n.type === "ImportDeclaration") imports.push(resoudre(nom, String(n.source.value)));
    if (n.type === "VariableDeclaration" || n.type === "FunctionDeclaration" || n.type === "ClassDeclaration" || n.type === "ExportNamedDeclaration") {
      const declaration = n.type === "ExportNamedDeclaration" ? n.declaration : n;
      if (declaration && declarees(declaration).includes(TABLE)) echec(`${nom} déclare ${TABLE}, le nom de la table des modules`);
    }
  }
  return { nom, source, arbre, imports };
}

/**
 * Names a top-level declaration binds.
 * @param {any} declaration
 * @returns {string[]}
 */
function declarees(declaration) {
  if (declaration.type !== "VariableDeclaration") return [declaration.id.name];
  return declaration.declarations.map((/** @type {any} */ d) => {
    if (d.id.type !== "Identifier") echec(`déclaration exportée par motif non prise en charge (ligne ${d.start})`);
    return d.id.name;
  });
}

/**
 * The closure of the entry's imports, in evaluation order.
 * @returns {Module[]}
 */
function modulesOrdonnes() {
  /** @type {Map<string, Module>} */
  const modules = new Map();
  const aLire = [ENTREE];
  while (aLire.length > 0) {
    const nom = /** @type {string} */ (aLire.pop());
    if (modules.has(nom)) continue;
    const module = lireModule(nom);
    modules.set(nom, module);
    aLire.push(...module.imports);
  }

  // Rank: the documented position, or just before the first importer's.
  /** @type {Map<string, number>} */
  const rangs = new Map();
  /** @param {string} nom @param {string[]} chemin @returns {number} */
  const rang = (nom, chemin) => {
    const connu = rangs.get(nom);
    if (connu !== undefined) return connu;
    if (chemin.includes(nom)) echec(`imports en boucle : ${[...chemin.slice(chemin.indexOf(nom)), nom].join(" → ")}`);
    let r = ORDRE.indexOf(nom);
    if (r < 0) {
      const importeurs = [...modules.values()].filter((m) => m.imports.includes(nom));
      r = Math.min(...importeurs.map((m) => rang(m.nom, [...chemin, nom]))) - 0.5;
    }
    rangs.set(nom, r);
    return r;
  };

  // Kahn's order: of the modules whose imports are all placed, the lowest rank.
  const places = new Set();
  const ordre = [];
  while (ordre.length < modules.size) {
    const prets = [...modules.values()].filter((m) => !places.has(m.nom) && m.imports.every((i) => places.has(i)));
    if (prets.length === 0) {
      const reste = [...modules.values()].filter((m) => !places.has(m.nom));
      echec(`imports en boucle entre ${reste.map((m) => m.nom).join(", ")}`);
    }
    const suivant = prets.reduce((a, b) => (rang(b.nom, []) < rang(a.nom, []) ? b : a));
    places.add(suivant.nom);
    ordre.push(suivant);
  }
  return ordre;
}

/**
 * The module as the body of a function returning its exports.
 * @param {Module} module
 */
function corps(module) {
  /** @type {{ debut: number, fin: number, texte: string }[]} */
  const remplacements = [];
  /** @type {string[]} */
  const exportes = [];
  for (const n of module.arbre.body) {
    if (n.type === "ImportDeclaration") {
      const table = `${TABLE}[${JSON.stringify(resoudre(module.nom, String(n.source.value)))}]`;
      const noms = [];
      let texte = "";
      for (const s of n.specifiers) {
        if (s.type === "ImportNamespaceSpecifier") texte += `const ${s.local.name} = ${table}; `;
        else if (s.type === "ImportDefaultSpecifier") echec(`${module.nom} : import par défaut non pris en charge`);
        else noms.push(s.imported.name === s.local.name ? s.local.name : `${s.imported.name}: ${s.local.name}`);
      }
      if (noms.length > 0) texte += `const { ${noms.join(", ")} } = ${table};`;
      remplacements.push({ debut: n.start, fin: n.end, texte: texte.trimEnd() });
    } else if (n.type === "ExportNamedDeclaration" && n.declaration) {
      exportes.push(...declarees(n.declaration));
      remplacements.push({ debut: n.start, fin: n.declaration.start, texte: "" });
    } else if (n.type === "ExportNamedDeclaration") {
      for (const s of n.specifiers) exportes.push(s.local.name === s.exported.name ? s.local.name : `${s.exported.name}: ${s.local.name}`);
      remplacements.push({ debut: n.start, fin: n.end, texte: "" });
    }
  }
  let source = module.source;
  for (const { debut, fin, texte } of remplacements.reverse()) source = source.slice(0, debut) + texte + source.slice(fin);
  return { source: source.trimEnd(), exportes };
}

/** @param {string} texte */
export function empreinte(texte) {
  return "sha256-" + createHash("sha256").update(texte, "utf8").digest("base64");
}

/**
 * The viewer program as one browser script.
 * @returns {{ script: string, modules: string[] }}
 */
export function genererScript() {
  const ordre = modulesOrdonnes();
  const parties = ['(function () {\n"use strict";\n', `const ${TABLE} = Object.create(null);\n`];
  for (const module of ordre) {
    const { source, exportes } = corps(module);
    const retour = exportes.length > 0 ? `\nreturn { ${exportes.join(", ")} };` : "";
    const cible = module.nom === ENTREE ? "" : `${TABLE}[${JSON.stringify(module.nom)}] = `;
    parties.push(`// ${module.nom}.js\n${cible}(function () {\n${source}${retour}\n})();\n`);
  }
  parties.push("})();\n");
  const script = parties.join("");
  // The script is the text of an inline element: these would end it early or
  // change how the browser reads it.
  const interdit = /<\/script|<!--|<script/i.exec(script);
  if (interdit) echec(`le script contient « ${interdit[0]} », qui couperait la page`);
  return { script, modules: ordre.map((m) => m.nom) };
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
