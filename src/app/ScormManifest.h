#pragma once
// The manifest (imsmanifest.xml) of a learning-platform package in the SCORM 1.2 form: one
// organization, and one item with its own resource (a SCO) for each passage, so that each
// passage is a gradebook column of its own. Made from the teacher's choices alone, without
// any I/O, and the same text for the same choices.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

struct PackageEntry {
    // The entry's name in the package's page, which the page opens at this item.
    std::string passageName;
    // UTF-8; shown by the platform as the item's name.
    std::string title;
};

struct PackageManifest {
    // The package's identifier: letters, digits, ".", "_" and "-", a letter or "_" first.
    std::string identifier;
    // UTF-8; the platform's name of the whole package.
    std::string title;
    // The pass mark in percent (0-100) that the platform compares the grade with, if any.
    std::optional<int> masteryScore;
    // The page that holds the passages, relative to the package's root.
    std::string page = "zorvin.html";
    std::vector<PackageEntry> entries;
};

// Whether text can be the package's identifier (an XML name the platforms accept as one).
bool isPackageIdentifier(std::string_view text);

// An identifier made of text (a file name, say): what cannot stand in one becomes "_".
std::string packageIdentifierFrom(std::string_view text);

// The manifest's XML, UTF-8. Titles longer than the form allows are cut at a whole
// character; control characters in them are left out. Throws std::invalid_argument for an
// identifier that isPackageIdentifier refuses, a mastery score outside 0-100 or no entry.
std::string manifestXml(const PackageManifest& manifest);

// Where an entry's item points in the package: the page, told which passage to open.
std::string entryAddress(const PackageManifest& manifest, std::size_t index);

}  // namespace zorvin
