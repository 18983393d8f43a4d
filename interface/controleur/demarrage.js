// The start-up of the interface: language, static texts, an empty planning
// displayed at once, then the stored preferences and the last planning, which
// arrive from the native host a little later.
import { choisirLangue, langue, langueSysteme, t } from "../i18n/i18n.js";
import { planningVide } from "../noyau/modele.js";
import { construireBarre } from "../rendu/barres.js";
import { traduirePage } from "../rendu/textes.js";
import { message } from "./afficheur.js";
import { adopter } from "./etat.js";
import { suivreAncre } from "./affichage.js";
import { envoyer } from "./envoi.js";
import { ecouter } from "./ecoute.js";
import { adopterFichier, fermer } from "./fichiers.js";
import { programmerEnregistrement } from "./enregistrement.js";
import { prendrePreferences, preferencesAppliquees } from "./preferences.js";
import { changerLangue } from "./langue.js";
import { appliquerTheme, suivreThemeSysteme } from "./theme.js";
import { texteEchec } from "./echecs.js";
import { installerEdition } from "./edition.js";
import { installerGestes } from "./gestes.js";
import { ecouterDoubleClic } from "./commandes.js";
import { installerCalendrier } from "../interactions/calendrier.js";
import { installerSaisieRapide } from "./saisierapide.js";
import { installerPartage } from "./partage.js";
import { prendreFichiersRecus } from "./recus.js";
import { rafraichirRecents } from "./recents.js";
import { apparaitre, preparerPolices } from "./apparition.js";

/** @typedef {import("./etat.js").Controleur} Controleur */

/**
 * Applies a stored preferences text; reading preferences never writes them.
 * @param {Controleur} c
 * @param {unknown} texte
 */
export function appliquerPreferences(c, texte) {
  envoyer(c, () => {
    const voulue = prendrePreferences(c, texte);
    if (voulue !== null && voulue !== langue()) changerLangue(c, voulue, false);
    preferencesAppliquees(c);
    appliquerTheme(c);
  });
}

/**
 * Starts the interface on its page.
 * @param {Controleur} c
 * @param {string | undefined} langueDuSysteme the web view's language tag, such as "en-GB"
 * @returns {Promise<void>} settled when the last planning has been reopened, or not
 */
export async function demarrer(c, langueDuSysteme) {
  const polices = preparerPolices(c.page.document);
  choisirLangue(langueSysteme(langueDuSysteme));
  c.page.barre.append(...construireBarre({ lectureSeule: false }));
  traduirePage(c.page.document);
  c.surChangement = (evenement) =>
    envoyer(c, () => {
      // A change taken from the file is already on disk.
      if (evenement.type !== "integrer") programmerEnregistrement(c);
    });
  suivreAncre(c);
  ecouter(c);
  installerEdition(c);
  ecouterDoubleClic(c);
  installerCalendrier(c.page.document);
  installerSaisieRapide(c);
  installerGestes(c);
  installerPartage(c);
  envoyer(c, () => {
    adopter(c, planningVide(t("modele.nouveauPlanning")));
    c.fichier = { nom: null, statut: "vide", heure: null };
  });
  c.pont.version().then(
    (version) => envoyer(c, () => {
      c.infos = { ...c.infos, version };
    }),
    () => {
      c.infos = { ...c.infos, version: "?" };
    },
  );
  c.pont.surFermeture(() => fermer(c));
  const themeSysteme = suivreThemeSysteme(c);
  const preferences = c.pont.lirePreferences().then(
    (texte) => appliquerPreferences(c, texte),
    () => appliquerPreferences(c, null),
  );
  const apparition = apparaitre(c, [polices, themeSysteme, preferences]);

  await preferences;
  try {
    const ouverture = await c.pont.rouvrirDernier();
    if (ouverture !== null) await adopterFichier(c, ouverture, true);
    else if (c.fichier.statut === "vide") message(c, String(t("app.accueil")));
  } catch (erreur) {
    message(c, String(t("app.rouvrirImpossible", { e: texteEchec(erreur) })));
  }
  // After a crash of the page, what the user must know comes last, above the
  // opening's own message.
  if (await c.pont.repriseApresPanne().catch(() => false)) {
    message(c, String(t(c.fichier.nom !== null ? "app.reprisePanne" : "app.reprisePanneSansFichier")));
  }
  c.pont.langueInterface(langue()).catch(() => {});
  // Files handed to this window (a CSV file given with the planning it
  // opens for): taken once the planning is there, and whenever more come.
  c.pont.surFichiersRecus(() => prendreFichiersRecus(c));
  await prendreFichiersRecus(c);
  rafraichirRecents(c);
  await apparition;
}
