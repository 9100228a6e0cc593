/*
 * Prints the finished report tables in two forms, as aligned text for a terminal and as CSV for a
 * spreadsheet. Both walk the same pupils, passages and gaps; the text form collects rows in a
 * TextTable, which measures all of them before it writes any, while the CSV form writes row by row
 * through csvRow. Text from the records passes through printable on its way out, in
 * TextTable::add, in csvCell or at the call, so that control characters do not reach the output.
 */
#include "app/ReportFormat.h"

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "screen/Cp862.h"

namespace zorvin {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Cells a text takes on a terminal: combining points (Hebrew vowel signs) take none.
int displayWidth(const std::string& text) {
    // wcwidth needs a UTF-8 character type, which the program's own locale may not have.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = decodeUtf8(text, i);
        int w = 1;
        // ASCII is one cell without asking, and so is everything when the locale could not be
        // made.
        if (utf8 != static_cast<locale_t>(0) && cp > 0x7F) {
            const locale_t previous = ::uselocale(utf8);
            w = ::wcwidth(static_cast<wchar_t>(cp));
            ::uselocale(previous);
            // wcwidth gives -1 for what it holds unprintable; taken as it is, that would make the
            // text narrower.
            if (w < 0) {
                w = 1;
            }
        }
        width += w;
    }
    return width;
}

// Sixteen characters reach just to the end of the minutes; a text that is shorter or has no T at
// place 10 is shown unchanged.
std::string whenText(const std::string& iso) {
    // "2026-12-22T09:30:05+02:00" is shown "2026-12-22 09:30".
    if (iso.size() >= 16 && iso[10] == 'T') {
        return iso.substr(0, 10) + " " + iso.substr(11, 5);
    }
    return iso;
}

// Part seconds are dropped and hours appear only when there are some: 3725000 ms is 3725 s, shown
// "1:02:05", and 65000 ms is "1:05". A negative time counts as zero.
std::string durationText(std::int64_t ms) {
    const std::int64_t seconds = ms < 0 ? 0 : ms / 1000;
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = seconds / 60 % 60;
    const std::int64_t s = seconds % 60;
    auto two = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return (h > 0 ? std::to_string(h) + ":" + two(m) : std::to_string(m)) + ":" + two(s);
}

std::string numbers(const std::vector<int>& list, const char* between) {
    std::string out;
    for (int n : list) {
        if (!out.empty()) {
            out += between;
        }
        out += std::to_string(n);
    }
    return out;
}

// Takes the count of the first number for them all, so mostChosenWrong has to list only answers
// chosen equally often. With 2 and 3 chosen four times each the text is "2 and 3 (4 each)", with 3
// chosen once "3 (1 time)".
std::string mostWrongText(const GapRow& row) {
    const std::vector<int> most = mostChosenWrong(row);
    if (most.empty()) {
        return "-";
    }
    const int times = row.wrongChosen[static_cast<std::size_t>(most.front())];
    if (most.size() > 1) {
        return numbers(most, " and ") + " (" + std::to_string(times) + " each)";
    }
    return std::to_string(most.front()) + " (" + std::to_string(times) +
           (times == 1 ? " time)" : " times)");
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A text table: a header row, then rows; columns marked numeric are aligned right. The last
// column is never padded, so a text in reading order there is not pushed about by blanks.
class TextTable {
  public:
    // numeric sets the number of columns, so neither the header nor a row may have more cells than
    // it has flags; print would go past the end of widths.
    TextTable(std::vector<std::string> header, std::vector<bool> numeric)
        : numeric_(std::move(numeric)) {
        rows_.push_back(std::move(header));
    }
    void add(std::vector<std::string> row) {
        // Cells are cleaned before they are measured, so the width counted is that of the text
        // written, and a line break in a title cannot split a row.
        for (std::string& cell : row) {
            cell = printable(cell);
        }
        rows_.push_back(std::move(row));
    }
    void print(std::ostream& out) const {
        std::vector<int> widths(numeric_.size(), 0);
        for (const auto& row : rows_) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                widths[c] = std::max(widths[c], displayWidth(row[c]));
            }
        }
        for (const auto& row : rows_) {
            std::string line = "  ";
            for (std::size_t c = 0; c < row.size(); ++c) {
                // widths[c] is the widest cell of the column, header included, so the difference
                // is never negative; in the Grade column, at five cells wide by its heading, "85%"
                // gets two blanks.
                const std::string pad(static_cast<std::size_t>(widths[c] - displayWidth(row[c])),
                                      ' ');
                const bool last = c + 1 == row.size();
                if (numeric_[c]) {
                    line += pad + row[c];
                } else {
                    line += row[c] + (last ? "" : pad);
                }
                if (!last) {
                    line += "  ";
                }
            }
            out << line << "\n";
        }
    }

  private:
    std::vector<bool> numeric_;
    std::vector<std::vector<std::string>> rows_;
};

