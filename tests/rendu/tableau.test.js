import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { rendreTableau } from "../../interface/rendu/tableau.js";
import { indicateurs } from "../../interface/noyau/indicateurs.js";
import { planningVide, nouvellePersonne, nouveauProjet, nouvelleTache, placementJour } from "../../interface/noyau/modele.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { JOUR, fixture } from "../noyau/indicateurs.fixture.js";
import { installerDom } from "../commun/dom.js";

installerDom();

/**
 * The fields of a render context that the dashboard reads.
 * @param {any} planning
 * @param {{ debut?: string, nbJours?: number, projets?: Set<string> | null }} [options]
 */
function contexte(planning, { debut, nbJours, projets = null } = {}) {
  const visible = (/** @type {any} */ t) => projets === null || projets.has(t.projet);
  return {
    planning,
    jour: JOUR,
    indicateurs: indicateurs(planning, { jour: JOUR, debut, nbJours, visible }),
    personnes: new Map(planning.personnes.map((/** @type {any} */ p) => [p.id, p])),
    projets: new Map(planning.projets.map((/** @type {any} */ j) => [j.id, j])),
    affichage: { vue: "equipe", echelle: "jour", debut: debut ?? "2026-03-09", projets, tableau: true },
  };
}

/**
 * @param {HTMLElement} ecran
 * @param {string} titre
 * @returns {HTMLElement} the tile of that title
 */
function tuile(ecran, titre) {
  const trouvee = [...ecran.querySelectorAll(".tuile")].find((e) => e.querySelector(".tuile-titre")?.textContent === titre);
  assert.ok(trouvee, `tile ${titre}`);
  return /** @type {HTMLElement} */ (trouvee);
}

/**
 * @param {HTMLElement} ecran
 * @param {string} titre heading of the section
 */
function section(ecran, titre) {
  const trouvee = [...ecran.querySelectorAll(".tableau-section")].find((e) => e.querySelector("h3")?.textContent === titre);
  assert.ok(trouvee, `section ${titre}`);
  return /** @type {HTMLElement} */ (trouvee);
}

/**
 * @param {Element} ligne
 * @returns {number} the width of the bar's fill, in percent
 */
function largeur(ligne) {
  return parseFloat(/** @type {HTMLElement} */ (ligne.querySelector(".tableau-barre-plein")).style.width);
}

describe("header and tiles", () => {
  test("the figures of the planning", () => {
    const ecran = rendreTableau(contexte(fixture().planning));
    assert.equal(ecran.querySelector("h2")?.textContent, "Tableau de bord");
    assert.equal(ecran.querySelector(".tableau-portee")?.textContent, "Tous les projets · chiffres au 11/03");
    assert.equal(ecran.querySelector('[data-action="fermer-tableau"]')?.textContent, "Revenir au planning");
    const cas = [
      ["Tâches ouvertes", "7", "21 h prévues", ""],
      ["En retard", "4", "! échéance dépassée", "alerte"],
      ["Bloquées", "1", "à débloquer", "attention"],
      ["Sans date", "2", "à planifier", ""],
      ["Échéances tenues", "50 %", "1 à temps sur 2 finies", ""],
      ["Faites", "3", "au total", ""],
    ];
    for (const [titre, valeur, detail, etat] of cas) {
      const t = tuile(ecran, titre);
      assert.equal(t.querySelector(".tuile-valeur")?.textContent, valeur, titre);
      assert.equal(t.querySelector(".tuile-detail")?.textContent, detail, titre);
      assert.deepEqual([...t.classList].filter((c) => c !== "tuile"), etat === "" ? [] : [etat], titre);
    }
    const retard = tuile(ecran, "En retard");
    assert.equal(retard.tagName, "BUTTON");
    assert.equal(retard.dataset.action, "tableau-alertes");
    assert.equal(retard.title, "Voir les alertes");
    assert.ok(retard.querySelector(".tuile-detail .danger"), "the ! is in the danger colour");
  });

  test("nothing late, blocked or completed with a deadline", () => {
    const { planning, t } = fixture();
    planning.taches = [t.enCours];
    const ecran = rendreTableau(contexte(planning));
    const retard = tuile(ecran, "En retard");
    assert.equal(retard.tagName, "DIV");
    assert.ok(retard.classList.contains("ok"));
    assert.equal(retard.querySelector(".tuile-detail")?.textContent, "aucune");
    assert.equal(tuile(ecran, "Bloquées").querySelector(".tuile-detail")?.textContent, "aucune");
    assert.equal(tuile(ecran, "Bloquées").className, "tuile");
    const echeances = tuile(ecran, "Échéances tenues");
    assert.equal(echeances.querySelector(".tuile-valeur")?.textContent, "—");
    assert.equal(echeances.querySelector(".tuile-detail")?.textContent, "aucune tâche finie avec échéance");
  });

  test("with a project filter", () => {
    const f = fixture();
    const ecran = rendreTableau(contexte(f.planning, { projets: new Set([f.atelier.id]) }));
    assert.equal(ecran.querySelector(".tableau-portee")?.textContent, "Projets filtrés · chiffres au 11/03");
    assert.equal(tuile(ecran, "Tâches ouvertes").querySelector(".tuile-valeur")?.textContent, "4");
  });

  test("in English", () => {
    choisirLangue("en");
    const ecran = rendreTableau(contexte(fixture().planning));
    assert.equal(ecran.querySelector(".tableau-portee")?.textContent, "All projects · figures as of 11/03");
    assert.equal(tuile(ecran, "Deadlines met").querySelector(".tuile-valeur")?.textContent, "50%");
    assert.equal(tuile(ecran, "Deadlines met").querySelector(".tuile-detail")?.textContent, "1 on time out of 2 completed");
    assert.equal(tuile(ecran, "Late").title, "Show the alerts");
  });
});

