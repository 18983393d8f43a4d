// The commands of the settings and of the people and project cards: one
// table by `data-action` name, one by `data-choix` name. Each command works
// on the controller's state; a change goes through `executer` with its undo
// label, and its confirmation is shown only when it was carried out.
import { aTraduire, t } from "../i18n/i18n.js";
import { couleurLibre, couleurProjetLibre, codeLibre, nouveauChampProjet, nouveauProjet, nouvellePersonne } from "../noyau/modele.js";
import {
  champEnTete,
  creerObjet,
  deplacerChampProjet,
  modifierChampProjet,
  modifierPersonne,
  modifierProjet,
  modifierReglages,
} from "../noyau/operations.js";
import { LIMITES } from "../noyau/modele.js";
import { dateComplete, dateLongue, prenom } from "../rendu/textes.js";
import { doutePeriode } from "../noyau/vraisemblance.js";
import { REGLAGES } from "../rendu/panneau.js";
import { commencerEdition } from "./edition.js";
import { executer } from "./executer.js";
import { jourDe, message } from "./afficheur.js";
import { redessiner } from "./envoi.js";
import { fermer, montrer } from "./ecrans.js";
import { changerLangue } from "./langue.js";
import { choisirTheme } from "./theme.js";
import { dateSaisie, ligneSaisie } from "./saisies.js";

/**
 * @typedef {import("../noyau/types.js").Personne} Personne
 * @typedef {import("../noyau/types.js").Projet} Projet
 */

/**
 * @typedef {import("./etat.js").Controleur} Controleur
 * @typedef {(c: Controleur, valeur: string) => void} Commande
 */

/**
 * @template {{ id: string }} T
 * @param {readonly T[]} liste
 * @param {string | null} id
 * @returns {T | undefined}
 */
const parId = (liste, id) => (id === null ? undefined : liste.find((o) => o.id === id));

/** @param {Controleur} c */
const projetOuvert = (c) => (c.etat.ecran.type === "carte-projet" ? parId(c.planning.projets, c.etat.ecran.id) : undefined);
/** @param {Controleur} c */
const personneOuverte = (c) => (c.etat.ecran.type === "carte-personne" ? parId(c.planning.personnes, c.etat.ecran.id) : undefined);

/**
 * Runs a command on the open person, when there is one.
 * @param {(c: Controleur, personne: Personne, valeur: string) => void} commande
 * @returns {Commande}
 */
const surPersonne = (commande) => (c, valeur) => {
  const personne = personneOuverte(c);
  if (personne !== undefined) commande(c, personne, valeur);
};

/**
 * Runs a command on the open project, when there is one.
 * @param {(c: Controleur, projet: Projet, valeur: string) => void} commande
 * @returns {Commande}
 */
const surProjet = (commande) => (c, valeur) => {
  const projet = projetOuvert(c);
  if (projet !== undefined) commande(c, projet, valeur);
};

/**
 * A display-only change of the state.
 * @param {(etat: import("./afficheur.js").EtatAffichage, valeur: string) => Partial<import("./afficheur.js").EtatAffichage>} changer
 * @returns {Commande}
 */
const affichage = (changer) => (c, valeur) => {
  Object.assign(c.etat, changer(c.etat, valeur));
};

/**
 * A list of weekdays with one toggled, sorted ascending.
 * @param {readonly number[]} jours
 * @param {number} jour
 */
function basculerJour(jours, jour) {
  return jours.includes(jour) ? jours.filter((j) => j !== jour) : [...jours, jour].sort((a, b) => a - b);
}

/**
 * A list of dates with one toggled, sorted.
 * @param {readonly string[]} dates
 * @param {string} date
 */
function basculerDate(dates, date) {
  return dates.includes(date) ? dates.filter((d) => d !== date) : [...dates, date].sort();
}

/**
 * The weekday of a command's argument, or null for anything else.
 * @param {string} valeur
 */
function jourSemaineDe(valeur) {
  const jour = Number(valeur);
  return Number.isInteger(jour) && jour >= 1 && jour <= 7 ? jour : null;
}

/**
 * The value of an input of the panel's forms, read by identifier.
 * @param {Controleur} c
 * @param {string} id
 */
const valeurDe = (c, id) => /** @type {HTMLInputElement | null} */ (c.page.document.getElementById(id))?.value ?? "";

/**
 * The day typed in the add-a-day form: its date (null when there is none)
 * and its name.
 * @param {Controleur} c
 * @returns {{ date: string | null, nom: string }}
 */
function jourTape(c) {
  const nom = ligneSaisie(valeurDe(c, "ferie-nom"));
  return { date: dateSaisie(valeurDe(c, "ferie-date")) ?? null, nom: nom === "" ? String(t("grille.nonTravaille")) : nom };
}

