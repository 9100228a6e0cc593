#include "passage/PassageParser.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/MarkedText.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

constexpr std::size_t kLineLength = kMaxModelText;
constexpr std::size_t kTextLineWidth = 76;
constexpr int kWideTitle = 40;

struct Refusal {
    int line;
    std::string message;
};

[[noreturn]] void refuse(int line, std::string message) {
    throw Refusal{line, std::move(message)};
}

std::string num(int n) {
    return std::to_string(n);
}

// Lines as the format reads them, with the number of the line last read and a remark for every
// line longer than the 80 characters that are kept.
class LineReader {
  public:
    LineReader(TextFile& file, std::vector<PassageNote>& warnings)
        : file_(file), warnings_(warnings) {}

    bool atEnd() const { return file_.eof(); }
    int lastLine() const { return lastLine_; }

    std::string next() {
        std::string line = file_.readLine(kLineLength + 1);
        ++lastLine_;
        if (charCount(line) > kLineLength) {
            line.resize(bytesOfChars(line, kLineLength));
            warnings_.push_back({lastLine_,
                                 "the line is longer than 80 characters; the characters after "
                                 "the 80th are not read"});
        }
        return line;
    }

    // The next non-blank line without its leading blanks; the empty text only at the end of the
    // file.
    std::string nextFilled() {
        std::string line;
        while (!atEnd() && line.empty()) {
            line = next();
            trimSpaces(line, true, false);
        }
        return line;
    }

  private:
    TextFile& file_;
    std::vector<PassageNote>& warnings_;
    int lastLine_ = 0;
};

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

char labelDigit(int a) {
    return static_cast<char>('0' + a);
}

bool endsWithLabel(std::string_view line, int a) {
    const char label[] = {'.', labelDigit(a)};
    return endsWith(line, std::string_view(label, 2));
}

bool stopsAnswer(std::string_view line, int a) {
    if (line.empty()) {
        return false;
    }
    const char last = line.back();
    return last == '!' || last == ']' || last == '^' || endsWithLabel(line, a + 1);
}

bool stopsFeedback(std::string_view line, int a) {
    if (line.empty()) {
        return false;
    }
    const char last = line.back();
    return last == ']' || last == '^' || endsWithLabel(line, a + 1);
}

// A text gathered from several lines, each further line put in front of the text so far. The
// working text is held to 255 characters, like every text of the program; what is kept is its
// beginning, as the model keeps the first 80 characters.
class JoinedText {
  public:
    explicit JoinedText(std::string first) : text_(std::move(first)) {}
    void prepend(std::string_view line, std::string_view joint) {
        std::string joined;
        joined.reserve(line.size() + joint.size() + text_.size());
        joined.append(line).append(joint).append(text_);
        text_ = cut(joined, bytesOfChars(joined, kMaxText));
    }
    const std::string& text() const { return text_; }
    bool isCut() const { return charCount(text_) > kMaxModelText; }

  private:
    std::string text_;
};

// The lines that a gathered text took after its first one, so that a missing label can be
// looked for among them.
struct Continuation {
    std::string what;  // "answer 1 of gap 2", "the feedback text of ..."
    std::vector<std::pair<int, std::string>> lines;  // file line and its text
};

class Parser {
  public:
    Parser(TextFile& file, ParsedPassage& out, bool readingOrder)
        : out_(out),
          passage_(*out.passage),
          file_(file),
          reader_(file, out.warnings),
          readingOrder_(readingOrder) {}

    void run() {
        readTitle();
        readTextSection();
        readQuestionSection();
        readClosingSection();
    }

  private:
    void warn(int line, std::string message) {
        out_.warnings.push_back({line, std::move(message)});
    }

    // Where a label stands, in the order the file is written in.
    std::string labelRule(int a) const {
        const char d = labelDigit(a);
        return readingOrder_ ? std::string("must begin with its label \"") + d + ".\""
                             : std::string("must end with its label \".") + d + "\"";
    }
    std::string tagLineRule() const {
        return readingOrder_ ? "a tag line must begin with its tag"
                             : "a tag line must end with \"]\"";
    }

