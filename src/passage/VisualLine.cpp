/*
 * Converts one line between reading order, where marks stand among the text as typed, and the
 * stored visual line, where they stand at the edges of the text as drawn. Both ways first take
 * marks and points out into a Split, order the bare text with orderRightToLeft and then put them
 * back, so that brackets and digits belonging to marks do not disturb the ordering. Toward the
 * screen, the spans of the marks must be found before the marks are placed. The way back tries
 * candidate readings and accepts one only if toVisualLine turns it into the same bytes; otherwise
 * it forces the order.
 */
#include "passage/VisualLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "passage/Bidi.h"
#include "passage/TextEncoding.h"
#include "text/Cp862.h"
#include "text/Points.h"

namespace zorvin {

namespace {

constexpr char32_t kRightToLeftOverride = U'\u202E';
constexpr char32_t kPopFormatting = U'\u202C';
constexpr std::string_view kOpeningMarks = "~@#$^&*|";
constexpr std::size_t kMaxTagDigits = 3;
constexpr std::size_t kEndMarkLength = 3;

enum class Family { Gap, Word, Emphasis, Break, EndMark, Label, Colour };

// A mark taken out of its line. Going to the screen, at is set first, the span follows from it and
// position from the span; coming back from a visual line, only position is set and the span fields
// stay unused.
struct Mark {
    Family family;
    bool opens;
    char colour = 0;      // the character of an opening-text colour mark
    std::string stored;   // code page 862, as it stands in a visual line
    std::u32string read;  // as it stands in a reading-order line
    std::size_t at = 0;   // text characters before it in reading order
    int column = 0;       // in the reading-order line, from 1
    std::size_t spanFrom = 0, spanTo = 0;
    bool paired = false;
    std::size_t position = 0;  // text characters left of it in the visual line
};

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

std::u32string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

Mark makeMark(Family family, bool opens, std::string stored, std::string_view read) {
    Mark m{};
    m.family = family;
    m.opens = opens;
    m.stored = std::move(stored);
    m.read = widen(read);
    return m;
}

// Reading forms of the marks, from their stored forms.
Mark gapTag(const std::string& digits) {
    return makeMark(Family::Gap, true, "[" + digits + "]", "[" + digits + "]");
}
Mark gapEnd() {
    return makeMark(Family::Gap, false, "[]", "[]");
}
// The stored form has number and brace the other way round from the reading form: {12 is kept as
// 12}, since the start of a word is its right end on the screen. The digits themselves stay in
// order.
Mark wordStart(const std::string& digits) {
    return makeMark(Family::Word, true, digits + "}", "{" + digits);
}
Mark wordEnd() {
    return makeMark(Family::Word, false, "{", "}");
}
Mark label(char digit) {
    return makeMark(Family::Label, true, std::string{'.', digit}, std::string{digit, '.'});
}
Mark endMark(std::size_t length) {
    const std::string run(length, '^');
    return makeMark(Family::EndMark, false, run, run);
}
Mark single(Family family, bool opens, char c) {
    Mark m = makeMark(family, opens, std::string(1, c), std::string(1, c));
    // Only colour marks carry their character, so findSpans pairs @ with @ and not with &, while ~
    // and | both have 0 here and can pair with each other.
    if (family == Family::Colour) {
        m.colour = c;
    }
    return m;
}

// Text and points run in step, one entry to a character. So do columns after splitReading;
// splitVisual leaves them empty, as it reports no places.
struct Split {
    std::u32string text;
    std::vector<int> columns;         // of each text character
    std::vector<std::string> points;  // of each text character: its point pairs as stored
    std::vector<Mark> marks;          // in reading order
};

constexpr char32_t kShin = U'\u05E9';
constexpr char32_t kShinDot = U'\u05C1';
constexpr char32_t kSinDot = U'\u05C2';
constexpr char32_t kDagesh = U'\u05BC';
constexpr char32_t kHet = U'\u05D7';
constexpr char32_t kAyin = U'\u05E2';

bool isHebrewLetter(char32_t c) {
    return c >= U'\u05D0' && c <= U'\u05EA';
}

std::string pointName(char32_t p) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(p));
    return buffer;
}

