// A planning shared by a team through a folder that a sync engine keeps the
// same on every member's machine, with the real application and the real
// engine: two Syncthing daemons on the loopback address (tests/e2e/
// syncthing.js) keep one folder in two temporary homes, and one Tessel' on
// each replica, each with a home and a machine name of its own, plays one
// member. What each member does is recorded in a model, and both files and
// both screens are checked against it: disjoint edits made at once end in
// both, a field changed on both sides is settled in the conflicts screen and
// both replicas end equal, conflict copies of each engine's naming are merged
// and put away with the backups. Without the engine, one instance's watch
// over its file: a rename over it, a rewrite in place, a delete then a new
// file are taken in (undo still taking back only our own action), our own
// save is not.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { rename, unlink, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { userInfo } from "node:os";
import { attendre, dossierTemporaire } from "./webdriver.js";
import { appeler, cliquerDans as cliquer, dansLaPage, mettreEnFile, modifierTache as modifier, sessionAvecStatut } from "./tessel.js";
import { paireSyncthing } from "./syncthing.js";
import { planningEssai } from "../commun/planning.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

/** @typedef {import("./tessel.js").SessionTessel} SessionTessel */

/** Every wait of this file: generous, for a loaded machine; each ends as soon as its condition holds. */
const LIMITE = 60000;

const lundi = debutSemaine(aujourdhui(), 1);
const AUTRE_JOUR = lundi === aujourdhui() ? ajouterJours(lundi, 1) : lundi;

/** @param {string} chemin @returns {any | null} the planning in a file, null while it cannot be read whole */
function lu(chemin) {
  try {
    return JSON.parse(readFileSync(chemin, "utf8"));
  } catch {
    return null;
  }
}

/** @param {any} planning @param {string} id */
const tache = (planning, id) => planning?.taches.find((/** @type {any} */ t) => t.id === id);

// The C locale names no language: the interface speaks French.
const FRANCAIS = { LANG: "C.UTF-8", LANGUAGE: "", LC_ALL: "" };

/**
 * A member of the team on a machine of their own: the driver, and so the
 * application it starts, in a namespace of the system's names where the host
 * name is `poste` (the lock identity reads it from the system, as GLib
 * does). The display's cookie names the real host: it is copied first into
 * `xauthority` for any host name.
 * @param {string} poste
 * @param {string} xauthority
 * @returns {{ env: NodeJS.ProcessEnv, pilote: string[] }}
 */
const membre = (poste, xauthority) => ({
  env: { ...FRANCAIS, XAUTHORITY_MEMBRE: xauthority },
  pilote: [
    "unshare",
    "--uts",
    "sh",
    "-c",
    'xauth nlist "$DISPLAY" | sed "s/^..../ffff/" | xauth -f "$XAUTHORITY_MEMBRE" nmerge - && export XAUTHORITY="$XAUTHORITY_MEMBRE" && hostname "$0" && exec WebKitWebDriver "$@"',
    poste,
  ],
});

/**
 * What a session shows of the planning, the conflicts screen and the message.
 * @param {SessionTessel} session
 */
const ecran = (session) =>
  dansLaPage(
    session,
    `return {
      taches: c.planning.taches.map((t) => ({ id: t.id, titre: t.titre, priorite: t.priorite, duree_h: t.duree_h, placement: t.placement })),
      postits: [...document.querySelectorAll("#plateau .postit[data-id]")].map((e) => e.textContent),
      conflits: [...document.querySelectorAll("#plateau .ecran-conflits .conflit-change")].map((e) => e.dataset.cle),
      copie: document.querySelector('#plateau [data-action="copie-appliquer"]') !== null,
      message: c.page.message.textContent,
      statut: c.fichier.statut,
      passe: c.historique.passe.length,
    };`,
  );

/**
 * Waits until a session's screen matches; the last screen seen is in the error.
 * @param {SessionTessel} session
 * @param {(e: any) => boolean} condition
 * @param {string} quoi
 */
async function attendreEcran(session, condition, quoi) {
  /** @type {any} */
  let dernier;
  await attendre(async () => condition((dernier = await ecran(session))), quoi, LIMITE).catch((erreur) => {
    throw new Error(`${erreur.message} : ${JSON.stringify(dernier)}`);
  });
  return dernier;
}

