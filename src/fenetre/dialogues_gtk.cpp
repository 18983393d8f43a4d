/*
 * Lets a worker thread ask the user for a path or a closing choice and block until the answer
 * comes. Each public method passes `fil_.attendre` a function that builds and shows the dialog on
 * the window's thread; the dialog's "response" handler then calls `terminer` with the choice. File
 * dialogs share `choisir` and are tracked in `ouverts_` until answered, so that the destructor can
 * close those left. The closing question is not tracked there: its data belong to its signal
 * connection.
 */
#include "dialogues_gtk.hpp"

#include "gobjet.hpp"

namespace tessel {

using Reponse = std::optional<std::filesystem::path>;

// A dialog on screen and the worker waiting for its answer.
struct DialoguesGtk::Ouvert {
  Objet<GtkFileChooserNative> dialogue;
  std::function<void(Reponse)> terminer;
  // The owner's set, reached from here because the response handler receives only this record.
  std::set<Ouvert*>* ouverts;
  // Declared last, hence destroyed first, while `dialogue` still holds its reference.
  Connexion reponse;
};

namespace {

// GTK 3 filters match patterns case-sensitively: "*.[tT][eE][sS]…" accepts
// "Equipe.TESSEL" as well.
std::string motif(const std::string& extension) {
  // Each letter becomes a two-case class and other characters stay as they are: "csv" gives
  // "*.[cC][sS][vV]" and "mp3" gives "*.[mM][pP]3".
  std::string sortie = "*.";
  for (const char c : extension) {
    const char bas = g_ascii_tolower(c);
    const char haut = g_ascii_toupper(c);
    if (bas == haut) {
      sortie += c;
    } else {
      sortie += {'[', bas, haut, ']'};
    }
  }
  return sortie;
}

void ajouterFiltre(GtkFileChooser* chooser, const FiltreFichiers& filtre) {
  // A GTK filter without a pattern accepts no file, so none is added and the dialog shows
  // everything.
  if (filtre.extensions.empty()) return;
  GtkFileFilter* gtkFiltre = gtk_file_filter_new();
  gtk_file_filter_set_name(gtkFiltre, filtre.nom.c_str());
  for (const std::string& extension : filtre.extensions) gtk_file_filter_add_pattern(gtkFiltre, motif(extension).c_str());
  gtk_file_chooser_add_filter(chooser, gtkFiltre);  // takes the floating reference
}

void placerDansDossier(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& dossier) {
  std::error_code erreur;
  // With an error code, a missing or unreadable folder gives false instead of throwing, and the
  // dialog keeps GTK's own starting folder.
  if (dossier && std::filesystem::is_directory(*dossier, erreur)) {
    gtk_file_chooser_set_current_folder(chooser, dossier->c_str());
  }
}

// Only an accepted dialog with a local file name gives a path; any other response leaves `choix`
// empty, meaning cancelled. The record leaves the set before it is deleted, otherwise the
// destructor would delete it a second time.
void surReponse(GtkNativeDialog* dialogue, gint reponse, gpointer donnees) {
  auto* ouvert = static_cast<DialoguesGtk::Ouvert*>(donnees);
  Reponse choix;
  if (reponse == GTK_RESPONSE_ACCEPT) {
    const Chaine fichier(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialogue)));
    if (fichier) choix = std::filesystem::path(fichier.get());
  }
  ouvert->terminer(std::move(choix));
  ouvert->ouverts->erase(ouvert);
  delete ouvert;
}

// The close question's buttons, by their GTK response.
constexpr gint REPONSE_ENREGISTRER = 1;
// Positive values, since GTK's predefined responses are negative and must stay distinct from
// these.
constexpr gint REPONSE_FERMER = 2;

// Owned by the "response" connection and freed by `oublierQuestion` when that connection goes.
struct QuestionFermeture {
  std::function<void(ChoixFermeture)> terminer;
};

void surReponseFermeture(GtkDialog* dialogue, gint reponse, gpointer donnees) {
  auto* question = static_cast<QuestionFermeture*>(donnees);
  // The default also covers the dialog being closed without a button, so that no unsaved work is
  // dropped by accident.
  ChoixFermeture choix = ChoixFermeture::annuler;
  if (reponse == REPONSE_ENREGISTRER) choix = ChoixFermeture::enregistrer;
  if (reponse == REPONSE_FERMER) choix = ChoixFermeture::fermer;
  // Moved to a local because destroying the dialog frees `question`; the worker is answered only
  // once the dialog is gone.
  auto terminer = std::move(question->terminer);
  question->terminer = nullptr;
  // Destroying the dialog frees `question` (the handler's data).
  gtk_widget_destroy(GTK_WIDGET(dialogue));
  if (terminer) terminer(choix);
}

