/*
 * Makes a learning-platform package from one passage file or a folder of them. runScorm reads the
 * built page, collects the passages that pass the check, derives the manifest from them and the
 * caller's choices, puts the passages into the page and zips page and manifest together. The
 * output is replaced only as the last step, so a failure before it leaves an existing file as it
 * was. Failures go to err with kFatal, and the closing summary goes to out.
 */
#include "app/ScormPackage.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/HandOutPage.h"
#include "app/PageFiles.h"
#include "app/ScormManifest.h"
#include "app/ZipWriter.h"
#include "passage/Catalogue.h"
#include "passage/Check.h"
#include "passage/DictionaryPath.h"
#include "passage/Loader.h"
#include "platform/Errors.h"
#include "platform/ReplaceFile.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"
#include "results/ReadingText.h"

namespace zorvin {

namespace {

constexpr std::string_view kPageName = "zorvin.html";

std::string nameOf(const std::string& path) {
    std::string trimmed = path;
    // Trailing slashes go first, so "lessons/unit1/" gives "unit1" and not an empty name.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string stemOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // Only the last extension is cut: "a.b.TXT" gives "a.b". A name whose only dot comes first,
    // such as ".TXT", is kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// What gathering has found so far: files go into the page, entries into the manifest, and leftOut
// is named in the summary.
struct Collected {
    std::vector<PageFile> files;
    std::vector<PackageEntry> entries;
    std::vector<std::string> leftOut;
};

// The passage at path and its dictionary, when the checker passes them.
void collect(const std::string& path, Collected& c, std::ostream& out) {
    // An entry is added only once the passage's files are accepted, so the manifest does not point
    // at a passage the page lacks.
    if (addCheckedPassage(path, c.files, c.leftOut, out)) {
        c.entries.push_back(packageEntryOf(path));
    }
}

}  // namespace

PackageEntry packageEntryOf(const std::string& path) {
    // A passage that cannot be loaded is no error here: its title stays empty and the file name
    // stands in for it.
    const std::optional<Passage> passage = loadPassage(path);
    std::string title = passage ? readingText(passage->line(0)) : std::string();
    const std::size_t first = title.find_first_not_of(' ');
    const std::size_t last = title.find_last_not_of(' ');
    // Cuts the spaces at both ends: for "  Cat " first is 2 and last is 4, so 3 characters are
    // taken. A line of spaces alone gives an empty title.
    title = first == std::string::npos ? std::string() : title.substr(first, last - first + 1);
    return {nameOf(path), title.empty() ? nameOf(path) : title};
}

PackageManifest packageManifest(std::vector<PackageEntry> entries, const PackageChoices& choices,
                                const std::string& groupName) {
    PackageManifest manifest;
    manifest.page = std::string(kPageName);
    manifest.masteryScore = choices.masteryScore;
    const bool one = entries.size() == 1;
    // Must be read before entries is moved into the manifest below. A single passage gives the
    // package its own name, several take the group's.
    const std::string name = one ? stemOf(entries.front().passageName) : groupName;
    manifest.title = !choices.title.empty() ? choices.title
                     : one                  ? entries.front().title
                                            : groupName;
    // A chosen identifier is taken as it is, and manifestXml refuses it if it is not valid. A
    // derived one is made valid: the single passage LESSON1.TXT gives "zorvin-LESSON1".
    manifest.identifier =
        !choices.identifier.empty() ? choices.identifier : "zorvin-" + packageIdentifierFrom(name);
    manifest.entries = std::move(entries);
    return manifest;
}

int runScorm(const std::string& page, const std::string& source, const std::string& output,
             const PackageChoices& choices, std::ostream& out, std::ostream& err) {
    const std::string shownOutput = printableText(output);
    // Asked before any reading, since without zip support the rest of the work would be for
    // nothing.
    if (!canWriteZip()) {
        err << "zorvin: " << shownOutput << ": not written: this build cannot write zip files\n";
        return exitcode::kFatal;
    }
    std::string pageText;
    if (!readBuiltPage(page, pageText, err)) {
        return exitcode::kFatal;
    }
    Collected c;
    std::error_code ec;
    // A source that does not exist also gives false here and is then handled as a single passage.
    const bool folder = std::filesystem::is_directory(source, ec);
    if (folder) {
        Result<std::vector<std::string>> listed = passageFilesIn(source);
        if (!listed) {
            err << "zorvin: " << printableText(source)
                << ": cannot read directory: " << listed.failure().message() << '\n';
            return exitcode::kFatal;
        }
        const std::vector<std::string> names = std::move(listed).value();
        for (const std::string& name : names) {
            // Entries are counted, not names tried, so a rejected file takes no place. Once the
            // limit is reached, the remaining names are listed as left out without being checked.
            if (c.entries.size() == static_cast<std::size_t>(kMaxPassages)) {
                c.leftOut.push_back(name);
            } else {
                collect(pathInDirectory(source, name), c, out);
            }
        }
    } else {
        collect(source, c, out);
    }
    if (c.entries.empty()) {
        err << "zorvin: " << shownOutput << ": not written: no passage of " << printableText(source)
            << " can be used\n";
        return exitcode::kFatal;
    }
    // Takes a copy of the entries, because c.entries is counted again for the summary.
    const PackageManifest manifest = packageManifest(c.entries, choices, nameOf(source));
    std::string xml;
    try {
        xml = manifestXml(manifest);
    } catch (const std::invalid_argument& e) {
        err << "zorvin: " << shownOutput << ": not written: " << e.what() << '\n';
        return exitcode::kFatal;
    }
    const Result<std::string> built = pageWithPassages(pageText, c.files);
    if (!built) {
        err << "zorvin: " << printableText(page) << ": " << built.failure().message() << '\n';
        return exitcode::kFatal;
    }
    const std::string& written = built.value();
    std::vector<std::uint8_t> zip;
    try {
        // The page is stored under manifest.page, the same name the manifest's addresses use, so
        // the two cannot drift apart.
        zip = zipArchive({{"imsmanifest.xml", xml}, {manifest.page, written}});
    } catch (const ZipError& e) {
        err << "zorvin: " << shownOutput << ": not written: " << e.what() << '\n';
        return exitcode::kFatal;
    }
    // Only a view of the archive's bytes, so zip has to stay alive and unchanged until replaceFile
    // returns.
    const std::string_view bytes(reinterpret_cast<const char*>(zip.data()), zip.size());
    if (const Outcome replaced = replaceFile(output, bytes); !replaced) {
        err << "zorvin: " << shownOutput << ": cannot write: " << replaced.message() << '\n';
        return exitcode::kFatal;
    }
    const std::size_t n = c.entries.size();
    out << shownOutput << ": written with " << n << (n == 1 ? " passage" : " passages");
    // Passages left out do not make the run fail: with at least one entry packed it ends with kOk
    // and names the others here.
    if (!c.leftOut.empty()) {
        out << "; left out:";
        for (const std::string& name : c.leftOut) {
            out << ' ' << printableText(name);
        }
    }
    out << '\n';
    return exitcode::kOk;
}

}  // namespace zorvin
