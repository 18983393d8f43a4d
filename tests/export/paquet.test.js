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
