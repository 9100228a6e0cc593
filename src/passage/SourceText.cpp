/*
 * Turns whole files between the stored visual form and the reading-order form, line by line. Going
 * to visual form, the bytes are first given an encoding, then split into lines, decoded, laid out
 * by toVisualLine and, in the text section of a passage, pushed against the right edge; the way
 * back readies the blanks of each such line before turning it round. Sections carries the place in
 * the passage from line to line, so each line must be shown to it once and in file order. Notes
 * gather in one result up to a limit, past which only counts grow.
 */
#include "passage/SourceText.h"

#include "text/Points.h"

#include <algorithm>
#include <utility>

#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr std::size_t kTextLineWidth = 76;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEndMark = "^^^";
constexpr std::size_t kMaxConvertedLine = 1000;

// The file's lines as TextFile reads them: ended by CR, CR LF or LF.
std::vector<std::string_view> splitLines(std::string_view text, LineEnds* ends) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        const int line = static_cast<int>(lines.size());
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            if (ends) {
                ++ends->crLf;
            }
        } else if (ends && c == '\n') {
            // lf++ yields the count before this line, so the line number is stored at the first
            // lone LF and kept afterwards; cr below works alike.
            ends->firstLf = ends->lf++ == 0 ? line : ends->firstLf;
        } else if (ends) {
            ends->firstCr = ends->cr++ == 0 ? line : ends->firstCr;
        }
        start = i + 1;
    }
    // Text after the last line end is a line of its own, but a file that ends with a line end gets
    // no empty line after it.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

MarkStyle styleOf(TextKind kind) {
    return kind == TextKind::Opening ? MarkStyle::Opening : MarkStyle::Passage;
}

std::string withoutLeadingBlanks(std::string s) {
    // For a string of blanks alone find_first_not_of gives npos, and min turns that into the whole
    // length, so the string becomes empty.
    s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
    return s;
}

// Where each line stands in a passage: the title, the text section up to its end line, the rest.
class Sections {
  public:
    explicit Sections(TextKind kind) : passage_(kind == TextKind::Passage) {}
    // Whether the line about to be read, visual form given, is a text line set against the
    // pane's right edge; moves past it.
    bool isTextLine(std::string_view visual) {
        ++line_;
        if (!passage_ || line_ == 1 || ended_) {
            return false;
        }
        if (visual.find(kEndMark) != std::string_view::npos) {
            ended_ = true;
            return false;
        }
        return true;
    }

  private:
    bool passage_;
    bool ended_ = false;
    int line_ = 0;
};

}  // namespace

TextKind textKindOf(std::string_view path) {
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name == "kelvra.2") {
        return TextKind::Opening;
    }
    if (name.size() >= 4) {
        std::string ext(name.substr(name.size() - 4));
        for (char& c : ext) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (ext == ".TXT") {
            return TextKind::Passage;
        }
    }
    return TextKind::Dictionary;
}

bool VisualText::anyUnusable() const {
    return unusableLeftOut > 0 ||
           std::any_of(notes.begin(), notes.end(), [](const SourceNote& n) { return n.unusable; });
}

VisualText toVisualText(std::string_view bytes, TextKind kind, std::optional<TextEncoding> stated) {
    VisualText out;
    out.encoding = detectEncoding(bytes);
    if (stated) {
        out.encoding.encoding = *stated;
        out.encoding.stated = true;
    }
    if (out.encoding.byteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<std::string_view> lines = splitLines(bytes, &out.lineEnds);
    const TextEncoding encoding = out.encoding.encoding;
    if (out.encoding.byteOrderMark && encoding != TextEncoding::Utf8) {
        out.notes.push_back({1, 1,
                             "the file begins with a UTF-8 byte order mark, but the rest is not "
                             "UTF-8; it is read as " +
                                 std::string(encodingTitle(encoding)) + " without the mark",
                             false});
    }
    if (!isReadingOrder(encoding)) {
        // Code page 862 needs no conversion, so text stays empty; only a byte order mark forces a
        // copy, made of the bytes after it.
        if (out.encoding.byteOrderMark) {
            out.unchanged = false;
            out.text.assign(bytes);
        }
        return out;
    }
    out.unchanged = false;
    Sections sections(kind);
    std::vector<LineNote> notes;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        notes.clear();
        std::u32string line = decodeLine(lines[n], encoding);
        // Marks cost in proportion to the line's length; no line the program shows comes near
        // this, and the reader reports a longer one anyway.
        if (line.size() > kMaxConvertedLine) {
            line.resize(kMaxConvertedLine);
        }
        std::string visual = toVisualLine(line, styleOf(kind), notes);
        for (LineNote& note : notes) {
            if (out.notes.size() < kMaxKeptSourceNotes) {
                out.notes.push_back(
                    {static_cast<int>(n + 1), note.column, std::move(note.message), note.unusable});
            } else {
                ++(note.unusable ? out.unusableLeftOut : out.warningsLeftOut);
            }
        }
        if (sections.isTextLine(visual)) {
            visual = withoutLeadingBlanks(std::move(visual));
            // A text line of 70 characters gets 6 blanks on its left; one of 76 or more is neither
            // filled nor cut, and an empty one stays empty. charCount is used and not size(), as
            // stored points add bytes to the string.
            if (const std::size_t chars = charCount(visual);
                !visual.empty() && chars < kTextLineWidth) {
                visual.insert(0, kTextLineWidth - chars, ' ');
            }
        }
        out.text += visual;
        out.text += "\r\n";
    }
    return out;
}

std::string toReadingText(std::string_view cp862, TextKind kind) {
    std::string out;
    Sections sections(kind);
    for (std::string_view line : splitLines(cp862, nullptr)) {
        std::string visual(line.substr(0, kMaxConvertedLine));
        if (sections.isTextLine(visual)) {
            // The pane shows a text line as the loader keeps it: filled to 76 characters, from
            // its first non-blank one. Its blanks on the left are where the line ends.
            if (const std::size_t chars = charCount(visual); chars < kTextLineWidth) {
                visual.append(kTextLineWidth - chars, ' ');
            }
            // Filling comes before this step: the blanks added on the right begin the reading line
            // and hold the indent there, whereas those on the left are put back by toVisualText
            // when it fills to 76.
            visual = withoutLeadingBlanks(std::move(visual));
        }
        for (const char32_t c : toReadingLine(visual, styleOf(kind))) {
            appendUtf8CodePoint(out, c);
        }
        out += '\n';
    }
    return out;
}

bool openSourceText(TextFile& file, const std::string& path, TextKind kind, VisualText* info,
                    std::optional<TextEncoding> stated) {
    if (!file.open(path)) {
        return false;
    }
    VisualText visual = toVisualText(file.contents(), kind, stated);
    // A code page 862 file without a mark stays as opened; otherwise the converted text is opened
    // in place of the file's bytes, under the same path.
    if (!visual.unchanged) {
        file.openFromMemory(visual.text, path, true);
    }
    if (info) {
        *info = std::move(visual);
    }
    return true;
}

}  // namespace zorvin
