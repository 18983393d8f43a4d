// Build-time generator of the Debian package's copyright file, in the
// machine-readable format: Tessel' under its own terms of use, the two fonts
// under their licence, the export viewer's bundle (the project's code with
// those fonts inlined), and the header-only libraries compiled into the
// program. Every text comes from its source: the terms from the interface's
// own module, the font's licence from its npm package, each library's notices
// from its Debian package's copyright file.
//
//   node outils/copyright-debian.js <sortie> <date-version> <dossier-police> [paquet-entetes]...
import { execFileSync } from "node:child_process";
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const RACINE = join(dirname(fileURLToPath(import.meta.url)), "..");
const DETENTEUR = "Velmora";
const PREMIERE_ANNEE = 2026;
const NOM_CONDITIONS = "LicenseRef-Tessel";

/**
 * @typedef {Map<string, string>} Paragraphe a paragraph's fields, by name as
 *   written, each value with its continuation lines (the first line's
 *   leading space kept out)
 */

/**
 * The paragraphs of a machine-readable copyright file.
 * @param {string} texte
 * @returns {Paragraphe[]}
 */
function lireParagraphes(texte) {
  /** @type {Paragraphe[]} */
  const paragraphes = [];
  for (const bloc of texte.split(/\n[ \t]*\n/)) {
    /** @type {Paragraphe} */
    const champs = new Map();
    let dernier = "";
    for (const ligne of bloc.split("\n")) {
      if (ligne === "" || ligne.startsWith("#")) continue;
      if (/^[ \t]/.test(ligne)) {
        if (!dernier) throw new Error(`ligne de suite sans champ : « ${ligne} »`);
        champs.set(dernier, `${champs.get(dernier)}\n${ligne}`);
        continue;
      }
      const deuxPoints = ligne.indexOf(":");
      if (deuxPoints <= 0) throw new Error(`champ illisible : « ${ligne} »`);
      dernier = ligne.slice(0, deuxPoints);
      champs.set(dernier, ligne.slice(deuxPoints + 1).trim());
    }
    if (champs.size > 0) paragraphes.push(champs);
  }
  return paragraphes;
}

/**
 * A text as the continuation lines of a field: each line indented by one
 * space, an empty line written " .".
 * @param {string} texte
 */
const enSuite = (texte) =>
  texte
    .trimEnd()
    .split("\n")
    .map((l) => (l.trim() === "" ? " ." : ` ${l.trimEnd()}`))
    .join("\n");

/**
 * @param {[string, string][]} champs
 * @returns {string}
 */
const paragraphe = (champs) => champs.map(([nom, valeur]) => `${nom}:${valeur.startsWith("\n") ? "" : " "}${valeur}`).join("\n");

/**
 * The paragraphs of a header-only package's copyright file that cover what it
 * installs under include/, their Files patterns rewritten to the installed
 * paths (its "*" to the folders it installs in /usr/include), and the
 * licence paragraphs they name.
 * @param {string} paquet
 * @returns {{ fichiers: string[], licences: Map<string, string> }}
 */
