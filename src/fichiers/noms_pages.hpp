#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Unicode simple lower case of a UTF-8 text, character by character; bytes
// that are not UTF-8 are kept as they are.
std::string enMinuscules(std::string_view texte);

// File names of the one-page-per-person export, in the order of `noms`: the
// cleaned name + ".html", then " (2).html", " (3).html"… while the name equals,
// case aside, one already given, so that no page replaces another on a
// case-insensitive disk or in the user's eyes.
std::vector<std::string> nommerPages(const std::vector<std::string>& noms);

}  // namespace tessel
