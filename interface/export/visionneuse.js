// The read-only viewer inside an exported page. It reads the planning of the
// "donnees" element, validates it like an opened file, and draws the views of
// the application from one state record: every action changes that record
// and the whole page is drawn again from the unchanged planning. Nothing is
// stored and nothing leaves the page.
import { t, choisirLangue } from "../i18n/i18n.js";
import { ajouterJours, aujourdhui } from "../noyau/calendrier.js";
import { semaineDe } from "../noyau/charge.js";
import { dansKanban } from "../noyau/indicateurs.js";
import { derniereReunion } from "../noyau/reunions.js";
import { validerPlanning } from "../noyau/validation.js";
import { construireContexte } from "../rendu/contexte.js";
import { el, classes } from "../rendu/dom.js";
import { rendreGrille, rendreResume } from "../rendu/grille.js";
import { rendrePanneau } from "../rendu/panneau.js";
import { avatar, papierPersonneCss } from "../rendu/postit.js";
import { prenom, textePeriode } from "../rendu/textes.js";

const VUES = ["equipe", "projet", "personne", "kanban"];
const ONGLETS = ["afaire", "alertes", "changements", "resultats"];
const COULEURS = ["projet", "personne"];
const DATE = /^\d{4}-\d{2}-\d{2}$/;

/**
 * @typedef {object} Etat
 * @property {string} vue
 * @property {string} echelle
 * @property {string} mode
 * @property {string} debut
 * @property {string | null} personneVue
 * @property {Set<string> | null} projets
 * @property {Record<string, string>} couleurPar
 * @property {boolean} tableau
 * @property {string | null} personneKanban
 * @property {boolean} masquerFaites
 * @property {string | null} selection
 * @property {import("../rendu/contexte.js").Evidence | null} evidence
 * @property {string} onglet
 * @property {boolean} panneauOuvert
 * @property {boolean} champsProjetOuverts
 * @property {string} recherche
 * @property {string | null} vueAvantPersonne
 * @property {boolean} presentation
 */

/**
 * @typedef {object} Visionneuse
 * @property {any} planning
 * @property {any} reunion the most recent meeting, or null
 * @property {Etat} etat
 * @property {Record<string, HTMLElement>} elements the skeleton's parts
 * @property {import("../rendu/contexte.js").Contexte | null} ctx the last drawing's context
 */

/**
 * @param {any} planning
 * @param {any} exp the export record
 * @param {string} jour
 * @returns {Etat}
 */
function etatInitial(planning, exp, jour) {
  const couleurPar = { equipe: "projet", projet: "personne", personne: "projet", kanban: "projet" };
  for (const vue of VUES) {
    const choisie = exp.couleurPar?.[vue];
    if (COULEURS.includes(choisie)) couleurPar[/** @type {keyof typeof couleurPar} */ (vue)] = choisie;
  }
  const debut = typeof exp.debut === "string" && DATE.test(exp.debut) ? exp.debut : jour;
  return {
    vue: VUES.includes(exp.vue) ? exp.vue : "equipe",
    echelle: exp.echelle === "semaine" ? "semaine" : "jour",
    mode: exp.mode === "calcule" ? "calcule" : "postit",
    debut: semaineDe(planning, debut),
    personneVue: planning.personnes.find((/** @type {any} */ p) => !p.archivee)?.id ?? null,
    projets: null,
    couleurPar,
    tableau: false,
    personneKanban: null,
    masquerFaites: false,
    selection: null,
    evidence: null,
    onglet: "alertes",
    panneauOuvert: true,
    champsProjetOuverts: true,
    recherche: "",
    vueAvantPersonne: null,
    presentation: false,
  };
}

/** @param {Etat} etat */
const joursMontres = (etat) => (etat.echelle === "semaine" ? 28 : 7);

/** @param {Etat} etat */
const kanbanSeul = (etat) => etat.vue === "kanban" && !etat.tableau;

/**
 * The export line of the brand: for whom, and when.
 * @param {any} exp
 */
