import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { accorderEnfants } from "../../interface/controleur/accord.js";
import { el } from "../../interface/rendu/dom.js";
import { installerDom } from "../commun/dom.js";

installerDom();

/**
 * A parent on screen holding a first drawing.
 * @param {HTMLElement[]} dessin
 */
function ecran(dessin) {
  const parent = el("div");
  document.body.replaceChildren(parent);
  parent.append(...dessin);
  return parent;
}

/** @param {string} texte @param {Record<string, any>} [attributs] */
const postit = (texte, attributs = {}) => el("div", { class: "postit", ...attributs }, el("span", { class: "titre" }, texte));

describe("a new drawing put in place of the one on screen", () => {
  test("ends as the new drawing, whatever changed", () => {
    /** @type {Array<[string, () => HTMLElement[], () => HTMLElement[]]>} */
    const cas = [
      ["nothing", () => [postit("A"), postit("B")], () => [postit("A"), postit("B")]],
      ["a text", () => [postit("A"), postit("B")], () => [postit("A"), postit("C")]],
      ["an attribute added, changed, removed", () => [postit("A", { "data-id": "1", title: "x" })], () => [postit("A", { "data-id": "2", "aria-label": "y" })]],
      ["a style", () => [postit("A", { style: { "--papier": "#fff", left: "1px" } })], () => [postit("A", { style: { "--papier": "#000" } })]],
      ["a child appended", () => [postit("A")], () => [postit("A"), postit("B"), postit("C")]],
      ["children removed", () => [postit("A"), postit("B"), postit("C")], () => [postit("B")]],
      ["a tag", () => [el("div", null, "A")], () => [el("button", { type: "button" }, "A")]],
      ["texts and elements mixed", () => [el("p", null, "un ", el("b", null, "deux"))], () => [el("p", null, el("i", null, "un"), " trois")]],
      ["everything", () => [postit("A"), el("ul", null, el("li", null, "1"))], () => []],
    ];
    for (const [quoi, avant, apres] of cas) {
      const parent = ecran(avant());
      const attendu = apres().map((e) => e.outerHTML).join("");
      accorderEnfants(parent, apres());
      assert.equal(parent.innerHTML, attendu, quoi);
    }
  });

  test("keeps the nodes equal to their new selves, and the focus in them", () => {
    const bouton = () => el("button", { type: "button", "data-action": "suivant" }, "Suivant");
    const parent = ecran([postit("A"), el("div", { class: "barre" }, bouton()), postit("B")]);
    const [premier, barre] = parent.children;
    const focalise = /** @type {HTMLElement} */ (barre.firstElementChild);
    focalise.focus();
    accorderEnfants(parent, [postit("A"), el("div", { class: "barre" }, bouton()), postit("B modifié")]);
    assert.equal(parent.children[0], premier);
    assert.equal(parent.children[1].firstElementChild, focalise);
    assert.equal(document.activeElement, focalise);
    assert.equal(parent.children[2].textContent, "B modifié");
  });

  test("a kept control gets back the value of its attributes; a changed one is replaced", () => {
    const champ = (/** @type {string} */ valeur) => el("input", { "data-saisie": "titre", value: valeur });
    const case_ = () => el("input", { type: "checkbox", checked: true });
    const choix = () => el("select", null, el("option", { value: "a" }, "a"), el("option", { value: "b", selected: true }, "b"));
    const parent = ecran([champ("Titre"), case_(), choix()]);
    const [saisie, coche, liste] = /** @type {[HTMLInputElement, HTMLInputElement, HTMLSelectElement]} */ (/** @type {unknown} */ ([...parent.children]));
    saisie.value = "tapé, pas validé";
    coche.checked = false;
    liste.value = "a";
    accorderEnfants(parent, [champ("Titre"), case_(), choix()]);
    assert.equal(parent.children[0], saisie);
    assert.deepEqual([saisie.value, coche.checked, liste.value], ["Titre", true, "b"]);

    accorderEnfants(parent, [champ("Autre titre"), case_(), choix()]);
    assert.notEqual(parent.children[0], saisie, "an input whose value attribute changed is a new input");
    assert.equal(/** @type {HTMLInputElement} */ (parent.children[0]).value, "Autre titre");
  });

  test("a text from a planning stays a text", () => {
    const parent = ecran([postit("A")]);
    accorderEnfants(parent, [postit('<img src=x onerror="alert(1)">')]);
    assert.equal(parent.querySelector("img"), null);
    assert.equal(parent.textContent, '<img src=x onerror="alert(1)">');
  });
});
