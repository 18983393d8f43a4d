// Tessel' as a Linux desktop receives it: the tree that `cmake --install` lays
// out under a prefix, its desktop entry and AppStream data as the freedesktop
// validators see them, the installed program started through bin/ and
// finding the demonstrations in its own folder, and the Debian package that
// CPack builds with its computed dependencies.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync, readlinkSync, realpathSync, statSync } from "node:fs";
import { mkdtemp, readFile, readdir, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { binaire, ouvrirSession } from "./webdriver.js";
import { appeler, appelerAvecDialogue, pagePrete } from "./tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const CONSTRUCTION = dirname(binaire());
// Builds of the shared build folder take this lock: an install or a package
// made under it never copies a binary that is being linked.
const VERROU_CONSTRUCTION = "/tmp/tessel-build.lock";
const ID = "fr.velmora.tessel";
const DOSSIER_PROGRAMME = "lib/tessel";
const TAILLES_ICONE = [16, 24, 32, 48, 64, 128, 256, 512];
const DEMONSTRATIONS = readdirSync(join(RACINE, "demonstrations")).filter((n) => n.endsWith(".tessel")).sort();

/**
 * Every file an install lays out, relative to the prefix, with the target of
 * the one link.
 * @type {Map<string, string | null>}
 */
const ARBRE_ATTENDU = new Map([
  ["bin/tessel", `../${DOSSIER_PROGRAMME}/tessel`],
  [`${DOSSIER_PROGRAMME}/tessel`, null],
  ...DEMONSTRATIONS.map((nom) => /** @type {[string, null]} */ ([`${DOSSIER_PROGRAMME}/${nom}`, null])),
  [`share/applications/${ID}.desktop`, null],
  [`share/metainfo/${ID}.metainfo.xml`, null],
  [`share/icons/hicolor/scalable/apps/${ID}.svg`, null],
  ...TAILLES_ICONE.map((t) => /** @type {[string, null]} */ ([`share/icons/hicolor/${t}x${t}/apps/${ID}.png`, null])),
]);

/**
 * Runs a tool to its end and fails the test with its output when it fails.
 * @param {string} commande @param {string[]} args
 * @returns {string} its standard output
 */
function lancer(commande, args) {
  const sortie = spawnSync(commande, args, { encoding: "utf8", maxBuffer: 64 * 1024 * 1024 });
  const rapport = `${commande} ${args.join(" ")}\n${sortie.error ?? ""}${sortie.stdout}${sortie.stderr}`;
  assert.equal(sortie.status, 0, rapport);
  return sortie.stdout;
}

/**
 * The files and links under `dossier` (folders left out), each with its link
 * target or null.
 * @param {string} dossier
 * @returns {Map<string, string | null>}
 */
function arbre(dossier) {
  /** @type {Map<string, string | null>} */
  const trouve = new Map();
  /** @param {string} relatif */
  const parcourir = (relatif) => {
    for (const entree of readdirSync(join(dossier, relatif), { withFileTypes: true })) {
      const chemin = relatif ? `${relatif}/${entree.name}` : entree.name;
      if (entree.isDirectory()) parcourir(chemin);
      else trouve.set(chemin, entree.isSymbolicLink() ? readlinkSync(join(dossier, chemin)) : null);
    }
  };
  parcourir("");
  return trouve;
}

/** @param {Map<string, string | null>} m @returns {[string, string | null][]} */
const trie = (m) => [...m].sort(([a], [b]) => (a < b ? -1 : 1));

/** @param {string} chemin @returns {string} a digest of the file's bytes, short enough for a failure message */
const empreinte = (chemin) => createHash("sha256").update(readFileSync(chemin, "latin1"), "latin1").digest("hex");

/**
 * The width and height a PNG file declares in its header chunk.
 * @param {string} chemin
 * @returns {[number, number]}
 */
function dimensionsPng(chemin) {
  const octets = readFileSync(chemin);
  assert.equal(octets.subarray(0, 8).toString("latin1"), "\x89PNG\r\n\x1a\n", chemin);
  assert.equal(octets.subarray(12, 16).toString("latin1"), "IHDR", chemin);
  return [octets.readUInt32BE(16), octets.readUInt32BE(20)];
}

/**
 * The fields of a desktop entry's main group, "Clé[langue]" keys included.
 * @param {string} texte
 * @returns {Map<string, string>}
 */
function champsEntreeBureau(texte) {
  const lignes = texte.split("\n");
  assert.equal(lignes[0], "[Desktop Entry]");
  const fin = lignes.findIndex((l, i) => i > 0 && l.startsWith("["));
  return new Map(
    lignes
      .slice(1, fin === -1 ? undefined : fin)
      .filter((l) => l.includes("="))
      .map((l) => /** @type {[string, string]} */ ([l.slice(0, l.indexOf("=")), l.slice(l.indexOf("=") + 1)])),
  );
}

describe("l'installation sous un préfixe quelconque", () => {
  let prefixe = "";
  before(async () => {
    prefixe = await mkdtemp(join(tmpdir(), "tessel-installation-"));
    lancer("flock", [VERROU_CONSTRUCTION, "cmake", "--install", CONSTRUCTION, "--prefix", prefixe]);
  });
  after(() => rm(prefixe, { recursive: true, force: true }));

  test("chaque fichier est à sa place, et rien d'autre n'est installé", async () => {
    assert.deepEqual(trie(arbre(prefixe)), trie(ARBRE_ATTENDU));
    assert.equal(realpathSync(join(prefixe, "bin/tessel")), join(realpathSync(prefixe), DOSSIER_PROGRAMME, "tessel"));
    assert.ok(statSync(join(prefixe, DOSSIER_PROGRAMME, "tessel")).mode & 0o111, "programme exécutable");
    const copies = [
      ...DEMONSTRATIONS.map((nom) => [join("demonstrations", nom), join(DOSSIER_PROGRAMME, nom)]),
      [`paquet/${ID}.svg`, `share/icons/hicolor/scalable/apps/${ID}.svg`],
    ];
    for (const [source, installe] of copies) {
      assert.equal(empreinte(join(prefixe, installe)), empreinte(join(RACINE, source)), installe);
    }
    for (const t of TAILLES_ICONE) {
      const icone = join(prefixe, `share/icons/hicolor/${t}x${t}/apps/${ID}.png`);
      assert.deepEqual(dimensionsPng(icone), [t, t], `${t}x${t}`);
    }
  });

  test("l'entrée de bureau et les métadonnées AppStream passent leurs validateurs et se désignent", () => {
    const entree = join(prefixe, `share/applications/${ID}.desktop`);
    const metainfo = join(prefixe, `share/metainfo/${ID}.metainfo.xml`);
    lancer("desktop-file-validate", [entree]);
    lancer("appstreamcli", ["validate", "--no-net", metainfo]);

    const champs = champsEntreeBureau(readFileSync(entree, "utf8"));
    // The program refuses every argument but --automation: the menu must
    // start the command of bin/ with none (no field code such as %f).
    assert.equal(champs.get("Exec"), "tessel");
    assert.equal(champs.get("Icon"), ID);
    for (const cle of ["GenericName", "Comment"]) {
      assert.ok(champs.get(cle), cle);
      assert.ok(champs.get(`${cle}[fr]`), `${cle}[fr]`);
      assert.notEqual(champs.get(cle), champs.get(`${cle}[fr]`), cle);
    }
    const xml = readFileSync(metainfo, "utf8");
    assert.match(xml, new RegExp(`<id>${ID.replaceAll(".", "\\.")}</id>`));
    assert.match(xml, new RegExp(`<launchable type="desktop-id">${ID.replaceAll(".", "\\.")}\\.desktop</launchable>`));
  });

  describe("le programme installé, lancé par bin/", () => {
    /** @type {Awaited<ReturnType<typeof ouvrirSession>>} */
    let session;
    before(async () => {
      session = await ouvrirSession({ binaire: join(prefixe, "bin/tessel") });
      await pagePrete(session);
    });
    after(() => session?.fermer());

    test("trouve les démonstrations dans son dossier et les ouvre comme démonstrations", async () => {
      // The program folder is the one that holds the running executable, as
      // the system names it for the process: read here from outside.
      const executables = session.processus().flatMap((pid) => {
        try {
          return [readlinkSync(`/proc/${pid}/exe`)];
        } catch {
          return [];
        }
      });
      const dossierProgramme = join(realpathSync(prefixe), DOSSIER_PROGRAMME);
      assert.ok(executables.includes(join(dossierProgramme, "tessel")), executables.join("\n"));
      const presentes = (await readdir(dossierProgramme)).filter((n) => n.endsWith(".tessel")).sort();
      assert.deepEqual(presentes, DEMONSTRATIONS);
      assert.ok(presentes.length > 0);

      for (const nom of presentes) {
        const chemin = join(dossierProgramme, nom);
        const avant = await readFile(chemin, "utf8");
        const ouverture = await appelerAvecDialogue(session, chemin, "ouvrir");
        assert.deepEqual(ouverture.resultat, { nom, contenu: avant, verrou: null, verrou_irregulier: null, lecture_seule: false }, nom);
        // The installed interface's own reading of the file: valid, and a
        // demonstration.
        const lecture = await session.executerAsync(
          `const [contenu, fini] = arguments;
          import("./noyau/validation.js").then(({ lirePlanning }) => {
            const l = lirePlanning(contenu);
            fini(l.ok ? { demonstration: l.planning.demonstration ?? null } : { erreur: l.erreur });
          }, (e) => fini({ erreur: String(e) }));`,
          avant,
        );
        assert.match(String(lecture.demonstration), /^\d{4}-\d{2}-\d{2}$/, `${nom} : ${JSON.stringify(lecture)}`);
        assert.deepEqual(await appeler(session, "confirmer_ouverture", { demonstration: true }), { resultat: null });
        assert.ok(!existsSync(`${chemin}.verrou`), `${nom} : une démonstration n'est pas verrouillée`);
        assert.equal(await readFile(chemin, "utf8"), avant, `${nom} : rien n'est écrit dans la démonstration`);
        const retenu = await readFile(join(session.dossier, ".config", ID, "dossier_plannings.txt"), "utf8");
        assert.equal(retenu, dossierProgramme, `${nom} : son dossier devient celui des plannings`);
      }
    });
  });
});

describe("le paquet Debian construit par CPack", () => {
  let dossier = "";
  let paquet = "";
  before(async () => {
    dossier = await mkdtemp(join(tmpdir(), "tessel-paquet-"));
    lancer("flock", [
      VERROU_CONSTRUCTION,
      "cpack",
      "-G",
      "DEB",
      "--config",
      join(CONSTRUCTION, "CPackConfig.cmake"),
      "-B",
      dossier,
    ]);
    const architecture = lancer("dpkg", ["--print-architecture"]).trim();
    paquet = join(dossier, `tessel_2.1.0_${architecture}.deb`);
  });
  after(() => rm(dossier, { recursive: true, force: true }));

  test("contient l'arbre d'installation sous /usr, le programme exécutable par tous", () => {
    // dpkg-deb -c lines: mode, owner/group, size, date, time, path [-> target].
    const entrees = lancer("dpkg-deb", ["-c", paquet])
      .split("\n")
      .filter(Boolean)
      .map((ligne) => {
        const [mode, proprietaire, , , , ...reste] = ligne.split(/\s+/);
        const [chemin, cible] = reste.join(" ").split(" -> ");
        return { mode, proprietaire, chemin, cible: cible ?? null };
      });
    const fichiers = new Map(
      entrees.filter((e) => !e.mode.startsWith("d")).map((e) => [e.chemin.replace(/^\.\/usr\//, ""), e.cible]),
    );
    assert.deepEqual(trie(fichiers), trie(ARBRE_ATTENDU));
    assert.ok(entrees.every((e) => e.proprietaire === "root/root" && e.chemin.startsWith("./usr/")));
    const programme = entrees.find((e) => e.chemin === `./usr/${DOSSIER_PROGRAMME}/tessel`);
    assert.equal(programme?.mode, "-rwxr-xr-x");
  });

  test("déclare son nom, sa version, son architecture, ses dépendances calculées et la police de ses marques", () => {
    const champ = (/** @type {string} */ nom) => lancer("dpkg-deb", ["-f", paquet, nom]).trim();
    assert.equal(champ("Package"), "tessel");
    assert.equal(champ("Version"), "2.1.0");
    assert.equal(champ("Architecture"), lancer("dpkg", ["--print-architecture"]).trim());
    // Each library the program links is named by its package with the lowest
    // version that provides its symbols, as dpkg-shlibdeps writes them.
    const dependances = new Map(
      champ("Depends")
        .split(/,\s*/)
        .map((d) => /** @type {[string, string]} */ ([d.split(" ")[0], d.slice(d.indexOf(" ") + 1)])),
    );
    for (const bibliotheque of ["libc6", "libstdc++6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libbrotli1"]) {
      assert.match(dependances.get(bibliotheque) ?? "", /^\(>= [0-9]/, `${bibliotheque} dans ${champ("Depends")}`);
    }
    assert.equal(champ("Recommends"), "fonts-noto-color-emoji");
  });
});
