// The interface's only door to the native host: commands go out through the
// bridge that the host injects as `window.tessel`, events come back through it.
// A failure of the host arrives as a code with its details, never as a
// sentence: it becomes an `ErreurNative`, which the page words in its own
// language. Outside the application (a plain browser) there is no bridge:
// calls fail with the code "pont_absent" and subscriptions do nothing.

/**
 * @typedef {object} PontNatif
 * @property {(commande: string, args: object) => Promise<any>} appeler
 * @property {(evenement: string, fonction: (donnees: any) => void) => () => void} ecouter
 */

/**
 * Another instance that holds a planning, by its lock file or a conflict copy
 * of it: the lock's text, the user, machine and process it names (null when
 * it names none), whether that machine is this one, and the lock's
 * modification time (ms since the epoch).
 * @typedef {{ identite: string, utilisateur: string | null, poste: string | null, processus: number | null, cePoste: boolean, modifie: number }} Detenteur
 *
 * A planning file read for opening: its name, its text, the lock identity of
 * another instance that has it open (or null), the kind of what stands under
 * the lock's name when it is no regular file ("fifo", "lien", "dossier"…; or
 * null), whether the file is read-only, so never written over, and every
 * other holder.
 * @typedef {{ nom: string, contenu: string, verrou: string | null, verrou_irregulier?: string | null, lecture_seule?: boolean, verrous: Detenteur[] }} Ouverture
 * @typedef {{ nom: string, sorte: string, quand: string, taille: number }} Sauvegarde
 *
 * A conflict copy that a sync engine left beside the planning: its file name,
 * the engine ("syncthing", "nextcloud", "owncloud", "dropbox"), the device or
 * user its name gives (or ""), its size and modification time (ms since the epoch).
 * @typedef {{ nom: string, service: string, appareil: string, taille: number, modifie: number }} CopieConflit
 */

/** A failure of the native host: what failed, and the details it gave. */
export class ErreurNative extends Error {
  /**
   * @param {string} code such as "lecture_impossible"
   * @param {Record<string, any>} [details] such as { chemin, erreur }
   */
  constructor(code, details = {}) {
    super(code);
    this.name = "ErreurNative";
    this.code = code;
    this.details = details;
  }
}

/**
 * The failure a rejection of the bridge carries: its message is the JSON text
 * of {code, details}. Anything else (the web view refusing to send a value)
 * is kept as it came.
 * @param {unknown} erreur
 * @returns {unknown}
 */
function echecDe(erreur) {
  if (!(erreur instanceof Error)) return erreur;
  let lu;
  try {
    lu = JSON.parse(erreur.message);
  } catch {
    return erreur;
  }
  const estObjet = (/** @type {unknown} */ v) => typeof v === "object" && v !== null && !Array.isArray(v);
  if (!estObjet(lu) || typeof lu.code !== "string" || !estObjet(lu.details)) return erreur;
  return new ErreurNative(lu.code, lu.details);
}

/** @returns {PontNatif | undefined} */
function pont() {
  return /** @type {{ tessel?: PontNatif }} */ (/** @type {unknown} */ (globalThis)).tessel;
}

/**
 * The arguments with every text made well-formed Unicode: each lone
 * surrogate becomes U+FFFD, as writing the text in UTF-8 would make it. A
 * text may hold one (typed or pasted), but it has no UTF-8 form, and the host
 * refuses a message carrying one. The engine's own scan, not a regular
 * expression: a planning's text is ten million characters.
 * @param {any} valeur
 * @returns {any}
 */
function textesBienFormes(valeur) {
  if (typeof valeur === "string") return valeur.toWellFormed();
  if (Array.isArray(valeur)) return valeur.map(textesBienFormes);
  if (valeur !== null && typeof valeur === "object") {
    return Object.fromEntries(Object.entries(valeur).map(([cle, v]) => [cle, textesBienFormes(v)]));
  }
  return valeur;
}

