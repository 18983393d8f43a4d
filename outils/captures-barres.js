// Screenshots of the bars around the board and of the licences window, in the
// real application on a demonstration planning opened with Ctrl+O: the Team
// view with an alert highlighted from the list, the Kanban view filtered on a
// person, the Person view coloured by person, presentation mode, and both
// tabs of the licences window, in the light colour scheme and in the dark
// one ("-sombre"):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-barres.js [folder]
// Each PNG is written to the folder (a new temporary one by default) for a
// person to look at.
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
  /** @param {string} css */
  const cliquer = (css) => session.executer("document.querySelector(arguments[0]).click()", css);

  await mettreEnFile(session, join(programme, demonstration));
  await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
  await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  // The opening message would cover the bottom of every picture.
  const sansMessage = () => session.executer("document.getElementById('message').classList.remove('visible')");

  for (const [schema, suffixe] of SCHEMAS) {
    // Each pass starts from the Team view of the opened planning, by project.
    await dansLaPage(
      session,
      `const { rendre } = await module("controleur/affichage.js");
       Object.assign(c.etat, { vue: "equipe", ecranPlateau: { type: "vue" }, evidence: null, personneKanban: null, onglet: "afaire", panneauOuvert: true, ecran: { type: "onglets" } });
       Object.assign(c.etat.couleurPar, { equipe: "projet", personne: "projet", kanban: "projet" });
       rendre(c);`,
    );
    await choisirSchema(session, schema);
    await cliquer("#compteur-alertes");
    await cliquer('[data-action="aller-alerte"]');
    await sansMessage();
    await capturer(`barres-alerte${suffixe}.png`);

    await cliquer('[data-action="fermer-evidence"]');
    await cliquer('.barre [data-action="vue"][data-valeur="kanban"]');
    await cliquer('[data-action="filtre-personne-kanban"]');
    await capturer(`barres-kanban${suffixe}.png`);

    await cliquer('.barre [data-action="vue"][data-valeur="personne"]');
    await cliquer('[data-action="couleur-par"][data-valeur="personne"]');
    await capturer(`barres-personne${suffixe}.png`);

    await cliquer('.barre [data-action="vue"][data-valeur="equipe"]');
    await cliquer('[data-action="couleur-par"][data-valeur="personne"]');
    await cliquer("#presentation");
    await capturer(`barres-presentation${suffixe}.png`);
    await cliquer("#presentation");

    await dansLaPage(session, "const m = await import(new URL('controleur/commandes.js', location.href).href); await m.ouvrirLicences(c);");
    await sansMessage();
    await capturer(`licences-tessel${suffixe}.png`);
    await cliquer('[data-action="onglet-licences"][data-valeur="composants"]');
    await capturer(`licences-composants${suffixe}.png`);
  }
} finally {
  await session.fermer();
}
