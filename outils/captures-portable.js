// Screenshots of the application on a laptop's screen, 1280 × 800 and
// 1024 × 768: the first start's welcome, a demonstration's week beside the
// panel and with the panel folded, the quick entry of tasks in the list and in
// a cell, a task sheet with its deadline's calendar open and its split form,
// a person's card opened from her row, and the Kanban view; each in the light
// colour scheme and in the dark one ("-sombre"):
//   GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/captures-portable.js [folder]
// The binary (build/tessel --automation) is started by WebKitWebDriver with a
// temporary HOME; each PNG is written to the folder (a new temporary one by
// default), named after the window's width, for a person to look at.
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { binaire, ouvrirSession, attendre } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";
import { SCHEMAS } from "./scenes.js";

const dossier = process.argv[2] ? resolve(process.argv[2]) : await mkdtemp(join(tmpdir(), "tessel-portable-"));
const DEMONSTRATION = join(dirname(binaire()), "demonstration-atelier.tessel");

// Sets display fields and draws.
const AFFICHER = `
  const affichage = await module("controleur/affichage.js");
  Object.assign(c.etat, args[0]);
  affichage.rendre(c);`;

for (const [largeur, hauteur] of [
  [1280, 800],
  [1024, 768],
]) {
  const session = await ouvrirSession();
  try {
    await pagePrete(session);
    await session.fenetre(largeur, hauteur);
    // The driver's screenshot waits for the page's next painted frame, which
    // a page at rest (the welcome, a screen without a grid) may never paint:
    // a pixel of the corner is kept changing, unseen, while the shots last.
    await session.executer(`
      const temoin = document.body.appendChild(document.createElement("div"));
      temoin.setAttribute("aria-hidden", "true");
      Object.assign(temoin.style, { position: "fixed", left: "0", top: "0", width: "1px", height: "1px", pointerEvents: "none" });
      temoin.animate([{ opacity: 0 }, { opacity: 0.01 }], { duration: 1000, iterations: Infinity });`);
    /** @param {string} nom */
    const capturer = async (nom) => {
      // A frame painted first, and the message line faded: the shot shows the page as last changed.
      await session.executer("document.getElementById('message').classList.remove('visible');");
      await new Promise((r) => setTimeout(r, 300));
      await session.executerAsync("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));");
      for (const [schema, suffixe] of SCHEMAS) {
        // The scheme put on the root element alone, no drawing: a calendar or
        // a field left open stays as it is for the second shot.
        await session.executer("document.documentElement.dataset.theme = arguments[0];", schema);
        await session.executerAsync("requestAnimationFrame(() => requestAnimationFrame(arguments[arguments.length - 1]));");
        const chemin = join(dossier, `${largeur}-${nom}${suffixe}.png`);
        await writeFile(chemin, new Uint8Array(Buffer.from(await session.capture(), "base64")));
        console.log(chemin);
      }
      await session.executer("document.documentElement.dataset.theme = 'clair';");
    };
    /** @param {string} css */
    const cliquer = (css) => session.executer("document.querySelector(arguments[0]).click();", css);
    /** @param {string} texte */
    const taper = (texte) =>
      session.actions([{ type: "key", id: "clavier", actions: Array.from(texte).flatMap((k) => [{ type: "keyDown", value: k }, { type: "keyUp", value: k }]) }]);

    await capturer("accueil");
    await cliquer('[data-action="nouvelle-tache"]');
    await capturer("accueil-projet-demande");
    await cliquer('.accueil [data-action="nouvelle-personne"]');
    await taper("Alice Martin\uE007");
    await capturer("accueil-personne");

    await mettreEnFile(session, DEMONSTRATION);
    await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
    await dansLaPage(session, AFFICHER, { ecran: { type: "onglets" }, onglet: "afaire" });
    await capturer("semaine");
    await cliquer("#replier-panneau");
    await capturer("semaine-repliee");
    await cliquer("#replier-panneau");
    await cliquer('[data-action="nouvelle-tache"]');
    await taper("Maquette 3h\uE007Revue 1,5 h");
    await capturer("saisie-liste");
    await session.executer("document.activeElement.blur();");
    const cellule = await session.executer(`
      const cellule = [...document.querySelectorAll('#plateau .case[data-cible="jour"]')].find((c) => c.querySelector(".postit") === null && !c.classList.contains("indispo"));
      const b = cellule.getBoundingClientRect();
      return { x: Math.round(b.left + b.width / 2), y: Math.round(b.bottom - 12) };`);
    await session.actions([
      {
        type: "pointer",
        id: "souris",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: cellule.x, y: cellule.y },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    await taper("Essai 2h\uE007");
    await capturer("saisie-case");
    await session.executer("document.activeElement.blur();");

    const tache = await dansLaPage(session, "return c.planning.taches.find((t) => t.placement?.type === 'jour' && t.personne !== null && t.duree_h >= 2)?.id ?? null;");
    await dansLaPage(session, AFFICHER, { ecran: { type: "fiche", id: tache, decoupe: false }, panneauOuvert: true });
    await cliquer('[data-editer="echeance"]');
    await cliquer(".saisie-date-bouton");
    await capturer("calendrier");
    await session.executer("document.activeElement.blur();");
    await dansLaPage(session, AFFICHER, { edition: null });
    await cliquer('[data-action="decouper"]');
    await capturer("decoupe");
    await cliquer(".ligne-tete .tete-bouton");
    await capturer("fiche-personne");
    await dansLaPage(session, AFFICHER, { vue: "kanban", ecran: { type: "onglets" } });
    await capturer("kanban");
  } finally {
    await session.fermer();
  }
}
