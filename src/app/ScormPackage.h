#pragma once
// zorvin --scorm SOURCE OUT.zip: a learning-platform package (SCORM 1.2) of the built web page
// with passages inside and a manifest with one item per passage. SOURCE is a passage file (a
// package of that one passage: one gradebook column) or a folder (one item per passage).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScormManifest.h"

namespace zorvin {

struct PackageChoices {
    // Empty: the passage's title (one passage) or the folder's name.
    std::string title;
    // Empty: made of the passage file's or the folder's name.
    std::string identifier;
    std::optional<int> masteryScore;
};

// A passage file's entry in a package: its name, and its title as the pupil reads it (its file
// name when it has none).
PackageEntry packageEntryOf(const std::string& path);

// The manifest of entries with the teacher's choices where given. Otherwise a package of one
// passage is named after it (its title, its file name), and one of several after groupName.
PackageManifest packageManifest(std::vector<PackageEntry> entries, const PackageChoices& choices,
                                const std::string& groupName);

// Checks the passages as --check does (the report on out), and writes the package to output.
// Returns the exit code: 0 when it was written, 1 when no passage could go in or a file could
// not be read or written.
int runScorm(const std::string& page, const std::string& source, const std::string& output,
             const PackageChoices& choices, std::ostream& out, std::ostream& err);

}  // namespace zorvin