/**
 * Calls a native command.
 * @param {string} commande the command's name, e.g. "enregistrer"
 * @param {object} [args] its named arguments
 * @returns {Promise<any>} its JSON result; rejected with an `ErreurNative` when the host refuses
 */
export function appeler(commande, args = {}) {
  const natif = pont();
  if (!natif) return Promise.reject(new ErreurNative("pont_absent"));
  return natif.appeler(commande, textesBienFormes(args)).catch((erreur) => {
    throw echecDe(erreur);
  });
}

/**
 * Subscribes to a native event such as "tessel://fermeture".
 * @param {string} evenement
 * @param {(donnees: any) => void} fonction called with the event's payload
 * @returns {() => void} ends the subscription
 */
export function ecouter(evenement, fonction) {
  const natif = pont();
  if (!natif) return () => {};
  return natif.ecouter(evenement, fonction);
}

/** @param {number} n */
const deuxChiffres = (n) => String(n).padStart(2, "0");

/**
 * The stamp of a save's hourly backup: "AAAA-MM-JJ_HH", local time.
 * @param {Date} instant
 * @returns {string}
 */
export function horodatage(instant) {
  const jour = `${instant.getFullYear()}-${deuxChiffres(instant.getMonth() + 1)}-${deuxChiffres(instant.getDate())}`;
  return `${jour}_${deuxChiffres(instant.getHours())}`;
}

/**
 * The stamp of a copy made before a restore: "AAAA-MM-JJ_HH-MM-SS", local time.
 * @param {Date} instant
 * @returns {string}
 */
export function horodatagePrecis(instant) {
  return `${horodatage(instant)}-${deuxChiffres(instant.getMinutes())}-${deuxChiffres(instant.getSeconds())}`;
}

/** @returns {Promise<Ouverture | null>} null when the dialog is cancelled */
export const ouvrir = () => appeler("ouvrir");

/** @returns {Promise<Ouverture | null>} null when there is no last planning */
export const rouvrirDernier = () => appeler("rouvrir_dernier");

/**
 * Reads the demonstration planning of a language, delivered beside the program.
 * @param {string} langue "fr" or "en"
 * @returns {Promise<Ouverture>}
 */
export const ouvrirDemonstration = (langue) => appeler("ouvrir_demonstration", { langue });

/**
 * The desktop's recent plannings, the last used first, without the one shown.
 * @returns {Promise<{ nom: string, chemin: string }[]>}
 */
export const planningsRecents = () => appeler("plannings_recents");

/**
 * Reads a planning of that list for an opening, as `ouvrir` does; null when
 * another window shows it (that window comes forward).
 * @param {string} chemin as the list gives it
 * @returns {Promise<Ouverture | null>}
 */
export const ouvrirRecent = (chemin) => appeler("ouvrir_recent", { chemin });

/**
 * The next planning handed to this window (dropped on it), read for an
 * opening as `ouvrir` does; null when there is none left.
 * @returns {Promise<Ouverture | null>}
 */
export const planningRecu = () => appeler("planning_recu");

/**
 * The next CSV file handed to this window (dropped on it, or given to a
 * later launch), read as `importer_csv` does; null when there is none left.
 * @returns {Promise<{ nom: string, contenu: string } | null>}
 */
export const csvRecu = () => appeler("csv_recu");

/**
 * Tells the native host the interface's language, which its file dialogs speak.
 * @param {string} langue "fr" or "en"
 * @returns {Promise<null>}
 */
export const langueInterface = (langue) => appeler("langue_interface", { langue });

/**
 * Whether this page was loaded again after its web process ended; asked once
 * at start-up (the host then forgets it).
 * @returns {Promise<boolean>}
 */
export const repriseApresPanne = () => appeler("reprise_apres_panne");

/**
 * Adopts the pending opening; a demonstration never becomes the current file.
 * @param {boolean} demonstration
 * @returns {Promise<null>}
 */
export const confirmerOuverture = (demonstration) => appeler("confirmer_ouverture", { demonstration });

/** @returns {Promise<null>} */
export const abandonnerOuverture = () => appeler("abandonner_ouverture");

