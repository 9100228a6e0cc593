/*
 * Compares a parsed passage with the room the screen layout gives it and with its dictionary, and
 * returns remarks for the teacher sorted by file line. Nothing here changes or refuses the
 * passage; what does not fit becomes a note. passageWarnings runs the checks of one Collector over
 * the passage and the line numbers the parser recorded, takes the notes out, hands that list to
 * two further checks and sorts once more. The Collector's checks do not read each other's notes,
 * so their order matters only among notes for the same line, but take() empties the list and has
 * to come last.
 */
#include "passage/PassageWarnings.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "model/ScreenLayout.h"
#include "passage/CheckAnswerShape.h"
#include "passage/CheckExplanation.h"
#include "passage/CheckRegions.h"
#include "passage/DictionaryPath.h"
#include "passage/SourceText.h"
#include "platform/TextFile.h"
#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"
#include "text/Cp862.h"
#include "text/Points.h"

namespace zorvin {

namespace {

// The label that follows the title on the exercise screen's title row.
constexpr std::string_view kTitleLabel = " :עטקה םש"_cp;

std::string num(int n) {
    return std::to_string(n);
}

// "a 40-column passage", "an 80-column passage".
std::string aWide(int width, std::string_view what) {
    const std::string n = num(width);
    // Numbers read aloud as "eight...", "eleven" and "eighteen" need "an": 80 gives "an
    // 80-column", 40 gives "a 40-column".
    const bool vowel = n.front() == '8' || n == "11" || n == "18";
    return (vowel ? "an " : "a ") + n + "-column " + std::string(what);
}

// Splits at "#", the row break the parser puts between joined lines. "A#B" gives "A" and "B"; a
// text without "#", even an empty one, gives one row, so the result is never empty. The rows are
// views into text and are valid only as long as it is.
std::vector<std::string_view> rows(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto hash = text.find('#');
        parts.push_back(text.substr(0, hash));
        if (hash == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(hash + 1);
    }
}

// The widest row of text, the last stored row counted with extra cells.
int widestRow(std::string_view text, int extraOnLast) {
    const std::vector<std::string_view> parts = rows(text);
    int widest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The parser puts each further answer line in front of the text so far, so the line that
        // carried the label, with its full stop, is the last stored row. That is why the extra
        // cells go to the last row and not to the first.
        const int width =
            markedWidth(parts[i], Markup::Writer) + (i + 1 == parts.size() ? extraOnLast : 0);
        widest = std::max(widest, width);
    }
    return widest;
}

// The file's lines as the reader reads them: at most 80 characters, without leading blanks.
std::vector<std::string> readerLines(std::string_view visualText) {
    TextFile file;
    file.openFromMemory(visualText, {});
    std::vector<std::string> lines;
    while (!file.eof()) {
        std::string line = file.readLine(kMaxModelText);
        trimSpaces(line, true, false);
        // Blank lines are kept as empty strings, so that lines[i] stays file line i + 1.
        lines.push_back(std::move(line));
    }
    return lines;
}

// Gathers the notes of one passage. It keeps references to the passage and its sources, so both
// must outlive it, and the sources must come from the same parse or the notes would name the wrong
// lines.
class Collector {
  public:
    Collector(const Passage& p, const PassageSources& s)
        : p_(p), s_(s), layout_(layoutFor(p.screenWidth)) {}

    void title() {
        std::string title(p_.line(0));
        // The parser pads every line to 76 characters, the title too. Without trimming the end, a
        // title of 20 characters would count as 76 columns.
        trimSpaces(title, true, true);
        // Letters count, not the points on them.
        const int needed = static_cast<int>(charCount(title) + kTitleLabel.size());
        if (needed > layout_.titleRoom) {
            add(1, "the title is too wide for the title row: with the label after it, it takes " +
                       num(needed) + " columns, and " + aWide(layout_.width, "screen") +
                       " has room for " + num(layout_.titleRoom));
        }
    }

    void textLines() {
        // The end line is never drawn.
        for (int n = 1; n < p_.lineCount; ++n) {
            // The stored line has its leading blanks removed after padding, so its blanks at the
            // end count towards the width. A short line with 10 leading blanks is stored as 66
            // characters, however few letters it holds.
            const int width = markedWidth(p_.line(n), Markup::Passage);
            if (width <= layout_.paneRoom) {
                continue;
            }
            // A reading-order file never shows where its lines stand when stored: its width
            // is counted as the teacher wrote it.
            const std::string pane = "the passage pane of " + aWide(layout_.width, "passage");
            add(n + 1, s_.readingOrder
                           ? "the text line is " + num(width) +
                                 " characters wide, markers left out; " + pane + " shows " +
                                 num(layout_.paneRoom)
                           : "the text line fills " + num(width) +
                                 " cells (from its first non-blank character to column 76, "
                                 "markers left out), and " +
                                 pane + " holds " + num(layout_.paneRoom));
        }
    }

