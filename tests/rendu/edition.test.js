import { test, describe } from "node:test";
import assert from "node:assert/strict";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { choixJours, enPlace, joursFeriesEquipe, optionsCalendriers } from "../../interface/rendu/edition.js";
import { planningEssai } from "../commun/planning.js";
import { JOUR, attributs, contexte, installerDom, textes, un } from "./panneau.fixture.js";

installerDom();

describe("enPlace", () => {
  test("not edited: a button naming its key, the placeholder when empty", () => {
    const { planning } = planningEssai();
    const plein = enPlace(contexte(planning), "planning.nom", "Atelier");
    assert.equal(plein.tagName, "BUTTON");
    assert.equal(plein.className, "valeur-modifiable");
    assert.equal(plein.getAttribute("data-editer"), "planning.nom");
    assert.equal(plein.title, "Cliquer pour modifier");
    assert.equal(plein.textContent, "Atelier");
    const vide = enPlace(contexte(planning), "x", "");
    assert.equal(vide.className, "valeur-modifiable vide");
    assert.equal(vide.textContent, "—");
    assert.equal(enPlace(contexte(planning), "x", "", { vide: "aucun" }).textContent, "aucun");
    // The label says what the value is, before the value or the placeholder shown.
    assert.equal(plein.hasAttribute("aria-label"), false, "no label given: named by its text");
    assert.equal(enPlace(contexte(planning), "planning.nom", "Atelier", { etiquette: "Nom du planning" }).getAttribute("aria-label"), "Nom du planning, Atelier");
    assert.equal(enPlace(contexte(planning), "x", "", { vide: "aucun", etiquette: "Code" }).getAttribute("aria-label"), "Code, aucun");
  });

  test("edited: an input or a text area carrying the key, the value, the limit and the label", () => {
    const { planning } = planningEssai();
    const ctx = contexte(planning, {}, { edition: "champ.nom.c1" });
    const saisie = /** @type {HTMLInputElement} */ (enPlace(ctx, "champ.nom.c1", "Client", { max: 40, etiquette: "Nom du champ" }));
    assert.equal(saisie.tagName, "INPUT");
    assert.equal(saisie.className, "saisie");
    assert.equal(saisie.getAttribute("data-saisie"), "champ.nom.c1");
    assert.equal(saisie.value, "Client");
    assert.equal(saisie.maxLength, 40);
    assert.equal(saisie.getAttribute("aria-label"), "Nom du champ");
    assert.equal(/** @type {HTMLInputElement} */ (enPlace(ctx, "champ.nom.c1", "")).maxLength, 200);
    const zone = /** @type {HTMLTextAreaElement} */ (enPlace(ctx, "champ.nom.c1", "a\nb", { multiligne: true }));
    assert.equal(zone.tagName, "TEXTAREA");
    assert.equal(zone.className, "saisie saisie-desc");
    assert.equal(zone.rows, 3);
    assert.equal(zone.value, "a\nb");
    // Another key being edited leaves this value a button.
    assert.equal(enPlace(ctx, "planning.nom", "Atelier").tagName, "BUTTON");
  });
});