/**
 * Writes the current file, after its backup copies; refused ("modifie_ailleurs",
 * with the disk's text and its fingerprint) when the file changed on disk
 * since it was last read or written, unless it still holds the text whose
 * fingerprint is `remplace`.
 * @param {string} contenu the file text
 * @param {Date} instant now, for the hourly copy's stamp
 * @param {string | null} [remplace] the SHA-256 of the disk's text this one replaces, as a refusal gave it
 * @returns {Promise<string>} the file name
 */
export const enregistrer = (contenu, instant, remplace = null) =>
  appeler("enregistrer", { contenu, horodatage: horodatage(instant), remplace });

/**
 * @param {string} contenu the file text
 * @param {string} nomPropose
 * @returns {Promise<string | null>} the file name, null when the dialog is cancelled
 */
export const enregistrerSous = (contenu, nomPropose) => appeler("enregistrer_sous", { contenu, nomPropose });

/**
 * The current file's text when another writer left it there: neither the
 * text last read or written here, nor the one whose digest `connue` names.
 * @param {string | null} connue the SHA-256 of the disk's text the page already has
 * @returns {Promise<{ contenu: string, empreinte: string } | null>}
 */
export const relireFichier = (connue) => appeler("relire_fichier", { connue });

/** @returns {Promise<Detenteur[]>} the other instances holding the current file */
export const lireVerrous = () => appeler("lire_verrous");

/** @returns {Promise<CopieConflit[]>} the current file's conflict copies, oldest first */
export const listerCopiesConflit = () => appeler("lister_copies_conflit");

/**
 * @param {string} nom a conflict copy's file name, as listed
 * @returns {Promise<string>} its text
 */
export const lireCopieConflit = (nom) => appeler("lire_copie_conflit", { nom });

/**
 * Moves a conflict copy into the backups folder, under a name no copy kept there has.
 * @param {string} nom
 * @returns {Promise<null>}
 */
export const rangerCopieConflit = (nom) => appeler("ranger_copie_conflit", { nom });

/** @returns {Promise<Sauvegarde[]>} newest first */
export const listerSauvegardes = () => appeler("lister_sauvegardes");

/**
 * @param {string} nom a copy's file name
 * @returns {Promise<string>} its text
 */
export const lireSauvegarde = (nom) => appeler("lire_sauvegarde", { nom });

/**
 * Keeps the current file as a "before a restore" copy.
 * @param {Date} instant now
 * @returns {Promise<null>}
 */
export const copieAvantRestauration = (instant) =>
  appeler("copie_avant_restauration", { horodatage: horodatagePrecis(instant) });

/**
 * Writes an exported page where the user chooses.
 * @param {string} contenu the page
 * @param {string} nomPropose the proposed file name, without extension
 * @returns {Promise<string | null>} the file name, null when cancelled
 */
export const exporterHtml = (contenu, nomPropose) => appeler("exporter_html", { contenu, nomPropose });

/**
 * Writes one page per person into the folder the user chooses.
 * @param {{ nom: string, contenu: string }[]} pages
 * @returns {Promise<[string, number] | null>} the folder's name and the pages written, null when cancelled
 */
export const exporterHtmlDossier = (pages) => appeler("exporter_html_dossier", { pages });

/**
 * Writes a CSV text where the user chooses.
 * @param {string} contenu
 * @param {string} nomPropose the proposed file name, without extension
 * @returns {Promise<string | null>} the file name, null when cancelled
 */
export const exporterCsv = (contenu, nomPropose) => appeler("exporter_csv", { contenu, nomPropose });

/**
 * Asks the user for a CSV file to import.
 * @returns {Promise<{ nom: string, contenu: string } | null>} its name and decoded text, null when cancelled
 */
export const importerCsv = () => appeler("importer_csv");

/**
 * A page of a print as WebKit lays it out, in CSS pixels: its width and
 * height at the print's own scale, and the widest layout it shrinks onto the
 * sheet (what is wider is cut).
 * @typedef {{ largeur: number, hauteur: number, maximum: number }} FormatImpression
 */

