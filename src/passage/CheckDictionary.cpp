#include "passage/CheckDictionary.h"

#include <map>
#include <string_view>

#include "passage/CheckReport.h"
#include "passage/DictionaryPath.h"
#include "passage/SourceText.h"
#include "platform/Points.h"
#include "platform/SafeText.h"
#include "platform/TextFile.h"
#include "screen/MarkedText.h"

namespace zorvin {

namespace {

// The entry numbers of a line: the digits of every "{N}" in it, as the lookup matches them.
template <typename Found>
void forEachEntryNumber(std::string_view line, Found found) {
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

}  // namespace

bool checkDictionary(const std::string& path, std::ostream& out,
                     std::optional<TextEncoding> stated) {
    const std::string shown = printableText(path);
    TextFile file;
    const std::optional<VisualText> source =
        openChecked(file, path, shown, TextKind::Dictionary, stated, out);
    if (!source) {
        return false;
    }
    out << shown
        << ": note: read as a dictionary; whether each dictionary word of its passage has a line "
           "here is checked with the passage\n";
    const bool readingOrder = isReadingOrder(source->encoding.encoding);
    std::size_t wrong = 0;
    const auto warn = [&](int line, const std::string& message) {
        out << shown << ':' << line << ": warning: " << message << '\n';
        ++wrong;
    };
    // The explanation box shows such a character wrongly, but the lookup still finds its line.
    for (const SourceNote& note : source->notes) {
        out << shown << ':' << note.line << ':' << note.column << ": warning: " << note.message
            << '\n';
        ++wrong;
    }
    // The lookup shows the first line that holds "{N}", read up to kMaxDictionaryLine
    // characters.
    std::map<std::string, int, std::less<>> firstLines;
    int lineNumber = 0;
    while (!file.eof()) {
        ++lineNumber;
        const std::string whole = file.readLine(kMaxTextFileBytes);
        // Letters count, not the points on them.
        if (const std::size_t chars = charCount(whole); chars > kMaxDictionaryLine) {
            // Which characters are cut is plain only in the stored order.
            std::string message =
                readingOrder ? "the line is " + std::to_string(chars) +
                                   " characters long, and the lookup keeps " +
                                   std::to_string(kMaxDictionaryLine) + " of them"
                             : "the line holds " + std::to_string(chars) +
                                   " characters, and the lookup reads its first " +
                                   std::to_string(kMaxDictionaryLine) + ": the rest never shows";
            std::string lost;
            forEachEntryNumber(
                std::string_view(whole).substr(bytesOfChars(whole, kMaxDictionaryLine)),
                [&](std::string_view number) {
                    lost += (lost.empty() ? "" : ", ") + std::string(number);
                });
            if (!lost.empty()) {
                message += "; entry numbers in the rest are never found: " + lost;
            }
            warn(lineNumber, message);
        }
        forEachEntryNumber(
            std::string_view(whole).substr(0, kMaxDictionaryLine), [&](std::string_view number) {
                const auto [at, fresh] = firstLines.emplace(std::string(number), lineNumber);
                if (!fresh && at->second != lineNumber) {
                    warn(lineNumber, "entry number " + std::string(number) + " is on line " +
                                         std::to_string(at->second) +
                                         " already, and the lookup shows that "
                                         "line, never this one");
                }
            });
    }
    if (firstLines.empty()) {
        out << shown
            << ": warning: no line holds an entry number such as \"{1}\", so no word of a "
               "passage finds its explanation here\n";
        ++wrong;
    }
    out << shown << ": " << loadsVerdict(wrong) << ": a dictionary of "
        << plural(firstLines.size(), "entry number") << ", "
        << plural(static_cast<std::size_t>(lineNumber), "line") << '\n';
    return true;
}

}  // namespace zorvin
