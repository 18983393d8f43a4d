// Screenshots of the whole application as a user first sees it: the first
// start (empty planning, welcome message), then a demonstration planning
// installed beside the program, opened with Ctrl+O; each in the light colour
// scheme and in the dark one ("-sombre"):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-application.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME; each PNG is written to the folder (a new temporary one by
// default) for a person to look at.
import { mkdtemp } from "node:fs/promises";
import { readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { binaire, ouvrirSession, attendre } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { SCHEMAS, choisirSchema, ecrireCapture } from "./scenes.js";

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-captures-"));
const programme = dirname(binaire());
const demonstration = readdirSync(programme).filter((n) => n.endsWith(".tessel")).sort()[0];
if (demonstration === undefined) throw new Error(`aucune démonstration à côté de ${binaire()}`);

const session = await ouvrirSession();
try {
  await pagePrete(session);
  /** @param {string} nom */
  const capturer = async (nom) => {
    console.log(await ecrireCapture(session, dossier, nom));
  };
  // The welcome stays on the message line for both pictures.
  await dansLaPage(session, "clearTimeout(c.minuterieMessage ?? undefined); c.minuterieMessage = null;");
  /** @param {string} nom */
  const dansChaqueSchema = async (nom) => {
    for (const [schema, suffixe] of SCHEMAS) {
      await choisirSchema(session, schema, { garderMessage: true });
      await capturer(`${nom}${suffixe}.png`);
    }
  };
  await dansChaqueSchema("premier-demarrage");

  await mettreEnFile(session, join(programme, demonstration));
  await session.executer(
    "document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));",
  );
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  await dansChaqueSchema("demonstration");
} finally {
  await session.fermer();
}
