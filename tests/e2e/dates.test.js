// Dates typed in the real application, whose web view follows the system's
// locale in its own date inputs: with the system in C.UTF-8 and in
// fr_FR.UTF-8, "04/01/2027" typed in French or in English is 4 January 2027,
// for a deadline and for an absence, and is shown day first. Then the dates
// that look mistyped: an absence on a weekend only, one more than a year
// away, a day off added on a Sunday, each applied with the warning that says
// so, and undone with Ctrl+Z.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { ouvrirSession } from "./webdriver.js";
import { dansLaPage, pagePrete, taper } from "./tessel.js";
import { ajouterJours, aujourdhui, debutSemaine } from "../../interface/noyau/calendrier.js";

const TOUCHE = { Entree: "\uE007", Ctrl: "\uE009" };

// A small team set up in the page: Alice, a project and one task on Monday
// of this week.
const EQUIPE = `
  const { nouvellePersonne, nouveauProjet, nouvelleTache } = await module("noyau/modele.js");
  const { rendre } = await module("controleur/affichage.js");
  const alice = nouvellePersonne({ nom: "Alice Martin", couleur: "#336699" });
  const projet = nouveauProjet({ nom: "Atelier", code: "ATE", couleur: "#fbe38e" });
  const tache = nouvelleTache({ titre: "Gabarit", projet: projet.id, personne: alice.id, placement: { type: "jour", date: c.etat.debut }, duree_h: 2 });
  c.historique.executer("Équipe", [...historique.creerObjet("personnes", alice), ...historique.creerObjet("projets", projet), ...historique.creerObjet("taches", tache)]);
  return { alice: alice.id, tache: tache.id };`;

// Shows one screen of the panel: a task's sheet, or a person's card.
const MONTRER = `
  const { rendre } = await module("controleur/affichage.js");
  Object.assign(c.etat, { ecran: { type: "onglets" }, feriesOuverts: true, panneauOuvert: true, edition: null }, args[0]);
  rendre(c);`;

/**
 * Types a text into an input of the page, its former text replaced.
 * @param {import("./webdriver.js").Session} session
 * @param {string} css
 * @param {string} texte
 */
async function remplir(session, css, texte) {
  const trouve = await session.executer("const s = document.querySelector(arguments[0]); s?.focus(); s?.select(); return s !== null;", css);
  assert.ok(trouve, css);
  await taper(session, [texte]);
}

/** @param {import("./webdriver.js").Session} session */
const messageDe = (session) => session.executer("return document.getElementById('message').textContent;");

for (const locale of ["C.UTF-8", "fr_FR.UTF-8"]) {
  describe(`the system's locale ${locale}`, () => {
    /** @type {import("./webdriver.js").Session} */
    let session;
    /** @type {{ alice: string, tache: string }} */
    let ids;
    before(async () => {
      session = await ouvrirSession({ env: { LANG: locale, LC_ALL: locale, LANGUAGE: "" } });
      await pagePrete(session);
      ids = await dansLaPage(session, EQUIPE);
    });
    after(() => session?.fermer());

    for (const langue of ["fr", "en"]) {
      test(`in ${langue === "fr" ? "French" : "English"}, « 04/01/2027 » is 4 January 2027 for a deadline and an absence, shown day first`, async () => {
        await dansLaPage(session, `const { changerLangue } = await module("controleur/langue.js"); changerLangue(c, args[0], false);`, langue);
        await dansLaPage(session, MONTRER, { ecran: { type: "fiche", id: ids.tache, decoupe: false } });
        await session.executer("document.querySelector('#panneau [data-editer=\"echeance\"]').click();");
        await taper(session, ["04/01/2027", TOUCHE.Entree]);
        assert.equal(await dansLaPage(session, "return c.planning.taches[0].echeance;"), "2027-01-04");
        assert.equal(
          await session.executer("return document.querySelector('#panneau [data-editer=\"echeance\"]').textContent;"),
          langue === "fr" ? "lun. 4 janv." : "Mon 4 Jan",
        );
        await session.executer("document.querySelector('#panneau [data-editer=\"echeance\"]').click();");
        assert.equal(await session.executer("return document.querySelector('#panneau [data-saisie=\"echeance\"]').value;"), "04/01/2027", "day first in the entry");
        await taper(session, [TOUCHE.Entree]);

        await dansLaPage(session, MONTRER, { ecran: { type: "carte-personne", id: ids.alice } });
        await remplir(session, "#absence-debut", "04/01/2027");
        await remplir(session, "#absence-fin", "05/01/2027");
        await session.executer("document.querySelector('#panneau [data-action=\"ajouter-absence\"]').click();");
        assert.deepEqual(await dansLaPage(session, "return c.planning.personnes[0].absences.map((a) => [a.debut, a.fin]);"), [["2027-01-04", "2027-01-05"]]);
        await dansLaPage(session, "c.historique.annuler(); c.historique.annuler();");
        assert.deepEqual(await dansLaPage(session, "return [c.planning.taches[0].echeance, c.planning.personnes[0].absences.length];"), [null, 0]);
      });
    }
  });
}

