// Screenshots of the conflicts with a file changed elsewhere, in the real application:
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-fusion.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME. A small planning file is opened; in the page a task is
// retitled and given another priority, a person renamed and the team's hours
// changed, while the script replaces the file as a sync service does (the
// task retitled, given another priority and another duration, the person
// deleted, other hours), so that the automatic save is refused and the
// conflicts shown — the duration merged, the rest in conflict: none chosen,
// then the title chosen (the board scrolled to its end), in French and in
// English, in the light colour scheme and in the dark one ("-sombre"). Each
// PNG is written to the
// folder (a new temporary one by default) for a person to look at.
import { mkdtemp, rename, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { attendre, ouvrirSession, pause } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { planningEssai } from "../tests/commun/planning.js";
import { ecrirePlanning } from "../interface/noyau/validation.js";
import { copieJson } from "../interface/noyau/json.js";
import { aujourdhui } from "../interface/noyau/calendrier.js";
import { SCHEMAS, choisirSchema } from "./scenes.js";

const { planning, personnes, taches } = planningEssai({
  nom: "Atelier",
  personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
  taches: { cuve: { qui: "alice", jour: aujourdhui(), titre: "Souder la cuve", duree_h: 4 } },
});
const [ID_TACHE, ID_PERSONNE] = [taches.cuve.id, personnes.bruno.id];

const leur = copieJson(planning);
Object.assign(leur.taches[0], { titre: "Souder la cuve inox", duree_h: 6, priorite: "basse" });
leur.reglages.equipe.heures_par_jour = 7.5;
leur.personnes = leur.personnes.filter((/** @type {any} */ p) => p.id !== ID_PERSONNE);

// Runs with the controller `c`: the language, a side chosen for the task's title or not.
const MONTRER = `
  const [langue, choisir, tache] = args;
  const { rendre } = await module("controleur/affichage.js");
  const { changerLangue } = await module("controleur/langue.js");
  const { message } = await module("controleur/afficheur.js");
  const { t } = await module("i18n/i18n.js");
  changerLangue(c, langue, false);
  const pause = c.etat.conflits;
  const cle = "taches/" + tache + "/titre";
  const { [cle]: _, ...autres } = pause.choix;
  c.etat.conflits = { ...pause, choix: choisir ? { ...autres, [cle]: "notre" } : autres };
  rendre(c);
  // The pause's message as it reads in that language.
  message(c, String(t("fusion.pause", { n: pause.conflits.length })));
  // With a choice, the task's card (its two changes) and the actions below it.
  if (choisir) document.querySelector(".conflits-actions").scrollIntoView({ block: "end" });
  else c.page.plateau.scrollTop = 0;
  return pause.conflits.length;`;

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-fusion-"));
const session = await ouvrirSession();
try {
  await pagePrete(session);
  const chemin = join(session.dossier, "Atelier.tessel");
  await writeFile(chemin, ecrirePlanning(planning));
  await mettreEnFile(session, chemin);
  await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  await dansLaPage(
    session,
    `c.historique.executer("Modifier", [
      ...historique.modifierTache(c.planning, args[0], { titre: "Souder et poncer la cuve", priorite: "haute" }),
      ...historique.modifierPersonne(c.planning, args[1], { nom: "Bruno Petit-Martin" }),
      ...historique.modifierReglages(c.planning, { equipe: { heures_par_jour: 8 } }),
    ]);`,
    ID_TACHE,
    ID_PERSONNE,
  );
  const ailleurs = join(session.dossier, ".Atelier.tessel.sync");
  await writeFile(ailleurs, ecrirePlanning(leur));
  await rename(ailleurs, chemin);
  await attendre(async () => (await dansLaPage(session, "return document.querySelectorAll('.conflit').length;")) === 3, "conflits montrés");
  for (const [schema, suffixe] of SCHEMAS) {
    await choisirSchema(session, schema);
    for (const [nom, langue, choisir] of /** @type {const} */ ([
      ["conflits", "fr", false],
      ["conflits-choisi", "fr", true],
      ["conflits-en", "en", false],
    ])) {
      const nombre = await dansLaPage(session, MONTRER, langue, choisir, ID_TACHE);
      // The screenshot shows the last painted frame: let one be painted.
      await pause(300);
      const fichier = join(dossier, `${nom}${suffixe}.png`);
      await writeFile(fichier, await session.capture(), "base64");
      console.log(`${fichier} (${nombre} conflits)`);
    }
  }
} finally {
  await session.fermer();
}
