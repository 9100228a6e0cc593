// Any bytes as a passage file: the reader either refuses them with a line number or gives a
// passage that keeps every promise the rest of the program relies on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "passage/PassageParser.h"
#include "passage/PassageWarnings.h"
#include "platform/TextFile.h"

namespace {

// Aborts instead of using assert, so the checks also work in builds with NDEBUG, and the fuzzer
// sees a crash and keeps the input.
void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// An absent text passes; where a text must exist, the caller tests that as well.
bool textOk(const zorvin::HeapText& t) {
    return !t || t->size() <= zorvin::kMaxModelText;
}

// The counts are checked first, because the loops below use them as bounds and indexes.
void checkPassage(const zorvin::Passage& p) {
    require(p.screenWidth == 40 || p.screenWidth == 80);
    require(p.lineCount >= 1 && p.lineCount <= zorvin::kMaxTextLines);
    require(p.markerCount >= 0 && p.markerCount <= zorvin::kMaxMarkers);
    require(p.questionCount >= 1 && p.questionCount <= zorvin::kMaxGaps);
    // Entries 0 to lineCount + 1 must all hold a text, even if an empty one, and those after them
    // none: with lineCount 3, entries 0 to 4 are filled and 5 onwards are not.
    for (int n = 0; n <= p.lineCount + 1; ++n) {
        const auto& line = p.passageLines[static_cast<std::size_t>(n)];
        require(line.has_value() && textOk(line));
    }
    require(p.line(p.lineCount).find("^^^") != std::string_view::npos);
    for (std::size_t n = static_cast<std::size_t>(p.lineCount) + 2; n < p.passageLines.size();
         ++n) {
        require(!p.passageLines[n]);
    }
    int previousLine = 1;
    int previousColumn = 1000;
    for (int k = 1; k <= p.markerCount; ++k) {
        const zorvin::DictMarker& m = p.dictMarkers[static_cast<std::size_t>(k)];
        require(m.line >= previousLine && m.line <= p.lineCount);
        if (m.line == previousLine) {
            require(m.column < previousColumn);
        }
        require(m.column >= 1 && static_cast<std::size_t>(m.column) <= p.line(m.line).size());
        // Columns count from 1, hence the - 1; the range check before it keeps the index inside
        // the line.
        require(p.line(m.line)[static_cast<std::size_t>(m.column - 1)] == '}');
        previousLine = m.line;
        previousColumn = m.column;
    }
    require(p.dictMarkers[static_cast<std::size_t>(p.markerCount + 1)].line == 0);
    for (int q = 1; q <= p.questionCount; ++q) {
        for (std::size_t a = 1; a <= 3; ++a) {
            const auto& answer = p.answerTexts[static_cast<std::size_t>(q)][a];
            require(answer.has_value() && textOk(answer));
            require(textOk(p.feedbackTexts[static_cast<std::size_t>(q)][a]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zorvin::TextFile file;
    file.openFromMemory(bytes, "/nonexistent/FUZZ.TXT");
    const zorvin::ParsedPassage parsed = zorvin::parsePassage(file);
    // Exactly one of passage and problem must be set: both or neither aborts.
    require(parsed.passage ? !parsed.problem : parsed.problem.has_value());
    if (parsed.problem) {
        require(parsed.problem->line >= 1 && !parsed.problem->message.empty());
        return 0;
    }
    checkPassage(*parsed.passage);
    for (const zorvin::PassageNote& note :
         zorvin::passageWarnings(*parsed.passage, parsed.sources, file.path(), bytes)) {
        require(note.line >= 0 && !note.message.empty());
    }
    return 0;
}
