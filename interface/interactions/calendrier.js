// The calendar of the date entries: its button opens the month of the date
// typed (or of today) under the entry; the keyboard moves through the days
// as in a grid (arrows by day and week, Home and End to the week's ends, Page
// Up and Page Down by month, with Shift by year); Enter, Space or a click
// picks a day, which is written in the entry in the language's order; Escape
// or leaving the calendar closes it. A pick announces itself to the page by a
// "choix-date" event on the entry's input, for an edit to apply it.
//
// The month drawn is the calendar's only state; a display of the page that
// redraws the entry closes it.
import { ajouterJours, debutSemaine, estDateValide } from "../noyau/calendrier.js";
import { dateSaisie } from "../controleur/saisies.js";
import { moisCalendrier, moisDe } from "../rendu/calendrier.js";
import { dateChiffres } from "../rendu/textes.js";

/** The event by which a pick in the calendar reaches the entry's input. */
export const CHOIX_DATE = "choix-date";

/**
 * @param {Element} enveloppe a date entry
 * @returns {HTMLInputElement}
 */
const saisieDe = (enveloppe) => /** @type {HTMLInputElement} */ (enveloppe.querySelector("input"));

/**
 * @param {Element} enveloppe
 * @returns {HTMLElement | null} its open calendar
 */
const ouvertDe = (enveloppe) => enveloppe.querySelector(":scope > .calendrier");

/**
 * The same day a number of months away, the last day of the month when that
 * month is shorter.
 * @param {string} date
 * @param {number} n months, negative backwards
 * @returns {string}
 */
export function decalerMois(date, n) {
  let premier = moisDe(date).premier;
  for (let i = 0; i < Math.abs(n); i++) premier = n > 0 ? moisDe(premier).suivant : moisDe(premier).precedent;
  const jour = Math.min(Number(date.slice(8, 10)), moisDe(premier).jours);
  return `${premier.slice(0, 8)}${String(jour).padStart(2, "0")}`;
}

/**
 * Where a key moves the focused day, or null for a key the calendar leaves.
 * @param {string} focus
 * @param {KeyboardEvent} e
 * @param {number} premierJour
 * @returns {string | null}
 */
export function deplacement(focus, e, premierJour) {
  switch (e.key) {
    case "ArrowLeft":
      return ajouterJours(focus, -1);
    case "ArrowRight":
      return ajouterJours(focus, 1);
    case "ArrowUp":
      return ajouterJours(focus, -7);
    case "ArrowDown":
      return ajouterJours(focus, 7);
    case "Home":
      return debutSemaine(focus, premierJour);
    case "End":
      return ajouterJours(debutSemaine(focus, premierJour), 6);
    case "PageUp":
      return decalerMois(focus, e.shiftKey ? -12 : -1);
    case "PageDown":
      return decalerMois(focus, e.shiftKey ? 12 : 1);
    default:
      return null;
  }
}

/**
 * Draws the month of `focus` in the entry's calendar, in place of the one
 * shown, and gives the keyboard to that day unless told not to.
 * @param {Element} enveloppe
 * @param {string} focus
 * @param {boolean} [focaliser]
 */
function montrer(enveloppe, focus, focaliser = true) {
  const el = /** @type {HTMLElement} */ (enveloppe);
  const calendrier = moisCalendrier({
    focus,
    choisi: dateSaisie(saisieDe(enveloppe).value) ?? null,
    jour: el.dataset.jour ?? focus,
    premierJour: Number(el.dataset.premierJour ?? 1),
  });
  const ancien = ouvertDe(enveloppe);
  if (ancien === null) enveloppe.appendChild(calendrier);
  else ancien.replaceWith(calendrier);
  enveloppe.querySelector(".saisie-date-bouton")?.setAttribute("aria-expanded", "true");
  garderDansLeCadre(calendrier);
  calendrier.scrollIntoView?.({ block: "nearest" });
  if (focaliser) /** @type {HTMLElement | null} */ (calendrier.querySelector('td[tabindex="0"]'))?.focus();
}

/**
 * Moves the month left, under its entry, as far as it must for its right
 * edge to stay inside the box that clips it (the panel's content in a narrow
 * panel), never past that box's left edge: a month overflowing would make
 * the box scroll sideways when a day takes the focus, hiding the labels.
 * @param {HTMLElement} calendrier
 */
function garderDansLeCadre(calendrier) {
  const vue = calendrier.ownerDocument.defaultView;
  if (!vue) return;
  let cadre = calendrier.parentElement;
  while (cadre !== null && vue.getComputedStyle(cadre).overflowX === "visible") cadre = cadre.parentElement;
  const boite = cadre?.getBoundingClientRect();
  const gauche = boite === undefined || cadre === null ? 0 : boite.left + cadre.clientLeft;
  const droite = boite === undefined || cadre === null ? vue.innerWidth : gauche + cadre.clientWidth;
  const mois = calendrier.getBoundingClientRect();
  const recul = Math.min(mois.right - droite, mois.left - gauche);
  if (recul > 0) calendrier.style.left = `${-recul}px`;
}

