#include "passage/CheckReport.h"

#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace zorvin {

namespace {

// How the file was read, as the first line of its report.
std::string encodingLine(const VisualText& source) {
    const EncodingGuess& g = source.encoding;
    std::string line = std::string(encodingTitle(g.encoding)) +
                       (isReadingOrder(g.encoding) ? ", reading order" : ", visual order");
    if (g.stated) {
        line += ", as stated";
    } else if (g.encoding == TextEncoding::Cp862 && g.cp862Letters == 0 && g.windowsLetters == 0 &&
               g.utf8Sequences == 0) {
        line = "ASCII only, read as code page 862, visual order";
    }
    if (g.byteOrderMark) {
        line += g.encoding == TextEncoding::Utf8 ? ", with a byte order mark"
                                                 : ", a byte order mark before it ignored";
    }
    // Letters of the other single-byte set: the rule may have chosen wrongly.
    const std::size_t other = g.encoding == TextEncoding::Cp862         ? g.windowsLetters
                              : g.encoding == TextEncoding::Windows1255 ? g.cp862Letters
                                                                        : 0;
    if (other > 0 && !g.stated) {
        line += "; " + plural(other, "byte") + " would be Hebrew letters in " +
                (g.encoding == TextEncoding::Cp862 ? "Windows-1255" : "code page 862") +
                " (if the text shows wrongly, name the encoding with --encoding)";
    }
    return line;
}

// Line ends of more than one kind: harmless to the drill, but a sign of a file pieced
// together in different editors.
std::string mixedLineEnds(const LineEnds& e) {
    const int kinds = (e.crLf > 0) + (e.lf > 0) + (e.cr > 0);
    if (kinds < 2) {
        return {};
    }
    std::vector<std::string> parts;
    if (e.crLf > 0) {
        parts.push_back(std::to_string(e.crLf) + " CR LF");
    }
    if (e.lf > 0) {
        parts.push_back(std::to_string(e.lf) + " LF alone (the first after line " +
                        std::to_string(e.firstLf) + ")");
    }
    if (e.cr > 0) {
        parts.push_back(std::to_string(e.cr) + " CR alone (the first after line " +
                        std::to_string(e.firstCr) + ")");
    }
    std::string text = "the line ends are mixed: ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i > 0 ? ", " : "") + parts[i];
    }
    return text;
}

}  // namespace

std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string loadsVerdict(std::size_t wrong) {
    return wrong == 0 ? std::string("loads and shows well")
                      : "loads, but " + plural(wrong, "thing") + (wrong == 1 ? " looks" : " look") +
                            " wrong to pupils";
}

std::optional<VisualText> openChecked(TextFile& file, const std::string& path,
                                      const std::string& shown, TextKind kind,
                                      std::optional<TextEncoding> stated, std::ostream& out) {
    try {
        file.openOrFail(path);
    } catch (const FatalError& e) {
        // The reader's message names the file first; the report line does that already.
        std::string_view reason = e.what();
        if (reason.substr(0, path.size() + 2) == path + ": ") {
            reason.remove_prefix(path.size() + 2);
        }
        out << shown << ": error: " << reason << '\n';
        out << shown << ": cannot be used: it cannot be read\n";
        return std::nullopt;
    }
    VisualText source = toVisualText(file.contents(), kind, stated);
    if (!source.unchanged) {
        file.openFromMemory(source.text, path, true);
    }
    out << shown << ": encoding: " << encodingLine(source) << '\n';
    if (const std::string ends = mixedLineEnds(source.lineEnds); !ends.empty()) {
        out << shown << ": note: " << ends << '\n';
    }
    return source;
}

}  // namespace zorvin
