#pragma once

#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace tessel {

// Takes a call posted to the bridge's channel, and answers it sooner or later.
using CanalPont = std::function<void(WebKitURISchemeRequest*)>;

// Serves the embedded interface at tessel://app/ in `contexte`, with its MIME
// types and, on HTML documents, the Content-Security-Policy, and hands the
// calls posted to the bridge's channel to `canal` (which must outlive the
// context). Any other host is refused.
void enregistrerSchema(WebKitWebContext* contexte, CanalPont* canal);

// Fails a request of the scheme, the load failing with `cause`.
void refuserRequete(WebKitURISchemeRequest* requete, const std::string& cause);

// Answers a request of the scheme with these bytes, and the policy as its
// Content-Security-Policy when one is given.
void repondreRequete(WebKitURISchemeRequest* requete, int statut, std::string_view type, std::string contenu,
                     std::string_view politique = {});

}  // namespace tessel