function ligneExport(exp) {
  const pour = typeof exp.pour === "string" && exp.pour !== "" ? t("vis.pour", { nom: exp.pour }) + " · " : "";
  const moment = typeof exp.genereLe === "string" ? new Date(exp.genereLe) : null;
  if (moment === null || Number.isNaN(moment.getTime())) return pour + t("vis.lectureSeule");
  const deux = (/** @type {number} */ n) => String(n).padStart(2, "0");
  const h = t("date.heureMinute", { h: deux(moment.getHours()), m: deux(moment.getMinutes()) });
  return pour + t("vis.genere", { j: moment.getDate(), m: t("date.moisLongs")[moment.getMonth()], a: moment.getFullYear(), h });
}

/**
 * @param {string} libelle accessible label of the group
 * @param {string} action
 * @param {[string, string][]} choix value and text of each segment
 * @param {string} [classe]
 */
function groupe(libelle, action, choix, classe = "groupe") {
  return el(
    "div",
    { class: classe, role: "group", "aria-label": t(libelle) },
    choix.map(([valeur, texte]) => el("button", { type: "button", class: "seg", "data-action": action, "data-valeur": valeur, texte })),
  );
}

/**
 * The page skeleton, built once.
 * @param {Visionneuse} v
 * @param {any} exp
 */
function squelette(v, exp) {
  const nom = v.planning.nom;
  const ligne = ligneExport(exp);
  const periode = el("span", { class: "periode", id: "periode" });
  // The two counters that are phrases ("2 à planifier") are the buttons'
  // text; only the alerts' number is a pill beside its word, as in the
  // application.
  const nbAfaire = el("span");
  const nbAlertes = el("span", { class: "nb" });
  const nbChangements = el("span");
  const recherche = el("input", {
    type: "search",
    class: "champ-recherche",
    placeholder: t("barre.recherche"),
    "aria-label": t("barre.rechercheAria"),
    title: t("barre.rechercheTitre"),
    maxlength: "100",
    spellcheck: "false",
    autocomplete: "off",
  });
  const elements = {
    periode,
    recherche,
    barre: el(
      "header",
      { class: "barre" },
      el(
        "div",
        { class: "marque" },
        el("span", { class: "marque-logo", "aria-hidden": "true", texte: "T'" }),
        el(
          "div",
          { class: "marque-texte" },
          el("h1", { class: "marque-nom", title: "Tessel'", texte: "Tessel'" }),
          el("span", { class: "nom-planning", title: nom, texte: nom }),
          el("span", { class: "marque-fichier", title: ligne, texte: ligne }),
        ),
      ),
      groupe("barre.vue", "vue", [
        ["equipe", t("grille.coinEquipe")],
        ["projet", t("csv.col.projet")],
        ["personne", t("csv.col.personne")],
        ["kanban", "Kanban"],
      ]),
      groupe("barre.echelle", "echelle", [
        ["jour", t("barre.jour")],
        ["semaine", t("barre.semaine")],
      ]),
      groupe("barre.mode", "mode", [
        ["postit", t("barre.postit")],
        ["calcule", t("barre.calcule")],
      ]),
      el(
        "div",
        { class: "navigation" },
        el("button", { type: "button", class: "bouton icone", "data-action": "decaler", "data-valeur": "-1", title: t("barre.precedente"), "aria-label": t("barre.precedente"), texte: "‹" }),
        el("button", { type: "button", class: "bouton", "data-action": "aujourdhui", texte: t("indic.aujourdhui") }),
        el("button", { type: "button", class: "bouton icone", "data-action": "decaler", "data-valeur": "1", title: t("barre.suivante"), "aria-label": t("barre.suivante"), texte: "›" }),
        periode,
      ),
      // The actions stand in the bar itself, spaced by its gap as the
      // application's are.
      el("button", { type: "button", class: "bouton", id: "bouton-afaire", "data-action": "panneau", "data-valeur": "afaire" }, nbAfaire),
      el(
        "button",
        { type: "button", class: "bouton", id: "compteur-alertes", "data-action": "panneau", "data-valeur": "alertes" },
        el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }),
        " ",
        nbAlertes,
        " ",
        el("span", { texte: t("barre.alertes") }),
      ),
      v.reunion !== null &&
        el("button", { type: "button", class: "bouton", id: "bouton-reunion", "data-action": "panneau", "data-valeur": "changements", title: t("vis.depuis", { nom: v.reunion.nom }) }, nbChangements),
      el("button", { type: "button", class: "bouton", id: "bouton-tableau", "data-action": "tableau", title: t("vis.tableauTitre"), texte: t("tab.titre") }),
      el("button", { type: "button", class: "bouton", id: "bouton-presentation", "data-action": "presentation", title: t("barre.presentationTitre"), texte: t("barre.presentation") }),
    ),
    filtres: el("div", { class: "filtres", role: "group", "aria-label": t("barre.filtres") }),
    bandeau: el("div", { class: "bandeau-info", role: "status", hidden: true }),
    plateau: el("main", { class: "plateau", "aria-label": t("cfg.planning") }),
    panneau: el("aside", { class: "panneau", "aria-label": t("barre.panneau") }),
    nbAfaire,
    nbAlertes,
    nbChangements,
  };
  elements.corps = el("div", { class: "corps" }, elements.plateau, elements.panneau);
  const ligneFiltres = el(
    "div",
    // As in the application: every part of the page in a landmark.
    { class: "ligne-filtres", role: "search", "aria-label": t("barre.filtres") },
    elements.filtres,
    el("label", { class: "recherche" }, el("span", { "aria-hidden": "true", texte: "⌕" }), recherche),
  );
  document.body.replaceChildren(elements.barre, ligneFiltres, elements.bandeau, elements.corps);
  document.body.classList.add("lecture-seule");
  return elements;
}

