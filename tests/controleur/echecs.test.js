// The words of the native host's failures: the host sends a code and its
// details, the page writes one message in the interface language, once, the
// system's own description kept as a detail.
import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { FR } from "../../interface/i18n/fr.js";
import { EN } from "../../interface/i18n/en.js";
import { texteEchec } from "../../interface/controleur/echecs.js";
import { ouvrirFichier } from "../../interface/controleur/fichiers.js";
import { ErreurNative } from "../../interface/stockage.js";
import { controleurDemarre, pageParTest, pontEssai } from "./essai.js";

const SOURCES = fileURLToPath(new URL("../../src/", import.meta.url));

/** @param {string} dossier @returns {string[]} the host's C++ sources under it */
const sourcesCpp = (dossier) =>
  readdirSync(dossier, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? sourcesCpp(join(dossier, e.name)) : e.name.endsWith(".cpp") ? [join(dossier, e.name)] : [],
  );

afterEach(() => choisirLangue("fr"));

const chemin = "/home/anne/Plannings/Équipe.tessel";

// [code, details, French, English]
const CAS = /** @type {[string, Record<string, any>, string, string][]} */ ([
  ["lecture_impossible", { chemin, erreur: "Permission denied" }, `« ${chemin} » ne peut pas être lu (Permission denied)`, `“${chemin}” cannot be read (Permission denied)`],
  ["trop_volumineux", { chemin, taille: 20971521, limite: 20971520 }, `« ${chemin} » est trop volumineux (20480 Ko, maximum 20480 Ko)`, `“${chemin}” is too large (20480 KB, at most 20480 KB)`],
  ["trop_volumineux", { chemin, taille: 3000000, limite: 2097152 }, `« ${chemin} » est trop volumineux (2929 Ko, maximum 2048 Ko)`, `“${chemin}” is too large (2929 KB, at most 2048 KB)`],
  ["grossi_pendant_lecture", { chemin, limite: 1024 }, `« ${chemin} » a grossi pendant sa lecture au-delà de 1 Ko`, `“${chemin}” grew past 1 KB while it was read`],
  ["pas_du_texte", { chemin }, `« ${chemin} » n'est pas un fichier texte (UTF-8)`, `“${chemin}” is not a text file (UTF-8)`],
  ["pas_un_fichier", { chemin, sorte: "fifo" }, `« ${chemin} » n'est pas un fichier mais un tube nommé (FIFO)`, `“${chemin}” is not a file but a named pipe (FIFO)`],
  ["pas_un_fichier", { chemin, sorte: "dossier" }, `« ${chemin} » n'est pas un fichier mais un dossier`, `“${chemin}” is not a file but a folder`],
  ["pas_un_fichier", { chemin, sorte: "peripherique" }, `« ${chemin} » n'est pas un fichier mais un périphérique`, `“${chemin}” is not a file but a device`],
  ["pas_un_fichier", { chemin, sorte: "socket" }, `« ${chemin} » n'est pas un fichier mais une socket`, `“${chemin}” is not a file but a socket`],
  ["pas_un_fichier", { chemin, sorte: "lien" }, `« ${chemin} » n'est pas un fichier mais un lien symbolique`, `“${chemin}” is not a file but a symbolic link`],
  ["pas_un_fichier", { chemin, sorte: "inconnu" }, `« ${chemin} » n'est pas un fichier mais une entrée d'un type inconnu`, `“${chemin}” is not a file but an entry of unknown type`],
  ["pas_un_dossier", { chemin: `${chemin}.sauvegardes`, sorte: "fichier" }, `« ${chemin}.sauvegardes » devrait être un dossier mais c'est un fichier : déplacez-le ou renommez-le`, `“${chemin}.sauvegardes” should be a folder but is a file: move or rename it`],
  ["ecriture_impossible", { chemin, erreur: "No space left on device" }, `« ${chemin} » ne peut pas être écrit (No space left on device)`, `“${chemin}” cannot be written (No space left on device)`],
  ["dossier_impossible", { chemin: "/lecture/seule", erreur: "Read-only file system" }, "le dossier « /lecture/seule » ne peut pas être créé (Read-only file system)", "the folder “/lecture/seule” cannot be created (Read-only file system)"],
  ["suppression_impossible", { chemin, erreur: "Permission denied" }, `« ${chemin} » ne peut pas être supprimé (Permission denied)`, `“${chemin}” cannot be deleted (Permission denied)`],
  [
    "copie_sauvegarde_impossible",
    { cause: { code: "ecriture_impossible", details: { chemin: "/p/É_jour_2026-03-11.tessel", erreur: "Disk quota exceeded" } } },
    "la copie de sauvegarde a échoué : « /p/É_jour_2026-03-11.tessel » ne peut pas être écrit (Disk quota exceeded)",
    "the backup copy failed: “/p/É_jour_2026-03-11.tessel” cannot be written (Disk quota exceeded)",
  ],
  ["contenu_trop_volumineux", { limite: 8388608 }, "le texte à écrire dépasse 8192 Ko", "the text to write is over 8192 KB"],
  ["nombre_de_pages", { nombre: 61, maximum: 60 }, "nombre de pages inattendu (61 ; de 1 à 60)", "unexpected number of pages (61; from 1 to 60)"],
  ["aucun_fichier_ouvert", {}, "aucun fichier ouvert : utilisez « Enregistrer sous… »", "no file open: use “Save as…”"],
  ["aucune_ouverture", {}, "aucune ouverture en cours", "no opening in progress"],
  ["horodatage_invalide", { horodatage: "2026-03-11 14" }, "horodatage invalide (« 2026-03-11 14 »)", "invalid time stamp (“2026-03-11 14”)"],
  ["lecture_seule", { chemin }, `« ${chemin} » est en lecture seule`, `“${chemin}” is read-only`],
  ["modifie_ailleurs", { contenu: "{}", empreinte: "0".repeat(64) }, "le fichier a été modifié ailleurs : rien n'a été écrit", "the file was changed elsewhere: nothing was written"],
  ["fichier_existe", { chemin }, `le fichier « ${chemin} » existe déjà ; choisissez ce nom dans la fenêtre d'enregistrement pour le remplacer`, `the file “${chemin}” already exists; choose that name in the save window to replace it`],
  ["sauvegarde_inconnue", { nom: "../x.tessel" }, "sauvegarde inconnue (« ../x.tessel »)", "unknown backup (“../x.tessel”)"],
  ["recent_inconnu", { chemin }, `« ${chemin} » n'est pas dans les plannings récents`, `“${chemin}” is not among the recent schedules`],
  ["preferences_invalides", {}, "préférences : objet JSON attendu", "preferences: a JSON object is expected"],
  ["aucun_dossier_configuration", {}, "aucun dossier de configuration : le dossier personnel est introuvable", "no configuration folder: the home folder cannot be found"],
  ["fenetre_fermee", {}, "la fenêtre est fermée", "the window is closed"],
  ["message_illisible", { attendu: "objet" }, "message du pont illisible", "unreadable bridge message"],
  ["message_trop_profond", { maximum: 32 }, "message du pont refusé : plus de 32 niveaux de tableaux et d'objets imbriqués", "bridge message refused: more than 32 levels of nested arrays and objects"],
  ["commande_inconnue", { commande: "effacer" }, "commande inconnue : « effacer »", "unknown command: “effacer”"],
  ["arguments_invalides", { commande: "version" }, "version : les arguments doivent former un objet JSON", "version: the arguments must be a JSON object"],
  ["argument_manquant", { commande: "enregistrer", argument: "horodatage" }, "enregistrer : argument « horodatage » manquant", "enregistrer: argument “horodatage” missing"],
  ["argument_invalide", { commande: "plein_ecran", argument: "actif", attendu: "booleen" }, "plein_ecran : l'argument « actif » doit être un booléen", "plein_ecran: argument “actif” must be a boolean"],
  ["argument_invalide", { commande: "exporter_html_dossier", argument: "pages", attendu: "pages" }, "exporter_html_dossier : l'argument « pages » doit être une liste de pages (nom et contenu, des textes)", "exporter_html_dossier: argument “pages” must be a list of pages (name and content, as texts)"],
  ["argument_invalide", { commande: "langue_interface", argument: "langue", attendu: "langue" }, "langue_interface : l'argument « langue » doit être « fr » ou « en »", "langue_interface: argument “langue” must be “fr” or “en”"],
  ["argument_invalide", { commande: "automatisation_fermeture", argument: "reponse", attendu: "choix_fermeture" }, "automatisation_fermeture : l'argument « reponse » doit être « enregistrer », « fermer » ou « annuler »", "automatisation_fermeture: argument “reponse” must be “enregistrer”, “fermer” or “annuler”"],
  ["erreur_interne", { commande: "x", erreur: "index hors limites" }, "x : erreur interne (index hors limites)", "x: internal error (index hors limites)"],
  ["fermeture_en_cours", { commande: "enregistrer" }, "Tessel' se ferme : « enregistrer » n'a pas été exécutée", "Tessel' is closing: “enregistrer” was not run"],
  ["reponse_intransmissible", { commande: "lire_sauvegarde", erreur: "invalid UTF-8" }, "lire_sauvegarde : réponse impossible à transmettre (invalid UTF-8)", "lire_sauvegarde: the answer cannot be sent (invalid UTF-8)"],
  ["pont_absent", {}, "pont natif absent : cette page doit être ouverte par l'application Tessel'", "no native bridge: this page must be opened by the Tessel' application"],
  ["code_de_demain", { chemin }, "échec du programme (code_de_demain)", "the program failed (code_de_demain)"],
]);