    // The line where the question section seems to begin although no "^^^" ended the text before
    // it: a line holding "[1]" that carries answer 1 or is followed by it. 0 when there is none.
    int firstTagLine() {
        file_.rewind();
        std::vector<std::string> lines;
        while (!file_.eof()) {
            std::string line = file_.readLine(kLineLength);
            trimSpaces(line, true, true);
            lines.push_back(std::move(line));
        }
        for (std::size_t n = 1; n < lines.size(); ++n) {
            if (contains(lines[n], kSectionEnd)) {
                return 0;
            }
            if (!contains(lines[n], gapTag(1))) {
                continue;
            }
            std::size_t next = n + 1;
            while (next < lines.size() && lines[next].empty()) {
                ++next;
            }
            if (contains(lines[n], ".1") ||
                (next < lines.size() && endsWithLabel(lines[next], 1))) {
                return static_cast<int>(n + 1);
            }
        }
        return 0;
    }

    [[noreturn]] void refuseUnendedText(int line, std::string message) {
        if (const int tagLine = firstTagLine(); tagLine > 0) {
            refuse(tagLine, "no text end line \"^^^\" before the first tag line [1] at line " +
                                num(tagLine) +
                                ": the question section seems to begin here, so "
                                "a line \"^^^\" must come before it");
        }
        refuse(line, std::move(message));
    }

    // A tag line that does not end with "]" does not stop the text before it.
    void noteSwallowedTag(std::string_view line, const std::string& tag, const std::string& what) {
        if (contains(line, tag)) {
            warn(reader_.lastLine(), "this line holds the tag " + tag + " but is read as part of " +
                                         what + "; " + tagLineRule());
        }
    }

    void readTitle() {
        const std::string title = reader_.next();
        passage_.screenWidth = charCount(title) > static_cast<std::size_t>(kWideTitle) ? 80 : 40;
        passage_.passageLines[0] = newHeapText(prepareTextLine(title));
    }

    void readTextSection() {
        int n = 0;
        int k = 0;
        for (;;) {
            if (reader_.atEnd()) {
                // Line 1 is always the title, even when it is the "^^^" a teacher meant as the
                // end of the text.
                const bool titleHoldsIt = contains(textOf(passage_.passageLines[0]), "^^^");
                refuseUnendedText(reader_.lastLine(),
                                  std::string("the file ends inside the text section: no line") +
                                      (titleHoldsIt ? " after the title" : "") +
                                      " holds \"^^^\", the mark that ends the text" +
                                      (titleHoldsIt ? " (line 1 is the title, and its \"^^^\" "
                                                      "does not count)"
                                                    : ""));
            }
            if (n == kMaxTextLines) {
                refuseUnendedText(reader_.lastLine() + 1,
                                  "the text section has more than " + num(kMaxTextLines) +
                                      " lines; its end line (\"^^^\") must come sooner");
            }
            const std::string line = prepareTextLine(reader_.next());
            ++n;
            // Right to left on the screen: reading order.
            for (std::size_t i = line.size(); i-- > 0;) {
                if (line[i] != '}') {
                    continue;
                }
                if (k == kMaxMarkers) {
                    refuse(reader_.lastLine(),
                           "the passage has more than " + num(kMaxMarkers) + " dictionary words");
                }
                ++k;
                passage_.dictMarkers[static_cast<std::size_t>(k)] = {static_cast<int>(i + 1), n};
            }
            passage_.passageLines[static_cast<std::size_t>(n)] = newHeapText(line);
            if (contains(line, kSectionEnd)) {
                break;
            }
        }
        passage_.lineCount = n;
        passage_.markerCount = k;
        passage_.dictMarkers[static_cast<std::size_t>(k + 1)] = {0, 0};
    }

