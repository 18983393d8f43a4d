// Values edited in place: a click turns a value into its input, Enter or
// leaving the input (or a day picked in a date's calendar) reads, checks and
// applies it as one undoable change, Escape gives up. Each edit key has one
// rule: where it is valid, how the typed text is read, what it is refused
// with, and the change it makes.
import { aTraduire, t } from "../i18n/i18n.js";
import { codeLibre, initialesDe, nettoyerTexte } from "../noyau/modele.js";
import { modifierChampProjet, modifierPersonne, modifierProjet, modifierReglages, modifierTache, renommerPlanning, valeurChampProjet } from "../noyau/operations.js";
import { ajouterEtiquettes } from "../noyau/etiquettes.js";
import { codeSaisi, dateSaisie, dureeSaisie, heuresSaisies, initialesSaisies, joursSaisis, ligneSaisie } from "./saisies.js";
import { ongletAffiche } from "./affichage.js";
import { executer } from "./executer.js";
import { message } from "./afficheur.js";
import { envoyer, ensuite } from "./envoi.js";
import { dansReglages } from "./ecrans.js";
import { CHOIX_DATE } from "../interactions/calendrier.js";

/**
 * @typedef {import("../noyau/types.js").Projet} Projet
 */

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {import("../noyau/historique.js").Changement} Changement
 * @typedef {import("../noyau/types.js").Planning} Planning
 * @typedef {import("../noyau/types.js").Tache} Tache
 * @typedef {import("../noyau/types.js").Personne} Personne
 */

/**
 * How one edit key is read and applied: on a record of type T, a value of
 * type V.
 * @template T, V
 * @typedef {object} Regle
 * @property {(c: Controleur) => T | undefined} cible the record edited, undefined when it is not on screen
 * @property {(texte: string, c: Controleur, cible: T) => Lu<V>} lire
 * @property {(cible: T, c: Controleur) => unknown} actuelle the value as it is
 * @property {(c: Controleur, cible: T, valeur: V) => Changement[]} changer
 * @property {(cible: T) => import("../i18n/i18n.js").ATraduire} libelle the undo label
 */

/**
 * A typed value, or why it is refused.
 * @template V
 * @typedef {{ valeur: V } | { refus: string }} Lu
 */

/**
 * A rule, its record's and value's types taken from its functions.
 * @template T, V
 * @param {Regle<T, V>} regle
 * @returns {Regle<T, V>}
 */
const regle = (regle) => regle;

/**
 * @template {{ id: string }} T
 * @param {readonly T[]} liste
 * @param {string | null} id
 * @returns {T | undefined}
 */
const parId = (liste, id) => (id === null ? undefined : liste.find((o) => o.id === id));

/**
 * The identifier of the record the panel's screen shows, when it is of that type.
 * @param {Controleur} c
 * @param {"fiche" | "carte-projet" | "carte-personne"} type
 * @returns {string | null}
 */
const ouvert = (c, type) => {
  const ecran = c.etat.ecran;
  return ecran.type === type ? ecran.id : null;
};

/** @param {Controleur} c the open task, while its sheet is shown */
const tacheOuverte = (c) => parId(c.planning.taches, ouvert(c, "fiche"));
/** @param {Controleur} c the project whose card is open */
const projetOuvert = (c) => parId(c.planning.projets, ouvert(c, "carte-projet"));
/** @param {Controleur} c the person whose card is open */
const personneOuverte = (c) => parId(c.planning.personnes, ouvert(c, "carte-personne"));
/** @param {Controleur} c the planning, while the settings are shown */
const reglagesOuverts = (c) => (dansReglages(c.etat.ecran) ? c.planning : undefined);

/**
 * A reading that refuses an empty one-line text.
 * @param {string} refus message key
 * @returns {(texte: string) => Lu<string>}
 */
const ligneNonVide = (refus) => (texte) => {
  const valeur = ligneSaisie(texte);
  return valeur === "" ? { refus: t(refus) } : { valeur };
};

/** @type {(texte: string) => Lu<string>} */
const ligneLibre = (texte) => ({ valeur: ligneSaisie(texte) });

/**
 * A reading by one of the value readers: `undefined` is refused, and so is
 * null (an empty entry) unless it is allowed.
 * @template V
 * @param {(texte: string) => V | null | undefined} lecteur
 * @param {string} refus message key
 * @param {boolean} videPermis
 * @returns {(texte: string) => Lu<V | null>}
 */
const parLecteur = (lecteur, refus, videPermis) => (texte) => {
  const valeur = lecteur(texte);
  return valeur === undefined || (valeur === null && !videPermis) ? { refus: t(refus) } : { valeur };
};