function notesEntetes(paquet) {
  const texte = readFileSync(`/usr/share/doc/${paquet}/copyright`, "utf8");
  const installes = execFileSync("dpkg", ["-L", paquet], { encoding: "utf8" });
  const dossiers = [...new Set([...installes.matchAll(/^\/usr\/include\/([^/\n]+)\//gm)].map((m) => `usr/include/${m[1]}/*`))];
  if (dossiers.length === 0) throw new Error(`${paquet} : aucun en-tête installé dans /usr/include`);
  const paragraphes = lireParagraphes(texte).slice(1);
  /** @type {Map<string, string>} */
  const textesLicences = new Map();
  for (const p of paragraphes) {
    if (!p.has("Files") && p.has("License")) {
      const [nom, ...suite] = /** @type {string} */ (p.get("License")).split("\n");
      // Back to plain text: one space of indent less, " ." an empty line.
      textesLicences.set(nom.trim(), suite.map((l) => (l.trim() === "." ? "" : l.slice(1))).join("\n"));
    }
  }
  // "*" covers the headers too; the other patterns count only under include/.
  const entetes = paragraphes.filter((p) => {
    const motifs = (p.get("Files") ?? "").split(/\s+/).filter(Boolean);
    return motifs.includes("*") || motifs.some((m) => m.startsWith("include/"));
  });
  if (entetes.length === 0) throw new Error(`${paquet} : aucun paragraphe ne couvre ses en-têtes`);
  /** @type {Map<string, string>} */
  const licences = new Map();
  const fichiers = entetes.map((p) => {
    const motifs = /** @type {string} */ (p.get("Files"))
      .split(/\s+/)
      .filter((m) => m === "*" || m.startsWith("include/"))
      .flatMap((m) => (m === "*" ? dossiers : [`usr/${m}`]));
    const licence = /** @type {string} */ (p.get("License")).split("\n")[0].trim();
    for (const nom of licence.split(/\s+(?:and|or)\s+/)) {
      const texteLicence = textesLicences.get(nom);
      if (texteLicence === undefined) throw new Error(`${paquet} : texte de la licence ${nom} introuvable`);
      licences.set(nom, texteLicence);
    }
    return paragraphe([
      ["Files", motifs.join(" ")],
      ["Copyright", /** @type {string} */ (p.get("Copyright"))],
      ["License", licence],
      ["Comment", `From the Debian package ${paquet}, compiled into the program.`],
    ]);
  });
  return { fichiers, licences };
}

/**
 * The font's notice and licence, from its npm package's LICENSE: the notice
 * is the first paragraph, the licence the rest.
 * @param {string} dossierPolice
 * @returns {{ nom: string, version: string, licence: string, notice: string, texte: string }}
 */
function police(dossierPolice) {
  const paquet = JSON.parse(readFileSync(join(dossierPolice, "package.json"), "utf8"));
  const texte = readFileSync(join(dossierPolice, "LICENSE"), "utf8").replaceAll("\r\n", "\n");
  const fin = texte.indexOf("\n\n");
  const notice = texte.slice(0, fin).trim();
  if (!notice.startsWith("Copyright ")) throw new Error(`${paquet.name} : la licence ne commence pas par sa notice`);
  // One holder per line, each file's name left out.
  const detenteurs = [...new Set(notice.split(/\s*\S+\.ttf:\s*/).map((n) => n.replace(/^Copyright\s+/, "").trim()))];
  return { nom: paquet.name, version: paquet.version, licence: paquet.license, notice: detenteurs.join("\n"), texte: texte.slice(fin).trim() };
}

const [sortie, dateVersion, dossierPolice, ...entetes] = process.argv.slice(2);
if (!sortie || !/^\d{4}-\d{2}-\d{2}$/.test(dateVersion ?? "") || !dossierPolice) {
  console.error("usage : copyright-debian.js <sortie> <date-version AAAA-MM-JJ> <dossier-police> [paquet-entetes]...");
  process.exit(2);
}
const projet = `${PREMIERE_ANNEE}-${dateVersion.slice(0, 4)} ${DETENTEUR}`;
const conditions = (await import(pathToFileURL(join(RACINE, "interface", "licences", "conditions.en.js")).href)).default;
const fonte = police(dossierPolice);
const bibliotheques = entetes.map(notesEntetes);
/** @type {Map<string, string>} */
const licences = new Map([
  [NOM_CONDITIONS, conditions],
  [fonte.licence, fonte.texte],
  // The AppStream data's licence, as its metadata_license names it.
  [
    "FSFAP",
    "Copying and distribution of this file, with or without modification, are permitted in any\n" +
      "medium without royalty provided the copyright notice and this notice are preserved. This file\n" +
      "is offered as-is, without any warranty.",
  ],
]);
for (const b of bibliotheques) for (const [nom, texte] of b.licences) licences.set(nom, texte);

const paragraphes = [
  paragraphe([
    ["Format", "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"],
    ["Upstream-Name", "Tessel'"],
    ["Upstream-Contact", `${DETENTEUR} <tessel@velmora.fr>`],
    ["Source", "https://tessel.velmora.fr/"],
  ]),
  paragraphe([
    ["Files", "*"],
    ["Copyright", projet],
    ["License", NOM_CONDITIONS],
    ["Comment", "The terms of use of Tessel', which its licences window shows in English and in French."],
  ]),
  paragraphe([
    ["Files", `node_modules/${fonte.nom}/*`],
    ["Copyright", `\n${enSuite(fonte.notice)}`],
    ["License", fonte.licence],
    ["Comment", `${fonte.nom} ${fonte.version}, from npm: the Atkinson Hyperlegible fonts, embedded in the program and in every exported HTML page.`],
  ]),
  paragraphe([
    ["Files", "interface/export/paquet.js"],
    ["Copyright", `\n ${projet}\n${enSuite(fonte.notice)}`],
    ["License", `${NOM_CONDITIONS} and ${fonte.licence}`],
    ["Comment", "The viewer of the exported HTML pages, bundled at build time from the interface's own modules and stylesheet, with the two fonts inlined; embedded in the program, which writes it into every exported page."],
  ]),
  paragraphe([
    ["Files", "usr/share/metainfo/*"],
    ["Copyright", projet],
    ["License", "FSFAP"],
  ]),
  ...bibliotheques.flatMap((b) => b.fichiers),
  ...[...licences].map(([nom, texte]) => paragraphe([["License", `${nom}\n${enSuite(texte)}`]])),
];
// Written beside, then renamed: an interrupted build never leaves half a file.
writeFileSync(`${sortie}.tmp`, `${paragraphes.join("\n\n")}\n`);
renameSync(`${sortie}.tmp`, sortie);
