// The real application, driven as a user would: its window, its page under
// the policy, the bridge, the file dialogs under --automation, and the close
// sequence.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { readFile, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { binaire, dossierTemporaire, finDuProcessus, ouvrirSession } from "./webdriver.js";
import {
  appeler,
  appelerAvecDialogue,
  dansLaPage,
  demanderFermeture,
  motsDeLEchec,
  pagePrete,
  quitter,
  sessionAvecStatut,
  versionProjet,
} from "./tessel.js";

const POLITIQUE =
  "default-src 'self'; style-src 'self'; font-src 'self'; img-src 'self' data:; connect-src tessel://app/pont";

describe("l'application pilotée par WebKitWebDriver", () => {
  /** @type {Awaited<ReturnType<typeof ouvrirSession>>} */
  let session;
  before(async () => {
    session = await ouvrirSession();
    await pagePrete(session);
  });
  after(() => session?.fermer());

  test("la fenêtre porte le nom du planning et de Tessel', montre le nom du produit, et l'interface a reçu la version", async () => {
    assert.equal(await session.titre(), "Nouveau planning — Tessel'");
    assert.equal(await session.texte(await session.trouver(".marque-nom")), "Tessel'");
    assert.equal(await dansLaPage(session, "return c.infos.version;"), versionProjet());
  });

  test("le pont répond à chaque appel par un résultat ou l'échec exact, que la page dit dans chaque langue", async () => {
    const cas = [
      { commande: "version", args: {}, attendu: { resultat: versionProjet() } },
      { commande: "version", args: undefined, attendu: { resultat: versionProjet() } },
      {
        commande: "nimporte",
        args: {},
        attendu: { erreur: { code: "commande_inconnue", details: { commande: "nimporte" } } },
        mots: { fr: "commande inconnue : « nimporte »", en: "unknown command: “nimporte”" },
      },
      {
        commande: "plein_ecran",
        args: { actif: "oui" },
        attendu: { erreur: { code: "argument_invalide", details: { commande: "plein_ecran", argument: "actif", attendu: "booleen" } } },
        mots: { fr: "plein_ecran : l'argument « actif » doit être un booléen", en: "plein_ecran: argument “actif” must be a boolean" },
      },
      {
        commande: "version",
        args: [1, 2],
        attendu: { erreur: { code: "arguments_invalides", details: { commande: "version" } } },
        mots: { fr: "version : les arguments doivent former un objet JSON", en: "version: the arguments must be a JSON object" },
      },
      { commande: "plein_ecran", args: { actif: false }, attendu: { resultat: null } },
    ];
    for (const { commande, args, attendu, mots } of cas) {
      const reponse = await appeler(session, commande, args);
      assert.deepEqual(reponse, attendu, commande);
      if (mots !== undefined) assert.deepEqual(await motsDeLEchec(session, /** @type {any} */ (reponse.erreur)), mots, commande);
    }
  });

  // A planning, a page or a CSV text travels beside the message's JSON, in
  // both directions: it must come out as it went in, whatever it holds.
  test("un texte « contenu » traverse le pont tel quel, dans les deux sens", async () => {
    const chemin = join(session.dossier, "Texte.tessel");
    const morceaux = ["\ufeffa\u0000b", "é", "🙂", "\u2028", '"\\u0000"', "\r\n", "€".repeat(100000), "x".repeat(3000000)];
    const texte = morceaux.join("|");
    await appeler(session, "automatisation_dialogue", { chemin });
    assert.deepEqual(await appeler(session, "enregistrer_sous", { contenu: texte, nomPropose: "Texte" }), { resultat: "Texte.tessel" });
    assert.equal(await readFile(chemin, "utf8"), texte);
    await appeler(session, "automatisation_dialogue", { chemin });
    // Compared in the page: the driver would carry the text once more.
    const ouvert = await session.executerAsync(
      `const [attendu, fini] = arguments;
       window.tessel.appeler("ouvrir", {}).then((r) => fini([Object.keys(r), r.nom, r.contenu === attendu, r.verrou]), (e) => fini(e.message));`,
      texte,
    );
    assert.deepEqual(ouvert, [["nom", "contenu", "verrou", "verrou_irregulier", "lecture_seule", "verrous"], "Texte.tessel", true, null]);
    assert.deepEqual(await appeler(session, "abandonner_ouverture", {}), { resultat: null });

    // A lone surrogate has no UTF-8 form: the bridge itself writes it as
    // U+FFFD, as the interface's own door does before it.
    await appeler(session, "automatisation_dialogue", { chemin });
    assert.deepEqual(await appeler(session, "enregistrer_sous", { contenu: "a\uD800b", nomPropose: "Texte" }), { resultat: "Texte.tessel" });
    assert.equal(await readFile(chemin, "utf8"), "a\uFFFDb");
    // Beside the message, only a text: anything else is the arguments' own.
    assert.deepEqual(await appeler(session, "ecrire_preferences", { contenu: 3 }), {
      erreur: { code: "argument_invalide", details: { commande: "ecrire_preferences", argument: "contenu", attendu: "texte" } },
    });
  });

  test("des appels simultanés reçoivent chacun leur réponse, dans l'ordre des appels", async () => {
    const reponses = await session.executerAsync(`
      const fini = arguments[arguments.length - 1];
      const noms = ["version", "inconnue", "version", "lire_preferences"];
      Promise.allSettled(noms.map((n) => window.tessel.appeler(n, {})))
        .then((r) => fini(r.map((x) => x.status === "fulfilled" ? typeof x.value : JSON.parse(x.reason.message))));`);
    assert.deepEqual(reponses, ["string", { code: "commande_inconnue", details: { commande: "inconnue" } }, "string", "string"]);
  });

  test("un argument imbriqué plus profond que la limite est refusé aussitôt, jusqu'à 50 000 niveaux", async () => {
    const refus = { code: "message_trop_profond", details: { maximum: 32 } };
    // The envelope and the arguments' object are two of the 32 levels.
    for (const [niveaux, attendu] of [[30, { resultat: versionProjet() }], [31, { erreur: refus }], [50000, { erreur: refus }]]) {
      const reponse = await session.executerAsync(
        `const [n, fini] = arguments;
        let x = 1;
        for (let i = 0; i < n; i += 1) x = [x];
        window.tessel.appeler("version", { x }).then((r) => fini({ resultat: r }), (e) => fini({ erreur: JSON.parse(e.message) }));`,
        niveaux,
      );
      assert.deepEqual(reponse, attendu, String(niveaux));
    }
    assert.deepEqual(await motsDeLEchec(session, refus), {
      fr: "message du pont refusé : plus de 32 niveaux de tableaux et d'objets imbriqués",
      en: "bridge message refused: more than 32 levels of nested arrays and objects",
    });
  });

  test("la politique de sécurité refuse script et style en ligne et tout accès réseau", async () => {
    const constats = await session.executerAsync(`
      const fini = arguments[arguments.length - 1];
      const constats = {};
      const scriptRefuse = new Promise((resoudre) => {
        document.addEventListener("securitypolicyviolation", (e) => {
          if (e.effectiveDirective.startsWith("script-src")) resoudre(e.originalPolicy);
        });
      });
      const script = document.createElement("script");
      script.textContent = "window.__injecte = true;";
      document.head.append(script);
      const paragraphe = document.createElement("p");
      paragraphe.setAttribute("style", "color: rgb(255, 0, 0)");
      document.body.append(paragraphe);
      constats.couleur = getComputedStyle(paragraphe).color;
      const reseau = fetch("tessel://app/index.html").then(() => "permis", () => "refusé");
      Promise.all([scriptRefuse, reseau]).then(([politique, acces]) => {
        constats.politique = politique;
        constats.reseau = acces;
        constats.execute = window.__injecte === true;
        fini(constats);
      });`);
    assert.equal(constats.politique, POLITIQUE);
    assert.equal(constats.execute, false);
    assert.notEqual(constats.couleur, "rgb(255, 0, 0)");
    assert.equal(constats.reseau, "refusé");
  });

  test("les deux polices embarquées sont servies", async () => {
    const chargees = await session.executerAsync(`
      const fini = arguments[arguments.length - 1];
      Promise.all(["400", "700"].map((g) => document.fonts.load(g + ' 16px "Atkinson"')))
        .then((listes) => fini(listes.map((l) => l.map((f) => f.weight))), (e) => fini(String(e)));`);
    assert.deepEqual(chargees, [["400"], ["700"]]);
  });

  test("sous --automation, les dialogues de fichiers prennent la réponse mise en file", async () => {
    const planning = join(session.dossier, "Équipe.tessel");
    await writeFile(planning, '{"format":"tessel"}');
    assert.deepEqual(await appeler(session, "automatisation_dialogue", { chemin: planning }), {
      resultat: null,
    });
    assert.deepEqual(await appeler(session, "ouvrir", {}), {
      resultat: { nom: "Équipe.tessel", contenu: '{"format":"tessel"}', verrou: null, verrou_irregulier: null, lecture_seule: false, verrous: [] },
    });
    assert.deepEqual(await appeler(session, "abandonner_ouverture", {}), { resultat: null });

    await appeler(session, "automatisation_dialogue", { chemin: "" });
    assert.deepEqual(await appeler(session, "ouvrir", {}), { resultat: null });
    // Nothing queued: the dialog is cancelled too.
    assert.deepEqual(await appeler(session, "ouvrir", {}), { resultat: null });
  });
});

