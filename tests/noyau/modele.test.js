import { test, describe, after, beforeEach } from "node:test";
import assert from "node:assert/strict";
import {
  FORMAT,
  VERSION_FORMAT,
  STATUTS,
  PRIORITES,
  DEMI_JOURNEES,
  PREFIXES,
  LONGUEUR_IDENTIFIANT,
  LIMITES,
  PALETTE_PERSONNES,
  PALETTE_PROJETS,
  nouvelIdentifiant,
  nettoyerTexte,
  initialesDe,
  codeDe,
  codeLibre,
  couleurLibre,
  couleurProjetLibre,
  champsProjetDefaut,
  nouveauChampProjet,
  planningVide,
  planningDepuisModele,
  nouvellePersonne,
  nouveauProjet,
  nouvelleTache,
  placementJour,
  placementSemaine,
} from "../../interface/noyau/modele.js";
import { choisirLangue } from "../../interface/i18n/i18n.js";

beforeEach(() => choisirLangue("fr"));
after(() => choisirLangue("fr"));

const FORME_IDENTIFIANT = /^([a-z])-[a-z0-9]{16}$/;

describe("constants", () => {
  test("format, allowed values and prefixes", () => {
    assert.equal(FORMAT, "tessel");
    assert.equal(VERSION_FORMAT, 3);
    assert.deepEqual(STATUTS, ["a_faire", "en_cours", "bloque", "fait"]);
    assert.deepEqual(PRIORITES, ["haute", "moyenne", "basse"]);
    assert.deepEqual(DEMI_JOURNEES, ["matin", "apres_midi"]);
    assert.deepEqual(PREFIXES, { personne: "p", projet: "j", tache: "t", champ: "c", reunion: "r" });
    assert.equal(LONGUEUR_IDENTIFIANT, 16);
    assert.equal(LIMITES.tailleFichier, 20971520);
    assert.equal(LIMITES.taches, 10000);
  });

  test("palettes hold twelve distinct lower-case colours", () => {
    for (const palette of [PALETTE_PERSONNES, PALETTE_PROJETS]) {
      assert.equal(new Set(palette).size, 12);
      for (const couleur of palette) assert.match(couleur, /^#[0-9a-f]{6}$/);
    }
    assert.equal(PALETTE_PERSONNES[0], "#336699");
    assert.equal(PALETTE_PROJETS[0], "#fbe38e");
  });

  test("shared constants cannot be changed by a caller", () => {
    assert.throws(() => STATUTS.push("autre"));
    assert.throws(() => {
      /** @type {any} */ (LIMITES).taches = 1;
    });
    assert.throws(() => {
      PREFIXES.personne = "x";
    });
  });
});

describe("nouvelIdentifiant", () => {
  for (const [type, prefixe] of Object.entries(PREFIXES)) {
    test(`a ${type} identifier starts with ${prefixe}-`, () => {
      const id = nouvelIdentifiant(type);
      assert.match(id, FORME_IDENTIFIANT);
      assert.equal(id[0], prefixe);
    });
  }

  test("identifiers drawn in a row differ", () => {
    const ids = new Set(Array.from({ length: 1000 }, () => nouvelIdentifiant("tache")));
    assert.equal(ids.size, 1000);
  });

  for (const type of ["inconnu", "", "toString", "Personne"]) {
    test(`the type ${JSON.stringify(type)} is refused with its name`, () => {
      assert.throws(() => nouvelIdentifiant(type), { message: "type d'objet inconnu : " + type });
    });
  }
});

describe("nettoyerTexte", () => {
  const cas = [
    ["  Alice  ", "Alice"],
    ["\t\n\u00a0\u2003Alice\u3000\ufeff\u202f", "Alice"],
    ["Jean  \t Pierre", "Jean  \t Pierre"],
    ["Cafe\u0301", "Café"],
    ["\u200bAlice", "\u200bAlice"],
    [42, "42"],
    [null, ""],
    [undefined, ""],
    ["", ""],
  ];
  for (const [entree, sortie] of cas) {
    test(`${JSON.stringify(entree)} gives ${JSON.stringify(sortie)}`, () => {
      assert.equal(nettoyerTexte(entree), sortie);
    });
  }
});

describe("initialesDe", () => {
  const cas = [
    ["Alice Martin", "AM"],
    ["Jean-Pierre Roux", "JR"],
    ["marie-claire dupont", "MD"],
    ["Alice", "AL"],
    ["Zoé", "ZO"],
    ["Ève Dupont-Lefèvre", "ÈL"],
    ["  alice   de la  martinière ", "AM"],
    ["A", "A"],
    ["- -", "?"],
    ["", "?"],
    ["   ", "?"],
    ["ßa", "SSA"],
    ["ßa ßb", "SS"],
    ["élodie", "ÉL"],
    ["𝒜lice 𝒵", "𝒜𝒵"],
  ];
  for (const [nom, initiales] of cas) {
    test(`${JSON.stringify(nom)} gives ${initiales}`, () => {
      assert.equal(initialesDe(nom), initiales);
    });
  }

  test("initials never exceed three characters", () => {
    for (const nom of ["ßß", "ŉŉ ŉŉ", "ﬃ", "ΐΐ"]) {
      const initiales = initialesDe(nom);
      assert.ok(Array.from(initiales).length <= 3, `${nom} → ${initiales}`);
      assert.equal(initiales, initiales.normalize("NFC"));
    }
  });
});

describe("codeDe", () => {
  const cas = [
    ["Banc de test", "BANC"],
    ["Étude", "ETUD"],
    ["été 2026", "ETE"],
    ["2026 plan", "2026"],
    ["Œuvre commune", "UVRE"],
    ["Straße", "STRA"],
    ["ß œ", "P"],
    ["   ", "P"],
    ["", "P"],
    ["Jean-Pierre", "JEAN"],
    ["C++ moteur", "C"],
    ["ab", "AB"],
    ["\u00a0Noël\u00a0fête", "NOEL"],
  ];
  for (const [nom, code] of cas) {
    test(`${JSON.stringify(nom)} gives ${code}`, () => {
      assert.equal(codeDe(nom), code);
    });
  }
});

describe("codeLibre", () => {
  /** @param {string[]} codes @param {boolean} [archive] */
  const avecCodes = (codes, archive = false) => ({
    projets: codes.map((code) => ({ ...nouveauProjet({ nom: code, code }), archive })),
  });
  /** @param {number} jusqua */
  const suite = (jusqua) => ["BANC", ...[2, 3, 4, 5, 6, 7, 8, 9].filter((n) => n <= jusqua).map((n) => "BANC" + n)];
  /** @type {Array<[string, string[], string]>} */
  const cas = [
    ["no project", [], "BANC"],
    ["another code", ["MOTE"], "BANC"],
    ["base taken", ["BANC"], "BANC2"],
    ["base and 2 taken", ["BANC", "BANC2"], "BANC3"],
    ["a gap", ["BANC", "BANC2", "BANC4"], "BANC3"],
    ["up to 8 taken", suite(8), "BANC9"],
    ["up to 9 taken", suite(9), "BANC"],
  ];
  for (const [nom, codes, attendu] of cas) {
    test(`${nom}: ${attendu}`, () => {
      assert.equal(codeLibre(avecCodes(codes), "Banc moteur"), attendu);
    });
  }

  test("inactive projects' codes are taken too", () => {
    assert.equal(codeLibre(avecCodes(["BANC"], true), "Banc"), "BANC2");
  });
});

describe("least-used colours", () => {
  /** @param {string} couleur @param {boolean} [archivee] */
  const personne = (couleur, archivee = false) => ({ ...nouvellePersonne({ nom: "X", couleur }), archivee });
  /** @param {string} couleur @param {boolean} [archive] */
  const projet = (couleur, archive = false) => ({ ...nouveauProjet({ nom: "X", couleur }), archive });
  const P = PALETTE_PERSONNES;
  const J = PALETTE_PROJETS;
  const tousSauf = (palette, rang) => palette.filter((_, i) => i !== rang);

  const casPersonnes = [
    ["no person", [], P[0]],
    ["every colour once but the fifth", tousSauf(P, 4).map((c) => personne(c)), "#999133"],
    ["the first taken", [personne(P[0])], P[1]],
    ["a tie goes to palette order", [personne(P[0]), personne(P[1]), personne(P[0])], P[2]],
    ["archived people do not count", [personne(P[0], true)], P[0]],
    ["colours outside the palette do not count", [personne("#123456"), personne("#ffffff")], P[0]],
    ["either case counts as the palette colour", [personne("#336699".toUpperCase())], P[1]],
    ["every colour twice, the third once more", [...P, ...P, P[2]].map((c) => personne(c)), P[0]],
  ];
  for (const [nom, personnes, attendue] of casPersonnes) {
    test(`people, ${nom}: ${attendue}`, () => {
      assert.equal(couleurLibre({ personnes }), attendue);
    });
  }

  const casProjets = [
    ["no project", [], J[0]],
    ["every colour once but the last", tousSauf(J, 11).map((c) => projet(c)), "#dcdcdc"],
    ["inactive projects do not count", [projet(J[0], true), projet(J[1])], J[0]],
    ["colours outside the palette do not count", [projet("#336699")], J[0]],
  ];
  for (const [nom, projets, attendue] of casProjets) {
    test(`projects, ${nom}: ${attendue}`, () => {
      assert.equal(couleurProjetLibre({ projets }), attendue);
    });
  }
});

describe("new records", () => {
  test("a project field", () => {
    const champ = nouveauChampProjet({ nom: "  Client " });
    assert.deepEqual(Object.keys(champ), ["id", "nom", "visible", "entete"]);
    assert.match(champ.id, /^c-/);
    assert.deepEqual({ ...champ, id: "" }, { id: "", nom: "Client", visible: true, entete: false });
  });

  const clesPersonne = [
    "id", "nom", "initiales", "couleur", "heures_par_jour", "jours_travailles", "feries",
    "feries_ajoutes", "feries_retires", "absences", "archivee",
  ];
  /** @type {Array<[{ nom: string, initiales?: string, couleur?: string }, string, string, string]>} */
  const casPersonnes = [
    [{ nom: " Alice  Martin " }, "Alice  Martin", "AM", "#336699"],
    [{ nom: "Alice Martin", initiales: " al ", couleur: "#99335d" }, "Alice Martin", "al", "#99335d"],
    [{ nom: "Alice Martin", initiales: "  " }, "Alice Martin", "AM", "#336699"],
  ];
  for (const [donnees, nom, initiales, couleur] of casPersonnes) {
    test(`a person from ${JSON.stringify(donnees)}`, () => {
      const personne = nouvellePersonne(donnees);
      assert.deepEqual(Object.keys(personne), clesPersonne);
      assert.match(personne.id, /^p-/);
      assert.deepEqual(
        { ...personne, id: "" },
        {
          id: "", nom, initiales, couleur, heures_par_jour: null, jours_travailles: null, feries: null,
          feries_ajoutes: [], feries_retires: [], absences: [], archivee: false,
        },
      );
    });
  }

  /** @type {Array<[{ nom: string, code?: string, couleur?: string }, string, string, string]>} */
  const casProjets = [
    [{ nom: "  Banc de test " }, "Banc de test", "BANC", "#fbe38e"],
    [{ nom: "Banc", code: "BT2", couleur: "#cdeabf" }, "Banc", "BT2", "#cdeabf"],
  ];
  for (const [donnees, nom, code, couleur] of casProjets) {
    test(`a project from ${JSON.stringify(donnees)}`, () => {
      const projet = nouveauProjet(donnees);
      assert.deepEqual(Object.keys(projet), ["id", "nom", "code", "couleur", "description", "archive", "champs"]);
      assert.match(projet.id, /^j-/);
      assert.deepEqual({ ...projet, id: "" }, { id: "", nom, code, couleur, description: "", archive: false, champs: {} });
    });
  }

  const clesTache = [
    "id", "titre", "projet", "description", "duree_h", "echeance", "priorite", "ordre", "statut",
    "statut_depuis", "etiquettes", "personne", "placement", "dependances",
  ];

  test("a task with its defaults", () => {
    const tache = nouvelleTache({ titre: " Monter le banc\u00a0", projet: "j-0000000000000000" });
    assert.deepEqual(Object.keys(tache), clesTache);
    assert.match(tache.id, /^t-/);
    assert.deepEqual(
      { ...tache, id: "" },
      {
        id: "", titre: "Monter le banc", projet: "j-0000000000000000", description: "", duree_h: null,
        echeance: null, priorite: "moyenne", ordre: null, statut: "a_faire", statut_depuis: null,
        etiquettes: [], personne: null, placement: null, dependances: [],
      },
    );
  });

  test("further fields replace their defaults in place", () => {
    const placement = placementJour("2026-03-10");
    const etiquettes = ["urgent"];
    const tache = nouvelleTache({
      placement,
      statut_depuis: "2026-03-09",
      statut: "en_cours",
      titre: "Essai",
      projet: "j-0000000000000000",
      personne: "p-0000000000000000",
      etiquettes,
      duree_h: 3.5,
      priorite: undefined,
    });
    assert.deepEqual(Object.keys(tache), clesTache);
    assert.equal(tache.statut, "en_cours");
    assert.equal(tache.statut_depuis, "2026-03-09");
    assert.equal(tache.priorite, "moyenne", "an undefined field keeps its default");
    assert.deepEqual(tache.placement, { type: "jour", date: "2026-03-10" });
    assert.deepEqual(tache.etiquettes, ["urgent"]);
    assert.notEqual(tache.placement, placement, "the placement is copied, not shared");
    assert.notEqual(tache.etiquettes, etiquettes, "the labels are copied, not shared");
  });

  test("a field a task does not have is refused", () => {
    assert.throws(
      () => nouvelleTache({ titre: "Essai", projet: "j-0000000000000000", duree: 3 }),
      { message: "champ de tâche inconnu : duree" },
    );
  });

  test("placements", () => {
    const jour = placementJour("2026-03-10");
    const semaine = placementSemaine("2026-03-09");
    assert.deepEqual(Object.entries(jour), [["type", "jour"], ["date", "2026-03-10"]]);
    assert.deepEqual(Object.entries(semaine), [["type", "semaine"], ["debut", "2026-03-09"]]);
  });
});

describe("planningVide", () => {
  const clesPlanning = ["format", "version", "nom", "reglages", "champs_projet", "personnes", "projets", "taches", "reunions"];

  test("an empty planning with its defaults in file order", () => {
    const planning = planningVide();
    assert.deepEqual(Object.keys(planning), clesPlanning);
    assert.deepEqual(Object.keys(planning.reglages), ["premier_jour_semaine", "equipe", "alertes"]);
    assert.deepEqual(Object.keys(planning.reglages.equipe), [
      "heures_par_jour", "jours_travailles", "feries", "feries_ajoutes", "feries_retires",
    ]);
    assert.deepEqual(Object.keys(planning.reglages.alertes), ["seuil_echeance_jours", "bloquee_jours"]);
    const { champs_projet: champs, ...reste } = planning;
    assert.deepEqual(reste, {
      format: "tessel",
      version: 3,
      nom: "Nouveau planning",
      reglages: {
        premier_jour_semaine: 1,
        equipe: { heures_par_jour: 7, jours_travailles: [1, 2, 3, 4, 5], feries: "FR", feries_ajoutes: [], feries_retires: [] },
        alertes: { seuil_echeance_jours: 5, bloquee_jours: 5 },
      },
      personnes: [],
      projets: [],
      taches: [],
      reunions: [],
    });
    assert.deepEqual(champs.map((champ) => [champ.nom, champ.visible, champ.entete]), [
      ["Responsable", true, false],
      ["Numéro d'OF", true, false],
    ]);
    assert.notEqual(champs[0].id, champs[1].id);
    assert.notEqual(planningVide().champs_projet[0].id, champs[0].id, "every planning gets its own field identifiers");
  });

  test("default names follow the language of the moment", () => {
    choisirLangue("en");
    const planning = planningVide();
    assert.equal(planning.nom, "New schedule");
    assert.deepEqual(planning.champs_projet.map((champ) => champ.nom), ["Manager", "Work order no."]);
    assert.deepEqual(champsProjetDefaut(), ["Manager", "Work order no."]);
  });

  const casNoms = [
    [" Atelier\u00a0", "Atelier"],
    ["   ", "Nouveau planning"],
    [null, "Nouveau planning"],
  ];
  for (const [nom, attendu] of casNoms) {
    test(`the name ${JSON.stringify(nom)} gives ${attendu}`, () => {
      assert.equal(planningVide(nom).nom, attendu);
    });
  }
});

describe("planningDepuisModele", () => {
  const JOUR = "2026-03-10";

  /** A planning holding, for each rule, one record to keep and one to drop. */
  function modele() {
    const planning = planningVide("Atelier");
    planning.reglages.premier_jour_semaine = 2;
    planning.reglages.equipe.feries_ajoutes = [
      { date: "2026-03-09", nom: "Pont passé" },
      { date: JOUR, nom: "Fermeture du jour" },
    ];
    planning.reglages.equipe.feries_retires = ["2025-11-11", "2026-05-08"];
    const alice = nouvellePersonne({ nom: "Alice Martin" });
    alice.absences = [
      { debut: "2026-03-02", fin: "2026-03-09", demi_journee: null, motif: "finie la veille" },
      { debut: "2026-03-02", fin: JOUR, demi_journee: null, motif: null },
      { debut: "2026-04-01", fin: "2026-04-01", demi_journee: "matin", motif: null },
    ];
    alice.feries_ajoutes = [{ date: "2026-01-02", nom: "Ancien" }, { date: "2026-12-24", nom: "Veille" }];
    alice.feries_retires = ["2026-01-01", JOUR];
    const ancien = { ...nouvellePersonne({ nom: "Bob Ancien" }), archivee: true };
    const actif = nouveauProjet({ nom: "Banc de test", couleur: "#cdeabf" });
    actif.description = "Banc moteur";
    actif.champs = { [planning.champs_projet[0].id]: "Alice" };
    const inactif = { ...nouveauProjet({ nom: "Ancien projet" }), archive: true };
    planning.personnes = [ancien, alice];
    planning.projets = [inactif, actif];
    planning.taches = [nouvelleTache({ titre: "Essai", projet: actif.id, personne: alice.id })];
    planning.reunions = [{ id: nouvelIdentifiant("reunion"), nom: "Point", date: "2026-03-02", heure: "09:00", taches: [] }];
    return planning;
  }

  test("keeps the team, active projects and settings, drops what is over", () => {
    const source = modele();
    const resultat = planningDepuisModele(source, JOUR);
    const [alice] = source.personnes.slice(1);
    const [actif] = source.projets.slice(1);

    assert.deepEqual(Object.keys(resultat), Object.keys(source));
    assert.equal(resultat.nom, "Atelier");
    assert.deepEqual(resultat.champs_projet, source.champs_projet);
    assert.equal(resultat.reglages.premier_jour_semaine, 2);
    assert.deepEqual(resultat.reglages.equipe.feries_ajoutes, [{ date: JOUR, nom: "Fermeture du jour" }]);
    assert.deepEqual(resultat.reglages.equipe.feries_retires, ["2026-05-08"]);

    assert.deepEqual(resultat.personnes.map((p) => p.id), [alice.id]);
    assert.deepEqual(resultat.personnes[0].absences, alice.absences.slice(1));
    assert.deepEqual(resultat.personnes[0].feries_ajoutes, [{ date: "2026-12-24", nom: "Veille" }]);
    assert.deepEqual(resultat.personnes[0].feries_retires, [JOUR]);
    assert.deepEqual(Object.keys(resultat.personnes[0]), Object.keys(alice));

    assert.deepEqual(resultat.projets, [actif]);
    assert.deepEqual(resultat.taches, []);
    assert.deepEqual(resultat.reunions, []);
  });

  test("leaves the template unchanged and shares nothing with it", () => {
    const source = modele();
    const avant = structuredClone(source);
    const resultat = planningDepuisModele(source, JOUR);
    assert.deepEqual(source, avant);
    resultat.projets[0].champs.x = "y";
    resultat.reglages.equipe.jours_travailles.push(6);
    resultat.champs_projet[0].nom = "Autre";
    assert.deepEqual(source, avant);
  });
});
