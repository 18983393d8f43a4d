// The values views give their elements (colours, heights, widths, angles) as
// rules of one stylesheet the document adopts, instead of inline styles: in
// WebKitGTK an element that was shown with a style set through its style
// object stays in memory for good once it has left the page (measured on
// 2.50: about 1 KB an element, whatever is collected), and every display
// replaces hundreds of them. Each declaration is a class of its own, added
// when first drawn and kept, so the rules number the distinct values drawn,
// not the displays.
//
// A rule weighs like an inline style: marked important, so it wins over the
// stylesheet's ordinary rules, and without specificity of its own. Its value
// goes through the rule's style object, which parses it as the element's
// would: no text can close the rule. A document that cannot adopt a
// stylesheet (an older browser opening an exported page, a test's DOM) keeps
// inline styles.

/**
 * @typedef {{ feuille: CSSStyleSheet, classes: Map<string, string> }} Feuille
 */

/** @type {WeakMap<Document, Feuille | null>} */
const feuilles = new WeakMap();

/**
 * @param {Document} document
 * @returns {Feuille | null}
 */
function feuilleDe(document) {
  const connue = feuilles.get(document);
  if (connue !== undefined) return connue;
  const Feuille = document.defaultView?.CSSStyleSheet;
  /** @type {Feuille | null} */
  let trouvee = null;
  if (Feuille !== undefined && Array.isArray(document.adoptedStyleSheets)) {
    const feuille = new Feuille();
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, feuille];
    trouvee = { feuille, classes: new Map() };
  }
  feuilles.set(document, trouvee);
  return trouvee;
}

/**
 * A property as CSS names it: "borderColor" is "border-color"; a custom
 * property and a hyphenated name are kept.
 * @param {string} propriete
 * @returns {string}
 */
const nomCss = (propriete) => (propriete.includes("-") ? propriete : propriete.replace(/[A-Z]/g, (m) => `-${m.toLowerCase()}`));

/**
 * The class names that give an element these declarations in the
 * document, or null when the document has no stylesheet of its own for them.
 * @param {Document} document
 * @param {readonly [string, string][]} declarations property (as the style object names it) and value
 * @returns {string[] | null}
 */
export function classesDeStyle(document, declarations) {
  const f = feuilleDe(document);
  if (f === null) return null;
  return declarations.map(([propriete, valeur]) => {
    const nom = nomCss(propriete);
    const cle = `${nom}:${valeur}`;
    let classe = f.classes.get(cle);
    if (classe === undefined) {
      classe = `v${f.classes.size}`;
      const rang = f.feuille.insertRule(`:where(.${classe}) {}`, f.feuille.cssRules.length);
      /** @type {CSSStyleRule} */ (f.feuille.cssRules[rang]).style.setProperty(nom, valeur, "important");
      f.classes.set(cle, classe);
    }
    return classe;
  });
}
