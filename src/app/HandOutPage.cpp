/*
 * Makes a copy of the built web page that carries the passages of one folder. runPage reads the
 * page, lists the folder and hands each name to addCheckedPassage, which gathers the files that
 * can go in and the names of those that cannot. pageWithPassages then sets the files into the page
 * text, and replaceFile writes the result. The output is touched only in that last step, so an
 * earlier failure returns without having changed it.
 */
#include "app/HandOutPage.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/PageFiles.h"
#include "passage/Catalogue.h"
#include "passage/Check.h"
#include "passage/DictionaryPath.h"
#include "platform/Directory.h"
#include "platform/Errors.h"
#include "platform/ReplaceFile.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPageName = "zorvin.html";
// The built page is some 400 KB; this leaves room for a page full of passages.
constexpr std::size_t kMaxPageBytes = 64u << 20;

}  // namespace

std::string findBuiltPage() {
    std::error_code ec;
    // With an error_code read_symlink does not throw; a link that cannot be read only means that
    // the place beside the program is not tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> places;
    if (!ec) {
        // The link names the program file itself, so its parent is the folder to start from.
        // lexically_normal folds the dots by text alone: /opt/z/bin/../share becomes /opt/z/share.
        places.push_back((exe.parent_path() / ZORVIN_DATA_FROM_BIN / kPageName).lexically_normal());
    }
    // A program run from its build tree takes the page of that build before an installed one.
    places.emplace_back(ZORVIN_BUILT_PAGE);
    places.emplace_back(fs::path(ZORVIN_DATA_DIR) / kPageName);
    for (const fs::path& place : places) {
        if (isReadableFile(place.string())) {
            return place.string();
        }
    }
    return {};
}

bool readBuiltPage(const std::string& page, std::string& text, std::ostream& err) {
    if (page.empty()) {
        err << "zorvin: the web page is not installed with this program (build it with "
               "scripts/web.sh)\n";
        return false;
    }
    Result<std::string> read = readWholeFile(page, kMaxPageBytes);
    if (!read) {
        err << "zorvin: " << printableText(page) << ": cannot read: " << read.failure().message()
            << '\n';
        return false;
    }
    text = std::move(read).value();
    return true;
}

int runPage(const std::string& page, const std::string& folder, const std::string& output,
            std::ostream& out, std::ostream& err) {
    std::string pageText;
    if (!readBuiltPage(page, pageText, err)) {
        return exitcode::kFatal;
    }
    Result<std::vector<std::string>> listed = passageFilesIn(folder);
    if (!listed) {
        err << "zorvin: " << printableText(folder)
            << ": cannot read directory: " << listed.failure().message() << '\n';
        return exitcode::kFatal;
    }
    const std::vector<std::string> names = std::move(listed).value();
    std::vector<PageFile> files;
    std::vector<std::string> leftOut;
    std::size_t passages = 0;
    for (const std::string& name : names) {
        // The limit counts passages, so a dictionary that comes along does not use it up. Names
        // beyond it are listed as left out and not checked.
        if (passages == static_cast<std::size_t>(kMaxPassages)) {
            leftOut.push_back(name);
            continue;
        }
        // True stands for the passage alone: when only its dictionary fails, the passage still
        // counts and the dictionary's name is in leftOut.
        if (addCheckedPassage(pathInDirectory(folder, name), files, leftOut, out)) {
            ++passages;
        }
    }
    const std::string shownOutput = printableText(output);
    // An empty folder ends here too, since no name was ever counted.
    if (passages == 0) {
        err << "zorvin: " << shownOutput << ": not written: no passage of " << printableText(folder)
            << " can be used\n";
        return exitcode::kFatal;
    }
    const Result<std::string> built = pageWithPassages(pageText, files);
    if (!built) {
        err << "zorvin: " << printableText(page) << ": " << built.failure().message() << '\n';
        return exitcode::kFatal;
    }
    const std::string& written = built.value();
    if (const Outcome replaced = replaceFile(output, written); !replaced) {
        err << "zorvin: " << shownOutput << ": cannot write: " << replaced.message() << '\n';
        return exitcode::kFatal;
    }
    out << shownOutput << ": written with " << passages
        << (passages == 1 ? " passage" : " passages");
    if (!leftOut.empty()) {
        out << "; left out:";
        for (const std::string& name : leftOut) {
            out << ' ' << printableText(name);
        }
    }
    out << '\n';
    return exitcode::kOk;
}

}  // namespace zorvin
