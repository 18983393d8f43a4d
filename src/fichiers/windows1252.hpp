#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Every byte read as Windows-1252 the way web browsers read it: the five
// unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D become the C1 controls of
// the same value, so the decoding never fails. Returns UTF-8.
std::string depuisWindows1252(std::string_view octets);

// The text of an imported file: the bytes themselves when they are UTF-8 (a
// byte-order mark stays), otherwise their Windows-1252 reading, which is what
// spreadsheets on Windows write.
std::string decoderTexteImporte(std::string_view octets);

}  // namespace tessel
