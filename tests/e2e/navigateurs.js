// Two real browsers driven through WebDriver, for the exported pages: WebKit
// (the MiniBrowser of the WebKitGTK package, through WebKitWebDriver) and
// Chromium (Debian's chromium, through its chromedriver), each with a fresh
// profile. Every request the pages make is listed: both send their HTTP and
// HTTPS requests to a local proxy that notes and refuses them; Chromium's own
// background traffic would blur the proxy's list, so its pages' requests are
// read from its network log instead.
import { spawn, execFileSync } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { attendre } from "./webdriver.js";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const FENETRE = { width: 1280, height: 800 };

/**
 * A local proxy that refuses every request after noting its first line
 * ("CONNECT host:443 HTTP/1.1", "GET http://… HTTP/1.1").
 * @returns {Promise<{ port: number, connexions: () => string[], fermer: () => Promise<void> }>}
 */
async function mouchard() {
  /** @type {string[]} */
  const vues = [];
  const serveur = createServer((socket) => {
    socket.once("data", (octets) => {
      vues.push(octets.toString("latin1").split("\r\n")[0]);
      socket.destroy();
    });
    socket.on("error", () => {});
  });
  await new Promise((r) => serveur.listen(0, "127.0.0.1", () => r(null)));
  const adresse = serveur.address();
  return {
    port: typeof adresse === "object" && adresse ? adresse.port : 0,
    connexions: () => [...vues],
    fermer: () => new Promise((r) => serveur.close(() => r(undefined))),
  };
}

/** @returns {Promise<number>} */
async function portLibre() {
  const s = await mouchard();
  await s.fermer();
  return s.port;
}

/** @param {string} nom @returns {string} the program's path on PATH */
function surLeChemin(nom) {
  return execFileSync("sh", ["-c", `command -v ${nom}`], { encoding: "utf8" }).trim();
}

/**
 * @typedef {(methode: string, chemin: string, corps?: any) => Promise<any>} Requete
 * a WebDriver command of the session, by its path under the session's
 */

/**
 * What each browser needs: its driver, the capabilities of a session that
 * sends its requests through the proxy on `port`, the list of requests its
 * pages made, and how its reader comes to prefer dark pages: a desktop whose
 * GTK theme is in its dark variant for WebKit, Chromium's emulation of the
 * media feature.
 * @type {Record<string, {
 *   pilote: () => string,
 *   capacites: (port: number, profil: string, sansScript: boolean) => any,
 *   requetes: (commande: Requete, proxy: string[]) => Promise<string[]>,
 *   envSombre: NodeJS.ProcessEnv,
 *   sombre: (commande: Requete) => Promise<void>,
 * }>}
 */
const NAVIGATEURS = {
  WebKit: {
    pilote: () => "WebKitWebDriver",
    capacites: (port, _profil, sansScript) => ({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation", ...(sansScript ? ["--enable-javascript=false"] : [])] },
      proxy: { proxyType: "manual", httpProxy: `127.0.0.1:${port}`, sslProxy: `127.0.0.1:${port}` },
    }),
    requetes: async (_commande, proxy) => proxy,
    envSombre: { GTK_THEME: "Adwaita:dark" },
    sombre: async () => {},
  },
  Chromium: {
    pilote: () => surLeChemin("chromedriver"),
    capacites: (port, profil, sansScript) => ({
      browserName: "chrome",
      "goog:chromeOptions": {
        binary: surLeChemin("chromium"),
        args: [
          "--headless",
          ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
          "--disable-gpu",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--no-first-run",
          "--disable-quic",
          `--user-data-dir=${profil}`,
          `--proxy-server=http://127.0.0.1:${port}`,
          "--proxy-bypass-list=<-loopback>",
          ...(sansScript ? ["--blink-settings=scriptEnabled=false"] : []),
        ],
      },
      "goog:loggingPrefs": { performance: "ALL" },
    }),
    requetes: async (commande) => {
      const entrees = await commande("POST", "/se/log", { type: "performance" });
      return entrees
        .map((/** @type {{ message: string }} */ e) => JSON.parse(e.message).message)
        // The browser's own pages (the new tab page it starts on) are not ours.
        .filter((/** @type {any} */ m) => m.method === "Network.requestWillBeSent" && !/^chrome(-untrusted)?:/.test(m.params.documentURL))
        .map((/** @type {any} */ m) => m.params.request.url)
        .filter((/** @type {string} */ url) => !url.startsWith("data:"));
    },
    envSombre: {},
    sombre: async (commande) => {
      await commande("POST", "/goog/cdp/execute", {
        cmd: "Emulation.setEmulatedMedia",
        params: { features: [{ name: "prefers-color-scheme", value: "dark" }] },
      });
    },
  },
};