// What is wrong with point p standing on base (none: at the start of the line or right after a
// mark), which carries `already` points. Nothing when it is right.
// The vowel points, sheva and the hataf vowels among them: one to a letter.
bool isVowel(char32_t p) {
    return (p >= 0x05B0 && p <= 0x05BB) || p == 0x05C7;
}

// The first problem found is the one told. Telling does not mean dropping: splitReading drops a
// point only when it has no base or the letter is full, so a point on a digit, say, is noted and
// kept.
std::optional<std::string> pointProblem(char32_t p, std::optional<char32_t> base,
                                        std::string_view already) {
    if (!base || !isHebrewLetter(*base)) {
        return "the Hebrew point " + pointName(p) +
               " stands on no letter; it belongs right after the letter it points" +
               (base ? std::string()
                     : std::string(" (not after a mark or at the line's start; it is left out)"));
    }
    if ((p == kShinDot || p == kSinDot) && *base != kShin) {
        return "the " + std::string(p == kShinDot ? "shin" : "sin") + " dot " + pointName(p) +
               " stands on a letter other than shin";
    }
    // already holds two bytes to a point, a lead and a code, so half its size is the number of
    // points.
    if (already.size() / 2 >= static_cast<std::size_t>(kMaxCellPoints)) {
        return "more than " + std::to_string(kMaxCellPoints) + " points on one letter; the point " +
               pointName(p) + " is left out";
    }
    if (p == kDagesh && (*base == kHet || *base == kAyin)) {
        return "the dagesh " + pointName(p) +
               " stands on a letter that never takes one (het, ayin)";
    }
    // The code bytes stand at the odd places, hence the start at 1 and the step of 2. The loop
    // runs for a new vowel only, so a dagesh beside a vowel raises nothing.
    for (std::size_t k = 1; k < already.size() && isVowel(p); k += 2) {
        if (const char32_t other = pointCodeOf(static_cast<std::uint8_t>(already[k]));
            isVowel(other)) {
            return "the vowel " + pointName(p) + " stands on a letter that has the vowel " +
                   pointName(other) + " already; a letter takes one vowel";
        }
    }
    return std::nullopt;
}