describe("load per person", () => {
  test("an overload is said in text as well as by the danger class", () => {
    const f = fixture();
    // One day of 7 h: Alice has 10 h on Tuesday 10 March, Bruno nothing.
    const ecran = rendreTableau(contexte(f.planning, { debut: "2026-03-10", nbJours: 1 }));
    const charge = section(ecran, "Charge par personne");
    assert.equal(charge.querySelector(".tableau-sous")?.textContent, "10 – 10 mars");
    const [alice, bruno] = charge.querySelectorAll(".tableau-ligne");
    assert.equal(alice.querySelector(".tableau-valeur")?.textContent, "▲ 10 / 7 h · 143 %");
    assert.ok(alice.querySelector(".tableau-valeur")?.classList.contains("danger"));
    assert.ok(alice.querySelector(".tableau-barre-plein")?.classList.contains("danger"));
    assert.ok(largeur(alice) > 100 / 1.5, "past the 100 % mark");
    assert.equal(/** @type {HTMLElement} */ (alice.querySelector(".tableau-barre-repere")).style.left.slice(0, 5), "66.66");
    const bouton = /** @type {HTMLElement} */ (alice.querySelector("button"));
    assert.deepEqual([bouton.dataset.action, bouton.dataset.valeur, bouton.title], ["tableau-personne", f.alice.id, "Voir le planning de Alice Martin"]);
    assert.equal(bouton.querySelector(".puce-avatar")?.textContent, "AM");
    const barre = /** @type {HTMLElement} */ (alice.querySelector(".tableau-barre"));
    assert.equal(barre.getAttribute("role"), "img");
    assert.equal(barre.getAttribute("aria-label"), "Alice Martin : ▲ 10 / 7 h · 143 %");
    assert.equal(barre.title, barre.getAttribute("aria-label"));

    assert.equal(bruno.querySelector(".tableau-valeur")?.textContent, "0 / 7 h · 0 %");
    assert.ok(!bruno.querySelector(".danger"));
    assert.equal(largeur(bruno), 0);
    assert.equal(charge.querySelectorAll(".tableau-ligne").length, 2, "the former member is not listed");
  });

  test("hours without capacity: full bar and not available", () => {
    const f = fixture();
    f.planning.taches.push(nouvelleTache({ titre: "samedi", projet: f.atelier.id, personne: f.alice.id, placement: placementJour("2026-03-14"), duree_h: 2 }));
    const ecran = rendreTableau(contexte(f.planning, { debut: "2026-03-14", nbJours: 1 }));
    const [alice, bruno] = section(ecran, "Charge par personne").querySelectorAll(".tableau-ligne");
    assert.equal(alice.querySelector(".tableau-valeur")?.textContent, "▲ 2 h · pas disponible");
    assert.equal(largeur(alice), 100);
    assert.ok(alice.querySelector(".tableau-barre-plein")?.classList.contains("danger"));
    assert.equal(bruno.querySelector(".tableau-valeur")?.textContent, "0 h · pas disponible");
    assert.equal(largeur(bruno), 0);
  });

  test("decimals and English", () => {
    const f = fixture();
    f.t.enCours.duree_h = 6.25;
    choisirLangue("en");
    const ecran = rendreTableau(contexte(f.planning, { debut: "2026-03-10", nbJours: 1 }));
    const alice = section(ecran, "Load per person").querySelector(".tableau-ligne");
    assert.equal(alice?.querySelector(".tableau-valeur")?.textContent, "▲ 10.25 / 7 h · 146%");
    assert.equal(alice?.querySelector(".tableau-barre")?.getAttribute("aria-label"), "Alice Martin: ▲ 10.25 / 7 h · 146%");
  });

  test("no one in the team", () => {
    const ecran = rendreTableau(contexte(planningVide("Vide")));
    assert.equal(section(ecran, "Charge par personne").querySelector(".tableau-vide")?.textContent, "Aucune personne dans l'équipe.");
    assert.equal(section(ecran, "Avancement par projet").querySelector(".tableau-vide")?.textContent, "Aucun projet.");
  });
});