describe("dates that look mistyped", () => {
  /** @type {import("./webdriver.js").Session} */
  let session;
  /** @type {{ alice: string, tache: string }} */
  let ids;
  const jour = aujourdhui();
  // The next Saturday, a year and a week away, and the next Sunday.
  const samedi = ajouterJours(debutSemaine(jour, 1), 12);
  const loin = ajouterJours(jour, 372);
  const dimanche = ajouterJours(samedi, 1);
  /** @param {string} d */
  const tape = (d) => `${d.slice(8, 10)}/${d.slice(5, 7)}/${d.slice(0, 4)}`;
  before(async () => {
    session = await ouvrirSession({ env: { LANG: "fr_FR.UTF-8", LC_ALL: "", LANGUAGE: "" } });
    await pagePrete(session);
    ids = await dansLaPage(session, EQUIPE);
  });
  after(() => session?.fermer());

  /** @type {Array<[string, string, string, RegExp]>} what, start, end, message */
  const absences = [
    ["an absence on a weekend only", samedi, dimanche, /^Absence ajoutée pour Alice, du sam\. .* au dim\. .* : ces jours ne sont de toute façon pas travaillés\. Vérifiez la date \(Ctrl\+Z pour annuler\)\.$/],
    ["an absence more than a year away", loin, loin, /^Absence ajoutée pour Alice, .* \d{4} : à plus d'un an d'aujourd'hui\. Vérifiez la date \(Ctrl\+Z pour annuler\)\.$/],
  ];
  for (const [nom, debut, fin, attendu] of absences) {
    test(`${nom} is added with its warning, and Ctrl+Z takes it back`, async () => {
      await dansLaPage(session, MONTRER, { ecran: { type: "carte-personne", id: ids.alice } });
      await remplir(session, "#absence-debut", tape(debut));
      await remplir(session, "#absence-fin", tape(fin));
      await session.executer("document.querySelector('#panneau [data-action=\"ajouter-absence\"]').click();");
      assert.deepEqual(await dansLaPage(session, "return c.planning.personnes[0].absences.map((a) => [a.debut, a.fin]);"), [[debut, fin]]);
      assert.match(await messageDe(session), attendu);
      await session.executer("document.activeElement?.blur();");
      await taper(session, [[TOUCHE.Ctrl, "z"]]);
      assert.deepEqual(await dansLaPage(session, "return c.planning.personnes[0].absences;"), []);
    });
  }

  test("a day off added for the team on a Sunday is added with its warning", async () => {
    await dansLaPage(session, MONTRER, { ecran: { type: "reglages" } });
    await remplir(session, "#ferie-date", tape(dimanche));
    await remplir(session, "#ferie-nom", "Pont");
    await session.executer("document.querySelector('#panneau [data-action=\"ajouter-jour\"]').click();");
    assert.deepEqual(await dansLaPage(session, "return c.planning.reglages.equipe.feries_ajoutes;"), [{ date: dimanche, nom: "Pont" }]);
    assert.match(await messageDe(session), /^dim\. .* \d{4} : « Pont » ajouté, mais ce jour n'est de toute façon pas travaillé\. Vérifiez la date \(Ctrl\+Z pour annuler\)\.$/);
  });
});
