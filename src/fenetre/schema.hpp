#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace tessel {

// Serves the embedded interface at tessel://app/ in `contexte`, with its MIME
// types and, on HTML documents, the Content-Security-Policy. Any other host
// is refused.
void enregistrerSchema(WebKitWebContext* contexte);

}  // namespace tessel
