// The controller as a desktop document window: its title, the desktop's
// recent plannings on the settings screen, the files the native host hands
// to the window (dropped on it, given to a later launch), the interface
// language told to the host for its dialogs, and the shortcuts window drawn
// from the keyboard's tables.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue, t } from "../../interface/i18n/i18n.js";
import { FR } from "../../interface/i18n/fr.js";
import { EN } from "../../interface/i18n/en.js";
import { rendre } from "../../interface/controleur/affichage.js";
import { adopterFichier } from "../../interface/controleur/fichiers.js";
import { enregistrerMaintenant } from "../../interface/controleur/enregistrement.js";
import { PARTOUT, PRESENTATION, RECHERCHE, SANS_CTRL } from "../../interface/controleur/clavier.js";
import { AVEC_CTRL, SANS_CTRL_APPLICATION } from "../../interface/controleur/application.js";
import { EN_MAIN } from "../../interface/controleur/gestes.js";
import { EN_SAISIE } from "../../interface/controleur/edition.js";
import { changerLangue } from "../../interface/controleur/langue.js";
import { ouvrirLicences } from "../../interface/controleur/commandes.js";
import { partiesTouche } from "../../interface/rendu/raccourcis.js";
import { renommerPlanning } from "../../interface/noyau/historique.js";
import { planningEssai } from "../commun/planning.js";
import { controleurDemarre, echecNatif, laisserRepondre, ouverture, pageParTest, pontEssai } from "./essai.js";

const page = pageParTest();

/** The CSV import's preview on the board, or null. @param {any} c */
const apercu = (c) => (c.etat.ecranPlateau.type === "import" ? c.etat.ecranPlateau : null);

/** @param {any} c @param {string} nom */
const renommer = (c, nom) => c.historique.executer("Renommer", renommerPlanning(nom));

/** A promise and the function that settles it. */
function enAttente() {
  /** @type {(v: any) => void} */
  let resoudre = () => {};
  const promesse = new Promise((r) => (resoudre = r));
  return { promesse, resoudre };
}

/**
 * Presses a key on the page.
 * @param {any} c
 * @param {string} key
 * @param {{ ctrlKey?: boolean, shiftKey?: boolean }} [mods]
 */
function taper(c, key, mods = {}) {
  c.page.document.body.dispatchEvent(new c.page.document.defaultView.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...mods }));
}

/**
 * Clicks the first element of the page that names `action` (and `valeur`),
 * or the element of that identifier.
 * @param {any} c
 * @param {string} action
 * @param {string} [valeur]
 */
function cliquer(c, action, valeur) {
  const bouton =
    [...c.page.document.querySelectorAll(`[data-action="${action}"]`)].find(
      (e) => valeur === undefined || e.getAttribute("data-valeur") === valeur,
    ) ?? c.page.document.getElementById(action);
  assert.ok(bouton, `${action} ${valeur ?? ""} sur la page`);
  bouton.dispatchEvent(new c.page.document.defaultView.MouseEvent("click", { bubbles: true }));
}

/**
 * A started controller whose host's calls are counted from then on.
 * @param {ReturnType<typeof pontEssai>} hote
 */
async function demarre(hote) {
  const c = await controleurDemarre(hote);
  hote.appels.length = 0;
  return c;
}

/** @param {ReturnType<typeof pontEssai>} hote @param {string[]} noms @returns {string[]} the calls among `noms`, in order */
const appelsParmi = (hote, noms) => hote.noms().filter((n) => noms.includes(n));

describe("le titre de la fenêtre", () => {
  test("le nom du planning, marqué tant que des modifications attendent leur enregistrement", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    const titre = () => c.page.document.title;
    assert.equal(titre(), "Nouveau planning — Tessel'");
    renommer(c, "Brouillon");
    assert.equal(titre(), "• Brouillon — Tessel'", "un planning sans fichier, modifié");

    await adopterFichier(c, ouverture(planningEssai({ nom: "Équipe" }).planning), false);
    assert.equal(titre(), "Équipe — Tessel'");

    const ecriture = enAttente();
    hote.repondre("enregistrer", () => ecriture.promesse, echecNatif("ecriture_impossible", { chemin: "/p/Équipe.tessel", erreur: "No space left on device" }));
    const etapes = [];
    renommer(c, "Équipe Sud");
    etapes.push([c.fichier.statut, titre()]);
    const premier = enregistrerMaintenant(c);
    etapes.push([c.fichier.statut, titre()]);
    ecriture.resoudre("Équipe.tessel");
    await premier;
    etapes.push([c.fichier.statut, titre()]);
    renommer(c, "Équipe Nord");
    await enregistrerMaintenant(c);
    etapes.push([c.fichier.statut, titre()]);
    assert.deepEqual(etapes, [
      ["modifie", "• Équipe Sud — Tessel'"],
      ["enregistrement", "• Équipe Sud — Tessel'"],
      ["enregistre", "Équipe Sud — Tessel'"],
      ["erreur", "• Équipe Nord — Tessel'"],
    ]);
  });
});

