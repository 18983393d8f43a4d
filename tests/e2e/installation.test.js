// Tessel' as a Linux desktop receives it: the tree that `cmake --install` lays
// out under a prefix, its desktop entry and AppStream data as the freedesktop
// validators see them, its manual pages as man renders them, the installed
// program started through bin/ and finding the demonstrations in its own
// folder, and the Debian package that CPack builds with its computed
// dependencies, as lintian and hardening-check see it.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync, readlinkSync, realpathSync, statSync } from "node:fs";
import { gunzipSync } from "node:zlib";
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { binaire, dossierTemporaire, ouvrirSession } from "./webdriver.js";
import { appeler, appelerAvecDialogue, pagePrete, versionProjet } from "./tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const CONSTRUCTION = dirname(binaire());
// Builds of the shared build folder take this lock: an install or a package
// made under it never copies a binary that is being linked.
const VERROU_CONSTRUCTION = "/tmp/tessel-build.lock";
const ID = "fr.velmora.tessel";
const DOSSIER_PROGRAMME = "lib/tessel";
const TAILLES_ICONE = [16, 24, 32, 48, 64, 128, 256, 512];
const TYPE_MIME = "application/x-tessel";
const ICONE_DOCUMENT = "application-x-tessel";
const DEMONSTRATIONS = readdirSync(join(RACINE, "demonstrations")).filter((n) => n.endsWith(".tessel")).sort();
const DOSSIER_CAPTURES = `share/${ID}/captures`;
// The package's screenshots have a target of their own, out of the build of
// `all`: taken here (again only if the program changed since), as building
// the package takes them, then named as the build names them.
lancer("flock", [VERROU_CONSTRUCTION, "cmake", "--build", CONSTRUCTION, "--target", "captures"]);
const CAPTURES = readdirSync(join(CONSTRUCTION, "captures")).filter((n) => n.endsWith(".png")).sort();
// The package's own catalog entry, named after its origin, the package.
const CATALOGUE = "share/swcatalog/xml/tessel.xml";
// The manual page in each of its languages, with the locale --help is asked in.
const PAGES_MANUEL = [
  { page: "share/man/man1/tessel.1.gz", env: { LANG: "C.UTF-8", LC_ALL: "", LC_MESSAGES: "", LANGUAGE: "" } },
  { page: "share/man/fr/man1/tessel.1.gz", env: { LANG: "fr_FR.UTF-8", LC_ALL: "fr_FR.UTF-8", LC_MESSAGES: "", LANGUAGE: "" } },
];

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
  [`share/mime/packages/${ID}.xml`, null],
  [`share/icons/hicolor/scalable/apps/${ID}.svg`, null],
  ...TAILLES_ICONE.map((t) => /** @type {[string, null]} */ ([`share/icons/hicolor/${t}x${t}/apps/${ID}.png`, null])),
  [`share/icons/hicolor/scalable/mimetypes/${ICONE_DOCUMENT}.svg`, null],
  ...TAILLES_ICONE.map((t) => /** @type {[string, null]} */ ([`share/icons/hicolor/${t}x${t}/mimetypes/${ICONE_DOCUMENT}.png`, null])),
  ...CAPTURES.map((nom) => /** @type {[string, null]} */ ([`${DOSSIER_CAPTURES}/${nom}`, null])),
  [CATALOGUE, null],
  ["share/doc/tessel/copyright", null],
  ["share/doc/tessel/changelog.gz", null],
  ...PAGES_MANUEL.map(({ page }) => /** @type {[string, null]} */ ([page, null])),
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

/**
 * Every text of the elements `nom` of an XML text, each with its attributes
 * as written.
 * @param {string} xml
 * @param {string} nom
 * @returns {{ attributs: string, texte: string }[]}
 */
const elements = (xml, nom) =>
  [...xml.matchAll(new RegExp(`<${nom}(\\s[^>]*)?>([^<]*)</${nom}>`, "g"))].map((m) => ({ attributs: m[1] ?? "", texte: m[2].trim() }));

/**
 * The options a text names: each word of one or two hyphens and letters.
 * @param {string} texte
 * @returns {string[]} sorted, each once
 */
const optionsNommees = (texte) => [...new Set([...texte.matchAll(/(?<![\w-])--?[a-z][a-z-]*/g)].map((m) => m[0]))].sort();

