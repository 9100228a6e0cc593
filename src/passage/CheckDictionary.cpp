/*
 * Checks the bytes of a dictionary file and gathers what is found in a FileCheck.
 * checkDictionaryBytes decodes the bytes, hands the lines in file order to a DictionaryChecker and
 * calls finish after the last, since only then is it known whether the file holds an entry number.
 * The checker remembers the first line of each number and measures explanations against the screen
 * width of the passage beside the dictionary. Nothing found in the lines keeps the dictionary from
 * loading: such findings are warnings.
 */
#include "passage/CheckDictionary.h"

#include <algorithm>
#include <map>
#include <vector>

#include "passage/CheckExplanation.h"
#include "passage/CheckReport.h"
#include "passage/DictionaryPath.h"
#include "passage/SourceText.h"
#include "platform/Directory.h"
#include "platform/TextFile.h"
#include "screen/MarkedText.h"
#include "text/Points.h"

namespace zorvin {

namespace {

constexpr std::size_t kTitleRead = 81;
// A title of size 40 or less makes a 40-column passage, one of 41 or more an 80-column one;
// kTitleRead must stay above this limit for the test to tell them apart.
constexpr std::size_t kNarrowTitle = 40;

// Changes a to z only, whatever the locale, so other bytes of a file name pass as they are.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The entry numbers of a line: the digits of every "{N}" in it, as the lookup matches them.
template <typename Found>
void forEachEntryNumber(std::string_view line, Found found) {
    // In "{12}{}{3" only 12 is found: "{}" holds no digits and "{3" is not closed. The search goes
    // on just after each "{", so "{{5}" still gives 5.
    for (std::size_t open = line.find('{'); open != std::string_view::npos;
         open = line.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < line.size() && isDigit(line[end])) {
            ++end;
        }
        if (end > open + 1 && end < line.size() && line[end] == '}') {
            found(line.substr(open + 1, end - open - 1));
        }
    }
}

// The passage whose dictionary path is: the same name up to its last ".", then "TXT" in any
// case (the first in byte order). Empty when there is none.
std::string passageBeside(const std::string& path) {
    // A dot before the last slash belongs to a directory: "a.b/words" has no extension, and so no
    // passage.
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    // For "dir/A.MIL" the prefix is "dir/" and the stem "A.", its dot included, so a matching name
    // is the stem and three characters more.
    const std::string stem = path.substr(prefix.size(), dot + 1 - prefix.size());
    std::vector<std::string> names = listRegularFiles(directory).valueOr({});
    // With both A.TXT and A.txt present, A.TXT sorts first and is taken.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.size() != stem.size() + 3 || name.compare(0, stem.size(), stem) != 0) {
            continue;
        }
        std::string ext = name.substr(stem.size());
        std::transform(ext.begin(), ext.end(), ext.begin(), upper);
        if (ext == "TXT") {
            return prefix + name;
        }
    }
    return {};
}

// The screen width of the passage at path, from its title line as the loader reads it; 0 when
// it cannot be read.
int passageWidth(const std::string& path) {
    TextFile file;
    // An empty path means that passageBeside found nothing, and is caught before any file is
    // opened.
    if (path.empty() || !openSourceText(file, path, TextKind::Passage)) {
        return 0;
    }
    return file.readLine(kTitleRead).size() > kNarrowTitle ? 80 : 40;
}

// Takes the lines in file order, then finish(). The order matters: the first line given for a
// number counts as the one the lookup shows.
class DictionaryChecker {
  public:
    DictionaryChecker(const std::string& path, bool readingOrder, FindingList& list)
        : list_(list), readingOrder_(readingOrder) {
        const std::string passage = passageBeside(path);
        width_ = passageWidth(passage);
        // The text for messages is made while 0 still means an unknown width; the next step
        // replaces 0 by 80, after which a guessed width could not be told from one that was read.
        screen_ = width_ == 0 ? std::string("an 80-column passage")
                              : std::string(width_ == 80 ? "an 80" : "a 40") +
                                    "-column passage (\"" + passage + "\")";
        width_ = width_ == 0 ? 80 : width_;
    }

