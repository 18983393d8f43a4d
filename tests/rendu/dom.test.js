import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { JSDOM } from "jsdom";
import { el, classes } from "../../interface/rendu/dom.js";

/** @type {JSDOM} */
let dom;
/** @type {string[]} names given to setAttribute while the test runs */
let attributsPoses = [];

before(() => {
  dom = new JSDOM("<!doctype html><html><body></body></html>");
  globalThis.document = dom.window.document;
  // Record every attribute set by name: a style must never be one of them.
  const Element = dom.window.Element.prototype;
  const poser = Element.setAttribute;
  Element.setAttribute = function (nom, valeur) {
    attributsPoses.push(nom.toLowerCase());
    return poser.call(this, nom, valeur);
  };
});

after(() => {
  // @ts-ignore the global exists only for these tests
  delete globalThis.document;
  dom.window.close();
});

const HOSTILES = [
  "<img src=x onerror=alert(1)>",
  "</script><script>alert(1)</script>",
  "<b style=\"color:red\">gras</b> & &amp; \"'",
];

describe("texts are text nodes", () => {
  for (const hostile of HOSTILES) {
    test(`shown literally: ${hostile}`, () => {
      const racine = el(
        "div",
        { title: hostile, "data-valeur": hostile, "aria-label": hostile },
        el("span", { texte: hostile }),
        hostile,
        [[hostile]],
      );
      assert.equal(racine.querySelectorAll("img, script, b").length, 0);
      assert.equal(racine.querySelectorAll("*").length, 1, "only the span is an element");
      assert.equal(racine.textContent, hostile.repeat(3));
      assert.equal(racine.getAttribute("title"), hostile);
      assert.equal(racine.getAttribute("data-valeur"), hostile);
      assert.equal(racine.childNodes[1].nodeType, dom.window.Node.TEXT_NODE);
    });
  }
});

describe("styles go through the style object", () => {
  test("properties, kebab-case properties and custom properties are set, none as an attribute", () => {
    attributsPoses = [];
    const e = el("div", { style: { width: "40%", "background-color": "#1d6b73", "--papier": "#fbe38e", color: null, left: false } });
    assert.equal(e.style.width, "40%");
    assert.equal(e.style.backgroundColor, "rgb(29, 107, 115)");
    assert.equal(e.style.getPropertyValue("--papier"), "#fbe38e");
    assert.equal(e.style.color, "");
    assert.equal(e.style.left, "");
    assert.ok(!attributsPoses.includes("style"), "setAttribute('style') was called");
  });

  test("a style given as a text is refused", () => {
    attributsPoses = [];
    assert.throws(() => el("div", { style: "color: red" }), /style attendu sous forme d'objet/);
    assert.ok(!attributsPoses.includes("style"));
  });

  test("a hostile value stays a property value", () => {
    const e = el("div", { style: { width: "1px; background: url(javascript:alert(1))" } });
    assert.equal(e.style.background, "");
  });
});

describe("attributes that could run code", () => {
  test("an on* name with a function adds a listener, never an attribute", () => {
    let clics = 0;
    const e = el("button", { onclick: () => clics++ });
    e.dispatchEvent(new dom.window.Event("click"));
    assert.equal(clics, 1);
    assert.equal(e.hasAttribute("onclick"), false);
  });

  for (const nom of ["onclick", "onError", "ONLOAD", "onmouseover"]) {
    test(`${nom} given a text is refused`, () => {
      assert.throws(() => el("img", { [nom]: "alert(1)" }), /une fonction est attendue/);
    });
  }

  const adresses = [
    ["javascript:alert(1)", false],
    ["  JavaScript:alert(1)", false],
    ["java\tscript:alert(1)", false],
    ["java\nscript:alert(1)", false],
    ["\u0001javascript:alert(1)", false],
    ["vbscript:msgbox(1)", false],
    ["https://example.org/page", true],
    ["#ancre", true],
    ["polices/atkinson-400.woff2", true],
    ["data:font/woff2;base64,AAAA", true],
  ];
  for (const attribut of ["href", "src", "action", "formaction"]) {
    for (const [adresse, acceptee] of adresses) {
      test(`${attribut}=${JSON.stringify(adresse)} is ${acceptee ? "kept" : "refused"}`, () => {
        if (acceptee) assert.equal(el("a", { [attribut]: adresse }).getAttribute(attribut), adresse);
        else assert.throws(() => el("a", { [attribut]: adresse }), /adresse refusée/);
      });
    }
  }

  test("an inline document is refused", () => {
    assert.throws(() => el("iframe", { srcdoc: "<script>alert(1)</script>" }), /srcdoc/);
  });
});

describe("el", () => {
  test("skipped, empty and plain attributes", () => {
    const e = el("input", { class: "champ actif", disabled: true, hidden: false, title: null, placeholder: undefined, value: 0, "data-action": "vue" });
    assert.equal(e.className, "champ actif");
    assert.equal(e.getAttribute("disabled"), "");
    assert.deepEqual(
      [...e.attributes].map((a) => a.name).sort(),
      ["class", "data-action", "disabled", "value"],
    );
    assert.equal(e.getAttribute("value"), "0");
  });

  test("children: nested lists flattened, numbers as text, null, false and true skipped", () => {
    const e = el("ul", null, null, false, true, undefined, [el("li", { texte: "a" }), [[el("li", { texte: "b" }), false], 3]], "fin");
    assert.deepEqual(
      [...e.childNodes].map((n) => (n.nodeType === dom.window.Node.TEXT_NODE ? `#${n.textContent}` : n.textContent)),
      ["a", "b", "#3", "#fin"],
    );
  });

  test("a text attribute then children: the children follow the text", () => {
    const e = el("p", { texte: "Bonjour " }, el("b", { texte: "Alice" }));
    assert.equal(e.textContent, "Bonjour Alice");
  });
});

test("classes drops failed conditions and empty names", () => {
  const cas = [
    [["case", false && "indispo"], "case"],
    [["case", "indispo", "", null, undefined, "aujourdhui"], "case indispo aujourdhui"],
    [[], ""],
    [[false, null], ""],
  ];
  for (const [noms, attendu] of cas) assert.equal(classes(.../** @type {any[]} */ (noms)), attendu);
});
