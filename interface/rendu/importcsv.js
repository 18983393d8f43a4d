// The CSV import preview, drawn in place of the grid: every analysed row
// with its fields, errors and warnings, the choice of the projects that
// receive the rows, and the action bar whose button imports everything that
// can be imported. Each row's project and the summary are worked out again
// from the current projects at every display; the analysis is not redone.
import { t } from "../i18n/i18n.js";
import { bilanImport, cleTexte, dateTexte, projetDeLigne } from "../noyau/csv.js";
import { el, classes } from "./dom.js";
import { heuresTexte } from "./textes.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 */

/**
 * @typedef {import("../controleur/importcsv.js").EtatImport} EtatImport
 * @typedef {import("../noyau/csv.js").LigneImport} LigneImport
 */

const SYMBOLES = /** @type {Record<string, string>} */ ({ haute: "▲", moyenne: "●", basse: "▼" });
const CREER = "creer:";
const DESCRIPTION_MONTREE = 120;

/**
 * The options of the active projects, the chosen one selected.
 * @param {import("../noyau/types.js").Projet[]} actifs
 * @param {string | null} choisi
 */
const optionsProjets = (actifs, choisi) => actifs.map((j) => el("option", { value: j.id, selected: j.id === choisi, texte: j.nom }));

/**
 * The default project's choice and one choice per unknown project name.
 * @param {Planning} planning
 * @param {EtatImport} etat
 */
function choix(planning, etat) {
  const actifs = planning.projets.filter((j) => !j.archive);
  const { analyse, choix } = etat;
  return el(
    "div",
    { class: "import-choix" },
    el(
      "label",
      { class: "import-choix-ligne" },
      el("span", { texte: t(analyse.sansColonneProjet ? "imp.projetTaches" : "imp.projetSansProjet") }),
      " ",
      el("select", { "data-choix": "import.defaut" }, optionsProjets(actifs, choix.defaut)),
    ),
    analyse.projetsInconnus.map((nom, i) => {
      const valeur = choix.inconnus[nom] ?? "";
      return el(
        "label",
        { class: classes("import-choix-ligne", valeur === "" && "a-choisir") },
        el("span", {}, t("imp.inconnuAvant"), el("strong", { texte: nom }), t("imp.inconnuApres")),
        " ",
        el(
          "select",
          { "data-choix": `import.inconnu.${i}` },
          el("option", { value: "", selected: valeur === "", texte: t("imp.aChoisirOption") }),
          el("option", { value: "creer", selected: valeur === "creer", texte: t("imp.creerProjet", { nom }) }),
          el("optgroup", { label: t("imp.rattacher") }, optionsProjets(actifs, valeur)),
        ),
      );
    }),
  );
}

/**
 * The project cell of a row, from what it resolves to.
 * @param {Planning} planning
 * @param {LigneImport} ligne
 * @param {string | null} projet
 */
function celluleProjet(planning, ligne, projet) {
  if (projet === null) {
    return el("td", {}, el("span", { class: "discret", texte: ligne.projetNom === "" ? t("imp.aChoisir") : t("imp.nomAChoisir", { nom: ligne.projetNom }) }));
  }
  if (projet.startsWith(CREER)) {
    return el("td", {}, el("span", { class: "import-point neutre" }), t("imp.nouveau", { nom: projet.slice(CREER.length) }));
  }
  const existant = planning.projets.find((j) => j.id === projet);
  return el("td", {}, el("span", { class: "import-point", style: { background: existant?.couleur } }), existant?.nom ?? "");
}

/**
 * The check cell: errors, warnings, the project still to choose, or a tick.
 * @param {LigneImport} ligne
 * @param {boolean} enAttente
 */
function controle(ligne, enAttente) {
  const marques = [
    ...ligne.erreurs.map((e) => el("div", { class: "import-erreur", texte: "✕ " + e })),
    ...ligne.avertissements.map((a) => el("div", { class: "import-avertissement", texte: "! " + a })),
    enAttente && el("div", { class: "import-avertissement", texte: t("imp.projetCiDessus") }),
  ].filter(Boolean);
  return el("td", { class: "import-controle" }, marques.length > 0 ? marques : el("span", { class: "import-ok", texte: "✓" }));
}