    void answersAndFeedback() {
        for (int q = 1; q <= p_.questionCount; ++q) {
            const auto qi = static_cast<std::size_t>(q);
            for (std::size_t a = 1; a <= 3; ++a) {
                const std::string what = "answer " + num(static_cast<int>(a)) + " of gap " + num(q);
                const std::string_view answer = textOf(p_.answerTexts[qi][a]);
                // The line of the answer's label, used even when the row that is too wide came
                // from one of the lines joined to it.
                const int line = s_.answerLines[qi][a];
                // The window number is drawn right after the answer's full stop.
                const int width = widestRow(answer, 1);
                if (width > layout_.answerRoom) {
                    add(line, what + " takes " + num(width) +
                                  " cells with its window number, and an answer window of " +
                                  aWide(layout_.width, "passage") + " holds " +
                                  num(layout_.answerRoom));
                }
                // A null entry means that the answer has no feedback text, so this test must come
                // before the text is read.
                if (p_.feedbackTexts[qi][a]) {
                    const int fw = widestRow(*p_.feedbackTexts[qi][a], 0);
                    if (fw > layout_.feedbackRoom) {
                        add(s_.feedbackLines[qi][a], "a line of the feedback text of " + what +
                                                         " takes " + num(fw) +
                                                         " cells, and the message box of " +
                                                         aWide(layout_.width, "passage") +
                                                         " holds " + num(layout_.feedbackRoom));
                    }
                }
            }
        }
    }

    void closingText() {
        const int width = widestRow(p_.closingText(), 0);
        if (width > layout_.closingRoom) {
            add(s_.closingLine, "a line of the closing text takes " + num(width) +
                                    " cells, and the results board of " +
                                    aWide(layout_.width, "passage") + " holds " +
                                    num(layout_.closingRoom));
        }
    }

    // Tags in reading order: by line, and within a line from its end to its start.
    void gapTags() {
        // Indexed by gap number; slot 0 stays unused.
        std::vector<bool> tagged(static_cast<std::size_t>(p_.questionCount) + 1, false);
        int previous = 0;
        // The end line is included here, unlike in textLines: it is not drawn, but a tag standing
        // on it still counts as present.
        for (int n = 1; n <= p_.lineCount; ++n) {
            const std::string_view line = p_.line(n);
            for (std::size_t i = line.size(); i-- > 0;) {
                if (line[i] != ']') {
                    continue;
                }
                // Walks left from the "]" over the digits before it. For "[12]" at the start of a
                // line, i is 3 and start stops at 1, leaving the two characters "12".
                std::size_t start = i;
                while (start > 0 && isDigit(line[start - 1])) {
                    --start;
                }
                // Passes over brackets that are not a tag: no digits, no room for a "[", or
                // another character in its place. The limit of three digits also keeps std::stoi
                // below from throwing on a number too large for int.
                if (start == i || start == 0 || line[start - 1] != '[' || i - start > 3) {
                    continue;
                }
                const int gap = std::stoi(std::string(line.substr(start, i - start)));
                if (gap >= 1 && gap <= p_.questionCount) {
                    tagged[static_cast<std::size_t>(gap)] = true;
                } else {
                    add(n + 1, "the text holds the gap tag [" + num(gap) +
                                   "], but the question section has no block for gap " + num(gap));
                }
                // Equal numbers are reported too, so a repeated tag gets a note.
                if (gap <= previous) {
                    add(n + 1, "the gap tag [" + num(gap) + "] comes after [" + num(previous) +
                                   "] in reading order; gaps are numbered in the order they are "
                                   "read");
                }
                // Keeps the highest number so far, not the last one. With the tags 1, 3, 2, 4 only
                // 2 is reported; 4 is compared with 3 and passes. A number without a question
                // block raises it as well.
                previous = std::max(previous, gap);
            }
        }
        for (int q = 1; q <= p_.questionCount; ++q) {
            if (!tagged[static_cast<std::size_t>(q)]) {
                // A missing tag has no text line to point at, so the note goes to the label line
                // of the gap's first answer.
                add(s_.answerLines[static_cast<std::size_t>(q)][1],
                    "gap " + num(q) + " has a question block, but its tag [" + num(q) +
                        "] is not in the text");
            }
        }
    }

