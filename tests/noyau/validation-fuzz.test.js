// Seeded mutations of valid files: the reader must either refuse with a
// message (and a path for a fault of the data) or accept a planning that
// validates again and writes back to a text it reads the same way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { lirePlanning, validerPlanning, ecrirePlanning } from "../../interface/noyau/validation.js";
import { genererPlanning } from "../../outils/generateur.js";
import { tirage } from "../../outils/tirage.js";

const VALEURS = [null, 0, -1, 0.5, 1e300, "", " x", "x", "2026-03-09", "#336699", "t-0123456789abcdef", true, [], {}, [[[[]]]], { type: "jour" }, "e\u0301", "\ud800"];
const MORCEAUX = ['"', "\\", "{", "}", "[", "]", ",", ":", "\u0000", "\ufeff", "\ud83d", "é", "1e5", "null", "\n", "__proto__"];

const base = ecrirePlanning(genererPlanning({ graine: 5, personnes: 3, projets: 2, taches: 12, reunions: 1, jour: "2026-03-11" }));

/** Every container of a JSON value with its parent. @param {any} racine */
function conteneurs(racine) {
  const trouves = [];
  const pile = [racine];
  while (pile.length > 0) {
    const v = pile.pop();
    trouves.push(v);
    for (const e of Object.values(v)) if (typeof e === "object" && e !== null) pile.push(e);
  }
  return trouves;
}

/** @param {() => number} alea */
function muter(alea) {
  /** @template T @param {T[]} l @returns {T} */
  const parmi = (l) => l[Math.floor(alea() * l.length)];
  const genre = Math.floor(alea() * 6);
  if (genre === 0) return base.slice(0, Math.floor(alea() * base.length));
  if (genre === 1) {
    let texte = base;
    for (let k = 1 + Math.floor(alea() * 4); k > 0; k--) {
      const i = Math.floor(alea() * texte.length);
      texte = texte.slice(0, i) + parmi(MORCEAUX) + texte.slice(i + (alea() < 0.5 ? 1 : 0));
    }
    return texte;
  }
  if (genre === 2) {
    // A field line given twice, the copy with another value.
    const lignes = base.split("\n");
    const candidates = lignes.map((l, i) => [l, i]).filter(([l]) => /^ +"[a-z_]+": [^[{]/.test(String(l)));
    const [ligne, i] = parmi(candidates);
    const copie = String(ligne).replace(/: .*?(,?)$/, (_, virgule) => `: ${JSON.stringify(parmi(VALEURS))}${virgule || ","}`);
    lignes.splice(Number(i) + (alea() < 0.5 ? 0 : 1), 0, copie.endsWith(",") ? copie : copie + ",");
    return lignes.join("\n");
  }
  const doc = JSON.parse(base);
  const cible = parmi(conteneurs(doc));
  const cles = Object.keys(cible);
  if (cles.length === 0) return JSON.stringify(doc);
  const cle = parmi(cles);
  if (genre === 3) {
    if (Array.isArray(cible)) cible.splice(Number(cle), 1);
    else delete cible[cle];
  } else if (genre === 4) {
    cible[cle] = structuredClone(parmi(VALEURS));
  } else if (Array.isArray(cible)) {
    cible.push(structuredClone(cible[Number(cle)]));
  } else {
    cible[parmi(["__proto__", "inconnu", "7", cle + "x"])] = cible[cle];
  }
  return alea() < 0.5 ? JSON.stringify(doc) : JSON.stringify(doc, null, 2);
}

test("lirePlanning never throws on mutated files and accepts only what validates again", () => {
  const depart = Number(process.env.GRAINE_FUZZ ?? 20260311);
  for (let graine = depart; graine < depart + 400; graine++) {
    const texte = muter(tirage(graine));
    const contexte = `graine ${graine} (GRAINE_FUZZ=${graine} pour rejouer)`;
    let r;
    assert.doesNotThrow(() => { r = lirePlanning(texte); }, contexte);
    r = /** @type {any} */ (r);
    if (!r.ok) {
      assert.equal(typeof r.erreur, "string", contexte);
      assert.ok(r.erreur.length > 0, contexte);
      if (r.chemin !== undefined) assert.ok(r.erreur.startsWith(r.chemin), contexte);
      else assert.match(r.erreur, /^fichier : /, contexte);
      continue;
    }
    assert.equal(validerPlanning(r.planning).ok, true, contexte);
    const ecrit = ecrirePlanning(r.planning);
    const relu = lirePlanning(ecrit);
    assert.equal(relu.ok, true, contexte);
    assert.equal(ecrirePlanning(relu.planning), ecrit, contexte);
  }
});