/**
 * A field of the open task.
 * @template V
 * @param {keyof Tache} champ
 * @param {(texte: string) => Lu<V>} lire
 * @param {string} libelle the key of the undo label
 * @returns {Regle<Tache, V>}
 */
const champTache = (champ, lire, libelle) => ({
  cible: tacheOuverte,
  lire,
  actuelle: (tache) => tache[champ],
  changer: (c, tache, valeur) => modifierTache(c.planning, tache.id, { [champ]: valeur }),
  libelle: () => aTraduire(libelle),
});

/**
 * A setting of the team or of the alerts.
 * @template V
 * @param {"equipe" | "alertes"} groupe
 * @param {string} champ
 * @param {(texte: string) => Lu<V>} lire
 * @returns {Regle<Planning, V>}
 */
const reglage = (groupe, champ, lire) => ({
  cible: reglagesOuverts,
  lire,
  actuelle: (p) => /** @type {Record<string, unknown>} */ (p.reglages[groupe])[champ],
  changer: (c, p, valeur) => modifierReglages(p, { [groupe]: { [champ]: valeur } }),
  libelle: () => aTraduire("h.reglages"),
});

/**
 * A field of the open person.
 * @template V
 * @param {keyof Personne} champ
 * @param {(texte: string) => Lu<V>} lire
 * @param {(c: Controleur, personne: Personne, valeur: V) => Record<string, unknown>} [champs] the fields changed
 * @returns {Regle<Personne, V>}
 */
const champPersonne = (champ, lire, champs = (c, personne, valeur) => ({ [champ]: valeur })) => ({
  cible: personneOuverte,
  lire,
  actuelle: (personne) => personne[champ],
  changer: (c, personne, valeur) => modifierPersonne(c.planning, personne.id, champs(c, personne, valeur)),
  libelle: (personne) => aTraduire("h.modifierX", { nom: personne.nom }),
});

/**
 * The projects other than one.
 * @param {Controleur} c
 * @param {Projet} projet
 */
const autresProjets = (c, projet) => ({ projets: c.planning.projets.filter((j) => j.id !== projet.id) });

/**
 * Rules of the keys that are a fixed name; each rule is over its own kind of
 * record, hence the table's any.
 * @type {Record<string, Regle<any, any>>}
 */
const REGLES = {
  titre: champTache("titre", ligneNonVide("app.s.titreVide"), "h.modifier.titre"),
  description: champTache("description", (texte) => ({ valeur: nettoyerTexte(texte) }), "h.modifier.description"),
  duree: champTache("duree_h", parLecteur(dureeSaisie, "app.s.duree", true), "h.modifier.duree"),
  echeance: champTache("echeance", parLecteur(dateSaisie, "app.s.date", true), "h.modifier.echeance"),
  etiquette: regle({
    cible: tacheOuverte,
    lire: (texte, c, tache) => {
      const lu = ajouterEtiquettes(c.planning, tache, texte);
      return "erreur" in lu ? { refus: lu.erreur } : { valeur: lu.etiquettes };
    },
    actuelle: (tache) => tache.etiquettes,
    changer: (c, tache, etiquettes) => modifierTache(c.planning, tache.id, { etiquettes }),
    libelle: () => aTraduire("h.ajouterEtiquettes"),
  }),
  "planning.nom": regle({
    cible: reglagesOuverts,
    lire: ligneNonVide("app.s.nomPlanningVide"),
    actuelle: (p) => p.nom,
    changer: (c, p, nom) => renommerPlanning(nom),
    libelle: () => aTraduire("h.reglages"),
  }),
  "equipe.heures": reglage("equipe", "heures_par_jour", parLecteur(heuresSaisies, "app.s.heuresEquipe", false)),
  "alertes.bloquee": reglage("alertes", "bloquee_jours", parLecteur((x) => joursSaisis(x, 1, 365), "app.s.jours365", false)),
  "alertes.seuil": reglage("alertes", "seuil_echeance_jours", parLecteur((x) => (ligneSaisie(x) === "" ? 0 : joursSaisis(x, 0, 60)), "app.s.jours60", true)),
  "projet.nom": regle({
    cible: projetOuvert,
    lire: ligneNonVide("app.s.nomProjetVide"),
    actuelle: (projet) => projet.nom,
    changer: (c, projet, nom) => {
      // The code follows the name while it is the one the name gave.
      const autres = autresProjets(c, projet);
      const suit = projet.code === codeLibre(autres, projet.nom);
      return modifierProjet(c.planning, projet.id, suit ? { nom, code: codeLibre(autres, nom) } : { nom });
    },
    libelle: () => aTraduire("h.projet.nom"),
  }),
  "projet.code": regle({
    cible: projetOuvert,
    lire: (texte, c, projet) => {
      const code = codeSaisi(texte);
      if (code === undefined) return { refus: t("app.s.code") };
      if (autresProjets(c, projet).projets.some((j) => j.code === code)) return { refus: t("app.s.codePris", { code }) };
      return { valeur: code };
    },
    actuelle: (projet) => projet.code,
    changer: (c, projet, code) => modifierProjet(c.planning, projet.id, { code }),
    libelle: () => aTraduire("h.projet.code"),
  }),
  "projet.description": regle({
    cible: projetOuvert,
    lire: ligneLibre,
    actuelle: (projet) => projet.description,
    changer: (c, projet, description) => modifierProjet(c.planning, projet.id, { description }),
    libelle: () => aTraduire("h.projet.description"),
  }),
  "personne.nom": champPersonne("nom", ligneNonVide("app.s.nomVide"), (c, personne, nom) =>
    // The initials follow the name while they are the ones the name gave.
    personne.initiales === initialesDe(personne.nom) ? { nom, initiales: initialesDe(nom) } : { nom },
  ),
  "personne.initiales": champPersonne("initiales", parLecteur(initialesSaisies, "app.s.initiales", false)),
  "personne.heures": champPersonne("heures_par_jour", parLecteur(heuresSaisies, "app.s.heuresPersonne", true)),
};

