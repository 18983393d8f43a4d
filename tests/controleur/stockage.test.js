// The bridge module: what it hands the native host. A text holding a lone
// surrogate (typed or pasted into a task) has no UTF-8 form, and the host
// refused the whole message ("message du pont illisible"): the CSV export, an
// HTML export or "Enregistrer sous…" of such a planning failed.
import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { ErreurNative, appeler, enregistrerSous, exporterCsv, exporterHtmlDossier, ouvrir } from "../../interface/stockage.js";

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

describe("les échecs de l'hôte", () => {
  afterEach(() => {
    delete global.tessel;
  });

  /** A host whose every call is rejected as WebKit rejects it: an Error whose message is the host's text. */
  const hoteQuiRefuse = (/** @type {string} */ texte) => {
    global.tessel = { appeler: () => Promise.reject(new Error(texte)) };
  };

  test("deviennent une erreur qui porte leur code et leurs détails", async () => {
    const details = { chemin: "/p/Équipe.tessel", erreur: "No such file or directory" };
    hoteQuiRefuse(JSON.stringify({ code: "lecture_impossible", details }));
    const erreur = await ouvrir().catch((e) => e);
    assert.ok(erreur instanceof ErreurNative);
    assert.deepEqual([erreur.code, erreur.details], ["lecture_impossible", details]);
  });

  test("ce qui n'est pas un échec de l'hôte reste tel quel", async () => {
    for (const texte of ["DataCloneError: The object can not be cloned.", "[]", '{"code":1,"details":{}}', '{"code":"x"}', "null"]) {
      hoteQuiRefuse(texte);
      const erreur = await appeler("x").catch((e) => e);
      assert.ok(!(erreur instanceof ErreurNative), texte);
      assert.equal(erreur.message, texte);
    }
  });

  test("sans pont, l'échec « pont_absent »", async () => {
    const erreur = await appeler("version").catch((e) => e);
    assert.ok(erreur instanceof ErreurNative);
    assert.equal(erreur.code, "pont_absent");
  });
});
