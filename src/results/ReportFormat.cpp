/*
 * Prints a finished ReportCounter as aligned text tables or as CSV. Rows arrive one at a time from
 * the counter's visits, already grouped, and are formatted into one Buffered string that goes to
 * the stream in large pieces. Column widths come from measures the counter took beforehand, so a
 * row can be printed the moment it arrives and then forgotten. Texts shared by many rows, such as
 * titles and pupil names, are prepared once and looked up by number. The text report visits the
 * rows by pupil and then by passage; the CSV visits them by pupil only and adds the gap rows after
 * them.
 */
#include "results/ReportFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

namespace {

// Output is gathered and written a large piece at a time: a district's report has millions of
// lines.
class Buffered {
  public:
    // Keeps a reference, so the stream must outlive this object. What is still gathered is written
    // by the destructor, which is why the printing functions have no flush at their returns.
    explicit Buffered(std::ostream& out) : out_(out) {}
    ~Buffered() { flush(); }
    Buffered(const Buffered&) = delete;
    Buffered& operator=(const Buffered&) = delete;

    // The string to append to. It is the same object before and after a flush, so a caller may
    // hold the reference across lineDone.
    std::string& text() { return text_; }
    // Called after a whole line, so a piece can run past kPiece by part of a line but is not cut
    // within one.
    void lineDone() {
        if (text_.size() >= kPiece) {
            flush();
        }
    }
    void flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

  private:
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::ostream& out_;
    std::string text_;
};

// The numbers joined by the given text: {2, 3} with " and " gives "2 and 3". An empty list gives
// an empty text.
std::string numbers(const std::vector<int>& list, const char* between) {
    std::string out;
    for (int n : list) {
        // A number's text has at least one character, so out is empty only before the first one.
        if (!out.empty()) {
            out += between;
        }
        out += std::to_string(n);
    }
    return out;
}

// The table's words for the wrong answers chosen most: "3 (1 time)", "3 (5 times)", "2 and 3 (4
// each)" for a tie, or "-" when there is none.
std::string mostWrongText(const GapRow& row) {
    const std::vector<int> most = mostChosenWrong(row);
    if (most.empty()) {
        return "-";
    }
    // One count is read for the whole list, since its answers are tied and the first speaks for
    // the rest.
    const int times = row.wrongChosen[static_cast<std::size_t>(most.front())];
    if (most.size() > 1) {
        return numbers(most, " and ") + " (" + std::to_string(times) + " each)";
    }
    return std::to_string(most.front()) + " (" + std::to_string(times) +
           (times == 1 ? " time)" : " times)");
}

// Only 1 takes the singular, so 0 reads "0 exercises".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A cell of a text table: its printable text and the terminal cells it takes.
struct Cell {
    // A view, not a copy: the string it points into must stay unchanged until the line is written.
    std::string_view text;
    // Kept apart from text.size(), because a Hebrew letter takes two bytes in UTF-8 but one cell
    // on the terminal.
    int width = 0;
    bool numeric = false;
};

// One line of a text table: columns marked numeric are aligned right. The last column is
// never padded, so a text in reading order there is not pushed about by blanks. The line's
// length is found first and its bytes written in place: a district's report has millions of
// lines, and appending each piece of each one cost more than all the rest of the printing.
template <std::size_t N>
void tableLine(std::string& line, const std::array<Cell, N>& cells,
               const std::array<int, N>& widths) {
    // Starts as zeros, which leaves a last column of text with no padding.
    std::array<std::size_t, N> pads{};
    // For widths {5, 4} with "ab" as text and "7" as a number, the pads are 3 and 3, and the size
    // is 3 + (3 + 2 + 2) + (3 + 1) = 14 bytes.
    std::size_t size = 3;  // the blanks before the first cell, the line end
    for (std::size_t c = 0; c < N; ++c) {
        const bool last = c + 1 == N;
        if (cells[c].numeric || !last) {
            // A cell wider than its column gives a negative difference; without the max it would
            // turn into a huge unsigned count.
            pads[c] = static_cast<std::size_t>(std::max(0, widths[c] - cells[c].width));
        }
        // Pads are counted in terminal cells and texts in bytes. A blank is one of both, so the
        // sum is the exact number of bytes. It must match what the second loop writes, as nothing
        // there checks for the end.
        size += pads[c] + cells[c].text.size() + (last ? 0 : 2);
    }
    const std::size_t from = line.size();
    line.resize(from + size);
    // Taken after the resize, which may move the string's memory.
    char* at = line.data() + from;
    const auto blanks = [&at](std::size_t n) {
        std::memset(at, ' ', n);
        at += n;
    };
    const auto text = [&at](std::string_view t) {
        std::memcpy(at, t.data(), t.size());
        at += t.size();
    };
    blanks(2);
    for (std::size_t c = 0; c < N; ++c) {
        if (cells[c].numeric) {
            blanks(pads[c]);
            text(cells[c].text);
        } else {
            text(cells[c].text);
            blanks(pads[c]);
        }
        if (c + 1 < N) {
            blanks(2);
        }
    }
    *at = '\n';
}

// The header's widths are the least a column can have. Bytes serve as cells here because the
// header names are plain ASCII.
template <std::size_t N>
std::array<int, N> headerWidths(const std::array<const char*, N>& header) {
    std::array<int, N> widths{};
    for (std::size_t c = 0; c < N; ++c) {
        widths[c] = static_cast<int>(std::string_view(header[c]).size());
    }
    return widths;
}

// Sends the header through tableLine with the rows' widths, so a heading over a numeric column is
// aligned right like the figures below it.
template <std::size_t N>
void headerLine(std::string& line, const std::array<const char*, N>& header,
                const std::array<int, N>& widths, const std::array<bool, N>& numeric) {
    std::array<Cell, N> cells;
    for (std::size_t c = 0; c < N; ++c) {
        cells[c] = {header[c], static_cast<int>(std::string_view(header[c]).size()), numeric[c]};
    }
    tableLine(line, cells, widths);
}

// A whole number written into a cell's own room, without a text made for it.
class NumberCell {
  public:
    // A 64-bit number takes at most 20 characters with its sign, so it fits kRoom; the one extra
    // byte of digits_ is for the percent sign.
    void set(std::int64_t n, bool percent = false) {
        char* end = std::to_chars(digits_.data(), digits_.data() + kRoom, n).ptr;
        if (percent) {
            *end++ = '%';
        }
        size_ = static_cast<std::size_t>(end - digits_.data());
    }
    // The view points into this object and shows the new number after another set, so the line
    // must be written first.
    Cell cell() const {
        return {std::string_view(digits_.data(), size_), static_cast<int>(size_), true};
    }