    // Works in three steps: collect the entry numbers the marked words name, open the dictionary,
    // then look up each number once. It stops early when there is nothing to look up or no
    // dictionary can be opened.
    void dictionary(const std::string& path) {
        if (p_.markerCount == 0) {
            return;
        }
        // The first text line of each entry number.
        std::map<std::string, int> numbers;
        for (int k = 1; k <= p_.markerCount; ++k) {
            const DictMarker& m = p_.dictMarkers[static_cast<std::size_t>(k)];
            const std::string_view line = p_.line(m.line);
            // The marker's column is the 1-based place of its "}", so this is the 0-based index of
            // the "}". In "ab12}" the column is 5, start moves from 4 to 2 and the number is "12".
            auto start = static_cast<std::size_t>(m.column - 1);
            const std::size_t end = start;
            while (start > 0 && isDigit(line[start - 1])) {
                --start;
            }
            if (start == end) {
                add(m.line + 1, s_.readingOrder
                                    ? "a dictionary word has no entry number: digits must stand "
                                      "right after its \"{\""
                                    : "a dictionary word has no entry number: digits must stand "
                                      "right before its \"}\"");
                continue;
            }
            // emplace leaves an existing entry alone, and the parser numbers the markers in
            // reading order, so the first line that uses a number is kept. The key is the text of
            // the digits: "07" and "7" are separate entries, as the lookup compares the tag
            // literally.
            numbers.emplace(std::string(line.substr(start, end - start)), m.line + 1);
        }
        // With no number at all, each marked word already has its own note and a dictionary would
        // not be consulted.
        if (numbers.empty()) {
            return;
        }
        const std::string dictionary = findDictionaryFile(path);
        TextFile file;
        VisualText source;
        if (dictionary.empty() ||
            !openSourceText(file, dictionary, TextKind::Dictionary, &source)) {
            // Counted as the summary line counts them: every marked word, with the entry
            // numbers they name when that is another count.
            const int words = p_.markerCount;
            const auto entries = static_cast<int>(numbers.size());
            // Five marked words that name three numbers give "5 dictionary words (3 entry
            // numbers)". Words without a number are in the first count only.
            std::string what = num(words) + (words == 1 ? " dictionary word" : " dictionary words");
            if (entries != words) {
                what += " (" + num(entries) + (entries == 1 ? " entry number)" : " entry numbers)");
            }
            // The map is ordered by text, "10" before "2", so the note stands at the first use of
            // the number that sorts first.
            add(numbers.begin()->second,
                "the passage marks " + what + ", but there is no dictionary file \"" +
                    path.substr(0, static_cast<std::size_t>(lastPosOf(path, "."))) + "MIL\"");
            return;
        }
        // What the dictionary's own lines hold that the explanation box would show wrongly.
        for (const SourceNote& note : source.notes) {
            // A note's line always refers to the passage file, so the dictionary's own line and
            // column go into the message.
            add(numbers.begin()->second, "in the dictionary \"" + dictionary + "\", line " +
                                             num(note.line) + " column " + num(note.column) + ": " +
                                             note.message);
        }
        std::vector<std::string> lines;
        while (!file.eof()) {
            // Read once and searched for every number. A tag beyond the length limit is not found,
            // and lines[i] is dictionary line i + 1.
            lines.push_back(file.readLine(kMaxDictionaryLine));
        }
        const int room = explanationRoom(layout_.width);
        for (const auto& [number, line] : numbers) {
            // The lookup shows the first line that holds the tag.
            const std::string tag = "{" + number + "}";
            const auto found = std::find_if(lines.begin(), lines.end(),
                                            [&](const std::string& l) { return contains(l, tag); });
            // The missing case must be tested first, since the next branch reads *found.
            if (found == lines.end()) {
                add(line, noLine(number, dictionary));
            } else if (const int width = explanationWidth(*found); width > room) {
                add(line, tooWide(number, static_cast<int>(found - lines.begin()) + 1, dictionary,
                                  width, room));
            }
        }
    }

    std::vector<PassageNote> take() {
        // A stable sort keeps notes for the same line in the order the checks made them.
        std::stable_sort(
            notes_.begin(), notes_.end(),
            [](const PassageNote& a, const PassageNote& b) { return a.line < b.line; });
        return std::move(notes_);
    }

  private:
    void add(int line, std::string message) { notes_.push_back({line, std::move(message)}); }

    static std::string noLine(const std::string& number, const std::string& dictionary) {
        return "dictionary word number " + number + " has no line in \"" + dictionary +
               "\" (a line holding \"{" + number + "}\")";
    }

    std::string tooWide(const std::string& number, int dictionaryLine,
                        const std::string& dictionary, int width, int room) const {
        return "the explanation of dictionary word number " + number + " (line " +
               num(dictionaryLine) + " of \"" + dictionary + "\") takes " + num(width) +
               " cells, and the lookup box of " + aWide(layout_.width, "passage") + " holds " +
               num(room) + ": pupils see it cut";
    }

    const Passage& p_;
    const PassageSources& s_;
    const ScreenLayout layout_;
    std::vector<PassageNote> notes_;
};

}  // namespace

// path is the passage file's path and serves only to find the dictionary; visualText should be the
// text the passage was parsed from, because its line positions are used beside those in sources.
std::vector<PassageNote> passageWarnings(const Passage& passage, const PassageSources& sources,
                                         const std::string& path, std::string_view visualText) {
    Collector c(passage, sources);
    c.title();
    c.textLines();
    c.answersAndFeedback();
    c.closingText();
    c.gapTags();
    c.dictionary(path);
    std::vector<PassageNote> notes = c.take();
    answerShapeWarnings(passage, sources, readerLines(visualText), notes);
    regionWarnings(passage, notes);
    // The two checks above receive the list after take() has sorted it, so it is sorted again to
    // put their notes in line order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const PassageNote& a, const PassageNote& b) { return a.line < b.line; });
    return notes;
}

}  // namespace zorvin