describe("progress per project", () => {
  test("values, late counts, empty active projects and archived ones", () => {
    const f = fixture();
    const avancement = section(rendreTableau(contexte(f.planning)), "Avancement par projet");
    const lignes = [...avancement.querySelectorAll(".tableau-ligne")];
    assert.deepEqual(
      lignes.map((l) => [l.querySelector("button span:last-child")?.textContent, l.querySelector(".tableau-valeur")?.textContent, largeur(l)]),
      [
        ["Atelier", "0 / 4 tâches · 0 / 18 h · ! 2 en retard", 0],
        ["Banc", "3 / 5 tâches · 3 / 6 h · ! 2 en retard", 60],
        ["Neuf", "0 / 0 tâche · 0 / 0 h", 0],
        ["Clos", "0 / 1 tâche · 0 / 0 h", 0],
      ],
    );
    assert.equal(lignes[0].querySelector(".tableau-valeur .danger")?.textContent, " · ! 2 en retard");
    assert.equal(lignes[1].querySelector(".tableau-barre")?.getAttribute("aria-label"), "Banc : 60 % des tâches faites");
    const bouton = /** @type {HTMLElement} */ (lignes[1].querySelector("button"));
    assert.deepEqual([bouton.dataset.action, bouton.dataset.valeur, bouton.title], ["tableau-projet", f.banc.id, "Voir le projet Banc"]);
  });
});

describe("percentages of exact halves go up", () => {
  // Every ratio below is exactly 57.5 %, which binary floating point times 100 puts just under.
  function planningDesMoities() {
    const planning = planningVide("Moitiés");
    const alice = { ...nouvellePersonne({ nom: "Alice" }), heures_par_jour: 10 };
    const [tenues, avancement] = ["Tenues", "Avancement"].map((nom) => nouveauProjet({ nom }));
    planning.personnes.push(alice);
    planning.projets.push(tenues, avancement);
    for (let i = 0; i < 40; i++) {
      const depuis = i < 23 ? "2026-03-06" : "2026-03-07";
      planning.taches.push(nouvelleTache({ titre: `e${i}`, projet: tenues.id, statut: "fait", statut_depuis: depuis, echeance: "2026-03-06" }));
      planning.taches.push(nouvelleTache({ titre: `a${i}`, projet: avancement.id, statut: i < 23 ? "fait" : "a_faire" }));
    }
    planning.taches.push(nouvelleTache({ titre: "charge", projet: tenues.id, personne: alice.id, placement: placementJour("2026-03-10"), duree_h: 11.5 }));
    return planning;
  }
  /** @type {[string, (ecran: HTMLElement) => string | null | undefined, string][]} */
  const cas = [
    ["23 deadlines met out of 40", (ecran) => tuile(ecran, "Échéances tenues").querySelector(".tuile-valeur")?.textContent, "58 %"],
    [
      "11.5 h over 20 h of capacity",
      (ecran) => section(ecran, "Charge par personne").querySelector(".tableau-valeur")?.textContent,
      "11,5 / 20 h · 58 %",
    ],
    [
      "23 tasks done out of 40",
      (ecran) => section(ecran, "Avancement par projet").querySelectorAll(".tableau-barre")[1]?.getAttribute("aria-label"),
      "Avancement : 58 % des tâches faites",
    ],
  ];
  for (const [nom, lire, attendu] of cas) {
    test(nom, () => assert.equal(lire(rendreTableau(contexte(planningDesMoities(), { debut: "2026-03-10", nbJours: 2 }))), attendu));
  }
});

