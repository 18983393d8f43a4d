// The screenshots of the AppStream data, taken when the package is built
// (CMake's target `captures`) from the real application (the binary under
// test, build/tessel or TESSEL_BINAIRE), and the catalog that shows them:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node outils/captures-appstream.js <dossier> <metainfo> <entree-bureau> <paquet>
// Each scene is shot in French on the French team's demonstration and in
// English on the English one. A metainfo file may only name images on the
// web; a catalog (what a distribution publishes for its packages) may name
// them relative to a local folder. Beside the PNG files the script writes the
// catalog entry of the package: the component of the metainfo given, its
// description in the catalog's form (one per language), the package's name,
// its icon, the menu categories of its desktop entry and the screenshots. The installed folder of the images is known
// at install time only: the catalog holds "@dossier_captures@" for it.
import { readFileSync } from "node:fs";
import { mkdir, writeFile } from "node:fs/promises";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { SCHEMAS, capturerSur } from "./scenes.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const ID = "fr.velmora.tessel";

/** Each language with the demonstration whose team speaks it. */
const LANGUES = [
  ["en", "demonstration-studio.tessel"],
  ["fr", "demonstration-atelier.tessel"],
];

/**
 * The scenes, the first the default screenshot, each with its caption in
 * both languages.
 * @type {ReadonlyArray<readonly [string, { etat: object, legende: { en: string, fr: string } }]>}
 */
const SCENES = [
  [
    "equipe",
    {
      etat: { vue: "equipe", echelle: "jour", tableau: false },
      legende: { en: "The team's week, one post-it per task", fr: "La semaine de l'équipe, un post-it par tâche" },
    },
  ],
  [
    "kanban",
    {
      etat: { vue: "kanban", tableau: false },
      legende: { en: "The Kanban view, tasks by status", fr: "La vue Kanban, les tâches par statut" },
    },
  ],
  [
    "tableau",
    {
      etat: { vue: "equipe", tableau: true },
      legende: { en: "The dashboard's key figures", fr: "Les chiffres clés du tableau de bord" },
    },
  ],
];

// Runs with the controller `c`: the interface in the scene's language, the
// scene's display, the opening message hidden (it would cover the bottom).
const MONTRER = `
  const [scene, langue] = args;
  const affichage = await module("controleur/affichage.js");
  const { changerLangue } = await module("controleur/langue.js");
  changerLangue(c, langue, false);
  Object.assign(c.etat, scene.etat);
  affichage.rendre(c);
  c.page.document.getElementById("message").classList.remove("visible");
  return c.page.plateau.querySelectorAll("*").length;`;

/**
 * The width and height a PNG file declares in its header chunk.
 * @param {string} chemin
 * @returns {[number, number]}
 */
function dimensions(chemin) {
  const octets = readFileSync(chemin);
  return [octets.readUInt32BE(16), octets.readUInt32BE(20)];
}

/** @param {string} texte */
const echapper = (texte) => texte.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");

/**
 * The metainfo's component as a catalog holds it: no comment, and the
 * description whole per language, where a metainfo file translates each
 * paragraph.
 * @param {string} metainfo
 * @returns {string} from `<component` to its last line's indentation
 */
function composantDuCatalogue(metainfo) {
  const composant = /<component[\s\S]*?(?=\n<\/component>)/.exec(metainfo.replace(/\s*<!--[\s\S]*?-->/g, ""))?.[0];
  const description = /\n( *)<description>([\s\S]*?)<\/description>/.exec(composant ?? "");
  if (!composant || !description) throw new Error("metainfo sans composant ni description");
  const retrait = description[1];
  /** @type {Map<string, string[]>} */
  const parLangue = new Map();
  for (const [, langue = "", texte] of description[2].matchAll(/<p(?: xml:lang="([\w-]+)")?>([\s\S]*?)<\/p>/g)) {
    parLangue.set(langue, [...(parLangue.get(langue) ?? []), texte.trim().replace(/\s+/g, " ")]);
  }
  const descriptions = [...parLangue].map(
    ([langue, paragraphes]) =>
      `${retrait}<description${langue ? ` xml:lang="${langue}"` : ""}>\n` +
      paragraphes.map((p) => `${retrait}  <p>${p}</p>\n`).join("") +
      `${retrait}</description>`,
  );
  return composant.replace(description[0], `\n${descriptions.join("\n")}`);
}

const [sortie, cheminMetainfo, entreeBureau, paquet] = process.argv.slice(2);
if (!sortie || !cheminMetainfo || !entreeBureau || !paquet) {
  console.error("usage : captures-appstream.js <dossier> <metainfo> <entree-bureau> <paquet>");
  process.exit(2);
}
const categories = (/^Categories=(.*)$/m.exec(readFileSync(entreeBureau, "utf8"))?.[1] ?? "").split(";").filter(Boolean);
if (categories.length === 0) throw new Error(`${entreeBureau} : aucune catégorie`);
const dossier = resolve(sortie);
await mkdir(dossier, { recursive: true });

/** @type {Map<string, Map<string, string>>} scene → language → file */
const images = new Map(SCENES.map(([nom]) => [nom, new Map()]));
// Under software rendering, WebKit's web process sometimes dies (measured: a
// few times in thousands of steps): a language's session that fails is taken
// once more, in a new program, its cause printed.
for (const [langue, demonstration] of LANGUES) {
  // The store shows the light theme, as a first start without a desktop preference does.
  const ou = { demonstration: join(RACINE, "demonstrations", demonstration), dossier, prefixe: langue, schemas: SCHEMAS.slice(0, 1) };
  const capturer = () => capturerSur(ou, SCENES, MONTRER, "éléments", langue);
  const fichiers = await capturer().catch((erreur) => {
    console.error(`captures en ${langue} interrompues, reprises : ${erreur instanceof Error ? erreur.message : erreur}`);
    return capturer();
  });
  SCENES.forEach(([nom], i) => images.get(nom)?.set(langue, fichiers[i]));
}

const captures = SCENES.map(([nom, { legende }], i) => {
  const lignes = [`      <screenshot${i === 0 ? ' type="default"' : ""}>`];
  lignes.push(`        <caption>${echapper(legende.en)}</caption>`, `        <caption xml:lang="fr">${echapper(legende.fr)}</caption>`);
  for (const [langue, fichier] of images.get(nom) ?? []) {
    const [largeur, hauteur] = dimensions(fichier);
    const lang = langue === "en" ? "" : ` xml:lang="${langue}"`;
    lignes.push(`        <image type="source" width="${largeur}" height="${hauteur}"${lang}>${basename(fichier)}</image>`);
  }
  lignes.push("      </screenshot>");
  return lignes.join("\n");
});
const composant = composantDuCatalogue(readFileSync(cheminMetainfo, "utf8"));
const catalogue = `<?xml version="1.0" encoding="UTF-8"?>
<components version="0.16" origin="${paquet}" media_baseurl="@dossier_captures@">
  ${composant.replaceAll("\n", "\n  ")}
    <pkgname>${paquet}</pkgname>
    <icon type="stock">${ID}</icon>
    <categories>
${categories.map((c) => `      <category>${echapper(c)}</category>`).join("\n")}
    </categories>
    <screenshots>
${captures.join("\n")}
    </screenshots>
  </component>
</components>
`;
// Named after its origin, as catalogs are.
await writeFile(join(dossier, `${paquet}.xml.in`), catalogue);
console.log(join(dossier, `${paquet}.xml.in`));
