// The interface's entry point: one controller over this page, wired to the
// native host, started at once. `controleur` is the state every command works
// on; `demarrage` settles when the start-up has reopened the last planning.
import * as stockage from "./stockage.js";
import { creerControleur } from "./controleur/etat.js";
import { REGLES_APPLICATION } from "./controleur/application.js";
import { demarrer } from "./controleur/demarrage.js";

export const controleur = creerControleur(document, stockage, REGLES_APPLICATION);

export const demarrage = demarrer(controleur, navigator.language);