/**
 * Opens a planning file in a session, as the open dialog would.
 * @param {SessionTessel} session
 * @param {string} chemin
 */
async function ouvrir(session, chemin) {
  await mettreEnFile(session, chemin);
  await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
}

/** @param {string} dossier @returns {string[]} the conflict copies of "Commun.tessel" lying in a folder */
const copiesDans = (dossier) => readdirSync(dossier).filter((n) => n !== "Commun.tessel" && n.startsWith("Commun") && n.endsWith(".tessel"));

/**
 * A small team planning with one task per test case.
 */
function planningCommun() {
  return planningEssai({
    nom: "Commun",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    taches: Object.fromEntries(
      ["deplacee", "renommee", "disputee", "syncthing", "nextcloud", "dropbox", "owncloud"].map((cle) => [cle, { qui: "alice", jour: aujourdhui(), titre: cle }]),
    ),
  });
}

describe("deux membres d'une équipe partagent un planning par Syncthing, chacun sur sa réplique", () => {
  /** @type {Awaited<ReturnType<typeof paireSyncthing>>} */
  let paire;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>[]} */
  const instances = [];
  /** @type {[string, string]} */
  let fichiers;
  /** @type {Record<string, string>} */
  let ids;
  /** @type {SessionTessel} */
  let A;
  /** @type {SessionTessel} */
  let B;
  /**
   * What both members did, field by field of each task: what every file and
   * screen must hold in the end.
   * @type {Record<string, Record<string, any>>}
   */
  const modele = {};
  /** @param {string} cle @param {object} champs */
  const retenir = (cle, champs) => Object.assign((modele[cle] ??= {}), champs);

  /** Both replicas' files and both screens hold the model, and the files are equal. */
  async function convergence() {
    const tient = (/** @type {any} */ planning) =>
      planning !== null && Object.entries(modele).every(([cle, champs]) => Object.entries(champs).every(([k, v]) => isDeepStrictEqual(tache(planning, ids[cle])?.[k], v)));
    await attendre(() => tient(lu(fichiers[0])) && tient(lu(fichiers[1])) && readFileSync(fichiers[0], "utf8") === readFileSync(fichiers[1], "utf8"), "les deux répliques tiennent le modèle", LIMITE).catch(
      (erreur) => {
        throw new Error(`${erreur.message} : ${JSON.stringify(modele)}\n${readFileSync(fichiers[0], "utf8")}\n${readFileSync(fichiers[1], "utf8")}`);
      },
    );
    for (const session of [A, B]) await attendreEcran(session, (e) => tient(e) && e.conflits.length === 0, "l'écran tient le modèle");
  }

  before(async () => {
    paire = await paireSyncthing();
    fichiers = [join(paire.demons[0].replique, "Commun.tessel"), join(paire.demons[1].replique, "Commun.tessel")];
    const { planning, taches } = planningCommun();
    ids = Object.fromEntries(Object.entries(taches).map(([cle, t]) => [cle, t.id]));
    await writeFile(fichiers[0], ecrirePlanning(planning));
    await attendre(() => lu(fichiers[1]) !== null, "le planning arrive sur la seconde réplique", LIMITE);
    const membres = paire.demons.map((d, i) => membre(["poste-alice", "poste-bruno"][i], join(dirname(d.replique), "xauthority")));
    for (const [i, options] of membres.entries()) {
      const instance = await sessionAvecStatut(options);
      instances.push(instance);
      if (i === 1) await attendre(() => existsSync(`${fichiers[1]}.verrou`), "le verrou d'Alice arrive chez Bruno", LIMITE);
      await ouvrir(instance.session, fichiers[i]);
    }
    [A, B] = instances.map((i) => i.session);
  });
  after(async () => {
    for (const instance of instances) await instance.fermer();
    await paire?.arreter();
  });

  test("Bruno ouvre le planning qu'Alice a ouvert sur son poste : averti avec l'utilisateur et le poste d'Alice", async () => {
    const b = await ecran(B);
    assert.equal(b.message.split(". ")[0], `Attention : « Commun.tessel » est aussi ouvert par ${userInfo().username} sur le poste poste-alice`);
  });

  test("Alice déplace un post-it pendant que Bruno en renomme un autre : les deux changements dans les deux fichiers et sur les deux écrans, sans enregistrer à la main", async () => {
    await Promise.all([modifier(A, ids.deplacee, { placement: { type: "jour", date: AUTRE_JOUR } }), modifier(B, ids.renommee, { titre: "Renommée par Bruno" })]);
    retenir("deplacee", { placement: { type: "jour", date: AUTRE_JOUR } });
    retenir("renommee", { titre: "Renommée par Bruno" });
    await convergence();
    const [a, b] = [await ecran(A), await ecran(B)];
    assert.ok(a.postits.some((/** @type {string} */ t) => t.includes("Renommée par Bruno")), "Alice voit le titre de Bruno");
    assert.ok(b.postits.some((/** @type {string} */ t) => t.includes("deplacee")), "Bruno voit le post-it d'Alice");
    await attendre(() => copiesDans(paire.demons[0].replique).length === 0 && copiesDans(paire.demons[1].replique).length === 0, "aucune copie en conflit ne reste", LIMITE);
  });

  test("Alice et Bruno changent le même titre au même moment : le conflit est tranché dans l'écran des conflits, les deux répliques finissent égales", async () => {
    await Promise.all([
      modifier(A, ids.disputee, { titre: "Titre d'Alice", duree_h: 3 }),
      modifier(B, ids.disputee, { titre: "Titre de Bruno", priorite: "haute" }),
    ]);
    // The conflict reaches one of them, or both: through the watch (their file
    // met a change of ours) or through Syncthing's conflict copy.
    /** @type {SessionTessel[]} */
    let montres = [];
    await attendre(
      async () => {
        montres = [];
        for (const session of [A, B]) if ((await ecran(session)).conflits.length > 0) montres.push(session);
        return montres.length > 0;
      },
      "le conflit montré à l'un des deux",
      LIMITE,
    );
    // The first shown settles it for their own title, whichever side of the
    // screen holds it: after Syncthing's choice their screen may already show
    // the other's version, theirs being in the conflict copy.
    const qui = montres[0];
    const sienne = qui === A ? "Titre d'Alice" : "Titre de Bruno";
    const e = await ecran(qui);
    assert.deepEqual(e.conflits, [`taches/${ids.disputee}/titre`], "seul le titre est en conflit : la durée et la priorité fusionnent");
    const cotes = await qui.executer("return [...document.querySelectorAll('#plateau .conflit-change .conflit-cote dd')].map((d) => d.textContent);");
    assert.deepEqual([...cotes].sort(), ["Titre d'Alice", "Titre de Bruno"], "les deux titres tapés, côte à côte");
    const action = e.copie ? "copie" : "fusion";
    await cliquer(qui, `[data-action="${action}-choisir"][data-valeur="taches/${ids.disputee}/titre|${cotes[0] === sienne ? "notre" : "leur"}"]`);
    await cliquer(qui, `[data-action="${action}-appliquer"]`);
    retenir("disputee", { titre: sienne, duree_h: 3, priorite: "haute" });
    // The other, if the conflict reached them too, sees it settled.
    await convergence();
    await attendre(() => copiesDans(paire.demons[0].replique).length === 0 && copiesDans(paire.demons[1].replique).length === 0, "aucune copie en conflit ne reste", LIMITE);
  });

  test("des copies en conflit de chaque service, posées dans le dossier, sont fusionnées chez les deux et rangées dans les sauvegardes", async () => {
    const actuel = lu(fichiers[0]);
    /** @type {Record<string, string>} */
    const copies = {
      syncthing: "Commun.sync-conflict-20260311-101500-ABCDEF7.tessel",
      nextcloud: "Commun (conflicted copy 2026-03-11 101600).tessel",
      dropbox: "Commun (Bruno's conflicted copy 2026-03-11).tessel",
      owncloud: "Commun_conflict-20260311-101700.tessel",
    };
    for (const [cle, nom] of Object.entries(copies)) {
      const version = structuredClone(actuel);
      tache(version, ids[cle]).titre = `Repris de ${cle}`;
      retenir(cle, { titre: `Repris de ${cle}` });
      const ailleurs = join(paire.demons[0].replique, `.${cle}.tmp`);
      await writeFile(ailleurs, ecrirePlanning(version));
      await rename(ailleurs, join(paire.demons[0].replique, nom));
    }
    await convergence();
    for (const demon of paire.demons) {
      await attendre(() => copiesDans(demon.replique).length === 0, `plus de copie à côté du planning (${demon.nom})`, LIMITE);
      const sauvegardes = join(demon.replique, "Commun.tessel.sauvegardes");
      await attendre(
        () => existsSync(sauvegardes) && Object.values(copies).every((nom) => readdirSync(sauvegardes).some((n) => n.startsWith(nom.slice(0, -".tessel".length)))),
        `les copies rangées dans les sauvegardes (${demon.nom})`,
        LIMITE,
      );
    }
  });
});