// Takes the marks out of a reading-order line, and the points off the letters they stand on.
Split splitReading(std::u32string_view line, MarkStyle style, std::vector<LineNote>& notes) {
    Split s;
    bool lineStart = true;   // only blanks and gap tags so far
    bool afterText = false;  // the character just before is one of the text
    std::vector<bool> colourOpen(128, false);
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = line[i];
        const int column = static_cast<int>(i) + 1;
        if (isPointCode(c)) {
            if (const std::optional<std::string> problem = pointProblem(
                    c, afterText ? std::optional(s.text.back()) : std::nullopt,
                    afterText ? std::string_view(s.points.back()) : std::string_view())) {
                notes.push_back({column, *problem, false});
            }
            // The stored pair is the lead and the low byte of the code: U+05BC becomes the lead
            // and BC. afterText is left alone, so a second point joins the same letter.
            if (afterText && s.points.back().size() < 2 * kMaxCellPoints) {
                s.points.back() += kPointLead;
                s.points.back() += static_cast<char>(c & 0xFF);
            }
            ++i;
            continue;
        }
        std::optional<Mark> mark;
        std::size_t length = 1;
        if (style == MarkStyle::Opening) {
            // The same character opens and closes a colour, so its state flips at each meeting:
            // the first @ of a line opens, the second closes, the third opens again. Nothing
            // carries over to the next line. The test for below 128 also keeps c inside
            // colourOpen.
            if (c < 128 && kOpeningMarks.find(static_cast<char>(c)) != std::string_view::npos) {
                const auto ch = static_cast<char>(c);
                mark = single(Family::Colour, !colourOpen[c], ch);
                colourOpen[c] = !colourOpen[c];
            }
        } else if (c == U'[') {
            std::size_t j = i + 1;
            // At [1234] the scan stops after three digits and finds 4 where ] must be, so the
            // bracket stays ordinary text. No digits at all make [] the end of a gap.
            while (j < line.size() && isDigit(line[j]) && j - i - 1 < kMaxTagDigits) {
                ++j;
            }
            if (j < line.size() && line[j] == U']') {
                const std::string digits(line.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         line.begin() + static_cast<std::ptrdiff_t>(j));
                mark = digits.empty() ? gapEnd() : gapTag(digits);
                length = j + 1 - i;
            }
        } else if (c == U'{') {
            std::size_t j = i + 1;
            while (j < line.size() && isDigit(line[j])) {
                ++j;
            }
            // An opening brace is a mark even with no digits after it, and the number of digits
            // has no limit here.
            mark = wordStart(std::string(line.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         line.begin() + static_cast<std::ptrdiff_t>(j)));
            length = j - i;
        } else if (c == U'}') {
            mark = wordEnd();
        } else if (c == U'~' || c == U'|') {
            mark = single(Family::Emphasis, c == U'~', static_cast<char>(c));
        } else if (c == U'#') {
            mark = single(Family::Break, false, '#');
        } else if (c == U'^') {
            std::size_t j = i;
            while (j < line.size() && line[j] == U'^') {
                ++j;
            }
            if (j - i >= kEndMarkLength) {
                mark = endMark(j - i);
                length = j - i;
            }
        } else if (lineStart && c >= U'1' && c <= U'3' && i + 1 < line.size() &&
                   line[i + 1] == U'.' && (i + 2 >= line.size() || !isDigit(line[i + 2]))) {
            // Only 1 to 3 with a period, at the line's start, is a label; 1.5 is not, as a digit
            // follows the period. In [2]1. it still is, because gap tags keep lineStart true.
            mark = label(static_cast<char>(c));
            length = 2;
        }
        if (mark) {
            if (mark->family != Family::Gap || !mark->opens) {
                lineStart = false;
            }
            mark->at = s.text.size();
            mark->column = column;
            s.marks.push_back(std::move(*mark));
            afterText = false;
        } else {
            if (c != U' ') {
                lineStart = false;
            }
            s.text.push_back(c);
            s.columns.push_back(column);
            s.points.emplace_back();
            afterText = true;
        }
        i += length;
    }
    return s;
}

// What each mark marks: to its partner, or to the line's end or from its start.
void findSpans(std::vector<Mark>& marks, std::size_t textLength) {
    std::size_t lastBreak = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        Mark& m = marks[i];
        if (m.paired) {
            continue;
        }
        // A break marks what comes before it, back to the previous break or the line's start:
        // breaks at 4 and 9 get the spans 0-4 and 4-9.
        if (m.family == Family::Break) {
            m.spanFrom = lastBreak;
            m.spanTo = m.at;
            lastBreak = m.at;
            continue;
        }
        // A closer met here had no opener, or an earlier turn of the loop would have paired it, so
        // it takes all the text before it. End marks come this way as well.
        if (!m.opens) {
            m.spanFrom = 0;
            m.spanTo = m.at;
            continue;
        }
        m.spanFrom = m.at;
        m.spanTo = textLength;
        if (m.family == Family::Label) {
            continue;
        }
        // Only the next free mark of the same family and colour is looked at. With openers at 0
        // and 3 and a closer at 5, the first runs to the line's end and the second gets 3-5.
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
            Mark& other = marks[j];
            if (other.family != m.family || other.colour != m.colour || other.paired) {
                continue;
            }
            if (!other.opens) {
                m.spanTo = other.at;
                other.spanFrom = m.at;
                other.spanTo = other.at;
                m.paired = other.paired = true;
            }
            // A second opener before any closer: this one runs on to the line's end.
            break;
        }
    }
}

