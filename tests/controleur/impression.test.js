// Printing from the real page in jsdom, by Ctrl+P and the export screen's two
// buttons: what reaches the native host, the print document the host prints
// and its removal, the messages, and that nothing else moves. jsdom lays
// nothing out, so every print here holds on one page; the cutting into pages
// is tested on its own and end to end.
import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendre } from "../../interface/controleur/affichage.js";
import { ecrirePlanning } from "../../interface/noyau/validation.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { ErreurNative } from "../../interface/stockage.js";
import { planningEssai } from "../commun/planning.js";
import { afficherDepuisFichier, controleurDemarre, laisserRepondre, pageParTest, pontEssai } from "./essai.js";

pageParTest({ minuteries: false });

const PAGE = { largeur: 980, hauteur: 672, maximum: 1568 };

/**
 * A started controller on a team of two, with the print commands of the
 * native host answering as the test says.
 * @param {{ format?: any, imprimer?: (document: Document) => any }} [reponses]
 *   the dialogs' answer (null: cancelled), and what the print answers, given the page as it is then
 */
async function demarre({ format = PAGE, imprimer = () => "Atelier.pdf" } = {}) {
  const essai = planningEssai({
    nom: "Atelier",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    projets: { banc: { nom: "Banc" } },
    taches: { a: { titre: "Régler la presse", qui: "alice", jour: "2026-03-12" }, b: { titre: "Câbler", qui: "bruno", jour: "2026-03-10" } },
  });
  const hote = pontEssai();
  /** @type {{ nom: string, args: any[] }[]} */
  const appels = [];
  /** @type {string[]} */
  const imprime = [];
  hote.pont.preparerImpression = async (/** @type {any[]} */ ...args) => (appels.push({ nom: "preparerImpression", args }), format);
  hote.pont.preparerPdf = async (/** @type {any[]} */ ...args) => (appels.push({ nom: "preparerPdf", args }), format);
  hote.pont.imprimer = async () => {
    appels.push({ nom: "imprimer", args: [] });
    const racine = document.querySelector(".impression");
    imprime.push(racine?.textContent ?? "");
    const reponse = await imprimer(document);
    if (reponse instanceof Error) throw reponse;
    return reponse;
  };
  const c = /** @type {any} */ (await controleurDemarre(hote));
  afficherDepuisFichier(c, essai.planning, "Atelier.tessel");
  return { c, appels, imprime, ...essai };
}

/** @param {any} c */
async function ctrlP(c) {
  const evenement = new c.page.document.defaultView.KeyboardEvent("keydown", { key: "p", ctrlKey: true, bubbles: true, cancelable: true });
  c.page.document.body.dispatchEvent(evenement);
  await laisserRepondre();
  return evenement.defaultPrevented;
}

/** Clicks a button of the export screen, opened first by the top bar's button. @param {any} c @param {string} action */
async function bouton(c, action) {
  if (c.etat.ecran.type !== "export") c.page.document.getElementById("exporter").click();
  await laisserRepondre();
  const trouve = c.page.panneau.querySelectorAll(`[data-action="${action}"]`);
  assert.equal(trouve.length, 1, action);
  trouve[0].click();
  await laisserRepondre();
}

/** What a print must leave as it was: the planning, the display state, the board. */
function temoin(/** @type {any} */ c) {
  return { planning: ecrirePlanning(c.planning), etat: structuredClone(c.etat), plateau: c.page.plateau.innerHTML };
}