describe("la surveillance du fichier ouvert", () => {
  /** @type {Awaited<ReturnType<typeof dossierTemporaire>>} */
  let dossier;
  /** @type {Awaited<ReturnType<typeof sessionAvecStatut>>} */
  let instance;
  let chemin = "";
  /** @type {Record<string, string>} */
  let ids;

  before(async () => {
    dossier = await dossierTemporaire();
    chemin = join(dossier.dossier, "Commun.tessel");
    const { planning, taches } = planningCommun();
    ids = Object.fromEntries(Object.entries(taches).map(([cle, t]) => [cle, t.id]));
    await writeFile(chemin, ecrirePlanning(planning));
    instance = await sessionAvecStatut({ env: FRANCAIS });
    await ouvrir(instance.session, chemin);
  });
  after(async () => {
    await instance?.fermer();
    await dossier?.effacer();
  });

  test("notre propre enregistrement n'est pas relu comme venu d'ailleurs", async () => {
    const S = instance.session;
    await modifier(S, ids.deplacee, { duree_h: 1 });
    await attendre(() => tache(lu(chemin), ids.deplacee)?.duree_h === 1, "notre modification écrite", LIMITE);
    await attendreEcran(S, (e) => e.statut === "enregistre", "enregistré");
    assert.deepEqual(await appeler(S, "relire_fichier", {}), { resultat: null }, "le texte du disque est le nôtre");
  });

  /** @type {Array<[string, (texte: string) => Promise<void>]>} */
  const ecritures = [
    ["remplacé par un renommage, comme le font les services de synchronisation", async (texte) => {
      await writeFile(`${chemin}.ailleurs`, texte);
      await rename(`${chemin}.ailleurs`, chemin);
    }],
    ["réécrit sur place", (texte) => writeFile(chemin, texte)],
    ["supprimé puis recréé", async (texte) => {
      await unlink(chemin);
      await writeFile(chemin, texte);
    }],
  ];
  for (const [i, [nom, ecrire]] of ecritures.entries()) {
    test(`le fichier ${nom} : pris tel quel, et Ctrl+Z n'annule que notre action`, async () => {
      const S = instance.session;
      const duree = 10 + i;
      const dureeAvant = tache(lu(chemin), ids.renommee).duree_h;
      await modifier(S, ids.renommee, { duree_h: duree });
      await attendre(() => tache(lu(chemin), ids.renommee)?.duree_h === duree, "notre modification écrite", LIMITE);
      const avant = await attendreEcran(S, (e) => e.statut === "enregistre", "enregistré");

      const leur = /** @type {any} */ (lu(chemin));
      const titre = `Titre venu d'ailleurs ${i}`;
      tache(leur, ids.disputee).titre = titre;
      await ecrire(ecrirePlanning(leur));
      const apres = await attendreEcran(S, (e) => tache(e, ids.disputee).titre === titre, "le titre venu d'ailleurs à l'écran");
      assert.equal(apres.message, "Planning mis à jour : 1 modification venue d'ailleurs");
      assert.equal(apres.passe, avant.passe, "ce qui vient d'ailleurs n'est pas une action à annuler");
      assert.equal(apres.statut, "enregistre", "rien à écrire : le fichier le tient déjà");

      await dansLaPage(S, "(await import(new URL('controleur/commandes.js', location.href).href)).annuler(c);");
      await attendre(() => tache(lu(chemin), ids.renommee)?.duree_h !== duree, "l'annulation écrite", LIMITE);
      const fichier = lu(chemin);
      assert.equal(tache(fichier, ids.renommee).duree_h, dureeAvant, "notre action annulée");
      assert.equal(tache(fichier, ids.disputee).titre, titre, "leur titre gardé");
    });
  }
});