describe("choixJours", () => {
  test("seven buttons Monday first, the listed days pressed, short names without their full stop", () => {
    const groupe = choixJours("equipe-jour", [1, 2, 3, 4, 5]);
    assert.equal(groupe.className, "choix jours");
    assert.equal(groupe.getAttribute("aria-label"), "Jours travaillés");
    assert.deepEqual(textes(groupe, "button"), ["lun", "mar", "mer", "jeu", "ven", "sam", "dim"]);
    assert.deepEqual(attributs(groupe, "button", "data-valeur"), ["1", "2", "3", "4", "5", "6", "7"]);
    assert.deepEqual(attributs(groupe, "button", "aria-pressed"), ["true", "true", "true", "true", "true", "false", "false"]);
    assert.deepEqual(attributs(groupe, "button.actif", "data-action"), Array(5).fill("equipe-jour"));
    assert.equal(un(groupe, '[data-valeur="7"]').title, "dimanche");
  });

  test("inherited days are marked; English names", () => {
    choisirLangue("en");
    const groupe = choixJours("personne-jour", [6], true);
    assert.equal(groupe.className, "choix jours herite");
    assert.deepEqual(textes(groupe, "button"), ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
    assert.deepEqual(textes(groupe, "button.actif"), ["Sat"]);
  });
});

describe("optionsCalendriers", () => {
  test("the five calendars in order, the current one selected", () => {
    const options = /** @type {HTMLOptionElement[]} */ (optionsCalendriers("CH"));
    assert.deepEqual(
      options.map((o) => o.value),
      ["FR", "BE", "CH", "LU", "DE"],
    );
    assert.deepEqual(
      options.map((o) => o.textContent),
      ["France", "Belgique", "Suisse (jours communs aux cantons)", "Luxembourg", "Allemagne (jours fédéraux)"],
    );
    assert.deepEqual(
      options.filter((o) => o.selected).map((o) => o.value),
      ["CH"],
    );
  });

  test("for a person, first the entry that follows the team, selected when she has no calendar", () => {
    const suit = /** @type {HTMLOptionElement[]} */ (optionsCalendriers(null, "France"));
    assert.equal(suit.length, 6);
    assert.equal(suit[0].value, "");
    assert.equal(suit[0].textContent, "comme l'équipe (France)");
    assert.deepEqual(
      suit.filter((o) => o.selected).map((o) => o.value),
      [""],
    );
    const propre = /** @type {HTMLOptionElement[]} */ (optionsCalendriers("DE", "France"));
    assert.deepEqual(
      propre.filter((o) => o.selected).map((o) => o.value),
      ["DE"],
    );
  });
});

describe("joursFeriesEquipe", () => {
  const pont = { date: "2026-05-15", nom: "Pont de l'Ascension" };
  const passe = { date: "2026-01-02", nom: "Fermeture" };

  test("folded: the toggle counts upcoming holidays and added days from today on", () => {
    const { planning } = planningEssai({ equipe: { feries_ajoutes: [passe, pont] } });
    const liste = joursFeriesEquipe(contexte(planning));
    const bascule = un(liste, ".details-bascule");
    assert.equal(bascule.textContent, "▸ Jours fériés à venir, ponts et fermetures (13)");
    assert.equal(bascule.getAttribute("aria-expanded"), "false");
    assert.equal(bascule.getAttribute("data-action"), "basculer-feries");
    assert.equal(liste.querySelectorAll(".ligne-absence, .form-absence").length, 0);
  });

  test("unfolded for the team: 12 holidays from today across the year end, worked ones faded, added days and the form", () => {
    const { planning } = planningEssai({ equipe: { feries_ajoutes: [passe, pont], feries_retires: ["2026-05-08"] } });
    const liste = joursFeriesEquipe(contexte(planning, {}, { feriesOuverts: true }));
    assert.equal(un(liste, ".details-bascule").textContent, "▾ Jours fériés à venir, ponts et fermetures (13)");
    const cases = /** @type {HTMLInputElement[]} */ ([...liste.querySelectorAll('[data-action="ferie-chome"]')]);
    const dates = cases.map((c) => c.getAttribute("data-valeur"));
    assert.equal(dates.length, 12);
    assert.equal(dates[0], "2026-04-06");
    assert.equal(dates[11], "2027-03-29");
    const victoire = cases[2];
    assert.equal(victoire.getAttribute("data-valeur"), "2026-05-08");
    assert.equal(victoire.checked, false);
    assert.equal(victoire.getAttribute("aria-label"), "Victoire 1945 chômé");
    assert.equal(victoire.closest(".ligne-absence")?.className, "ligne-absence passee");
    assert.equal(victoire.closest(".ligne-absence")?.querySelector(".ligne-absence-statut")?.textContent, "travaillé");
    assert.equal(cases[0].checked, true);
    assert.equal(cases[0].closest(".ligne-absence")?.querySelector(".ligne-absence-statut")?.textContent, "chômé");
    const retraits = [...liste.querySelectorAll('[data-action="retirer-jour-ajoute"]')];
    assert.deepEqual(
      retraits.map((b) => b.getAttribute("data-valeur")),
      ["2026-01-02", "2026-05-15"],
    );
    assert.equal(retraits[0].closest(".ligne-absence")?.className, "ligne-absence passee");
    assert.equal(retraits[1].closest(".ligne-absence")?.className, "ligne-absence");
    assert.equal(retraits[1].getAttribute("aria-label"), "Retirer Pont de l'Ascension");
    const date = /** @type {HTMLInputElement} */ (un(liste, "#ferie-date"));
    assert.deepEqual([date.type, date.value, date.getAttribute("aria-label")], ["text", "11/03/2026", "Date du jour non travaillé"]);
    assert.ok(date.closest(".saisie-date")?.querySelector(".saisie-date-bouton"), "with its calendar");
    assert.equal(un(liste, "#ferie-nom").getAttribute("placeholder"), "nom (ex. pont de l'Ascension)");
    assert.equal(un(liste, '.form-absence [data-action="ajouter-jour"]').textContent, "Ajouter le jour");
    assert.equal(liste.querySelector(".aide"), null);
  });

  test("for a person: her calendar, the team's days marked and locked, her own days removable", () => {
    const { planning, personnes } = planningEssai({
      equipe: { feries_ajoutes: [pont], feries_retires: ["2026-05-01"] },
      personnes: {
        alice: { feries: "DE", feries_ajoutes: [{ date: "2026-03-20", nom: "Récupération" }], feries_retires: ["2026-04-06"] },
      },
    });
    const liste = joursFeriesEquipe(contexte(planning, {}, { feriesOuverts: true }), personnes.alice);
    assert.match(un(liste, ".details-bascule").textContent ?? "", /^▾ Ses jours fériés à venir et jours non travaillés \(14\)$/);
    assert.ok(un(liste, ".aide").textContent?.startsWith("Ce qui vaut pour toute l'équipe"));
    const cases = /** @type {HTMLInputElement[]} */ ([...liste.querySelectorAll('[data-action="ferie-chome-personne"]')]);
    // German federal holidays: Good Friday comes first.
    assert.equal(cases[0].getAttribute("data-valeur"), "2026-04-03");
    const statut = (/** @type {string} */ d) => {
      const c = /** @type {HTMLInputElement} */ (cases.find((e) => e.getAttribute("data-valeur") === d));
      return [c.closest(".ligne-absence")?.querySelector(".ligne-absence-statut")?.textContent, c.checked, c.disabled];
    };
    assert.deepEqual(statut("2026-04-06"), ["travaillé", false, false]);
    assert.deepEqual(statut("2026-05-01"), ["travaillé (équipe)", false, true]);
    assert.deepEqual(statut("2026-05-14"), ["chômé", true, false]);
    const ajoutes = [...liste.querySelectorAll(".ligne-absence")].filter((l) => l.querySelector('input[type="checkbox"]') === null);
    assert.deepEqual(
      ajoutes.map((l) => l.querySelector(".ligne-absence-statut")?.textContent),
      ["ajouté", "équipe"],
    );
    assert.equal(ajoutes[0].querySelector("button")?.getAttribute("data-action"), "retirer-jour-ajoute-personne");
    assert.equal(ajoutes[1].querySelector("button"), null);
    assert.equal(un(liste, "#ferie-nom").getAttribute("placeholder"), "nom (ex. récupération)");
    assert.ok(un(liste, '[data-action="ajouter-jour-personne"]'));
  });
});
