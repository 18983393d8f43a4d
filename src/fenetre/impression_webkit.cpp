/*
 * Prints the window's web view for worker threads, in two stages that share reglages_ and page_.
 * First choisir, through repondre, or versFichier fills both and hands back the printable size;
 * then imprimer runs WebKit's print operation with whatever was stored last. All three hand their
 * work to the window's thread through attendre and block the calling worker until a `terminer`
 * callback delivers the result. The stored settings are therefore touched on that one thread and
 * need no lock.
 */
#include "impression_webkit.hpp"

#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

namespace tessel {
namespace {

// Equal margins on every side: WebKit lays the page out from the printable
// area with the margins of the portrait sheet even in landscape (measured),
// so only equal margins make the size the page is told the size it gets.
constexpr double margeMm = 10;

GtkPageSetup* nouvellePage(Papier papier) {
  GtkPageSetup* page = gtk_page_setup_new();
  // No name: the paper of the system's locale.
  GtkPaperSize* taille = gtk_paper_size_new(papier == Papier::a4 ? GTK_PAPER_NAME_A4 : nullptr);
  gtk_page_setup_set_paper_size(page, taille);
  // The page setup has made its own copy of the size.
  gtk_paper_size_free(taille);
  gtk_page_setup_set_orientation(page, GTK_PAGE_ORIENTATION_LANDSCAPE);
  return page;
}

void margesEgales(GtkPageSetup* page) {
  gtk_page_setup_set_top_margin(page, margeMm, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(page, margeMm, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(page, margeMm, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(page, margeMm, GTK_UNIT_MM);
}

// Width and height follow the orientation and leave out the margins. An A4 sheet is 210 by 297 mm;
// in landscape with 10 mm margins the area is 277 by 190 mm, about 785 by 539 points at 72 points
// to 25.4 mm.
FormatPage formatDe(GtkPageSetup* page) {
  return {gtk_page_setup_get_page_width(page, GTK_UNIT_POINTS), gtk_page_setup_get_page_height(page, GTK_UNIT_POINTS)};
}

}  // namespace

// The print dialog on screen and the worker waiting for its answer.
struct ImpressionWebKit::Dialogue {
  GtkWidget* fenetre;  // owned by GTK until destroyed
  std::function<void(std::optional<FormatPage>)> terminer;
  Connexion reponse;
};

// A print running and the worker waiting for its end.
struct ImpressionWebKit::EnCours {
  ImpressionWebKit* soi;
  Objet<WebKitPrintOperation> operation;
  std::function<void(std::optional<Echec>)> terminer;
  // Set by "failed" and handed to the worker by terminer; still empty when the print succeeded.
  std::optional<Echec> erreur;
  Connexion echec;
  Connexion fin;
};

ImpressionWebKit::ImpressionWebKit(FilFenetre& fil, FenetrePrincipale& fenetre) : fil_(fil), fenetre_(fenetre) {}

ImpressionWebKit::~ImpressionWebKit() {
  if (dialogue_ != nullptr) {
    // Disconnect before destroying: gtk_widget_destroy drops the widget's signal handlers, and
    // GLib warns when asked to disconnect a handler that is already gone.
    dialogue_->reponse.couper();
    gtk_widget_destroy(dialogue_->fenetre);
    delete dialogue_;
  }
  for (EnCours* enCours : enCours_) {
    enCours->echec.couper();
    enCours->fin.couper();
    delete enCours;
  }
}

std::optional<ChoixImpression> ImpressionWebKit::choisir(const std::string& titre, Papier papier) {
  // Two levels of optional: the outer one is empty when the window's thread has stopped serving,
  // the inner one when no dialog could be shown or it was not accepted. The caller gets
  // std::nullopt for both.
  const auto choix = fil_.attendre<std::optional<FormatPage>>(
      [this, titre, papier](std::function<void(std::optional<FormatPage>)> terminer) {
        // dialogue_ tracks a single dialog, so a second request is answered at once, as if
        // cancelled, rather than queued.
        if (dialogue_ != nullptr || fenetre_.vue() == nullptr) return terminer(std::nullopt);
        GtkWidget* fenetre = gtk_print_unix_dialog_new(titre.c_str(), fenetre_.fenetreGtk());
        auto* dialogue = new Dialogue{fenetre, std::move(terminer), {}};
        dialogue_ = dialogue;
        GtkPrintUnixDialog* impression = GTK_PRINT_UNIX_DIALOG(fenetre);
        // What WebKit's print operation does itself; the printer does the rest.
        gtk_print_unix_dialog_set_manual_capabilities(
            impression, static_cast<GtkPrintCapabilities>(
                            GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
                            GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_NUMBER_UP |
                            GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT | GTK_PRINT_CAPABILITY_GENERATE_PDF |
                            GTK_PRINT_CAPABILITY_GENERATE_PS));
        gtk_print_unix_dialog_set_embed_page_setup(impression, TRUE);
        // `papier` counts only until a dialog has been accepted; after that the last choices are
        // offered again. repondre fills both members together, so testing one is enough.
        if (reglagesDialogue_) {
          gtk_print_unix_dialog_set_settings(impression, reglagesDialogue_.get());
          gtk_print_unix_dialog_set_page_setup(impression, pageDialogue_.get());
        } else {
          const Objet<GtkPrintSettings> reglages(gtk_print_settings_new());
          gtk_print_settings_set_orientation(reglages.get(), GTK_PAGE_ORIENTATION_LANDSCAPE);
          gtk_print_unix_dialog_set_settings(impression, reglages.get());
          const Objet<GtkPageSetup> page(nouvellePage(papier));
          gtk_print_unix_dialog_set_page_setup(impression, page.get());
        }
        dialogue->reponse = Connexion(
            fenetre, "response",
            +[](GtkDialog* fenetre, gint reponse, gpointer soi) {
              static_cast<ImpressionWebKit*>(soi)->repondre(GTK_PRINT_UNIX_DIALOG(fenetre), reponse);
            },
            this);
        gtk_window_set_modal(GTK_WINDOW(fenetre), TRUE);
        gtk_widget_show(fenetre);
      });
  if (!choix || !*choix) return std::nullopt;
  return ChoixImpression(**choix);
}

void ImpressionWebKit::repondre(GtkPrintUnixDialog* fenetre, gint reponse) {
  Dialogue* dialogue = dialogue_;
  dialogue_ = nullptr;
  std::optional<FormatPage> format;
  // Any other response leaves the stored settings as they were and hands the worker an empty
  // format.
  if (reponse == GTK_RESPONSE_OK) {
    reglagesDialogue_.reset(gtk_print_unix_dialog_get_settings(fenetre));
    if (GtkPrinter* imprimante = gtk_print_unix_dialog_get_selected_printer(fenetre)) {
      gtk_print_settings_set_printer(reglagesDialogue_.get(), gtk_printer_get_name(imprimante));
    }
    // The dialog keeps ownership of the page setup it returns, hence the copy; the settings above
    // came as a new object that reset could take over.
    pageDialogue_.reset(gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(fenetre)));
    margesEgales(pageDialogue_.get());
    // Separate copies: versFichier replaces reglages_ and page_ for its PDF, while the dialog's
    // own pair stays for the next dialog.
    reglages_.reset(gtk_print_settings_copy(reglagesDialogue_.get()));
    page_.reset(gtk_page_setup_copy(pageDialogue_.get()));
    format = formatDe(page_.get());
  }
  dialogue->reponse.couper();
  gtk_widget_destroy(GTK_WIDGET(fenetre));
  // The worker is released only once the new settings are stored, since it may go on to imprimer
  // at once.
  dialogue->terminer(format);
  delete dialogue;
}

std::optional<FormatPage> ImpressionWebKit::versFichier(const std::filesystem::path& pdf, Papier papier) {
  // Nothing is printed yet: this stores the destination, and imprimer then makes the file.
  return fil_.attendre<FormatPage>([this, pdf, papier](std::function<void(FormatPage)> terminer) {
    reglages_.reset(gtk_print_settings_new());
    // GTK names its file printer in the language of its messages.
    gtk_print_settings_set_printer(reglages_.get(), g_dgettext("gtk30", "Print to File"));
    gtk_print_settings_set(reglages_.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    // Needs an absolute path: g_filename_to_uri gives null for a relative one.
    const Chaine adresse(g_filename_to_uri(pdf.c_str(), nullptr, nullptr));
    gtk_print_settings_set(reglages_.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, adresse.get());
    gtk_print_settings_set_orientation(reglages_.get(), GTK_PAGE_ORIENTATION_LANDSCAPE);
    page_.reset(nouvellePage(papier));
    margesEgales(page_.get());
    terminer(formatDe(page_.get()));
  });
}

std::optional<Echec> ImpressionWebKit::imprimer() {
  const auto fin = fil_.attendre<std::optional<Echec>>(
      [this](std::function<void(std::optional<Echec>)> terminer) {
        WebKitWebView* vue = fenetre_.vue();
        if (vue == nullptr) return terminer(Echec{"fenetre_fermee"});
        // No destination has been stored yet. page_ needs no test of its own, because repondre and
        // versFichier set it along with reglages_.
        if (!reglages_) return terminer(Echec{"aucune_impression"});
        auto* enCours = new EnCours{this, Objet<WebKitPrintOperation>(webkit_print_operation_new(vue)),
                                    std::move(terminer), std::nullopt, {}, {}};
        enCours_.insert(enCours);
        WebKitPrintOperation* operation = enCours->operation.get();
        webkit_print_operation_set_print_settings(operation, reglages_.get());
        webkit_print_operation_set_page_setup(operation, page_.get());
        // "failed" comes before "finished", which ends every print.
        enCours->echec = Connexion(
            operation, "failed",
            +[](WebKitPrintOperation*, GError* erreur, gpointer donnees) {
              // GTK's and WebKit's words, in the system's language.
              static_cast<EnCours*>(donnees)->erreur =
                  Echec{"impression_impossible"}.avec("erreur", erreur != nullptr ? erreur->message : "");
            },
            enCours);
        enCours->fin = Connexion(
            operation, "finished",
            +[](WebKitPrintOperation*, gpointer donnees) {
              auto* enCours = static_cast<EnCours*>(donnees);
              enCours->soi->terminer(enCours);
            },
            enCours);
        // Returns without waiting for the print to end, so the signals had to be connected
        // beforehand; the worker stays blocked until "finished" reaches terminer.
        webkit_print_operation_print(operation);
      });
  // Empty when the window's thread has stopped serving; an empty value inside `fin` means the
  // print succeeded.
  if (!fin) return Echec{"fenetre_fermee"};
  return *fin;
}

void ImpressionWebKit::terminer(EnCours* enCours) {
  // Taken out of the set before the deferred delete, so that a destructor running in between does
  // not delete it too.
  enCours_.erase(enCours);
  enCours->terminer(enCours->erreur);
  // The operation is emitting: it is released once the emission is over.
  FilFenetre::poster([enCours] { delete enCours; });
}

}  // namespace tessel