/**
 * One line of the table.
 * @param {Planning} planning
 * @param {LigneImport} ligne
 * @param {string | null} projet
 */
function rangee(planning, ligne, projet) {
  const enErreur = ligne.erreurs.length > 0;
  const enAttente = !enErreur && projet === null;
  const { titre, description, duree_h, priorite, echeance, etiquettes, dependances } = ligne.champs;
  const debut = Array.from(description).slice(0, DESCRIPTION_MONTREE).join("");
  return el(
    "tr",
    { class: classes(enErreur && "en-erreur", enAttente && "en-attente"), "data-ligne": String(ligne.numero) },
    el("td", { texte: String(ligne.numero) }),
    el("td", { texte: ligne.ref }),
    celluleProjet(planning, ligne, projet),
    el("td", {}, el("strong", { texte: titre === "" ? "—" : titre }), debut !== "" && el("div", { class: "discret", texte: debut })),
    el("td", { texte: duree_h === null ? "" : heuresTexte(duree_h) }),
    el("td", { texte: `${SYMBOLES[priorite] ?? ""} ${String(t(`priorite.${priorite}`)).toLowerCase()}` }),
    el("td", { texte: dateTexte(echeance) }),
    el("td", { texte: etiquettes.join(", ") }),
    el("td", { texte: dependances.join(", ") }),
    controle(ligne, enAttente),
  );
}

/**
 * The number of distinct projects to create among the rows without error.
 * @param {Planning} planning
 * @param {EtatImport} etat
 * @param {(string | null)[]} projets each row's project
 */
function projetsACreer(planning, etat, projets) {
  const cles = new Set();
  etat.analyse.lignes.forEach((ligne, i) => {
    const projet = projets[i];
    if (ligne.erreurs.length === 0 && projet !== null && projet.startsWith(CREER)) cles.add(cleTexte(projet.slice(CREER.length)));
  });
  return cles.size;
}

/**
 * The preview screen.
 * @param {Planning} planning the planning being edited
 * @param {EtatImport} etat
 * @returns {HTMLElement}
 */
export function rendreImport(planning, etat) {
  const { analyse } = etat;
  const projets = analyse.lignes.map((ligne) => projetDeLigne(planning, ligne, etat.choix));
  const bilan = bilanImport(planning, analyse, etat.choix);
  const resume =
    String(t("imp.pretes", { n: bilan.importables })) +
    (bilan.enAttente > 0 ? String(t("imp.enAttente", { n: bilan.enAttente })) : "") +
    (bilan.enErreur > 0 ? String(t("imp.enErreur", { n: bilan.enErreur })) : "");
  const entetes = ["imp.col.ligne", "csv.col.ref", "csv.col.projet", "csv.col.titre", "imp.col.duree", "csv.col.priorite", "csv.col.echeance", "csv.col.etiquettes", "csv.col.dependances", "imp.col.controle"];
  return el(
    "section",
    { class: "import-csv" },
    el(
      "header",
      { class: "import-entete" },
      el("h2", { texte: t("imp.titre") }),
      el("span", { class: "discret", texte: t("imp.sousTitre", { nom: etat.nom, n: analyse.lignes.length }) }),
    ),
    el("p", { class: "aide", texte: t("imp.aide") }),
    analyse.colonnesIgnorees.length > 0 && el("p", { class: "aide", texte: t("imp.ignorees", { liste: analyse.colonnesIgnorees.join(", ") }) }),
    choix(planning, etat),
    el(
      "div",
      { class: "import-actions" },
      el("span", { class: classes("import-resume", !bilan.pret && "pas-pret"), texte: resume }),
      el("button", { type: "button", class: "bouton", "data-action": "annuler-import", texte: t("commun.annuler") }),
      el("button", {
        type: "button",
        class: "bouton principal",
        "data-action": "valider-import",
        disabled: !bilan.pret,
        texte: t("imp.bouton", { n: bilan.importables, c: projetsACreer(planning, etat, projets) }),
      }),
    ),
    el(
      "table",
      { class: "import-table" },
      el("thead", {}, el("tr", {}, entetes.map((cle) => el("th", { texte: t(cle) })))),
      el("tbody", {}, analyse.lignes.map((ligne, i) => rangee(planning, ligne, projets[i]))),
    ),
  );
}