// Runs when the signal's closure is released, so the question is freed even if the dialog
// disappears with its parent, unanswered.
void oublierQuestion(gpointer donnees, GClosure*) { delete static_cast<QuestionFermeture*>(donnees); }

}  // namespace

DialoguesGtk::DialoguesGtk(FilFenetre& fil, GtkWindow* parent) : fil_(fil), parent_(parent) {}

DialoguesGtk::~DialoguesGtk() {
  // The handler is cut before the dialog is destroyed: a late response would run `surReponse`,
  // which erases from the set being walked and deletes the same record. `terminer` is not called
  // here, so waiting workers must be released beforehand.
  for (Ouvert* ouvert : ouverts_) {
    ouvert->reponse.couper();
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(ouvert->dialogue.get()));
    delete ouvert;
  }
}

Reponse DialoguesGtk::choisir(const TextesDialogue& textes, GtkFileChooserAction action, Preparer preparer) {
  // The result has two levels: an empty outer optional means that no answer came, an empty inner
  // one that the user cancelled. Callers see both as no path.
  const auto choix = fil_.attendre<Reponse>([this, textes, action, preparer](std::function<void(Reponse)> terminer) {
    GtkFileChooserNative* dialogue = gtk_file_chooser_native_new(textes.titre.c_str(), parent_, action,
                                                                 textes.valider.c_str(), textes.annuler.c_str());
    // GTK does not keep a native dialog alive by itself; this record holds the reference until the
    // response or the destructor.
    auto* ouvert = new Ouvert{Objet<GtkFileChooserNative>(dialogue), std::move(terminer), &ouverts_, {}};
    ouvert->reponse = Connexion(dialogue, "response", surReponse, ouvert);
    ouverts_.insert(ouvert);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogue), TRUE);
    preparer(GTK_FILE_CHOOSER(dialogue));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogue));
  });
  // The application ending while the dialog is open counts as "cancelled".
  return choix ? *choix : std::nullopt;
}

Reponse DialoguesGtk::choisirFichierAOuvrir(const TexteDialogue& dialogue,
                                            const std::optional<std::filesystem::path>& dossierDepart) {
  return choisir(dialogue.textes, GTK_FILE_CHOOSER_ACTION_OPEN, [filtre = dialogue.filtre, dossierDepart](GtkFileChooser* chooser) {
    ajouterFiltre(chooser, filtre);
    placerDansDossier(chooser, dossierDepart);
  });
}

Reponse DialoguesGtk::choisirFichierAEnregistrer(const TexteDialogue& dialogue, const std::string& nomPropose,
                                                 const std::optional<std::filesystem::path>& dossierDepart) {
  return choisir(dialogue.textes, GTK_FILE_CHOOSER_ACTION_SAVE,
                 [filtre = dialogue.filtre, nomPropose, dossierDepart](GtkFileChooser* chooser) {
                   ajouterFiltre(chooser, filtre);
                   placerDansDossier(chooser, dossierDepart);
                   // GTK asks before an existing file is chosen, so an accepted path already has
                   // the user's consent to replace it.
                   gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
                   gtk_file_chooser_set_current_name(chooser, nomPropose.c_str());
                 });
}

Reponse DialoguesGtk::choisirDossier(const TextesDialogue& textes,
                                     const std::optional<std::filesystem::path>& dossierDepart) {
  return choisir(textes, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                 [dossierDepart](GtkFileChooser* chooser) { placerDansDossier(chooser, dossierDepart); });
}

ChoixFermeture DialoguesGtk::choisirFermeture(const TextesFermeture& textes) {
  const auto choix = fil_.attendre<ChoixFermeture>([this, textes](std::function<void(ChoixFermeture)> terminer) {
    // The texts go through "%s" so that a percent sign in a file name is not read as a format.
    GtkWidget* dialogue = gtk_message_dialog_new(parent_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                 GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", textes.message.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialogue), "%s", textes.detail.c_str());
    gtk_window_set_title(GTK_WINDOW(dialogue), textes.titre.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialogue), textes.fermer.c_str(), REPONSE_FERMER, textes.annuler.c_str(),
                           GTK_RESPONSE_CANCEL, textes.enregistrer.c_str(), REPONSE_ENREGISTRER, nullptr);
    // Pressing Enter saves, the choice that loses nothing.
    gtk_dialog_set_default_response(GTK_DIALOG(dialogue), REPONSE_ENREGISTRER);
    g_signal_connect_data(dialogue, "response", G_CALLBACK(surReponseFermeture),
                          new QuestionFermeture{std::move(terminer)}, oublierQuestion, GConnectFlags{});
    gtk_widget_show(dialogue);
  });
  // The application ending while the question is open counts as "cancel".
  return choix.value_or(ChoixFermeture::annuler);
}

}  // namespace tessel
