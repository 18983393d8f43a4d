// A seeded random user session in the real application: from a demonstration
// saved to a file, each step draws one thing a user can do (drag a post-it
// with a mouse, a pen or a finger, click any visible command, edit a value in
// place with a valid or hostile text, choose in a menu, press a key of the
// keyboard table, search, import a small CSV file through the scripted
// dialog, scroll, close and restart) and then checks what must always hold:
// no uncaught error and no unexpected message in the page, no typed text
// turned into markup, the file on disk equal to the planning in memory once
// saved and its backup copies beside it, undo of everything back to where the
// history started and redo back again, and the same planning reopened after a
// restart. The same seed replays the same walk.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, dossierTemporaire, pause } from "./webdriver.js";
import { dansLaPage, demanderFermeture, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { tirage } from "../../outils/tirage.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const DEMONSTRATIONS = ["demonstration-atelier.tessel", "demonstration-studio.tessel"].map((n) => join(RACINE, "demonstrations", n));

// The system's language is drawn (the C locale names none, which the
// interface takes as French); nothing else of the locale's variables counts.
const SANS_LANGUE = { LANGUAGE: "", LC_ALL: "" };
const LANGUES = ["C.UTF-8", "en_GB.UTF-8"];

// The history keeps 200 actions: past that its start is no longer known, so
// the walk restarts the application (a new history) before.
const LIMITE_HISTOIRE = 190;

/** The driver's codes of the keys used. */
const TOUCHE = {
  Entree: "\uE007",
  Echap: "\uE00C",
  Tab: "\uE004",
  Gauche: "\uE012",
  Droite: "\uE014",
  Haut: "\uE013",
  Bas: "\uE015",
  PagePrec: "\uE00E",
  PageSuiv: "\uE00F",
  Origine: "\uE011",
  F11: "\uE03B",
  Ctrl: "\uE009",
  Maj: "\uE008",
  Effacer: "\uE003",
};

/** Keys of the keyboard table, each with its modifiers. */
const TOUCHES = [
  { nom: "Ctrl+Z", touche: "z", avec: [TOUCHE.Ctrl] },
  { nom: "Ctrl+Y", touche: "y", avec: [TOUCHE.Ctrl] },
  { nom: "Ctrl+Maj+Z", touche: "Z", avec: [TOUCHE.Ctrl, TOUCHE.Maj] },
  { nom: "Échap", touche: TOUCHE.Echap, avec: [] },
  { nom: "Entrée", touche: TOUCHE.Entree, avec: [] },
  { nom: "Tab", touche: TOUCHE.Tab, avec: [] },
  { nom: "Maj+Tab", touche: TOUCHE.Tab, avec: [TOUCHE.Maj] },
  { nom: "F11", touche: TOUCHE.F11, avec: [] },
  { nom: "←", touche: TOUCHE.Gauche, avec: [] },
  { nom: "→", touche: TOUCHE.Droite, avec: [] },
  { nom: "↑", touche: TOUCHE.Haut, avec: [] },
  { nom: "↓", touche: TOUCHE.Bas, avec: [] },
  { nom: "Page préc.", touche: TOUCHE.PagePrec, avec: [] },
  { nom: "Page suiv.", touche: TOUCHE.PageSuiv, avec: [] },
  { nom: "Ctrl+Page suiv.", touche: TOUCHE.PageSuiv, avec: [TOUCHE.Ctrl] },
  { nom: "Origine", touche: TOUCHE.Origine, avec: [] },
  { nom: "Ctrl+F", touche: "f", avec: [TOUCHE.Ctrl] },
  { nom: "Ctrl+S", touche: "s", avec: [TOUCHE.Ctrl] },
  { nom: "Ctrl+O", touche: "o", avec: [TOUCHE.Ctrl] },
  { nom: "Ctrl+Maj+S", touche: "S", avec: [TOUCHE.Ctrl, TOUCHE.Maj] },
  { nom: "Espace", touche: " ", avec: [] },
];

/** Texts a user may type: plain ones, and ones that try to break something. */
const TEXTES_VALIDES = ["Revue client", "Préparer le devis", "Équipe Nord", "4", "1,5", "7,75", "0,5", "15/06/2027", "2027-03-01", "BANC", "AB", "12", "Congés d'été", "soudure, atelier"];
const TEXTES_HOSTILES = [
  "<img src=x onerror=alert(1)>",
  '<b style="outline:3px dotted lime">gras</b>',
  "<script>alert(1)</script>",
  '"><svg onload=alert(1)>',
  "x".repeat(5000),
  "é".repeat(101),
  "a\u0000b\u0007c\u001b[31m",
  "\u202Eédoc\u202C",
  "\u200F\u202Bشكرا\u202C",
  "deux\nlignes\r\nou plus",
  "\tTab\t",
  "   ",
  "",
  "e\u0301te\u0301",
  "\uFEFFzéro",
  "\uD800seul",
  "🙂".repeat(40),
  "{{nom}} ${x} %s {0}",
  "-3",
  "1e309",
  "99999999999",
  "31/02/2027",
  "2027-13-45",
  "0,3",
  "../../etc/passwd",
];

/**
 * Messages that only a fault shows, in both languages (the walk may change
 * it): a failure of the file store, or an internal error.
 */
const MESSAGES_FAUTIFS = [
  /^Could not (save|open|reopen|create|export|read|import)/,
  /^File “.*” rejected/,
  /^Backups? (unreadable|rejected)/,
  /^Restore cancelled/,
  /^Text unavailable/,
  /^Warning: “/,
  /^Enregistrement impossible/,
  /^Ouverture impossible/,
  /^Fichier « .* » refusé/,
  /^Impossible de rouvrir/,
  /^Sauvegardes? (illisibles?|refusée)/,
  /^Restauration abandonnée/,
  /^Création impossible/,
  /^Export impossible/,
  /^Lecture impossible/,
  /^Import impossible/,
  /^Texte indisponible/,
  /^Attention : « /,
  /\b(TypeError|ReferenceError|RangeError|SyntaxError|InvalidStateError|NotFoundError|DOMException)\b/,
  /is not a function|is not defined|Cannot read|\[object |\bundefined\b|\bNaN\b/,
];

// Records, in the page, what the invariants need between two checks: the
// uncaught errors, every text of the message line, elements and styles that
// a typed text could have produced, and the native dialogs the controller
// asked for. Installed at start and after each restart.
const SONDES = `
  const m = { erreurs: [], messages: [], balises: [], dialogues: [], historique: c.historique, surDisque: 0 };
  window.__marche = m;
  addEventListener("error", (e) => m.erreurs.push("erreur : " + e.message + " " + (e.error?.stack ?? "")));
  addEventListener("unhandledrejection", (e) => m.erreurs.push("promesse rejetée : " + (e.reason?.stack ?? String(e.reason))));
  const ligne = c.page.message;
  const noter = () => { if (ligne.textContent !== "") m.messages.push(ligne.textContent); };
  noter();
  new MutationObserver(noter).observe(ligne, { childList: true, characterData: true, subtree: true });
  const HOSTILES = "img, script:not([src]), iframe, object, embed, svg, b, [onerror], [onload], [onclick]";
  const examiner = (e) => {
    if (e.nodeType !== 1) return;
    for (const x of [e, ...e.querySelectorAll("*")]) {
      if (x.matches(HOSTILES)) m.balises.push(x.outerHTML.slice(0, 200));
      if ((x.getAttribute("style") ?? "").includes("lime")) m.balises.push("style : " + x.outerHTML.slice(0, 200));
    }
  };
  new MutationObserver((liste) => {
    for (const r of liste) {
      if (r.type === "childList") r.addedNodes.forEach(examiner);
      else examiner(r.target);
    }
  }).observe(document.documentElement, { childList: true, subtree: true, attributes: true, attributeFilter: ["style"] });
  // Each dialog takes the answer the walk chose for its kind, queued just
  // before the dialog is asked for: none (cancelled) unless one was chosen.
  m.reponses = {};
  const pont = c.pont;
  const repondu = (nom) => async (...a) => {
    const chemin = m.reponses[nom];
    delete m.reponses[nom];
    m.dialogues.push(nom + (chemin ? " → " + chemin : ""));
    if (chemin) await window.tessel.appeler("automatisation_dialogue", { chemin });
    return pont[nom](...a);
  };
  c.pont = { ...pont };
  for (const nom of ["ouvrir", "enregistrerSous", "exporterHtml", "exporterHtmlDossier", "exporterCsv", "importerCsv", "preparerImpression", "preparerPdf"]) {
    c.pont[nom] = repondu(nom);
  }
  return [...document.querySelectorAll(HOSTILES)].map((x) => x.outerHTML.slice(0, 200));`;

// The state the checks read after each step; the records are emptied.
const RELEVE = `
  const m = window.__marche;
  const h = c.historique;
  const nouvelle = m.historique !== h;
  m.historique = h;
  const releve = {
    erreurs: m.erreurs.splice(0), messages: m.messages.splice(0), balises: m.balises.splice(0), dialogues: m.dialogues.splice(0),
    nouvelle, passe: h.passe.length, futur: h.futur.length, modifications: c.modifications,
    fichier: c.fichier.nom, statut: c.fichier.statut,
    calme: c.enregistrement.enCours === null && c.enregistrement.minuterie === null,
    geste: c.gestes !== null && c.gestes.occupe && c.gestes.idEnMain === null,
    // What a gesture draws while it lasts, left behind when none is going on.
    traces: c.gestes !== null && !c.gestes.occupe
      ? [...document.querySelectorAll(".fantome, .deplace, .survol, .inserer-avant, .inserer-fin")].map((e) => e.className).concat(document.body.classList.contains("glisse") ? ["body.glisse"] : [])
      : [],
    revue: c.revue !== null,
    nomAffiche: c.page.nomPlanning.textContent === c.planning.nom,
  };
  if (args[0]) releve.texte = (await module("noyau/validation.js")).ecrirePlanning(c.planning);
  return releve;`;

// The elements a user could act on now: on screen, not covered, enabled.
const VISIBLES = `
  const [css] = args;
  const dedans = (x, y) => x >= 1 && y >= 1 && x < innerWidth - 1 && y < innerHeight - 1;
  return [...document.querySelectorAll(css)].flatMap((e) => {
    if (e.disabled || e.closest("[hidden], [inert]")) return [];
    const b = e.getBoundingClientRect();
    if (b.width < 3 || b.height < 3) return [];
    const x = Math.round(b.left + b.width / 2), y = Math.round(b.top + b.height / 2);
    if (!dedans(x, y)) return [];
    const dessus = document.elementFromPoint(x, y);
    if (dessus === null || !(dessus === e || e.contains(dessus))) return [];
    return [{
      x, y, gauche: Math.max(1, Math.ceil(b.left)), haut: Math.max(1, Math.ceil(b.top)),
      droite: Math.min(innerWidth - 2, Math.floor(b.right) - 1), bas: Math.min(innerHeight - 2, Math.floor(b.bottom) - 1),
      nom: e.getAttribute("data-action") ?? e.getAttribute("data-cible") ?? e.getAttribute("data-editer") ?? e.getAttribute("data-choix") ?? (e.id || e.tagName.toLowerCase()),
      valeur: e.getAttribute("data-valeur") ?? e.getAttribute("data-id") ?? e.getAttribute("data-date") ?? "",
      options: e.tagName === "SELECT" ? [...e.options].map((o) => o.value) : [],
    }];
  });`;

const CLIQUABLES = "[data-action], #precedent, #suivant, #aujourdhui, #annuler, #retablir, #bouton-afaire, #compteur-alertes, #bouton-reunion, #bouton-tableau, #presentation, #exporter, #reglages, [data-editer], .postit[data-id], input[type=checkbox], summary";

/**
 * @typedef {object} OptionsMarche
 * @property {number} graine
 * @property {number} pas the number of steps
 * @property {(ligne: string) => void} [journal] told the seed, each step, and the checks
 * @property {number} [tousLesCombien] steps between two undo/redo checkpoints (within the history's limit)
 * @property {number[]} [redemarrages] steps at which the application is closed and restarted, on top of those drawn
 * @property {boolean} [redemarrerAuHasard] whether a restart is one of the drawn actions
 * @property {(moment: "depart" | "fin", session: import("./webdriver.js").Session) => Promise<void>} [observer]
 *   called once the walk's planning is in place and after its last step, the
 *   application still running (the memory benchmark reads it there)
 */

/**
 * A fault the walk found: what broke, at which step of which seed.
 */
export class Defaut extends Error {}

/**
 * Walks `pas` steps from the seed, checking the invariants after each one;
 * throws a `Defaut` at the first fault, with the steps that led to it.
 * @param {OptionsMarche} options
 * @returns {Promise<{ actions: Record<string, number>, redemarrages: number, pointsDeControle: number }>}
 */
export async function marcher({ graine, pas, journal = () => {}, tousLesCombien = 25, redemarrages = [], redemarrerAuHasard = true, observer = async () => {} }) {
  journal(`graine ${graine} (GRAINE=${graine} pour rejouer), ${pas} pas`);
  const hasard = tirage(graine);
  /** @param {number} n */
  const entier = (n) => Math.floor(hasard() * n);
  /** @template T @param {T[]} liste @returns {T} */
  const un = (liste) => liste[entier(liste.length)];

  const systeme = { ...SANS_LANGUE, LANG: un(LANGUES) };
  const maison = await dossierTemporaire();
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>> | null} */
  let tessel = null;
  /** @type {string[]} */
  const historique = [];
  /** @type {Record<string, number>} */
  const actions = {};
  let numero = 0;
  let nbRedemarrages = 0;
  let pointsDeControle = 0;
  let chemin = join(maison.dossier, "Marche.tessel");
  const csv = join(maison.dossier, "Quelques tâches.csv");
  /** Paths the walk answered a dialog with, by file name. */
  /** @type {Map<string, string>} */
  const proposes = new Map([[basename(chemin), chemin]]);
  /** The text where the current history started, null when not known. */
  /** @type {string | null} */
  let base = null;
  /** The change count when each file became the current one: a save of a later change leaves copies. */
  /** @type {Map<string, number>} */
  let depuis = new Map();
  /** The change count at the last check of the file. */
  let modifications = 0;

  const session = () => {
    if (tessel === null) throw new Error("l'application ne tourne pas");
    return tessel.session;
  };
  /** @param {string} corps @param {...any} args */
  const page = (corps, ...args) => dansLaPage(session(), corps, ...args);
  /** @param {string} quoi @returns {never} */
  const faute = (quoi) => {
    throw new Defaut(`${quoi}\n  graine ${graine}, pas ${numero}\n  derniers pas :\n    ${historique.slice(-12).join("\n    ")}`);
  };

  const arreter = async () => {
    await tessel?.fermer();
    tessel = null;
  };

  /** Starts the application on the walk's home; records its starting state. */
  const demarrer = async () => {
    // Xvfb resets when its last client leaves: a start right after a close
    // may find no display for a moment, which is the test machine, not Tessel'.
    tessel = await sessionAvecStatut({ maison, env: systeme }).catch(async (/** @type {Error} */ erreur) => {
      if (!/aucun affichage graphique/.test(erreur.message)) throw erreur;
      journal("  pas d'affichage au démarrage, nouvel essai");
      await pause(1000);
      return sessionAvecStatut({ maison, env: systeme });
    });
    const presentes = await page(SONDES);
    if (presentes.length > 0) faute(`balises interdites dès le démarrage : ${presentes.join(" ; ")}`);
  };

  /**
   * Real pointer actions.
   * @param {string} type
   * @param {any[]} suite
   */
  const pointeur = (type, suite) => session().actions([{ type: "pointer", id: `p-${type}`, parameters: { pointerType: type }, actions: suite }]);
  /** @param {{ x: number, y: number }} p */
  const clic = (p) =>
    pointeur("mouse", [
      { type: "pointerMove", x: p.x, y: p.y, duration: 0 },
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ]);
  /** @param {string} touche @param {string[]} [avec] */
  const taper = (touche, avec = []) =>
    session().actions([
      {
        type: "key",
        id: "clavier",
        actions: [...avec.map((value) => ({ type: "keyDown", value })), { type: "keyDown", value: touche }, { type: "keyUp", value: touche }, ...[...avec].reverse().map((value) => ({ type: "keyUp", value }))],
      },
    ]);
  /** @param {string} css @returns {Promise<any[]>} */
  const visibles = (css) => page(VISIBLES, css);
  /** A point drawn inside an element's box. */
  const pointDans = (/** @type {any} */ e) => ({ x: e.gauche + entier(Math.max(1, e.droite - e.gauche)), y: e.haut + entier(Math.max(1, e.bas - e.haut)) });

  /**
   * The answers of this step's dialogs, by kind: a CSV file to import, and
   * for "Enregistrer sous…" (and a new planning) a new file or a cancel.
   */
  const choisirReponses = async () => {
    const sous = hasard() < 0.5 ? join(maison.dossier, `Marche ${numero}.tessel`) : "";
    if (sous !== "") proposes.set(basename(sous), sous);
    await page("window.__marche.reponses = args[0];", { importerCsv: csv, enregistrerSous: sous });
  };


  /**
   * Like `visibles`, but first scrolls one element of the panel matching
   * `css`, drawn among all of them, into view, as a user scrolls to it.
   * @param {string} css
   */
  const amener = async (css) => {
    const n = await page("return [...document.querySelectorAll(args[0])].filter((e) => !e.disabled && !e.closest('[hidden]')).length;", `#panneau :is(${css})`);
    if (n === 0) return [];
    const rang = entier(n);
    const marque = await page(
      `const e = [...document.querySelectorAll(args[0])].filter((e) => !e.disabled && !e.closest('[hidden]'))[args[1]];
       e.scrollIntoView({ block: "center" });
       document.querySelectorAll("[data-marche-amene]").forEach((x) => x.removeAttribute("data-marche-amene"));
       e.setAttribute("data-marche-amene", "");
       return true;`,
      `#panneau :is(${css})`,
      rang,
    );
    const trouves = marque ? await visibles("[data-marche-amene]") : [];
    await page('document.querySelectorAll("[data-marche-amene]").forEach((x) => x.removeAttribute("data-marche-amene"));');
    return trouves;
  };

  /** Opens what holds values and menus: a task sheet, or the settings. */
  const ouvrirQuelqueChose = async () => {
    const postits = hasard() < 0.6 ? await visibles(".postit[data-id]") : [];
    const cible = postits.length > 0 ? un(postits) : (await visibles("#reglages"))[0];
    if (cible === undefined) return "rien à ouvrir";
    await clic(cible);
    return `cliquer ${cible.nom} ${cible.valeur}`;
  };

  // What each drawn action does; each returns a description for the log.
  /** @type {Record<string, { poids: number, faire: () => Promise<string> }>} */
  const ACTIONS = {
    glisser: {
      poids: 20,
      faire: async () => {
        const postits = await visibles(".postit[data-id]");
        const cibles = await visibles("[data-cible]");
        if (postits.length === 0 || cibles.length === 0) return "glisser : rien à glisser";
        const de = un(postits);
        const cible = un(cibles);
        const a = pointDans(cible);
        const type = un(["mouse", "pen", "touch", "doigt", "doigt-rapide", "doigt-interrompu", "deux-doigts"]);
        const echap = !type.startsWith("doigt") && type !== "deux-doigts" && hasard() < 0.1;
        if (type.startsWith("doigt") || type === "deux-doigts") {
          await doigt(de, a, type === "doigt-rapide" ? 0 : 400 + entier(300), type === "doigt-interrompu", type === "deux-doigts");
        } else {
          const pauses = Array.from({ length: 3 }, () => ({ type: "pause", duration: 0 }));
          await session().actions([
            {
              type: "pointer",
              id: `p-${type}`,
              parameters: { pointerType: type },
              actions: [
                { type: "pointerMove", x: de.x, y: de.y, duration: 0 },
                { type: "pointerDown", button: 0 },
                { type: "pointerMove", x: de.x + 8, y: de.y + 4, duration: 50 },
                { type: "pointerMove", x: a.x, y: a.y, duration: 150 + entier(200) },
                { type: "pointerUp", button: 0 },
              ],
            },
            ...(echap ? [{ type: "key", id: "clavier", actions: [...pauses, { type: "keyDown", value: TOUCHE.Echap }, { type: "keyUp", value: TOUCHE.Echap }] }] : []),
          ]);
        }
        return `glisser (${type}${echap ? ", Échap" : ""}) ${de.valeur} → ${cible.nom ?? ""} ${cible.valeur} (${a.x}, ${a.y})`;
      },
    },
    cliquer: {
      poids: 30,
      faire: async () => {
        const liste = await visibles(CLIQUABLES);
        if (liste.length === 0) return "cliquer : rien de visible";
        const e = un(liste);
        await clic(e);
        return `cliquer ${e.nom}${e.valeur ? ` [${e.valeur.slice(0, 40)}]` : ""}`;
      },
    },
    cliquerPanneau: {
      poids: 12,
      faire: async () => {
        const liste = await amener("[data-action], [data-editer], summary, input[type=checkbox]");
        if (liste.length === 0) return `cliquer dans le panneau : ${await ouvrirQuelqueChose()}`;
        const e = liste[0];
        await clic(e);
        return `cliquer dans le panneau ${e.nom}${e.valeur ? ` [${e.valeur.slice(0, 40)}]` : ""}`;
      },
    },
    editer: {
      poids: 16,
      faire: async () => {
        let liste = hasard() < 0.5 ? await amener("[data-editer]") : await visibles("[data-editer]");
        let avant = "";
        if (liste.length === 0) {
          avant = `${await ouvrirQuelqueChose()}, puis `;
          liste = await visibles("[data-editer]");
        }
        if (liste.length === 0) return `éditer : ${avant}rien d'éditable`;
        const e = un(liste);
        await clic(e);
        const saisie = await page(
          "const s = document.activeElement; return s?.hasAttribute('data-saisie') ? { cle: s.getAttribute('data-saisie'), type: s.type ?? '', ligne: s.tagName !== 'TEXTAREA' } : null;",
        );
        if (saisie === null) return `${avant}éditer ${e.nom} : pas de saisie`;
        const texte = hasard() < 0.55 ? un(TEXTES_HOSTILES) : un(TEXTES_VALIDES);
        const auClavier = texte.length > 0 && texte.length <= 30 && /^[\p{L}\p{N} <>="'/(),.;:!?{}$%-]*$/u.test(texte) && hasard() < 0.5;
        if (auClavier) {
          await session().actions([{ type: "key", id: "clavier", actions: [...texte].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }]);
        } else {
          await page("const s = document.activeElement; s.value = args[0]; s.dispatchEvent(new Event('input', { bubbles: true }));", texte);
        }
        const fin = un(["Entrée", "Entrée", "Tab", "Échap", "clic ailleurs"]);
        if (fin === "Entrée") await taper(TOUCHE.Entree, saisie.ligne ? [] : [TOUCHE.Ctrl]);
        else if (fin === "Tab") await taper(TOUCHE.Tab);
        else if (fin === "Échap") await taper(TOUCHE.Echap);
        else await clic(await page("const b = document.getElementById('nom-planning').closest('.marque').getBoundingClientRect(); return { x: Math.round(b.left + 4), y: Math.round(b.top + 4) };"));
        return `${avant}éditer ${saisie.cle} ← ${JSON.stringify(texte.length > 40 ? `${texte.slice(0, 20)}…(${texte.length})` : texte)}${auClavier ? " au clavier" : ""}, ${fin}`;
      },
    },
    choisir: {
      poids: 6,
      faire: async () => {
        const menus = async () => (await (hasard() < 0.5 ? amener("select[data-choix]") : visibles("select[data-choix]"))).filter((e) => e.options.length > 0);
        let liste = await menus();
        let avant = "";
        if (liste.length === 0) {
          avant = `${await ouvrirQuelqueChose()}, puis `;
          liste = await menus();
        }
        if (liste.length === 0) return `choisir : ${avant}aucun menu`;
        const e = un(liste);
        const valeur = un(e.options);
        await page(
          "const m = [...document.querySelectorAll('select[data-choix]')].find((x) => x.getAttribute('data-choix') === args[0]); m.focus(); m.value = args[1]; m.dispatchEvent(new Event('change', { bubbles: true }));",
          e.nom,
          valeur,
        );
        return `${avant}choisir ${e.nom} = ${valeur}`;
      },
    },
    touche: {
      poids: 16,
      faire: async () => {
        const t = un(TOUCHES);
        await taper(t.touche, t.avec);
        return `touche ${t.nom}`;
      },
    },
    chercher: {
      poids: 3,
      faire: async () => {
        const texte = un(["devis", "a", "<b>", "\u202E", "zzz", "é", ""]);
        await taper("f", [TOUCHE.Ctrl]);
        if (texte !== "") await session().actions([{ type: "key", id: "clavier", actions: [...texte].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]) }]);
        const fin = un(["Entrée", "Échap", "rien"]);
        if (fin !== "rien") await taper(fin === "Entrée" ? TOUCHE.Entree : TOUCHE.Echap);
        return `chercher ${JSON.stringify(texte)}, ${fin}`;
      },
    },
    importer: {
      poids: 3,
      faire: async () => {
        await page(
          `const { rendre } = await module("controleur/affichage.js");
           Object.assign(c.etat, { ecran: { type: "reglages" }, panneauOuvert: true, edition: null });
           rendre(c);
           document.querySelector('#panneau [data-action="importer-csv"]')?.scrollIntoView({ block: "center" });`,
        );
        const bouton = (await visibles('#panneau [data-action="importer-csv"]'))[0];
        if (bouton === undefined) return "importer : pas de bouton";
        await clic(bouton);
        const apercu = await attendre(async () => (await page("return c.etat.ecranPlateau.type === 'import';")) === true, "aperçu de l'import", 5000).then(() => true, () => false);
        if (!apercu || hasard() < 0.3) return `importer ${basename(csv)}${apercu ? "" : " : pas d'aperçu"}`;
        const inconnus = (await visibles("#plateau select[data-choix]")).filter((e) => e.options.length > 0);
        const choix = inconnus.map((m) => [m.nom, un(m.options)]);
        for (const [nom, valeur] of choix) {
          await page(
            "const m = [...document.querySelectorAll('#plateau select[data-choix]')].find((x) => x.getAttribute('data-choix') === args[0]); m.value = args[1]; m.dispatchEvent(new Event('change', { bubbles: true }));",
            nom,
            valeur,
          );
        }
        const valider = (await visibles('#plateau [data-action="valider-import"]'))[0];
        if (valider !== undefined) await clic(valider);
        return `importer ${basename(csv)}, ${choix.map(([n, v]) => `${n} = ${v}`).join(", ")}${valider === undefined ? ", rien à valider" : ", valider"}`;
      },
    },
    restaurer: {
      poids: 2,
      faire: async () => {
        await page(
          `const { rendre } = await module("controleur/affichage.js");
           Object.assign(c.etat, { ecran: { type: "reglages" }, panneauOuvert: true, edition: null });
           rendre(c);`,
        );
        const [bouton] = await amener('[data-action="sauvegardes"]');
        if (bouton === undefined) return "restaurer : pas de bouton";
        await clic(bouton);
        const liste = await attendre(async () => (await page("return c.etat.ecran.type === 'sauvegardes' && !c.etat.ecran.chargement;")) === true, "liste des sauvegardes", 5000).then(() => true, () => false);
        if (!liste) return "restaurer : pas de liste";
        const [copie] = await amener('[data-action="choisir-sauvegarde"]');
        if (copie === undefined) return "restaurer : aucune copie";
        await clic(copie);
        await attendre(async () => (await page("return c.etat.ecran.type === 'sauvegardes' && c.etat.ecran.choix !== null;")) === true, "copie choisie", 5000).catch(() => {});
        const [restaurer] = hasard() < 0.7 ? await amener('[data-action="restaurer-sauvegarde"]') : [];
        if (restaurer !== undefined) await clic(restaurer);
        return `restaurer : copie ${copie.valeur}${restaurer === undefined ? ", regardée" : ", restaurée"}`;
      },
    },
    defiler: {
      poids: 4,
      faire: async () => {
        const ou = un(["#plateau", "#panneau .panneau-contenu"]);
        const x = entier(1500);
        const y = entier(2500);
        await page("const e = document.querySelector(args[0]); if (e) { e.scrollLeft = args[1]; e.scrollTop = args[2]; }", ou, x, y);
        return `défiler ${ou} à (${x}, ${y})`;
      },
    },
    doubleClic: {
      poids: 3,
      faire: async () => {
        const cases = await visibles("#plateau [data-cible]");
        if (cases.length === 0) return "double clic : aucune case";
        const e = un(cases);
        const p = pointDans(e);
        const appui = [{ type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }];
        await pointeur("mouse", [{ type: "pointerMove", x: p.x, y: p.y, duration: 0 }, ...appui, ...appui]);
        return `double clic ${e.nom} ${e.valeur} (${p.x}, ${p.y})`;
      },
    },
    redemarrer: {
      poids: redemarrerAuHasard ? 1 : 0,
      faire: async () => {
        await redemarrer();
        return "fermer et redémarrer";
      },
    },
  };

  /**
   * A finger as the page sees one: synthetic touch Pointer Events, held
   * `tenue` ms, then moved (the driver's touch actions arrive as a mouse);
   * it ends lifted, or cancelled by the system, and a second finger may
   * touch and lift meanwhile, which the gesture must ignore.
   * @param {{ x: number, y: number }} de
   * @param {{ x: number, y: number }} a
   * @param {number} tenue
   * @param {boolean} interrompu
   * @param {boolean} second
   */
  const doigt = (de, a, tenue, interrompu, second) =>
    session().executerAsync(
      `const [de, a, tenue, interrompu, second] = arguments;
       const fini = arguments[arguments.length - 1];
       const envoyer = (type, x, y, id = 9) => (document.elementFromPoint(x, y) ?? document.body).dispatchEvent(new PointerEvent(type, {
         pointerType: "touch", pointerId: id, isPrimary: id === 9, clientX: x, clientY: y,
         button: type === "pointermove" ? -1 : 0, buttons: type === "pointerup" || type === "pointercancel" ? 0 : 1, bubbles: true, cancelable: true, composed: true }));
       const dormir = (ms) => new Promise((r) => setTimeout(r, ms));
       (async () => {
         envoyer("pointerdown", de.x, de.y);
         await dormir(tenue);
         for (let i = 1; i <= 8; i++) {
           envoyer("pointermove", de.x + ((a.x - de.x) * i) / 8, de.y + ((a.y - de.y) * i) / 8);
           if (second && i === 4) {
             envoyer("pointerdown", a.x, de.y, 10);
             envoyer("pointermove", a.x + 20, de.y + 20, 10);
             envoyer("pointerup", a.x + 20, de.y + 20, 10);
           }
           await dormir(25);
         }
         envoyer(interrompu ? "pointercancel" : "pointerup", a.x, a.y);
       })().then(() => fini(null), (e) => fini(String(e)));`,
      de,
      a,
      tenue,
      interrompu,
      second,
    );

  /**
   * Reads the page's state; with `texte`, its planning written as the file is.
   * @param {boolean} texte
   */
  const relever = async (texte) => {
    const r = await page(RELEVE, texte);
    for (const erreur of r.erreurs) faute(`erreur non rattrapée dans la page : ${erreur}`);
    for (const balise of r.balises) faute(`un texte saisi est devenu du balisage : ${balise}`);
    for (const dialogue of r.dialogues) journal(`  dialogue : ${dialogue}`);
    for (const texteMessage of r.messages) {
      journal(`  message : ${texteMessage.length > 160 ? `${texteMessage.slice(0, 160)}…` : texteMessage}`);
      if (MESSAGES_FAUTIFS.some((motif) => motif.test(texteMessage))) faute(`message inattendu : ${texteMessage}`);
    }
    if (r.geste) faute("un glisser reste en cours après le geste");
    if (r.traces.length > 0) faute(`un geste fini laisse des traces : ${r.traces.join(", ")}`);
    if (r.statut === "erreur") faute("le dernier enregistrement a échoué");
    if (!r.nomAffiche) faute("la barre du haut ne montre pas le nom du planning en mémoire");
    return r;
  };

  /** Waits until no save is pending, then checks the file against the planning. */
  const verifierDisque = async () => {
    /** @type {any} */
    let r;
    await attendre(async () => {
      r = await relever(false);
      return r.calme && r.statut === "enregistre";
    }, "enregistrement terminé", 15000).catch(() => faute(`enregistrement jamais terminé : statut ${r?.statut}, ${r?.calme ? "" : "en cours"}`));
    r = await relever(true);
    if (!r.calme || r.statut !== "enregistre") return verifierDisque();
    const attendu = proposes.get(r.fichier ?? "");
    if (attendu === undefined) faute(`fichier courant inconnu de la marche : ${r.fichier}`);
    chemin = attendu;
    const disque = readFileSync(chemin, "utf8");
    if (disque !== r.texte) faute(`le fichier « ${r.fichier} » ne contient pas le planning en mémoire${premiereDifference(disque, r.texte)}`);
    if (!existsSync(`${chemin}.verrou`)) faute(`le verrou de « ${r.fichier} » a disparu`);
    if (!depuis.has(chemin)) depuis.set(chemin, r.modifications);
    if (r.modifications > (depuis.get(chemin) ?? 0)) {
      const radical = basename(chemin).replace(/\.tessel$/, "");
      const copies = existsSync(`${chemin}.sauvegardes`) ? readdirSync(`${chemin}.sauvegardes`) : [];
      const horaire = copies.some((n) => n.startsWith(`${radical}_`) && /_\d{4}-\d\d-\d\d_\d\d\.tessel$/.test(n));
      const journaliere = copies.some((n) => n.startsWith(`${radical}_jour_`));
      if (!horaire || !journaliere) faute(`copies de sauvegarde manquantes pour « ${r.fichier} » : ${copies.join(", ") || "aucune"}`);
    }
    return r;
  };

  /** Closes the window as a user does, starts again, and checks the reopened planning. */
  const redemarrer = async () => {
    // Half the time the window is closed at once, a change maybe still waiting for its save.
    const avant = hasard() < 0.5 ? await relever(true) : await verifierDisque();
    const pids = session().processus();
    demanderFermeture(pids);
    const statut = await tessel?.statut();
    if (statut !== "0") faute(`l'application fermée finit avec le statut ${statut}`);
    await tessel?.fermer();
    tessel = null;
    nbRedemarrages += 1;
    await demarrer();
    const apres = await relever(true);
    if (apres.fichier !== avant.fichier) faute(`après le redémarrage, « ${apres.fichier} » est ouvert au lieu de « ${avant.fichier} »`);
    if (apres.texte !== avant.texte) faute(`le planning rouvert n'est pas celui qui était fermé${premiereDifference(avant.texte, apres.texte)}`);
    await verifierDisque();
    base = apres.texte;
    depuis = new Map([[chemin, apres.modifications]]);
    modifications = apres.modifications;
  };

  /** Undoes everything, checks the start, redoes it all, checks the end and the file. */
  const pointDeControle = async () => {
    const r = await page(
      `if (c.revue !== null || (c.gestes?.occupe ?? false)) return null;
       const { ecrirePlanning } = await module("noyau/validation.js");
       const { annuler, retablir } = await module("controleur/commandes.js");
       const n = c.historique.passe.length;
       const fin = ecrirePlanning(c.planning);
       for (let i = 0; i < n; i++) annuler(c);
       const debut = ecrirePlanning(c.planning);
       const reste = c.historique.passe.length;
       for (let i = 0; i < n; i++) retablir(c);
       return { n, fin, debut, reste, apres: ecrirePlanning(c.planning) };`,
    );
    if (r === null) return;
    pointsDeControle += 1;
    if (r.reste !== 0) faute(`${r.reste} action(s) restent à annuler après ${r.n} annulations`);
    if (base !== null && r.debut !== base) faute(`tout annuler (${r.n} actions) ne ramène pas au planning de départ${premiereDifference(base, r.debut)}`);
    if (r.apres !== r.fin) faute(`tout rétablir (${r.n} actions) ne ramène pas au dernier planning${premiereDifference(r.fin, r.apres)}`);
    const disque = await verifierDisque();
    journal(`  point de contrôle : ${r.n} actions annulées puis rétablies${base === null ? " (départ inconnu)" : ""}`);
    return disque;
  };

  try {
    await writeFile(
      csv,
      [
        "Titre;Projet;Description;Durée estimée (h);Priorité;Échéance;Étiquettes",
        "Monter le banc;;;2,5;Haute;15/06/2027;atelier",
        '<img src=x onerror=alert(1)>;Nouveau <b>projet</b>;"<b style=""outline:3px dotted lime"">gras</b>";1;Basse;;<i>x</i>',
        "\u202Eélbat;;;;Moyenne;;",
        "",
      ].join("\r\n"),
    );
    await demarrer();
    const demonstration = un(DEMONSTRATIONS);
    await mettreEnFile(session(), demonstration);
    await page("await fichiers.ouvrirFichier(c);");
    await attendre(async () => (await page("return c.fichier.statut;")) === "demo", "démonstration ouverte");
    await mettreEnFile(session(), chemin);
    await page("await enregistrement.enregistrerSous(c);");
    await attendre(async () => (await page("return c.fichier.nom;")) === basename(chemin), "démonstration enregistrée sous");
    const depart = await verifierDisque();
    base = depart.texte;
    modifications = depart.modifications;
    journal(`départ : ${basename(demonstration)} enregistrée sous ${basename(chemin)}, système en ${systeme.LANG}`);
    await observer("depart", session());

    const tirables = Object.entries(ACTIONS).filter(([, a]) => a.poids > 0);
    const total = tirables.reduce((s, [, a]) => s + a.poids, 0);
    for (numero = 1; numero <= pas; numero += 1) {
      let choix = entier(total);
      const [nom, action] = tirables.find(([, a]) => (choix -= a.poids) < 0) ?? tirables[0];
      const forcee = redemarrages.includes(numero);
      await choisirReponses();
      const ligne = forcee ? (await redemarrer(), "fermer et redémarrer") : await action.faire();
      actions[forcee ? "redemarrer" : nom] = (actions[forcee ? "redemarrer" : nom] ?? 0) + 1;
      historique.push(`${numero}. ${ligne}`);
      journal(`pas ${numero} : ${ligne}`);
      await pause(60);
      let r = await relever(false);
      if (r.nouvelle) base = r.passe === 0 ? (await relever(true)).texte : null;
      // Now and then the next step comes before the save: a change made
      // while a save waits or runs; the file is checked after a later step.
      const presse = hasard() < 0.25;
      if (r.modifications !== modifications && !presse) {
        r = await verifierDisque();
        modifications = r.modifications;
      } else if (numero % 5 === 0 && !presse) {
        await verifierDisque();
      }
      if (r.passe >= 200) base = null;
      if (numero % tousLesCombien === 0 || numero === pas) {
        const c = await pointDeControle();
        if (c) modifications = c.modifications;
      }
      if (r.passe >= LIMITE_HISTOIRE) {
        await redemarrer();
        historique.push(`${numero}. (historique plein) fermer et redémarrer`);
      }
    }
    await observer("fin", session());
    return { actions, redemarrages: nbRedemarrages, pointsDeControle };
  } catch (erreur) {
    if (erreur instanceof Defaut) throw erreur;
    // The driver failing mid-walk: say at which step, and whether the
    // application and its web process were still there.
    const vivants = tessel === null ? [] : session().processus().flatMap((pid) => {
      try {
        return [readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0]];
      } catch {
        return [];
      }
    }).filter((nom) => /tessel|WebKitWebProcess/.test(nom));
    return faute(`${erreur instanceof Error ? erreur.message : String(erreur)}\n  processus encore là : ${vivants.map((n) => basename(n)).join(", ") || "aucun"}`);
  } finally {
    await arreter().catch(() => {});
    await maison.effacer();
  }
}

/**
 * Where two texts part, for a fault's message.
 * @param {string} a
 * @param {string} b
 */
function premiereDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i += 1;
  return ` (écart au caractère ${i} : ${JSON.stringify(a.slice(Math.max(0, i - 60), i + 60))} / ${JSON.stringify(b.slice(Math.max(0, i - 60), i + 60))})`;
}
