import { test } from "node:test";
import assert from "node:assert/strict";
import { accueilMontre, rendreAccueil } from "../../interface/rendu/accueil.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

installerDom();

/**
 * @param {any} planning
 * @param {Record<string, any>} [panneau]
 */
const contexte = (planning, panneau = {}) => ({ ...construireContexte(planning, { vue: "equipe", echelle: "jour", debut: "2026-03-09" }, "2026-03-11"), ...panneau });

/** @param {HTMLElement} accueil */
const etapes = (accueil) =>
  [...accueil.querySelectorAll(".accueil-etape")].map((e) => [
    e.className,
    [...e.querySelectorAll(".accueil-liste > li")].map((li) => li.textContent),
    e.querySelector("button")?.getAttribute("data-action") ?? null,
    e.querySelector("button")?.classList.contains("principal") ?? null,
  ]);

test("each step shows what it holds; the next thing to do has the main button", () => {
  const vide = planningEssai({ projets: {} }).planning;
  const equipe = planningEssai({ personnes: { alice: { nom: "Alice Martin" }, zoe: { nom: "Zoé", archivee: true } }, projets: { vieux: { nom: "Vieux", archive: true } } }).planning;
  const pret = planningEssai({ personnes: { alice: { nom: "Alice Martin" } }, projets: {} }).planning;
  /** @type {Array<[string, any, unknown[]]>} */
  const cas = [
    [
      "an empty planning",
      vide,
      [
        ["accueil-etape suivante", [], "nouvelle-personne", true],
        ["accueil-etape", [], "nouveau-projet", false],
        ["accueil-etape", [], null, null],
      ],
    ],
    [
      "a member, no active project: a former member and an inactive project are not listed",
      equipe,
      [
        ["accueil-etape faite", ["AMAlice Martin"], "nouvelle-personne", false],
        ["accueil-etape suivante", [], "nouveau-projet", true],
        ["accueil-etape", [], null, null],
      ],
    ],
    ["a member again", pret, [["accueil-etape faite", ["AMAlice Martin"], "nouvelle-personne", false], ["accueil-etape suivante", [], "nouveau-projet", true], ["accueil-etape", [], null, null]]],
  ];
  for (const [nom, planning, attendu] of cas) assert.deepEqual(etapes(rendreAccueil(contexte(planning))), attendu, nom);
  const accueil = rendreAccueil(contexte(vide));
  assert.deepEqual([...accueil.querySelectorAll(".accueil-etape .aide")].map((p) => p.textContent), [
    "Personne pour l'instant.",
    "Aucun projet pour l'instant.",
    "Tapez-les dans « À planifier », à droite, une par ligne (« Maquette 3h » lui donne sa durée), puis glissez-les sur les jours.",
  ]);
  assert.deepEqual([...accueil.querySelectorAll(".accueil-existant button")].map((b) => [b.getAttribute("data-action"), b.textContent]), [
    ["ouvrir", "Ouvrir un planning…"],
    ["ouvrir-demonstration", "Ouvrir la démonstration"],
  ]);
  assert.equal(accueil.getAttribute("aria-labelledby"), accueil.querySelector("h2")?.id);
});

test("the desktop's recent plannings offered among the ways to start, each opened by its path; none listed when there is none", () => {
  const vide = planningEssai({ projets: {} }).planning;
  const recents = [
    { nom: "Équipe du lundi.tessel", chemin: "/home/alice/Plannings/Équipe du lundi.tessel" },
    { nom: "Atelier.tessel", chemin: "/srv/partage/Atelier.tessel" },
  ];
  const fichier = { nom: null, statut: "vide", disponible: true, demo: false };
  const accueil = rendreAccueil(contexte(vide, { fichier: { ...fichier, recents } }));
  assert.deepEqual(
    [...accueil.querySelectorAll('.accueil-existant [data-action="ouvrir-recent"]')].map((b) => [
      b.getAttribute("data-valeur"),
      b.querySelector(".ligne-config-nom")?.textContent,
      b.querySelector(".ligne-config-info")?.textContent,
    ]),
    [
      ["/home/alice/Plannings/Équipe du lundi.tessel", "Équipe du lundi", "/home/alice/Plannings"],
      ["/srv/partage/Atelier.tessel", "Atelier", "/srv/partage"],
    ],
  );
  // Its own title id: the settings screen's list may be in the panel beside it.
  const liste = accueil.querySelector(".liste-recents");
  const titre = accueil.querySelector(`#${liste?.getAttribute("aria-labelledby")}`);
  assert.equal(titre?.textContent, "Plannings récents");
  assert.notEqual(titre?.id, "titre-recents");
  for (const sans of [{ ...fichier, recents: [] }, fichier, undefined]) {
    assert.equal(rendreAccueil(contexte(vide, { fichier: sans })).querySelector(".recents"), null);
  }
});

test("shown for an editable planning without a member or an active project, never read-only", () => {
  const complet = planningEssai({ personnes: { alice: {} } }).planning;
  const sansMembre = planningEssai({ personnes: { zoe: { archivee: true } } }).planning;
  assert.equal(accueilMontre(contexte(complet)), false);
  assert.equal(accueilMontre(contexte(sansMembre)), true);
  assert.equal(accueilMontre(contexte(sansMembre, { lectureSeule: true })), false);
});

test("in English, the names as text", () => {
  choisirLangue("en");
  const hostile = "<b onmouseover=x>Eve</b>";
  const { planning } = planningEssai({ personnes: { eve: { nom: hostile } }, projets: {} });
  const accueil = rendreAccueil(contexte(planning));
  assert.equal(accueil.querySelector("h2")?.textContent, "Welcome to Tessel'");
  assert.equal(accueil.querySelector(".accueil-liste li span:last-child")?.textContent, hostile);
  assert.equal(accueil.querySelector("b"), null);
  assert.equal(accueil.querySelector('[data-action="nouveau-projet"]')?.textContent, "+ Add a project");
});
