import { test } from "node:test";
import assert from "node:assert/strict";
import { decoderJson, clesDe, copieJson, objetOrdonne } from "../../interface/noyau/json.js";

test("decoderJson keeps the file order of integer-like keys and a repeated key's first place", () => {
  const v = /** @type {any} */ (decoderJson('{"b": 1, "10": {"z": 0, "2": [1, {"9": null, "a": "\\u00e9"}]}, "__proto__": true, "b": 3, "1": -0.5e1}'));
  assert.deepEqual(clesDe(v), ["b", "10", "__proto__", "1"]);
  assert.deepEqual(clesDe(v["10"]), ["z", "2"]);
  assert.deepEqual(clesDe(v["10"]["2"][1]), ["9", "a"]);
  assert.equal(v.b, 3);
  assert.equal(v["1"], -5);
  assert.equal(Object.getPrototypeOf(v), Object.prototype);
  assert.equal(Object.prototype.hasOwnProperty.call(v, "__proto__"), true);
  assert.deepEqual(v, JSON.parse('{"b": 1, "10": {"z": 0, "2": [1, {"9": null, "a": "é"}]}, "__proto__": true, "b": 3, "1": -5}'));
});

test("decoderJson decodes like JSON.parse, faults included, on texts with numbered keys", () => {
  const textes = [
    '{"0": "a\\"b\\\\c\\n\\ud83d\\ude00", "x": [1.5, -0, 1e-7, 2E+3, true, false, null]}',
    '{"0": [], "1": {}, "2": ""}',
    '  {"0":1}\r\n',
    '{"0": 1,}',
    '{"0": 01}',
    '{"0": "\u0001"}',
    '{"0": 1} x',
    '\ufeff{"0": 1}',
    '{"0": tru}',
    '{"0" 1}',
    '{"0": "abc}',
    '[{"0": 1}',
  ];
  for (const texte of textes) {
    let attendu;
    try {
      attendu = { valeur: JSON.parse(texte) };
    } catch (e) {
      attendu = { faute: e instanceof SyntaxError };
    }
    let obtenu;
    try {
      obtenu = { valeur: decoderJson(texte) };
    } catch (e) {
      obtenu = { faute: e instanceof SyntaxError };
    }
    assert.deepEqual(obtenu, attendu, texte);
  }
});

test("decoderJson takes any nesting depth", () => {
  const n = 200000;
  let v = /** @type {any} */ (decoderJson('{"0":'.repeat(n) + "1" + "}".repeat(n)));
  for (let i = 0; i < n; i++) v = v["0"];
  assert.equal(v, 1);
});

test("copieJson copies any depth, keeps file order and own \"__proto__\" fields", () => {
  const source = /** @type {any} */ (decoderJson('{"z": {"__proto__": {"x": 1}}, "3": [ {"2": 1, "1": 2} ]}'));
  const copie = copieJson(source);
  assert.deepEqual(copie, source);
  assert.notEqual(copie.z, source.z);
  assert.deepEqual(clesDe(copie), ["z", "3"]);
  assert.deepEqual(clesDe(copie["3"][0]), ["2", "1"]);
  assert.equal(Object.prototype.hasOwnProperty.call(copie.z, "__proto__"), true);
  assert.equal(copie.z.x, undefined);
  let profond = /** @type {any[]} */ ([]);
  for (let i = 0; i < 200000; i++) profond = [profond];
  assert.doesNotThrow(() => copieJson(profond));
});

test("objetOrdonne records the order it is given", () => {
  const o = objetOrdonne([["b", 1], ["5", 2], ["__proto__", 3]]);
  assert.deepEqual(clesDe(o), ["b", "5", "__proto__"]);
  assert.equal(Object.getPrototypeOf(o), Object.prototype);
});
