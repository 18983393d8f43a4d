// Colours are written once, as custom properties of the stylesheet, each with
// its light and dark value: the views, the export viewer and the controller
// name those properties and never a colour of their own, and the stylesheet's
// rules use them the same way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const INTERFACE = fileURLToPath(new URL("../../interface/", import.meta.url));
const DOSSIERS_VUES = ["rendu", "export", "controleur", "interactions"];
const FICHIERS_VUES = ["app.js", "stockage.js"];
// Generated from the modules and the stylesheet, which are scanned themselves.
const GENERES = ["export/paquet.js"];

const NOMMEES = "white|black|red|green|blue|yellow|orange|gray|grey|silver|purple|pink|brown|navy|teal|maroon|olive|lime|aqua|fuchsia|gold";

// A colour as a source or a rule can write it: hexadecimal, a colour function
// with written numbers, or a named colour standing alone in quotes.
const COULEUR_SOURCE = new RegExp(
  [
    String.raw`#(?:[0-9a-f]{8}|[0-9a-f]{6}|[0-9a-f]{3,4})(?![\w-])`,
    String.raw`\b(?:rgba?|hsla?|hwb|lab|lch|oklab|oklch)\(\s*[\d.]`,
    String.raw`\bcolor\(\s*(?:srgb|srgb-linear|display-p3|a98-rgb|prophoto-rgb|rec2020|xyz|xyz-d50|xyz-d65)\b`,
    String.raw`["'\`](?:${NOMMEES})["'\`]`,
  ].join("|"),
  "gi",
);
const COULEUR_REGLE = new RegExp(
  [
    String.raw`#(?:[0-9a-f]{8}|[0-9a-f]{6}|[0-9a-f]{3,4})(?![\w-])`,
    String.raw`\b(?:rgba?|hsla?|hwb|lab|lch|oklab|oklch)\(\s*[\d.]`,
    String.raw`(?<![\w-])(?:${NOMMEES})(?![\w-])`,
  ].join("|"),
  "gi",
);

/**
 * @param {string} texte
 * @param {RegExp} motif
 * @returns {{ ligne: number, couleur: string, texte: string }[]}
 */
function couleursDe(texte, motif) {
  return texte.split("\n").flatMap((ligne, i) => [...ligne.matchAll(motif)].map((m) => ({ ligne: i + 1, couleur: m[0], texte: ligne.trim() })));
}

/** @param {string} dossier @returns {string[]} */
function sourcesJs(dossier) {
  return readdirSync(dossier, { withFileTypes: true }).flatMap((e) => {
    const chemin = join(dossier, e.name);
    if (e.isDirectory()) return sourcesJs(chemin);
    return e.name.endsWith(".js") ? [chemin] : [];
  });
}

test("the views, the export viewer and the controller write no colour of their own", () => {
  const fichiers = [...DOSSIERS_VUES.flatMap((d) => sourcesJs(join(INTERFACE, d))), ...FICHIERS_VUES.map((f) => join(INTERFACE, f))]
    .filter((f) => !GENERES.includes(relative(INTERFACE, f).split("\\").join("/")));
  assert.ok(fichiers.length > 40, "the scan reads the interface's modules");
  const trouvees = fichiers.flatMap((f) =>
    couleursDe(readFileSync(f, "utf8"), COULEUR_SOURCE).map((c) => `${relative(INTERFACE, f)}:${c.ligne} ${c.couleur} — ${c.texte}`),
  );
  assert.deepEqual(trouvees, []);
});

test("the scan of the sources sees every written form of a colour, and nothing else", async (t) => {
  /** @type {[string, string[]][]} */
  const cas = [
    ['style: { color: "#fff" }', ["#fff"]],
    ["const ENCRE = '#15120d';", ["#15120d"]],
    ['background: "#fbe38e80"', ["#fbe38e80"]],
    ["`rgb(0 0 0 / 20%)`", ["rgb(0"]],
    ['"hsl(40 18% 90%)"', ["hsl(4"]],
    ['"color(srgb 1 0 0)"', ["color(srgb"]],
    ['color: "white"', ['"white"']],
    ["return `hsl(${Math.round(h)} ${s}% ${l}%)`;", []],
    ['document.querySelector("#plateau .grille")', []],
    ['style: { color: "var(--initiales-claires)" }', []],
    ["// white on a dark one", []],
    ['trouver("#bouton-reunion")', []],
  ];
  for (const [source, attendu] of cas) {
    await t.test(source, () => assert.deepEqual(couleursDe(source, COULEUR_SOURCE).map((c) => c.couleur), attendu));
  }
});

test("every colour of the stylesheet is a custom property's value", () => {
  const feuille = readFileSync(join(INTERFACE, "styles", "tessel.css"), "utf8");
  // A value of a property of its own, or the fallback of a missing one.
  const permises = /^\s*--[\w-]+:|var\(--[\w-]+,\s*[^)]*\)/;
  const hors = couleursDe(feuille, COULEUR_REGLE)
    .filter(({ texte }) => !permises.test(texte))
    .map(({ ligne, couleur, texte }) => `tessel.css:${ligne} ${couleur} — ${texte}`);
  assert.deepEqual(hors, []);
  assert.ok(couleursDe(feuille, COULEUR_REGLE).length > 40, "the scan reads the stylesheet's colours");
});

test("each colour the page switches has its dark value beside its light one", () => {
  const feuille = readFileSync(join(INTERFACE, "styles", "tessel.css"), "utf8");
  const racine = feuille.slice(feuille.indexOf(":root {"), feuille.indexOf("}", feuille.indexOf(":root {")));
  const proprietes = Object.fromEntries([...racine.matchAll(/^\s*(--[\w-]+):\s*(.+);$/gm)].map((m) => [m[1], m[2]]));
  // The page's surfaces and inks, which must change with the scheme; the
  // paper and its inks stay light on purpose.
  const PAGE = ["--fond", "--surface", "--surface-2", "--trait", "--trait-fort", "--encre", "--encre-douce", "--accent", "--accent-clair", "--danger", "--danger-clair", "--ok", "--indispo-1", "--indispo-2"];
  const fixes = PAGE.filter((p) => !/^light-dark\((.+), (.+)\)$/.test(proprietes[p] ?? "") || /^light-dark\((.+), \1\)$/.test(proprietes[p]));
  assert.deepEqual(fixes, []);
});