/**
 * The options a rendered manual page documents: the tags of its OPTIONS
 * section, the lines indented as section content is (their descriptions are
 * indented further).
 * @param {string} rendu
 * @returns {string[]}
 */
function optionsDuManuel(rendu) {
  const lignes = rendu.split("\n");
  const debut = lignes.indexOf("OPTIONS");
  assert.ok(debut >= 0, `aucune section OPTIONS :\n${rendu}`);
  const fin = lignes.findIndex((l, i) => i > debut && /^\S/.test(l));
  const etiquettes = lignes.slice(debut + 1, fin).filter((l) => /^ {7}-/.test(l));
  return optionsNommees(etiquettes.join("\n"));
}

/**
 * A manual page as man renders it for a reader, and what man warned about it.
 * @param {string} page
 * @returns {{ rendu: string, avertissements: string }}
 */
function rendreManuel(page) {
  const sortie = spawnSync("man", ["--warnings", "-E", "UTF-8", "-l", page], {
    encoding: "utf8",
    env: { ...process.env, LC_ALL: "C.UTF-8", MANWIDTH: "80", MAN_KEEP_FORMATTING: "" },
  });
  assert.equal(sortie.status, 0, `man -l ${page}\n${sortie.stderr}`);
  return { rendu: sortie.stdout, avertissements: sortie.stderr };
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
      [`paquet/${ICONE_DOCUMENT}.svg`, `share/icons/hicolor/scalable/mimetypes/${ICONE_DOCUMENT}.svg`],
      [`paquet/${ID}.xml`, `share/mime/packages/${ID}.xml`],
    ];
    for (const [source, installe] of copies) {
      assert.equal(empreinte(join(prefixe, installe)), empreinte(join(RACINE, source)), installe);
    }
    for (const t of TAILLES_ICONE) {
      for (const icone of [`apps/${ID}`, `mimetypes/${ICONE_DOCUMENT}`]) {
        assert.deepEqual(dimensionsPng(join(prefixe, `share/icons/hicolor/${t}x${t}/${icone}.png`)), [t, t], `${t}x${t} ${icone}`);
      }
    }
  });

  test("l'entrée de bureau et les métadonnées AppStream passent leurs validateurs et se désignent", () => {
    const entree = join(prefixe, `share/applications/${ID}.desktop`);
    const metainfo = join(prefixe, `share/metainfo/${ID}.metainfo.xml`);
    lancer("desktop-file-validate", [entree]);
    lancer("appstreamcli", ["validate", "--no-net", metainfo]);

    const champs = champsEntreeBureau(readFileSync(entree, "utf8"));
    // The file manager hands the plannings to open as addresses (%U), which
    // the program takes as well as paths.
    assert.equal(champs.get("Exec"), "tessel %U");
    assert.equal(champs.get("MimeType"), `${TYPE_MIME};`);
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

  test("un fichier .tessel a le type des plannings, sous-type de JSON, son icône, et s'ouvre avec l'entrée de bureau", async () => {
    // The desktop's own caches, built as the package's triggers build them,
    // in a data folder of the test's that names only this install.
    const donnees = await mkdtemp(join(tmpdir(), "tessel-mime-"));
    try {
      await cp(join(prefixe, "share/mime/packages"), join(donnees, "mime/packages"), { recursive: true });
      await cp(join(prefixe, "share/applications"), join(donnees, "applications"), { recursive: true });
      lancer("update-mime-database", [join(donnees, "mime")]);
      lancer("update-desktop-database", [join(donnees, "applications")]);
      const planning = join(donnees, "Équipe.tessel");
      await writeFile(planning, '{"format":"tessel","version":3}');
      const env = {
        PATH: process.env.PATH,
        HOME: donnees,
        XDG_DATA_HOME: join(donnees, "maison"),
        XDG_CONFIG_HOME: join(donnees, "config"),
        XDG_DATA_DIRS: `${donnees}:/usr/share`,
        // As on a GNOME desktop: xdg-mime asks GIO, which reads the MIME database,
        // rather than guessing from the content.
        XDG_CURRENT_DESKTOP: "GNOME",
      };
      /** @param {string} commande @param {string[]} args */
      const dans = (commande, args) => {
        const sortie = spawnSync(commande, args, { env, encoding: "utf8" });
        assert.equal(sortie.status, 0, `${commande} ${args.join(" ")}\n${sortie.stderr}`);
        return sortie.stdout.trim();
      };
      assert.equal(dans("xdg-mime", ["query", "filetype", planning]), TYPE_MIME);
      assert.equal(dans("xdg-mime", ["query", "default", TYPE_MIME]), `${ID}.desktop`);
      const infos = dans("gio", ["info", "-a", "standard::content-type,standard::icon", planning]);
      assert.match(infos, new RegExp(`standard::content-type: ${TYPE_MIME.replace("/", "\\/")}`));
      assert.match(infos, new RegExp(`standard::icon: ${ICONE_DOCUMENT}`));
      const types = readFileSync(join(donnees, "mime/subclasses"), "utf8");
      assert.match(types, new RegExp(`^${TYPE_MIME} application/json$`, "m"));
      const commentaires = readFileSync(join(donnees, "mime/application/x-tessel.xml"), "utf8");
      assert.match(commentaires, /<comment>Tessel' schedule<\/comment>/);
      assert.match(commentaires, /<comment xml:lang="fr">Planning Tessel'<\/comment>/);
    } finally {
      await rm(donnees, { recursive: true, force: true });
    }
  });

  test("les métadonnées AppStream sont complètes et passent le validateur sans aucune remarque", () => {
    const metainfo = join(prefixe, `share/metainfo/${ID}.metainfo.xml`);
    const rapport = lancer("appstreamcli", ["validate", "--no-net", "--pedantic", "--explain", metainfo]);
    assert.doesNotMatch(rapport, /^[EWIP]: /m, rapport);

    const xml = readFileSync(metainfo, "utf8");
    const un = (/** @type {string} */ nom) => elements(xml, nom).map((e) => e.texte);
    assert.deepEqual(un("metadata_license"), ["FSFAP"]);
    assert.deepEqual(un("project_license"), ["LicenseRef-proprietary"]);
    assert.deepEqual(un("developer_name"), ["Velmora"]);
    assert.deepEqual(
      elements(xml, "url").map((e) => `${e.attributs.trim()} ${e.texte}`),
      ['type="homepage" https://tessel.velmora.fr/', 'type="bugtracker" https://tessel.velmora.fr/anomalies'],
    );
    assert.deepEqual(un("mediatype"), ["application/x-tessel"]);
    assert.match(xml, /<content_rating type="oars-1\.1"\s*\/>/);
    // The release is the version the program was built as, with a date.
    const versions = [...xml.matchAll(/<release version="([^"]+)" date="(\d{4}-\d{2}-\d{2})"/g)].map((m) => m[1]);
    assert.deepEqual(versions, [versionProjet()]);
    // Keywords in both languages, and each language its own.
    const motsCles = elements(xml, "keyword");
    const anglais = motsCles.filter((m) => !m.attributs.includes("xml:lang")).map((m) => m.texte);
    const francais = motsCles.filter((m) => m.attributs.includes('xml:lang="fr"')).map((m) => m.texte);
    assert.ok(anglais.length > 0 && francais.length > 0, xml);
    assert.ok(francais.some((m) => !anglais.includes(m)), "des mots-clés propres au français");
  });

  test("le catalogue du paquet décrit le composant du metainfo et montre les captures installées, chaque scène dans les deux langues", () => {
    const xml = readFileSync(join(prefixe, CATALOGUE), "utf8");
    assert.match(xml, /<components version="[\d.]+" origin="tessel" /);
    const base = /media_baseurl="file:\/\/([^"]+)"/.exec(xml)?.[1];
    assert.equal(base, join(prefixe, DOSSIER_CAPTURES));
    const un = (/** @type {string} */ nom) => elements(xml, nom).map((e) => e.texte);
    assert.deepEqual(un("id"), [ID]);
    assert.deepEqual(un("pkgname"), ["tessel"]);
    // The menu's categories, as the desktop entry gives them.
    const entree = champsEntreeBureau(readFileSync(join(prefixe, `share/applications/${ID}.desktop`), "utf8"));
    assert.deepEqual(un("category"), (entree.get("Categories") ?? "").split(";").filter(Boolean));
    assert.deepEqual([...xml.matchAll(/<release version="([^"]+)"/g)].map((m) => m[1]), [versionProjet()]);
    // A catalog translates a description whole: one per language.
    assert.deepEqual([...xml.matchAll(/<description( xml:lang="\w+")?>/g)].map((m) => m[1] ?? ""), ["", ' xml:lang="fr"']);
    const captures = [...xml.matchAll(/<screenshot(?: type="([^"]+)")?>([\s\S]*?)<\/screenshot>/g)];
    assert.deepEqual(
      captures.map((c) => c[1] ?? ""),
      ["default", ...Array(captures.length - 1).fill("")],
      "une capture par défaut, la première",
    );
    /** @type {string[]} */
    const nommees = [];
    for (const [, , contenu] of captures) {
      const legendes = elements(contenu, "caption");
      assert.deepEqual(legendes.map((l) => l.attributs.trim()), ["", 'xml:lang="fr"'], contenu);
      const images = elements(contenu, "image");
      assert.deepEqual(images.map((i) => /xml:lang="(\w+)"/.exec(i.attributs)?.[1] ?? "en"), ["en", "fr"], contenu);
      for (const image of images) {
        const [, largeur, hauteur] = /width="(\d+)" height="(\d+)"/.exec(image.attributs) ?? [];
        assert.deepEqual(dimensionsPng(join(base ?? "", image.texte)), [Number(largeur), Number(hauteur)], image.texte);
        nommees.push(image.texte);
      }
    }
    assert.deepEqual(nommees.sort(), CAPTURES, "le catalogue nomme chaque capture installée");
  });

  test("man rend chaque page de manuel sans avertissement, à la version et à la date de la publication", () => {
    const xml = readFileSync(join(prefixe, `share/metainfo/${ID}.metainfo.xml`), "utf8");
    const date = /<release version="[^"]+" date="([^"]+)"/.exec(xml)?.[1];
    for (const { page } of PAGES_MANUEL) {
      const { rendu, avertissements } = rendreManuel(join(prefixe, page));
      assert.equal(avertissements, "", page);
      const lignes = rendu.trimEnd().split("\n");
      assert.match(lignes[0], /^TESSEL\(1\)/, page);
      assert.match(lignes.at(-1) ?? "", new RegExp(`^Tessel' ${versionProjet().replaceAll(".", "\\.")}\\s+${date}\\s+TESSEL\\(1\\)$`), page);
    }
  });

  test("--help nomme, dans chaque langue, les options que la page de manuel documente", async () => {
    const maison = await dossierTemporaire();
    try {
      /** @type {string[]} */
      const aides = [];
      for (const { page, env } of PAGES_MANUEL) {
        const aide = spawnSync(join(prefixe, "bin/tessel"), ["--help"], { encoding: "utf8", env: { ...maison.env, ...env } });
        assert.equal(aide.status, 0, `${page} : ${aide.stderr}`);
        const documentees = optionsDuManuel(rendreManuel(join(prefixe, page)).rendu);
        assert.deepEqual(documentees, ["--automation", "--help", "--version", "-h"], page);
        assert.deepEqual(optionsNommees(aide.stdout), documentees, `${page}\n${aide.stdout}`);
        aides.push(aide.stdout);
      }
      assert.notEqual(aides[0], aides[1], "l'aide en français n'est pas celle en anglais");
    } finally {
      await maison.effacer();
    }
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
        assert.deepEqual(ouverture.resultat, { nom, contenu: avant, verrou: null, verrou_irregulier: null, lecture_seule: false, verrous: [] }, nom);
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
    paquet = join(dossier, `tessel_${versionProjet()}_${architecture}.deb`);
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
    assert.equal(champ("Version"), versionProjet());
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
  test("lintian n'y trouve ni erreur, ni avertissement, ni défaut de durcissement", () => {
    // Every tag shown, information included, so that a hardening note fails
    // too; no override is needed for this package.
    const sortie = spawnSync("lintian", ["--display-info", "--no-tag-display-limit", paquet], { encoding: "utf8" });
    const rapport = `${sortie.stdout}${sortie.stderr}`;
    assert.equal(sortie.status, 0, rapport);
    assert.doesNotMatch(rapport, /^[EW]: /m, rapport);
    assert.doesNotMatch(rapport, /hardening-/, rapport);
  });

  describe("son contenu", () => {
    let arbrePaquet = "";
    before(async () => {
      arbrePaquet = await mkdtemp(join(tmpdir(), "tessel-contenu-"));
      lancer("dpkg-deb", ["-x", paquet, arbrePaquet]);
    });
    after(() => rm(arbrePaquet, { recursive: true, force: true }));

    test("le programme est durci : PIE, protection de la pile, fonctions vérifiées, relocations en lecture seule et liées au départ", () => {
      // Debian 12's C start files carry no control-flow protection mark, so
      // no program linked there gets it: that one check is left out.
      const rapport = lancer("hardening-check", ["--nocfprotection", join(arbrePaquet, "usr", DOSSIER_PROGRAMME, "tessel")]);
      for (const propriete of ["Position Independent Executable", "Stack protected", "Fortify Source functions", "Read-only relocations", "Immediate binding"]) {
        assert.match(rapport, new RegExp(`${propriete}: yes`), rapport);
      }
    });

    test("le journal des modifications porte la version du paquet, à la date de la publication AppStream", () => {
      const journal = gunzipSync(new Uint8Array(readFileSync(join(arbrePaquet, "usr/share/doc/tessel/changelog.gz")))).toString("utf8");
      assert.match(journal, new RegExp(`^tessel \\(${versionProjet().replaceAll(".", "\\.")}\\) `));
      const signature = /^ -- (.+) {2}(.+)$/m.exec(journal);
      assert.equal(signature?.[1], lancer("dpkg-deb", ["-f", paquet, "Maintainer"]).trim());
      const metainfo = readFileSync(join(arbrePaquet, `usr/share/metainfo/${ID}.metainfo.xml`), "utf8");
      const date = /<release version="[^"]+" date="([^"]+)"/.exec(metainfo)?.[1];
      assert.equal(new Date(signature?.[2] ?? "").toISOString().slice(0, 10), date);
    });

    test("le fichier copyright donne les conditions de Tessel' et la licence des polices telles que leurs sources les écrivent", async () => {
      const texte = readFileSync(join(arbrePaquet, "usr/share/doc/tessel/copyright"), "utf8");
      assert.match(texte, /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/$/m);
      /** @type {Map<string, string>} */
      const licences = new Map();
      /** @type {Map<string, string>} */
      const fichiers = new Map();
      for (const bloc of texte.split("\n\n")) {
        const licence = /^License: (.+)$/m.exec(bloc)?.[1] ?? "";
        const files = /^Files: (.+)$/m.exec(bloc)?.[1];
        if (files !== undefined) fichiers.set(files, licence);
        else if (licence) {
          const suite = bloc.split("\n").slice(1).map((l) => (l === " ." ? "" : l.slice(1)));
          licences.set(licence, suite.join("\n"));
        }
      }
      assert.equal(fichiers.get("*"), "LicenseRef-Tessel");
      assert.equal(fichiers.get("interface/export/paquet.js"), "LicenseRef-Tessel and OFL-1.1");
      assert.equal(fichiers.get("node_modules/@fontsource/atkinson-hyperlegible/*"), "OFL-1.1");
      // Every licence a file paragraph names has its text.
      for (const nom of new Set([...fichiers.values()].flatMap((l) => l.split(" and ")))) {
        assert.ok(licences.get(nom)?.trim(), `texte de la licence ${nom}`);
      }
      const conditions = (await import(pathToFileURL(join(RACINE, "interface/licences/conditions.en.js")).href)).default;
      assert.equal(licences.get("LicenseRef-Tessel")?.trim(), conditions.trim());
      const ofl = readFileSync(join(RACINE, "node_modules/@fontsource/atkinson-hyperlegible/LICENSE"), "utf8");
      const normaliser = (/** @type {string} */ t) => t.replace(/\s+/g, " ").trim();
      assert.ok(normaliser(ofl).endsWith(normaliser(licences.get("OFL-1.1") ?? "")), "la licence OFL du paquet npm");
      assert.ok((licences.get("OFL-1.1") ?? "").includes("SIL OPEN FONT LICENSE Version 1.1"));
    });
  });
});
