// Proof that the Debian package's dependencies are complete: the package is
// built, installed on a fresh Debian system where nothing of the build is,
// and started there:
//   node outils/installation-propre.js [dossier-captures]
// Run as root, on demand (it is no part of the tests): it installs debootstrap
// on this machine if missing, builds build-paquet/ (Release) and its package,
// makes a minimal system of this machine's Debian release in a temporary
// folder with debootstrap, from the same Debian sources as this machine (and
// its local apt settings), and installs the package there with
// `apt install ./tessel_….deb` and no recommended package, so that only the
// declared dependencies come. The program's libraries are then all found
// without anything else; only after that come Xvfb and WebKitWebDriver, which
// start the installed program with --automation and open a demonstration
// planning installed beside it as a user opens it (Ctrl+O); a screenshot goes
// to the folder given, if any. Last, AppStream reads the installed metadata as
// a software centre would. Every step is printed; the mounts, the processes
// started in the system and the folder are removed at the end, whatever
// happened.
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { cpus, tmpdir } from "node:os";
import { basename, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { attendre, ouvrirSession } from "../tests/e2e/webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "../tests/e2e/tessel.js";

const RACINE = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const CONSTRUCTION = join(RACINE, "build-paquet");
const MINUTE = 60_000;

/** @param {string} texte */
const etape = (texte) => console.log(`\n== ${texte}`);

/**
 * Runs a command to its end, its output shown, within `limite` ms; fails
 * with its status otherwise.
 * @param {string} commande
 * @param {string[]} args
 * @param {{ limite?: number, env?: NodeJS.ProcessEnv, silencieux?: boolean }} [options]
 * @returns {string} its standard output when `silencieux`, else ""
 */
function lancer(commande, args, { limite = 20 * MINUTE, env, silencieux = false } = {}) {
  const sortie = spawnSync(commande, args, {
    encoding: "utf8",
    timeout: limite,
    env: env ?? process.env,
    stdio: silencieux ? ["ignore", "pipe", "pipe"] : "inherit",
    maxBuffer: 64 * 1024 * 1024,
  });
  if (sortie.error || sortie.status !== 0) {
    const detail = sortie.error ? String(sortie.error) : `statut ${sortie.status}`;
    throw new Error(`${commande} ${args.join(" ")} : ${detail}\n${sortie.stderr ?? ""}`);
  }
  return sortie.stdout ?? "";
}

/**
 * The apt source entries of this machine, from sources.list and the files of
 * sources.list.d in both formats, as deb822 stanzas.
 * @returns {{ types: string, uris: string[], suites: string[], composants: string, signe: string | null }[]}
 */
function sourcesApt() {
  const entrees = [];
  const listes = ["/etc/apt/sources.list", ...fichiersDe("/etc/apt/sources.list.d", ".list")].filter(existsSync);
  for (const fichier of listes) {
    for (const ligne of readFileSync(fichier, "utf8").split("\n")) {
      const m = /^\s*(deb|deb-src)\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s+(.+)$/.exec(ligne);
      if (!m) continue;
      const signe = /signed-by=(\S+)/.exec(m[2] ?? "")?.[1] ?? null;
      entrees.push({ types: m[1], uris: [m[3]], suites: [m[4]], composants: m[5].trim(), signe });
    }
  }
  for (const fichier of fichiersDe("/etc/apt/sources.list.d", ".sources")) {
    for (const bloc of readFileSync(fichier, "utf8").split(/\n\s*\n/)) {
      /** @param {string} cle */
      const champ = (cle) => new RegExp(`^${cle}:\\s*(.+)$`, "mi").exec(bloc)?.[1].trim();
      if (!champ("Types") || champ("Enabled") === "no") continue;
      entrees.push({
        types: champ("Types") ?? "",
        uris: (champ("URIs") ?? "").split(/\s+/),
        suites: (champ("Suites") ?? "").split(/\s+/),
        composants: champ("Components") ?? "",
        signe: champ("Signed-By") ?? null,
      });
    }
  }
  return entrees;
}

/**
 * @param {string} dossier
 * @param {string} suffixe
 */
const fichiersDe = (dossier, suffixe) =>
  existsSync(dossier) ? readdirSync(dossier).filter((n) => n.endsWith(suffixe)).map((n) => join(dossier, n)) : [];

/** @param {string} fichier @returns {boolean} whether a Debian package owns it */
const appartientAUnPaquet = (fichier) => spawnSync("dpkg", ["-S", fichier], { stdio: "ignore" }).status === 0;

/**
 * Pids of the processes whose root folder is `racine`: those running in the
 * new system.
 * @param {string} racine
 */
function processusDans(racine) {
  return readdirSync("/proc")
    .filter((n) => /^\d+$/.test(n))
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/root`) === racine;
      } catch {
        return false;
      }
    })
    .map(Number);
}

if (process.getuid?.() !== 0) {
  console.error("installation-propre.js : à lancer en root (debootstrap, chroot, mount)");
  process.exit(2);
}
const dossierCaptures = process.argv[2] ? resolve(process.argv[2]) : null;
const publication = /^VERSION_CODENAME=(.+)$/m.exec(readFileSync("/etc/os-release", "utf8"))?.[1];
if (!publication) throw new Error("/etc/os-release ne nomme pas la publication de Debian");

etape(`Construction du paquet dans ${CONSTRUCTION}`);
lancer("cmake", ["-S", RACINE, "-B", CONSTRUCTION, "-DCMAKE_BUILD_TYPE=Release"]);
lancer("cmake", ["--build", CONSTRUCTION, "-j", String(Math.min(8, cpus().length))]);
lancer("cmake", ["--build", CONSTRUCTION, "--target", "captures"]);
lancer("cpack", ["-G", "DEB", "-B", CONSTRUCTION, "--config", join(CONSTRUCTION, "CPackConfig.cmake")]);
const version = /^CMAKE_PROJECT_VERSION:STATIC=(.+)$/m.exec(readFileSync(join(CONSTRUCTION, "CMakeCache.txt"), "utf8"))?.[1];
const architecture = execFileSync("dpkg", ["--print-architecture"], { encoding: "utf8" }).trim();
const paquet = join(CONSTRUCTION, `tessel_${version}_${architecture}.deb`);
if (!existsSync(paquet)) throw new Error(`paquet introuvable : ${paquet}`);
console.log(`paquet : ${paquet}`);
console.log(lancer("dpkg-deb", ["-f", paquet, "Depends", "Recommends"], { silencieux: true }).trim());

if (!existsSync("/usr/sbin/debootstrap")) {
  etape("Installation de debootstrap sur cette machine");
  lancer("apt-get", ["install", "-y", "-qq", "--no-install-recommends", "debootstrap"], {
    env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" },
  });
}

// The same Debian sources as this machine: its entries for this release and
// its updates, in the same order.
const sources = sourcesApt().filter((s) => s.types.split(/\s+/).includes("deb") && s.suites.some((x) => x === publication || x.startsWith(`${publication}-`)));
const miroir = sources.find((s) => s.suites.includes(publication))?.uris[0];
if (!miroir) throw new Error(`aucune source apt de cette machine ne sert ${publication}`);

const racine = await mkdtemp(join(tmpdir(), "tessel-systeme-propre-"));
/** @type {string[]} */
const montages = [];
/** @param {string[]} args @param {string} cible */
const monter = (args, cible) => {
  mkdirSync(cible, { recursive: true });
  lancer("mount", [...args, cible]);
  montages.push(cible);
};
/** @param {string[]} commande @param {{ limite?: number, silencieux?: boolean }} [options] */
const dans = (commande, options) =>
  lancer("chroot", [racine, ...commande], {
    ...options,
    env: { PATH: "/usr/sbin:/usr/bin:/sbin:/bin", LANG: "C.UTF-8", DEBIAN_FRONTEND: "noninteractive" },
  });
/** @type {Awaited<ReturnType<typeof ouvrirSession>> | null} */
let session = null;
try {
  etape(`Système Debian ${publication} minimal dans ${racine}, depuis ${miroir}`);
  lancer("debootstrap", ["--variant=minbase", publication, racine, miroir], { limite: 30 * MINUTE });

  etape("Sources apt et réglages locaux d'apt de cette machine");
  const stanzas = sources.map((s) =>
    [`Types: deb`, `URIs: ${s.uris.join(" ")}`, `Suites: ${s.suites.join(" ")}`, `Components: ${s.composants}`, ...(s.signe ? [`Signed-By: ${s.signe}`] : [])].join("\n"),
  );
  writeFileSync(join(racine, "etc/apt/sources.list"), "");
  writeFileSync(join(racine, "etc/apt/sources.list.d/debian.sources"), `${stanzas.join("\n\n")}\n`);
  console.log(stanzas.join("\n\n"));
  // The machine's own apt settings (a snapshot mirror's validity dates, for
  // instance), not those that came with its packages.
  for (const fichier of fichiersDe("/etc/apt/apt.conf.d", "")) {
    if (appartientAUnPaquet(fichier)) continue;
    copyFileSync(fichier, join(racine, "etc/apt/apt.conf.d", basename(fichier)));
    console.log(`réglage apt copié : ${fichier}`);
  }
  // The system's root a mount point of its own, as on a booted system: the
  // web process's sandbox (bubblewrap) remounts it, which it cannot do for a
  // mere folder.
  monter(["--bind", racine], racine);
  monter(["-t", "proc", "proc"], join(racine, "proc"));
  monter(["-t", "sysfs", "sysfs"], join(racine, "sys"));
  monter(["--bind", "/dev"], join(racine, "dev"));
  monter(["-t", "devpts", "devpts"], join(racine, "dev/pts"));
  monter(["-t", "tmpfs", "tmpfs"], join(racine, "dev/shm"));
  dans(["apt-get", "update", "-qq"]);
  const avant = new Set(dans(["dpkg-query", "-W", "-f", "${Package}\\n"], { silencieux: true }).split("\n"));

  etape(`apt install ./${basename(paquet)}, sans les paquets recommandés`);
  copyFileSync(paquet, join(racine, "root", basename(paquet)));
  lancer("chroot", [racine, "sh", "-c", `cd /root && apt install -y -q --no-install-recommends ./${basename(paquet)}`], {
    env: { PATH: "/usr/sbin:/usr/bin:/sbin:/bin", LANG: "C.UTF-8", DEBIAN_FRONTEND: "noninteractive" },
  });
  const venus = dans(["dpkg-query", "-W", "-f", "${Package}\\n"], { silencieux: true })
    .split("\n")
    .filter((p) => p && !avant.has(p));
  console.log(`${venus.length} paquets installés avec tessel`);

  etape("Les bibliothèques du programme, avec ses seules dépendances");
  const liens = dans(["ldd", "/usr/lib/tessel/tessel"], { silencieux: true });
  const manquantes = liens.split("\n").filter((l) => l.includes("not found"));
  if (manquantes.length > 0) throw new Error(`bibliothèques introuvables :\n${manquantes.join("\n")}`);
  console.log(`${liens.split("\n").filter((l) => l.includes("=>")).length} bibliothèques, toutes trouvées`);
  const versionInstallee = spawnSync("chroot", [racine, "tessel", "--version"], { encoding: "utf8", timeout: MINUTE });
  if (versionInstallee.status !== 0 || versionInstallee.stdout !== `Tessel' ${version}\n`) {
    throw new Error(
      `tessel --version : statut ${versionInstallee.status}, « ${`${versionInstallee.stdout}${versionInstallee.stderr}`.trim()} » ` +
        `au lieu de « Tessel' ${version} »`,
    );
  }
  console.log(`tessel --version : ${versionInstallee.stdout.trim()}`);

  etape("Xvfb et WebKitWebDriver dans le système, pour l'essai");
  dans(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "xvfb", "xauth", "webkit2gtk-driver"]);

  etape("Le programme installé, démarré avec --automation sous Xvfb, ouvre une démonstration");
  const maison = "/tmp/maison";
  mkdirSync(join(racine, maison, ".config"), { recursive: true });
  const essai = await ouvrirSession({
    pilote: ["chroot", racine, "xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", "WebKitWebDriver"],
    binaire: "/usr/bin/tessel",
    maison: {
      dossier: join(racine, maison),
      env: { PATH: "/usr/sbin:/usr/bin:/sbin:/bin", LANG: "C.UTF-8", HOME: maison, XDG_CONFIG_HOME: `${maison}/.config`, GSETTINGS_BACKEND: "memory" },
      effacer: async () => {},
    },
  });
  session = essai;
  await pagePrete(essai);
  const demonstrations = readdirSync(join(racine, "usr/lib/tessel")).filter((n) => n.endsWith(".tessel")).sort();
  console.log(`démonstrations installées : ${demonstrations.join(", ")}`);
  await mettreEnFile(essai, `/usr/lib/tessel/${demonstrations[0]}`);
  await essai.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'o', ctrlKey: true, bubbles: true }));");
  await attendre(async () => (await dansLaPage(essai, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
  const ouvert = await dansLaPage(
    essai,
    `return { nom: c.planning.nom, personnes: c.planning.personnes.length, taches: c.planning.taches.length,
      postits: c.page.plateau.querySelectorAll(".postit").length, version: c.infos.version };`,
  );
  console.log(
    `« ${ouvert.nom} » ouverte comme démonstration : ${ouvert.personnes} personnes, ${ouvert.taches} tâches, ` +
      `${ouvert.postits} post-it affichés ; version ${ouvert.version}`,
  );
  if (ouvert.postits === 0) throw new Error("aucun post-it affiché");
  if (dossierCaptures) {
    mkdirSync(dossierCaptures, { recursive: true });
    const capture = join(dossierCaptures, "systeme-propre.png");
    await writeFile(capture, await essai.capture(), "base64");
    console.log(`capture : ${capture}`);
  }
  session = null;
  await essai.fermer();

  etape("Les métadonnées AppStream installées, lues comme un logithèque les lit");
  dans(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "appstream"]);
  dans(["appstreamcli", "refresh-cache", "--force"], { silencieux: true });
  console.log(dans(["appstreamcli", "get", "--details", "fr.velmora.tessel"], { silencieux: true }).trim());
  // The screenshots as the pool gives them to a software centre: each a file
  // of the installed package.
  const composants = dans(["appstreamcli", "dump", "fr.velmora.tessel"], { silencieux: true });
  const images = [...composants.matchAll(/<image[^>]*>file:\/\/([^<]+)<\/image>/g)].map((m) => m[1]);
  if (images.length === 0) throw new Error(`aucune capture d'écran locale dans les données AppStream :\n${composants}`);
  for (const image of images) {
    if (!existsSync(join(racine, image))) throw new Error(`capture d'écran absente : ${image}`);
    console.log(`capture d'écran AppStream : file://${image}`);
  }
} finally {
  etape("Nettoyage");
  await session?.fermer().catch(() => {});
  for (const pid of processusDans(racine)) {
    try {
      process.kill(pid, "SIGKILL");
      console.log(`processus ${pid} arrêté`);
    } catch {
      // Already gone.
    }
  }
  for (const cible of montages.reverse()) {
    const sortie = spawnSync("umount", [cible], { encoding: "utf8" });
    if (sortie.status !== 0) spawnSync("umount", ["--lazy", cible]);
    console.log(`démonté : ${cible}`);
  }
  // Only once nothing is mounted inside: /dev of this machine is never
  // reached through the new system's folder.
  if (spawnSync("findmnt", ["-R", "-n", racine], { encoding: "utf8" }).stdout.trim() === "") {
    await rm(racine, { recursive: true, force: true });
    console.log(`supprimé : ${racine}`);
  } else {
    console.log(`NON supprimé, des montages restent sous ${racine}`);
  }
}