describe("les plannings récents", () => {
  const RECENTS = [
    { nom: "Équipe.tessel", chemin: "/home/anne/Plannings/Équipe.tessel" },
    { nom: "Atelier 2027.tessel", chemin: "/srv/partage/Atelier 2027.tessel" },
  ];

  test("l'écran des réglages les montre, chacun ouvert d'un clic comme « Ouvrir… », la liste redemandée ensuite", async () => {
    const hote = pontEssai();
    // At start, when the settings open, after each opening from the list.
    hote.repondre("planningsRecents", RECENTS, RECENTS, RECENTS.slice(1), []);
    const c = await controleurDemarre(hote);
    cliquer(c, "reglages");
    await laisserRepondre();
    const lignes = [...c.page.panneau.querySelectorAll('[data-action="ouvrir-recent"]')].map((b) => [
      b.getAttribute("data-valeur"),
      b.querySelector(".ligne-config-nom")?.textContent,
      b.querySelector(".ligne-config-info")?.textContent,
      b.getAttribute("title"),
    ]);
    assert.deepEqual(lignes, [
      ["/home/anne/Plannings/Équipe.tessel", "Équipe", "/home/anne/Plannings", "Ouvrir /home/anne/Plannings/Équipe.tessel"],
      ["/srv/partage/Atelier 2027.tessel", "Atelier 2027", "/srv/partage", "Ouvrir /srv/partage/Atelier 2027.tessel"],
    ]);

    // The pending change goes to its own file first, as for "Ouvrir…".
    renommer(c, "Avant");
    hote.repondre("ouvrirRecent", ouverture(planningEssai({ nom: "Équipe" }).planning));
    cliquer(c, "ouvrir-recent", "/home/anne/Plannings/Équipe.tessel");
    await laisserRepondre();
    assert.deepEqual(hote.appels.find((a) => a.nom === "ouvrirRecent")?.args, ["/home/anne/Plannings/Équipe.tessel"]);
    assert.equal(c.planning.nom, "Équipe");
    assert.equal(c.page.panneau.querySelectorAll('[data-action="ouvrir-recent"]').length, 1, "la liste redemandée");

    hote.repondre("ouvrirRecent", echecNatif("recent_inconnu", { chemin: "/srv/partage/Atelier 2027.tessel" }));
    cliquer(c, "ouvrir-recent", "/srv/partage/Atelier 2027.tessel");
    await laisserRepondre();
    assert.equal(c.page.message.textContent, "Ouverture impossible : « /srv/partage/Atelier 2027.tessel » n'est pas dans les plannings récents");
    assert.equal(c.page.panneau.querySelector(".recents"), null, "sans planning récent, pas de liste");
  });
});

