import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { postit, morceau, avatar, jauge, total, papierCss, bandePapierCss, bandeDe, papierPersonneCss, rotation } from "../../interface/rendu/postit.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

const JOUR = "2026-03-11";

installerDom();

/**
 * @param {any} planning
 * @param {Record<string, any>} [affichage]
 */
const contexte = (planning, affichage = {}) =>
  construireContexte(planning, { vue: "equipe", echelle: "jour", debut: "2026-03-09", ...affichage }, JOUR);

/**
 * @param {Element} e
 * @param {string} css
 * @returns {string | null | undefined}
 */
const texte = (e, css) => e.querySelector(css)?.textContent;

const essai = () =>
  planningEssai({
    personnes: { alice: { nom: "Alice Martin", couleur: "#336699" } },
    projets: { banc: { nom: "Banc moteur", code: "BANC", couleur: "#fbe38e" }, gris: { code: "GRIS", couleur: "#dcdcdc" } },
    taches: {
      simple: { titre: "Câbler", qui: "alice", jour: "2026-03-12", duree_h: 3.5, echeance: "2026-12-08" },
      sans: { titre: "Sans personne", projet: "gris" },
      etiquetee: { qui: "alice", jour: "2026-03-12", duree_h: 1, echeance: "2026-04-01", etiquettes: ["a", "b", "c", "d", "e"] },
      // Past its deadline and placed after it: two alerts.
      retard: { qui: "alice", jour: "2026-03-13", duree_h: 2, echeance: "2026-03-10" },
      liee: { qui: "alice", jour: "2026-03-13", duree_h: 1, echeance: "2026-04-01", deps: ["simple", "etiquetee"], priorite: "haute", statut: "bloque", statut_depuis: "2026-03-01" },
    },
  });

describe("colours", () => {
  test("paper and band by project, by person, neutral, and of a grey", () => {
    const { planning, taches } = essai();
    const cas = [
      { couleurPar: "projet", tache: "simple", papier: "hsl(47 93% 77%)", bande: "hsl(47 100% 64%)" },
      { couleurPar: "personne", tache: "simple", papier: "hsl(210 60% 84%)", bande: "hsl(210 70% 71%)" },
      { couleurPar: "personne", tache: "sans", papier: "hsl(40 18% 90%)", bande: "hsl(40 28% 77%)" },
      { couleurPar: "projet", tache: "sans", papier: "hsl(0 0% 86%)", bande: "hsl(0 10% 73%)" },
    ];
    for (const { couleurPar, tache, papier, bande } of cas) {
      const ctx = contexte(planning, { couleurPar });
      const nom = `${tache} by ${couleurPar}`;
      assert.equal(papierCss(ctx, taches[tache]), papier, nom);
      assert.equal(bandePapierCss(ctx, taches[tache]), bande, nom);
      const element = postit(ctx, taches[tache]);
      assert.equal(element.style.getPropertyValue("--papier"), papier, nom);
      assert.equal(element.style.getPropertyValue("--bande-papier"), bande, nom);
    }
  });

  test("the band of a colour and the pale paper of a person colour", () => {
    assert.equal(bandeDe("#fbe38e"), "hsl(47 100% 64%)");
    assert.equal(bandeDe("#FBE38E"), "hsl(47 100% 64%)");
    assert.equal(papierPersonneCss("#336699"), "hsl(210 60% 84%)");
    assert.equal(papierPersonneCss("#995e33"), "hsl(25 60% 84%)");
    // Saturation and lightness stay within their bounds.
    assert.equal(papierPersonneCss("#cc0000"), "hsl(0 62% 84%)");
    assert.equal(bandeDe("#ff0000"), "hsl(0 100% 37%)");
    assert.equal(bandeDe("#000000"), "hsl(0 10% 0%)");
  });
});

describe("tilt", () => {
  test("one of seven fixed angles per identifier, from the 32-bit hash of its characters", () => {
    const angles = new Set();
    for (let i = 0; i < 300; i++) {
      const id = `t-${i.toString(36).padStart(16, "x")}`;
      // The hash kept exact with big integers, reduced modulo 2^32 at each step.
      let h = 0n;
      for (const c of id) h = (h * 31n + BigInt(c.charCodeAt(0))) % 2n ** 32n;
      const attendu = Math.round((Number(h % 7n) - 3) * 4) / 10;
      assert.equal(rotation(id), attendu, id);
      assert.equal(rotation(id), rotation(id));
      angles.add(rotation(id));
    }
    assert.deepEqual([...angles].sort((a, b) => a - b), [-1.2, -0.8, -0.4, 0, 0.4, 0.8, 1.2]);
    const { planning, taches } = essai();
    assert.equal(postit(contexte(planning), taches.simple).style.getPropertyValue("--rot"), `${rotation(taches.simple.id)}deg`);
  });
});

