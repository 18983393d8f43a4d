// The bridge module: what it hands the native host. A text holding a lone
// surrogate (typed or pasted into a task) has no UTF-8 form, and the host
// refused the whole message ("message du pont illisible"): the CSV export, an
// HTML export or "Enregistrer sous…" of such a planning failed.
import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { appeler, enregistrerSous, exporterCsv, exporterHtmlDossier } from "../../interface/stockage.js";

const global = /** @type {any} */ (globalThis);

/** A host that answers each call with the arguments it was given. */
const hoteEcho = () => {
  global.tessel = { appeler: (/** @type {string} */ commande, /** @type {any} */ args) => Promise.resolve({ commande, args }) };
};

describe("appeler", () => {
  afterEach(() => {
    delete global.tessel;
  });

  test("chaque texte passe bien formé : un surrogat seul devient U+FFFD, une paire reste", async () => {
    hoteEcho();
    const cas = [
      ["a\uD800b", "a\uFFFDb"],
      ["fin\uDBFF", "fin\uFFFD"],
      ["\uDC00début", "\uFFFDdébut"],
      ["\uDC00\uD800", "\uFFFD\uFFFD"],
      ["🙂 é\u0301 \uFFFD", "🙂 é\u0301 \uFFFD"],
      ["", ""],
    ];
    for (const [envoye, recu] of cas) {
      assert.deepEqual(await exporterCsv(envoye, `nom ${envoye}`), { commande: "exporter_csv", args: { contenu: recu, nomPropose: `nom ${recu}` } }, JSON.stringify(envoye));
    }
  });

  test("dans les listes et les objets imbriqués aussi, les autres valeurs telles quelles", async () => {
    hoteEcho();
    assert.deepEqual(await exporterHtmlDossier([{ nom: "A\uD83D", contenu: "<p>\uDE00</p>" }]), {
      commande: "exporter_html_dossier",
      args: { pages: [{ nom: "A\uFFFD", contenu: "<p>\uFFFD</p>" }] },
    });
    assert.deepEqual((await appeler("x", { n: 2, b: true, vide: null, liste: [1, "\uD800"] })).args, { n: 2, b: true, vide: null, liste: [1, "\uFFFD"] });
    assert.deepEqual(/** @type {any} */ (await enregistrerSous('{"nom": "\\ud800"}', "Plan\uD800ning")).args, { contenu: '{"nom": "\\ud800"}', nomPropose: "Plan\uFFFDning" });
  });
});