// ---------------------------------------------------------------------------
// Drawing

/**
 * @param {Visionneuse} v
 * @returns {import("../rendu/contexte.js").Contexte}
 */
function contexte(v) {
  const e = v.etat;
  const jour = aujourdhui();
  const changementsMontres = e.panneauOuvert && e.selection === null && e.onglet === "changements";
  const ctx = /** @type {import("../rendu/contexte.js").Contexte} */ (
    construireContexte(
      v.planning,
      {
        vue: e.vue,
        echelle: e.echelle,
        debut: e.debut,
        personneVue: e.personneVue,
        projets: e.projets,
        couleurPar: e.couleurPar[e.vue],
        selection: e.selection,
        evidence: e.evidence,
        masquerFaites: e.masquerFaites,
        recherche: e.recherche,
        reunion: v.reunion,
        reperes: changementsMontres,
        tableau: e.tableau,
        personneKanban: e.personneKanban,
        mode: e.mode,
      },
      jour,
    )
  );
  ctx.lectureSeule = true;
  ctx.ongletChangements = v.reunion !== null;
  ctx.onglet = e.onglet === "resultats" && e.recherche.trim() === "" ? "alertes" : e.onglet;
  ctx.champsProjetOuverts = e.champsProjetOuverts;
  return ctx;
}

/**
 * @param {HTMLElement} racine
 * @param {string} selecteur
 * @param {(b: HTMLButtonElement) => boolean} actif
 */
function marquer(racine, selecteur, actif) {
  for (const b of /** @type {NodeListOf<HTMLButtonElement>} */ (racine.querySelectorAll(selecteur))) b.classList.toggle("actif", actif(b));
}

/**
 * The chips of the project filter.
 * @param {Visionneuse} v
 */
function filtresProjets(v) {
  const filtre = v.etat.projets;
  return [
    el("span", { class: "legende-titre", texte: t("flt.projets") }),
    el("button", { type: "button", class: classes("puce", filtre === null && "actif"), "data-action": "tous-projets", texte: t("flt.tous") }),
    ...v.planning.projets
      .filter((/** @type {any} */ j) => !j.archive)
      .map((/** @type {any} */ j) =>
        el(
          "button",
          {
            type: "button",
            class: classes("puce", filtre?.has(j.id) && "actif", filtre !== null && !filtre.has(j.id) && "eteinte"),
            "data-action": "basculer-projet",
            "data-valeur": j.id,
            title: t("flt.basculerProjet"),
          },
          el("span", { class: "puce-point", style: { background: j.couleur } }),
          j.nom,
        ),
      ),
  ];
}

