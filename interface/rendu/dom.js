// Element building for every view. A text is always inserted as a text node,
// never parsed as markup; a style is given as classes of the document's own
// stylesheet (feuille.js), else through the element's style object, never
// written as a style attribute (the exported page's policy refuses those). An attribute that could run code — an event attribute with
// a text value, a script address, an inline document — is refused, so that a
// text from a planning can never become a handler.
//
// The document is read at call time: the module is imported by node tests and
// by the viewer bundle, where no document may exist yet.

import { classesDeStyle } from "./feuille.js";

/** @typedef {Node | string | number | boolean | null | undefined | ListeEnfants} Enfant */
/** @typedef {Array<Enfant>} ListeEnfants */

// Attributes whose value the browser follows as an address.
const ATTRIBUTS_ADRESSE = new Set(["href", "src", "action", "formaction", "xlink:href", "poster", "cite", "data", "background"]);

// Schemes that run code when followed. Browsers ignore ASCII white space and
// control characters inside a scheme, so those are removed before comparing.
const SCHEMA_DANGEREUX = /^(?:javascript|vbscript):/i;

/**
 * @param {string} nom
 * @param {unknown} valeur
 */
function verifierAttribut(nom, valeur) {
  const bas = nom.toLowerCase();
  if (bas === "srcdoc") throw new Error("attribut refusé : srcdoc (document en ligne)");
  if (ATTRIBUTS_ADRESSE.has(bas) && SCHEMA_DANGEREUX.test(String(valeur).replace(/[\u0000-\u0020\u007f]/g, ""))) {
    throw new Error(`adresse refusée pour l'attribut ${nom} : ${String(valeur).slice(0, 40)}`);
  }
}

/**
 * Sets each property of a style record through the element's style object;
 * a null, absent or false value is skipped.
 * @param {HTMLElement} element
 * @param {Record<string, unknown>} style
 */
function appliquerStyle(element, style) {
  for (const [propriete, valeur] of Object.entries(style)) {
    if (valeur === null || valeur === undefined || valeur === false) continue;
    if (propriete.includes("-")) element.style.setProperty(propriete, String(valeur));
    else /** @type {any} */ (element.style)[propriete] = String(valeur);
  }
}

/**
 * Appends the children, flattening nested lists; texts and numbers become
 * text nodes, null, absent, false and true are skipped.
 * @param {Node} parent
 * @param {Enfant[]} enfants
 */
function ajouterEnfants(parent, enfants) {
  const doc = /** @type {Document} */ (parent.ownerDocument);
  for (const enfant of enfants) {
    if (enfant === null || enfant === undefined || enfant === false || enfant === true) continue;
    if (Array.isArray(enfant)) ajouterEnfants(parent, enfant);
    else if (typeof enfant === "string" || typeof enfant === "number") parent.appendChild(doc.createTextNode(String(enfant)));
    else parent.appendChild(enfant);
  }
}

/**
 * A new element. Attributes: "class" sets the class names, "texte" the text
 * content (as text), "style" a record of style properties (custom properties
 * such as "--papier" included), a name beginning with "on" a listener of the
 * event named by the rest (the value must be a function), any other name an
 * attribute (true gives an empty attribute); a null, absent or false value is
 * skipped. Children: elements, texts, numbers or nested lists of them.
 * @param {string} tag
 * @param {Record<string, any> | null} [attributs]
 * @param {...Enfant} enfants
 * @returns {HTMLElement}
 */
export function el(tag, attributs, ...enfants) {
  const document = globalThis.document;
  const element = /** @type {HTMLElement} */ (document.createElement(tag));
  /** @type {string[]} */
  let classesStyle = [];
  for (const [nom, valeur] of Object.entries(attributs ?? {})) {
    if (valeur === null || valeur === undefined || valeur === false) continue;
    if (nom === "class") element.className = String(valeur);
    else if (nom === "texte") element.textContent = String(valeur);
    else if (nom === "style") {
      if (typeof valeur !== "object") throw new Error("style attendu sous forme d'objet, jamais de texte");
      const declarations = /** @type {[string, string][]} */ (
        Object.entries(valeur)
          .filter(([, v]) => v !== null && v !== undefined && v !== false)
          .map(([p, v]) => [p, String(v)])
      );
      const noms = classesDeStyle(document, declarations);
      if (noms === null) appliquerStyle(element, valeur);
      else classesStyle = noms;
    } else if (nom.slice(0, 2).toLowerCase() === "on") {
      if (typeof valeur !== "function") throw new Error(`gestionnaire ${nom} : une fonction est attendue`);
      element.addEventListener(nom.slice(2), valeur);
    } else {
      verifierAttribut(nom, valeur);
      element.setAttribute(nom, valeur === true ? "" : String(valeur));
    }
  }
  // After the loop, so that a "class" given after the style keeps them.
  if (classesStyle.length > 0) element.classList.add(...classesStyle);
  ajouterEnfants(element, enfants);
  return element;
}

/**
 * Class names joined by one space, skipping the empty, null and false ones:
 * `classes("case", indispo && "indispo")`.
 * @param {...(string | null | undefined | false)} noms
 * @returns {string}
 */
export function classes(...noms) {
  return noms.filter((nom) => typeof nom === "string" && nom !== "").join(" ");
}
