#include "passage/PassageParser.h"

#include <cstddef>
#include <string_view>
#include <utility>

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
        if (line.size() > kLineLength) {
            line.resize(kLineLength);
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
        text_ = cut(joined, kMaxText);
    }
    const std::string& text() const { return text_; }
    bool isCut() const { return text_.size() > kMaxModelText; }

  private:
    std::string text_;
};

class Parser {
  public:
    Parser(TextFile& file, ParsedPassage& out)
        : out_(out), passage_(*out.passage), reader_(file, out.warnings) {}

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

    // A tag line that does not end with "]" does not stop the text before it.
    void noteSwallowedTag(std::string_view line, const std::string& tag, const std::string& what) {
        if (contains(line, tag)) {
            warn(reader_.lastLine(), "this line holds the tag " + tag + " but is read as part of " +
                                         what + "; a tag line must end with \"]\"");
        }
    }

    void readTitle() {
        const std::string title = reader_.next();
        passage_.screenWidth = title.size() > static_cast<std::size_t>(kWideTitle) ? 80 : 40;
        passage_.passageLines[0] = newHeapText(prepareTextLine(title));
    }

    void readTextSection() {
        int n = 0;
        int k = 0;
        for (;;) {
            if (reader_.atEnd()) {
                refuse(reader_.lastLine(),
                       "the file ends inside the text section: no line holds \"^^^\", the mark "
                       "that ends the text");
            }
            if (n == kMaxTextLines) {
                refuse(reader_.lastLine() + 1,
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
        if (line.empty()) {
            refuse(reader_.lastLine(),
                   "the passage has no gaps: the file ends after the text section, with no "
                   "question block");
        }
        if (contains(line, kSectionEnd) && !contains(line, gapTag(1))) {
            refuse(reader_.lastLine(),
                   "the passage has no gaps: the question section ends before its first "
                   "question block");
        }
        int q = 1;
        for (;;) {
            if (!contains(line, gapTag(q))) {
                refuse(reader_.lastLine(),
                       q == 1 ? "the question section must begin with the tag line of gap 1, a "
                                "line holding \"[1]\""
                              : "after the answers of gap " + num(q - 1) +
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

    // Answer a of gap q, beginning at line, and its feedback text; gives the line that stopped
    // them.
    std::string readAnswer(int q, int a, std::string line) {
        const std::string what = "answer " + num(a) + " of gap " + num(q);
        if (line.empty()) {
            refuse(reader_.lastLine(), "the file ends inside the block of gap " + num(q) +
                                           ", before its answer " + num(a));
        }
        if (!endsWithLabel(line, a)) {
            refuse(reader_.lastLine(), "this line should be " + what +
                                           ", which must end with its label \"." +
                                           std::string(1, labelDigit(a)) + "\"");
        }
        const int answerLine = reader_.lastLine();
        const auto qi = static_cast<std::size_t>(q);
        const auto ai = static_cast<std::size_t>(a);
        out_.sources.answerLines[qi][ai] = answerLine;
        line.pop_back();
        JoinedText answer(std::move(line));
        const std::string nextTag = gapTag(q + 1);
        for (line = reader_.nextFilled(); !stopsAnswer(line, a); line = reader_.nextFilled()) {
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
        for (line = reader_.nextFilled(); !stopsFeedback(line, a); line = reader_.nextFilled()) {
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
            isCut = isCut || joined.size() > kMaxModelText;
            closing = cut(joined, kMaxModelText);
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
    LineReader reader_;
};

}  // namespace

std::string prepareTextLine(std::string line) {
    if (line.size() < kTextLineWidth) {
        line.resize(kTextLineWidth, ' ');
    }
    trimSpaces(line, true, false);
    return line;
}

ParsedPassage parsePassage(TextFile& file) {
    ParsedPassage out;
    out.passage = std::make_unique<Passage>();
    file.rewind();
    try {
        Parser(file, out).run();
    } catch (Refusal& r) {
        out.passage.reset();
        out.problem = PassageNote{r.line < 1 ? 1 : r.line, std::move(r.message)};
    }
    return out;
}

}  // namespace zorvin
