/*
 * Answers the web view's requests for tessel: addresses with files embedded in the program.
 * servirRequete turns the address into a path, fetches the file and wraps it in a response; an
 * address it cannot serve ends in refuser. WebKit calls it once enregistrerSchema has registered
 * the scheme, which the window does before loading its page.
 */
#include "schema.hpp"

#include "gobjet.hpp"
#include "ressources/ressources.hpp"

#include <webkit2/webkit2.h>

#include <stdexcept>
#include <string>

namespace tessel {
namespace {

// Finishes the request with a "not found" error, so that the load fails with a cause instead of
// staying pending.
void refuser(WebKitURISchemeRequest* requete, const std::string& cause) {
  const Erreur erreur(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, cause.c_str()));
  webkit_uri_scheme_request_finish_error(requete, erreur.get());
}

void servirRequete(WebKitURISchemeRequest* requete, gpointer) {
  const std::string adresse = webkit_uri_scheme_request_get_uri(requete);
  const auto chemin = cheminDeLAdresse(adresse);
  if (!chemin) return refuser(requete, "adresse refusée : " + adresse);
  std::optional<FichierServi> fichier;
  try {
    fichier = servir(ressourcesEmbarquees(), *chemin);
  } catch (const std::runtime_error& e) {
    return refuser(requete, adresse + " : " + e.what());
  }
  if (!fichier) return refuser(requete, "fichier introuvable : " + adresse);

  // Moved to the heap because WebKit may read the stream after this function returns; the GBytes
  // deletes the string with its last reference. Only the content is moved out, so `type` and
  // `document` can still be read from `fichier` below.
  auto* contenu = new std::string(std::move(fichier->contenu));
  const Octets octets(g_bytes_new_with_free_func(contenu->data(), contenu->size(),
                                                 [](gpointer p) { delete static_cast<std::string*>(p); }, contenu));
  const Objet<GInputStream> flux(g_memory_input_stream_new_from_bytes(octets.get()));
  const Objet<WebKitURISchemeResponse> reponse(
      webkit_uri_scheme_response_new(flux.get(), static_cast<gint64>(g_bytes_get_size(octets.get()))));
  webkit_uri_scheme_response_set_status(reponse.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(reponse.get(), std::string(fichier->type).c_str());
  if (fichier->document) {
    SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(entetes, "Content-Security-Policy", std::string(POLITIQUE_SECURITE).c_str());
    webkit_uri_scheme_response_set_http_headers(reponse.get(), entetes);  // takes ownership
  }
  webkit_uri_scheme_request_finish_with_response(requete, reponse.get());
}

}  // namespace

void enregistrerSchema(WebKitWebContext* contexte) {
  webkit_web_context_register_uri_scheme(contexte, "tessel", servirRequete, nullptr, nullptr);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte);
  // Without this the page would not count as a secure context, and WebKit would withhold the
  // features reserved for one.
  webkit_security_manager_register_uri_scheme_as_secure(securite, "tessel");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, "tessel");
}

}  // namespace tessel
