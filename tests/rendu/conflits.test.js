// The conflicts screen: for each record, only the fields a side changed,
// people and projects by name, a deleted side said as such, the merge's fault
// above the versions; a choice per record, the merge offered once every
// record has one, and a fault that names no record never choosable.
import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { rendreConflits } from "../../interface/rendu/conflits.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { fusionner } from "../../interface/noyau/fusion.js";
import { copieJson } from "../../interface/noyau/json.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

installerDom();
afterEach(() => choisirLangue("fr"));

const JOUR = "2026-03-11";

/** A base, theirs and ours that conflict on a task, a person and the planning's name. */
function essai() {
  const { planning: base, personnes, taches } = planningEssai({
    nom: "Équipe",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    taches: { a: { qui: "alice", jour: "2026-03-10", titre: "Rédiger", duree_h: 4 } },
  });
  const [leur, notre] = [copieJson(base), copieJson(base)];
  Object.assign(leur.taches[0], { titre: "Rédiger ailleurs", duree_h: 6 });
  Object.assign(notre.taches[0], { titre: "Rédiger ici", personne: personnes.bruno.id });
  leur.personnes = leur.personnes.filter((/** @type {any} */ p) => p.id !== personnes.bruno.id);
  notre.personnes.find((/** @type {any} */ p) => p.id === personnes.bruno.id).nom = "Bruno Petit-Martin";
  leur.nom = "Équipe A";
  notre.nom = "Équipe B";
  const fusion = fusionner(base, leur, notre);
  assert.ok("conflits" in fusion);
  const ctx = /** @type {any} */ (construireContexte(notre, { vue: "equipe", echelle: "jour", debut: "2026-03-09" }, JOUR));
  return { ctx, conflits: fusion.conflits, a: taches.a.id, bruno: personnes.bruno.id };
}

/** @param {HTMLElement} ecran @param {string} cle */
const carte = (ecran, cle) => /** @type {HTMLElement} */ (ecran.querySelector(`.conflit[data-cle="${cle}"]`));

/** @param {HTMLElement} element @returns {string[][]} each side's title and its field/value pairs */
const cotes = (element) =>
  [...element.querySelectorAll(".conflit-cote")].map((c) => [...c.querySelectorAll("h4, dt, dd, p")].map((e) => String(e.textContent)));

describe("rendreConflits", () => {
  test("chaque élément montre les champs changés d'un côté ou de l'autre, une personne par son nom, un côté supprimé", () => {
    const { ctx, conflits, a, bruno } = essai();
    const ecran = rendreConflits(ctx, { conflits, choix: {} });
    assert.equal(ecran.querySelectorAll(".conflit").length, 3);
    const tache = carte(ecran, `taches/${a}`);
    assert.equal(tache.querySelector("h3")?.textContent, "Tâche « Rédiger ici »");
    assert.deepEqual(cotes(tache), [
      ["Votre version", "titre", "Rédiger ici", "duree_h", "4", "personne", "Bruno Petit-Martin"],
      ["Version du fichier", "titre", "Rédiger ailleurs", "duree_h", "6", "personne", "Alice Martin"],
    ]);
    assert.deepEqual(cotes(carte(ecran, `personnes/${bruno}`)), [["Votre version", "nom", "Bruno Petit-Martin"], ["Version du fichier", "supprimé"]]);
    const nom = carte(ecran, "planning/nom");
    assert.equal(nom.querySelector("h3")?.textContent, "Nom du planning");
    assert.deepEqual(cotes(nom), [["Votre version", "Équipe B"], ["Version du fichier", "Équipe A"]]);
  });

  test("un choix par élément, marqué ; fusionner n'est offert qu'une fois chaque élément choisi", () => {
    const { ctx, conflits, a, bruno } = essai();
    const choix = /** @type {Record<string, "notre" | "leur">} */ ({ [`taches/${a}`]: "leur", [`personnes/${bruno}`]: "notre" });
    let ecran = rendreConflits(ctx, { conflits, choix });
    const boutons = [...carte(ecran, `taches/${a}`).querySelectorAll("button")];
    assert.deepEqual(
      boutons.map((b) => [b.getAttribute("data-action"), b.getAttribute("data-valeur"), b.getAttribute("aria-pressed"), b.classList.contains("actif")]),
      [
        ["fusion-choisir", `taches/${a}|notre`, "false", false],
        ["fusion-choisir", `taches/${a}|leur`, "true", true],
      ],
    );
    assert.ok(carte(ecran, `taches/${a}`).classList.contains("choisi"));
    assert.ok(!carte(ecran, "planning/nom").classList.contains("choisi"));
    const appliquer = () => /** @type {HTMLButtonElement} */ (ecran.querySelector('[data-action="fusion-appliquer"]'));
    assert.equal(appliquer().disabled, true);
    ecran = rendreConflits(ctx, { conflits, choix: { ...choix, "planning/nom": "notre" } });
    assert.equal(appliquer().disabled, false);
    assert.ok(ecran.querySelector('[data-action="fusion-prendre-disque"]'));
  });

  test("une faute du planning fusionné est dite ; sans élément nommé, rien à choisir et la fusion n'est pas offerte", () => {
    const { ctx } = essai();
    const conflits = [{ collection: "taches", id: null, base: null, leur: null, notre: null, message: "liste trop longue" }];
    const ecran = rendreConflits(ctx, { conflits, choix: {} });
    assert.equal(ecran.querySelector(".conflit-message")?.textContent, "Le planning fusionné serait refusé : liste trop longue");
    assert.equal(ecran.querySelectorAll('[data-action="fusion-choisir"]').length, 0);
    assert.equal(/** @type {HTMLButtonElement} */ (ecran.querySelector('[data-action="fusion-appliquer"]')).disabled, true);
  });

  test("en anglais", () => {
    choisirLangue("en");
    const { ctx, conflits, a } = essai();
    const tache = carte(rendreConflits(ctx, { conflits, choix: {} }), `taches/${a}`);
    assert.deepEqual(
      [...tache.querySelectorAll("h3, h4, button")].map((e) => e.textContent),
      ["Task “Rédiger ici”", "Your version", "The file's version", "Keep mine", "Take the file's"],
    );
  });
});
