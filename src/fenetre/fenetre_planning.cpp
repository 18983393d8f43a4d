/*
 * Assembles one planning window from its state, dialogs, printing, commands and command threads,
 * and takes them apart in a fixed order. The constructor chooses between desktop and scripted
 * dialogs, registers the commands against that choice, then starts the page. The destructor first
 * stops whatever can still run a command, then destroys the objects that commands use.
 */
#include "fenetre_planning.hpp"

#include "commandes/commandes.hpp"

namespace tessel {
namespace {

// Only under --automation: queues the answer of the next file or print
// dialog, a path or "" for "cancelled", so that end-to-end tests can open,
// save and print files.
void ajouterCommandeAutomatisation(Repartiteur& repartiteur, DialoguesScriptes& dialogues) {
  // The handler keeps a reference to `dialogues`, which must therefore outlive the dispatcher; in
  // `FenetrePlanning` the member order ensures it.
  repartiteur.ajouter("automatisation_dialogue",
                      {{{"chemin", TypeArgument::texte}}, false, [&dialogues](const nlohmann::json& arguments) {
                         const std::string chemin = arguments.at("chemin").get<std::string>();
                         dialogues.repondre(chemin.empty() ? std::nullopt
                                                           : std::optional<std::filesystem::path>(chemin));
                         return Reponse::resultat();
                       }});
  // The same for the question asked before closing on unsaved work.
  repartiteur.ajouter("automatisation_fermeture",
                      {{{"reponse", TypeArgument::texte}}, false, [&dialogues](const nlohmann::json& arguments) {
                         const std::string reponse = arguments.at("reponse").get<std::string>();
                         if (reponse == "enregistrer") dialogues.repondreFermeture(ChoixFermeture::enregistrer);
                         else if (reponse == "fermer") dialogues.repondreFermeture(ChoixFermeture::fermer);
                         else if (reponse == "annuler") dialogues.repondreFermeture(ChoixFermeture::annuler);
                         else return Reponse::echec(argumentInvalide("automatisation_fermeture", "reponse", "choix_fermeture"));
                         return Reponse::resultat();
                       }});
}

// Equal paths match even when the file does not exist; otherwise the file system decides, so a
// link matches its target. A failed comparison counts as different files, without throwing.
bool memeFichier(const std::optional<std::filesystem::path>& a, const std::filesystem::path& b) {
  if (!a) return false;
  std::error_code erreur;
  return *a == b || std::filesystem::equivalent(*a, b, erreur);
}

}  // namespace

FenetrePlanning::FenetrePlanning(ContexteWeb& contexte, Apparence& apparence, GtkApplication* application,
                                 FenetrePrincipale::Application rappels, std::optional<std::filesystem::path> planning) {
  // Set before the page is loaded, and read by `tient` at once, so a second request for the same
  // planning finds this window.
  etat_.fichier_propose = std::move(planning);
  fenetre_ = std::make_unique<FenetrePrincipale>(contexte, etat_, fil_, application, std::move(rappels));
  Dialogues* dialogues = &dialoguesScriptes_;
  if (!contexte.automatisation()) {
    dialoguesGtk_ = std::make_unique<DialoguesGtk>(fil_, fenetre_->fenetreGtk());
    dialogues = dialoguesGtk_.get();
  }
  // Created under automation too, because the scripted printing wraps it.
  impressionWebKit_ = std::make_unique<ImpressionWebKit>(fil_, *fenetre_);
  Impression* impression = impressionWebKit_.get();
  if (contexte.automatisation()) {
    impressionScriptee_ = std::make_unique<ImpressionScriptee>(*impressionWebKit_, dialoguesScriptes_);
    impression = impressionScriptee_.get();
  }
  enregistrerCommandes(repartiteur_, etat_, *dialogues, *fenetre_, apparence, *impression);
  if (contexte.automatisation()) ajouterCommandeAutomatisation(repartiteur_, dialoguesScriptes_);
  ordonnanceur_ = std::make_unique<Ordonnanceur>(repartiteur_);
  // Comes last: loading the page can bring calls, which need the commands registered and the
  // scheduler in place.
  fenetre_->demarrer(*ordonnanceur_);
}

FenetrePlanning::~FenetrePlanning() {
  // Commands waiting for the window's thread (a dialog, the full screen) are
  // released first, so that the running ones can end and be joined.
  fil_.arreter();
  // The threads must have ended before the resets below, since commands hold references to the
  // dialogs, the printing and the window.
  ordonnanceur_->arreter();
  dialoguesGtk_.reset();
  // The scripted printing goes before the one it refers to, and the window after everything that
  // was built on it.
  impressionScriptee_.reset();
  impressionWebKit_.reset();
  fenetre_.reset();
}

bool FenetrePlanning::tient(const std::filesystem::path& planning) {
  // One lock covers the three reads, so the answer describes a single state even if a command
  // thread or a page reload is changing these fields.
  std::lock_guard garde(etat_.mutex);
  return memeFichier(etat_.fichier_courant, planning) || memeFichier(etat_.ouverture_en_attente, planning) ||
         memeFichier(etat_.fichier_propose, planning);
}

}  // namespace tessel
