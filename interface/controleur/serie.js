// An asynchronous task that events ask for, run one at a time: a request
// that comes while it runs asks for one more run right after it, however
// many came, so that the last event is always followed by a whole run.

/**
 * @typedef {object} Serie
 * @property {() => Promise<void>} lancer runs the task, or asks for one more run; settles once no run is left
 * @property {() => void} redemander from within a run: asks for one more after it
 */

/**
 * @param {() => Promise<void>} tache
 * @returns {Serie}
 */
export function serie(tache) {
  /** @type {Promise<void> | null} */
  let enCours = null;
  let encore = false;
  return {
    lancer() {
      if (enCours !== null) {
        encore = true;
        return enCours;
      }
      const courant = (async () => {
        try {
          do {
            encore = false;
            await tache();
          } while (encore);
        } finally {
          enCours = null;
        }
      })();
      enCours = courant;
      return courant;
    },
    redemander() {
      encore = true;
    },
  };
}