describe("printing", () => {
  test("Ctrl+P: the print dialog in the interface's language, then the print of every row, under the header line and the page number", async () => {
    const { c, appels, imprime } = await demarre({ imprimer: () => null });
    c.etat.ecran = { type: "fiche", id: c.planning.taches[0].id, decoupe: false };
    rendre(c);
    const avant = temoin(c);
    assert.equal(await ctrlP(c), true);
    assert.deepEqual(appels.map((a) => [a.nom, ...a.args]), [["preparerImpression", "fr"], ["imprimer"]]);
    assert.equal(imprime.length, 1);
    for (const texte of ["Atelier · Équipe · Semaine 11 · 9 – 15 mars · imprimé le mer. 11 mars 2026", "Alice Martin", "Bruno Petit", "Régler la presse", "Câbler", "page 1 / 1"]) {
      assert.ok(imprime[0].includes(texte), texte);
    }
    assert.equal(c.page.document.querySelector(".impression"), null, "the print document is gone");
    assert.equal(c.page.message.textContent, "Planning envoyé à l'impression.");
    assert.deepEqual(temoin(c), avant);
  });

  test("the print shows no passing state of the screen: neither the selected task nor the search", async () => {
    /** @type {{ marques: number, postits: number } | null} */
    let imprime = null;
    const { c } = await demarre({
      imprimer: (document) => {
        const racine = /** @type {Element} */ (document.querySelector(".impression"));
        imprime = { marques: racine.querySelectorAll(".selection, .trouvee, .evidence").length, postits: racine.querySelectorAll(".postit").length };
        return null;
      },
    });
    c.etat.ecran = { type: "fiche", id: c.planning.taches[0].id, decoupe: false };
    c.etat.recherche = "presse";
    rendre(c);
    assert.ok(c.page.plateau.querySelector(".postit.selection") && c.page.plateau.querySelector(".postit.trouvee"));
    await ctrlP(c);
    assert.deepEqual(imprime, { marques: 0, postits: 2 });
  });

  test("the export screen's buttons: the print dialog, or the PDF's save dialog with its proposed name", async () => {
    const { c, appels } = await demarre();
    await bouton(c, "imprimer");
    await bouton(c, "exporter-pdf");
    assert.deepEqual(appels.map((a) => [a.nom, ...a.args]), [
      ["preparerImpression", "fr"],
      ["imprimer"],
      ["preparerPdf", "Atelier — Semaine 11 · 9 – 15 mars", "fr"],
      ["imprimer"],
    ]);
    assert.equal(c.page.message.textContent, "PDF enregistré : « Atelier.pdf ».");
  });

  test("a cancelled dialog prints nothing and says nothing", async () => {
    const { c, appels } = await demarre({ format: null });
    const avant = temoin(c);
    await ctrlP(c);
    assert.deepEqual(temoin(c), avant);
    await bouton(c, "exporter-pdf");
    assert.deepEqual(appels.map((a) => a.nom), ["preparerImpression", "preparerPdf"]);
    assert.equal(c.page.document.querySelector(".impression"), null);
    assert.equal(c.page.message.textContent, "");
    assert.equal(ecrirePlanning(c.planning), avant.planning);
  });

  test("a failed print is said in the interface's language, and its document removed", async () => {
    const { c } = await demarre({ imprimer: () => new ErreurNative("impression_impossible", { erreur: "Printer not found" }) });
    await ctrlP(c);
    assert.equal(c.page.message.textContent, "Impression impossible : l'impression a échoué (Printer not found)");
    assert.equal(c.page.document.querySelector(".impression"), null);
    choisirLangue("en");
    await ctrlP(c);
    assert.equal(c.page.message.textContent, "Could not print: the print failed (Printer not found)");
  });

  test("one print at a time: Ctrl+P during a print does nothing", async () => {
    /** @type {(v: any) => void} */
    let finir = () => {};
    const { c, appels } = await demarre({ imprimer: () => new Promise((r) => (finir = r)) });
    await ctrlP(c);
    await ctrlP(c);
    assert.deepEqual(appels.map((a) => a.nom), ["preparerImpression", "imprimer"]);
    finir("Atelier.pdf");
    await laisserRepondre();
    await ctrlP(c);
    assert.deepEqual(appels.map((a) => a.nom), ["preparerImpression", "imprimer", "preparerImpression", "imprimer"]);
  });
});
