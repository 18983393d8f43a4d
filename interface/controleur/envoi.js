// The dispatcher. Every event of the page — a click or a menu naming a
// command, a key, the end of a gesture, a native answer, a timer — runs its
// command through `envoyer`, which displays once when the command is done. A
// command changes the display state and the planning (through the history);
// it never draws. Commands run by a command join it: the display waits for
// the outermost. A display is made when what it reads changed since the last
// one (a command that changed nothing costs nothing and leaves what is typed
// in the panel's forms as it is), or when a command asks for one whatever
// changed. What must follow the display (a focus, a scroll to an element) is
// queued by the command and run after it.
import { affiche, personneMontree } from "./afficheur.js";
import { lus, rendre } from "./affichage.js";
import { ONGLETS } from "../rendu/panneau.js";

/** @typedef {import("./afficheur.js").Afficheur} Afficheur */

/**
 * @param {unknown[] | null} avant
 * @param {unknown[]} apres
 */
const memes = (avant, apres) => avant !== null && avant.length === apres.length && avant.every((x, i) => Object.is(x, apres[i]));

/**
 * What every command's end settles in the state: the sheet of a task that
 * is no longer shown closes, and the Person view shows a member.
 * @param {Afficheur} c
 */
function regler(c) {
  const etat = c.etat;
  const ecran = etat.ecran;
  if (ecran.type === "fiche" && !affiche(c).taches.some((tache) => tache.id === ecran.id)) etat.ecran = ONGLETS;
  const personne = personneMontree(c);
  if (personne !== etat.personneVue) etat.personneVue = personne;
}

/**
 * After the outermost command: the display when one is due, then what was
 * queued to follow it.
 * @param {Afficheur} c
 */
function terminer(c) {
  const envoi = c.envoi;
  // What the display itself sets off (a focus leaving an input it replaced)
  // joins it; when that changed what is displayed, one more display shows it.
  envoi.profondeur += 1;
  try {
    for (let tour = 0; tour < 2; tour += 1) {
      regler(c);
      if (!envoi.force && memes(envoi.lu, lus(c))) break;
      envoi.force = false;
      rendre(c);
    }
  } finally {
    envoi.profondeur -= 1;
  }
  const apres = envoi.apres.splice(0);
  for (const effet of apres) effet();
}

/**
 * Runs one command, then displays once if it changed what is displayed.
 * @template T
 * @param {Afficheur} c
 * @param {() => T} commande
 * @returns {T} what the command returns
 */
export function envoyer(c, commande) {
  const envoi = c.envoi;
  envoi.profondeur += 1;
  try {
    return commande();
  } finally {
    envoi.profondeur -= 1;
    if (envoi.profondeur === 0) terminer(c);
  }
}

/**
 * Asks for a display at the end of the command, whatever changed: the page
 * must show the state again where the user's gesture or typing left it
 * otherwise (a refused drop, a menu whose choice was refused).
 * @param {Afficheur} c
 */
export function redessiner(c) {
  envoyer(c, () => {
    c.envoi.force = true;
  });
}

/**
 * Runs an effect on the page once the command's display is done; at once
 * outside any command.
 * @param {Afficheur} c
 * @param {() => void} effet
 */
export function ensuite(c, effet) {
  if (c.envoi.profondeur === 0) effet();
  else c.envoi.apres.push(effet);
}