describe("post-it", () => {
  test("attributes: role, focus, accessible label (what it shows, then its project), identifier; the whole title as tooltip", () => {
    const { planning, taches } = essai();
    const p = postit(contexte(planning), taches.simple);
    assert.equal(p.className, "postit");
    assert.equal(p.getAttribute("tabindex"), "0");
    assert.equal(p.getAttribute("role"), "button");
    assert.equal(p.getAttribute("aria-label"), "Câbler BANC 3,5 h 08/12, Priorité moyenne, Échéance : mar. 8 déc., Banc moteur");
    assert.equal(p.dataset.id, taches.simple.id);
    assert.equal(p.getAttribute("title"), "Câbler");
    assert.equal(p.querySelector(".badge"), null);
  });

  test("state classes", () => {
    const { planning, taches } = essai();
    const id = taches.simple.id;
    const cas = [
      { nom: "done", modifier: { statut: "fait" }, affichage: {}, classe: "fait" },
      { nom: "blocked", modifier: { statut: "bloque" }, affichage: {}, classe: "bloque" },
      { nom: "selected", modifier: {}, affichage: { selection: id }, classe: "selection" },
      { nom: "highlighted", modifier: {}, affichage: { evidence: { cle: "x", titre: "", texte: "", tache: id } }, classe: "evidence" },
      { nom: "found", modifier: {}, affichage: { recherche: "câbler" }, classe: "trouvee" },
    ];
    for (const { nom, modifier, affichage, classe } of cas) {
      const tache = { ...taches.simple, ...modifier };
      const p = postit(contexte(planning, affichage), tache);
      assert.equal(p.className, `postit ${classe}`, nom);
    }
    assert.equal(postit(contexte(planning), taches.simple, { compact: true }).className, "postit compact");
  });

  test("change marker: the first word and a count of the others, all of them in its title", () => {
    const { planning, taches } = essai();
    const cas = [
      { mots: ["décalée"], texte: "décalée" },
      { mots: ["décalée", "terminée", "réaffectée"], texte: "décalée +2" },
    ];
    for (const { mots, texte: attendu } of cas) {
      const ctx = { ...contexte(planning), reperes: new Map([[taches.simple.id, mots]]) };
      const p = postit(ctx, taches.simple);
      assert.ok(p.classList.contains("change"));
      const pill = /** @type {HTMLElement} */ (p.firstElementChild);
      assert.equal(pill.className, "repere");
      assert.equal(pill.textContent, attendu);
      assert.equal(pill.title, `Depuis la réunion : ${mots.join(", ")}`);
    }
    assert.equal(postit(contexte(planning), taches.simple).querySelector(".repere"), null);
  });

  test("children in order; the footer with code, duration and deadline", () => {
    const { planning, taches } = essai();
    const p = postit(contexte(planning), taches.simple, { projetVisible: true });
    assert.deepEqual([...p.children].map((e) => e.className), ["postit-proj", "postit-titre", "postit-pied"]);
    assert.equal(texte(p, ".postit-proj"), "Banc moteur");
    const pied = [...p.querySelector(".postit-pied")?.children ?? []].map((e) => [e.className, e.textContent, e.getAttribute("title")]);
    assert.deepEqual(pied, [
      ["prio moyenne", "●", "Priorité moyenne"],
      ["code", "BANC", "Banc moteur"],
      ["duree", "3,5 h", null],
      ["echeance", "⏳ 08/12", "Échéance : mar. 8 déc."],
    ]);
  });

  test("footer variants: initials, bold code by person, unknown duration, status, dependencies, planned day", () => {
    const { planning, taches } = essai();
    const cas = [
      { nom: "with initials", tache: "simple", options: { qui: true }, affichage: {}, attendu: [["postit-qui", "AM"], ["prio moyenne", "●"], ["duree", "3,5 h"], ["echeance", "⏳ 08/12"]] },
      { nom: "initials without person", tache: "sans", options: { qui: true }, affichage: {}, attendu: [["prio moyenne", "●"], ["sans-duree", "? h"]] },
      { nom: "coloured by person", tache: "sans", options: {}, affichage: { couleurPar: "personne" }, attendu: [["prio moyenne", "●"], ["code code-projet", "GRIS"], ["sans-duree", "? h"]] },
      {
        nom: "blocked, with dependencies, planned day",
        tache: "liee",
        options: { jour: true },
        affichage: {},
        attendu: [["prio haute", "▲"], ["code", "BANC"], ["duree", "1 h"], ["statut", "⛔"], ["lien-dep", "⛓"], ["jour-prevu", "ven. 13"], ["echeance", "⏳ 01/04"]],
      },
      { nom: "waiting", tache: "liee", options: { attente: true }, affichage: {}, attendu: [["prio haute", "▲"], ["code", "BANC"], ["duree", "1 h"], ["statut", "⛔"], ["lien-dep attente", "⛓ en attente"], ["echeance", "⏳ 01/04"]] },
    ];
    for (const { nom, tache, options, affichage, attendu } of cas) {
      const p = postit(contexte(planning, affichage), taches[tache], options);
      const pied = [...p.querySelector(".postit-pied")?.children ?? []].map((e) => [e.className, e.textContent]);
      assert.deepEqual(pied, attendu, nom);
    }
    const p = postit(contexte(planning), taches.liee, { attente: true });
    assert.equal(p.querySelector(".lien-dep")?.getAttribute("title"), "En attente : dépend de 2 tâches");
    assert.equal(p.querySelector(".statut")?.getAttribute("title"), "Bloqué");
    assert.equal(p.querySelector(".sans-duree"), null);
    const sans = postit(contexte(planning), taches.sans);
    assert.equal(sans.querySelector(".sans-duree")?.getAttribute("title"), "Durée non renseignée");
    assert.equal(postit(contexte(planning), { ...taches.sans, priorite: null }).querySelector(".prio"), null);
  });

  test("labels: three and a count of the others, none in the compact form", () => {
    const { planning, taches } = essai();
    const rangee = /** @type {HTMLElement} */ (postit(contexte(planning), taches.etiquetee).querySelector(".postit-etiquettes"));
    assert.equal(rangee.title, "a, b, c, d, e");
    assert.deepEqual([...rangee.children].map((e) => [e.className, e.textContent]), [["postit-etiquette", "a"], ["postit-etiquette", "b"], ["postit-etiquette", "c"], ["plus", "+2"]]);
    assert.equal(postit(contexte(planning), taches.etiquetee, { compact: true }).querySelector(".postit-etiquettes"), null);
    assert.equal(postit(contexte(planning), taches.simple).querySelector(".postit-etiquettes"), null);
  });

  test("alerts: a badge with their number and a tooltip line each after the title; discreet markers do not count", () => {
    const { planning, taches } = essai();
    const ctx = contexte(planning);
    const p = postit(ctx, taches.retard);
    const badge = /** @type {HTMLElement} */ (p.querySelector(".badge"));
    assert.equal(badge.textContent, "2");
    assert.equal(badge.getAttribute("aria-label"), "2 alertes");
    assert.equal(p.title.split("\n").length, 3);
    assert.deepEqual(p.title.split("\n"), [taches.retard.titre, ...ctx.alertesDe(taches.retard.id).map((a) => ctx.texteAlerte(a))]);
    // Only "no duration" and "no deadline": markers, not alerts.
    assert.equal(ctx.alertesDe(taches.sans.id, true).length, 2);
    const sans = postit(ctx, taches.sans);
    assert.equal(sans.querySelector(".badge"), null);
    assert.equal(sans.getAttribute("title"), taches.sans.titre, "markers stay out of the tooltip");
    const une = postit(ctx, taches.liee);
    assert.equal(ctx.alertesDe(taches.liee.id).length, 1);
    assert.equal(une.querySelector(".badge")?.textContent, "!");
    assert.equal(une.querySelector(".badge")?.getAttribute("aria-label"), "1 alerte");
    // The badge is said by its label, not by its digit.
    assert.match(/** @type {string} */ (p.getAttribute("aria-label")), / 2 alertes, /);
  });

  test("hostile titles and names stay text", () => {
    const hostile = '<img src=x onerror="alert(1)"><b>gras</b>';
    const { planning, taches } = planningEssai({
      personnes: { eve: { nom: hostile, initiales: "<i>" } },
      projets: { p: { nom: hostile, code: "<s>" } },
      taches: { x: { titre: hostile, qui: "eve", jour: "2026-03-10", etiquettes: [hostile] } },
    });
    const p = postit(contexte(planning), taches.x, { projetVisible: true, qui: true });
    assert.equal(texte(p, ".postit-titre"), hostile);
    assert.equal(texte(p, ".postit-proj"), hostile);
    assert.equal(texte(p, ".postit-etiquette"), hostile);
    assert.equal(texte(p, ".postit-qui"), "<i>");
    // The project's name is shown above the title, so it is not said again at the end.
    assert.equal(p.getAttribute("aria-label"), `${hostile} ${hostile} ${hostile} <i> ? h, ${hostile}, Priorité moyenne, Durée non renseignée`);
    assert.equal(p.querySelectorAll("img, b, i, s").length, 0);
  });

  test("the accessible name says the words shown together, then each symbol of the footer in words, never the symbol", () => {
    const { planning, taches } = essai();
    const cas = [
      {
        langue: "fr",
        tache: taches.liee,
        options: { jour: true, attente: true, qui: true },
        nom: "liee AM 1 h en attente ven. 13 01/04 1 alerte, Alice Martin, Priorité haute, Bloqué, En attente : dépend de 2 tâches, Jour prévu : ven. 13, Échéance : mer. 1 avr., Banc moteur",
      },
      {
        langue: "en",
        tache: taches.liee,
        options: { jour: true },
        nom: "liee BANC 1 h Fri 13 01/04 1 alert, High priority, Blocked, Depends on 2 tasks, Planned day: Fri 13, Deadline: Wed 1 Apr, Banc moteur",
      },
      { langue: "fr", tache: { ...taches.simple, priorite: "basse", statut: "en_cours" }, options: {}, nom: "Câbler BANC 3,5 h 08/12, Priorité basse, En cours, Échéance : mar. 8 déc., Banc moteur" },
      { langue: "en", tache: { ...taches.simple, statut: "fait", duree_h: null }, options: { compact: true }, nom: "Câbler BANC ? h 08/12, Medium priority, No duration entered, Done, Deadline: Tue 8 Dec, Banc moteur" },
      { langue: "fr", tache: taches.etiquetee, options: {}, nom: "etiquetee a b c +2 BANC 1 h 01/04, Priorité moyenne, Échéance : mer. 1 avr., Banc moteur" },
    ];
    // What a visible label must be found in, as the audits compare them
    // (WCAG's label in name): the texts without symbols nor punctuation.
    const sansSignes = (/** @type {string} */ texte) =>
      texte.toLowerCase().replace(/[\p{P}\p{S}]/gu, " ").replace(/\s+/g, " ").trim();
    try {
      for (const { langue, tache, options, nom } of cas) {
        choisirLangue(langue);
        const p = postit(contexte(planning), tache, options);
        const dit = /** @type {string} */ (p.getAttribute("aria-label"));
        assert.equal(dit, nom);
        assert.doesNotMatch(dit, /[▲●▼◔⛔✓⛓⏳]/);
        assert.ok(sansSignes(dit).includes(sansSignes(p.textContent ?? "")), `${dit} holds what is shown, ${p.textContent}`);
      }
    } finally {
      choisirLangue("fr");
    }
  });

  test("English texts", () => {
    choisirLangue("en");
    const { planning, taches } = essai();
    const p = postit(contexte(planning), taches.liee, { jour: true });
    assert.equal(p.querySelector(".prio")?.getAttribute("title"), "High priority");
    assert.equal(p.querySelector(".statut")?.getAttribute("title"), "Blocked");
    assert.equal(p.querySelector(".lien-dep")?.getAttribute("title"), "Depends on 2 tasks");
    assert.equal(texte(p, ".jour-prevu"), "Fri 13");
    assert.equal(p.querySelector(".echeance")?.getAttribute("title"), "Deadline: Wed 1 Apr");
    const r = postit(contexte(planning), taches.retard);
    assert.equal(r.querySelector(".badge")?.getAttribute("aria-label"), "2 alerts");
    assert.equal(texte(postit(contexte(planning), taches.simple), ".duree"), "3.5 h");
  });
});