/**
 * @param {{ date: string }} a
 * @param {{ date: string }} b
 */
const parDate = (a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0);

/**
 * What is said of a day off added though it looks mistyped.
 * @param {"loin" | "chome"} doute
 * @param {string} date
 * @param {string} nom
 * @returns {string}
 */
function avertissementJour(doute, date, nom) {
  return String(t(doute === "loin" ? "app.jourLointain" : "app.jourChome", { d: dateComplete(date), nom }));
}

/**
 * Adds the absence typed in the open card's form.
 * @param {Controleur} c
 * @param {Personne} personne
 */
function ajouterAbsence(c, personne) {
  const debut = dateSaisie(valeurDe(c, "absence-debut"));
  if (typeof debut !== "string") {
    message(c, String(t("app.absenceDebut")));
    return;
  }
  const type = valeurDe(c, "absence-type");
  const demi = type === "matin" || type === "apres_midi" ? type : null;
  const finLue = dateSaisie(valeurDe(c, "absence-fin"));
  const fin = demi !== null || typeof finLue !== "string" ? debut : finLue;
  if (fin < debut) {
    message(c, String(t("app.absenceFin")));
    return;
  }
  const motif = ligneSaisie(valeurDe(c, "absence-motif"));
  const absence = { debut, fin, demi_journee: demi, motif: motif === "" ? null : motif };
  const absences = [...personne.absences, absence];
  const doute = doutePeriode(c.planning, personne, debut, fin, jourDe(c));
  if (!executer(c, aTraduire("h.absence", { nom: personne.nom }), modifierPersonne(c.planning, personne.id, { absences }))) return;
  if (doute !== null) {
    const quand = debut === fin ? dateComplete(debut) : t("cfg.duAu", { de: dateComplete(debut), a: dateComplete(fin) });
    message(c, String(t(doute === "loin" ? "app.absenceLointaine" : "app.absenceJoursChomes", { nom: prenom(personne), quand })));
    return;
  }
  const n = c.planning.taches.filter(
    (tache) =>
      tache.personne === personne.id &&
      tache.statut !== "fait" &&
      tache.placement?.type === "jour" &&
      tache.placement.date >= debut &&
      tache.placement.date <= fin,
  ).length;
  message(c, String(t("app.absenceAjoutee", { nom: prenom(personne), n })));
}

