import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { JSDOM } from "jsdom";
import { paquet, exporter, decouper, contenu } from "./commun.js";
import { planningEssai, identifiant } from "../commun/planning.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { nouvelleReunion } from "../../interface/noyau/reunions.js";
import { validerPlanning } from "../../interface/noyau/validation.js";

const { pageExport, planningPourExport, planningPourPersonne, nomExport, POLITIQUE } = exporter;

/** @param {string} texte */
const sha256 = (texte) => "sha256-" + createHash("sha256").update(texte, "utf8").digest("base64");

const HOSTILE = "</script><script>alert(1)</script>";

function essai() {
  const e = planningEssai({
    nom: "R&D <atelier>",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Roy" } },
    projets: { banc: {}, four: {}, vieux: { archive: true } },
    taches: {
      a: { qui: "alice", jour: "2026-03-10", duree_h: 4, titre: HOSTILE },
      b: { qui: "alice", semaine: "2026-03-09", projet: "four", deps: ["a", "c"], description: "<!-- \u2028 \u2029 <b>gras</b>" },
      c: { qui: "bruno", jour: "2026-03-11", projet: "banc" },
    },
  });
  e.personnes.alice.absences.push({ debut: "2026-03-16", fin: "2026-03-17", demi_journee: null, motif: "maladie" });
  return e;
}

/** @param {any} planning @param {string} date @param {string} heure */
function reunion(planning, date, heure) {
  const r = nouvelleReunion(planning, { nom: `Point ${date} ${heure}`, date, heure });
  planning.reunions.push(r);
  return r;
}

describe("pageExport", () => {
  const { planning } = essai();
  const genereLe = new Date("2024-05-13T08:30:00.000Z");
  const options = { genereLe, debut: "2026-03-09", vue: "kanban", echelle: "semaine", couleurPar: { equipe: "personne" }, mode: "calcule", pour: null };
  choisirLangue("fr");
  const page = pageExport(planning, options);
  const { style, script, lignes: l } = decouper(page);

  test("seventeen lines in their order, the fixed ones exactly", () => {
    assert.equal(l.length, 17);
    assert.deepEqual([l[0], l[1], l[2], l[3], l[5], l[6], l[7], l[9], l[10], l[11], l[14], l[15], l[16]], [
      "<!DOCTYPE html>",
      '<html lang="fr">',
      "<head>",
      '<meta charset="utf-8">',
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      `<meta name="generator" content="Tessel'">`,
      '<meta name="referrer" content="no-referrer">',
      "<style>STYLE</style>",
      "</head>",
      "<body>",
      "<script>SCRIPT</script>",
      "</body>",
      "</html>",
    ]);
    assert.equal(l[8], "<title>R&amp;D &lt;atelier&gt; — Tessel'</title>");
    assert.equal(l[12], "<noscript><p>Cet export Tessel&#39; a besoin de JavaScript pour s&#39;afficher (aucune connexion réseau n&#39;est faite).</p></noscript>");
  });

  test("the policy pins the script and the stylesheet embedded, by fingerprints computed here", () => {
    assert.equal(style, paquet.STYLE);
    assert.equal(script, paquet.SCRIPT);
    const attendue = [
      "default-src 'none'",
      `script-src '${sha256(script)}'`,
      `style-src '${sha256(style)}'`,
      "font-src data:",
      "img-src data:",
      "base-uri 'none'",
      "form-action 'none'",
    ].join("; ");
    assert.equal(l[4], `<meta http-equiv="Content-Security-Policy" content="${attendue}">`);
    assert.equal(POLITIQUE, attendue);
  });

  test("the data come back as the exported planning and the export record, in order", () => {
    const donnees = JSON.parse(contenu(l[13], '<script type="application/json" id="donnees">', "</script>"));
    assert.deepEqual(Object.keys(donnees), ["planning", "export"]);
    assert.deepEqual(donnees.planning, planningPourExport(planning));
    assert.deepEqual(donnees.export, {
      genereLe: "2024-05-13T08:30:00.000Z",
      debut: "2026-03-09",
      vue: "kanban",
      echelle: "semaine",
      couleurPar: { equipe: "personne" },
      mode: "calcule",
      pour: null,
      langue: "fr",
    });
    assert.deepEqual(Object.keys(donnees.export), ["genereLe", "debut", "vue", "echelle", "couleurPar", "mode", "pour", "langue"]);
    assert.ok(validerPlanning(donnees.planning).ok);
  });

  test("defaults of the options", () => {
    const avant = Date.now();
    const donnees = JSON.parse(contenu(decouper(pageExport(planning)).lignes[13], '<script type="application/json" id="donnees">', "</script>"));
    const { genereLe: moment, ...reste } = donnees.export;
    assert.ok(Date.parse(moment) >= avant - 1 && Date.parse(moment) <= Date.now());
    assert.deepEqual(reste, { debut: null, vue: "equipe", echelle: "jour", couleurPar: null, mode: "postit", pour: null, langue: "fr" });
  });

  test("hostile texts stay data: no markup can come out of the data element", () => {
    const donnees = contenu(l[13], '<script type="application/json" id="donnees">', "</script>");
    assert.ok(!donnees.includes("<"));
    assert.ok(donnees.includes(String.raw`"\u003c/script>\u003cscript>alert(1)\u003c/script>"`));
    assert.ok(donnees.includes(String.raw`\u003c!-- \u2028 \u2029 \u003cb>`));
    // An HTML parser sees exactly the page's own elements.
    const document = new JSDOM(page).window.document;
    assert.equal(document.scripts.length, 2);
    assert.equal(document.querySelectorAll("style").length, 1);
    assert.equal(document.title, "R&D <atelier> — Tessel'");
    assert.equal(document.querySelectorAll("b").length, 0);
    assert.equal(JSON.parse(document.getElementById("donnees")?.textContent ?? "").planning.taches[0].titre, HOSTILE);
  });

  test("in English: the language code and the noscript text", () => {
    choisirLangue("en");
    try {
      const anglais = decouper(pageExport(planning, { genereLe })).lignes;
      assert.equal(anglais[1], '<html lang="en-GB">');
      assert.equal(anglais[12], "<noscript><p>This Tessel&#39; export needs JavaScript to be displayed (no network connection is made).</p></noscript>");
      assert.match(anglais[13], /"langue":"en"\}\}<\/script>$/);
    } finally {
      choisirLangue("fr");
    }
  });
});

