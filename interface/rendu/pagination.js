// A print cut into pages. What a page holds comes in pieces that are never
// split across two pages (a row of the grid, a card of the Kanban, a block of
// the dashboard), laid in columns side by side (the Kanban's four; one
// elsewhere), all columns broken at the same page breaks. A piece goes on the
// page it fits on; a piece taller than any page starts a page of its own,
// where the browser then splits it, as nothing else can hold it.

/**
 * @typedef {{ premiere: number, suivantes: number }} Place
 *   the height left for pieces on the first page (under what only it shows) and on each other page
 * @typedef {[number, number]} Tranche the pieces of one column on one page: first index, index after the last
 */

/**
 * The pages of some columns of pieces.
 * @param {readonly (readonly number[])[]} colonnes each column's piece heights, top to bottom
 * @param {Place} place
 * @returns {Tranche[][]} each page's slice of every column; at least one page
 */
export function paginerColonnes(colonnes, { premiere, suivantes }) {
  const suivants = colonnes.map(() => 0);
  /** @type {Tranche[][]} */
  const pages = [];
  do {
    const hauteur = pages.length === 0 ? premiere : suivantes;
    pages.push(
      colonnes.map((hauteurs, c) => {
        const debut = suivants[c];
        let fin = debut;
        let pleine = 0;
        for (; fin < hauteurs.length; fin++) {
          const h = hauteurs[fin];
          const seule = fin === debut && h > suivantes;
          if (pleine + h > hauteur && !seule) break;
          pleine += h;
          if (seule) {
            fin++;
            break;
          }
        }
        suivants[c] = fin;
        return [debut, fin];
      }),
    );
  } while (colonnes.some((hauteurs, c) => suivants[c] < hauteurs.length));
  return pages;
}

/**
 * The pages of one column of pieces.
 * @param {readonly number[]} hauteurs
 * @param {Place} place
 * @returns {Tranche[]}
 */
export function paginer(hauteurs, place) {
  return paginerColonnes([hauteurs], place).map(([tranche]) => tranche);
}