describe("continuation strip", () => {
  test("opens the sheet, cannot be dragged, tells its part", () => {
    const { planning, taches } = essai();
    const ctx = contexte(planning, { selection: taches.simple.id });
    const m = morceau(ctx, { t: { ...taches.simple, statut: "fait" }, rang: 2, nb: 3, heures: 3 });
    assert.equal(m.className, "morceau fait selection");
    assert.equal(m.dataset.action, "voir-fiche");
    assert.equal(m.dataset.valeur, taches.simple.id);
    assert.equal(m.hasAttribute("data-id"), false);
    assert.equal(m.getAttribute("role"), "button");
    assert.equal(m.getAttribute("tabindex"), "0");
    assert.equal(m.title, "Câbler : suite 2/3, 3 h ce jour-là (cliquer pour la fiche)");
    assert.equal(texte(m, ".morceau-titre"), "Câbler");
    assert.equal(texte(m, ".morceau-part"), "suite 2/3 · 3 h");
    assert.equal(m.style.getPropertyValue("--papier"), "hsl(47 93% 77%)");
    assert.equal(m.style.getPropertyValue("--bande-papier"), "hsl(47 100% 64%)");
    choisirLangue("en");
    const en = morceau(ctx, { t: taches.simple, rang: 2, nb: 2, heures: 0.5 });
    assert.equal(texte(en, ".morceau-part"), "part 2/2 · 0.5 h");
    assert.equal(en.title, "Câbler: part 2/2, 0.5 h that day (click for the card)");
  });
});

