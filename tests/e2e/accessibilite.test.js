// Accessibility in the real application, on a demonstration planning: every
// screen audited by axe-core in the web view itself, each of its controls
// able to take the focus, and a walk done with the keyboard alone — a task
// moved to another day, its title edited, both undone and the settings
// reached — during which the page hears no pointer. The audits run twice:
// on a desktop without preference (the light scheme), and started with the
// desktop's preference dark, told by a stand-in settings portal.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { attendre, binaire } from "./webdriver.js";
import { dansLaPage, mettreEnFile, sessionAvecStatut } from "./tessel.js";
import { ARRETE, auditer, decrire } from "./axe.js";
import { busAvecPortail } from "./portail.js";

// The interface in French, as the demonstration's texts are.
const IDENTITE = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };

// The driver's codes of the keys used here.
const TOUCHE = { Tab: "\uE004", Entree: "\uE007", Maj: "\uE008", Ctrl: "\uE009", Droite: "\uE014", Bas: "\uE015", Gauche: "\uE012", Haut: "\uE013" };

/** A few rows of a spreadsheet, one of them in a project the planning lacks. */
const CSV = ["Titre;Projet;Durée estimée (h)", "Gabarit de perçage;Nouveau banc;2", "Relevé des cotes;;1", ""].join("\r\n");

/** Every element hidden by its attribute that a rule of the stylesheet draws all the same. */
const CACHES_DESSINES = `
  return [...document.querySelectorAll("[hidden]")].filter((e) => e.getClientRects().length > 0).map((e) => e.outerHTML.slice(0, 160));`;

/**
 * Everything back to the grid of the Team view, day scale, panel on the tasks
 * to schedule; the message line hidden at once, so that a message left by the
 * screen before cannot fade out while this one is audited.
 */
const REPOS = `
  const { rendre } = await module("controleur/affichage.js");
  c.gestes?.annuler();
  clearTimeout(c.minuterieMessage ?? undefined);
  c.minuterieMessage = null;
  c.page.message.classList.remove("visible");
  document.getElementById("recherche").value = "";
  Object.assign(c.etat, {
    vue: "equipe", echelle: "jour", mode: "postit", tableau: false, ecran: { type: "onglets" }, ecranPlateau: { type: "vue" },
    panneauOuvert: true, onglet: "afaire", evidence: null, edition: null, recherche: "", vueAvantPersonne: null, presentation: false,
    saisieRapide: null,
  });
  rendre(c);`;

// The desktop's color-scheme as the portal says it, by scheme: 1 prefers dark.
const SCHEMAS = [
  { schema: "clair", portail: null },
  { schema: "sombre", portail: 1 },
];