/**
 * The filter line's content, rebuilt at every drawing.
 * @param {Visionneuse} v
 */
function filtres(v) {
  const e = v.etat;
  const personnes = v.planning.personnes.filter((/** @type {any} */ p) => !p.archivee);
  const couleur = e.couleurPar[e.vue];
  const groupeCouleur = groupe("flt.colorerPar", "couleur-par", [
    ["projet", t("csv.col.projet")],
    ["personne", t("csv.col.personne")],
  ], "groupe petit");
  marquer(groupeCouleur, ".seg", (b) => b.dataset.valeur === couleur);
  /** @type {any[]} */
  const contenu = [el("span", { class: "legende-titre", texte: t("flt.couleur") }), groupeCouleur, el("span", { class: "legende-titre", texte: t("flt.personne") })];
  if (kanbanSeul(e)) {
    for (const p of personnes) {
      const actif = e.personneKanban === p.id;
      contenu.push(
        el(
          "button",
          { type: "button", class: classes("filtre-personne", actif && "actif"), "aria-pressed": String(actif), "data-action": "filtre-personne-kanban", "data-valeur": p.id, title: actif ? t("exp.equipe") : t("flt.seulement", { nom: p.nom }) },
          avatar(p),
        ),
      );
    }
    contenu.push(filtresProjets(v));
  } else if (e.vue === "personne" && !e.tableau) {
    for (const p of personnes) {
      contenu.push(
        el(
          "button",
          { type: "button", class: classes("puce", e.personneVue === p.id && "actif"), "data-action": "choisir-personne", "data-valeur": p.id, title: t("flt.voir", { nom: p.nom }) },
          avatar(p, "avatar puce-avatar"),
          p.nom,
        ),
      );
    }
  } else {
    for (const p of personnes) {
      const libelle = t("tab.voirPlanningDe", { nom: p.nom });
      // Named by the initials it shows first, as in the application.
      contenu.push(el("button", { type: "button", class: "filtre-personne", "data-action": "voir-personne-rapide", "data-valeur": p.id, title: libelle, "aria-label": `${p.initiales}, ${libelle}` }, avatar(p)));
    }
    contenu.push(filtresProjets(v));
  }
  contenu.push(
    el("button", { type: "button", class: classes("puce", e.masquerFaites && "actif"), "aria-pressed": String(e.masquerFaites), "data-action": "masquer-faites", texte: t("flt.masquerFaites") }),
  );
  if (couleur === "personne" && e.vue !== "personne") {
    contenu.push(
      el(
        "span",
        { class: "legende", role: "group", "aria-label": t("flt.couleurChaque") },
        personnes.map((/** @type {any} */ p) =>
          el("span", { class: "legende-personne", title: p.nom }, el("span", { class: "legende-couleur", style: { background: papierPersonneCss(p.couleur), borderColor: p.couleur } }), prenom(p)),
        ),
      ),
    );
  }
  v.elements.filtres.replaceChildren(...contenu.flat());
}