// Places each mark at the edge of its text on the screen; notes a mark whose text is not one
// piece there.
void placeMarks(std::vector<Mark>& marks, const BidiLine& bidi, std::size_t textLength,
                std::vector<LineNote>& notes) {
    // From place in reading order to place on the screen. An entry stays empty for a character
    // that logicalIndex does not name, and the loops below pass over it.
    std::vector<std::optional<std::size_t>> visualOf(textLength);
    for (std::size_t v = 0; v < bidi.logicalIndex.size(); ++v) {
        visualOf[bidi.logicalIndex[v]] = v;
    }
    const std::size_t shown = bidi.shown.size();
    for (Mark& m : marks) {
        std::size_t lo = shown;
        std::size_t hi = 0;
        std::size_t count = 0;
        for (std::size_t i = m.spanFrom; i < m.spanTo; ++i) {
            if (visualOf[i]) {
                lo = std::min(lo, *visualOf[i]);
                hi = std::max(hi, *visualOf[i]);
                ++count;
            }
        }
        if (count == 0) {
            // Nothing marked: the mark stands where reading goes on after the text before it.
            std::optional<std::size_t> before;
            for (std::size_t i = m.at; i-- > 0;) {
                if (visualOf[i]) {
                    before = i;
                    break;
                }
            }
            // With nothing shown before it, the mark goes to the right end, where the line begins.
            // Otherwise reading leaves a right-to-left character on its left side and a
            // left-to-right one on its right: after screen character 7 that is position 7 or 8.
            if (!before) {
                m.position = shown;
            } else {
                const bool rtl = bidi.levels[*before] % 2 == 1;
                m.position = rtl ? *visualOf[*before] : *visualOf[*before] + 1;
            }
            continue;
        }
        // An opener goes to the right of its text and a closer to the left. In a line of five
        // Hebrew letters, a gap over the first two covers screen places 3 and 4: its tag gets
        // position 5 and its end 3. When hi - lo + 1 equals count, no other text lies in between.
        m.position = m.opens ? hi + 1 : lo;
        bool whole = hi - lo + 1 == count;
        if (!m.paired && m.family != Family::Break) {
            // Running to the line's end means the left end of the screen line, and from its
            // start the right end.
            whole = whole && (m.opens ? lo == 0 : hi + 1 == shown);
        }
        // This break's text begins the line, so it must also reach the right end of the screen
        // line.
        if (m.family == Family::Break && m.spanFrom == 0) {
            whole = whole && hi + 1 == shown;
        }
        if (!whole) {
            notes.push_back({m.column,
                             "the text that \"" + std::string(m.read.begin(), m.read.end()) +
                                 "\" marks does not stand in one piece on the screen (the mark is "
                                 "inside a number or a Latin word, or between them); pupils will "
                                 "see it out of its reading order",
                             false});
        }
    }
}

std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Why the screen cannot show c, with the likely way out.
std::string unshowable(char32_t c) {
    if (c == kNotACharacter) {
        return "a byte here is not a character of the file's encoding";
    }
    if (c >= 0x0591 && c <= 0x05AF) {
        return "the Hebrew accent " + hex(c) +
               " cannot be shown on the screen; write the text without accents (vowel points "
               "are shown)";
    }
    if (c == 0x05C0 || c == 0x05C3 || c == 0x05C6) {
        return "the Hebrew punctuation " + hex(c) + " cannot be shown on the screen";
    }
    if (c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D || c == 0x05F3 || c == 0x05F4) {
        return "the typographic quotation mark " + hex(c) +
               " cannot be shown on the screen; use the plain ' or \"";
    }
    if (c == 0x2013 || c == 0x2014 || c == 0x05BE) {
        return "the long dash " + hex(c) + " cannot be shown on the screen; use -";
    }
    if (c == 0x2026) {
        return "the ellipsis " + hex(c) + " cannot be shown on the screen; use ...";
    }
    return "the character " + hex(c) + " cannot be shown on the screen";
}

