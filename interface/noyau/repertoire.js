// The position of each record of a list by its identifier, for the reading
// of a planning: its tens of thousands of identifiers are checked for
// uniqueness, and a task's project, person and dependencies are looked up.
//
// An open-addressing table of positions keyed by a hash of the identifier's
// characters, in two typed arrays: no entry object per record, and no hash
// of the engine's own to compute for each freshly decoded text. A position
// is trusted only once the record there is seen to carry the identifier
// sought, so a table may outlive changes of its list without ever giving a
// wrong position: a miss only says that the table does not know the
// identifier.

const aLui = Object.prototype.hasOwnProperty;

/**
 * A hash of a text's UTF-16 code units (FNV-1a), as a non-negative 31-bit
 * integer.
 * @param {string} texte
 * @returns {number}
 */
export function empreinte(texte) {
  let h = 0x811c9dc5;
  for (let i = 0; i < texte.length; i++) h = Math.imul(h ^ texte.charCodeAt(i), 0x01000193);
  return h & 0x7fffffff;
}

/** @param {unknown} e @param {unknown} id */
const porte = (e, id) => typeof e === "object" && e !== null && aLui.call(e, "id") && /** @type {any} */ (e).id === id;

export class Repertoire {
  /**
   * An empty table for the records of `liste`, sized for `taille` of them
   * (no more can be added).
   * @param {unknown[]} liste
   * @param {number} [taille]
   */
  constructor(liste, taille = liste.length) {
    let capacite = 16;
    while (capacite < 2 * taille) capacite *= 2;
    this.liste = liste;
    this.masque = capacite - 1;
    // Position + 1 of the record in each slot, 0 for an empty slot.
    this.positions = new Int32Array(capacite);
    this.empreintes = new Int32Array(capacite);
    // The position of the first record added that carried an identifier
    // known already, -1 while there is none.
    this.double = -1;
  }

  /**
   * A table of every record of the list that carries a text identifier; of
   * two records with the same one, the first.
   * @param {unknown[]} liste
   * @returns {Repertoire}
   */
  static de(liste) {
    const repertoire = new Repertoire(liste);
    for (let i = 0; i < liste.length; i++) {
      const e = /** @type {any} */ (liste[i]);
      if (typeof e === "object" && e !== null && aLui.call(e, "id") && typeof e.id === "string") {
        repertoire.ajouter(e.id, empreinte(e.id), i);
      }
    }
    return repertoire;
  }

  /**
   * Records that the record at `position` carries `id`, unless the table
   * already knows a record with it.
   * @param {string} id
   * @param {number} h `empreinte(id)`
   * @param {number} position
   * @returns {number} the position of that earlier record, or -1 when `id` is new
   */
  ajouter(id, h, position) {
    const { positions, empreintes, masque, liste } = this;
    let k = h & masque;
    for (let p = positions[k]; p !== 0; p = positions[k]) {
      if (empreintes[k] === h && porte(liste[p - 1], id)) {
        if (this.double < 0) this.double = position;
        return p - 1;
      }
      k = (k + 1) & masque;
    }
    positions[k] = position + 1;
    empreintes[k] = h;
    return -1;
  }

  /**
   * @param {string} id
   * @param {number} h `empreinte(id)`
   * @returns {number} the position of a record of the list that carries `id`, or -1
   */
  position(id, h) {
    const { positions, empreintes, masque, liste } = this;
    for (let k = h & masque, p = positions[k]; p !== 0; k = (k + 1) & masque, p = positions[k]) {
      if (empreintes[k] === h && porte(liste[p - 1], id)) return p - 1;
    }
    return -1;
  }
}