describe("les plannings récents après une opération sur les fichiers", () => {
  const RECENTS = [{ nom: "Équipe.tessel", chemin: "/home/anne/Plannings/Équipe.tessel" }];
  /** @type {Array<[string, (c: any) => void, string, any]>} what is done, how, the host's call answered, its answer */
  const cas = [
    ["Ctrl+O", (c) => taper(c, "o", { ctrlKey: true }), "ouvrir", ouverture(planningEssai({ nom: "Atelier" }).planning)],
    ["Ctrl+N", (c) => taper(c, "n", { ctrlKey: true }), "enregistrerSous", "Semaine 2.tessel"],
    ["Ctrl+Maj+S", (c) => taper(c, "S", { ctrlKey: true, shiftKey: true }), "enregistrerSous", "Copie.tessel"],
    ["« Ouvrir… »", (c) => cliquer(c, "ouvrir"), "ouvrir", ouverture(planningEssai({ nom: "Atelier" }).planning)],
    ["« Nouveau… »", (c) => cliquer(c, "nouveau-planning"), "enregistrerSous", "Semaine 2.tessel"],
  ];
  for (const [nom, faire, appel, reponse] of cas) {
    test(`${nom} : la liste redemandée une fois le planning changé`, async () => {
      const hote = pontEssai();
      const c = await demarre(hote);
      cliquer(c, "reglages");
      await laisserRepondre();
      hote.appels.length = 0;
      hote.repondre(appel, reponse);
      hote.repondre("planningsRecents", RECENTS);
      faire(c);
      await laisserRepondre();
      assert.deepEqual(appelsParmi(hote, [appel, "planningsRecents"]), [appel, "planningsRecents"]);
      assert.deepEqual(c.infos.recents, RECENTS);
    });
  }

  test("l'accueil d'un nouveau planning les offre, chacun ouvert d'un clic", async () => {
    const hote = pontEssai();
    const c = await demarre(hote);
    hote.repondre("enregistrerSous", "Semaine 2.tessel");
    hote.repondre("planningsRecents", RECENTS);
    taper(c, "n", { ctrlKey: true });
    await laisserRepondre();
    const offerts = () => [...c.page.plateau.querySelectorAll('.accueil [data-action="ouvrir-recent"]')].map((b) => b.getAttribute("data-valeur"));
    assert.deepEqual(offerts(), ["/home/anne/Plannings/Équipe.tessel"]);
    hote.repondre("ouvrirRecent", ouverture(planningEssai({ nom: "Équipe", personnes: { anne: {} } }).planning));
    cliquer(c, "ouvrir-recent", "/home/anne/Plannings/Équipe.tessel");
    await laisserRepondre();
    assert.deepEqual(hote.appels.find((a) => a.nom === "ouvrirRecent")?.args, ["/home/anne/Plannings/Équipe.tessel"]);
    assert.equal(c.planning.nom, "Équipe");
    assert.equal(c.page.plateau.querySelector(".accueil"), null);
  });
});

describe("les fichiers remis à la fenêtre", () => {
  test("un planning s'ouvre comme par « Ouvrir… », puis un CSV va à l'aperçu d'import de ce planning", async () => {
    const hote = pontEssai();
    const c = await demarre(hote);
    renommer(c, "Brouillon");
    const { planning } = planningEssai({ nom: "Déposé", projets: { banc: { nom: "Banc" } } });
    hote.repondre("planningRecu", ouverture(planning, { nom: "Déposé.tessel" }), null);
    hote.repondre("csvRecu", { nom: "taches.csv", contenu: "Titre;Projet\r\nDevis;Banc\r\n" }, null);
    hote.evenement("surFichiersRecus");
    await laisserRepondre();
    assert.deepEqual(appelsParmi(hote, ["planningRecu", "confirmerOuverture", "csvRecu"]), ["planningRecu", "confirmerOuverture", "planningRecu", "csvRecu"]);
    assert.equal(c.planning.nom, "Déposé");
    assert.equal(apercu(c)?.nom, "taches.csv");
    assert.equal(apercu(c).analyse.lignes.length, 1);
  });

  test("un CSV à la fois : le suivant prend l'aperçu quand le premier se ferme ; une remise pendant une autre est prise ensuite", async () => {
    const hote = pontEssai();
    const c = await demarre(hote);
    const premiere = enAttente();
    hote.repondre("csvRecu", () => premiere.promesse, { nom: "b.csv", contenu: "Titre\r\nB\r\n" }, null);
    hote.evenement("surFichiersRecus");
    hote.evenement("surFichiersRecus");
    await laisserRepondre();
    premiere.resoudre({ nom: "a.csv", contenu: "Titre\r\nA\r\n" });
    await laisserRepondre();
    assert.equal(apercu(c)?.nom, "a.csv");
    assert.equal(appelsParmi(hote, ["csvRecu"]).length, 1, "rien de plus tant que l'aperçu est ouvert");
    cliquer(c, "annuler-import");
    await laisserRepondre();
    assert.equal(apercu(c)?.nom, "b.csv");
    cliquer(c, "annuler-import");
    await laisserRepondre();
    assert.equal(apercu(c), null);
    assert.equal(appelsParmi(hote, ["csvRecu"]).length, 3);
  });

  test("un fichier illisible le dit, et le suivant est pris", async () => {
    const hote = pontEssai();
    const c = await demarre(hote);
    hote.repondre("planningRecu", echecNatif("pas_un_fichier", { chemin: "/p/tube.tessel", sorte: "fifo" }), ouverture(planningEssai({ nom: "Bon" }).planning), null);
    hote.evenement("surFichiersRecus");
    await laisserRepondre();
    assert.equal(c.planning.nom, "Bon");
    assert.equal(appelsParmi(hote, ["planningRecu"]).length, 3);
  });
});