/**
 * Closes the entry's calendar.
 * @param {Element} enveloppe
 */
function fermer(enveloppe) {
  ouvertDe(enveloppe)?.remove();
  enveloppe.querySelector(".saisie-date-bouton")?.setAttribute("aria-expanded", "false");
}

/**
 * Opens the calendar on the typed date's month, else today's.
 * @param {Element} enveloppe
 */
function ouvrir(enveloppe) {
  const tape = dateSaisie(saisieDe(enveloppe).value);
  const jour = /** @type {HTMLElement} */ (enveloppe).dataset.jour ?? "";
  montrer(enveloppe, typeof tape === "string" ? tape : jour);
}

/**
 * Writes the picked day in the entry, closes the calendar and tells the page.
 * @param {Element} enveloppe
 * @param {string} date
 */
function choisir(enveloppe, date) {
  const saisie = saisieDe(enveloppe);
  saisie.value = dateChiffres(date);
  fermer(enveloppe);
  saisie.focus();
  const Evenement = saisie.ownerDocument.defaultView?.CustomEvent ?? CustomEvent;
  saisie.dispatchEvent(new Evenement(CHOIX_DATE, { bubbles: true }));
}

/**
 * @param {EventTarget | null} cible
 * @returns {Element | null} the date entry the target is in
 */
const enveloppeDe = (cible) => /** @type {Element | null} */ (cible)?.closest?.(".saisie-date") ?? null;

/**
 * Listens to the page for the calendars of every date entry, whatever the
 * views drew since. Keys are taken before the page's own handlers, so that
 * Escape closes the calendar and nothing else.
 * @param {Document} document
 */
export function installerCalendrier(document) {
  document.addEventListener("click", (e) => {
    const cible = /** @type {Element | null} */ (e.target);
    const enveloppe = enveloppeDe(cible);
    if (enveloppe === null) return;
    if (cible?.closest?.(".saisie-date-bouton")) {
      if (ouvertDe(enveloppe) === null) ouvrir(enveloppe);
      else fermer(enveloppe);
      return;
    }
    const mois = cible?.closest?.(".calendrier [data-mois]")?.getAttribute("data-mois");
    if (mois) {
      montrer(enveloppe, mois, false);
      return;
    }
    const jour = cible?.closest?.(".calendrier td[data-date]")?.getAttribute("data-date");
    if (jour) choisir(enveloppe, jour);
  });

  document.addEventListener(
    "keydown",
    (e) => {
      const cible = /** @type {Element | null} */ (e.target);
      const enveloppe = enveloppeDe(cible);
      if (enveloppe === null || e.ctrlKey || e.metaKey) return;
      const calendrier = ouvertDe(enveloppe);
      const dansLeMois = calendrier !== null && calendrier.contains(cible);
      /** @type {(() => void) | null} */
      let action = null;
      if (calendrier !== null && e.key === "Escape") {
        action = () => {
          fermer(enveloppe);
          /** @type {HTMLElement | null} */ (enveloppe.querySelector(dansLeMois ? ".saisie-date-bouton" : "input"))?.focus();
        };
      } else if (!dansLeMois) {
        // Alt+Down in the input opens the calendar, as in a menu.
        if (e.altKey && e.key === "ArrowDown" && cible?.localName === "input") action = () => ouvrir(enveloppe);
      } else if (cible?.matches?.("td[data-date]")) {
        const focus = /** @type {string} */ (cible.getAttribute("data-date"));
        const premierJour = Number(/** @type {HTMLElement} */ (enveloppe).dataset.premierJour ?? 1);
        const vers = e.altKey ? null : deplacement(focus, e, premierJour);
        if (vers !== null && estDateValide(vers)) action = () => montrer(enveloppe, vers);
        else if (vers === null && (e.key === "Enter" || e.key === " ")) action = () => choisir(enveloppe, focus);
      }
      if (action === null) return;
      e.preventDefault();
      e.stopPropagation();
      action();
    },
    true,
  );

  // Leaving the entry and its calendar closes the calendar.
  document.addEventListener("focusout", (e) => {
    const enveloppe = enveloppeDe(e.target);
    if (enveloppe === null || ouvertDe(enveloppe) === null) return;
    const vers = /** @type {Node | null} */ (e.relatedTarget);
    if (vers === null || !enveloppe.contains(vers)) fermer(enveloppe);
  });
}
