#pragma once

namespace tessel {

// The language the host's own texts are written in: the system's for the
// command line, the interface's for the dialogs it shows.
enum class Langue { francais, anglais };

}  // namespace tessel