describe("la langue des dialogues", () => {
  test("dite à l'hôte au démarrage et à chaque changement", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote, { langue: "en-GB" });
    changerLangue(c, "fr", true);
    changerLangue(c, "de", true);
    assert.deepEqual(hote.appels.filter((a) => a.nom === "langueInterface").map((a) => a.args), [["en"], ["fr"]]);
  });
});

describe("la fenêtre des raccourcis clavier", () => {
  /** Every key of the keyboard's tables with each of its variants: [table, key, Ctrl held, variant]. */
  const TABLES = /** @type {[Record<string, any>, boolean][]} */ ([
    [PARTOUT, true],
    [AVEC_CTRL, true],
    [SANS_CTRL_APPLICATION, false],
    [SANS_CTRL, false],
    [EN_MAIN, false],
    [PRESENTATION, false],
    [RECHERCHE, false],
    [EN_SAISIE, false],
  ]);
  const touches = TABLES.flatMap(([table, ctrl]) =>
    Object.entries(table).flatMap(([cle, { aides }]) =>
      Object.entries(aides).map(([variante, aide]) => ({ cle, ctrl: ctrl || variante === "ctrl", maj: variante === "maj", aide })),
    ),
  );

  test("chaque touche des tables, dans chaque langue, avec ce qu'elle fait", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    taper(c, "F1");
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      rendre(c);
      const lignes = [...c.page.plateau.querySelectorAll(".ecran-raccourcis tr")].map((tr) => ({
        touches: String(tr.querySelector("th")?.textContent).split(", "),
        texte: tr.querySelector("td")?.textContent,
      }));
      for (const touche of touches) {
        const libelle = partiesTouche(touche).join("+");
        const ligne = lignes.find((l) => l.touches.includes(libelle) && l.texte === String(t(touche.aide)));
        assert.ok(ligne, `${langue} : ${libelle} — ${touche.aide}\n${JSON.stringify(lignes)}`);
      }
      // Nor any key the tables do not hold.
      for (const { touches: libelles, texte } of lignes) {
        for (const libelle of libelles) {
          assert.ok(
            touches.some((k) => partiesTouche(k).join("+") === libelle && String(t(k.aide)) === texte),
            `${langue} : ${libelle} — ${texte}`,
          );
        }
      }
    }
  });

  test("chaque description a ses mots dans les deux dictionnaires, chaque touche un nom", () => {
    const manquantes = touches.filter(({ aide }) => !(aide in FR && aide in EN)).map(({ aide }) => aide);
    assert.deepEqual(manquantes, []);
    const cas = [
      [{ cle: "s", ctrl: true, maj: true }, "Ctrl+Maj+S", "Ctrl+Shift+S"],
      [{ cle: "?", ctrl: true, maj: false }, "Ctrl+?", "Ctrl+?"],
      [{ cle: " ", ctrl: false, maj: false }, "Espace", "Space"],
      [{ cle: "Escape", ctrl: false, maj: false }, "Échap", "Esc"],
      [{ cle: "Enter", ctrl: true, maj: false }, "Ctrl+Entrée", "Ctrl+Enter"],
      [{ cle: "PageDown", ctrl: false, maj: false }, "Page suiv.", "Page Down"],
      [{ cle: "F11", ctrl: false, maj: false }, "F11", "F11"],
    ];
    for (const [touche, fr, en] of cas) {
      choisirLangue("fr");
      assert.equal(partiesTouche(/** @type {any} */ (touche)).join("+"), fr);
      choisirLangue("en");
      assert.equal(partiesTouche(/** @type {any} */ (touche)).join("+"), en);
    }
  });

  test("F1 et Ctrl+? l'ouvrent et la ferment ; Échap et son bouton la ferment ; les licences la remplacent", async () => {
    const hote = pontEssai();
    const c = await controleurDemarre(hote);
    const montree = () => c.page.plateau.querySelector(".ecran-raccourcis") !== null;
    const etapes = [];
    for (const faire of [
      () => taper(c, "F1"),
      () => taper(c, "?", { ctrlKey: true, shiftKey: true }),
      () => taper(c, "?", { ctrlKey: true, shiftKey: true }),
      () => taper(c, "Escape"),
      () => taper(c, "F1"),
      () => cliquer(c, "fermer-raccourcis"),
      () => taper(c, "F1"),
      () => ouvrirLicences(c, async () => ({ tessel: "Conditions", composants: "Composants" })),
    ]) {
      faire();
      etapes.push(montree());
    }
    await laisserRepondre();
    assert.deepEqual(etapes, [true, false, true, false, true, false, true, false]);
    assert.deepEqual(c.etat.ecranPlateau, { type: "licences", onglet: "tessel" });
  });
});
