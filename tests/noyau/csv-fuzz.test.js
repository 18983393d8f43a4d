// Seeded random texts for the CSV reader and the analysis: neither ever
// throws, every non-blank row after the header gets exactly one row record,
// and what a row keeps obeys the planning's bounds. Random dependency files
// check the loop removal against a search started again after every removed
// link, as the rule is written. A failure names its seed (GRAINE_CSV=<seed>
// runs from that seed).
import { test } from "node:test";
import assert from "node:assert/strict";
import { lireCsv, ecrireCsv, analyserCsv, changementsImport, ALIAS } from "../../interface/noyau/csv.js";
import { LIMITES, PRIORITES } from "../../interface/noyau/modele.js";
import { estDateValide } from "../../interface/noyau/calendrier.js";
import { boucle } from "../../interface/noyau/dependances.js";
import { planningEssai } from "../commun/planning.js";
import { tirage } from "../../outils/tirage.js";

const DEPART = Number(process.env.GRAINE_CSV ?? 20260311);
const TOURS = process.env.GRAINE_CSV ? 1 : 300;

const { planning, projets } = planningEssai({ projets: { banc: { nom: "Banc moteur" }, vieux: { nom: "Vieux", archive: true } } });

const ENTETES = [...Object.values(ALIAS).flat(), "Titre", "TITLE", "Remarques", "", " ", "Personne", "Statut"];
const VALEURS = [
  "", " ", "1", "2", "3", "12", "x", "Banc moteur", "banc  MOTEUR", "Nouveau", "nouveau", "=SOMME(A1)", "-", "'",
  "05/06/2025", "31/04/2025", "2025-6-5", "5.6.2025", "2,5 h", "1.2", "-1", "1001", "abc", "haute", "URGENT", "maybe",
  "1, 2", "2;3", "a, b, a", "é", "e\u0301", "𝄞", "\ud800", "\u0000", "\u202e", "\ufeff", "\t", "x".repeat(41), "y".repeat(201),
];
const MORCEAUX = [";", ",", "\t", '"', '""', "\r", "\n", "\r\n", " ", "\ufeff"];

/** @param {() => number} alea */
function texteAuHasard(alea) {
  /** @template T @param {readonly T[]} l @returns {T} */
  const parmi = (l) => l[Math.floor(alea() * l.length)];
  const separateur = parmi([";", ",", "\t"]);
  const largeur = 1 + Math.floor(alea() * 10);
  /** @param {readonly string[]} source */
  const ligne = (source) =>
    Array.from({ length: largeur }, () => {
      const v = parmi(source);
      return alea() < 0.3 ? `"${v.replaceAll('"', '""')}"` : v;
    }).join(separateur);
  // Most headers name a title column, so that most texts are analysed row by row.
  const titre = alea() < 0.8 ? parmi(ALIAS.titre) + separateur : "";
  let texte = (alea() < 0.2 ? "\ufeff" : "") + titre + ligne(ENTETES) + parmi(["\n", "\r\n", "\r"]);
  for (let k = Math.floor(alea() * 30); k > 0; k--) texte += ligne(VALEURS) + parmi(["\n", "\r\n", "\r", "\n\n", ""]);
  // A few raw pieces anywhere: quotes left open, separators and line ends in the middle of cells.
  for (let k = Math.floor(alea() * 6); k > 0; k--) {
    const i = Math.floor(alea() * (texte.length + 1));
    texte = texte.slice(0, i) + parmi(MORCEAUX) + texte.slice(i + (alea() < 0.3 ? 1 : 0));
  }
  return texte;
}

test("reading and analysing random texts: never a throw, one record per non-blank row", () => {
  for (let graine = DEPART; graine < DEPART + TOURS; graine++) {
    const contexte = `graine ${graine} (GRAINE_CSV=${graine} pour rejouer)`;
    const texte = texteAuHasard(tirage(graine));
    /** @type {any} */
    let lecture;
    /** @type {any} */
    let a;
    assert.doesNotThrow(() => {
      lecture = lireCsv(texte);
      a = analyserCsv(planning, texte);
    }, contexte);
    assert.ok(lecture.lignes.every((/** @type {string[]} */ l) => l.length > 0 && l.every((c) => typeof c === "string")), contexte);
    if ("erreur" in a) {
      assert.match(a.erreur, /^colonne « Titre » introuvable/, contexte);
      continue;
    }
    const attendus = lecture.lignes.flatMap((/** @type {string[]} */ l, /** @type {number} */ i) => (i > 0 && l.some((c) => c.trim() !== "") ? [i + 1] : []));
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.numero), attendus, contexte);
    const proprietaires = new Map();
    for (const l of a.lignes) if (l.ref !== "" && !proprietaires.has(l.ref)) proprietaires.set(l.ref, l);
    for (const l of a.lignes) {
      assert.ok([...l.erreurs, ...l.avertissements].every((m) => typeof m === "string" && m !== ""), contexte);
      const { titre, description, duree_h, priorite, echeance, etiquettes, dependances } = l.champs;
      assert.ok(PRIORITES.includes(priorite), contexte);
      assert.ok(duree_h === null || (duree_h >= 0 && duree_h <= LIMITES.dureeMax && Number.isInteger(duree_h * 2)), contexte);
      assert.ok(echeance === null || estDateValide(echeance), contexte);
      assert.ok(!description.includes("\r"), contexte);
      assert.equal(new Set(etiquettes).size, etiquettes.length, contexte);
      assert.equal(new Set(dependances).size, dependances.length, contexte);
      assert.ok(dependances.every((/** @type {string} */ d) => d !== l.ref && proprietaires.has(d)), contexte);
      if (l.erreurs.length === 0) {
        assert.ok(titre !== "" && [...titre].length <= LIMITES.titre, contexte);
        assert.ok([...description].length <= LIMITES.description, contexte);
        assert.ok(etiquettes.length <= LIMITES.etiquettes && etiquettes.every((/** @type {string} */ e) => e !== "" && [...e].length <= LIMITES.etiquette), contexte);
        assert.ok(dependances.length <= LIMITES.dependances, contexte);
      }
    }
    const graphe = [...proprietaires].map(([ref, l]) => ({ id: ref, dependances: l.champs.dependances }));
    assert.equal(boucle(graphe), null, contexte);
    const choix = { defaut: projets.banc.id, inconnus: Object.fromEntries(a.projetsInconnus.map((/** @type {string} */ nom) => [nom, "creer"])) };
    const { nbTaches } = changementsImport(planning, a, choix);
    assert.equal(nbTaches, a.lignes.filter((/** @type {any} */ l) => l.erreurs.length === 0).length, contexte);
  }
});

