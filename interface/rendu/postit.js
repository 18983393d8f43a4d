// One task drawn as a post-it, the continuation strip of a task spread over
// several days in the calculated mode, a person's avatar, the load gauge of a
// day or week and the hours total of a project cell, all from the render
// context. Colours are worked in HSL: a project colour (pastel) is the paper
// as it is, a person colour (dark) is turned into a pale paper; the top band
// is the same hue, a little more saturated and darker.
import { t, centiemes } from "../i18n/i18n.js";
import { el, classes } from "./dom.js";
import { court, dateLongue, heuresTexte, jourTexte, nombreTexte } from "./textes.js";

/**
 * @typedef {import("../noyau/types.js").Tache} Tache
 */

/**
 * @typedef {import("./contexte.js").Contexte} Contexte
 * @typedef {import("./disposition.js").Suite} Suite
 * @typedef {import("../noyau/charge.js").Bilan} Bilan
 * @typedef {{ h: number, s: number, l: number }} Tsl hue in degrees, saturation and lightness from 0 to 1
 * @typedef {object} OptionsPostit
 * @property {boolean} [compact] one line, no labels (bands, to-plan cells, in hand)
 * @property {boolean} [jour] show the planned day
 * @property {boolean} [qui] the person's initials instead of the project code
 * @property {boolean} [projetVisible] the project's name above the title
 * @property {boolean} [attente] the task waits for an unfinished dependency
 */

/** The paper of a task whose colour is unknown. */
export const PAPIER_NEUTRE = /** @type {Readonly<Tsl>} */ (Object.freeze({ h: 40, s: 0.18, l: 0.9 }));

const SYMBOLES_PRIORITE = /** @type {Readonly<Record<string, string>>} */ ({ haute: "▲", moyenne: "●", basse: "▼" });
const SYMBOLES_STATUT = /** @type {Readonly<Record<string, string>>} */ ({ en_cours: "◔", bloque: "⛔", fait: "✓" });
const ETIQUETTES_MONTREES = 3;

/**
 * A "#rrggbb" colour in HSL.
 * @param {string} couleur
 * @returns {Tsl}
 */