/** @type {Record<string, Commande>} */
export const COMMANDES_REGLAGES = {
  "ouvrir-projet": affichage((etat, id) => montrer({ type: "carte-projet", id })),
  "fermer-projet": affichage((etat) => fermer(etat, "carte-projet")),
  "ouvrir-personne": affichage((etat, id) => montrer({ type: "carte-personne", id })),
  "fermer-personne": affichage((etat) => fermer(etat, "carte-personne")),
  "voir-inactifs": affichage((etat) => ({ voirInactifs: !etat.voirInactifs })),
  "voir-anciens": affichage((etat) => ({ voirAnciens: !etat.voirAnciens })),
  "basculer-feries": affichage((etat) => ({ feriesOuverts: !etat.feriesOuverts })),

  "nouvelle-personne": (c) => {
    const personne = nouvellePersonne({ nom: t("cfg.nouvellePersonne"), couleur: couleurLibre(c.planning) });
    if (!executer(c, aTraduire("h.ajouterPersonne"), creerObjet("personnes", personne))) return;
    Object.assign(c.etat, montrer({ type: "carte-personne", id: personne.id }));
    commencerEdition(c, "personne.nom");
  },
  "nouveau-projet": (c) => {
    const nom = String(t("cfg.nouveauProjet"));
    const projet = nouveauProjet({ nom, code: codeLibre(c.planning, nom), couleur: couleurProjetLibre(c.planning) });
    if (!executer(c, aTraduire("h.creerProjet"), creerObjet("projets", projet))) return;
    Object.assign(c.etat, montrer({ type: "carte-projet", id: projet.id }));
    commencerEdition(c, "projet.nom");
  },
  "nouveau-champ": (c) => {
    if (c.planning.champs_projet.length >= LIMITES.champsProjet) {
      message(c, String(t("app.max30Champs")));
      return;
    }
    const champ = nouveauChampProjet({ nom: t("app.nouveauChamp") });
    if (!executer(c, aTraduire("h.ajouterChamp"), creerObjet("champs_projet", champ))) return;
    commencerEdition(c, "champ.nom." + champ.id);
  },
  "champ-monter": (c, id) => {
    executer(c, aTraduire("h.reordonnerChamps"), deplacerChampProjet(c.planning, id, -1));
  },
  "champ-descendre": (c, id) => {
    executer(c, aTraduire("h.reordonnerChamps"), deplacerChampProjet(c.planning, id, 1));
  },
  "champ-visible": (c, id) => {
    const champ = parId(c.planning.champs_projet, id);
    if (champ === undefined) return;
    executer(c, aTraduire(champ.visible ? "h.masquerChamp" : "h.afficherChamp"), modifierChampProjet(c.planning, id, { visible: !champ.visible }));
  },
  "champ-entete": (c, id) => {
    const champ = parId(c.planning.champs_projet, id);
    if (champ === undefined) return;
    executer(c, aTraduire("h.champEntete"), champEnTete(c.planning, champ.entete ? null : id));
  },

  "couleur-projet": surProjet((c, projet, couleur) => {
    executer(c, aTraduire("h.couleurProjet"), modifierProjet(c.planning, projet.id, { couleur }));
  }),
  "projet-actif": surProjet((c, projet, valeur) => {
    const archive = valeur === "inactif";
    if (projet.archive === archive) return;
    if (!executer(c, aTraduire(archive ? "h.projetInactif" : "h.projetActif"), modifierProjet(c.planning, projet.id, { archive }))) return;
    message(c, String(t(archive ? "app.projetInactif" : "app.projetActif", { nom: projet.nom })));
  }),
  "supprimer-projet": surProjet((c, projet) => {
    if (c.planning.taches.some((tache) => tache.projet === projet.id)) {
      message(c, String(t("app.projetAvecTaches", { nom: projet.nom })));
      return;
    }
    const libelle = aTraduire("h.supprimerProjet", { nom: projet.nom });
    if (!executer(c, libelle, [{ collection: "projets", id: projet.id, apres: null }])) return;
    c.etat.ecran = REGLAGES;
    const filtre = c.etat.projets;
    if (filtre !== null) {
      const reste = new Set([...filtre].filter((id) => id !== projet.id));
      c.etat.projets = reste.size === 0 ? null : reste;
    }
    message(c, String(t("app.projetSupprime", { nom: projet.nom })));
  }),

  "couleur-personne": surPersonne((c, personne, couleur) => {
    executer(c, aTraduire("h.couleur"), modifierPersonne(c.planning, personne.id, { couleur }));
  }),
  "personne-jour": surPersonne((c, personne, valeur) => {
    const jour = jourSemaineDe(valeur);
    if (jour === null) return;
    const jours = basculerJour(personne.jours_travailles ?? c.planning.reglages.equipe.jours_travailles, jour);
    if (jours.length === 0) {
      message(c, String(t("app.auMoinsUnJour")));
      return;
    }
    executer(c, aTraduire("h.joursTravailles"), modifierPersonne(c.planning, personne.id, { jours_travailles: jours }));
  }),
  "personne-jours-equipe": surPersonne((c, personne) => {
    executer(c, aTraduire("cfg.joursEquipe"), modifierPersonne(c.planning, personne.id, { jours_travailles: null }));
  }),
  "equipe-jour": (c, valeur) => {
    const jour = jourSemaineDe(valeur);
    if (jour === null) return;
    const jours = basculerJour(c.planning.reglages.equipe.jours_travailles, jour);
    if (jours.length === 0) {
      message(c, String(t("app.auMoinsUnJour")));
      return;
    }
    executer(c, aTraduire("h.joursEquipe"), modifierReglages(c.planning, { equipe: { jours_travailles: jours } }));
  },
  "ferie-chome": (c, date) => {
    const retires = basculerDate(c.planning.reglages.equipe.feries_retires, date);
    executer(c, aTraduire("h.ferieChome"), modifierReglages(c.planning, { equipe: { feries_retires: retires } }));
  },
  "ferie-chome-personne": surPersonne((c, personne, date) => {
    if (c.planning.reglages.equipe.feries_retires.includes(date)) return;
    const retires = basculerDate(personne.feries_retires, date);
    executer(c, aTraduire("h.ferieDe", { nom: personne.nom }), modifierPersonne(c.planning, personne.id, { feries_retires: retires }));
  }),
  "ajouter-jour": (c) => {
    const { date, nom } = jourTape(c);
    const ajoutes = c.planning.reglages.equipe.feries_ajoutes;
    if (date === null) return message(c, String(t("app.dateAttendue")));
    if (ajoutes.some((a) => a.date === date)) return message(c, String(t("app.jourDejaAjoute")));
    const liste = [...ajoutes, { date, nom }];
    const doute = doutePeriode(c.planning, null, date, date, jourDe(c));
    if (!executer(c, aTraduire("h.ajouterJour"), modifierReglages(c.planning, { equipe: { feries_ajoutes: liste } }))) return;
    message(c, doute === null ? String(t("app.jourAjouteEquipe", { d: dateLongue(date), nom })) : avertissementJour(doute, date, nom));
  },
  "retirer-jour-ajoute": (c, date) => {
    const liste = c.planning.reglages.equipe.feries_ajoutes.filter((a) => a.date !== date);
    executer(c, aTraduire("h.retirerJour"), modifierReglages(c.planning, { equipe: { feries_ajoutes: liste } }));
  },
  "ajouter-jour-personne": surPersonne((c, personne) => {
    const { date, nom } = jourTape(c);
    if (date === null) return message(c, String(t("app.dateAttendue")));
    if (c.planning.reglages.equipe.feries_ajoutes.some((a) => a.date === date)) {
      return message(c, String(t("app.jourDejaEquipe")));
    }
    if (personne.feries_ajoutes.some((a) => a.date === date)) return message(c, String(t("app.jourDejaAjoute")));
    const liste = [...personne.feries_ajoutes, { date, nom }].sort(parDate);
    const libelle = aTraduire("h.jourDe", { nom: personne.nom });
    const doute = doutePeriode(c.planning, personne, date, date, jourDe(c));
    if (!executer(c, libelle, modifierPersonne(c.planning, personne.id, { feries_ajoutes: liste }))) return;
    message(c, doute === null ? String(t("app.jourAjoutePersonne", { d: dateLongue(date), nom, qui: personne.nom })) : avertissementJour(doute, date, nom));
  }),
  "retirer-jour-ajoute-personne": surPersonne((c, personne, date) => {
    const liste = personne.feries_ajoutes.filter((a) => a.date !== date);
    executer(c, aTraduire("h.retirerJourDe", { nom: personne.nom }), modifierPersonne(c.planning, personne.id, { feries_ajoutes: liste }));
  }),
  "ajouter-absence": surPersonne((c, personne) => ajouterAbsence(c, personne)),
  "supprimer-absence": surPersonne((c, personne, valeur) => {
    const i = Number(valeur);
    if (!Number.isInteger(i) || i < 0 || i >= personne.absences.length) return;
    const absences = personne.absences.filter((_, j) => j !== i);
    executer(c, aTraduire("h.retirerAbsence", { nom: personne.nom }), modifierPersonne(c.planning, personne.id, { absences }));
  }),
  "personne-active": surPersonne((c, personne, valeur) => {
    const archivee = valeur === "ancien";
    if (personne.archivee === archivee) return;
    const libelle = aTraduire(archivee ? "h.ancien" : "h.actif", { nom: personne.nom });
    if (!executer(c, libelle, modifierPersonne(c.planning, personne.id, { archivee }))) return;
    const n = c.planning.taches.filter((tache) => tache.personne === personne.id && tache.statut !== "fait").length;
    message(c, String(t(archivee ? "app.ancienMembre" : "app.deNouveauEquipe", { nom: personne.nom, n })));
  }),
  "supprimer-personne": surPersonne((c, personne) => {
    if (c.planning.taches.some((tache) => tache.personne === personne.id)) {
      message(c, String(t("app.personneAvecTaches", { nom: personne.nom })));
      return;
    }
    const libelle = aTraduire("h.supprimerX", { nom: personne.nom });
    if (!executer(c, libelle, [{ collection: "personnes", id: personne.id, apres: null }])) return;
    c.etat.ecran = REGLAGES;
    message(c, String(t("app.personneSupprimee", { nom: personne.nom })));
  }),
};

/** @type {Record<string, Commande>} */
export const CHOIX_REGLAGES = {
  "equipe.feries": (c, code) => {
    executer(c, aTraduire("h.feriesEquipe"), modifierReglages(c.planning, { equipe: { feries: code } }));
  },
  "personne.feries": surPersonne((c, personne, code) => {
    executer(c, aTraduire("h.feries"), modifierPersonne(c.planning, personne.id, { feries: code === "" ? null : code }));
  }),
  "semaine.premier": (c, valeur) => {
    const avant = c.planning.reglages.premier_jour_semaine;
    executer(c, aTraduire("h.premierJour"), modifierReglages(c.planning, { premier_jour_semaine: Number(valeur) }));
    if (c.planning.reglages.premier_jour_semaine === avant && Number(valeur) !== avant) {
      // Refused: the menu must show the setting in force again.
      redessiner(c);
      message(c, String(t("app.premierJourImpossible")));
    }
  },
  langue: (c, l) => changerLangue(c, l, true),
  theme: choisirTheme,
};