describe("avatar", () => {
  test("initials on the person's colour, the name as title, the class given", () => {
    const personne = { nom: "Alice Martin", initiales: "AM", couleur: "#336699" };
    const a = avatar(personne);
    assert.equal(a.className, "avatar");
    assert.equal(a.textContent, "AM");
    assert.equal(a.title, "Alice Martin");
    assert.equal(a.style.background, "rgb(51, 102, 153)");
    assert.equal(avatar(personne, "puce-avatar").className, "puce-avatar");
  });

  test("the initials in the ink that contrasts most with the colour: white on a dark one, dark on a light one", () => {
    const cas = [
      { couleur: "#336699", encre: "var(--initiales-claires)" },
      { couleur: "#883399", encre: "var(--initiales-claires)" },
      // White reads at 3.6:1 on this green, the dark ink at 5.1:1.
      { couleur: "#339944", encre: "var(--initiales-sombres)" },
      { couleur: "#999133", encre: "var(--initiales-sombres)" },
      { couleur: "pas une couleur", encre: "var(--initiales-claires)" },
    ];
    for (const { couleur, encre } of cas) {
      assert.equal(avatar({ nom: "Alice Martin", initiales: "AM", couleur }).style.color, encre, couleur);
    }
  });
});

describe("load gauge and hours total", () => {
  test("fill, overload, empty gauge, text and title", () => {
    const cas = [
      { nom: "half", charge: { heures: 3.5, capacite: 7, surcharge: false }, classe: "jauge", largeur: "50%", texte: "3,5/7 h", titre: "Charge : 3,5 h sur 7 h disponibles" },
      { nom: "overloaded", charge: { heures: 9, capacite: 7, surcharge: true }, classe: "jauge surcharge", largeur: "100%", texte: "9/7 h", titre: "Charge : 9 h sur 7 h disponibles" },
      { nom: "no capacity, hours", charge: { heures: 2, capacite: 0, surcharge: true }, classe: "jauge surcharge", largeur: "100%", texte: "2/0 h", titre: "Charge : 2 h sur 0 h disponibles" },
      { nom: "nothing", charge: { heures: 0, capacite: 0, surcharge: false }, classe: "jauge vide", largeur: "0%", texte: "0/0 h", titre: "Charge : 0 h sur 0 h disponibles" },
      { nom: "free day", charge: { heures: 0, capacite: 7, surcharge: false }, classe: "jauge", largeur: "0%", texte: "0/7 h", titre: "Charge : 0 h sur 7 h disponibles" },
    ];
    for (const { nom, charge, classe, largeur, texte: attendu, titre } of cas) {
      const j = jauge({ ...charge, taux: null });
      assert.equal(j.className, classe, nom);
      assert.equal(/** @type {HTMLElement} */ (j.querySelector(".jauge-barre > div")).style.width, largeur, nom);
      assert.equal(texte(j, ".jauge-texte"), attendu, nom);
      assert.equal(j.title, titre, nom);
      assert.equal(j.querySelector(".jauge-libelle"), null, nom);
    }
    const avecLibelle = jauge({ heures: 20, capacite: 35, taux: null, surcharge: false }, "Semaine");
    assert.deepEqual([...avecLibelle.children].map((e) => e.className), ["jauge-libelle", "jauge-barre", "jauge-texte"]);
    assert.equal(texte(avecLibelle, ".jauge-libelle"), "Semaine");
    choisirLangue("en");
    const en = jauge({ heures: 5.5, capacite: 7, taux: null, surcharge: false });
    assert.equal(en.title, "Load: 5.5 h of 7 h available");
    assert.equal(texte(en, ".jauge-texte"), "5.5/7 h");
  });

  test("hours total: hidden at zero, keeping its place", () => {
    assert.equal(total(0).className, "total vide");
    const t = total(3.5, "Semaine");
    assert.equal(t.className, "total");
    assert.equal(t.title, "Heures prévues");
    assert.deepEqual([...t.children].map((e) => e.textContent), ["Semaine", "Σ 3,5 h"]);
    choisirLangue("en");
    assert.equal(total(1).title, "Planned hours");
  });
});