    void line(int lineNumber, const std::string& whole) {
        lines_ = lineNumber;
        // Letters count, not the points on them.
        if (charCount(whole) > kMaxDictionaryLine) {
            tooLong(lineNumber, whole);
        }
        // Numbers beyond the cut are not entered in firstLines_, so a later line that holds one
        // within its kept part still counts as its first.
        const std::string_view kept =
            std::string_view(whole).substr(0, bytesOfChars(whole, kMaxDictionaryLine));
        // Becomes true when at least one number is new here. A line with nothing but repeated
        // numbers is not shown by the lookup, so its width is not worth a warning.
        bool shown = false;
        forEachEntryNumber(kept, [&](std::string_view number) {
            const auto [at, fresh] = firstLines_.emplace(std::string(number), lineNumber);
            shown = shown || fresh;
            // A number that stands twice on the same line is not fresh the second time, but hides
            // no other line, so it gives no warning.
            if (!fresh && at->second != lineNumber) {
                warn(lineNumber, "entry number " + std::string(number) + " is on line " +
                                     std::to_string(at->second) +
                                     " already, and the lookup shows that line, never this one");
            }
        });
        const int room = explanationRoom(width_);
        if (const int width = explanationWidth(kept); shown && width > room) {
            warn(lineNumber, "the explanation takes " + std::to_string(width) +
                                 " cells, and the lookup box of " + screen_ + " holds " +
                                 std::to_string(room) + ": pupils see it cut");
        }
    }

    // The summary's count of entries; a file without any is noted.
    std::size_t finish() {
        if (firstLines_.empty()) {
            warn(0,
                 "no line holds an entry number such as \"{1}\", so no word of a passage "
                 "finds its explanation here");
        }
        // Counts different numbers, not lines: "{1}{2}" on one line and "{1}" on another make 2.
        // They are compared as text, so "{01}" and "{1}" are two entries.
        return firstLines_.size();
    }
    int lines() const { return lines_; }

  private:
    void warn(int line, std::string message) {
        list_.add(FindingKind::Warning, line, 0, std::move(message));
    }

    void tooLong(int lineNumber, const std::string& whole) {
        // Which characters are cut is plain only in the stored order.
        const std::size_t chars = charCount(whole);
        std::string message = readingOrder_ ? "the line is " + std::to_string(chars) +
                                                  " characters long, and the lookup keeps " +
                                                  std::to_string(kMaxDictionaryLine) + " of them"
                                            : "the line holds " + std::to_string(chars) +
                                                  " characters, and the lookup reads its first " +
                                                  std::to_string(kMaxDictionaryLine) +
                                                  ": the rest never shows";
        std::string lost;
        // Looks only at what lies past the cut, and lists the numbers there as "4, 5" for the
        // warning.
        forEachEntryNumber(std::string_view(whole).substr(bytesOfChars(whole, kMaxDictionaryLine)),
                           [&](std::string_view number) {
                               lost += (lost.empty() ? "" : ", ") + std::string(number);
                           });
        if (!lost.empty()) {
            message += "; entry numbers in the rest are never found: " + lost;
        }
        warn(lineNumber, message);
    }

    FindingList& list_;
    bool readingOrder_;
    int width_ = 80;
    std::string screen_;
    // The lookup shows the first line that holds "{N}", read up to kMaxDictionaryLine
    // characters.
    std::map<std::string, int, std::less<>> firstLines_;
    int lines_ = 0;
};

}  // namespace

FileCheck checkDictionaryBytes(std::string_view bytes, const std::string& path,
                               std::optional<TextEncoding> stated) {
    FileCheck check;
    FindingList list;
    TextFile file;
    // Must come first: it readies file for the loop below and gives the encoding that the checker
    // asks for.
    VisualText source = readChecked(bytes, path, TextKind::Dictionary, stated, file, check, list);
    list.add(FindingKind::Note, 0, 0,
             "read as a dictionary; whether each dictionary word of its passage has a line here "
             "is checked with the passage");
    // The explanation box shows such a character wrongly, but the lookup still finds its line.
    for (SourceNote& note : source.notes) {
        list.add(FindingKind::Warning, note.line, note.column, std::move(note.message));
    }
    // Notes left out of either kind are added to the warnings, because here an unusable character
    // does not stop the file from loading.
    list.countLeftOut(FindingKind::Warning, source.warningsLeftOut + source.unusableLeftOut);
    source.notes.clear();
    DictionaryChecker checker(path, isReadingOrder(source.encoding.encoding), list);
    int lineNumber = 0;
    while (!file.eof()) {
        // The limit is that of a whole file, not the lookup's, so that the checker sees the full
        // line and can tell what would be cut.
        checker.line(++lineNumber, file.readLine(kMaxTextFileBytes));
    }
    const std::size_t entries = checker.finish();
    // The findings must be in check before the verdict is made, as check.count() reads them there.
    list.moveInto(check);
    check.loads = true;
    check.verdict = loadsVerdict(check.count(FindingKind::Warning)) + ": a dictionary of " +
                    plural(entries, "entry number") + ", " +
                    plural(static_cast<std::size_t>(checker.lines()), "line");
    return check;
}

}  // namespace zorvin
