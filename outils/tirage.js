// Seeded pseudo-random draws for generated plannings and randomised tests, so
// that any run can be replayed from its seed.

/**
 * Mulberry32: 32 bits of state, good enough spread for test data.
 * @param {number} graine
 * @returns {() => number} a draw in [0, 1)
 */
export function tirage(graine) {
  let etat = graine >>> 0;
  return () => {
    etat = (etat + 0x6d2b79f5) >>> 0;
    let x = etat;
    x = Math.imul(x ^ (x >>> 15), x | 1);
    x ^= x + Math.imul(x ^ (x >>> 7), x | 61);
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}
