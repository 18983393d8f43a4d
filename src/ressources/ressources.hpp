#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessel {

// One file of the interface as stored in the program: its path under
// tessel://app/ and its brotli-compressed bytes.
struct RessourceEmbarquee {
  std::string_view chemin;
  std::span<const unsigned char> contenu;
};

// The table generated at build time from interface/, sorted by path.
std::span<const RessourceEmbarquee> ressourcesEmbarquees();

// The bridge's channel: the page posts its calls to tessel://app/pont and
// reads the answers from the responses.
inline constexpr std::string_view CHEMIN_PONT = "pont";

// Sent with every HTML document: scripts, styles and fonts only from the
// program's own files, images also from data: addresses, and no network at
// all: the page reaches the bridge's channel alone.
inline constexpr std::string_view POLITIQUE_SECURITE =
    "default-src 'self'; style-src 'self'; font-src 'self'; img-src 'self' data:; connect-src tessel://app/pont";

// A file ready to be served.
struct FichierServi {
  std::string chemin;     // the path actually found in the table
  std::string_view type;  // MIME type
  std::string contenu;    // decompressed bytes
  bool document = false;  // an HTML document, served with POLITIQUE_SECURITE
};

// The entry for `chemin`, or nullptr; an exact match only.
const RessourceEmbarquee* trouverRessource(std::span<const RessourceEmbarquee> table, std::string_view chemin);

// The entry served for a requested path: the path as is, then with ".html",
// then with "/index.html", and finally "index.html"; nullptr only when the
// table has no "index.html" either.
const RessourceEmbarquee* resoudreChemin(std::span<const RessourceEmbarquee> table, std::string_view chemin);

// MIME type from the file's extension; "application/octet-stream" otherwise.
std::string_view typeMime(std::string_view chemin);

// Throws std::runtime_error when the bytes are not a whole brotli stream.
std::string decompresser(std::span<const unsigned char> compresse);

// The path of a tessel:// address ("tessel://app/noyau/modele.js" →
// "noyau/modele.js"), without query or fragment and percent-decoded;
// std::nullopt for another host or a malformed address.
std::optional<std::string> cheminDeLAdresse(std::string_view adresse);

// What the scheme handler answers for `chemin`; std::nullopt when nothing can
// be served.
std::optional<FichierServi> servir(std::span<const RessourceEmbarquee> table, std::string_view chemin);

}  // namespace tessel
