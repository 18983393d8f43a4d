// The colour scheme in the real application: the desktop's preference read at
// start from the settings portal (a stand-in on a private session bus) or
// from GTK's settings where there is no portal, its change followed while
// Tessel' runs, and the application's own setting, which overrides it both
// ways and is kept after a restart. Each case checks what is drawn (the
// page's background) and the variant of the window's decorations.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { attendre, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import { pagePrete, varianteFenetre } from "./tessel.js";
import { busAvecPortail } from "./portail.js";

/** The page's background as drawn in each scheme. */
const FONDS = { clair: "rgb(243, 241, 236)", sombre: "rgb(26, 24, 21)" };
const VARIANTES = { clair: "", sombre: "dark" };

/**
 * GTK's own settings of the temporary home, as a desktop without portal sets
 * them: the dark variant asked for.
 * @param {import("./webdriver.js").Maison} maison
 */
async function gtkSombre(maison) {
  const dossier = join(/** @type {string} */ (maison.env.XDG_CONFIG_HOME), "gtk-3.0");
  await mkdir(dossier, { recursive: true });
  await writeFile(join(dossier, "settings.ini"), "[Settings]\ngtk-application-prefer-dark-theme=1\n");
}

/**
 * The scheme the page carries, its background as drawn, and the decorations' variant.
 * @param {import("./webdriver.js").Session} session
 */
async function lire(session) {
  const [theme, fond] = await session.executer("return [document.documentElement.dataset.theme ?? null, getComputedStyle(document.body).backgroundColor];");
  return { theme, fond, variante: varianteFenetre(session.processus()) };
}

/**
 * Waits until the page and the window show a scheme.
 * @param {import("./webdriver.js").Session} session
 * @param {"clair" | "sombre"} schema
 * @param {string} quoi
 */
async function attendreSchema(session, schema, quoi) {
  const attendu = { theme: schema, fond: FONDS[schema], variante: VARIANTES[schema] };
  let lu = {};
  await attendre(async () => JSON.stringify((lu = await lire(session))) === JSON.stringify(attendu), quoi, 10000).catch(() => {});
  assert.deepEqual(lu, attendu, quoi);
}

/**
 * Chooses in the settings' menu, as its change does.
 * @param {import("./webdriver.js").Session} session
 * @param {string} choix
 */
async function choisir(session, choix) {
  await session.executer(`
    if (document.querySelector('[data-choix="theme"]') === null) document.getElementById("reglages").click();
    const menu = document.querySelector('[data-choix="theme"]');
    menu.value = arguments[0];
    menu.dispatchEvent(new Event("change", { bubbles: true }));`, choix);
}

/**
 * Waits for the display preferences written with this choice.
 * @param {import("./webdriver.js").Maison} maison
 * @param {string} choix
 */
async function preferenceEcrite(maison, choix) {
  const fichier = join(/** @type {string} */ (maison.env.XDG_CONFIG_HOME), "fr.velmora.tessel", "affichage.json");
  await attendre(async () => JSON.parse(await readFile(fichier, "utf8").catch(() => "{}")).theme === choix, `préférence « ${choix} » écrite`, 10000);
}

describe("the colour scheme", () => {
  /**
   * @type {{ nom: string, portail: number | null | "aucun bus", ancien?: boolean, gtk?: boolean, attendu: "clair" | "sombre" }[]}
   */
  const DEPARTS = [
    { nom: "the portal prefers dark", portail: 1, attendu: "sombre" },
    { nom: "the portal prefers light, over GTK's dark variant", portail: 2, gtk: true, attendu: "clair" },
    { nom: "the portal states no preference: GTK's dark variant", portail: 0, gtk: true, attendu: "sombre" },
    { nom: "an older portal, with Read only, prefers dark", portail: 1, ancien: true, attendu: "sombre" },
    { nom: "a bus without portal: GTK's dark variant", portail: null, gtk: true, attendu: "sombre" },
    { nom: "no bus, no preference anywhere", portail: "aucun bus", attendu: "clair" },
  ];

  describe("read at start", () => {
    for (const { nom, portail, ancien, gtk, attendu } of DEPARTS) {
      test(nom, async () => {
        const bus = portail === "aucun bus" ? null : await busAvecPortail(portail, { ancien });
        const maison = await dossierTemporaire();
        try {
          if (gtk) await gtkSombre(maison);
          const session = await ouvrirSession({ maison, env: bus?.env ?? {} });
          try {
            await pagePrete(session);
            await attendreSchema(session, attendu, nom);
          } finally {
            await session.fermer();
          }
        } finally {
          await maison.effacer();
          await bus?.fermer();
        }
      });
    }
  });

  test("a change of the desktop's preference while Tessel' runs switches the page and the window", async () => {
    const bus = await busAvecPortail(2);
    try {
      const session = await ouvrirSession({ env: bus.env });
      try {
        await pagePrete(session);
        await attendreSchema(session, "clair", "light at start");
        await bus.changer(1);
        await attendreSchema(session, "sombre", "dark once the desktop is");
        await bus.changer(0);
        await attendreSchema(session, "clair", "no preference: the default, light");
        await bus.changer(1);
        await attendreSchema(session, "sombre", "dark again");
      } finally {
        await session.fermer();
      }
    } finally {
      await bus.fermer();
    }
  });

  test("the application's setting overrides the desktop both ways and is kept after a restart", async () => {
    const bus = await busAvecPortail(1);
    const maison = await dossierTemporaire();
    /** @param {(session: import("./webdriver.js").Session) => Promise<void>} corps */
    const lancer = async (corps) => {
      const session = await ouvrirSession({ maison, env: bus.env });
      try {
        await pagePrete(session);
        await corps(session);
      } finally {
        await session.fermer();
      }
    };
    try {
      await lancer(async (session) => {
        await attendreSchema(session, "sombre", "the desktop's dark at start");
        await choisir(session, "clair");
        await attendreSchema(session, "clair", "light chosen on a dark desktop");
        await bus.changer(2);
        await bus.changer(1);
        await attendreSchema(session, "clair", "still light after the desktop changed");
        await preferenceEcrite(maison, "clair");
      });
      await lancer(async (session) => {
        await attendreSchema(session, "clair", "light kept after a restart");
        assert.equal(await session.executer("return document.querySelector('[data-choix=\"theme\"]')?.value ?? (document.getElementById('reglages').click(), document.querySelector('[data-choix=\"theme\"]').value);"), "clair");
        await bus.changer(2);
        await choisir(session, "sombre");
        await attendreSchema(session, "sombre", "dark chosen on a light desktop");
        await preferenceEcrite(maison, "sombre");
      });
      await lancer(async (session) => {
        await attendreSchema(session, "sombre", "dark kept after a restart");
        await choisir(session, "systeme");
        await attendreSchema(session, "clair", "back to the desktop's light");
      });
    } finally {
      await maison.effacer();
      await bus.fermer();
    }
  });
});
