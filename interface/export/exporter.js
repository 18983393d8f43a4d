// The self-contained, read-only HTML page of a planning: the data in a JSON
// element, the viewer and the stylesheet inline, and a policy that lets only
// that script and that stylesheet run and lets nothing be fetched or sent.
// Pure: it returns text; the native host writes the file.
import { t, langue } from "../i18n/i18n.js";
import { copieJson } from "../noyau/json.js";
import { derniereReunion } from "../noyau/reunions.js";
import { SCRIPT, STYLE, EMPREINTE_SCRIPT, EMPREINTE_STYLE } from "./paquet.js";

/**
 * @typedef {import("../noyau/types.js").Planning} Planning
 */

/** The page's Content-Security-Policy. */
export const POLITIQUE = [
  "default-src 'none'",
  `script-src '${EMPREINTE_SCRIPT}'`,
  `style-src '${EMPREINTE_STYLE}'`,
  "font-src data:",
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join("; ");

/**
 * @typedef {object} OptionsExport
 * @property {Date} [genereLe] moment of the export, now by default
 * @property {string | null} [debut] first day displayed at export time
 * @property {string} [vue] "equipe", "projet", "personne" or "kanban"
 * @property {string} [echelle] "jour" or "semaine"
 * @property {Record<string, string> | null} [couleurPar] colouring per view
 * @property {string} [mode] "postit" or "calcule"
 * @property {string | null} [pour] the person's name on a one-person page
 */

/**
 * A deep copy without what must not leave the file: absence reasons, and
 * every meeting but the most recent.
 * @param {Planning} planning
 * @returns {Planning}
 */
export function planningPourExport(planning) {
  const copie = copieJson(planning);
  for (const personne of copie.personnes) {
    for (const absence of personne.absences) absence.motif = null;
  }
  const derniere = derniereReunion(copie);
  copie.reunions = derniere === null ? [] : [derniere];
  return copie;
}

/**
 * A deep copy reduced to one person: her tasks, the projects they use, and
 * the meeting summaries that still concern her.
 * @param {Planning} planning
 * @param {string} idPersonne
 * @returns {Planning}
 */
export function planningPourPersonne(planning, idPersonne) {
  if (!planning.personnes.some((p) => p.id === idPersonne)) throw new Error("personne inconnue");
  const copie = copieJson(planning);
  copie.personnes = copie.personnes.filter((p) => p.id === idPersonne);
  copie.taches = copie.taches.filter((tache) => tache.personne === idPersonne);
  const gardees = new Set(copie.taches.map((tache) => tache.id));
  for (const tache of copie.taches) tache.dependances = tache.dependances.filter((/** @type {string} */ id) => gardees.has(id));
  const existantes = new Set(planning.taches.map((tache) => tache.id));
  for (const reunion of copie.reunions) {
    // A task deleted since the meeting stays in her summary; one given to a
    // colleague since leaves it.
    reunion.taches = reunion.taches.filter(
      (r) => gardees.has(r.id) || (r.personne === idPersonne && !existantes.has(r.id)),
    );
  }
  const utilises = new Set([
    ...copie.taches.map((tache) => tache.projet),
    ...copie.reunions.flatMap((r) => r.taches.map((resume) => resume.projet)),
  ]);
  copie.projets = copie.projets.filter((j) => utilises.has(j.id));
  return copie;
}

/** @param {string} texte */
function echapperHtml(texte) {
  return texte.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c] ?? c);
}

/**
 * Compact JSON that no text of the planning can turn into markup: "<" never
 * appears, so the data cannot end its element, and the two line separators
 * are escaped as well.
 * @param {unknown} donnees
 */
function jsonInerte(donnees) {
  return JSON.stringify(donnees).replace(/</g, "\\u003c").replace(/\u2028/g, "\\u2028").replace(/\u2029/g, "\\u2029");
}

/**
 * The complete page of a planning, in the current interface language.
 * @param {Planning} planning
 * @param {OptionsExport} [options]
 * @returns {string}
 */
export function pageExport(planning, options = {}) {
  const donnees = {
    planning: planningPourExport(planning),
    export: {
      genereLe: (options.genereLe ?? new Date()).toISOString(),
      debut: options.debut ?? null,
      vue: options.vue ?? "equipe",
      echelle: options.echelle ?? "jour",
      couleurPar: options.couleurPar ?? null,
      mode: options.mode ?? "postit",
      pour: options.pour ?? null,
      langue: langue(),
    },
  };
  const lignes = [
    "<!DOCTYPE html>",
    `<html lang="${t("langue.code")}">`,
    "<head>",
    '<meta charset="utf-8">',
    `<meta http-equiv="Content-Security-Policy" content="${POLITIQUE}">`,
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<meta name="generator" content="Tessel'">`,
    '<meta name="referrer" content="no-referrer">',
    `<title>${echapperHtml(planning.nom)} — Tessel'</title>`,
    `<style>${STYLE}</style>`,
    "</head>",
    "<body>",
    `<noscript><p>${echapperHtml(t("vis.noscript"))}</p></noscript>`,
    `<script type="application/json" id="donnees">${jsonInerte(donnees)}</script>`,
    `<script>${SCRIPT}</script>`,
    "</body>",
    "</html>",
  ];
  return lignes.map((ligne) => ligne + "\n").join("");
}

/**
 * A text cleaned for a file name: runs of characters other than letters,
 * digits, spaces, "_", "'" and "-" become one space, white space is collapsed
 * and trimmed, and the first `n` characters are kept.
 * @param {string} texte
 * @param {number} n
 */
function nettoyerNom(texte, n) {
  const propre = texte
    .replace(/[^\p{L}\p{Nd} _'-]+/gu, " ")
    .replace(/\s+/gu, " ")
    .trim();
  return Array.from(propre).slice(0, n).join("");
}

/**
 * The proposed file name of a page, without extension.
 * @param {{ nom: string }} planning
 * @param {string} jour today, "AAAA-MM-JJ"
 * @param {string | null} [personne] the person's name on a one-person page
 * @returns {string}
 */
export function nomExport(planning, jour, personne) {
  const nom = nettoyerNom(planning.nom, 60) || t("vis.nomPlanning");
  if (personne == null) return `${nom} ${jour}`;
  return `${nom} - ${nettoyerNom(personne, 40) || t("vis.nomPersonne")} ${jour}`;
}