// isText is false for numbers made by the program, which need no guard against formulas. The
// apostrophe goes in before the cell is quoted: =a,"b" first becomes '=a,"b" and then "'=a,""b""".
std::string csvCell(const std::string& text, bool isText) {
    std::string cell = printable(text);
    // A spreadsheet takes a cell that begins with one of these as a formula to run.
    if (isText && !cell.empty() &&
        std::string_view("=+-@").find(cell.front()) != std::string::npos) {
        cell.insert(0, "'");
    }
    if (cell.find_first_of(",\"\n\r") == std::string::npos) {
        return cell;
    }
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    return quoted + "\"";
}

void csvRow(std::ostream& out, const std::vector<std::pair<std::string, bool>>& cells) {
    std::string line;
    for (const auto& [text, isText] : cells) {
        if (!line.empty()) {
            line += ',';
        }
        line += csvCell(text, isText);
    }
    // Spreadsheets expect CR LF between rows.
    out << line << "\r\n";
}

}  // namespace

std::string printable(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const long cp = decodeUtf8(text, i);
        // Tests the code point and not the bytes, as 0x90 is a control character on its own but
        // also the second byte of the Hebrew letter alef, D7 90.
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        appendUtf8CodePoint(out, control ? kReplacement : static_cast<char32_t>(cp));
    }
    return out;
}

// Prints one table for each pupil, then for each passage a table of its exercises and one of its
// gaps. The rows keep the order they have in tables; nothing is sorted here.
void printReportText(const ReportTables& tables, std::ostream& out) {
    for (const PupilTable& pupil : tables.pupils) {
        out << "Pupil " << printable(pupil.pupil) << ": "
            << plural(static_cast<int>(pupil.records.size()), "exercise", "exercises")
            << ", average grade " << averageGrade(pupil.records) << "%\n";
        // The flags stand for the headings one by one, and the cells added below must keep the
        // same order.
        TextTable table({"When", "Passage", "Finished", "Gaps", "1st try", "2nd try", "Missed",
                         "Grade", "Time", "Title"},
                        {false, false, false, true, true, true, true, true, true, false});
        for (const ResultRecord* r : pupil.records) {
            // The folder is cut off here; the CSV form keeps the file as recorded.
            const auto slash = r->file.find_last_of('/');
            table.add({whenText(r->time),
                       slash == std::string::npos ? r->file : r->file.substr(slash + 1),
                       r->finished ? "yes" : "left", std::to_string(r->gaps),
                       std::to_string(r->firstTry), std::to_string(r->secondTry),
                       std::to_string(r->missed), std::to_string(r->grade) + "%",
                       durationText(r->timeSpentMs), r->title});
        }
        table.print(out);
        out << "\n";
    }
    for (const PassageTable& passage : tables.passages) {
        out << "Passage " << printable(passage.file) << ": "
            << plural(static_cast<int>(passage.records.size()), "exercise", "exercises") << " by "
            << plural(passage.pupils, "pupil", "pupils") << ", average grade "
            << averageGrade(passage.records) << "%; " << printable(passage.title) << "\n";
        TextTable table(
            {"When", "Finished", "Gaps", "1st try", "2nd try", "Missed", "Grade", "Time", "Pupil"},
            {false, false, true, true, true, true, true, true, false});
        for (const ResultRecord* r : passage.records) {
            table.add({whenText(r->time), r->finished ? "yes" : "left", std::to_string(r->gaps),
                       std::to_string(r->firstTry), std::to_string(r->secondTry),
                       std::to_string(r->missed), std::to_string(r->grade) + "%",
                       durationText(r->timeSpentMs), r->pupil});
        }
        table.print(out);
        out << "\n";

        // With five records of which three have gap outcomes, the line says "3 exercises (2 older
        // records without gap outcomes not counted)".
        const int older = static_cast<int>(passage.records.size()) - passage.withGapOutcomes;
        out << "Gaps of " << printable(passage.file)
            << ", hardest first: " << plural(passage.withGapOutcomes, "exercise", "exercises");
        if (older > 0) {
            out << " (" << plural(older, "older record", "older records")
                << " without gap outcomes not counted)";
        }
        out << "\n";
        if (passage.gaps.empty()) {
            out << "  no gap outcomes recorded\n\n";
            continue;
        }
        TextTable gaps({"Gap", "1st try", "2nd try", "Missed", "Not reached",
                        "Most chosen wrong answer", "Answer"},
                       {true, true, true, true, true, false, false});
        for (const GapRow& g : passage.gaps) {
            gaps.add({std::to_string(g.gap), std::to_string(g.firstTry),
                      std::to_string(g.secondTry), std::to_string(g.missed),
                      std::to_string(g.notReached), mostWrongText(g), g.answer});
        }
        gaps.print(out);
        out << "\n";
    }
}