  private:
    static constexpr std::size_t kRoom = 24;
    std::array<char, kRoom + 1> digits_{};
    std::size_t size_ = 0;
};

// The cells of a row's time and figures; the texts keep their room from row to row.
struct Figures {
    std::string when;
    int whenWidth = 0;
    NumberCell gaps, firstTry, secondTry, missed, grade;
    std::string time;
    std::int64_t timeOf = -1;

    // Overwrites what the last row left, so cells made from these members are good only until the
    // next call.
    void of(const ReportRow& r) {
        // A packed time has the fixed form that unpackTime rebuilds: plain ASCII, the T at index
        // 10 and the minutes ending at index 15. Other times may hold anything, so they are made
        // printable and measured.
        if (r.timePacked) {
            // "2026-12-22T09:30:05+02:00" shown "2026-12-22 09:30".
            when.assign(r.time.substr(0, 16));
            when[10] = ' ';
            whenWidth = 16;
        } else {
            when = printable(whenText(r.time));
            whenWidth = cellWidth(when);
        }
        gaps.set(r.gaps);
        firstTry.set(r.firstTry);
        secondTry.set(r.secondTry);
        missed.set(r.missed);
        grade.set(r.grade, true);
        // The duration's text is made again only when it differs from the row before.
        if (r.timeSpentMs != timeOf) {
            time = durationText(r.timeSpentMs);
            timeOf = r.timeSpentMs;
        }
    }
    Cell timeCell() const { return {time, static_cast<int>(time.size()), true}; }
};

// The width of "left" if some row of the table has it, else of "yes".
int finishedWidth(const RowMeasure& m) {
    return m.anyLeft ? 4 : 3;
}

// One duration is formatted for the whole column, so it has to be the one with the widest text. A
// wider one would still print but push the cells after it to the right.
int timeWidth(const RowMeasure& m) {
    return cellWidth(durationText(m.timeSpentMs));
}

// The order here is repeated in kPupilNumeric, in pupilWidths and in the cells of printPupils.
// Only position ties them together, so a column must be added or moved in all four.
constexpr std::array<const char*, 10> kPupilHeader = {"When",    "Passage", "Finished", "Gaps",
                                                      "1st try", "2nd try", "Missed",   "Grade",
                                                      "Time",    "Title"};
constexpr std::array<bool, 10> kPupilNumeric = {false, false, false, true, true,
                                                true,  true,  true,  true, false};
// The passage stands in the heading above this table, so it has no column. The same order is kept
// in kPassageNumeric, passageWidths and the cells of printPassages.
constexpr std::array<const char*, 9> kPassageHeader = {
    "When", "Finished", "Gaps", "1st try", "2nd try", "Missed", "Grade", "Time", "Pupil"};
constexpr std::array<bool, 9> kPassageNumeric = {false, false, true, true, true,
                                                 true,  true,  true, false};

// The wider of heading and rows for each column. The 1 added to the grade is its percent sign,
// which the measure leaves out.
std::array<int, 10> pupilWidths(const RowMeasure& m) {
    std::array<int, 10> w = headerWidths(kPupilHeader);
    const std::array<int, 10> rows = {m.when,       m.passage,   finishedWidth(m), m.gaps,
                                      m.firstTry,   m.secondTry, m.missed,         m.grade + 1,
                                      timeWidth(m), m.title};
    for (std::size_t c = 0; c < w.size(); ++c) {
        w[c] = std::max(w[c], rows[c]);
    }
    return w;
}

std::array<int, 9> passageWidths(const RowMeasure& m) {
    std::array<int, 9> w = headerWidths(kPassageHeader);
    const std::array<int, 9> rows = {m.when,      finishedWidth(m), m.gaps,
                                     m.firstTry,  m.secondTry,      m.missed,
                                     m.grade + 1, timeWidth(m),     m.pupil};
    for (std::size_t c = 0; c < w.size(); ++c) {
        w[c] = std::max(w[c], rows[c]);
    }
    return w;
}

// The gap table of a passage: few rows, measured and printed at once.
void printGaps(const PassageTable& passage, std::string& text) {
    constexpr std::array<const char*, 7> header = {
        "Gap", "1st try", "2nd try", "Missed", "Not reached", "Most chosen wrong answer", "Answer"};
    constexpr std::array<bool, 7> numeric = {true, true, true, true, true, false, false};
    // Held as strings until the end, because the widths are known only after the last row and the
    // cells below are views into them.
    std::vector<std::array<std::string, 7>> rows;
    std::array<int, 7> widths = headerWidths(header);
    for (const GapRow& g : passage.gaps) {
        rows.push_back({std::to_string(g.gap), std::to_string(g.firstTry),
                        std::to_string(g.secondTry), std::to_string(g.missed),
                        std::to_string(g.notReached), mostWrongText(g), printable(g.answer)});
        for (std::size_t c = 0; c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], cellWidth(rows.back()[c]));
        }
    }
    headerLine(text, header, widths, numeric);
    for (const auto& row : rows) {
        std::array<Cell, 7> cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            cells[c] = {row[c], cellWidth(row[c]), numeric[c]};
        }
        tableLine(text, cells, widths);
    }
}

