/*
 * Turns an address into a path, the path into a table entry, and the entry into decompressed bytes
 * with a MIME type. `cheminDeLAdresse` does the first step and `servir` the others. Lookups are
 * binary searches, so the table must be sorted by path. An address or path that leads nowhere
 * gives std::nullopt, whereas damaged compressed data throws.
 */
#include "ressources.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace tessel {
namespace {

constexpr std::string_view SCHEMA_HOTE = "tessel://app";

// The order is free, because the leading dot keeps suffixes apart: "a.mjs" does not end with
// ".js". The comparison is case-sensitive, so "a.PNG" gets the default type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> TYPES{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain"},
    {".md", "text/plain"},
    {".csv", "text/csv"},
}};

int valeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decoderPourcents(std::string_view texte) {
  std::string sortie;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '%') {
      sortie += texte[i];
      continue;
    }
    // Both digits must be inside the text: "%4" is refused, while "%41" passes and gives 4 * 16 +
    // 1 = 65, the letter "A". The result is not decoded again, so "%2541" becomes "%41".
    if (i + 2 >= texte.size()) return std::nullopt;
    const int fort = valeurHexa(texte[i + 1]);
    const int faible = valeurHexa(texte[i + 2]);
    if (fort < 0 || faible < 0) return std::nullopt;
    sortie += static_cast<char>(fort * 16 + faible);
    i += 2;
  }
  return sortie;
}

}  // namespace

const RessourceEmbarquee* trouverRessource(std::span<const RessourceEmbarquee> table, std::string_view chemin) {
  // The search yields the first entry not less than `chemin`, which may be a different path or the
  // end, hence the two tests below.
  const auto trouvee = std::lower_bound(table.begin(), table.end(), chemin,
                                        [](const RessourceEmbarquee& r, std::string_view c) { return r.chemin < c; });
  return trouvee != table.end() && trouvee->chemin == chemin ? &*trouvee : nullptr;
}

const RessourceEmbarquee* resoudreChemin(std::span<const RessourceEmbarquee> table, std::string_view chemin) {
  const std::string texte(chemin);
  // "aide" is tried as "aide", "aide.html", "aide/index.html" and then "index.html", so an unknown
  // path receives the main page rather than a failure.
  for (const std::string& essai : {texte, texte + ".html", texte + "/index.html", std::string("index.html")}) {
    if (const RessourceEmbarquee* r = trouverRessource(table, essai)) return r;
  }
  return nullptr;
}

std::string_view typeMime(std::string_view chemin) {
  for (const auto& [extension, type] : TYPES) {
    if (chemin.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::string decompresser(std::span<const unsigned char> compresse) {
  BrotliDecoderState* etat = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (etat == nullptr) throw std::runtime_error("décompression impossible : mémoire insuffisante");
  std::string sortie;
  std::size_t disponible = compresse.size();
  const uint8_t* entree = compresse.data();
  BrotliDecoderResult resultat = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (resultat == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    // With no output buffer given, the decoder keeps its output inside; a size of 0 then lets
    // `BrotliDecoderTakeOutput` hand over whatever is ready, and it sets `taille` to that amount.
    std::size_t taille = 0;
    resultat = BrotliDecoderDecompressStream(etat, &disponible, &entree, &taille, nullptr, nullptr);
    const uint8_t* morceau = BrotliDecoderTakeOutput(etat, &taille);
    sortie.append(reinterpret_cast<const char*>(morceau), taille);
  }
  // Success alone is not enough, as bytes may remain after the end of the stream. A truncated
  // stream leaves the loop asking for more input and fails here too.
  const bool complet = resultat == BROTLI_DECODER_RESULT_SUCCESS && disponible == 0;
  // The error code lives in the decoder's state, so the text is copied before the state is
  // destroyed; the throw comes after that, so nothing leaks.
  const std::string cause = resultat == BROTLI_DECODER_RESULT_ERROR
                                ? BrotliDecoderErrorString(BrotliDecoderGetErrorCode(etat))
                                : "données tronquées ou en trop";
  BrotliDecoderDestroyInstance(etat);
  if (!complet) throw std::runtime_error("décompression impossible : " + cause);
  return sortie;
}

std::optional<std::string> cheminDeLAdresse(std::string_view adresse) {
  if (!adresse.starts_with(SCHEMA_HOTE)) return std::nullopt;
  std::string_view reste = adresse.substr(SCHEMA_HOTE.size());
  // "tessel://application/…" starts with the same letters but names another host.
  if (!reste.empty() && reste.front() != '/' && reste.front() != '?' && reste.front() != '#') return std::nullopt;
  // Cut before decoding, so that an encoded "%3F" remains part of the path instead of starting a
  // query.
  reste = reste.substr(0, reste.find_first_of("?#"));
  while (reste.starts_with('/')) reste.remove_prefix(1);
  return decoderPourcents(reste);
}

std::optional<FichierServi> servir(std::span<const RessourceEmbarquee> table, std::string_view chemin) {
  const RessourceEmbarquee* ressource = resoudreChemin(table, chemin);
  if (ressource == nullptr) return std::nullopt;
  // Taken from the entry found, not from the request: "aide" served by "aide.html" must be typed
  // as HTML. The view points to static text, so it stays valid in the returned value.
  const std::string_view type = typeMime(ressource->chemin);
  return FichierServi{std::string(ressource->chemin), type, decompresser(ressource->contenu), type == "text/html"};
}

}  // namespace tessel