export const NOMS_NAVIGATEURS = Object.keys(NAVIGATEURS);

/**
 * @typedef {object} Navigateur
 * @property {(url: string) => Promise<void>} aller
 * @property {(script: string, ...args: any[]) => Promise<any>} executer a function body run in the page
 * @property {(css: string) => Promise<string>} trouver an element's reference
 * @property {(element: string) => Promise<void>} cliquer
 * @property {(element: string, texte: string) => Promise<void>} taper
 * @property {() => Promise<string>} capture a screenshot of the viewport, PNG in Base64
 * @property {() => Promise<string[]>} requetes the requests the pages made since the last call (URLs, or
 *   the first line of a request the proxy received)
 * @property {() => Promise<void>} fermer
 */

/**
 * Starts a browser's driver and one session.
 * @param {string} nom a key of NOMS_NAVIGATEURS
 * @param {{ sansScript?: boolean, sombre?: boolean }} [options] `sansScript`: the pages' scripts are
 *   disabled; `sombre`: the reader prefers dark pages
 * @returns {Promise<Navigateur>}
 */
export async function ouvrirNavigateur(nom, { sansScript = false, sombre = false } = {}) {
  const choix = NAVIGATEURS[nom];
  const proxy = await mouchard();
  const profil = await mkdtemp(join(tmpdir(), "tessel-navigateur-"));
  const port = await portLibre();
  const pilote = spawn(choix.pilote(), [`--port=${port}`], {
    env: { ...process.env, HOME: profil, ...(sombre ? choix.envSombre : {}) },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let journal = "";
  pilote.stderr?.on("data", (m) => (journal += m));
  const fini = new Promise((r) => pilote.once("exit", r));
  const base = `http://127.0.0.1:${port}`;
  let id = "";

  /** @param {string} methode @param {string} chemin @param {any} [corps] */
  const requete = async (methode, chemin, corps) => {
    const reponse = await fetch(base + chemin, {
      method: methode,
      headers: { "content-type": "application/json" },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    const lu = await reponse.json();
    if (!reponse.ok) throw new Error(`${nom} ${methode} ${chemin} : ${lu.value?.error} : ${lu.value?.message}`);
    return lu.value;
  };
  const fermer = async () => {
    if (id) await requete("DELETE", `/session/${id}`).catch(() => {});
    id = "";
    if (pilote.exitCode === null) pilote.kill("SIGTERM");
    await fini;
    await proxy.fermer();
    await rm(profil, { recursive: true, force: true });
  };
  try {
    await attendre(() => fetch(`${base}/status`).then((r) => r.ok, () => false), `démarrage du pilote de ${nom}`);
    id = (await requete("POST", "/session", { capabilities: { alwaysMatch: choix.capacites(proxy.port, profil, sansScript) } })).sessionId;
    // Both start smaller than the application's window, each its own way:
    // the pages are looked at in a window of the application's size.
    await requete("POST", `/session/${id}/window/rect`, FENETRE);
    if (sombre) await choix.sombre((methode, chemin, corps) => requete(methode, `/session/${id}${chemin}`, corps));
  } catch (erreur) {
    await fermer();
    throw new Error(`${/** @type {Error} */ (erreur).message}\n${journal}`);
  }
  const session = () => `/session/${id}`;
  /** @type {Requete} */
  const commande = (methode, chemin, corps) => requete(methode, session() + chemin, corps);
  let lues = 0;
  return {
    aller: (url) => requete("POST", `${session()}/url`, { url }),
    executer: (script, ...args) => requete("POST", `${session()}/execute/sync`, { script, args }),
    trouver: async (css) => (await requete("POST", `${session()}/element`, { using: "css selector", value: css }))[ELEMENT],
    cliquer: (element) => requete("POST", `${session()}/element/${element}/click`, {}),
    taper: (element, texte) => requete("POST", `${session()}/element/${element}/value`, { text: texte }),
    capture: () => requete("GET", `${session()}/screenshot`),
    requetes: async () => {
      const nouvelles = proxy.connexions().slice(lues);
      lues += nouvelles.length;
      return choix.requetes(commande, nouvelles);
    },
    fermer,
  };
}
