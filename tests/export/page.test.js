import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { genererPage, modulesDuDemarrage, policesDuStyle } from "../../outils/page.js";

/** A folder of modules: `fichiers` maps a path to its text. @param {Record<string, string>} fichiers */
function interfaceEssai(fichiers) {
  const dossier = mkdtempSync(join(tmpdir(), "tessel-page-"));
  for (const [chemin, texte] of Object.entries(fichiers)) {
    mkdirSync(join(dossier, chemin, ".."), { recursive: true });
    writeFileSync(join(dossier, chemin), texte);
  }
  return dossier;
}

describe("modulesDuDemarrage", () => {
  test("follows import statements at any depth, not what import() loads later", () => {
    const dossier = interfaceEssai({
      "app.js": 'import { a } from "./noyau/a.js";\nexport const x = a;\nexport const plus = () => import("./tard.js");\nexport const l = (n) => import(`./licences/${n}.js`);',
      "noyau/a.js": 'import { b } from "../rendu/b.js";\nexport { c } from "./c.js";\nexport const a = b;',
      "rendu/b.js": 'import { a } from "../noyau/a.js";\nexport const b = 1;\nexport const f = () => a;',
      "noyau/c.js": "export const c = 2;",
      "tard.js": 'import "./noyau/c.js";\nexport const t = 3;',
      "licences/fr.js": "export default 4;",
    });
    assert.deepEqual(modulesDuDemarrage(dossier), ["noyau/a.js", "noyau/c.js", "rendu/b.js"]);
  });

  test("lists the interface's own start-up: its controller, not what it loads on demand", () => {
    const modules = modulesDuDemarrage();
    for (const attendu of ["stockage.js", "controleur/demarrage.js", "noyau/validation.js", "i18n/fr.js"]) assert.ok(modules.includes(attendu), attendu);
    assert.ok(!modules.includes("app.js"));
    assert.ok(!modules.some((m) => m.startsWith("licences/")));
  });
});

describe("genererPage", () => {
  const source = '<head>\n<link rel="stylesheet" href="s.css">\n<script type="module" src="app.js"></script>\n</head>\n<body hidden></body>\n';

  test("preloads the fonts and the modules before the module script, the rest kept as it is", () => {
    const page = genererPage(source, ["a.js", "noyau/b.js"], ["polices/p.woff2"]);
    assert.equal(
      page,
      '<head>\n<link rel="stylesheet" href="s.css">\n' +
        '<link rel="preload" href="polices/p.woff2" as="font" type="font/woff2" crossorigin>\n' +
        '<link rel="modulepreload" href="a.js">\n<link rel="modulepreload" href="noyau/b.js">\n' +
        '<script type="module" src="app.js"></script>\n</head>\n<body hidden></body>\n',
    );
  });

  test("refuses a page whose module script is missing or given twice", () => {
    for (const page of [source.replace('src="app.js"', 'src="autre.js"'), source + source]) {
      assert.throws(() => genererPage(page, [], []), /app\.js/);
    }
  });

  test("the fonts are those of the stylesheet's faces", () => {
    const style = readFileSync(new URL("../../interface/styles/tessel.css", import.meta.url), "utf8");
    assert.deepEqual(policesDuStyle(style), ["polices/atkinson-400.woff2", "polices/atkinson-700.woff2"]);
  });
});
