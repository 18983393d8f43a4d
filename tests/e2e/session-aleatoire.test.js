// A short seeded random session in the real application (see marche.js):
// 40 steps of drags, clicks, edits with hostile texts, keys, an import, and
// one close and restart, each followed by the invariants' checks. The seed is
// drawn at each run and printed; GRAINE=n replays a run.
import { test } from "node:test";
import { marcher } from "./marche.js";

test("une session aléatoire de 40 pas garde la page saine et le fichier fidèle", { timeout: 15 * 60 * 1000 }, async (t) => {
  const graine = process.env.GRAINE === undefined ? Math.floor(Math.random() * 2 ** 31) : Number(process.env.GRAINE);
  const bilan = await marcher({
    graine,
    pas: 40,
    tousLesCombien: 20,
    redemarrages: [25],
    redemarrerAuHasard: false,
    journal: (ligne) => {
      if (ligne.startsWith("graine")) t.diagnostic(ligne);
    },
  });
  t.diagnostic(`actions : ${JSON.stringify(bilan.actions)}`);
});