    void readQuestionSection() {
        std::string line = reader_.nextFilled();
        // A text section that took in the questions too lacks its end line.
        if (line.empty()) {
            refuseUnendedText(reader_.lastLine(),
                              "the passage has no gaps: the file ends after the text section, "
                              "with no question block");
        }
        if (contains(line, kSectionEnd) && !contains(line, gapTag(1))) {
            refuseUnendedText(reader_.lastLine(),
                              "the passage has no gaps: the question section ends before its "
                              "first question block");
        }
        if (!contains(line, gapTag(1))) {
            // Without the text's end line, the questions' end line ended the text, and the
            // question section seems to begin at the closing text.
            refuseUnendedText(reader_.lastLine(),
                              "the question section must begin with the tag line of gap 1, a "
                              "line holding \"[1]\"");
        }
        int q = 1;
        for (;;) {
            if (!contains(line, gapTag(q))) {
                refuse(reader_.lastLine(), "after the answers of gap " + num(q - 1) +
                                               " this line must be the tag line of gap " + num(q) +
                                               ", holding \"" + gapTag(q) +
                                               "\", or the question section's end line \"^^^\"");
            }
            if (const auto label = line.find(".1"); label != std::string::npos) {
                line.resize(label + 2);
            } else {
                line = reader_.nextFilled();
            }
            for (int a = 1; a <= 3; ++a) {
                line = readAnswer(q, a, std::move(line));
            }
            ++q;
            if (contains(line, kSectionEnd)) {
                break;
            }
            if (reader_.atEnd()) {
                warn(reader_.lastLine(),
                     "the file ends without the question section's end line \"^^^\"; this last "
                     "line is not read as a question block");
                break;
            }
            if (q > kMaxGaps) {
                refuse(reader_.lastLine(),
                       "the passage has more than " + num(kMaxGaps) + " gaps (questions)");
            }
        }
        passage_.questionCount = q - 1;
    }

    // Answer a of gap q should begin at line, which lacks its label. The likely place of the
    // mistake: blanks after the label, or an earlier line that the text before took in.
    [[noreturn]] void refuseMissingLabel(int q, int a, const std::string& line) {
        const std::string what = "answer " + num(a) + " of gap " + num(q);
        // Blanks after a label (before it, in reading order) hide it.
        std::vector<std::pair<int, std::string>> candidates = last_.lines;
        candidates.emplace_back(reader_.lastLine(), line);
        for (const auto& [at, text] : candidates) {
            std::string trimmed = text;
            trimSpaces(trimmed, false, true);
            if (trimmed != text && endsWithLabel(trimmed, a)) {
                refuse(at, "this line is " + what + ", but blanks stand " +
                               (readingOrder_ ? "before its label" : "after its label") +
                               ", so the label is not read; remove them");
            }
        }
        if (a > 1 && !last_.lines.empty()) {
            // Among the lines taken in, the one before a line with the next label is the likely
            // answer without its own; otherwise the first of them.
            std::size_t at = 0;
            for (std::size_t i = 1; i < last_.lines.size(); ++i) {
                if (a < 3 && endsWithLabel(last_.lines[i].second, a + 1)) {
                    at = i - 1;
                    break;
                }
            }
            refuse(last_.lines[at].first, what + " has no label: this line is read as part of " +
                                              last_.what + "; if it begins " + what + ", it " +
                                              labelRule(a));
        }
        refuse(reader_.lastLine(), "this line should be " + what + ", which " + labelRule(a));
    }

