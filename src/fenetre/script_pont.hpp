#pragma once

namespace tessel {

// Injected at document start, before the page's modules: defines
// `window.tessel` = { appeler(commande, arguments), ecouter(evenement, fonction) }
// over the "tessel" script message handler, and the internal
// `window.__tesselRecevoir(evenement, donnees)` by which the host emits events,
// which answers the number of subscribers that heard the event.
extern const char* const SCRIPT_PONT;

// The name of that internal function, for the host's side.
inline constexpr const char* FONCTION_EVENEMENTS = "window.__tesselRecevoir";

}  // namespace tessel
