// Screenshots of every screen of the application on a demonstration planning,
// for a person to compare with the intended look: the Team view by day and
// by week, the Person and Project views, the dashboard, the Kanban view, a
// task sheet, presentation mode, the alerts tab with a highlighted alert, a
// search, and the drag states (a post-it dragged over a cell, a post-it held
// in hand), in the light colour scheme and in the dark one ("-sombre"):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-vues.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME; each PNG is written to the folder (a new temporary one by
// default).
import { mkdtemp } from "node:fs/promises";
import { readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { binaire, ouvrirSession, attendre } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { SCHEMAS, choisirSchema, ecrireCapture } from "./scenes.js";

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-vues-"));
const programme = dirname(binaire());
const demonstration = readdirSync(programme).filter((n) => n.endsWith(".tessel")).sort()[0];
if (demonstration === undefined) throw new Error(`aucune démonstration à côté de ${binaire()}`);

// Sets display fields and draws; `fiche` opens the sheet of that task.
const AFFICHER = `
  const { fiche, ...etat } = args[0];
  const affichage = await module("controleur/affichage.js");
  if (fiche !== undefined) etat.ecran = fiche === null ? { type: "onglets" } : { type: "fiche", id: fiche, decoupe: false };
  Object.assign(c.etat, etat);
  affichage.rendre(c);`;

const session = await ouvrirSession();
try {
  await pagePrete(session);
  /** @param {string} nom */
  const capturer = async (nom) => {
    // A frame painted first: the shot shows the page as last changed.
    await session.executerAsync("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));");
    console.log(await ecrireCapture(session, dossier, nom));
  };
  /** @param {string} nom @param {object} etat */
  const vue = async (nom, etat) => {
    await dansLaPage(session, AFFICHER, etat);
    await capturer(nom);
  };

  await mettreEnFile(session, join(programme, demonstration));
  await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  // The message line of the opening has faded before the first shot.
  await new Promise((r) => setTimeout(r, 4000));

  for (const [schema, suffixe] of SCHEMAS) {
    await choisirSchema(session, schema);
    await vue(`equipe-jour${suffixe}.png`, { vue: "equipe", echelle: "jour", recherche: "", onglet: "afaire", evidence: null, panneauOuvert: true });
    await vue(`equipe-semaine${suffixe}.png`, { vue: "equipe", echelle: "semaine" });
    await vue(`personne${suffixe}.png`, { vue: "personne", echelle: "jour" });
    await vue(`projet${suffixe}.png`, { vue: "projet", echelle: "jour" });
    await vue(`tableau${suffixe}.png`, { vue: "equipe", tableau: true });
    await vue(`kanban${suffixe}.png`, { vue: "kanban", tableau: false });
    const tache = await dansLaPage(session, "return c.planning.taches.find((t) => t.placement !== null && t.personne !== null)?.id ?? null;");
    await vue(`fiche${suffixe}.png`, { vue: "equipe", fiche: tache, panneauOuvert: true });
    await vue(`presentation${suffixe}.png`, { fiche: null, panneauOuvert: false, presentation: true });
    await vue(`alertes${suffixe}.png`, { presentation: false, panneauOuvert: true, onglet: "alertes" });
    // The first alert with a task highlighted on the grid, as going to it does.
    const evidence = await dansLaPage(
      session,
      `const e = c.ctx.alertes.find((x) => x.alerte.tache !== undefined);
       const { tache, personne, date, debut } = e.alerte;
       return { cle: e.cle, titre: e.titre, texte: e.texte, tache, personne, date, debut };`,
    );
    await vue(`evidence${suffixe}.png`, { evidence });
    await vue(`recherche${suffixe}.png`, { evidence: null, recherche: "banc", onglet: "resultats" });

    // A drag stopped over the cell after the post-it's own, by synthetic
    // events since the driver's actions end by releasing the button; then a
    // post-it in hand.
    const a = await session.executer(`
      const envoyer = (type, x, y) => (document.elementFromPoint(x, y) ?? document.body).dispatchEvent(
        new PointerEvent(type, { pointerType: "mouse", pointerId: 1, isPrimary: true, clientX: x, clientY: y, button: type === "pointerdown" ? 0 : -1, buttons: 1, bubbles: true, cancelable: true }));
      const p = document.querySelector("#plateau .case .postit[data-id]");
      const b = p.getBoundingClientRect();
      const voisine = p.closest(".case").nextElementSibling.getBoundingClientRect();
      const a = { x: Math.round(voisine.left + voisine.width / 2), y: Math.round(voisine.top + 20) };
      envoyer("pointerdown", b.left + 20, b.top + 15);
      envoyer("pointermove", a.x, a.y);
      return a;`);
    await capturer(`glisser${suffixe}.png`);
    await session.executer("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));");
    await dansLaPage(
      session,
      `const { postit } = await module("rendu/postit.js");
       const tache = c.planning.taches.find((t) => t.placement !== null);
       c.gestes.prendreEnMain(tache.id, postit(c.ctx, tache, { compact: true }));`,
    );
    await session.executer(
      "document.elementFromPoint(arguments[0], arguments[1]).dispatchEvent(new PointerEvent('pointermove', { pointerType: 'mouse', pointerId: 1, clientX: arguments[0], clientY: arguments[1], bubbles: true }));",
      a.x,
      a.y + 120,
    );
    await capturer(`en-main${suffixe}.png`);
    // The post-it in hand put down, for the next scheme's pictures.
    await session.executer("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));");
  }
} finally {
  await session.fermer();
}