    // Answer a of gap q, beginning at line, and its feedback text; gives the line that stopped
    // them.
    std::string readAnswer(int q, int a, std::string line) {
        const std::string what = "answer " + num(a) + " of gap " + num(q);
        if (line.empty()) {
            refuse(reader_.lastLine(), "the file ends inside the block of gap " + num(q) +
                                           ", before its answer " + num(a));
        }
        if (!endsWithLabel(line, a)) {
            refuseMissingLabel(q, a, line);
        }
        const int answerLine = reader_.lastLine();
        const auto qi = static_cast<std::size_t>(q);
        const auto ai = static_cast<std::size_t>(a);
        out_.sources.answerLines[qi][ai] = answerLine;
        line.pop_back();
        JoinedText answer(std::move(line));
        const std::string nextTag = gapTag(q + 1);
        last_ = {what, {}};
        for (line = reader_.nextFilled(); !stopsAnswer(line, a); line = reader_.nextFilled()) {
            last_.lines.emplace_back(reader_.lastLine(), line);
            if (line.empty()) {
                refuse(reader_.lastLine(), "the file ends inside " + what +
                                               ": no line after it stops it (the next "
                                               "answer, a feedback text, a tag line or \"^^^\")");
            }
            noteSwallowedTag(line, nextTag, what);
            answer.prepend(line, "  #");
        }
        if (answer.isCut()) {
            warn(answerLine, what +
                                 " is longer than 80 characters once its lines are joined; "
                                 "only its first 80 characters are kept");
        }
        passage_.answerTexts[qi][ai] = newHeapText(answer.text());

        if (line.back() != '!') {
            passage_.feedbackTexts[qi][ai].reset();
            return line;
        }
        const int feedbackLine = reader_.lastLine();
        out_.sources.feedbackLines[qi][ai] = feedbackLine;
        noteSwallowedTag(line, nextTag, "the feedback text of " + what);
        line.pop_back();
        JoinedText feedback(std::move(line));
        last_ = {"the feedback text of " + what, {}};
        for (line = reader_.nextFilled(); !stopsFeedback(line, a); line = reader_.nextFilled()) {
            last_.lines.emplace_back(reader_.lastLine(), line);
            if (line.empty()) {
                refuse(reader_.lastLine(), "the file ends inside the feedback text of " + what +
                                               ": no line after it stops it (the next answer, "
                                               "a tag line or \"^^^\")");
            }
            noteSwallowedTag(line, nextTag, "the feedback text of " + what);
            feedback.prepend(line, "#");
        }
        if (feedback.isCut()) {
            warn(feedbackLine, "the feedback text of " + what +
                                   " is longer than 80 characters once its lines are joined; "
                                   "only its first 80 characters are kept");
        }
        passage_.feedbackTexts[qi][ai] = newHeapText(feedback.text());
        return line;
    }

    void readClosingSection() {
        std::string closing = reader_.nextFilled();
        out_.sources.closingLine = closing.empty() ? 0 : reader_.lastLine();
        bool isCut = false;
        while (!reader_.atEnd()) {
            const std::string more = reader_.nextFilled();
            // Blank lines at the very end of the file add nothing: joining an empty text would
            // leave a line break with nothing after it.
            if (more.empty()) {
                break;
            }
            const std::string joined = closing + " #" + more;
            isCut = isCut || charCount(joined) > kMaxModelText;
            closing = cut(joined, bytesOfChars(joined, kMaxModelText));
        }
        if (isCut) {
            warn(out_.sources.closingLine,
                 "the closing text is longer than 80 characters once its lines are joined; only "
                 "its first 80 characters are kept");
        }
        passage_.passageLines[static_cast<std::size_t>(passage_.lineCount + 1)] =
            newHeapText(closing);
    }

    ParsedPassage& out_;
    Passage& passage_;
    TextFile& file_;
    LineReader reader_;
    bool readingOrder_;
    Continuation last_;
};

}  // namespace

std::string prepareTextLine(std::string line) {
    // Filled to 76 characters; a letter's points take no place.
    if (const std::size_t chars = charCount(line); chars < kTextLineWidth) {
        line.append(kTextLineWidth - chars, ' ');
    }
    trimSpaces(line, true, false);
    return line;
}

ParsedPassage parsePassage(TextFile& file, bool readingOrder) {
    ParsedPassage out;
    out.passage = std::make_unique<Passage>();
    file.rewind();
    try {
        out.sources.readingOrder = readingOrder;
        Parser(file, out, readingOrder).run();
    } catch (Refusal& r) {
        out.passage.reset();
        out.problem = PassageNote{r.line < 1 ? 1 : r.line, std::move(r.message)};
    }
    return out;
}

}  // namespace zorvin