bool isBidiMark(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

std::string visualFromSplit(Split& s, std::vector<LineNote>& notes) {
    const BidiLine bidi = orderRightToLeft(s.text);
    findSpans(s.marks, s.text.size());
    placeMarks(s.marks, bidi, s.text.size(), notes);
    // Marks at one place stand right to left in their reading order.
    std::vector<std::size_t> order(s.marks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Output runs left to right while reading runs the other way, so at one place the later mark
    // is written first: [3] and then 1. at the line's start come out as .1[3], to be read from the
    // right.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (s.marks[a].position != s.marks[b].position) {
            return s.marks[a].position < s.marks[b].position;
        }
        return a > b;
    });
    std::string out;
    out.reserve(bidi.shown.size() + s.marks.size() * 3);
    std::size_t next = 0;
    for (std::size_t v = 0; v <= bidi.shown.size(); ++v) {
        while (next < order.size() && s.marks[order[next]].position == v) {
            const Mark& m = s.marks[order[next]];
            // A word whose right end shows 5, with entry 12, would be stored as 512} and read back
            // as entry 512.
            if (m.family == Family::Word && m.opens && !out.empty() && out.back() >= '0' &&
                out.back() <= '9') {
                notes.push_back({m.column,
                                 "the dictionary word ends on the screen with a digit, which "
                                 "would be read as part of its entry number",
                                 false});
            }
            out += m.stored;
            ++next;
        }
        if (v == bidi.shown.size()) {
            break;
        }
        const char32_t c = bidi.shown[v];
        const std::size_t logical = bidi.logicalIndex[v];
        // Direction marks show nothing themselves, so they are left out without a note.
        if (isBidiMark(c)) {
            continue;
        }
        const int code = c == kNotACharacter ? -1 : unicodeToCp862(c);
        const int column = s.columns[logical];
        if (code < 0) {
            notes.push_back({column, unshowable(c), true});
            // The question mark holds the character's place, so the rest of the line keeps its
            // layout. Points that stood on the character are not written.
            out.push_back('?');
            continue;
        }
        out.push_back(static_cast<char>(static_cast<unsigned char>(code)));
        // The points follow their letter's byte, which is how splitVisual finds their owner again.
        out += s.points[logical];
        if (c < 32 || c == 127) {
            notes.push_back({column,
                             c == U'\t' ? "a tab shows on the screen as a symbol, not as blanks; "
                                          "use blanks"
                                        : "the control character " + hex(c) +
                                              " shows on the screen as a symbol",
                             false});
        }
    }
    return out;
}