// One table for each pupil, a new one begun when the pupil's number changes. This needs the rows
// of a pupil to come together; scattered ones would repeat the heading.
void printPupils(ReportCounter& counter, Buffered& out) {
    std::vector<std::string> files;
    std::vector<std::string> titles;
    for (const PassageTable& p : counter.passages()) {
        files.push_back(printable(p.file));
        titles.push_back(printable(p.title));
    }
    // Tells whether a table has begun. The number in current cannot, since 0 is a pupil's number
    // too.
    bool open = false;
    std::uint32_t current = 0;
    std::array<int, 10> widths{};
    Figures f;
    counter.forEachByPupil([&](const ReportRow& r) {
        std::string& text = out.text();
        if (!open || r.pupil != current) {
            if (open) {
                text += '\n';
            }
            open = true;
            current = r.pupil;
            const PupilTable& pupil = counter.pupils()[r.pupil];
            text += "Pupil " + printable(pupil.pupil) + ": " +
                    plural(pupil.exercises, "exercise", "exercises") + ", average grade " +
                    std::to_string(averageGrade(pupil.gradeSum, pupil.exercises)) + "%\n";
            // Measured for this pupil alone, so a long title in one pupil's table does not widen
            // another's.
            widths = pupilWidths(pupil.measure);
            headerLine(text, kPupilHeader, widths, kPupilNumeric);
        }
        f.of(r);
        const std::array<Cell, 10> cells = {Cell{f.when, f.whenWidth},
                                            Cell{files[r.passage], counter.fileWidth(r.passage)},
                                            Cell{r.finished ? "yes" : "left", r.finished ? 3 : 4},
                                            f.gaps.cell(),
                                            f.firstTry.cell(),
                                            f.secondTry.cell(),
                                            f.missed.cell(),
                                            f.grade.cell(),
                                            f.timeCell(),
                                            Cell{titles[r.passage], counter.titleWidth(r.passage)}};
        tableLine(text, cells, widths);
        out.lineDone();
    });
    // The blank line between tables is written when the next pupil begins, so the last table gets
    // its own here.
    if (open) {
        out.text() += '\n';
    }
}