/**
 * Rules of the keys that end with an identifier.
 * @type {Array<[string, (id: string) => Regle<any, any>]>}
 */
const REGLES_A_ID = [
  [
    "champ.nom.",
    (id) => regle({
      cible: (c) => (dansReglages(c.etat.ecran) ? parId(c.planning.champs_projet, id) : undefined),
      lire: ligneNonVide("app.s.nomChampVide"),
      actuelle: (champ) => champ.nom,
      changer: (c, champ, nom) => modifierChampProjet(c.planning, champ.id, { nom }),
      libelle: () => aTraduire("h.renommerChamp"),
    }),
  ],
  [
    "projet.champ.",
    (id) => regle({
      cible: (c) => (parId(c.planning.champs_projet, id) === undefined ? undefined : projetOuvert(c)),
      lire: ligneLibre,
      actuelle: (projet) => projet.champs[id] ?? "",
      changer: (c, projet, valeur) => valeurChampProjet(c.planning, projet.id, id, valeur),
      libelle: () => aTraduire("h.projet.champ"),
    }),
  ],
  [
    "reunion.nom.",
    (id) => regle({
      cible: (c) => (c.revue === null && ongletAffiche(c.etat) === "changements" ? parId(c.planning.reunions, id) : undefined),
      lire: (texte) => {
        const nom = ligneSaisie(texte);
        if (nom === "") return { refus: t("app.s.nomReunionVide") };
        return Array.from(nom).length > 80 ? { refus: t("app.s.max80") } : { valeur: nom };
      },
      actuelle: (reunion) => reunion.nom,
      changer: (c, reunion, nom) => [{ collection: "reunions", id: reunion.id, apres: { ...structuredClone(reunion), nom } }],
      libelle: () => aTraduire("h.renommerReunion"),
    }),
  ],
];

/**
 * The rule of an edit key, or undefined for an unknown key.
 * @param {string} cle
 * @returns {Regle<any, any> | undefined}
 */
export function regleDe(cle) {
  if (Object.hasOwn(REGLES, cle)) return REGLES[cle];
  const prefixe = REGLES_A_ID.find(([debut]) => cle.startsWith(debut));
  return prefixe === undefined ? undefined : prefixe[1](cle.slice(prefixe[0].length));
}

/**
 * The record a key edits, when the key is valid now.
 * @param {Controleur} c
 * @param {string} cle
 * @returns {{ regle: Regle<any, any>, cible: unknown } | null}
 */
function cibleDe(c, cle) {
  const regle = regleDe(cle);
  const cible = regle?.cible(c);
  return regle === undefined || cible === undefined ? null : { regle, cible };
}

/**
 * The input of the edit in progress, in the panel.
 * @param {Controleur} c
 * @param {string} cle
 * @returns {HTMLInputElement | HTMLTextAreaElement | null}
 */
function saisieDe(c, cle) {
  const saisies = /** @type {NodeListOf<HTMLInputElement | HTMLTextAreaElement>} */ (c.page.panneau.querySelectorAll("[data-saisie]"));
  return [...saisies].find((s) => s.getAttribute("data-saisie") === cle) ?? null;
}

/**
 * Starts editing a key; ignored when the key is not valid now.
 * @param {Controleur} c
 * @param {string} cle
 */
