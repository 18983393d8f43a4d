import { test } from "node:test";
import assert from "node:assert/strict";
import { paginer, paginerColonnes } from "../../interface/rendu/pagination.js";

const PLACE = { premiere: 100, suivantes: 100 };

test("paginer : chaque morceau sur la page où il tient, jamais coupé", () => {
  /** @type {[string, number[], { premiere: number, suivantes: number }, [number, number][]][]} */
  const cas = [
    ["rien à imprimer : une page vide", [], PLACE, [[0, 0]]],
    ["tout tient sur une page", [30, 30, 30], PLACE, [[0, 3]]],
    ["une page remplie exactement", [50, 50, 10], PLACE, [[0, 2], [2, 3]]],
    ["le morceau qui déborde passe à la page suivante", [60, 60, 60], PLACE, [[0, 1], [1, 2], [2, 3]]],
    ["plus haut qu'une page : seul sur la sienne", [20, 150, 20], PLACE, [[0, 1], [1, 2], [2, 3]]],
    ["plus haut qu'une page dès le début", [150, 20], PLACE, [[0, 1], [1, 2]]],
    ["la première page, plus courte, en tient moins", [40, 40, 40], { premiere: 50, suivantes: 100 }, [[0, 1], [1, 3]]],
    ["ce qui tiendrait sur une autre page y attend", [80, 10], { premiere: 50, suivantes: 100 }, [[0, 0], [0, 2]]],
    ["ce qui ne tient sur aucune page commence la première", [150, 10], { premiere: 50, suivantes: 100 }, [[0, 1], [1, 2]]],
  ];
  for (const [nom, hauteurs, place, attendu] of cas) assert.deepEqual(paginer(hauteurs, place), attendu, nom);
});

test("paginerColonnes : des colonnes côte à côte coupées aux mêmes sauts de page", () => {
  assert.deepEqual(
    paginerColonnes([[60, 60, 60], [10], [], [90, 90]], PLACE),
    [
      [[0, 1], [0, 1], [0, 0], [0, 1]],
      [[1, 2], [1, 1], [0, 0], [1, 2]],
      [[2, 3], [1, 1], [0, 0], [2, 2]],
    ],
  );
  assert.deepEqual(paginerColonnes([[], []], PLACE), [[[0, 0], [0, 0]]]);
});

test("paginer : chaque morceau sur exactement une page, dans l'ordre, sans page dépassée par plusieurs morceaux", () => {
  let graine = 7;
  const hasard = () => ((graine = (graine * 1103515245 + 12345) % 2147483648) / 2147483648);
  for (let essai = 0; essai < 200; essai++) {
    const hauteurs = Array.from({ length: Math.floor(hasard() * 30) }, () => Math.ceil(hasard() * 140));
    const place = { premiere: 20 + Math.floor(hasard() * 100), suivantes: 100 };
    const pages = paginer(hauteurs, place);
    assert.deepEqual(pages.flatMap(([debut, fin]) => hauteurs.slice(debut, fin).map((_, i) => debut + i)), hauteurs.map((_, i) => i), `essai ${essai} de la graine 7`);
    pages.forEach(([debut, fin], n) => {
      const total = hauteurs.slice(debut, fin).reduce((a, b) => a + b, 0);
      assert.ok(total <= (n === 0 ? place.premiere : place.suivantes) || fin - debut === 1, `page ${n} trop pleine (essai ${essai})`);
    });
  }
});