/**
 * The print dialog: the printer and the sheet, for the print that follows.
 * @param {string} langue the interface's language: the dialog's title, and A4 paper in French
 * @returns {Promise<FormatImpression | null>} null when cancelled
 */
export const preparerImpression = (langue) => appeler("preparer_impression", { langue });

/**
 * The save dialog of a PDF, for the print that follows.
 * @param {string} nomPropose the proposed file name, without extension
 * @param {string} langue the interface's language: the dialog's title, and A4 paper in French
 * @returns {Promise<FormatImpression | null>} null when cancelled
 */
export const preparerPdf = (nomPropose, langue) => appeler("preparer_pdf", { nomPropose, langue });

/**
 * Prints the page as it stands where the last dialog chose; answers once it is printed.
 * @returns {Promise<string | null>} the PDF's file name, null for a printer
 */
export const imprimer = () => appeler("imprimer");

/** @returns {Promise<string>} the stored preferences' JSON text, "{}" when there is none */
export const lirePreferences = () => appeler("lire_preferences");

/**
 * @param {string} contenu the preferences' JSON text
 * @returns {Promise<null>}
 */
export const ecrirePreferences = (contenu) => appeler("ecrire_preferences", { contenu });

/** @returns {Promise<string>} */
export const version = () => appeler("version");

/**
 * Puts the window into full screen, or back.
 * @param {boolean} actif
 * @returns {Promise<null>}
 */
export const pleinEcran = (actif) => appeler("plein_ecran", { actif });

/**
 * Ends the application, releasing the lock of the current file: the last call.
 * @returns {Promise<null>}
 */
export const quitter = () => appeler("quitter");

/**
 * Asks, in a dialog modal to the window, whether to close on work that would
 * be lost; the texts are the page's, in its language.
 * @param {{ titre: string, message: string, detail: string, enregistrer: string, fermer: string, annuler: string }} textes
 * @returns {Promise<"enregistrer" | "fermer" | "annuler">}
 */
export const demanderFermeture = (textes) => appeler("demander_fermeture", textes);

/**
 * Asks every window of the application to close, each through its own close
 * sequence.
 * @returns {Promise<null>}
 */
export const fermerTout = () => appeler("fermer_tout");

/**
 * @param {() => void} fonction called at each close request of the window
 * @returns {() => void} ends the subscription
 */
export const surFermeture = (fonction) => ecouter("tessel://fermeture", () => fonction());

/**
 * @param {() => void} fonction called when files are handed to this window, to take with `planningRecu` and `csvRecu`
 * @returns {() => void} ends the subscription
 */
export const surFichiersRecus = (fonction) => ecouter("tessel://fichiers-recus", () => fonction());

/**
 * @param {() => void} fonction called when the current file changed on disk, by us or another writer
 * @returns {() => void} ends the subscription
 */
export const surFichierModifie = (fonction) => ecouter("tessel://fichier-modifie", () => fonction());

/**
 * @param {() => void} fonction called when a conflict copy of the current file appeared or went
 * @returns {() => void} ends the subscription
 */
export const surCopiesConflit = (fonction) => ecouter("tessel://copies-conflit", () => fonction());

/**
 * @param {() => void} fonction called when the current file's lock, or a conflict copy of it, changed
 * @returns {() => void} ends the subscription
 */
export const surVerrous = (fonction) => ecouter("tessel://verrous", () => fonction());

/**
 * The desktop's colour preference, as the native host reads it.
 * @returns {Promise<"clair" | "sombre">}
 */
export const themeSysteme = () => appeler("theme_systeme");

/**
 * Gives the window's own decorations the light or dark variant.
 * @param {boolean} sombre
 * @returns {Promise<null>}
 */
export const themeFenetre = (sombre) => appeler("theme_fenetre", { sombre });

/**
 * @param {(theme: unknown) => void} fonction called with "clair" or "sombre" when the desktop's preference changes
 * @returns {() => void} ends the subscription
 */
export const surThemeSysteme = (fonction) => ecouter("tessel://theme", fonction);