/** @param {Visionneuse} v */
function dessiner(v) {
  const e = v.etat;
  const ctx = contexte(v);
  v.ctx = ctx;
  const { barre, plateau, panneau, bandeau, corps } = v.elements;
  const kanban = kanbanSeul(e);

  marquer(barre, '[data-action="vue"]', (b) => b.dataset.valeur === e.vue);
  marquer(barre, '[data-action="echelle"]', (b) => b.dataset.valeur === e.echelle);
  marquer(barre, '[data-action="mode"]', (b) => b.dataset.valeur === e.mode);
  document.body.classList.toggle("mode-calcule", e.mode === "calcule");
  for (const b of /** @type {NodeListOf<HTMLButtonElement>} */ (barre.querySelectorAll('[data-action="echelle"], [data-action="mode"], [data-action="decaler"], [data-action="aujourdhui"]'))) {
    b.disabled = kanban;
  }
  barre.querySelector("#bouton-tableau")?.classList.toggle("ouvert", e.tableau);
  barre.querySelector("#bouton-presentation")?.classList.toggle("actif", e.presentation);

  const fin = ajouterJours(e.debut, joursMontres(e) - 1);
  v.elements.periode.textContent = textePeriode(e, fin, kanban);
  v.elements.nbAfaire.textContent = t("vis.nonPlanifiees", { n: ctx.afaire.length });
  v.elements.nbAlertes.textContent = String(ctx.alertes.length);
  barre.querySelector("#compteur-alertes")?.classList.toggle("zero", ctx.alertes.length === 0);
  v.elements.nbChangements.textContent = t("vis.changements", { n: ctx.changements?.nombre ?? 0 });
  const ongletMontre = e.panneauOuvert && e.selection === null ? ctx.onglet : null;
  for (const [id, onglet] of [["bouton-afaire", "afaire"], ["compteur-alertes", "alertes"], ["bouton-reunion", "changements"]]) {
    barre.querySelector("#" + id)?.classList.toggle("ouvert", ongletMontre === onglet);
  }
  document.body.classList.toggle("panneau-ferme", !e.panneauOuvert);
  corps.classList.toggle("panneau-ferme", !e.panneauOuvert);

  filtres(v);

  bandeau.replaceChildren();
  bandeau.classList.toggle("alerte", e.evidence !== null);
  if (e.evidence !== null) {
    bandeau.append(
      el("span", { class: "pastille-alerte", "aria-hidden": "true", texte: "!" }),
      el("b", { texte: e.evidence.titre }),
      el("span", { texte: e.evidence.texte }),
      el("button", { type: "button", class: "bouton", "data-action": "fermer-evidence", texte: t("commun.fermer") }),
    );
  }
  bandeau.hidden = e.evidence === null;

  const { scrollLeft, scrollTop } = plateau;
  const personne = e.vue === "personne" && !e.tableau ? ctx.personnes.get(e.personneVue ?? "") : undefined;
  plateau.replaceChildren(...(personne ? [rendreResume(ctx, personne)] : []), rendreGrille(ctx));
  plateau.classList.toggle("avec-evidence", plateau.querySelector(".evidence") !== null);
  plateau.classList.toggle("avec-recherche", ctx.recherche !== null);
  plateau.scrollLeft = scrollLeft;
  plateau.scrollTop = scrollTop;

  panneau.replaceChildren(...rendrePanneau(ctx));
}

/**
 * Scrolls the first element found to the centre of the board.
 * @param {Visionneuse} v
 * @param {string[]} selecteurs tried in order
 */
