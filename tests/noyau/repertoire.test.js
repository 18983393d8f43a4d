import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { Repertoire, empreinte } from "../../interface/noyau/repertoire.js";

/** @param {string} id */
const enregistrement = (id) => ({ id });
/** @param {Repertoire} r @param {string} id */
const position = (r, id) => r.position(id, empreinte(id));

describe("empreinte", () => {
  test("is a non-negative 31-bit integer, the same for equal texts", () => {
    for (const texte of ["", "t-0123456789abcdef", "é", "😀", "\ud800", "x".repeat(5000)]) {
      const h = empreinte(texte);
      assert.ok(Number.isInteger(h) && h >= 0 && h <= 0x7fffffff, texte);
      assert.equal(empreinte(texte.split("").join("")), h);
    }
    assert.notEqual(empreinte("t-0123456789abcdef"), empreinte("t-0123456789abcdeg"));
  });
});

describe("Repertoire", () => {
  test("finds every record of a full table, and misses what it does not hold", () => {
    // Eight records in the smallest table (16 slots): probes run past
    // occupied slots and wrap around its end.
    const liste = Array.from({ length: 8 }, (_, i) => enregistrement(`t-${String(i).repeat(16)}`));
    const r = Repertoire.de(liste);
    liste.forEach((e, i) => assert.equal(position(r, e.id), i));
    for (const absent of ["t-aaaaaaaaaaaaaaaa", "", "t-0000000000000000 "]) assert.equal(position(r, absent), -1, absent);
    assert.equal(r.double, -1);
  });

  test("keeps the first of two records with the same identifier, and says where the first double stood", () => {
    const liste = [enregistrement("a"), enregistrement("b"), enregistrement("a")];
    const r = Repertoire.de(liste);
    assert.equal(position(r, "a"), 0);
    assert.equal(r.double, 2);
    const vide = new Repertoire(liste);
    assert.equal(vide.ajouter("a", empreinte("a"), 0), -1);
    assert.equal(vide.ajouter("a", empreinte("a"), 2), 0);
    assert.equal(vide.ajouter("a", empreinte("a"), 5), 0);
    assert.equal(vide.double, 2);
  });

  test("leaves out records without a text identifier", () => {
    const liste = /** @type {unknown[]} */ ([null, "a", 7, { id: 7 }, {}, Object.create({ id: "a" }), enregistrement("a")]);
    const r = Repertoire.de(liste);
    assert.equal(position(r, "a"), 6);
    assert.equal(r.double, -1);
  });

  test("never gives the position of a record that no longer carries the identifier", () => {
    const liste = [enregistrement("a"), enregistrement("b"), enregistrement("c")];
    const r = Repertoire.de(liste);
    liste[1] = enregistrement("d");
    liste.splice(0, 1);
    assert.equal(position(r, "b"), -1);
    assert.equal(position(r, "a"), -1);
    assert.equal(position(r, "d"), -1, "a record the table never saw");
    // "c" moved from 2 to 1: the table does not know where it went.
    assert.equal(position(r, "c"), -1);
  });
});
