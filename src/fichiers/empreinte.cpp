/*
 * Computes SHA-256 digests through GLib's checksum object, freed by its unique_ptr, and spells
 * them as text.
 */
#include "fichiers/empreinte.hpp"

#include <glib.h>

#include <memory>

namespace tessel {

Empreinte sha256(std::string_view octets) {
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> calcul(g_checksum_new(G_CHECKSUM_SHA256),
                                                                     &g_checksum_free);
  // The length is given, never -1: the bytes may hold NULs.
  g_checksum_update(calcul.get(), reinterpret_cast<const guchar*>(octets.data()), static_cast<gssize>(octets.size()));
  Empreinte empreinte{};
  // In and out: GLib reads the buffer's capacity here, which must hold the 32 bytes, then stores
  // the length written.
  gsize longueur = empreinte.size();
  g_checksum_get_digest(calcul.get(), empreinte.data(), &longueur);
  return empreinte;
}

std::string enHexadecimal(const Empreinte& empreinte) {
  static constexpr char CHIFFRES[] = "0123456789abcdef";
  std::string texte;
  texte.reserve(64);
  for (const std::uint8_t octet : empreinte) {
    // High half first, so the byte 0x3a gives "3" then "a".
    texte += CHIFFRES[octet >> 4];
    texte += CHIFFRES[octet & 0xF];
  }
  return texte;
}

}  // namespace tessel