function centrer(v, selecteurs) {
  for (const selecteur of selecteurs) {
    const cible = v.elements.plateau.querySelector(selecteur);
    if (cible !== null) {
      cible.scrollIntoView?.({ behavior: "smooth", block: "center", inline: "center" });
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Actions

/**
 * The week start of a task's placement, or null.
 * @param {Visionneuse} v
 * @param {any} tache
 */
function semainePlacement(v, tache) {
  const p = tache?.placement;
  const jour = p?.date ?? p?.debut ?? null;
  return jour === null ? null : semaineDe(v.planning, jour);
}

/**
 * Makes a task visible through the filters: its project back in, done tasks
 * shown again.
 * @param {Etat} e
 * @param {any} tache
 */
function montrerTache(e, tache) {
  if (e.projets !== null && !e.projets.has(tache.projet)) e.projets = null;
  if (e.masquerFaites && tache.statut === "fait") e.masquerFaites = false;
}

/**
 * @param {Visionneuse} v
 * @param {number} index in the alert list of the last drawing
 */
function allerAlerte(v, index) {
  const entree = v.ctx?.alertes[index];
  if (entree === undefined) return;
  const e = v.etat;
  const a = entree.alerte;
  const tache = a.tache === undefined ? undefined : v.planning.taches.find((/** @type {any} */ x) => x.id === a.tache);
  e.tableau = false;
  if (e.vue === "kanban") e.vue = "equipe";
  const date = tache?.placement?.date ?? tache?.placement?.debut ?? a.date ?? a.debut ?? null;
  if (date !== null) e.debut = semaineDe(v.planning, date);
  if (tache !== undefined) montrerTache(e, tache);
  if (tache === undefined && e.vue === "projet") e.vue = "equipe";
  if (e.vue === "personne") {
    const personne = tache?.personne ?? a.personne ?? null;
    if (personne !== null) e.personneVue = personne;
  }
  e.selection = tache?.id ?? null;
  e.evidence = { cle: entree.cle, titre: entree.titre, texte: entree.texte, tache: a.tache, personne: a.personne, date: a.date, debut: a.debut };
  e.panneauOuvert = true;
  dessiner(v);
  centrer(v, [".postit.evidence", ".morceau.evidence", ".evidence"]);
}

/**
 * @param {Visionneuse} v
 * @param {string} id
 */
function allerResultat(v, id) {
  const tache = v.ctx?.taches.get(id);
  if (tache === undefined) return;
  const e = v.etat;
  e.tableau = false;
  if (e.vue === "kanban" && !dansKanban(tache, aujourdhui())) e.vue = "equipe";
  const semaine = semainePlacement(v, tache);
  if (semaine !== null) e.debut = semaine;
  if (e.projets !== null && !e.projets.has(tache.projet)) e.projets = null;
  if (e.vue === "personne" && tache.personne !== null) e.personneVue = tache.personne;
  e.evidence = null;
  e.selection = id;
  e.panneauOuvert = true;
  dessiner(v);
  centrer(v, [`.postit[data-id="${id}"]`, `.morceau[data-id="${id}"]`]);
}

/**
 * @param {Visionneuse} v
 * @param {string} texte the new search text
 */
function chercher(v, texte) {
  const e = v.etat;
  const avant = e.recherche.trim() !== "";
  const apres = texte.trim() !== "";
  e.recherche = texte;
  if (apres && !avant && e.selection === null) {
    e.panneauOuvert = true;
    e.onglet = "resultats";
  }
  if (!apres && e.onglet === "resultats") e.onglet = "alertes";
}

/**
 * @param {Visionneuse} v
 * @param {boolean} active
 */
function presentation(v, active) {
  const e = v.etat;
  e.presentation = active;
  document.body.classList.toggle("presentation", active);
  e.panneauOuvert = !active;
  if (active) document.documentElement.requestFullscreen?.().catch(() => {});
  else if (document.fullscreenElement) document.exitFullscreen?.().catch(() => {});
  dessiner(v);
}

/**
 * @param {Visionneuse} v
 * @param {string} id
 */
const personneExiste = (v, id) => v.planning.personnes.some((/** @type {any} */ p) => p.id === id);

/**
 * Each action: its effect on the state; true when it has drawn by itself.
 * @type {Record<string, (v: Visionneuse, valeur: string, cible: HTMLElement) => boolean | void>}
 */
const ACTIONS = {
  vue(v, valeur) {
    if (!VUES.includes(valeur)) return true;
    Object.assign(v.etat, { vue: valeur, vueAvantPersonne: null, tableau: false });
  },
  tableau(v) {
    v.etat.tableau = !v.etat.tableau;
    v.etat.evidence = null;
  },
  "fermer-tableau"(v) {
    v.etat.tableau = false;
  },
  "tableau-personne"(v, valeur) {
    if (!personneExiste(v, valeur)) return true;
    Object.assign(v.etat, { tableau: false, vue: "personne", personneVue: valeur });
  },
  "tableau-projet"(v, valeur) {
    if (!v.planning.projets.some((/** @type {any} */ j) => j.id === valeur)) return true;
    Object.assign(v.etat, { tableau: false, vue: "projet", projets: new Set([valeur]) });
  },
  "tableau-alertes"(v) {
    Object.assign(v.etat, { tableau: false, panneauOuvert: true, onglet: "alertes", selection: null });
  },
  "filtre-personne-kanban"(v, valeur) {
    if (!personneExiste(v, valeur)) return true;
    v.etat.personneKanban = v.etat.personneKanban === valeur ? null : valeur;
  },
  echelle(v, valeur) {
    if (valeur !== "jour" && valeur !== "semaine") return true;
    v.etat.echelle = valeur;
  },
  mode(v, valeur) {
    if (valeur !== "postit" && valeur !== "calcule") return true;
    v.etat.mode = valeur;
  },
  "voir-fiche"(v, valeur) {
    if (v.ctx?.taches.get(valeur) === undefined) return true;
    Object.assign(v.etat, { selection: valeur, panneauOuvert: true });
  },
  decaler(v, valeur) {
    const pas = Number(valeur);
    if (pas !== 1 && pas !== -1) return true;
    v.etat.debut = ajouterJours(v.etat.debut, pas * joursMontres(v.etat));
  },
  aujourdhui(v) {
    v.etat.debut = semaineDe(v.planning, aujourdhui());
  },
  panneau(v, valeur) {
    const e = v.etat;
    if (!ONGLETS.includes(valeur)) return true;
    if (e.panneauOuvert && e.selection === null && v.ctx?.onglet === valeur) e.panneauOuvert = false;
    else Object.assign(e, { selection: null, onglet: valeur, panneauOuvert: true });
  },
  onglet(v, valeur) {
    if (!ONGLETS.includes(valeur)) return true;
    v.etat.onglet = valeur;
  },
  "couleur-par"(v, valeur) {
    if (!COULEURS.includes(valeur)) return true;
    v.etat.couleurPar[v.etat.vue] = valeur;
  },
  "tous-projets"(v) {
    v.etat.projets = null;
  },
  "basculer-projet"(v, valeur) {
    if (!v.planning.projets.some((/** @type {any} */ j) => j.id === valeur)) return true;
    const projets = new Set(v.etat.projets ?? []);
    if (projets.has(valeur)) projets.delete(valeur);
    else projets.add(valeur);
    v.etat.projets = projets.size === 0 ? null : projets;
  },
  "masquer-faites"(v) {
    v.etat.masquerFaites = !v.etat.masquerFaites;
  },
  "choisir-personne"(v, valeur) {
    const e = v.etat;
    if (!personneExiste(v, valeur)) return true;
    if (valeur === e.personneVue && e.vueAvantPersonne !== null) Object.assign(e, { vue: e.vueAvantPersonne, vueAvantPersonne: null });
    else Object.assign(e, { vue: "personne", personneVue: valeur });
  },
  "voir-personne-rapide"(v, valeur) {
    const e = v.etat;
    if (!personneExiste(v, valeur)) return true;
    Object.assign(e, { vueAvantPersonne: e.vue === "personne" ? e.vueAvantPersonne : e.vue, vue: "personne", personneVue: valeur, tableau: false });
  },
  "voir-personne"(v, _valeur, cible) {
    const id = cible.dataset.ligne ?? "";
    if (!personneExiste(v, id)) return true;
    Object.assign(v.etat, { vue: "personne", personneVue: id });
  },
  "aller-alerte"(v, valeur) {
    allerAlerte(v, Number(valeur));
    return true;
  },
  "aller-resultat"(v, valeur) {
    allerResultat(v, valeur);
    return true;
  },
  "chercher-etiquette"(v, valeur) {
    const champ = /** @type {HTMLInputElement} */ (v.elements.recherche);
    champ.value = valeur;
    v.etat.selection = null;
    chercher(v, valeur);
    Object.assign(v.etat, { panneauOuvert: true, onglet: "resultats" });
    dessiner(v);
    return true;
  },
  "fermer-fiche"(v) {
    v.etat.selection = null;
  },
  "fermer-evidence"(v) {
    v.etat.evidence = null;
  },
  presentation(v) {
    presentation(v, !v.etat.presentation);
    return true;
  },
  "basculer-details-projet"(v) {
    v.etat.champsProjetOuverts = !v.etat.champsProjetOuverts;
  },
};

/**
 * @param {Visionneuse} v
 * @param {MouseEvent} evenement
 */
function clic(v, evenement) {
  const cible = /** @type {Element | null} */ (evenement.target);
  if (!(cible instanceof Element)) return;
  const bouton = /** @type {HTMLElement | null} */ (cible.closest("[data-action]"));
  const action = bouton === null ? undefined : ACTIONS[bouton.dataset.action ?? ""];
  if (bouton !== null && action !== undefined) {
    if (action(v, bouton.dataset.valeur ?? "", bouton) !== true) dessiner(v);
    return;
  }
  const postit = /** @type {HTMLElement | null} */ (cible.closest(".postit[data-id], .morceau[data-id]"));
  if (postit === null) return;
  const id = postit.dataset.id ?? "";
  if (v.etat.selection === id) v.etat.selection = null;
  else Object.assign(v.etat, { selection: id, panneauOuvert: true });
  dessiner(v);
}

/**
 * @param {Visionneuse} v
 * @param {KeyboardEvent} evenement
 */
function touche(v, evenement) {
  const e = v.etat;
  const champ = /** @type {HTMLInputElement} */ (v.elements.recherche);
  const cible = evenement.target;
  if ((evenement.ctrlKey || evenement.metaKey) && evenement.key.toLowerCase() === "f") {
    evenement.preventDefault();
    champ.focus();
    champ.select();
    return;
  }
  if (cible === champ) {
    if (evenement.key === "Escape") {
      evenement.preventDefault();
      champ.value = "";
      champ.blur();
      chercher(v, "");
      dessiner(v);
    } else if (evenement.key === "Enter") {
      const premier = v.ctx?.recherche?.resultats[0];
      if (premier !== undefined) allerResultat(v, premier.id);
    }
    return;
  }
  if (evenement.key === "Enter" && cible instanceof HTMLElement && cible.matches(".postit, .morceau")) {
    evenement.preventDefault();
    cible.click();
    return;
  }
  const pas = { ArrowLeft: -1, PageUp: -1, ArrowRight: 1, PageDown: 1 }[evenement.key];
  if (e.presentation && (pas !== undefined || evenement.key === "Home")) {
    evenement.preventDefault();
    if (pas !== undefined) ACTIONS.decaler(v, String(pas), champ);
    else ACTIONS.aujourdhui(v, "", champ);
    dessiner(v);
    return;
  }
  if (evenement.key === "F11") {
    evenement.preventDefault();
    presentation(v, !e.presentation);
    return;
  }
  if (evenement.key === "Escape") {
    if (e.evidence !== null) e.evidence = null;
    else if (e.selection !== null) e.selection = null;
    else if (e.tableau) e.tableau = false;
    else if (e.presentation) return presentation(v, false);
    else return;
    dessiner(v);
  }
}

/**
 * The error page: one paragraph, nothing else.
 * @param {string} message
 */
function pageErreur(message) {
  document.body.replaceChildren(el("p", { class: "erreur-export", texte: t("vis.erreur", { e: message }) }));
}

/** Reads, validates and draws the embedded planning. */
function demarrer() {
  let donnees;
  try {
    donnees = JSON.parse(document.getElementById("donnees")?.textContent ?? "");
  } catch {
    pageErreur(t("vis.illisible"));
    return;
  }
  const exp = donnees !== null && typeof donnees === "object" && donnees.export !== null && typeof donnees.export === "object" ? donnees.export : {};
  choisirLangue(exp.langue === "en" ? "en" : "fr");
  document.documentElement.lang = t("langue.code");
  const lecture = validerPlanning(donnees?.planning);
  if (!lecture.ok) {
    pageErreur(/** @type {string} */ (lecture.erreur));
    return;
  }
  const planning = lecture.planning;
  /** @type {Visionneuse} */
  const v = { planning, reunion: derniereReunion(planning), etat: etatInitial(planning, exp, aujourdhui()), elements: {}, ctx: null };
  v.elements = squelette(v, exp);
  document.addEventListener("click", (evenement) => clic(v, evenement));
  document.addEventListener("keydown", (evenement) => touche(v, evenement));
  v.elements.recherche.addEventListener("input", () => {
    chercher(v, /** @type {HTMLInputElement} */ (v.elements.recherche).value);
    dessiner(v);
  });
  document.addEventListener("fullscreenchange", () => {
    if (document.fullscreenElement === null && v.etat.presentation) presentation(v, false);
  });
  dessiner(v);
}

// The script stands at the end of the body; waiting for the end of parsing
// leaves nothing of the page's text behind the body it writes.
if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", demarrer);
else demarrer();
