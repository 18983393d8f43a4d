// Strict JSON decoding that keeps the field order of the text.
//
// JSON.parse already decodes RFC 8259 exactly (only space, tab, line feed and
// carriage return around the value, no byte-order mark), stores "__proto__"
// as an own field, and keeps a field given twice at its first position with
// its last value. Its one departure from the file order is that JavaScript
// lists integer-like keys ("0", "42") before every other key of an object.
// No valid record can hold such a key, but the first unknown field reported
// must still be the first one of the file; so when the text may hold one, it
// is decoded here instead, and the file order of every object is kept aside
// for `clesDe`.

/** @type {WeakMap<object, string[]>} file order of objects decoded with integer-like keys */
const ordreFichier = new WeakMap();
// Whether `ordreFichier` ever held an order.
let ordreGarde = false;

/** @param {object} objet @param {string[]} ordre */
function garderOrdre(objet, ordre) {
  ordreGarde = true;
  ordreFichier.set(objet, ordre);
}

// Any key made of digits, possibly escaped as \u0030 to \u0039: a superset of
// the keys JavaScript would move, so a false hit only costs the slower path.
const CLE_CHIFFREE = /"(?:[0-9]|\\u003[0-9])+"[ \t\n\r]*:/;
const CLE_ENTIERE = /^(?:0|[1-9][0-9]*)$/;

/**
 * Whether some object may have a file order of its own, other than
 * `Object.keys`: false until one was decoded, copied or made with such keys.
 * @returns {boolean}
 */
export function ordreDuFichierGarde() {
  return ordreGarde;
}

/**
 * The fields of an object in the order of the text it was decoded from.
 * @param {object} objet
 * @returns {string[]}
 */
export function clesDe(objet) {
  // Most processes never decode such a key: no look-up then.
  return ordreGarde ? (ordreFichier.get(objet) ?? Object.keys(objet)) : Object.keys(objet);
}

/**
 * Decodes one JSON value; raises a SyntaxError for any fault of the text.
 * @param {string} texte
 * @returns {unknown}
 */
export function decoderJson(texte) {
  const valeur = JSON.parse(texte);
  return peutAvoirCleEntiere(texte) ? decoderEnOrdre(texte) : valeur;
}

/**
 * Whether the text may hold a key that JavaScript would list out of its
 * order; false means JSON.parse keeps the order of every object.
 * @param {string} texte
 * @returns {boolean}
 */
export function peutAvoirCleEntiere(texte) {
  return CLE_CHIFFREE.test(texte);
}

/**
 * A deep copy of a decoded JSON value that keeps the field order of each
 * object; walks with an explicit stack, so any depth is copied.
 * @template T
 * @param {T} valeur
 * @returns {T}
 */
export function copieJson(valeur) {
  /** @type {Array<[any, any]>} pairs (original, copy) whose children are still to copy */
  const pile = [];
  /** @param {unknown} v */
  const copier = (v) => {
    if (typeof v !== "object" || v === null) return v;
    const copie = Array.isArray(v) ? [] : {};
    pile.push([v, copie]);
    return copie;
  };
  const resultat = copier(valeur);
  while (pile.length > 0) {
    const [original, copie] = /** @type {[any, any]} */ (pile.pop());
    if (Array.isArray(original)) {
      for (const element of original) copie.push(copier(element));
      continue;
    }
    const ordre = ordreFichier.get(original);
    if (ordre) garderOrdre(copie, ordre);
    for (const cle of Object.keys(original)) poser(copie, cle, copier(original[cle]));
  }
  return /** @type {T} */ (resultat);
}

/**
 * A new object holding the given fields in the given order (kept aside for
 * `clesDe` when JavaScript would list some of them first).
 * @param {Array<[string, unknown]>} champs
 * @returns {Record<string, unknown>}
 */
export function objetOrdonne(champs) {
  /** @type {Record<string, unknown>} */
  const objet = {};
  for (const [cle, valeur] of champs) poser(objet, cle, valeur);
  const cles = Object.keys(objet);
  if (cles.some((cle) => CLE_ENTIERE.test(cle))) garderOrdre(objet, [...new Set(champs.map(([cle]) => cle))]);
  return objet;
}

/** @param {Record<string, unknown>} objet @param {string} cle @param {unknown} valeur */
function poser(objet, cle, valeur) {
  // An assignment to "__proto__" would change the prototype instead.
  Object.defineProperty(objet, cle, { value: valeur, writable: true, enumerable: true, configurable: true });
}

const ESPACES = /[ \t\n\r]*/y;
const NOMBRE = /-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?/y;

/**
 * Iterative decoder (any nesting depth) for texts JSON.parse has already
 * accepted; it records the file order of every object.
 * @param {string} texte
 * @returns {unknown}
 */
function decoderEnOrdre(texte) {
  let i = 0;
  const sauter = () => {
    ESPACES.lastIndex = i;
    ESPACES.test(texte);
    i = ESPACES.lastIndex;
  };
  const fauteA = () => new SyntaxError(`JSON invalide à la position ${i}`);
  const lireChaine = () => {
    if (texte[i] !== '"') throw fauteA();
    let j = i + 1;
    while (j < texte.length && texte[j] !== '"') j += texte[j] === "\\" ? 2 : 1;
    if (j >= texte.length) throw fauteA();
    const s = JSON.parse(texte.slice(i, j + 1));
    i = j + 1;
    return s;
  };
  const lireCle = () => {
    sauter();
    const cle = lireChaine();
    sauter();
    if (texte[i++] !== ":") throw fauteA();
    return cle;
  };
  /** @type {Array<{ conteneur: any, cles: string[] | null, cle: string }>} */
  const pile = [];
  for (;;) {
    sauter();
    /** @type {unknown} */
    let valeur;
    const c = texte[i];
    if (c === "{" || c === "[") {
      i++;
      sauter();
      const objet = c === "{";
      if (texte[i] === (objet ? "}" : "]")) {
        i++;
        valeur = objet ? {} : [];
      } else {
        pile.push(objet ? { conteneur: {}, cles: [], cle: lireCle() } : { conteneur: [], cles: null, cle: "" });
        continue;
      }
    } else if (c === '"') {
      valeur = lireChaine();
    } else if (texte.startsWith("true", i)) {
      valeur = true;
      i += 4;
    } else if (texte.startsWith("false", i)) {
      valeur = false;
      i += 5;
    } else if (texte.startsWith("null", i)) {
      valeur = null;
      i += 4;
    } else {
      NOMBRE.lastIndex = i;
      const m = NOMBRE.exec(texte);
      if (!m) throw fauteA();
      valeur = Number(m[0]);
      i = NOMBRE.lastIndex;
    }
    // Attach the value, closing every container that ends right after it.
    for (;;) {
      const cadre = pile[pile.length - 1];
      if (!cadre) {
        sauter();
        if (i !== texte.length) throw fauteA();
        return valeur;
      }
      if (cadre.cles) {
        if (!Object.prototype.hasOwnProperty.call(cadre.conteneur, cadre.cle)) cadre.cles.push(cadre.cle);
        poser(cadre.conteneur, cadre.cle, valeur);
      } else {
        cadre.conteneur.push(valeur);
      }
      sauter();
      const s = texte[i++];
      if (s === ",") {
        if (cadre.cles) cadre.cle = lireCle();
        break;
      }
      if (s !== (cadre.cles ? "}" : "]")) throw fauteA();
      pile.pop();
      if (cadre.cles && cadre.cles.some((cle) => CLE_ENTIERE.test(cle))) garderOrdre(cadre.conteneur, cadre.cles);
      valeur = cadre.conteneur;
    }
  }
}