export function tsl(couleur) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(couleur.slice(i, i + 2), 16) / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const l = (max + min) / 2;
  if (max === min) return { h: 0, s: 0, l };
  const d = max - min;
  const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
  let h;
  if (max === r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (max === g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  return { h: h * 60, s, l };
}

/** The relative luminance of the stylesheet's `--initiales-sombres`, the
 * dark ink of initials on a light colour (white is the other, 1). */
const LUMINANCE_INITIALES_SOMBRES = 0.0062;

/**
 * @param {string} couleur "#rrggbb"
 * @returns {number} its relative luminance, from 0 (black) to 1 (white)
 */
function luminance(couleur) {
  const [r, g, b] = [1, 3, 5].map((i) => {
    const c = parseInt(couleur.slice(i, i + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/**
 * The ink that reads best on a colour, as the stylesheet's property: white,
 * unless the dark ink contrasts more (a person colour light enough for white
 * initials to fade into it). The colour is data, the same in both schemes,
 * and so is the choice.
 * @param {string} couleur "#rrggbb"
 * @returns {string}
 */
export function encreSur(couleur) {
  const claires = "var(--initiales-claires)";
  if (!/^#[0-9a-f]{6}$/i.test(couleur)) return claires;
  const fond = luminance(couleur);
  const blanc = 1.05 / (fond + 0.05);
  const sombre = (fond + 0.05) / (LUMINANCE_INITIALES_SOMBRES + 0.05);
  return sombre > blanc ? "var(--initiales-sombres)" : claires;
}

/**
 * @param {Tsl} c
 * @returns {string} "hsl(H S% L%)", whole numbers
 */
export function tslCss({ h, s, l }) {
  // Percentages through the decimal rounding, so that a half goes up even
  // where binary floating point lands just under it.
  return `hsl(${Math.round(h)} ${centiemes(s)}% ${centiemes(l)}%)`;
}

/**
 * @param {Tsl} papier
 * @returns {Tsl} the top band of that paper
 */
function bande({ h, s, l }) {
  return { h, s: Math.min(1, s + 0.1), l: Math.max(0, l - 0.13) };
}

/**
 * @param {string} couleur a person colour
 * @returns {Tsl} its pale paper
 */
function papierPersonne(couleur) {
  const { h, s } = tsl(couleur);
  return { h, s: Math.min(0.62, s + 0.1), l: 0.84 };
}

/**
 * The paper of a task: its person's pale paper when the context colours by
 * person (neutral without a known person), else its project's colour.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @returns {Tsl}
 */
export function papierDe(ctx, tache) {
  if (ctx.couleurPar === "personne") {
    const personne = tache.personne === null ? undefined : ctx.personnes.get(tache.personne);
    return personne === undefined ? PAPIER_NEUTRE : papierPersonne(personne.couleur);
  }
  const projet = ctx.projets.get(tache.projet);
  return projet === undefined ? PAPIER_NEUTRE : tsl(projet.couleur);
}

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @returns {string} the task's paper as CSS colour text
 */
export function papierCss(ctx, tache) {
  return tslCss(papierDe(ctx, tache));
}

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @returns {string} the top band of the task's paper as CSS colour text
 */
export function bandePapierCss(ctx, tache) {
  return tslCss(bande(papierDe(ctx, tache)));
}

/**
 * @param {string} couleur "#rrggbb"
 * @returns {string} the top band derived from that colour, as CSS text
 */
export function bandeDe(couleur) {
  return tslCss(bande(tsl(couleur)));
}

/**
 * @param {string} couleur a person colour "#rrggbb"
 * @returns {string} its pale paper as CSS text
 */
export function papierPersonneCss(couleur) {
  return tslCss(papierPersonne(couleur));
}

/**
 * A fixed small tilt per task, so that the wall looks hand-placed and never
 * moves between displays.
 * @param {string} id the task identifier
 * @returns {number} degrees: one of −1.2, −0.8 … 1.2
 */
export function rotation(id) {
  let h = 0;
  for (let i = 0; i < id.length; i++) h = (Math.imul(h, 31) + id.charCodeAt(i)) >>> 0;
  // Whole tenths, so that 0.4 × 3 reads 1.2 and not 1.2000000000000002.
  return (((h % 7) - 3) * 4) / 10;
}

/**
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @returns {Record<string, string>} the paper and band custom properties
 */
function couleurs(ctx, tache) {
  const papier = papierDe(ctx, tache);
  return { "--papier": tslCss(papier), "--bande-papier": tslCss(bande(papier)) };
}

/**
 * @param {string[] | undefined} mots
 * @returns {HTMLElement | null} the change marker pill
 */
function repere(mots) {
  if (mots === undefined || mots.length === 0) return null;
  const texte = mots.length === 1 ? mots[0] : `${mots[0]} +${mots.length - 1}`;
  return el("span", { class: "repere", title: t("postit.depuisReunion", { liste: mots.join(", ") }), texte });
}

/**
 * The parts with a space between each two, which the post-it's flex rows
 * and blocks do not draw: its text then reads as words, not as "BANC5 h".
 * @param {(HTMLElement | false | null | undefined)[]} parties
 * @returns {(HTMLElement | string)[]}
 */
function espaces(parties) {
  const presentes = /** @type {HTMLElement[]} */ (parties.filter((p) => p !== false && p !== null && p !== undefined));
  return presentes.flatMap((p, i) => (i === 0 ? [p] : [" ", p]));
}

/**
 * @param {string[]} etiquettes
 * @returns {HTMLElement | null} the first labels and a count of the others
 */
function rangeeEtiquettes(etiquettes) {
  if (etiquettes.length === 0) return null;
  const reste = etiquettes.length - ETIQUETTES_MONTREES;
  return el(
    "div",
    { class: "postit-etiquettes", title: etiquettes.join(", ") },
    espaces([...etiquettes.slice(0, ETIQUETTES_MONTREES).map((e) => el("span", { class: "postit-etiquette", texte: e })), reste > 0 && el("span", { class: "plus", texte: `+${reste}` })]),
  );
}

/**
 * A part of a post-it: its element, the words it shows (its symbols left
 * out, since a screen reader would name them by their shapes), and what its
 * symbol means, if it shows one ("Priorité moyenne" for "●").
 * @typedef {{ element: HTMLElement, vu: string, sens?: string }} Partie
 */

/**
 * The footer: initials or project code, priority, duration, status,
 * dependencies, planned day and deadline.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {OptionsPostit} options
 * @returns {Partie[]}
 */
function pied(ctx, tache, { qui = false, jour = false, attente = false }) {
  const projet = ctx.projets.get(tache.projet);
  const personne = tache.personne === null ? undefined : ctx.personnes.get(tache.personne);
  const prio = tache.priorite === null ? undefined : SYMBOLES_PRIORITE[tache.priorite];
  const statut = SYMBOLES_STATUT[tache.statut];
  const nbDeps = tache.dependances.length;
  /**
   * @param {string} classe
   * @param {string} symbole
   * @param {string} vu the words shown beside the symbol
   * @param {string} sens what the symbol means, also the part's tooltip
   * @returns {Partie}
   */
  const signe = (classe, symbole, vu, sens) => ({ element: el("span", { class: classe, title: sens, texte: vu === "" ? symbole : `${symbole} ${vu}` }), vu, sens });
  /** @param {HTMLElement} element @param {string} vu @param {string} [sens] @returns {Partie} */
  const texte = (element, vu, sens) => ({ element, vu, sens });
  const jourPrevu = jour && tache.placement?.type === "jour" ? jourTexte(tache.placement.date) : null;
  const heures = tache.duree_h === null ? null : heuresTexte(tache.duree_h);
  const parties = /** @type {(Partie | false)[]} */ ([
    qui && personne !== undefined && texte(avatar(personne, "postit-qui"), personne.initiales, personne.nom),
    prio !== undefined && signe(classes("prio", tache.priorite), prio, "", t(`postit.priorite.${tache.priorite}`)),
    !qui &&
      projet !== undefined &&
      texte(el("span", { class: classes("code", ctx.couleurPar === "personne" && "code-projet"), title: projet.nom, texte: projet.code }), projet.code),
    heures === null
      ? texte(el("span", { class: "sans-duree", title: t("alerte.sansDuree"), texte: "? h" }), "? h", t("alerte.sansDuree"))
      : texte(el("span", { class: "duree", texte: heures }), heures),
    statut !== undefined && signe("statut", statut, "", t(`statut.${tache.statut}`)),
    nbDeps > 0 &&
      signe(classes("lien-dep", attente && "attente"), "⛓", attente ? t("postit.enAttente") : "", t(attente ? "postit.enAttenteDe" : "postit.dependDe", { n: nbDeps })),
    jourPrevu !== null &&
      texte(el("span", { class: "jour-prevu", title: t("postit.jourPrevu"), texte: jourPrevu }), jourPrevu, `${t("postit.jourPrevu")}${t("ponct.deuxPoints")}${jourPrevu}`),
    tache.echeance !== null && signe("echeance", "⏳", court(tache.echeance), t("postit.echeance", { d: dateLongue(tache.echeance) })),
  ]);
  return parties.filter((p) => p !== false);
}

/**
 * A post-it's name: the words it shows, in reading order and together (so
 * that a voice command naming what is seen finds it), then what its symbols
 * mean, then its project when only its colour shows it.
 * @param {Partie[]} parties
 * @param {string | undefined} projet
 * @returns {string}
 */
function nomAccessible(parties, projet) {
  const vu = parties.map((p) => p.vu).filter((v) => v !== "").join(" ");
  const sens = parties.flatMap((p) => (p.sens === undefined ? [] : [p.sens]));
  return [vu, ...sens, ...(projet === undefined || projet === "" ? [] : [projet])].join(", ");
}

/**
 * The post-it of a task.
 * @param {Contexte} ctx
 * @param {Tache} tache
 * @param {OptionsPostit} [options]
 * @returns {HTMLElement}
 */
export function postit(ctx, tache, options = {}) {
  const { compact = false, projetVisible = false } = options;
  const projet = ctx.projets.get(tache.projet);
  const alertes = ctx.alertesDe(tache.id);
  const mots = ctx.reperes?.get(tache.id);
  const change = mots !== undefined && mots.length > 0;
  const etiquettes = compact ? null : rangeeEtiquettes(tache.etiquettes);
  const marque = change ? repere(mots) : null;
  const partiesPied = pied(ctx, tache, options);
  const badge = alertes.length > 0 ? t("postit.nbAlertes", { n: alertes.length }) : null;
  const montrees = /** @type {(Partie | false)[]} */ ([
    marque !== null && { element: marque, vu: marque.textContent ?? "", sens: marque.title },
    projetVisible && projet !== undefined && { element: el("div", { class: "postit-proj", texte: projet.nom }), vu: projet.nom },
    { element: el("div", { class: "postit-titre", texte: tache.titre }), vu: tache.titre },
    etiquettes !== null && { element: etiquettes, vu: etiquettes.textContent ?? "" },
  ]);
  const avant = montrees.filter((p) => p !== false);
  const apres = /** @type {Partie[]} */ (
    badge === null ? [] : [{ element: el("span", { class: "badge", "aria-label": badge, texte: alertes.length === 1 ? "!" : String(alertes.length) }), vu: badge }]
  );
  const contenu = [...avant.map((p) => p.element), el("div", { class: "postit-pied" }, espaces(partiesPied.map((p) => p.element))), ...apres.map((p) => p.element)];
  return el(
    "div",
    {
      class: classes(
        "postit",
        tache.statut === "fait" && "fait",
        tache.statut === "bloque" && "bloque",
        compact && "compact",
        ctx.selection === tache.id && "selection",
        ctx.evidence?.tache === tache.id && "evidence",
        ctx.recherche?.trouvees.has(tache.id) === true && "trouvee",
        change && "change",
      ),
      tabindex: "0",
      role: "button",
      "aria-label": nomAccessible([...avant, ...partiesPied, ...apres], projetVisible ? undefined : projet?.nom),
      "data-id": tache.id,
      // The whole title, which the post-it may cut after two lines, then its alerts.
      title: [tache.titre, ...alertes.map((a) => ctx.texteAlerte(a))].join("\n"),
      style: { ...couleurs(ctx, tache), "--rot": `${rotation(tache.id)}deg` },
    },
    espaces(contenu),
  );
}

/**
 * The strip of a later calculated part of a task; it opens the task's sheet
 * and cannot be dragged (the post-it on the first day moves the task).
 * @param {Contexte} ctx
 * @param {Suite} suite
 * @returns {HTMLElement}
 */
export function morceau(ctx, { t: tache, rang, nb, heures }) {
  const h = heuresTexte(heures);
  return el(
    "div",
    {
      class: classes(
        "morceau",
        tache.statut === "fait" && "fait",
        ctx.selection === tache.id && "selection",
        ctx.evidence?.tache === tache.id && "evidence",
      ),
      "data-action": "voir-fiche",
      "data-valeur": tache.id,
      role: "button",
      tabindex: "0",
      title: t("postit.morceauTitre", { titre: tache.titre, rang, nb, h }),
      style: couleurs(ctx, tache),
    },
    el("span", { class: "morceau-titre", texte: tache.titre }),
    el("span", { class: "morceau-part", texte: t("postit.morceau", { rang, nb, h }) }),
  );
}

/**
 * A round badge with the person's initials.
 * @param {{ nom: string, initiales: string, couleur: string }} personne
 * @param {string} [classe]
 * @returns {HTMLElement}
 */
export function avatar(personne, classe = "avatar") {
  return el("span", {
    class: classe,
    title: personne.nom,
    texte: personne.initiales,
    style: { background: personne.couleur, color: encreSur(personne.couleur) },
  });
}

/**
 * The load gauge of a day or week. It only informs: nothing is refused
 * because of it. An empty one (no capacity, no hours) keeps its place hidden.
 * @param {Bilan} charge
 * @param {string} [libelle] placed before the bar
 * @returns {HTMLElement}
 */
export function jauge({ heures, capacite, surcharge }, libelle) {
  const remplissage = capacite > 0 ? Math.min(100, (heures / capacite) * 100) : heures > 0 ? 100 : 0;
  return el(
    "div",
    {
      class: classes("jauge", surcharge && "surcharge", capacite === 0 && heures === 0 && "vide"),
      title: t("postit.charge", { h: heuresTexte(heures), cap: heuresTexte(capacite) }),
    },
    libelle !== undefined && el("span", { class: "jauge-libelle", texte: libelle }),
    el("div", { class: "jauge-barre" }, el("div", { style: { width: `${remplissage}%` } })),
    el("span", { class: "jauge-texte", texte: `${nombreTexte(heures)}/${nombreTexte(capacite)} h` }),
  );
}

/**
 * The hours total of a project cell; hidden, keeping its place, at 0.
 * @param {number} heures
 * @param {string} [libelle]
 * @returns {HTMLElement}
 */
export function total(heures, libelle) {
  return el(
    "div",
    { class: classes("total", heures === 0 && "vide"), title: t("postit.heuresPrevues") },
    libelle !== undefined && el("span", { class: "total-libelle", texte: libelle }),
    el("span", { class: "total-heures", texte: `Σ ${heuresTexte(heures)}` }),
  );
}

/**
 * The post-it of a task drawn inside an element, not a ghost of a drag.
 * @param {Element} element
 * @param {string | null | undefined} id
 * @returns {HTMLElement | null}
 */
export function postitDe(element, id) {
  if (id === null || id === undefined) return null;
  for (const p of element.querySelectorAll(".postit[data-id]")) {
    if (!p.classList.contains("fantome") && p.getAttribute("data-id") === id) return /** @type {HTMLElement} */ (p);
  }
  return null;
}