describe("late tasks", () => {
  test("by person, by project, and those with no one", () => {
    const f = fixture();
    const retards = section(rendreTableau(contexte(f.planning)), "Tâches en retard");
    const colonnes = [...retards.querySelectorAll(".tableau-colonne")].map((c) => [
      c.querySelector("h4")?.textContent,
      [...c.querySelectorAll("li")].map((li) => [li.querySelector("button")?.dataset.valeur, li.querySelector(".danger")?.textContent]),
    ]);
    assert.deepEqual(colonnes, [
      ["Par personne", [[f.bruno.id, "2 tâches"], [f.alice.id, "1 tâche"]]],
      ["Par projet", [[f.atelier.id, "2 tâches"], [f.banc.id, "2 tâches"]]],
    ]);
    assert.equal(retards.querySelector(".tableau-sans-personne")?.textContent, "Et 1 tâche sans personne.");
  });

  test("nothing late", () => {
    const { planning, t } = fixture();
    planning.taches = [t.enCours];
    const retards = section(rendreTableau(contexte(planning)), "Tâches en retard");
    assert.deepEqual([...retards.querySelectorAll(".tableau-vide")].map((e) => e.textContent), ["Aucun retard.", "Aucun retard."]);
    assert.equal(retards.querySelector(".tableau-sans-personne"), null);
  });
});

describe("change from one meeting to the next", () => {
  test("without meetings: the help text and today's row", () => {
    const evolution = section(rendreTableau(contexte(fixture().planning)), "Évolution d'une réunion à l'autre");
    assert.match(String(evolution.querySelector(".tableau-sous")?.textContent), /^Pas encore de réunion enregistrée/);
    const lignes = evolution.querySelectorAll("tbody tr");
    assert.equal(lignes.length, 1);
    assert.ok(lignes[0].classList.contains("aujourdhui"));
    assert.deepEqual([...lignes[0].querySelectorAll(".tableau-nombre")].map((e) => e.textContent), ["7", "3", "4"]);
  });

  test("meeting rows with their date, bars scaled on each column's largest value", () => {
    const f = fixture();
    f.planning.reunions = [
      { id: "r-aaaaaaaaaaaaaaaa", nom: "Point", date: "2026-03-02", heure: "09:00", taches: f.planning.taches.slice(0, 2).map((/** @type {any} */ t) => ({ ...t, statut: "a_faire", echeance: null })) },
    ];
    const evolution = section(rendreTableau(contexte(f.planning)), "Évolution d'une réunion à l'autre");
    assert.equal(evolution.querySelector(".tableau-sous")?.textContent, "8 dernières réunions au plus");
    assert.deepEqual([...evolution.querySelectorAll("thead th")].map((e) => e.textContent), ["Réunion", "Ouvertes", "Faites", "En retard"]);
    const [reunion, aujourdhui] = evolution.querySelectorAll("tbody tr");
    assert.equal(reunion.querySelector("th")?.textContent, "Point02/03");
    assert.equal(reunion.querySelector(".tableau-date")?.textContent, "02/03");
    const barres = [...reunion.querySelectorAll(".tableau-barre")];
    assert.deepEqual(barres.map((b) => b.getAttribute("aria-label")), ["Point : 2 tâches ouvertes", "Point : 0 tâche faite", "Point : 0 tâche en retard"]);
    assert.deepEqual(barres.map((b) => parseFloat(/** @type {HTMLElement} */ (b.firstElementChild).style.width)), [(2 / 7) * 100, 0, 0]);
    assert.ok(!reunion.querySelector(".tableau-barre-plein.danger"));
    assert.ok(aujourdhui.querySelector("td:last-child .tableau-barre-plein")?.classList.contains("danger"));
    assert.equal(aujourdhui.querySelector("th")?.textContent, "Aujourd'hui");
  });
});

test("texts of the planning stay text and every control only names an action", () => {
  const planning = planningVide("Hostile");
  const hostile = "<img src=x onerror=alert(1)></script>";
  const personne = nouvellePersonne({ nom: hostile });
  const projet = nouveauProjet({ nom: hostile });
  planning.personnes.push(personne);
  planning.projets.push(projet);
  planning.taches.push(nouvelleTache({ titre: "t", projet: projet.id, personne: personne.id, echeance: "2026-03-01", placement: placementJour("2026-03-10"), duree_h: 1 }));
  planning.reunions.push({ id: "r-bbbbbbbbbbbbbbbb", nom: hostile, date: "2026-03-02", heure: "10:00", taches: [] });
  const ecran = rendreTableau(contexte(planning));
  assert.equal(ecran.querySelectorAll("img, script").length, 0);
  assert.ok(ecran.textContent?.includes(hostile));
  for (const e of ecran.querySelectorAll("*")) {
    const attributs = [...e.attributes].map((a) => a.name);
    assert.ok(!attributs.some((a) => a.startsWith("on")), `${e.tagName} has no handler attribute`);
  }
  for (const bouton of ecran.querySelectorAll("button")) assert.ok(bouton.dataset.action, "every button names an action");
});