void printPassages(ReportCounter& counter, Buffered& out) {
    std::vector<std::string> names;
    for (const PupilTable& p : counter.pupils()) {
        names.push_back(printable(p.pupil));
    }
    bool open = false;
    std::uint32_t current = 0;
    std::array<int, 9> widths{};
    Figures f;
    // Ends a passage's table with its gap table, which can only follow once the passage's last row
    // is printed.
    auto close = [&](std::uint32_t n) {
        const PassageTable& passage = counter.passages()[n];
        std::string& text = out.text();
        text += '\n';
        // With 10 exercises of which 7 have gap outcomes, the heading says "7 exercises (3 older
        // records without gap outcomes not counted)".
        const int older = passage.exercises - passage.withGapOutcomes;
        text += "Gaps of " + printable(passage.file) +
                ", hardest first: " + plural(passage.withGapOutcomes, "exercise", "exercises");
        if (older > 0) {
            text += " (" + plural(older, "older record", "older records") +
                    " without gap outcomes not counted)";
        }
        text += '\n';
        if (passage.gaps.empty()) {
            text += "  no gap outcomes recorded\n\n";
            return;
        }
        printGaps(passage, text);
        text += '\n';
    };
    counter.forEachByPassage([&](const ReportRow& r) {
        if (!open || r.passage != current) {
            // Must run before current is changed, as it still names the passage being ended.
            if (open) {
                close(current);
            }
            open = true;
            current = r.passage;
            const PassageTable& passage = counter.passages()[r.passage];
            out.text() += "Passage " + printable(passage.file) + ": " +
                          plural(passage.exercises, "exercise", "exercises") + " by " +
                          plural(passage.pupils, "pupil", "pupils") + ", average grade " +
                          std::to_string(averageGrade(passage.gradeSum, passage.exercises)) +
                          "%; " + printable(passage.title) + "\n";
            widths = passageWidths(passage.measure);
            headerLine(out.text(), kPassageHeader, widths, kPassageNumeric);
        }
        f.of(r);
        const std::array<Cell, 9> cells = {Cell{f.when, f.whenWidth},
                                           Cell{r.finished ? "yes" : "left", r.finished ? 3 : 4},
                                           f.gaps.cell(),
                                           f.firstTry.cell(),
                                           f.secondTry.cell(),
                                           f.missed.cell(),
                                           f.grade.cell(),
                                           f.timeCell(),
                                           Cell{names[r.pupil], counter.pupilWidth(r.pupil)}};
        tableLine(out.text(), cells, widths);
        out.lineDone();
    });
    // No later row ends the last passage, so it is closed here; with no rows there is nothing to
    // close.
    if (open) {
        close(current);
    }
}

// One CSV field, quoted only where needed: a "b" becomes "a ""b""". isText is false for figures
// made here, which need no mark against formulas.
std::string csvCell(std::string_view text, bool isText) {
    std::string cell = printable(text);
    // A spreadsheet takes a cell that begins with one of these as a formula to run.
    if (isText && !cell.empty() &&
        std::string_view("=+-@").find(cell.front()) != std::string::npos) {
        // Put in before the quoting, so that it ends up inside the quotes: =A1,B1 becomes
        // "'=A1,B1".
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

// Spreadsheets expect CR LF between rows.
void csvRow(std::string& line, std::initializer_list<std::string_view> cells) {
    // The cells are joined as they are, so each must be a plain number or word, or have been
    // through csvCell already.
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            line += ',';
        }
        first = false;
        line += cell;
    }
    line += "\r\n";
}

// Unlike csvRow, passes the names through csvCell itself.
void csvHeader(std::string& line, std::initializer_list<const char*> names) {
    std::vector<std::string> cells;
    for (const char* name : names) {
        cells.push_back(csvCell(name, true));
    }
    bool first = true;
    for (const std::string& cell : cells) {
        if (!first) {
            line += ',';
        }
        first = false;
        line += cell;
    }
    line += "\r\n";
}

}  // namespace

