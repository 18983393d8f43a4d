#pragma once

#include "fichiers/empreinte.hpp"
#include "fichiers/lecture.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tessel {

// The file metadata that change whenever a file is written or replaced. The
// inode is part of it: a file replaced by an atomic write (another instance's,
// a sync service's) is a new inode even within one tick of the clock. So is
// the change time, which no program can set back: a file rewritten in place,
// its modification time then restored to the nanosecond, has a new one.
struct Metadonnees {
  std::uintmax_t taille = 0;
  std::int64_t secondes = 0;
  long nanosecondes = 0;
  std::int64_t secondesChangement = 0;
  long nanosecondesChangement = 0;
  dev_t peripherique = 0;
  ino_t inode = 0;

  bool operator==(const Metadonnees&) const = default;
};

Metadonnees metadonneesDe(const struct stat& infos);

// What the host knows of the text it last read from or wrote to a file: the
// digest of its bytes, and the file's metadata at that moment when they are
// known to describe those bytes. Matching metadata spare reading the file; the
// digest decides otherwise.
struct IdentiteTexte {
  std::optional<Metadonnees> metadonnees;
  Empreinte empreinte{};
};

struct LectureIdentifiee {
  Lecture lecture;
  IdentiteTexte identite;  // meaningful when the read succeeded
};

// A bounded text read with the identity of what was read. The metadata are
// those of the file opened, taken before its bytes were read: a change after
// them is then seen at the next comparison, never hidden by metadata newer
// than the bytes.
LectureIdentifiee lireTexteIdentifie(const std::filesystem::path& chemin, std::uintmax_t limite);

// The identity of `octets` just written to `chemin`. Metadata asked after the
// write may already be another writer's: they are kept only when the size
// matches, so that a replacement seen here forces a reading next time.
IdentiteTexte identiteEcrite(const std::filesystem::path& chemin, std::string_view octets);

// The metadata part of it, for `taille` bytes just written, to be asked right
// after the write when the digest comes later.
std::optional<Metadonnees> metadonneesEcrites(const std::filesystem::path& chemin, std::uintmax_t taille);

}  // namespace tessel
