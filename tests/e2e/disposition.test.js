// A week on a laptop's screen, measured in the real web view: at 1280 × 800
// and 1024 × 768, every day of the week shown lies inside the board's visible
// box with the side panel open and once it is folded away, and the board
// never scrolls sideways; a long title wraps on two lines and is cut there,
// whole in the post-it's name and tooltip; the top bar's buttons keep their
// places whatever the file status says; and a date's calendar opened in the
// panel lies inside it, the panel not scrolled sideways.
import { test, describe, before, after } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { attendre, binaire, ouvrirSession } from "./webdriver.js";
import { dansLaPage, mettreEnFile, pagePrete } from "./tessel.js";

const DEMONSTRATION = join(dirname(binaire()), "demonstration-atelier.tessel");

/** The week's day headers and the board's visible box, in the page's pixels. */
const COLONNES = `
  const plateau = document.getElementById("plateau");
  const boite = plateau.getBoundingClientRect();
  const visible = { gauche: boite.left, droite: boite.left + plateau.clientWidth };
  const jours = [...plateau.querySelectorAll(".grille > .entete:not(.entete-coin):not(.entete-afaire)")].map((e) => {
    const b = e.getBoundingClientRect();
    return { jour: e.querySelector(".entete-titre").textContent, gauche: b.left, droite: b.right };
  });
  return { visible, jours, deborde: plateau.scrollWidth - plateau.clientWidth };`;

/** Where every button of the top bar is. */
const BOUTONS = `return [...document.querySelectorAll(".barre button")].map((b) => {
  const r = b.getBoundingClientRect();
  return [b.id || b.dataset.vue || b.dataset.echelle || b.dataset.mode, Math.round(r.left), Math.round(r.top)];
});`;

// Shows each file status as the top bar writes it, then gives the buttons' places.
const STATUT = `
  const affichage = await module("controleur/affichage.js");
  const { heure, ...fichier } = args[0];
  Object.assign(c.fichier, fichier, heure === undefined ? {} : { heure: heure === null ? null : new Date(heure) });
  affichage.afficherStatut(c);
  return document.getElementById("etat-fichier").textContent;`;

