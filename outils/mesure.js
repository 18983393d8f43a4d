// Timing helper shared by the benchmark scripts of outils/.

/**
 * Times `f` once (cold), then `tours` more times.
 * @param {() => unknown} f
 * @param {number} tours
 * @returns {{ premier: number, mediane: number }} milliseconds of the first run and median of the others
 */
export function mesurer(f, tours) {
  let debut = performance.now();
  f();
  const premier = performance.now() - debut;
  const temps = [];
  for (let i = 0; i < tours; i++) {
    debut = performance.now();
    f();
    temps.push(performance.now() - debut);
  }
  temps.sort((a, b) => a - b);
  return { premier, mediane: temps[Math.floor(tours / 2)] };
}
