// A display draws the whole board and panel anew, but most of a drawing is
// the same as the one on screen: putting it in place as it is would make the
// browser style and lay out every element again. Instead the elements on
// screen are brought into agreement with the new drawing, keeping every node
// that is already equal to its new self, so that only what changed costs a
// layout, and the focused control stays focused.
//
// Children are matched by position. An element of another tag, or a form
// control whose attributes changed, is replaced rather than patched. A form
// control kept as it is gets back the value its attributes give, as a new one
// would: what was typed and not validated is not kept by a display.

const ELEMENT = 1;
const TEXTE = 3;
const CONTROLES = new Set(["INPUT", "TEXTAREA", "SELECT"]);

/**
 * Resets the controls of a kept subtree to the values of their attributes.
 * @param {Element} racine
 */
function remettreControles(racine) {
  const controles = racine.matches("input, textarea, select") ? [racine] : racine.querySelectorAll("input, textarea, select");
  for (const controle of controles) {
    if (controle.nodeName === "SELECT") {
      for (const option of /** @type {HTMLSelectElement} */ (controle).options) option.selected = option.defaultSelected;
      continue;
    }
    const champ = /** @type {HTMLInputElement | HTMLTextAreaElement} */ (controle);
    if (champ.type === "checkbox" || champ.type === "radio") {
      const coche = /** @type {HTMLInputElement} */ (champ);
      coche.checked = coche.defaultChecked;
    } else if (champ.value !== champ.defaultValue) {
      champ.value = champ.defaultValue;
    }
  }
}

/**
 * Gives an element the attributes of another. The style goes through the
 * style object: a page whose policy refuses inline styles refuses them as
 * attributes too.
 * @param {Element} ancien
 * @param {Element} nouveau
 */
function accorderAttributs(ancien, nouveau) {
  for (const { name } of [...ancien.attributes]) {
    if (!nouveau.hasAttribute(name)) ancien.removeAttribute(name);
  }
  for (const { name, value } of nouveau.attributes) {
    if (name === "style") {
      const style = /** @type {HTMLElement} */ (nouveau).style.cssText;
      if (/** @type {HTMLElement} */ (ancien).style.cssText !== style) /** @type {HTMLElement} */ (ancien).style.cssText = style;
    } else if (ancien.getAttribute(name) !== value) {
      ancien.setAttribute(name, value);
    }
  }
}

/**
 * Brings one node on screen into agreement with its new drawing.
 * @param {ChildNode} ancien
 * @param {ChildNode} nouveau
 */
function accorder(ancien, nouveau) {
  const element = ancien.nodeType === ELEMENT;
  if (ancien.isEqualNode(nouveau)) {
    if (element) remettreControles(/** @type {Element} */ (ancien));
    return;
  }
  if (ancien.nodeType === TEXTE && nouveau.nodeType === TEXTE) {
    ancien.nodeValue = nouveau.nodeValue;
    return;
  }
  if (!element || ancien.nodeName !== nouveau.nodeName || CONTROLES.has(ancien.nodeName)) {
    ancien.replaceWith(nouveau);
    return;
  }
  accorderAttributs(/** @type {Element} */ (ancien), /** @type {Element} */ (nouveau));
  accorderEnfants(/** @type {Element} */ (ancien), [...nouveau.childNodes]);
}

/**
 * Makes a parent's children those of a new drawing, keeping the nodes that
 * are equal to their new selves.
 * @param {ParentNode & Node} parent
 * @param {readonly ChildNode[]} nouveaux
 */
export function accorderEnfants(parent, nouveaux) {
  const anciens = [...parent.childNodes];
  nouveaux.forEach((nouveau, i) => {
    const ancien = anciens[i];
    if (ancien === undefined) parent.appendChild(nouveau);
    else accorder(ancien, nouveau);
  });
  for (const ancien of anciens.slice(nouveaux.length)) ancien.remove();
}
