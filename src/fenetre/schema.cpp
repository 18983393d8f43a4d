/*
 * Answers the requests the web view makes under the "tessel" scheme. servirRequete turns the
 * address into a path, then either passes the request to the bridge's channel or looks the path up
 * in the embedded resources. Its own answers go out through repondreRequete on success and
 * refuserRequete on failure.
 */
#include "schema.hpp"

#include "gobjet.hpp"
#include "ressources/ressources.hpp"

#include <webkit2/webkit2.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessel {
namespace {

void servirRequete(WebKitURISchemeRequest* requete, gpointer canal) {
  const std::string adresse = webkit_uri_scheme_request_get_uri(requete);
  const auto chemin = cheminDeLAdresse(adresse);
  if (!chemin) return refuserRequete(requete, "adresse refusée : " + adresse);
  if (*chemin == CHEMIN_PONT) {
    const char* methode = webkit_uri_scheme_request_get_http_method(requete);
    if (methode == nullptr || std::string_view(methode) != "POST") return refuserRequete(requete, "appel du pont sans POST");
    // The channel takes the request over: no answer is given here, so finishing it is the
    // channel's task.
    return (*static_cast<CanalPont*>(canal))(requete);
  }
  std::optional<FichierServi> fichier;
  // Caught here because an exception must not unwind into WebKit's C callback code.
  try {
    fichier = servir(ressourcesEmbarquees(), *chemin);
  } catch (const std::runtime_error& e) {
    return refuserRequete(requete, adresse + " : " + e.what());
  }
  if (!fichier) return refuserRequete(requete, "fichier introuvable : " + adresse);

  // The security policy goes with documents alone; other files get an empty one, which adds no
  // header.
  repondreRequete(requete, 200, fichier->type, std::move(fichier->contenu),
                  fichier->document ? POLITIQUE_SECURITE : std::string_view());
}

}  // namespace

// The page sees a failed load rather than an HTTP status; whatever the cause, the error code is
// the same and only the message differs.
void refuserRequete(WebKitURISchemeRequest* requete, const std::string& cause) {
  const Erreur erreur(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, cause.c_str()));
  webkit_uri_scheme_request_finish_error(requete, erreur.get());
}

void repondreRequete(WebKitURISchemeRequest* requete, int statut, std::string_view type, std::string contenu,
                     std::string_view politique) {
  // The bytes lent to the response's stream, not copied.
  auto* octets = new std::string(std::move(contenu));
  const Octets lus(g_bytes_new_with_free_func(octets->data(), octets->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, octets));
  const Objet<GInputStream> flux(g_memory_input_stream_new_from_bytes(lus.get()));
  const Objet<WebKitURISchemeResponse> reponse(
      webkit_uri_scheme_response_new(flux.get(), static_cast<gint64>(g_bytes_get_size(lus.get()))));
  webkit_uri_scheme_response_set_status(reponse.get(), statut, nullptr);
  // A string_view need not end in a null character, so it is copied before being passed as a C
  // string.
  webkit_uri_scheme_response_set_content_type(reponse.get(), std::string(type).c_str());
  if (!politique.empty()) {
    SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(entetes, "Content-Security-Policy", std::string(politique).c_str());
    webkit_uri_scheme_response_set_http_headers(reponse.get(), entetes);  // takes ownership
  }
  webkit_uri_scheme_request_finish_with_response(requete, reponse.get());
}

void enregistrerSchema(WebKitWebContext* contexte, CanalPont* canal) {
  // `canal` is kept as a bare pointer with no destroy function: the caller still owns it and must
  // keep it alive while the context can receive requests.
  webkit_web_context_register_uri_scheme(contexte, "tessel", servirRequete, canal, nullptr);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte);
  webkit_security_manager_register_uri_scheme_as_secure(securite, "tessel");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, "tessel");
}

}  // namespace tessel
