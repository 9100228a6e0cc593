/*
 * Warns where the answers of a gap will not show as their lines in the file suggest. For each gap
 * it first counts the rows of the three stored answers, then goes back to the file's lines to find
 * the one a warning should point at. The passage, its sources and the lines are only read, through
 * references; what is found is appended to the caller's notes.
 */
#include "passage/CheckAnswerShape.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace zorvin {

namespace {

std::string num(int n) {
    return std::to_string(n);
}

// The line is in visual order, so the label stands at its end: for a = 2 it must end in ".2". One
// digit is enough, as the callers here ask for 1 to 4.
bool endsWithLabel(std::string_view line, int a) {
    return line.size() >= 2 && line[line.size() - 2] == '.' &&
           line.back() == static_cast<char>('0' + a);
}

// The line that ends an answer's lines, as the reader stops at it: a feedback line, a tag line,
// "^^^", or the next answer's label.
bool stopsAnswer(std::string_view line, int a) {
    // The line must not be empty, since back() needs a character; fileLinesOf passes over empty
    // lines before it asks.
    const char last = line.back();
    return last == '!' || last == ']' || last == '^' || endsWithLabel(line, a + 1);
}

// "#" parts the rows of a text, so "ab#cd" has 2 rows and an empty text has 1.
int rowsOf(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '#'));
}

// Holds references to all it is given, so it must not outlive the arguments of
// answerShapeWarnings.
class Shapes {
  public:
    Shapes(const Passage& p, const PassageSources& s, const std::vector<std::string>& lines,
           std::vector<PassageNote>& notes)
        : p_(p), s_(s), lines_(lines), notes_(notes) {}

    // All three row counts are taken before any answer is judged, because answer() compares one
    // answer with the others. Answers are numbered from 1, and index 0 of rows stays unused.
    void gap(int q) {
        const auto qi = static_cast<std::size_t>(q);
        std::array<int, 4> rows{};
        for (int a = 1; a <= 3; ++a) {
            rows[static_cast<std::size_t>(a)] = static_cast<int>(
                rowsOfStored(textOf(p_.answerTexts[qi][static_cast<std::size_t>(a)])));
        }
        // Answer 1 is left out here, as its feedback text is not shown; the flag changes only the
        // wording of a warning, not whether there is one.
        bool anyFeedback = false;
        for (int a = 2; a <= 3; ++a) {
            anyFeedback = anyFeedback || p_.feedbackTexts[qi][static_cast<std::size_t>(a)];
        }
        for (int a = 1; a <= 3; ++a) {
            answer(q, a, rows, anyFeedback);
        }
        if (p_.feedbackTexts[qi][1]) {
            notes_.push_back({s_.feedbackLines[qi][1],
                              "the feedback text of answer 1 of gap " + num(q) +
                                  " is never shown: answer 1 is the right answer, and the drill "
                                  "praises a pupil who picks it"});
        }
    }

  private:
    static std::size_t rowsOfStored(std::string_view text) {
        return static_cast<std::size_t>(rowsOf(text));
    }

    std::string bangRule() const {
        return s_.readingOrder ? "begin it with \"!\"" : "end it with \"!\"";
    }

    // Gives the file lines that make up answer a of gap q and fills rowsPerLine in step, one count
    // for each line. The result is empty when the label line is not a line of the file, and
    // answer() then reports nothing.
    std::vector<int> fileLinesOf(int q, int a, std::vector<int>& rowsPerLine) const {
        const int label = s_.answerLines[static_cast<std::size_t>(q)][static_cast<std::size_t>(a)];
        std::vector<int> lines;
        if (label < 1 || static_cast<std::size_t>(label) > lines_.size()) {
            return lines;
        }
        // A tag line carries answer 1 up to its first ".1".
        std::string_view first = lines_[static_cast<std::size_t>(label - 1)];
        if (!endsWithLabel(first, a)) {
            first = first.substr(0, first.find(".1"));
        }
        lines.push_back(label);
        rowsPerLine.push_back(rowsOf(first));
        for (auto n = static_cast<std::size_t>(label) + 1; n <= lines_.size(); ++n) {
            const std::string& line = lines_[n - 1];
            if (line.empty()) {
                continue;
            }
            if (stopsAnswer(line, a)) {
                break;
            }
            lines.push_back(static_cast<int>(n));
            rowsPerLine.push_back(rowsOf(line));
        }
        return lines;
    }

    void answer(int q, int a, const std::array<int, 4>& rows, bool anyFeedback) {
        const std::string what = "answer " + num(a) + " of gap " + num(q);
        std::vector<int> rowsPerLine;
        const std::vector<int> lines = fileLinesOf(q, a, rowsPerLine);
        if (lines.empty()) {
            return;
        }
        const int own = rows[static_cast<std::size_t>(a)];
        // The answer's other rows look like a feedback text without its "!": it has none of
        // its own, and another answer of the gap is one row.
        std::vector<int> single;
        for (int b = 1; b <= 3; ++b) {
            if (b != a && rows[static_cast<std::size_t>(b)] == 1) {
                single.push_back(b);
            }
        }
        // For example, answer 2 stands on two file lines and has no feedback text, while answer 1
        // has one row: the second line may well be feedback that lacks its mark.
        const bool looksLikeFeedback =
            lines.size() > 1 && !single.empty() &&
            !p_.feedbackTexts[static_cast<std::size_t>(q)][static_cast<std::size_t>(a)];
        if (own > 2) {
            // The first line whose rows go beyond the window's two.
            int at = lines.back();
            // With 1, 1 and 2 rows on three lines the sum runs 1, 2, 4, so the warning points at
            // the third line. If the sum stays within two, the last line is kept.
            int sum = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                sum += rowsPerLine[i];
                if (sum > 2) {
                    at = lines[i];
                    break;
                }
            }
            std::string message = what + " has " + num(own) +
                                  " lines, and an answer window shows two: its rows from this "
                                  "line on are drawn over the second";
            // lines[1] exists here, as looksLikeFeedback asks for more than one line. The hint
            // joins this warning, and the return below keeps the answer from getting a second one.
            if (looksLikeFeedback) {
                message += "; if line " + num(lines[1]) + " begins the feedback text of " + what +
                           ", " + bangRule();
            }
            notes_.push_back({at, message});
            return;
        }
        if (!looksLikeFeedback) {
            return;
        }
        std::string others;
        for (std::size_t i = 0; i < single.size(); ++i) {
            others += (i == 0 ? "" : " and ") + num(single[i]);
        }
        notes_.push_back(
            {lines[1], "this line is read as a second row of " + what +
                           " and shown in its answer window, while " +
                           (single.size() == 1 ? "answer " + others + " has one row"
                                               : "answers " + others + " have one row each") +
                           (anyFeedback ? "" : " and the gap has no feedback text") +
                           "; if it is meant as the feedback text of " + what + ", " + bangRule()});
    }

    const Passage& p_;
    const PassageSources& s_;
    const std::vector<std::string>& lines_;
    std::vector<PassageNote>& notes_;
};

}  // namespace

// Notes are appended gap by gap, not sorted by line.
void answerShapeWarnings(const Passage& passage, const PassageSources& sources,
                         const std::vector<std::string>& fileLines,
                         std::vector<PassageNote>& notes) {
    Shapes shapes(passage, sources, fileLines, notes);
    for (int q = 1; q <= passage.questionCount; ++q) {
        shapes.gap(q);
    }
}

}  // namespace zorvin
