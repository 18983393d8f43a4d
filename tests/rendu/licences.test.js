import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { rendreLicences } from "../../interface/rendu/licences.js";
import { installerDom } from "./panneau.fixture.js";

installerDom();
afterEach(() => choisirLangue("fr"));

const TEXTES = { tessel: "Conditions d'utilisation de Tessel'", composants: "SIL OPEN FONT LICENSE" };

/** @param {HTMLElement} e */
const panneau = (e) => /** @type {HTMLElement} */ (e.querySelector(".licences-texte"));

describe("rendreLicences", () => {
  test("two tabs, the current one selected; its text in a panel of its name that takes the focus", () => {
    const e = rendreLicences("tessel", TEXTES);
    const onglets = [...e.querySelectorAll('[role="tab"]')];
    assert.deepEqual(onglets.map((o) => [o.textContent, o.getAttribute("aria-selected"), o.getAttribute("data-valeur")]), [
      ["Tessel'", "true", "tessel"],
      ["Composants", "false", "composants"],
    ]);
    const texte = panneau(e);
    assert.deepEqual([texte.textContent, texte.getAttribute("role"), texte.getAttribute("tabindex"), texte.getAttribute("aria-label")], [TEXTES.tessel, "tabpanel", "0", "Tessel'"]);
    assert.equal(texte.hasAttribute("lang"), false, "the terms are in the interface's language");
  });

  test("the components' licences, written in English, carry their language whatever the interface's", () => {
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      const texte = panneau(rendreLicences("composants", TEXTES));
      assert.deepEqual([texte.textContent, texte.getAttribute("lang")], [TEXTES.composants, "en"], langue);
    }
    choisirLangue("fr");
    assert.equal(panneau(rendreLicences("composants", null)).hasAttribute("lang"), false, "not the loading text");
    assert.equal(panneau(rendreLicences("composants", { erreur: "absent" })).hasAttribute("lang"), false, "nor the empty text of a failure");
    assert.equal(panneau(rendreLicences("composants", TEXTES)).getAttribute("aria-label"), "Composants");
  });
});