// Writes two tables into one file, each with its own header row, parted by an empty line: a row
// for each record, then a row for each gap of each passage. The headers come out even when there
// are no rows.
void printReportCsv(const ReportTables& tables, std::ostream& out) {
    // The byte order mark tells spreadsheets that the file is UTF-8, so Hebrew shows as such.
    out << "\xEF\xBB\xBF";
    csvRow(out, {{"pupil", true},
                 {"time", true},
                 {"machine", true},
                 {"file", true},
                 {"title", true},
                 {"finished", true},
                 {"gaps", true},
                 {"first try", true},
                 {"second try", true},
                 {"missed", true},
                 {"grade", true},
                 {"seconds", true}});
    for (const PupilTable& pupil : tables.pupils) {
        for (const ResultRecord* r : pupil.records) {
            csvRow(out, {{r->pupil, true},
                         {r->time, true},
                         {r->machine, true},
                         {r->file, true},
                         {r->title, true},
                         {r->finished ? "yes" : "no", true},
                         {std::to_string(r->gaps), false},
                         {std::to_string(r->firstTry), false},
                         {std::to_string(r->secondTry), false},
                         {std::to_string(r->missed), false},
                         {std::to_string(r->grade), false},
                         {std::to_string(r->timeSpentMs / 1000), false}});
        }
    }
    out << "\r\n";
    csvRow(out, {{"file", true},
                 {"title", true},
                 {"gap", true},
                 {"first try", true},
                 {"second try", true},
                 {"missed", true},
                 {"not reached", true},
                 {"wrong 2 chosen", true},
                 {"wrong 3 chosen", true},
                 {"most chosen wrong", true},
                 {"answer", true}});
    for (const PassageTable& passage : tables.passages) {
        for (const GapRow& g : passage.gaps) {
            // wrongChosen is indexed by the answer's own number, as in mostWrongText, so places 2
            // and 3 must exist. Answers tied for most chosen are parted by a blank, as in "2 3",
            // which needs no quoting in CSV.
            csvRow(out, {{passage.file, true},
                         {passage.title, true},
                         {std::to_string(g.gap), false},
                         {std::to_string(g.firstTry), false},
                         {std::to_string(g.secondTry), false},
                         {std::to_string(g.missed), false},
                         {std::to_string(g.notReached), false},
                         {std::to_string(g.wrongChosen[2]), false},
                         {std::to_string(g.wrongChosen[3]), false},
                         {numbers(mostChosenWrong(g), " "), false},
                         {g.answer, true}});
        }
    }
}

}  // namespace zorvin