test("what ecrireCsv writes, lireCsv reads back, a formula mark in front where one was put", () => {
  for (let graine = DEPART; graine < DEPART + TOURS; graine++) {
    const contexte = `graine ${graine} (GRAINE_CSV=${graine} pour rejouer)`;
    const alea = tirage(graine);
    /** @template T @param {readonly T[]} l @returns {T} */
    const parmi = (l) => l[Math.floor(alea() * l.length)];
    const morceaux = [...VALEURS, ...MORCEAUX];
    const largeur = 2 + Math.floor(alea() * 6);
    // The first row is a header: several cells, on one line, so that its ";" are found first.
    const lignes = Array.from({ length: 1 + Math.floor(alea() * 8) }, (_, i) =>
      Array.from({ length: i === 0 ? largeur : 1 + Math.floor(alea() * largeur) }, () =>
        Array.from({ length: Math.floor(alea() * 4) }, () => parmi(i === 0 ? VALEURS : morceaux)).join(""),
      ),
    );
    const marquees = lignes.map((l) => l.map((c) => (/^[=+\-@\t\r]/.test(c) ? "'" + c : c)));
    assert.deepEqual(lireCsv(ecrireCsv(lignes)), { separateur: ";", lignes: marquees }, contexte);
  }
});

/**
 * The dependencies each row keeps and its loop warnings, as the rule is
 * written: the first loop searched again from the start after each removal.
 * @param {any[]} lignes row records, before loops are removed (only `ref` and the references read)
 * @param {string[][]} lues references of each row as read
 */
function oracle(lignes, lues) {
  const proprietaires = new Map();
  lignes.forEach((l, i) => {
    if (l.ref !== "" && !proprietaires.has(l.ref)) proprietaires.set(l.ref, i);
  });
  const gardees = lues.map((refs, i) => [...new Set(refs)].filter((r) => r !== lignes[i].ref && proprietaires.has(r)));
  /** @type {string[][]} */
  const boucles = lignes.map(() => []);
  for (;;) {
    const trouvee = boucle([...proprietaires].map(([ref, i]) => ({ id: ref, dependances: gardees[i] })));
    if (trouvee === null) break;
    const i = proprietaires.get(trouvee[trouvee.length - 1]);
    gardees[i] = gardees[i].filter((r) => r !== trouvee[0]);
    boucles[i].push(`dépendance vers « ${trouvee[0]} » ignorée : elle ferait une boucle (${[...trouvee, trouvee[0]].join(" → ")})`);
  }
  return { gardees, boucles };
}

test("loops are removed as by a search started again after every removal", () => {
  for (let graine = DEPART; graine < DEPART + TOURS; graine++) {
    const contexte = `graine ${graine} (GRAINE_CSV=${graine} pour rejouer)`;
    const alea = tirage(graine);
    const taille = 2 + Math.floor(alea() * 14);
    const refs = Array.from({ length: taille + 2 }, (_, i) => String(i + 1));
    const lignes = Array.from({ length: taille }, () => ({
      ref: alea() < 0.1 ? "" : refs[Math.floor(alea() * taille)],
      deps: Array.from({ length: Math.floor(alea() * 5) }, () => refs[Math.floor(alea() * refs.length)]),
    }));
    const texte = "Réf;Titre;Échéance;Dépend de\n" + lignes.map((l, i) => `${l.ref};T${i};05/06/2025;${l.deps.join(", ")}`).join("\n");
    const a = /** @type {any} */ (analyserCsv(planning, texte));
    const { gardees, boucles } = oracle(a.lignes, lignes.map((l) => l.deps));
    assert.deepEqual(a.lignes.map((/** @type {any} */ l) => l.champs.dependances), gardees, contexte);
    assert.deepEqual(
      a.lignes.map((/** @type {any} */ l) => l.avertissements.filter((/** @type {string} */ m) => m.startsWith("dépendance vers"))),
      boucles,
      contexte,
    );
  }
});
