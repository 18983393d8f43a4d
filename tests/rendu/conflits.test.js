// The conflicts screen: one card per record, holding each change in conflict
// — a field, or the whole record when one side deleted it — with the field's
// two versions (people, projects and tasks by name, a project's value by its
// project field's name, a deleted side said as such), the merge's fault
// above them; a choice per change, a card marked once all of its changes are
// chosen, the merge offered once every change is, and a fault that names no
// record never choosable.
import { test, describe, afterEach } from "node:test";
import assert from "node:assert/strict";
import { libelleChamp, rendreConflits } from "../../interface/rendu/conflits.js";
import { construireContexte } from "../../interface/rendu/contexte.js";
import { fusionner } from "../../interface/noyau/fusion.js";
import { copieJson } from "../../interface/noyau/json.js";
import { nouveauChampProjet, nouveauProjet, nouvellePersonne, nouvelleTache, planningVide } from "../../interface/noyau/modele.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";
import { planningEssai, identifiant } from "../commun/planning.js";
import { installerDom } from "../commun/dom.js";

installerDom();
afterEach(() => choisirLangue("fr"));

const JOUR = "2026-03-11";

/**
 * A base, theirs and ours that conflict on two fields of a task, a person
 * deleted on one side and renamed on the other, a project's value and the
 * planning's name; the task's other changes merge.
 */
function essai() {
  const { planning: base, personnes, projets, taches } = planningEssai({
    nom: "Équipe",
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Petit" } },
    taches: { a: { qui: "alice", jour: "2026-03-10", titre: "Rédiger", duree_h: 4 }, b: { titre: "Relire" } },
  });
  const [leur, notre] = [copieJson(base), copieJson(base)];
  const responsable = base.champs_projet[0].id;
  Object.assign(leur.taches[0], { titre: "Rédiger ailleurs", duree_h: 6, priorite: "basse" });
  Object.assign(notre.taches[0], { titre: "Rédiger ici", personne: personnes.bruno.id, priorite: "haute" });
  leur.personnes = leur.personnes.filter((/** @type {any} */ p) => p.id !== personnes.bruno.id);
  notre.personnes.find((/** @type {any} */ p) => p.id === personnes.bruno.id).nom = "Bruno Petit-Martin";
  leur.projets[0].champs = { [responsable]: "Alice" };
  notre.projets[0].champs = { [responsable]: "Bruno" };
  leur.nom = "Équipe A";
  notre.nom = "Équipe B";
  const fusion = fusionner(base, leur, notre);
  assert.ok("conflits" in fusion);
  const ctx = /** @type {any} */ (construireContexte(notre, { vue: "equipe", echelle: "jour", debut: "2026-03-09" }, JOUR));
  return { ctx, conflits: fusion.conflits, a: taches.a.id, b: taches.b.id, bruno: personnes.bruno.id, banc: projets.banc.id, responsable };
}

/** @param {HTMLElement} ecran @param {string} cle */
const carte = (ecran, cle) => /** @type {HTMLElement} */ (ecran.querySelector(`.conflit[data-cle="${cle}"]`));

/** @param {HTMLElement} element @returns {string[][]} each side's title and its field/value pairs */
const cotes = (element) =>
  [...element.querySelectorAll(".conflit-cote")].map((c) => [...c.querySelectorAll("h4, dt, dd, p")].map((e) => String(e.textContent)));

/** @param {HTMLElement} element @returns {string[][][]} the sides of each change of a card */
const changes = (element) => [...element.querySelectorAll(".conflit-change")].map((c) => cotes(/** @type {HTMLElement} */ (c)));