for (const { schema, portail } of SCHEMAS) describe(`accessibility, ${schema === "sombre" ? "dark" : "light"} scheme`, () => {
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let tessel;
  /** @type {import("./tessel.js").SessionTessel} */
  let session;
  /** @type {Awaited<ReturnType<typeof busAvecPortail>> | null} */
  let bus = null;
  /** @type {{ violations: import("./axe.js").Violation[], caches: string[] }} what the audit of the first start found */
  let accueil = { violations: [], caches: [] };

  /**
   * Clicks the one element matching a selector, as a script does.
   * @param {string} css
   */
  const cliquer = async (css) => {
    const n = await session.executer("const t = document.querySelectorAll(arguments[0]); if (t.length === 1) t[0].click(); return t.length;", css);
    assert.equal(n, 1, css);
  };

  /**
   * Chooses the interface's language in the settings' menu, as its change does.
   * @param {string} langue
   */
  const choisirLangue = async (langue) => {
    if (!(await present('[data-choix="langue"]'))) await cliquer("#reglages");
    await session.executer(
      "const m = document.querySelector('[data-choix=\"langue\"]'); m.value = arguments[0]; m.dispatchEvent(new Event('change', { bubbles: true }));",
      langue,
    );
  };

  /** @param {string} css @returns {Promise<boolean>} */
  const present = (css) => session.executer("return document.querySelector(arguments[0]) !== null;", css);

  /**
   * Waits for an element to be drawn.
   * @param {string} css
   */
  const attendreElement = (css) => attendre(() => present(css), css, 10000);

  /**
   * Real keys through the driver: each entry is a key pressed and released,
   * or an array of keys held together.
   * @param {(string | string[])[]} frappes
   */
  const taper = (frappes) =>
    session.actions([
      {
        type: "key",
        id: "clavier",
        actions: frappes.flatMap((f) => {
          const touches = Array.isArray(f) ? f : [f];
          return [...touches.map((value) => ({ type: "keyDown", value })), ...[...touches].reverse().map((value) => ({ type: "keyUp", value }))];
        }),
      },
    ]);

  before(async () => {
    if (portail !== null) bus = await busAvecPortail(portail);
    tessel = await sessionAvecStatut({ env: { ...IDENTITE, ...bus?.env } });
    session = tessel.session;
    await attendre(async () => (await session.executer("return document.documentElement.dataset.theme ?? null;")) === schema, `thème ${schema}`, 10000);
    // The first start, an empty planning and its welcome on the message line,
    // held there for the audit's time.
    await dansLaPage(session, "clearTimeout(c.minuterieMessage ?? undefined); c.minuterieMessage = null;");
    await attendre(() => session.executer(ARRETE), "fin des transitions", 10000);
    accueil = { violations: await auditer(session.executer, {}), caches: await session.executer(CACHES_DESSINES) };
    const demo = readdirSync(dirname(binaire())).find((n) => n.startsWith("demonstration-atelier") && n.endsWith(".tessel"));
    assert.ok(demo, "the workshop demonstration beside the program");
    await mettreEnFile(session, join(dirname(binaire()), demo));
    await taper([[TOUCHE.Ctrl, "o"]]);
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte", 10000);
    // Saved under a file of its own, so that the backups screen has copies to list.
    await mettreEnFile(session, join(session.dossier, "Atelier.tessel"));
    await taper([[TOUCHE.Ctrl, TOUCHE.Maj, "s"]]);
    await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "enregistre", "démonstration enregistrée", 10000);
  });
  after(async () => {
    await tessel?.fermer();
    await bus?.fermer();
  });

  test("the first start, an empty planning with its welcome: no moderate, serious or critical violation, nothing hidden drawn", () => {
    assert.deepEqual(accueil.violations, [], decrire(accueil.violations));
    assert.deepEqual(accueil.caches, [], "hidden elements drawn");
  });

  /**
   * Each screen as a user reaches it, from the grid of the Team view.
   * @type {{ ecran: string, atteindre: () => Promise<void>, quitter?: () => Promise<void> }[]}
   */
  const ECRANS = [
    ...["equipe", "projet", "personne"].flatMap((vue) =>
      ["jour", "semaine"].map((echelle) => ({
        ecran: `${vue} view, ${echelle} scale`,
        atteindre: async () => {
          await cliquer(`[data-action="vue"][data-valeur="${vue}"]`);
          await cliquer(`[data-action="echelle"][data-valeur="${echelle}"]`);
          await attendreElement("#plateau .grille");
        },
      })),
    ),
    {
      ecran: "equipe view, calculated mode",
      atteindre: () => cliquer('[data-action="mode"][data-valeur="calcule"]').then(() => attendreElement("#plateau .morceau")),
    },
    { ecran: "Kanban", atteindre: () => cliquer('[data-action="vue"][data-valeur="kanban"]').then(() => attendreElement("#plateau .kanban-colonne")) },
    { ecran: "dashboard", atteindre: () => cliquer("#bouton-tableau").then(() => attendreElement("#plateau .tableau")) },
    { ecran: "panel list « À planifier »", atteindre: () => attendreElement('#panneau [data-cible="panneau"]') },
    { ecran: "panel list « Alertes »", atteindre: () => cliquer("#compteur-alertes").then(() => attendreElement('#panneau [data-action="aller-alerte"]')) },
    { ecran: "panel list « Changements »", atteindre: () => cliquer("#bouton-reunion").then(() => attendreElement('#panneau [data-action="clore-reunion"]')) },
    {
      ecran: "panel list « Résultats »",
      atteindre: async () => {
        await session.executer("const r = document.getElementById('recherche'); r.value = 'e'; r.dispatchEvent(new Event('input', { bubbles: true }));");
        await attendreElement('#panneau [data-action="aller-resultat"]');
      },
    },
    {
      ecran: "task sheet",
      atteindre: async () => {
        await session.executer("const p = document.querySelector('#plateau .postit[data-id]'); p.focus(); p.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
        await attendreElement('#panneau [data-action="planifier"]');
      },
    },
    {
      ecran: "task sheet, its title being edited",
      atteindre: async () => {
        await session.executer("const p = document.querySelector('#plateau .postit[data-id]'); p.focus(); p.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
        await cliquer('#panneau [data-editer="titre"]');
        await attendreElement('#panneau [data-saisie="titre"]');
      },
    },
    {
      ecran: "task sheet, the deadline's calendar open",
      atteindre: async () => {
        await session.executer("const p = document.querySelector('#plateau .postit[data-id]'); p.focus(); p.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
        await cliquer('#panneau [data-editer="echeance"]');
        await cliquer("#panneau .saisie-date-bouton");
        await attendreElement("#panneau .calendrier td[data-date]");
      },
    },
    {
      ecran: "task sheet, its split form open",
      atteindre: async () => {
        await session.executer("const p = document.querySelector('#plateau .postit[data-id]'); p.focus(); p.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));");
        await cliquer('#panneau [data-action="decouper"]');
        await attendreElement("#panneau .form-decoupe, #panneau .fiche-boutons + .aide");
      },
    },
    {
      ecran: "quick entry of tasks in the list to schedule",
      atteindre: () => cliquer('#panneau [data-action="nouvelle-tache"]').then(() => attendreElement("#panneau [data-rapide]")),
    },
    {
      ecran: "a person's card opened from her row, the row marked",
      atteindre: async () => {
        await session.executer("document.querySelector('#plateau .ligne-tete .tete-bouton').click();");
        await attendreElement("#plateau .ligne-tete.choisie");
      },
    },
    { ecran: "the panel folded", atteindre: () => cliquer("#replier-panneau").then(() => attendre(async () => (await dansLaPage(session, "return c.etat.panneauOuvert;")) === false, "panneau replié")) },
    { ecran: "settings", atteindre: () => cliquer("#reglages").then(() => attendreElement('#panneau [data-editer="planning.nom"]')) },
    {
      ecran: "person card",
      atteindre: async () => {
        await cliquer("#reglages");
        await session.executer("document.querySelector('#panneau [data-action=\"ouvrir-personne\"]').click();");
        await attendreElement("#panneau .fiche-personne");
      },
    },
    {
      ecran: "project card",
      atteindre: async () => {
        await cliquer("#reglages");
        await session.executer("document.querySelector('#panneau [data-action=\"ouvrir-projet\"]').click();");
        await attendreElement('#panneau [data-action="fermer-projet"]');
      },
    },
    {
      ecran: "backups screen",
      atteindre: async () => {
        await cliquer("#reglages");
        await cliquer('#panneau [data-action="sauvegardes"]');
        await attendre(() => dansLaPage(session, "return c.etat.ecran.type === 'sauvegardes' && c.etat.ecran.chargement === false;"), "liste des copies", 10000);
      },
    },
    { ecran: "export screen", atteindre: () => cliquer("#exporter").then(() => attendreElement('#panneau [data-action="lancer-export"]')) },
    {
      ecran: "CSV import preview",
      atteindre: async () => {
        const fichier = join(session.dossier, "import.csv");
        await writeFile(fichier, CSV);
        await cliquer("#reglages");
        await mettreEnFile(session, fichier);
        await cliquer('#panneau [data-action="importer-csv"]');
        await attendreElement("#plateau .import-table");
      },
    },
    {
      ecran: "licences window",
      atteindre: async () => {
        await cliquer("#reglages");
        await cliquer('#panneau [data-action="licences"]');
        await attendre(async () => !/^(Chargement|$)/.test((await session.executer("return document.querySelector('.licences-texte')?.textContent ?? '';")) ?? ""), "texte des licences", 10000);
      },
    },
    {
      ecran: "settings, in English",
      atteindre: async () => {
        await cliquer("#reglages");
        await choisirLangue("en");
        assert.equal(await session.executer("return document.documentElement.lang;"), "en-GB");
        assert.equal(await session.executer("return document.querySelector('#panneau h2').textContent;"), "Settings and About");
      },
      quitter: () => choisirLangue("fr"),
    },
    {
      ecran: "Team view, in English",
      atteindre: async () => {
        await choisirLangue("en");
        await cliquer("#reglages");
        assert.equal(await session.executer("return document.documentElement.lang;"), "en-GB");
        assert.equal(await session.executer("return document.querySelector('[data-action=\"vue\"][data-valeur=\"equipe\"]').textContent;"), "Team");
        await attendreElement('#panneau [data-cible="panneau"]');
      },
      quitter: () => choisirLangue("fr"),
    },
    {
      ecran: "presentation mode",
      atteindre: async () => {
        await cliquer("#presentation");
        await attendre(() => session.executer("return document.body.classList.contains('presentation');"), "présentation");
      },
    },
  ];

  // Rules left out, by id, each with why it cannot apply here: every rule
  // applies to these screens, so none is.
  /** @type {Record<string, string>} */
  const DESACTIVEES = {};

  test("the page's policy refuses an inline script; the driver's evaluation, which runs the audit, is not subject to it", async () => {
    const inline = await session.executer(
      "window.__inline = false; const s = document.createElement('script'); s.textContent = 'window.__inline = true;'; document.head.append(s); s.remove(); return window.__inline;",
    );
    assert.equal(inline, false, "an inline script ran: the page has no policy");
    await auditer(session.executer, {});
    assert.equal(await session.executer("return typeof window.axe.run;"), "function");
  });

  // Every element that names a command or an edit, and no way to focus it.
  const INACCESSIBLES = `
    const focalisable = (e) => e.matches("button, a[href], input, select, textarea, summary") || (e.hasAttribute("tabindex") && e.tabIndex >= 0);
    return [...document.querySelectorAll("[data-action], [data-editer], [data-choix]")]
      .filter((e) => e.getClientRects().length > 0 && !e.closest("[inert], .fantome") && !e.disabled && !focalisable(e))
      .map((e) => e.outerHTML.slice(0, 160));`;

  describe("no moderate, serious or critical violation on any screen", () => {
    for (const { ecran, atteindre, quitter } of ECRANS) {
      test(ecran, async (t) => {
        await dansLaPage(session, REPOS);
        if (quitter) t.after(quitter);
        await atteindre();
        // Audited once settled: the message line kept as it is (shown or not)
        // for the audit's time, and not caught halfway through its fading.
        await dansLaPage(session, "clearTimeout(c.minuterieMessage ?? undefined); c.minuterieMessage = null;");
        await attendre(() => session.executer(ARRETE), "fin des transitions", 10000);
        const violations = await auditer(session.executer, DESACTIVEES);
        assert.deepEqual(violations, [], `${ecran} :\n${decrire(violations)}`);
        assert.deepEqual(await session.executer(INACCESSIBLES), [], `${ecran} : controls the keyboard cannot reach`);
        assert.deepEqual(await session.executer(CACHES_DESSINES), [], `${ecran} : hidden elements drawn`);
      });
    }
  });

  if (schema === "clair") describe("the keyboard alone", () => {
    // Every pointer or mouse event the page hears, and every click with the
    // number of presses it counts (0 for a click made from the keyboard).
    const ECOUTER = `
      window.__evenements = [];
      for (const type of ["pointerdown", "pointerup", "mousedown", "mouseup", "dblclick", "contextmenu", "click"]) {
        window.addEventListener(type, (e) => window.__evenements.push({ type, detail: e.detail, confiance: e.isTrusted }), true);
      }`;

    /** @returns {Promise<any>} what the walk reads of the page */
    const lire = () =>
      dansLaPage(
        session,
        `const a = document.activeElement;
         return {
           focus: a ? { tag: a.localName, id: a.id, action: a.getAttribute("data-action"), editer: a.getAttribute("data-editer"), saisie: a.getAttribute("data-saisie"),
             postit: a.getAttribute("data-id"), cible: a.getAttribute("data-cible"), date: a.getAttribute("data-date") } : null,
           selection: c.etat.ecran.type === "fiche" ? c.etat.ecran.id : null, enMain: c.gestes?.idEnMain ?? null, apropos: c.etat.ecran.type === "reglages",
           message: c.page.message.textContent,
         };`,
      );

    /**
     * Presses Tab (or Shift+Tab) until the focus is on an element the
     * condition accepts, within a bound that a page twice as long would need.
     * @param {(focus: any) => boolean} condition on `lire().focus`
     * @param {string} quoi
     * @param {boolean} [arriere]
     */
    async function tabuler(condition, quoi, arriere = false) {
      for (let i = 0; i < 600; i++) {
        await taper([arriere ? [TOUCHE.Maj, TOUCHE.Tab] : TOUCHE.Tab]);
        const { focus } = await lire();
        if (focus !== null && condition(focus)) return focus;
      }
      throw new Error(`${quoi} : jamais atteint au clavier`);
    }

    /** @param {string} id @returns {Promise<any>} */
    const tache = (id) => dansLaPage(session, "const t = c.planning.taches.find((x) => x.id === args[0]); return { titre: t.titre, placement: t.placement };", id);

    test("a task moved to another day, its title edited, both undone, then the settings reached, with no pointer event", async () => {
      await dansLaPage(session, REPOS);
      await session.executer(ECOUTER);
      await session.executer("document.activeElement?.blur();");

      // A post-it on a day of the grid, reached with Tab, opens its sheet with Enter.
      const surUnJour = await tabuler(
        (f) => f.postit !== null && f.tag === "div",
        "un post-it",
      );
      const id = surUnJour.postit;
      const avant = await tache(id);
      await taper([TOUCHE.Entree]);
      const ouverte = await lire();
      assert.deepEqual([ouverte.selection, ouverte.focus.editer], [id, "titre"], "the sheet open, the focus on its title");

      // "Déplacer…" takes it in hand; an arrow aims at a neighbouring day, Enter places it there.
      await tabuler((f) => f.action === "planifier", "« Déplacer… »");
      await taper([TOUCHE.Entree]);
      assert.equal((await lire()).enMain, id);
      let visee = null;
      for (const fleche of [TOUCHE.Droite, TOUCHE.Gauche, TOUCHE.Bas, TOUCHE.Haut]) {
        await taper([fleche]);
        const e = await lire();
        if (e.focus?.cible === "jour" && e.focus.date !== (avant.placement?.date ?? null)) {
          visee = e;
          break;
        }
      }
      assert.ok(visee, "a day cell aimed at with an arrow");
      assert.match(visee.message, new RegExp(`${visee.focus.date.slice(8).replace(/^0/, "")} `), "the message line says the day aimed at");
      await taper([TOUCHE.Entree]);
      const pose = await lire();
      assert.deepEqual([pose.enMain, pose.focus.postit], [null, id], "placed, the focus on the post-it at its new place");
      assert.deepEqual((await tache(id)).placement, { type: "jour", date: visee.focus.date });

      // Its title, edited in place from the sheet.
      await tabuler((f) => f.editer === "titre", "le titre de la fiche");
      await taper([TOUCHE.Entree]);
      assert.equal((await lire()).focus.saisie, "titre");
      await taper([..."Titre au clavier", TOUCHE.Entree]);
      assert.equal((await tache(id)).titre, "Titre au clavier");
      assert.equal((await lire()).focus.editer, "titre", "the focus back on the title, not lost to the page");

      // Undone: the title, then the move.
      await taper([[TOUCHE.Ctrl, "z"]]);
      assert.equal((await tache(id)).titre, avant.titre);
      await taper([[TOUCHE.Ctrl, "z"]]);
      assert.deepEqual(await tache(id), avant);

      // The settings, from the top bar reached backwards.
      await tabuler((f) => f.id === "reglages", "le bouton des réglages", true);
      await taper([TOUCHE.Entree]);
      assert.equal((await lire()).apropos, true);
      assert.ok(await present('#panneau [data-editer="planning.nom"]'), "the settings screen is shown");

      const evenements = await session.executer("return window.__evenements;");
      assert.deepEqual(evenements.filter((/** @type {any} */ e) => e.type !== "click"), [], "no pointer or mouse event");
      assert.ok(evenements.length >= 3, "the buttons were clicked from the keyboard");
      assert.deepEqual(evenements.filter((/** @type {any} */ e) => e.detail !== 0), [], "every click came from a key");
    });
  });
});