for (const [largeur, hauteur] of [
  [1280, 800],
  [1024, 768],
]) {
  describe(`a window of ${largeur} × ${hauteur}`, () => {
    /** @type {import("./webdriver.js").Session & { dossier: string }} */
    let session;
    before(async () => {
      session = await ouvrirSession();
      await pagePrete(session);
      const taille = await session.fenetre(largeur, hauteur);
      assert.deepEqual([taille.width, taille.height], [largeur, hauteur]);
      await mettreEnFile(session, DEMONSTRATION);
      await dansLaPage(session, "await fichiers.ouvrirFichier(c);");
      await attendre(async () => (await dansLaPage(session, "return c.fichier.statut;")) === "demo", "démonstration ouverte");
    });
    after(() => session?.fermer());

    /** @param {string} quand */
    const septJoursEnVue = async (quand) => {
      const { visible, jours, deborde } = await session.executer(COLONNES);
      assert.equal(jours.length, 7, quand);
      for (const jour of jours) {
        assert.ok(jour.gauche >= visible.gauche - 0.5 && jour.droite <= visible.droite + 0.5, `${quand}: ${jour.jour} ${Math.round(jour.gauche)}–${Math.round(jour.droite)} outside ${Math.round(visible.gauche)}–${Math.round(visible.droite)}`);
      }
      assert.ok(deborde <= 0, `${quand}: the board scrolls sideways by ${deborde} px`);
      return jours;
    };

    test("every day of the week inside the board, the panel open, then folded by its button and by F9", async () => {
      const ouvert = await septJoursEnVue("panel open");
      await session.executer("document.getElementById('replier-panneau').click();");
      assert.equal(await session.executer("return getComputedStyle(document.getElementById('panneau')).display;"), "none");
      const replie = await septJoursEnVue("panel folded");
      assert.ok(replie[0].droite - replie[0].gauche > ouvert[0].droite - ouvert[0].gauche, "the board takes the panel's width");
      await session.executer("document.getElementById('replier-panneau').click();");
      await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'F9', bubbles: true }));");
      assert.equal(await dansLaPage(session, "return c.etat.panneauOuvert;"), false);
      await septJoursEnVue("panel folded by F9");
      await session.executer("document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'F9', bubbles: true }));");
      await septJoursEnVue("panel open again");
    });

    test("a long title wraps on two lines, then ends; the whole of it in the post-it's name and tooltip", async () => {
      const titre = "Préparer la présentation détaillée du nouveau banc d'essai pour le comité de pilotage du trimestre";
      const lu = await dansLaPage(
        session,
        `const [titre] = args;
        const tache = c.planning.taches.find((t) => t.placement?.type === "jour" && t.placement.date === c.etat.debut);
        c.historique.executer("Renommer", historique.modifierTache(c.planning, tache.id, { titre }));
        const p = document.querySelector('#plateau .postit[data-id="' + tache.id + '"]');
        const t = p.querySelector(".postit-titre");
        const ligne = parseFloat(getComputedStyle(t).lineHeight);
        return { hauteur: t.getBoundingClientRect().height, ligne, coupe: t.scrollHeight > t.clientHeight + 1, nom: p.getAttribute("aria-label"), bulle: p.title };`,
        titre,
      );
      assert.equal(Math.round(lu.hauteur / lu.ligne), 2, `${lu.hauteur} px for lines of ${lu.ligne} px`);
      assert.ok(lu.coupe, "the rest of the title is cut");
      assert.ok(lu.nom.startsWith(titre), lu.nom);
      assert.equal(lu.bulle.split("\n")[0], titre);
      await septJoursEnVue("with a long title");
    });

    test("a date's calendar opens inside the panel, whose content does not scroll sideways", async () => {
      const tache = await dansLaPage(session, "return c.planning.taches.find((t) => t.placement?.type === 'jour').id;");
      const personne = await dansLaPage(session, "return c.planning.personnes[0].id;");
      /** @type {Array<[string, Record<string, any>, string[]]>} where, display, what is clicked to open it */
      const cas = [
        ["a task's deadline", { ecran: { type: "fiche", id: tache, decoupe: false } }, ['#panneau [data-editer="echeance"]', "#panneau .saisie-date-bouton"]],
        ["an absence's start", { ecran: { type: "carte-personne", id: personne } }, ["#panneau .saisie-date:has(#absence-debut) .saisie-date-bouton"]],
        ["an absence's end", { ecran: { type: "carte-personne", id: personne } }, ["#panneau .saisie-date:has(#absence-fin) .saisie-date-bouton"]],
      ];
      for (const [ou, etat, clics] of cas) {
        await dansLaPage(session, `const { rendre } = await module("controleur/affichage.js"); Object.assign(c.etat, { panneauOuvert: true, edition: null }, args[0]); rendre(c);`, etat);
        for (const css of clics) await session.executer("document.querySelector(arguments[0]).click();", css);
        const lu = await session.executer(`
          const panneau = document.querySelector("#panneau .panneau-contenu");
          const calendrier = panneau.querySelector(".calendrier");
          if (calendrier === null) return null;
          const p = panneau.getBoundingClientRect(), m = calendrier.getBoundingClientRect();
          return { gauche: p.left + panneau.clientLeft, droite: p.left + panneau.clientLeft + panneau.clientWidth, de: m.left, a: m.right, decale: panneau.scrollLeft };`);
        assert.ok(lu !== null, `${ou}: the calendar is open`);
        assert.ok(lu.de >= lu.gauche - 0.5 && lu.a <= lu.droite + 0.5, `${ou}: calendar ${Math.round(lu.de)}–${Math.round(lu.a)} outside the panel ${Math.round(lu.gauche)}–${Math.round(lu.droite)}`);
        assert.equal(lu.decale, 0, `${ou}: the panel scrolled sideways`);
        await session.executer("document.activeElement.blur();");
      }
    });

    test("the top bar's buttons keep their places whatever the file status says", async () => {
      const avant = await session.executer(BOUTONS);
      /** @type {Record<string, any>[]} */
      const statuts = [
        { nom: "Équipe.tessel", statut: "enregistre", heure: null },
        { statut: "modifie" },
        { statut: "enregistrement" },
        { statut: "enregistre", heure: "2027-01-04T14:05:00" },
        { statut: "erreur" },
        { nom: null, statut: "vide", heure: null },
        { statut: "demo" },
      ];
      const textes = [];
      for (const statut of statuts) {
        textes.push(await dansLaPage(session, STATUT, statut));
        assert.deepEqual(await session.executer(BOUTONS), avant, textes.at(-1));
      }
      assert.equal(new Set(textes).size, statuts.length, "each status writes its own text");
      // The period's text changes with the scale; what follows it does not move.
      const apresPeriode = "return [...document.querySelectorAll('.barre-ligne + .barre-ligne button')].map((b) => Math.round(b.getBoundingClientRect().left));";
      const jour = await session.executer(apresPeriode);
      await session.executer("document.querySelector('[data-action=\"echelle\"][data-valeur=\"semaine\"]').click();");
      assert.deepEqual(await session.executer(apresPeriode), jour);
      await session.executer("document.querySelector('[data-action=\"echelle\"][data-valeur=\"jour\"]').click();");
    });
  });
}