// Takes the marks out of a visual line. Positions count text characters from the left.
Split splitVisual(std::string_view line, MarkStyle style) {
    Split s;
    // The label: "." and 1-3 as the line's last characters but for blanks and gap tags.
    std::optional<std::size_t> labelAt;
    if (style == MarkStyle::Passage) {
        std::size_t end = line.size();
        // Trims from the right end, where reading begins, the blanks and numbered gap tags that
        // may stand before a label. In .1[3] the tag is cut off and the period and 1 are then
        // found. An empty [] is not skipped, as at least one digit must stand between the
        // brackets.
        for (;;) {
            while (end > 0 && line[end - 1] == ' ') {
                --end;
            }
            if (end >= 3 && line[end - 1] == ']') {
                std::size_t j = end - 1;
                while (j > 0 && line[j - 1] >= '0' && line[j - 1] <= '9') {
                    --j;
                }
                if (j < end - 1 && j > 0 && line[j - 1] == '[') {
                    end = j - 1;
                    continue;
                }
            }
            break;
        }
        // In 5.1 the digit before the period makes it a number, not a label.
        if (end >= 2 && line[end - 2] == '.' && line[end - 1] >= '1' && line[end - 1] <= '3' &&
            (end == 2 || !(line[end - 3] >= '0' && line[end - 3] <= '9'))) {
            labelAt = end - 2;
        }
    }
    bool afterText = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (pointPairAt(line, i)) {
            // A letter's points go with it.
            if (afterText) {
                s.points.back() += line.substr(i, 2);
            }
            // A pair at the line's start or right after a mark has no letter to join and is passed
            // over.
            i += 2;
            continue;
        }
        std::optional<Mark> mark;
        std::size_t length = 1;
        if (style == MarkStyle::Opening) {
            if (kOpeningMarks.find(c) != std::string_view::npos) {
                // Openers and closers need no telling apart on this way, since joinReading uses
                // just the position and the reading form.
                mark = single(Family::Colour, false, c);
            }
        } else if (labelAt && i == *labelAt) {
            mark = label(line[i + 1]);
            length = 2;
        } else if (c == '[') {
            std::size_t j = i + 1;
            while (j < line.size() && line[j] >= '0' && line[j] <= '9' &&
                   j - i - 1 < kMaxTagDigits) {
                ++j;
            }
            if (j < line.size() && line[j] == ']') {
                const std::string digits(line.substr(i + 1, j - i - 1));
                mark = digits.empty() ? gapEnd() : gapTag(digits);
                length = j + 1 - i;
            }
        } else if ((c >= '0' && c <= '9') || c == '}') {
            std::size_t j = i;
            while (j < line.size() && line[j] >= '0' && line[j] <= '9') {
                ++j;
            }
            // Digits make a mark only with a closing brace right after them; otherwise just the
            // first is taken as text and the next one is looked at afresh.
            if (j < line.size() && line[j] == '}') {
                mark = wordStart(std::string(line.substr(i, j - i)));
                length = j + 1 - i;
            }
        } else if (c == '{') {
            // On the screen the left brace stands at the left end of a word, which is where
            // reading leaves it.
            mark = wordEnd();
        } else if (c == '~' || c == '|') {
            mark = single(Family::Emphasis, c == '~', c);
        } else if (c == '#') {
            mark = single(Family::Break, false, '#');
        } else if (c == '^') {
            std::size_t j = i;
            while (j < line.size() && line[j] == '^') {
                ++j;
            }
            if (j - i >= kEndMarkLength) {
                mark = endMark(j - i);
                length = j - i;
            }
        }
        if (mark) {
            mark->position = s.text.size();
            s.marks.push_back(std::move(*mark));
        } else {
            s.text.push_back(kCp862ToUnicode[static_cast<unsigned char>(c)]);
            s.points.emplace_back();
        }
        afterText = !mark;
        i += length;
    }
    return s;
}

// The reading-order line with the marks of s put back, each at the count of text characters
// that stand right of it on the screen.
std::u32string joinReading(const std::u32string& text, const std::vector<Mark>& marks,
                           const std::vector<std::u32string>& pointsAfter) {
    const std::size_t n = text.size();
    std::vector<std::size_t> order(marks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Reading goes from the right: fewer characters right of a mark, sooner; at one place,
    // the mark further right first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (marks[a].position != marks[b].position) {
            return marks[a].position > marks[b].position;
        }
        return a > b;
    });
    std::u32string out;
    std::size_t next = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        // position counts from the left, so n - position is the number of characters read before
        // the mark: at position 5 of 5 the mark comes out first, at 0 last.
        while (next < order.size() && n - marks[order[next]].position == k) {
            out += marks[order[next]].read;
            ++next;
        }
        if (k < n) {
            out.push_back(text[k]);
            if (k < pointsAfter.size()) {
                out += pointsAfter[k];
            }
        }
    }
    return out;
}

std::string visualOf(std::u32string_view line, MarkStyle style) {
    std::vector<LineNote> ignored;
    return toVisualLine(line, style, ignored);
}

