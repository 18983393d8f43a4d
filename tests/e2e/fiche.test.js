// The task sheet driven as a user drives it in the real application: the
// dependency menu moved through with the arrow keys, then Enter, adds one
// dependency; the split form, opened in view, spreads the parts over the
// following days the person works, past her absence, as one undoable change.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { ouvrirSession } from "./webdriver.js";
import { dansLaPage, pagePrete, taper } from "./tessel.js";

const TOUCHE = { Entree: "\uE007", Bas: "\uE015", Ctrl: "\uE009" };

// Alice, a project and four tasks: "Gabarit" on Monday 4 March 2030 (6 h), a
// week without holidays, the others to schedule; Alice is away on Wednesday.
const EQUIPE = `
  const { nouvellePersonne, nouveauProjet, nouvelleTache } = await module("noyau/modele.js");
  const { ajouterJours } = await module("noyau/calendrier.js");
  const lundi = "2030-03-04";
  const alice = { ...nouvellePersonne({ nom: "Alice Martin", couleur: "#336699" }), absences: [{ debut: ajouterJours(lundi, 2), fin: ajouterJours(lundi, 2), demi_journee: null, motif: null }] };
  const projet = nouveauProjet({ nom: "Atelier", code: "ATE", couleur: "#fbe38e" });
  const gabarit = nouvelleTache({ titre: "Gabarit", projet: projet.id, personne: alice.id, placement: { type: "jour", date: lundi }, duree_h: 6 });
  const autres = ["Cotes", "Perçage", "Usinage"].map((titre) => nouvelleTache({ titre, projet: projet.id }));
  c.historique.executer("Équipe", [alice, projet, gabarit, ...autres].flatMap((o, i) => historique.creerObjet(i === 0 ? "personnes" : i === 1 ? "projets" : "taches", o)));
  const { rendre } = await module("controleur/affichage.js");
  Object.assign(c.etat, { ecran: { type: "fiche", id: gabarit.id, decoupe: false }, panneauOuvert: true });
  rendre(c);
  return { gabarit: gabarit.id };`;

describe("the task sheet", () => {
  /** @type {import("./webdriver.js").Session} */
  let session;
  /** @type {{ gabarit: string }} */
  let essai;
  before(async () => {
    session = await ouvrirSession({ env: { LANG: "fr_FR.UTF-8", LC_ALL: "", LANGUAGE: "" } });
    await pagePrete(session);
    essai = await dansLaPage(session, EQUIPE);
  });
  after(() => session?.fermer());

  /** @returns {Promise<string[]>} the titles of the tasks "Gabarit" depends on */
  const dependances = () =>
    dansLaPage(session, "const g = c.planning.taches.find((t) => t.id === args[0]); return g.dependances.map((d) => c.planning.taches.find((t) => t.id === d).titre);", essai.gabarit);

  test("the dependency menu moved through with the arrow keys adds nothing until Enter, which adds the one reached", async () => {
    const options = await session.executer(
      "const m = document.querySelector('#panneau [data-choix=\"dependance.ajout\"]'); m.focus(); return [...m.options].slice(1).map((o) => o.textContent);",
    );
    assert.deepEqual(options, ["Cotes", "Perçage", "Usinage"]);
    await taper(session, [TOUCHE.Bas, TOUCHE.Bas, TOUCHE.Bas]);
    assert.deepEqual(await dependances(), [], "nothing added while moving");
    await taper(session, [TOUCHE.Entree]);
    assert.deepEqual(await dependances(), ["Usinage"]);
    assert.equal(await dansLaPage(session, "return c.historique.passe.length;"), 2, "one undoable action");
    assert.equal(await session.executer("return document.activeElement?.getAttribute('data-choix');"), "dependance.ajout", "the keyboard stays on the menu");
    await dansLaPage(session, "c.historique.annuler();");
    assert.deepEqual(await dependances(), []);
  });

  test("« Découper… » opens its form in view; spread over the days Alice works, the parts skip her absence, as one undoable change", async () => {
    await session.executer("document.querySelector('#panneau [data-action=\"decouper\"]').click();");
    const vue = await session.executer(`
      const f = document.querySelector("#panneau .form-decoupe");
      const p = document.querySelector("#panneau .panneau-contenu").getBoundingClientRect();
      const b = f.getBoundingClientRect();
      return { dedans: b.top >= p.top - 1 && b.bottom <= p.bottom + 1, focus: document.activeElement?.id };`);
    assert.deepEqual(vue, { dedans: true, focus: "decoupe-parts" });
    await session.executer("const m = document.getElementById('decoupe-parts'); m.value = '3';");
    await session.executer("document.querySelector('#panneau [data-action=\"valider-decoupe\"][data-valeur=\"jours\"]').click();");
    const parts = await dansLaPage(session, "return c.planning.taches.filter((t) => t.titre.startsWith('Gabarit')).map((t) => [t.titre, t.placement.date, t.duree_h]);");
    assert.deepEqual(parts, [
      ["Gabarit (1/3)", "2030-03-04", 2],
      ["Gabarit (2/3)", "2030-03-05", 2],
      ["Gabarit (3/3)", "2030-03-07", 2],
    ]);
    assert.match(await session.executer("return document.getElementById('message').textContent;"), /^« Gabarit » découpée en 3 parts, une par jour où Alice travaille/);
    await session.executer("document.activeElement?.blur();");
    await taper(session, [[TOUCHE.Ctrl, "z"]]);
    assert.deepEqual(await dansLaPage(session, "return c.planning.taches.filter((t) => t.titre.startsWith('Gabarit')).map((t) => t.titre);"), ["Gabarit"]);
  });
});