describe("rendreConflits", () => {
  test("une carte par élément, chaque modification en conflit avec ses deux versions ; un élément supprimé d'un côté montré en entier", () => {
    const { ctx, conflits, a, bruno, banc } = essai();
    const ecran = rendreConflits(ctx, { conflits, choix: {} });
    assert.deepEqual(
      [...ecran.querySelectorAll(".conflit")].map((c) => [c.getAttribute("data-cle"), c.querySelector("h3")?.textContent]),
      [
        ["planning/nom", "Nom du planning"],
        [`personnes/${bruno}`, "Personne « Bruno Petit-Martin »"],
        [`projets/${banc}`, "Projet « banc »"],
        [`taches/${a}`, "Tâche « Rédiger ici »"],
      ],
    );
    assert.deepEqual(changes(carte(ecran, `taches/${a}`)), [
      [["Votre version", "Titre", "Rédiger ici"], ["Version du fichier", "Titre", "Rédiger ailleurs"]],
      [["Votre version", "Priorité", "haute"], ["Version du fichier", "Priorité", "basse"]],
    ], "la durée changée d'un côté et la personne de l'autre sont fusionnées, pas montrées");
    assert.deepEqual(changes(carte(ecran, `personnes/${bruno}`)), [[["Votre version", "Nom", "Bruno Petit-Martin"], ["Version du fichier", "supprimé"]]]);
    assert.deepEqual(changes(carte(ecran, `projets/${banc}`)), [[["Votre version", "Responsable", "Bruno"], ["Version du fichier", "Responsable", "Alice"]]]);
    assert.deepEqual(changes(carte(ecran, "planning/nom")), [[["Votre version", "Équipe B"], ["Version du fichier", "Équipe A"]]]);
  });

  test("un choix par modification, marqué ; la carte marquée quand toutes les siennes le sont ; fusionner offert une fois tout choisi", () => {
    const { ctx, conflits, a, bruno, banc, responsable } = essai();
    /** @type {Record<string, "notre" | "leur">} */
    const choix = { [`taches/${a}/titre`]: "leur", [`personnes/${bruno}`]: "notre", [`projets/${banc}/champs.${responsable}`]: "notre" };
    let ecran = rendreConflits(ctx, { conflits, choix });
    const tache = carte(ecran, `taches/${a}`);
    assert.deepEqual(
      [...tache.querySelectorAll(".conflit-change")].map((c) => [
        c.getAttribute("data-cle"),
        c.classList.contains("choisi"),
        [...c.querySelectorAll("button")].map((b) => [b.getAttribute("data-action"), b.getAttribute("data-valeur"), b.getAttribute("aria-pressed"), b.classList.contains("actif")]),
      ]),
      [
        [`taches/${a}/titre`, true, [["fusion-choisir", `taches/${a}/titre|notre`, "false", false], ["fusion-choisir", `taches/${a}/titre|leur`, "true", true]]],
        [`taches/${a}/priorite`, false, [["fusion-choisir", `taches/${a}/priorite|notre`, "false", false], ["fusion-choisir", `taches/${a}/priorite|leur`, "false", false]]],
      ],
    );
    assert.deepEqual(
      [...ecran.querySelectorAll(".conflit")].map((c) => c.classList.contains("choisi")),
      [false, true, true, false],
      "le nom et la tâche (sa priorité) restent à choisir",
    );
    const appliquer = () => /** @type {HTMLButtonElement} */ (ecran.querySelector('[data-action="fusion-appliquer"]'));
    assert.equal(appliquer().disabled, true);
    ecran = rendreConflits(ctx, { conflits, choix: { ...choix, "planning/nom": "notre" } });
    assert.equal(appliquer().disabled, true, "une modification de la tâche reste à choisir");
    ecran = rendreConflits(ctx, { conflits, choix: { ...choix, "planning/nom": "notre", [`taches/${a}/priorite`]: "notre" } });
    assert.equal(appliquer().disabled, false);
    assert.ok(carte(ecran, `taches/${a}`).classList.contains("choisi"));
    assert.ok(ecran.querySelector('[data-action="fusion-prendre-disque"]'));
  });

  test("une faute du planning fusionné est dite, les dépendances par le nom des tâches ; sans élément nommé, rien à choisir et la fusion n'est pas offerte", () => {
    const { ctx, a, b } = essai();
    const disparue = identifiant("t", "disparue");
    const dependances = { collection: "taches", id: a, champ: "dependances", nom: "Rédiger ici", base: [], leur: [], notre: [b, disparue], message: "tâche inexistante" };
    let ecran = rendreConflits(ctx, { conflits: [dependances], choix: {} });
    assert.equal(ecran.querySelector(".conflit-message")?.textContent, "Le planning fusionné serait refusé : tâche inexistante");
    assert.deepEqual(changes(carte(ecran, `taches/${a}`)), [[["Votre version", "Dépend de", `Relire, ${disparue}`], ["Version du fichier", "Dépend de", "—"]]]);
    assert.equal(ecran.querySelectorAll('[data-action="fusion-choisir"]').length, 2);

    const liste = { collection: "taches", id: null, champ: null, nom: null, base: null, leur: null, notre: null, message: "liste trop longue" };
    ecran = rendreConflits(ctx, { conflits: [liste], choix: {} });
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
      ["Task “Rédiger ici”", "Your version", "The file's version", "Keep mine", "Take the file's", "Your version", "The file's version", "Keep mine", "Take the file's"],
    );
    assert.deepEqual([...tache.querySelectorAll("dt")].map((e) => e.textContent), ["Title", "Title", "Priority", "Priority"]);
  });

  test("every field a record holds has its name in both languages, never its stored key", () => {
    const planning = planningVide("Essai");
    const enregistrements = [
      nouvelleTache({ titre: "T", projet: "j-0000000000000000" }),
      nouvellePersonne({ nom: "Alice" }),
      nouveauProjet({ nom: "Banc" }),
      nouveauChampProjet({ nom: "Site" }),
      { id: "r-0000000000000000", nom: "Point", date: "2026-03-09", heure: "09:30", taches: [] },
      planning.reglages,
    ];
    const champs = enregistrements.flatMap((e) =>
      Object.entries(e).flatMap(([cle, v]) => (cle === "id" ? [] : v !== null && typeof v === "object" && !Array.isArray(v) && cle !== "champs" && cle !== "placement" ? [cle, ...Object.keys(v).map((k) => `${cle}.${k}`)] : [cle])),
    );
    const ctx = /** @type {any} */ ({ planning });
    for (const langue of ["fr", "en"]) {
      choisirLangue(langue);
      const sansNom = champs.filter((champ) => libelleChamp(ctx, champ) === champ);
      assert.deepEqual(sansNom, [], langue);
    }
  });

  test("a conflict copy's screen names the copy and offers to leave it aside, not the disk's file", () => {
    const { ctx, conflits, a } = essai();
    const ecran = rendreConflits(ctx, { conflits, choix: {}, copie: "Équipe.sync-conflict-20260311-101500-ABCDEF7.tessel" });
    assert.match(String(ecran.querySelector(".conflits-intro")?.textContent), /« Équipe\.sync-conflict-20260311-101500-ABCDEF7\.tessel »/);
    assert.deepEqual(
      [...carte(ecran, `taches/${a}`).querySelectorAll("h4")].map((e) => e.textContent),
      ["Votre version", "Version de la copie", "Votre version", "Version de la copie"],
    );
    assert.deepEqual(
      [...ecran.querySelectorAll(".conflits-actions button")].map((b) => b.getAttribute("data-action")),
      ["copie-appliquer", "copie-ecarter"],
    );
    assert.ok([...ecran.querySelectorAll(".conflit-choix button")].every((b) => b.getAttribute("data-action") === "copie-choisir"));
    assert.deepEqual([...carte(ecran, `taches/${a}`).querySelectorAll(".conflit-choix button")].slice(0, 2).map((b) => b.textContent), ["Garder la mienne", "Prendre celle de la copie"]);
  });
});