// Turns round the left-to-right runs of text (reversed, mirrored, at even levels), and with
// mergeRuns also what stands between two of them when that is only blanks and punctuation, as in
// "page 5".
std::u32string turnRunsRound(const std::u32string& reversed, const std::vector<int>& levels,
                             bool mergeRuns, std::vector<std::u32string>& points) {
    const std::size_t n = reversed.size();
    std::vector<bool> ltr(n);
    for (std::size_t i = 0; i < n; ++i) {
        ltr[i] = levels[i] % 2 == 0;
    }
    if (mergeRuns) {
        for (std::size_t i = 0; i < n; ++i) {
            if (ltr[i]) {
                continue;
            }
            std::size_t j = i;
            // The scan takes ASCII blanks and punctuation only. In the reversed "5 egap" the blank
            // lies between two runs; joined, the whole turns into "page 5", whereas separate runs
            // would give "5 page". The test for below 128 comes first to keep isalnum within its
            // range.
            while (j < n && !ltr[j] && reversed[j] < 128 &&
                   !std::isalnum(static_cast<int>(reversed[j]))) {
                ++j;
            }
            if (i > 0 && ltr[i - 1] && j < n && ltr[j] && j > i) {
                std::fill(ltr.begin() + static_cast<std::ptrdiff_t>(i),
                          ltr.begin() + static_cast<std::ptrdiff_t>(j), true);
            }
            i = j;
        }
    }
    std::u32string text = reversed;
    for (std::size_t i = 0; i < n;) {
        if (!ltr[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && ltr[j]) {
            // The caller has mirrored every character already; mirroring again gives brackets in a
            // left-to-right run their own shape back.
            text[j] = mirroredChar(text[j]);
            ++j;
        }
        std::reverse(text.begin() + static_cast<std::ptrdiff_t>(i),
                     text.begin() + static_cast<std::ptrdiff_t>(j));
        // Points are kept by place, so they must be turned with the same bounds as the text or
        // they would land on other letters.
        std::reverse(points.begin() + static_cast<std::ptrdiff_t>(i),
                     points.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return text;
}

}  // namespace

std::string toVisualLine(std::u32string_view line, MarkStyle style, std::vector<LineNote>& notes) {
    const std::size_t first = notes.size();
    Split s = splitReading(line, style, notes);
    std::string visual = visualFromSplit(s, notes);
    // Notes come from several passes, one of them in screen order; sorting by column puts them in
    // the order of the line as written. Those the caller already had, before first, stay where
    // they are.
    std::stable_sort(notes.begin() + static_cast<std::ptrdiff_t>(first), notes.end(),
                     [](const LineNote& a, const LineNote& b) { return a.column < b.column; });
    return visual;
}

std::u32string toReadingLine(std::string_view line, MarkStyle style) {
    const Split s = splitVisual(line, style);
    // Right to left, mirrored: reading order for Hebrew, but runs of Latin letters and digits
    // come out backwards; the algorithm's levels find them, and they are turned round.
    std::u32string reversed(s.text.rbegin(), s.text.rend());
    for (char32_t& c : reversed) {
        c = mirroredChar(c);
    }
    const BidiLine bidi = orderRightToLeft(reversed);
    // Each letter's points, in reading order, to follow it wherever it goes.
    std::vector<std::u32string> points;
    // Goes from the last character to the first, to match reversed. The codes of one letter keep
    // their order.
    for (std::size_t n = s.points.size(); n-- > 0;) {
        const std::string& stored = s.points[n];
        std::u32string codes;
        for (std::size_t k = 1; k < stored.size(); k += 2) {
            codes.push_back(pointCodeOf(static_cast<std::uint8_t>(stored[k])));
        }
        points.push_back(std::move(codes));
    }
    // Joined runs are tried first, then separate ones. A reading counts only if toVisualLine gives
    // back line byte for byte, so a wrong guess leads merely to the next try.
    for (const bool merge : {true, false}) {
        std::vector<std::u32string> moved = points;
        const std::u32string turned = turnRunsRound(reversed, bidi.levels, merge, moved);
        std::u32string reading = joinReading(turned, s.marks, moved);
        if (visualOf(reading, style) == line) {
            return reading;
        }
    }
    // Neither reading came back the same: the text is left plainly right to left, its Latin runs
    // backwards, inside an override that tells a display to show it so.
    std::u32string forced = joinReading(reversed, s.marks, points);
    forced.insert(forced.begin(), kRightToLeftOverride);
    forced.push_back(kPopFormatting);
    return forced;
}

}  // namespace zorvin
