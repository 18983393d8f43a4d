import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { paquet } from "./commun.js";
import { genererPaquet, genererScript } from "../../outils/paquet.js";

const POLICES = new URL("../../node_modules/@fontsource/atkinson-hyperlegible/files/", import.meta.url);
const GENERATEUR = fileURLToPath(new URL("../../outils/paquet.js", import.meta.url));

/**
 * Runs `essai` on a temporary folder holding these files, removed afterwards.
 * @param {Record<string, string>} fichiers path → content
 * @param {(dossier: string) => void} essai
 */
function avecDossier(fichiers, essai) {
  const dossier = mkdtempSync(join(tmpdir(), "tessel-paquet-"));
  try {
    for (const [chemin, contenu] of Object.entries(fichiers)) {
      mkdirSync(dirname(join(dossier, chemin)), { recursive: true });
      writeFileSync(join(dossier, chemin), contenu);
    }
    essai(dossier);
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}

test("one strict function invoked at once; every module comes after those it imports, the viewer last; nothing that edits, stores or exchanges", () => {
  const { script, modules } = genererScript();
  assert.equal(script, paquet.SCRIPT);
  assert.ok(script.startsWith('"use strict";\n(() => {\n') && script.endsWith("\n})();\n"), script.slice(0, 40));
  // The bundler marks where each module's code begins: the script holds them
  // in the order the generator checked.
  const marques = [...script.matchAll(/^ {2}\/\/ (\S+)\.js$/gm)].map((m) => m[1]);
  assert.deepEqual(marques, modules.map((m) => m.nom));
  const places = new Set();
  for (const { nom, imports } of modules) {
    for (const i of imports) assert.ok(places.has(i), `${nom} importe ${i}, qui n'est pas encore évalué`);
    places.add(nom);
  }
  assert.equal(modules.at(-1)?.nom, "export/visionneuse");
  assert.ok(modules.length >= 24);
  for (const interdit of ["app", "stockage", "noyau/historique", "noyau/csv", "noyau/demonstration", "interactions/depot"]) {
    assert.ok(!places.has(interdit), interdit);
  }
  assert.ok(!/^\s*(import|export)\s/m.test(script), "aucune déclaration de module ne reste");
});

test("a read-only page refuses what its policy or its role forbids", () => {
  const cas = [
    {
      nom: "the bridge module",
      visionneuse: 'import { appeler } from "../stockage.js";\nappeler();\n',
      fichiers: { "stockage.js": "export function appeler() {}\n" },
      erreur: /stockage ne peut pas faire partie d'une page en lecture seule \(importé par export\/visionneuse\)/,
    },
    {
      nom: "drag and drop, through a view",
      visionneuse: 'import { vue } from "../rendu/vue.js";\nvue();\n',
      fichiers: {
        "rendu/vue.js": 'import { deposer } from "../interactions/depot.js";\nexport const vue = () => deposer;\n',
        "interactions/depot.js": "export const deposer = () => {};\n",
      },
      erreur: /interactions\/depot ne peut pas faire partie d'une page en lecture seule \(importé par rendu\/vue\)/,
    },
    {
      nom: "a module outside the interface",
      visionneuse: 'import { jour } from "../../dehors.js";\ndocument.title = String(jour);\n',
      fichiers: { "../dehors.js": "export const jour = 1;\n" },
      erreur: /\.\.\/dehors\.js n'est pas un module de l'interface/,
    },
    {
      nom: "a package",
      visionneuse: 'import { parse } from "tiers";\nparse();\n',
      fichiers: {
        "../node_modules/tiers/package.json": '{ "name": "tiers", "main": "index.js" }\n',
        "../node_modules/tiers/index.js": "export const parse = () => 1;\n",
      },
      erreur: /node_modules\/tiers\/index\.js n'est pas un module de l'interface \(importé par export\/visionneuse\)/,
    },
    {
      nom: "a specifier without its extension",
      visionneuse: 'import { jour } from "../noyau/calendrier";\ndocument.title = String(jour);\n',
      fichiers: { "noyau/calendrier.js": "export const jour = 1;\n" },
      erreur: /importe « \.\.\/noyau\/calendrier », que le navigateur ne chargerait pas/,
    },
    { nom: "import.meta", visionneuse: "document.title = import.meta.url;\n", fichiers: {}, erreur: /import\.meta/ },
    { nom: "a comment opener inside the script", visionneuse: 'document.title = "<!--";\n', fichiers: {}, erreur: /le script contient « <!-- »/ },
  ];
  for (const c of cas) {
    // The tree lies one folder down, so that what lies outside it stays inside the temporary folder.
    const fichiers = Object.fromEntries(Object.entries({ ...c.fichiers, "export/visionneuse.js": c.visionneuse }).map(([chemin, texte]) => [join("interface", chemin), texte]));
    avecDossier(fichiers, (dossier) => assert.throws(() => genererScript(join(dossier, "interface")), c.erreur, c.nom));
  }
});

test("the stylesheet carries both fonts' exact bytes and the read-only rules", () => {
  for (const graisse of ["400", "700"]) {
    const octets = readFileSync(new URL(`atkinson-hyperlegible-latin-${graisse}-normal.woff2`, POLICES)).toString("base64");
    assert.ok(paquet.STYLE.includes(`url("data:font/woff2;base64,${octets}")`), graisse);
  }
  assert.ok(!paquet.STYLE.includes("polices/"));
  assert.match(paquet.STYLE, /\/\* Export HTML \(lecture seule\) \*\/\nbody\.lecture-seule \.postit \{\n {2}cursor: pointer;\n\}\nbody\.lecture-seule \.ligne-tete\.cliquable \{\n {2}cursor: pointer;\n\}\n\.erreur-export \{\n {2}margin: 3rem auto;\n {2}max-width: 40rem;\n {2}font-size: 1\.1rem;\n {2}color: var\(--danger, #b3261e\);\n\}\n$/);
});

test("the same sources give the same bundle, byte for byte, wherever the generator is run from", () => {
  assert.equal(genererPaquet(), genererPaquet());
  avecDossier({ "un/.garde": "", "deux/.garde": "" }, (dossier) => {
    for (const ici of ["un", "deux"]) execFileSync(process.execPath, [GENERATEUR, join(dossier, ici, "paquet.js")], { cwd: join(dossier, ici) });
    // Read one character per byte, so that the comparison is of the bytes.
    const [un, deux] = ["un", "deux"].map((ici) => readFileSync(join(dossier, ici, "paquet.js"), "latin1"));
    assert.ok(un === deux, "les deux paquets diffèrent");
    assert.equal(readFileSync(join(dossier, "un", "paquet.js"), "utf8"), genererPaquet());
  });
});

// The modules of the display that the application and an exported page share.
const PARTAGES = [
  "rendu/vues", "rendu/barres", "rendu/panneau", "rendu/grille", "rendu/contexte",
  "controleur/afficheur", "controleur/affichage", "controleur/barres", "controleur/lignes", "controleur/suites",
  "controleur/accord", "controleur/envoi", "controleur/ecrans", "controleur/navigation", "controleur/clavier", "controleur/ecoute",
];

// What the viewer draws and runs with: the display cycle, the bars, the rows
// drawn in view, the panel, the commands, the keys and the page's listeners.
const EMPLOYES = [
  "rendre", "contexte", "dessinerBarres", "construireBarre", "dessinerBarre", "rendreFiltres", "rendreBandeau", "VUES",
  "suivreLignes", "lignesEnVue", "rendreLignes", "suivreSuites", "rendrePanneau", "ECRANS", "rendreGrille",
  "envoyer", "COMMANDES_AFFICHAGE", "FERMETURES", "commandeDeTouche", "ecouter", "etatInitial",
];

test("the viewer is built from the application's display: what it draws and runs with is in the bundle once, never written a second time", async () => {
  /** @param {string} nom */
  const definitions = (nom) => [...paquet.SCRIPT.matchAll(new RegExp(`(?:^|[\\s;{}(])(?:function\\*?|const|let|var|class)\\s+${nom}\\b`, "g"))].length;
  const exportes = new Set();
  for (const chemin of PARTAGES) for (const nom of Object.keys(await import(`../../interface/${chemin}.js`))) exportes.add(nom);
  for (const nom of EMPLOYES) {
    assert.ok(exportes.has(nom), `${nom} est exporté par un module partagé`);
    assert.equal(definitions(nom), 1, `${nom} est défini une fois dans le paquet`);
  }
});