void printReportText(ReportCounter& counter, std::ostream& out) {
    Buffered text(out);
    // The early return still prints its line, because the buffer is written when it goes out of
    // scope.
    if (counter.records() == 0) {
        text.text() += "No results recorded.\n";
        return;
    }
    printPupils(counter, text);
    printPassages(counter, text);
}

void printReportCsv(ReportCounter& counter, std::ostream& out) {
    Buffered buffered(out);
    // Stays good through the flushes of lineDone, which empty this same string.
    std::string& text = buffered.text();
    // The byte order mark tells spreadsheets that the file is UTF-8, so Hebrew shows as such.
    text += "\xEF\xBB\xBF";
    csvHeader(text, {"pupil", "time", "machine", "file", "title", "finished", "gaps", "first try",
                     "second try", "missed", "grade", "seconds"});
    // Pupil names and titles are escaped once and then found by the row's number.
    std::vector<std::string> pupils;
    for (const PupilTable& p : counter.pupils()) {
        pupils.push_back(csvCell(p.pupil, true));
    }
    std::vector<std::string> titles;
    for (const PassageTable& p : counter.passages()) {
        titles.push_back(csvCell(p.title, true));
    }
    // Paths and machines by number, made into cells when first met.
    std::vector<std::string> paths;
    std::vector<std::string> machines;
    // The cell for number n. A first n of 5 grows the list to six and leaves 0 to 4 empty; a later
    // 2 finds its place empty and fills it. The view returned may be lost when the same list
    // grows, so a row asks each list only once.
    auto cellOf = [](std::vector<std::string>& cells, std::uint32_t n, const std::string& raw) {
        if (cells.size() <= n) {
            cells.resize(n + 1);
            cells[n] = csvCell(raw, true);
        } else if (cells[n].empty() && !raw.empty()) {
            cells[n] = csvCell(raw, true);
        }
        return std::string_view(cells[n]);
    };
    counter.forEachByPupil([&](const ReportRow& r) {
        // The time in full, seconds and zone included, where the text tables show it to the
        // minute.
        const std::string time = csvCell(r.time, true);
        const std::string gaps = std::to_string(r.gaps);
        const std::string firstTry = std::to_string(r.firstTry);
        const std::string secondTry = std::to_string(r.secondTry);
        const std::string missed = std::to_string(r.missed);
        const std::string grade = std::to_string(r.grade);
        // Whole seconds, the rest dropped: 1999 ms gives 1.
        const std::string seconds = std::to_string(r.timeSpentMs / 1000);
        csvRow(text,
               {pupils[r.pupil], time, cellOf(machines, r.machine, counter.machine(r.machine)),
                cellOf(paths, r.path, counter.path(r.path)), titles[r.passage],
                r.finished ? "yes" : "no", gaps, firstTry, secondTry, missed, grade, seconds});
        buffered.lineDone();
    });
    // An empty row sets the gap table apart from the exercises in the same file.
    text += "\r\n";
    csvHeader(text, {"file", "title", "gap", "first try", "second try", "missed", "not reached",
                     "wrong 2 chosen", "wrong 3 chosen", "most chosen wrong", "answer"});
    // The order gives passage numbers, so titles is indexed by n and not by the place in this
    // loop.
    for (const std::uint32_t n : counter.passageOrder()) {
        const PassageTable& passage = counter.passages()[n];
        const std::string file = csvCell(passage.file, true);
        for (const GapRow& g : passage.gaps) {
            const std::string gap = std::to_string(g.gap);
            const std::string firstTry = std::to_string(g.firstTry);
            const std::string secondTry = std::to_string(g.secondTry);
            const std::string missed = std::to_string(g.missed);
            const std::string notReached = std::to_string(g.notReached);
            // Indexed by the answer's own number, so no 1 or 2 is taken off.
            const std::string wrong2 = std::to_string(g.wrongChosen[2]);
            const std::string wrong3 = std::to_string(g.wrongChosen[3]);
            // A tie reads "2 3". With no wrong answer chosen the cell is empty, where the text
            // table has "-".
            const std::string most = csvCell(numbers(mostChosenWrong(g), " "), false);
            const std::string answer = csvCell(g.answer, true);
            csvRow(text, {file, titles[n], gap, firstTry, secondTry, missed, notReached, wrong2,
                          wrong3, most, answer});
            buffered.lineDone();
        }
    }
}

}  // namespace zorvin