describe("planningPourExport", () => {
  test("absence reasons removed, their dates kept; the original unchanged", () => {
    const { planning } = essai();
    const copie = planningPourExport(planning);
    assert.deepEqual(copie.personnes[0].absences, [{ debut: "2026-03-16", fin: "2026-03-17", demi_journee: null, motif: null }]);
    assert.equal(planning.personnes[0].absences[0].motif, "maladie");
  });

  test("only the latest meeting is kept, by date then time, whatever the list order", () => {
    const { planning } = essai();
    reunion(planning, "2026-03-02", "09:00");
    const derniere = reunion(planning, "2026-03-09", "14:00");
    reunion(planning, "2026-03-09", "09:30");
    assert.deepEqual(planningPourExport(planning).reunions, [derniere]);
    assert.equal(planning.reunions.length, 3);
    assert.deepEqual(planningPourExport(essai().planning).reunions, []);
  });
});

describe("planningPourPersonne", () => {
  test("an unknown person fails", () => {
    assert.throws(() => planningPourPersonne(essai().planning, "p-personne000000000"), { message: "personne inconnue" });
  });

  test("her tasks, their dependencies among them, the projects they use; still valid", () => {
    const { planning, personnes, taches, projets } = essai();
    const copie = planningPourPersonne(planning, personnes.alice.id);
    assert.deepEqual(copie.personnes.map((/** @type {any} */ p) => p.id), [personnes.alice.id]);
    assert.deepEqual(copie.taches.map((/** @type {any} */ t) => t.id), [taches.a.id, taches.b.id]);
    assert.deepEqual(copie.taches[1].dependances, [taches.a.id]);
    assert.deepEqual(copie.projets.map((/** @type {any} */ j) => j.id), [projets.banc.id, projets.four.id]);
    assert.equal(copie.nom, planning.nom);
    assert.deepEqual(copie.reglages, planning.reglages);
    assert.ok(validerPlanning(copie).ok, JSON.stringify(validerPlanning(copie)));
    assert.equal(planning.taches.length, 3);
  });

  test("meeting summaries: a task deleted since stays hers, one given to a colleague since leaves", () => {
    const { planning, personnes, taches, projets } = essai();
    const supprimee = { ...planning.taches[0], id: identifiant("t", "supprimee"), titre: "Supprimée", projet: projets.vieux.id, dependances: [] };
    planning.taches.push(supprimee);
    const r = reunion(planning, "2026-03-09", "09:00");
    planning.taches = planning.taches.filter((/** @type {any} */ t) => t.id !== supprimee.id);
    planning.taches.find((/** @type {any} */ t) => t.id === taches.b.id).personne = personnes.bruno.id;
    const copie = planningPourPersonne(planning, personnes.alice.id);
    assert.deepEqual(copie.reunions[0].taches.map((/** @type {any} */ s) => s.id), [taches.a.id, supprimee.id]);
    assert.equal(r.taches.length, 4);
    // The archived project stays, used by the deleted task's summary only.
    assert.deepEqual(copie.projets.map((/** @type {any} */ j) => j.id), [projets.banc.id, projets.vieux.id]);
    assert.ok(validerPlanning(copie).ok, JSON.stringify(validerPlanning(copie)));
  });
});

describe("nomExport", () => {
  const cas = [
    ["  Atelier // Nord  ", "2024-05-13", "Zoé", "fr", "Atelier Nord - Zoé 2024-05-13"],
    ["Équipe atelier", "2024-05-13", undefined, "fr", "Équipe atelier 2024-05-13"],
    ["«»/\\", "2024-05-13", undefined, "fr", "planning 2024-05-13"],
    ["«»/\\", "2024-05-13", "***", "en", "schedule - person 2024-05-13"],
    ["O'Brien_x-y   z\t1", "2024-05-13", "?Anne?", "fr", "O'Brien_x-y z 1 - Anne 2024-05-13"],
    ["a".repeat(70), "2024-05-13", "é".repeat(45), "fr", `${"a".repeat(60)} - ${"é".repeat(40)} 2024-05-13`],
    ["日本 チーム", "2024-05-13", undefined, "fr", "日本 チーム 2024-05-13"],
  ];
  for (const [nom, jour, personne, langue, attendu] of cas) {
    test(`${JSON.stringify(nom)} ${personne === undefined ? "" : JSON.stringify(personne)} (${langue})`, () => {
      choisirLangue(/** @type {string} */ (langue));
      try {
        assert.equal(nomExport({ nom: /** @type {string} */ (nom) }, /** @type {string} */ (jour), personne), attendu);
      } finally {
        choisirLangue("fr");
      }
    });
  }
});