describe("texteEchec", () => {
  test("each failure of the host in each language, its details in their place", () => {
    for (const [code, details, fr, en] of CAS) {
      for (const [langue, attendu] of [["fr", fr], ["en", en]]) {
        choisirLangue(langue);
        assert.equal(texteEchec(new ErreurNative(code, details)), attendu, `${code} (${langue})`);
      }
    }
  });

  test("a fault of the page itself shows its own message", () => {
    assert.equal(texteEchec(new TypeError("x is undefined")), "x is undefined");
    assert.equal(texteEchec("texte"), "texte");
  });

  test("every code the host sends has its words in both dictionaries", () => {
    const codes = new Set(
      sourcesCpp(SOURCES).flatMap((fichier) =>
        [...readFileSync(fichier, "utf8").matchAll(/(?:Echec\{|echecSysteme\()"([a-z_]+)"/g)].map((m) => m[1]),
      ),
    );
    assert.ok(codes.has("lecture_impossible") && codes.has("commande_inconnue"), [...codes].join());
    const sansMots = [...codes].filter((code) => !(`natif.${code}` in FR && `natif.${code}` in EN));
    assert.deepEqual(sansMots, []);
  });
});

describe("a failing native command", () => {
  const page = pageParTest();

  test("gives one message in each language, without a doubled prefix", async () => {
    const cas = [
      ["fr", "Ouverture impossible : « /p/tube.tessel » n'est pas un fichier mais un tube nommé (FIFO)"],
      ["en", "Could not open: “/p/tube.tessel” is not a file but a named pipe (FIFO)"],
    ];
    for (const [langue, attendu] of cas) {
      const hote = pontEssai();
      const c = await controleurDemarre(hote, { langue });
      hote.repondre("ouvrir", new ErreurNative("pas_un_fichier", { chemin: "/p/tube.tessel", sorte: "fifo" }));
      await ouvrirFichier(c);
      assert.equal(c.page.message.textContent, attendu, langue);
      page.renouveler();
    }
  });
});