/**
 * Opens a planning as the interface does (dialog, then confirmation), so that
 * the application holds its lock file.
 * @param {import("./webdriver.js").Session & { dossier: string }} session
 * @returns {Promise<string>} the lock file's path
 */
async function ouvrirPlanning(session) {
  const planning = join(session.dossier, "Équipe.tessel");
  await writeFile(planning, '{"format":"tessel"}');
  assert.ok((await appelerAvecDialogue(session, planning, "ouvrir")).resultat);
  assert.deepEqual(await appeler(session, "confirmer_ouverture", { demonstration: false }), {
    resultat: null,
  });
  const verrou = `${planning}.verrou`;
  assert.ok(existsSync(verrou), "verrou pris à l'ouverture");
  return verrou;
}

describe("la fermeture", () => {
  test("à la première demande, l'interface sans modification quitte d'elle-même : verrou libéré, statut 0", async () => {
    const { session, statut, fermer } = await sessionAvecStatut();
    try {
      const verrou = await ouvrirPlanning(session);
      demanderFermeture(session.processus());
      assert.equal(await statut(), "0");
      assert.ok(!existsSync(verrou), "verrou libéré à la fermeture");
    } finally {
      await fermer();
    }
  });

  test("quitter libère le verrou et termine l'application avec le statut 0", async () => {
    const { session, statut, fermer } = await sessionAvecStatut();
    try {
      const verrou = await ouvrirPlanning(session);
      await quitter(session);
      assert.equal(await statut(), "0");
      assert.ok(!existsSync(verrou), "verrou libéré par quitter");
    } finally {
      await fermer();
    }
  });

  test("deux demandes rapprochées ferment l'application lancée sans pilote, statut 0", async () => {
    const maison = await dossierTemporaire();
    try {
      const tessel = spawn(binaire(), [], { env: maison.env, stdio: "ignore" });
      try {
        demanderFermeture([tessel.pid ?? 0], 2);
        assert.deepEqual(await finDuProcessus(tessel, "fin de l'application"), { code: 0, signal: null });
      } finally {
        if (tessel.exitCode === null && tessel.signalCode === null) tessel.kill("SIGTERM");
      }
    } finally {
      await maison.effacer();
    }
  });

  test("un démarrage impossible le dit sur la sortie d'erreur, statut d'échec", async () => {
    const maison = await dossierTemporaire();
    try {
      const sansAffichage = { ...maison.env };
      delete sansAffichage.DISPLAY;
      delete sansAffichage.WAYLAND_DISPLAY;
      // An unknown option is a usage error, not a failed start: see ligne-commande.test.js.
      const cas = [
        { nom: "sans affichage", args: [], env: sansAffichage, cause: "aucun affichage graphique disponible" },
        { nom: "sans affichage, un planning donné", args: ["a.tessel"], env: sansAffichage, cause: "aucun affichage graphique disponible" },
      ];
      for (const { nom, args, env, cause } of cas) {
        const sortie = spawnSync(binaire(), args, { env, encoding: "utf8" });
        assert.equal(sortie.status, 1, nom);
        assert.ok(sortie.stderr.startsWith("impossible de démarrer Tessel'\n"), `${nom} : ${sortie.stderr}`);
        assert.ok(sortie.stderr.includes(cause), `${nom} : ${sortie.stderr}`);
      }
    } finally {
      await maison.effacer();
    }
  });
});