export function commencerEdition(c, cle) {
  if (cibleDe(c, cle) === null) return;
  c.etat.edition = cle;
  ensuite(c, () => {
    const saisie = saisieDe(c, cle);
    if (saisie === null) return;
    saisie.focus();
    saisie.select();
  });
}

/**
 * Gives up the edit in progress.
 * @param {Controleur} c
 */
export function annulerEdition(c) {
  c.etat.edition = null;
}

/**
 * Reads, checks and applies the input of the edit in progress.
 * @param {Controleur} c
 * @returns {boolean} the edit ended
 */
export function validerEdition(c) {
  const cle = c.etat.edition;
  const trouve = cle === null ? null : cibleDe(c, cle);
  const saisie = cle === null ? null : saisieDe(c, cle);
  if (cle === null || trouve === null || saisie === null) {
    c.etat.edition = null;
    return true;
  }
  const { regle, cible } = trouve;
  const lu = regle.lire(saisie.value, c, cible);
  if ("refus" in lu) {
    message(c, lu.refus);
    saisie.focus();
    return false;
  }
  c.etat.edition = null;
  if (JSON.stringify(lu.valeur) !== JSON.stringify(regle.actuelle(cible, c))) {
    executer(c, regle.libelle(cible), regle.changer(c, cible, lu.valeur));
  }
  return true;
}

/**
 * After an edit ended from its keys, the focus goes back to the value it
 * edited, so that the keyboard goes on from there rather than from the top of
 * the page (the input it was in is gone).
 * @param {Controleur} c
 * @param {string} cle
 */
function revenirALaValeur(c, cle) {
  ensuite(c, () => {
    const valeur = [...c.page.panneau.querySelectorAll("[data-editer]")].find((e) => e.getAttribute("data-editer") === cle);
    /** @type {HTMLElement | undefined} */ (valeur)?.focus();
  });
}

/**
 * The keys of an in-place input, the focus back on the value after each; the
 * other keys edit its text. A command that answers false leaves the key to
 * the input: Enter alone makes a new line in a text area.
 * @type {Record<string, import("./etat.js").ToucheControleur>}
 */
export const EN_SAISIE = {
  Escape: {
    effet: (c) => {
      const cle = /** @type {string} */ (c.etat.edition);
      annulerEdition(c);
      revenirALaValeur(c, cle);
    },
    aides: { seule: "touches.annulerSaisie" },
  },
  Enter: {
    effet: (c, e) => {
      const multiligne = /** @type {Element} */ (e.target).closest("[data-saisie]")?.tagName === "TEXTAREA";
      if (multiligne && !e.ctrlKey && !e.metaKey) return false;
      const cle = /** @type {string} */ (c.etat.edition);
      if (validerEdition(c)) revenirALaValeur(c, cle);
    },
    aides: { seule: "touches.validerSaisie", ctrl: "touches.validerTexte" },
  },
};

/**
 * Listens to the page for in-place editing: a click on a value starts its
 * edit; in its input, the keys above; leaving the input validates.
 * @param {Controleur} c
 */
export function installerEdition(c) {
  const document = c.page.document;
  document.addEventListener("click", (evenement) => {
    const valeur = /** @type {Element | null} */ (evenement.target)?.closest?.("[data-editer]") ?? null;
    if (valeur !== null) envoyer(c, () => commencerEdition(c, valeur.getAttribute("data-editer") ?? ""));
  });
  document.addEventListener("keydown", (evenement) => {
    const saisie = /** @type {Element | null} */ (evenement.target)?.closest?.("[data-saisie]") ?? null;
    if (saisie === null || c.etat.edition === null || !Object.hasOwn(EN_SAISIE, evenement.key)) return;
    const touche = EN_SAISIE[evenement.key];
    if (envoyer(c, () => touche.effet(c, evenement)) !== false) evenement.preventDefault();
  });
  document.addEventListener("focusout", (evenement) => {
    const saisie = /** @type {Element | null} */ (evenement.target)?.closest?.("[data-saisie]") ?? null;
    // Going to the calendar of a date entry is not leaving the entry.
    const vers = /** @type {Node | null} */ (evenement.relatedTarget);
    if (vers !== null && saisie?.closest(".saisie-date")?.contains(vers)) return;
    if (saisie !== null && c.etat.edition !== null) envoyer(c, () => validerEdition(c));
  });
  // A day picked in the calendar of the value being edited is that value.
  document.addEventListener(CHOIX_DATE, (evenement) => {
    const saisie = /** @type {Element | null} */ (evenement.target)?.closest?.("[data-saisie]") ?? null;
    if (saisie !== null && saisie.getAttribute("data-saisie") === c.etat.edition) envoyer(c, () => validerEdition(c));
  });
}
