import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { paquet } from "./commun.js";
import { genererPaquet } from "../../outils/paquet.js";

const POLICES = new URL("../../node_modules/@fontsource/atkinson-hyperlegible/files/", import.meta.url);

/** The modules of the script, in evaluation order, with what each one imports. */
function modules() {
  return [...paquet.SCRIPT.matchAll(/^\/\/ (\S+)\.js\n(?:modulesPaquet\["\S+"\] = )?\(function \(\) \{\n([\s\S]*?)\n\}\)\(\);$/gm)].map(([, nom, corps]) => ({
    nom,
    imports: [...corps.matchAll(/^const \{[^}]*\} = modulesPaquet\["(\S+)"\];$/gm)].map((m) => m[1]),
  }));
}

test("every module comes after those it imports, the viewer last; nothing that edits, stores or exchanges", () => {
  const liste = modules();
  const places = new Set();
  for (const { nom, imports } of liste) {
    for (const i of imports) assert.ok(places.has(i), `${nom} importe ${i}, qui n'est pas encore évalué`);
    places.add(nom);
  }
  assert.equal(liste.at(-1)?.nom, "export/visionneuse");
  assert.ok(liste.length >= 24);
  for (const interdit of ["app", "stockage", "noyau/historique", "noyau/csv", "noyau/demonstration", "interactions/depot"]) {
    assert.ok(!places.has(interdit), interdit);
  }
  assert.ok(!/^\s*(import|export)\s/m.test(paquet.SCRIPT), "aucune déclaration de module ne reste");
});

test("the stylesheet carries both fonts' exact bytes and the read-only rules", () => {
  for (const graisse of ["400", "700"]) {
    const octets = readFileSync(new URL(`atkinson-hyperlegible-latin-${graisse}-normal.woff2`, POLICES)).toString("base64");
    assert.ok(paquet.STYLE.includes(`url("data:font/woff2;base64,${octets}")`), graisse);
  }
  assert.ok(!paquet.STYLE.includes("polices/"));
  assert.match(paquet.STYLE, /\/\* Export HTML \(lecture seule\) \*\/\nbody\.lecture-seule \.postit \{\n {2}cursor: pointer;\n\}\nbody\.lecture-seule \.ligne-tete\.cliquable \{\n {2}cursor: pointer;\n\}\n\.erreur-export \{\n {2}margin: 3rem auto;\n {2}max-width: 40rem;\n {2}font-size: 1\.1rem;\n {2}color: var\(--danger, #b3261e\);\n\}\n$/);
});

test("the same sources give the same bundle", () => {
  assert.equal(genererPaquet(), genererPaquet());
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
